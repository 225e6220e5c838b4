/*
 * Converts unit names in place between the document's escaped characters and the ASCII names of
 * the engines, using one table for both directions. Both conversions build their result in a
 * separate string and copy it back only if it fits, so a refusal leaves the caller's buffer alone.
 * Two independent helpers test a name for plain letters and digits and lay out a cell list as
 * matrix markup.
 */
#include "compute/expr/unit_names.h"

#include "foundation/char_string.h"

#include <cstdio>
#include <cstring>

namespace {

struct UnitCharacter {
    unsigned code;
    const char* engineName;
};

// In the order the engine names are turned back: the longer names first, so that "angstrom" is replaced whole.
constexpr UnitCharacter kUnitCharacters[] = {
    {0x00C5, "angstrom"}, {0x2032, "minarc"}, {0x2033, "secarc"}, {0x2103, "tmpC"},
    {0x2109, "tmpF"},     {0x03A9, "ohm"},    {0x00B0, "deg"},    {0x03BC, "micro"},
};

const char* EngineNameOfCharacter(unsigned code) {
    for (const UnitCharacter& unit : kUnitCharacters)
        if (unit.code == code)
            return unit.engineName;
    return nullptr;
}

// Reads hexadecimal digits with or without "0x" and stops at the first other character, keeping
// the value so far: "0x2103" gives 0x2103. Text without digits gives 0, which no row of the table
// has.
unsigned HexValue(const CCharString& digits) {
    int start = 0;
    if (digits.GetLength() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        start = 2;
    unsigned value = 0;
    for (int i = start; i < digits.GetLength(); ++i) {
        const char c = digits[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            break;
        // Tested before the multiplication, so the value stays within 24 bits and cannot overflow:
        // 0xFFFFF may still take one more digit, anything larger may not.
        if (value > 0xFFFFFu)
            return 0; // beyond every character code: an unknown escape
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

bool StoreInBuffer(const CCharString& text, char* buffer, int capacity) {
    // The terminator needs a byte too: with a capacity of 100, 99 characters fit and 100 are
    // refused.
    if (text.GetLength() >= capacity)
        return false;
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return true;
}

} // namespace

bool UnitNameToEngine(char* buffer, int& length, int capacity) {
    if (!buffer || length < 0 || length >= capacity)
        return false;
    CCharString rest(buffer, length);
    CCharString result;
    // Each pass moves the text before an escape to the result and continues behind its closing
    // brace, so "\U{03bc}m" becomes "microm". A character that is not in the table is dropped. If
    // the brace is missing, all the remaining text is taken as the digits and the loop ends.
    for (int at = rest.Find("\\U{"); at >= 0; at = rest.Find("\\U{")) {
        result += rest.Left(at);
        rest = rest.Mid(at + 3);
        const int close = rest.Find('}');
        const CCharString digits = close >= 0 ? rest.Left(close) : rest;
        rest = close >= 0 ? rest.Mid(close + 1) : CCharString();
        if (const char* name = EngineNameOfCharacter(HexValue(digits)))
            result += name;
    }
    result += rest;
    result.Replace("Ci", "curie");
    if (!StoreInBuffer(result, buffer, capacity))
        return false;
    length = result.GetLength();
    return true;
}

bool UnitNameFromEngine(char* buffer, int capacity) {
    // The terminator must lie within the capacity, because the string built next reads up to it.
    if (!buffer || capacity <= 0 || std::memchr(buffer, 0, static_cast<size_t>(capacity)) == nullptr)
        return false;
    CCharString name(buffer);
    for (const UnitCharacter& unit : kUnitCharacters) {
        char escape[16];
        // Four digits with leading zeros, as in "\U{00b0}" for "deg": 8 characters and the
        // terminator, well within the 16 bytes.
        std::snprintf(escape, sizeof escape, "\\U{%04x}", unit.code);
        name.Replace(unit.engineName, escape);
    }
    static constexpr const char* kAreaAndVolume[][2] = {{"ft2", "ft"}, {"ft3", "ft"}, {"in2", "in"},
                                                        {"in3", "in"}, {"m2", "m"},   {"m3", "m"}};
    for (const auto& pair : kAreaAndVolume)
        name.Replace(pair[0], pair[1]);
    name.Replace("curie", "Ci");
    return StoreInBuffer(name, buffer, capacity);
}

bool IsIdentifierName(const char* name, int length) {
    if (!name || length <= 0)
        return false;
    // The ranges are compared directly so that the result does not depend on the locale; an
    // underscore, a space or any non-ASCII byte fails.
    for (int i = 0; i < length; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void BuildMatrixMarkup(CCharString& cells, int count) {
    const int half = count / 2;
    char head[32];
    std::snprintf(head, sizeof head, "$\\MATRIX{2,%d}", half);
    CCharString result(head);
    result += "{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{";
    result += CCharString(',', half);
    result += "}";
    CCharString rest = cells;
    // One cell fewer than the count is cut off at commas and the remainder becomes the last:
    // "a,b,c,d" with count 4 gives a, b and c here and d after the loop. Commas beyond the count
    // stay inside the last cell.
    for (int i = 0; i < count - 1; ++i) {
        const int comma = rest.Find(',');
        if (comma < 0)
            break; // fewer cells than counted: the rest is the last cell
        result += "\\CELL{" + rest.Left(comma) + "}";
        rest = rest.Mid(comma + 1);
    }
    result += "\\CELL{" + rest + "}$";
    cells = result;
}
