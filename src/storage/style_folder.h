#pragma once

#include "foundation/char_string.h"

class CAppServices;
class CSettingsStore;

// The style folder: setting {697, 698} of the settings store (null for none) when it is set, else the "styles"
// folder of the language's resources installed with the program. Unix form, without a trailing separator.
CCharString GetStyleFolder(CSettingsStore* settings, CAppServices* app);
// Whether the path, with "..", "." and symbolic links resolved, lies inside the folder.
bool IsInsideFolder(const CCharString& path, const CCharString& folder);
// The folder joined with a relative path, with "." and ".." resolved lexically.
CCharString JoinPath(const CCharString& folder, const CCharString& relative);
