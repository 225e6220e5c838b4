#pragma once

#include <string>
#include <vector>

// The package list as the packages page edits it: one group a line, lines separated by CR LF, each group an optional
// "[options]" followed by "{name}".

// The names between braces in order, a name equal to an earlier one (letter case ignored) left out.
std::vector<std::string> PackageNames(const std::string& list);
// The options of the package's group: the text inside the last "[...]" between the end of the group before it and
// its name; empty without one.
std::string PackageOptions(const std::string& list, const std::string& name);
// The list with the package's options replaced (left out when empty); the list as it was without such a package.
std::string WithPackageOptions(const std::string& list, const std::string& name, const std::string& options);
// The list with "{name}" added on a line of its own; the list as it was when it names the package (letter case
// ignored).
std::string WithPackageAdded(const std::string& list, const std::string& name);
// The list without the package's line, trimmed of white space at both ends.
std::string WithoutPackage(const std::string& list, const std::string& name);
