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

// Runs the store program of setting {1061,1062} with its extra arguments, the options and the file as its last
// argument, each as one argument, and waits for it; true when it ended with exit code 0. False without a program
// set.
bool RunStoreProgram(const std::vector<CCharString>& options, const CPathName& file);

// The options that pack a saved file into the package: those of setting {1061,1064}, "/ro" when the package is to
// stay read-only, "/o", the package, "/w".
std::vector<CCharString> PackOptions(const CPathName& package, bool keepReadOnly);

// The options that unpack a package: those of setting {1061,1065} except "/o", "/w" and "/u", which the program
// reserves for packing and unpacking; "/ro" when the package is to be opened read-only; "/u".
std::vector<CCharString> UnpackOptions(bool readOnly);
