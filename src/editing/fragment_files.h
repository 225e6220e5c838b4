#pragma once

#include "foundation/char_string.h"

class CDocumentHost;

// Sends the fragment file of the name (the name with the extension ".frg" in the folder) to the target as a paste,
// deferred. An empty
// folder is filled from the fragments-folder setting of the target's settings store first ("." when that is empty)
// and the caller keeps it. False,
// with nothing sent, when the name is not a bare file name or the file does not exist.
bool LoadFragmentFile(const CCharString& name, CCharString& folder, CDocumentHost* target);
