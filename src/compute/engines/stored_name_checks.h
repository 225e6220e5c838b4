#pragma once

#include <string>
#include <string_view>

// What a document's stored definitions may put into an engine command. A document is data from anywhere: its names,
// package lists and file names are checked here before any command is made of them.

// Letters, digits and the underscore, at least one: nothing that could end a name, a string or a command.
bool IsEngineIdentifier(std::string_view name);
// Empty, or decimal ids separated by commas, none of them empty.
bool IsPackageList(std::string_view list);
// The file an engine may be told to read: `file` taken relative to the document's folder, with its links resolved,
// inside that folder or the engine library folder (either may be empty: not there), and with no character that
// could leave the quotes it is written in. Empty when the file is refused.
std::string ResolveEngineFile(std::string_view file, const std::string& documentFolder,
                              const std::string& libraryFolder);
