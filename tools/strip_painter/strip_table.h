#pragma once

#include <string>
#include <vector>

// The table of a tool bar's image strips: the line "large <id>" names the resource id of the large strip (the table's
// own file name is the small strip's id), then one line per picture in strip order: a command id, a tab and the
// picture's text, drawn in the math face so that it fills its cell ("\uXXXX" stands for a character by its code).
// A table of tiles instead starts with "tiles <width> <height>": each line's id is then the resource id of a picture
// of its own of that size, which the pickers show. Blank lines and lines starting with # are skipped.
struct CStripTable {
    unsigned m_largeId = 0;
    // The size of each tile picture; 0 in a strip table.
    unsigned m_tileWidth = 0;
    unsigned m_tileHeight = 0;
    // The command ids of a strip's pictures, the resource ids of tile pictures.
    std::vector<unsigned> m_ids;
    // UTF-8.
    std::vector<std::string> m_pictures;
};

// False with "TABLE:LINE: what is wrong" in the error for a bad line, a table that names neither a large strip nor a
// tile size or names both, or a table without pictures.
bool ParseStripTable(const std::string& text, const std::string& tableName, CStripTable& table, std::string& error);
