#pragma once

#include <string>
#include <vector>

// The text files of the style folder that the class and package dialogs read: sections headed by a line "[name]"
// and running to the next line that begins with "[". Lines of any length are taken.

// The path of the file of that name in the folder; empty for an empty name.
std::string OptionFilePath(const std::string& folder, const std::string& name);
// The path of item `position` (0-based) of a comma-separated list of file names in the folder; empty when the list
// has no such item or it is empty.
std::string OptionFilePathOfList(const std::string& folder, const std::string& names, int position);

// The lines of the first section of that name, each without trailing white space, empty lines left out. Names
// compare exactly, or ignoring letter case with `ignoreCase`. None when the file cannot be read or has no such
// section.
std::vector<std::string> ReadOptionSection(const std::string& path, const std::string& name, bool ignoreCase);

// The items of a comma-separated text: an empty text gives one empty item, a final comma a final empty item.
std::vector<std::string> SplitCommaList(const std::string& text);
