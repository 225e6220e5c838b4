/*
 * Turns the text of a picture table into a CStripTable, reading it line by line and stopping at
 * the first bad line with its position in the error. A header line sets either the large strip's
 * id or the tile size, and other lines add pictures after their escapes are turned into UTF-8.
 * Checks that concern the whole table run after the last line, so headers may stand anywhere. The
 * table is filled as lines are read and is not reset, so callers pass a fresh one and drop it on
 * failure.
 */
#include "strip_painter/strip_table.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr unsigned kMaxTileSide = 256;

// The five-digit limit keeps strtoul far from overflow; 65536 to 99999 still pass it and fail the
// final range check, with value already overwritten.
bool ParseNumber(const std::string& text, unsigned& value) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    return value <= 65535;
}

// Four hex digits reach at most 0xFFFF, so three bytes suffice: 0x221A becomes E2 88 9A.
void AppendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// "\uXXXX" (four hex digits) becomes the character; false for a backslash that starts nothing else.
bool Unescape(const std::string& text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 6 > text.size() || text[i + 1] != 'u')
            return false;
        const std::string digits = text.substr(i + 2, 4);
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        AppendUtf8(static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16)), out);
        // The escape is six characters long; the loop's own increment skips the sixth.
        i += 5;
    }
    return true;
}

} // namespace

bool ParseStripTable(const std::string& text, const std::string& tableName, CStripTable& table, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& what) {
        error = tableName + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the line feed, so a CRLF file would otherwise leave a carriage
        // return in the picture's text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("large ", 0) == 0) {
            if (!ParseNumber(line.substr(6), table.m_largeId) || table.m_largeId == 0)
                return fail("\"large\" takes the resource id of the large strip");
            continue;
        }
        if (line.rfind("tiles ", 0) == 0) {
            std::istringstream size(line.substr(6));
            std::string width, height, rest;
            size >> width >> height >> rest;
            // Missing sizes arrive as empty strings, which ParseNumber rejects.
            if (!ParseNumber(width, table.m_tileWidth) || !ParseNumber(height, table.m_tileHeight) || !rest.empty() ||
                table.m_tileWidth == 0 || table.m_tileWidth > kMaxTileSide || table.m_tileHeight == 0 ||
                table.m_tileHeight > kMaxTileSide)
                return fail("\"tiles\" takes the width and height of a tile picture, 1 to 256 pixels");
            continue;
        }
        const size_t tab = line.find('\t');
        unsigned id = 0;
        if (tab == std::string::npos || !ParseNumber(line.substr(0, tab), id))
            return fail("a picture line is an id, a tab and the picture's text");
        std::string picture;
        if (!Unescape(line.substr(tab + 1), picture) || picture.empty())
            return fail("the picture's text is empty or holds a backslash that is not \\uXXXX");
        // Both lists grow together, so an index names the same picture in each.
        table.m_ids.push_back(id);
        table.m_pictures.push_back(picture);
    }
    // From here on, errors carry the number of the last line read.
    if (table.m_largeId != 0 && table.m_tileWidth != 0)
        return fail("a table is a strip with a large one or a table of tiles, not both");
    if (table.m_largeId == 0 && table.m_tileWidth == 0)
        return fail("the table names no large strip");
    if (table.m_pictures.empty())
        return fail("the table holds no picture");
    return true;
}
