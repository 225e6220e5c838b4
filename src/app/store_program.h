#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <vector>

// The outside store program that keeps documents inside packages (".rap" and ".msg" files): a document of a package
// is read from and saved to its unpacked file, and the program packs that file again after every save.

// Whether the path names a package: its extension is ".rap" or ".msg", in any case.
bool IsStorePackage(const CPathName& path);
bool IsStorePackageExtension(const CCharString& extension);

// The document a package holds, as the package's text names it: after the first line that begins (blanks removed)
// with "%Filesincluded:", one line is skipped and the next holds a double-quoted name, of which the file name, in
// the package's folder, is the answer when "Document" follows it on the line. Empty for a web address, an
// unreadable package or a package that names none.
CPathName GetStoreContainedDocument(const CPathName& package);

// Runs the program of setting {1061,1064} with the options ("/ro", "/o", the package, "/w" ...) and the unpacked
// file as its last argument, each as one argument, and waits for it; true when it ended with exit code 0. False
// without a program set.
bool RunStoreProgram(const std::vector<CCharString>& options, const CPathName& file);

// The options that pack a saved file into the package: "/ro" when the package is to stay read-only, "/o", the
// package, "/w".
std::vector<CCharString> PackOptions(const CPathName& package, bool keepReadOnly);
