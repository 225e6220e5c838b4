#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <map>
#include <vector>

// The shells (".shl" files) new documents are made from, by kind: each folder of the shells folder with the shells
// in it and in its subfolders. Shells that lie in the shells folder itself form a kind of their own, named by the
// caller. Kinds and shells are in name order.
using CShellIndex = std::map<CCharString, std::vector<CPathName>>;

// The index of the folder (which ends with a separator); empty when it holds no shell.
CShellIndex BuildShellIndex(const CCharString& folder, const CCharString& topKind);
// How the settings name a shell: its path relative to the shells folder, without extension.
CCharString ShellRelativeName(const CCharString& folder, const CPathName& shell);
