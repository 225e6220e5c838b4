#pragma once

#include <string>
#include <vector>

// The table of a tool bar's image strips: the line "large <id>" names the resource id of the large strip (the table's
// own file name is the small strip's id), then one line per picture in strip order: a command id, a tab and the
// picture's text, drawn in the math face so that it fills its cell ("\uXXXX" stands for a character by its code).
// Blank lines and lines starting with # are skipped.
struct CStripTable {
    unsigned m_largeId = 0;
    std::vector<unsigned> m_commands;
    // UTF-8.
    std::vector<std::string> m_pictures;
};

// False with "TABLE:LINE: what is wrong" in the error for a bad line, a missing "large" line or a table without
// pictures.
bool ParseStripTable(const std::string& text, const std::string& tableName, CStripTable& table, std::string& error);
