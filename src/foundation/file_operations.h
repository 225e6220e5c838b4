#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <vector>

struct UrlFileHook;

// Changes to the file system: delete, copy, move, attributes, folder trees, work-file names and their clean-up,
// recursive search. Most of them refuse URLs.

// The flag of SetFileAttrs that makes an entry writable; without it the entry becomes read-only.
enum : int { FILE_ATTR_WRITABLE = 2 };

// A URL or an entry that is already missing from an existing folder counts as deleted; a folder goes only when
// empty. Symbolic links are removed themselves, never followed.
bool DeletePathItem(const CPathName& path);
// Deletes the entries of the path's folder that bear its name without extension, with any extension; stops at the
// first failure. Whether at least one matched and every attempt succeeded.
bool DeleteAllExtensions(const CPathName& path);
// Copies a file (a URL through the copy that the hook fetches) over the destination. The bytes go to a temporary file
// beside the destination that replaces it only when complete; a local source's mode and last-write time go with them.
bool CopyPathItem(const CPathName& source, const CPathName& destination, const UrlFileHook* urlHook = nullptr);
// Moves a file or folder; never over an existing entry. A file moves to another file system by copy and delete.
bool MovePathItem(const CPathName& source, const CPathName& destination);
bool SetFileAttrs(const CPathName& path, int flags);
// Creates a folder with every missing parent. False when the climb towards an existing folder cannot go on.
bool MakeFolderPath(const CPathName& path);
// folder + the first four characters of the prefix + four digits + suffix, for the first number from 0000 to 0999
// whose name is free (with `freeBase`, also of every extension). An empty path when all are taken.
CPathName MakeUniqueName(const CPathName& folder, const CCharString& prefix, const CCharString& suffix, bool freeBase);
// Deletes what a TeX run leaves in the folder under names that begin with the first four characters of the prefix.
void CleanTexWorkFiles(const CPathName& folder, const CCharString& prefix);
// Appends the entries of the folder that match the pattern (folders only with `includeFolders`), then, with
// `recurse`, those of each subfolder in turn. Symbolic links to folders are not descended into.
void FindFilesRecursive(std::vector<CPathName>& list, const CPathName& folder, const char* pattern, bool recurse,
                        bool includeFolders);
