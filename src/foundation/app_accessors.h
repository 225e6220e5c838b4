#pragma once

#include "foundation/char_string.h"

// Free functions through which code below the shell still reaches the application (CAppServices). Before the
// application is installed they answer their defaults.

// The keyboard's double-byte flag.
bool AppInputFlag();

// Name to (id, value) and back in the application's id/name catalogue of operations; 0 or false when absent or not
// loaded.
int AppCatalogKeyFromName(const char* name, int length, int& value);
bool AppCatalogNameFromKey(int key, CCharString& name, int& value);
