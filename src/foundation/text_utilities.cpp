/*
 * Checks and picks apart short C strings: fields between "|", decimal number texts, digit
 * characters and resource names. The number check moves one pointer forward through SkipBlanks and
 * SkipDigits, which need no length because the terminating zero is neither a blank nor a digit and
 * stops them.
 */
#include "foundation/text_utilities.h"

#include "foundation/resource_strings.h"

#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ')
        ++p;
    return p;
}

const char* SkipDigits(const char* p) {
    while (IsDigit(*p))
        ++p;
    return p;
}

} // namespace

CCharString PipeField(const char* text, int n) {
    if (!text || n < 0)
        return CCharString();
    // Each pass steps past one "|": for "a|b|c" and n = 2 the text ends up at "c", where no
    // further "|" is found and the field runs to the terminating zero.
    for (; n > 0; --n) {
        text = std::strchr(text, '|');
        if (!text)
            return CCharString();
        ++text;
    }
    const char* end = std::strchr(text, '|');
    return CCharString(text, end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text)));
}

bool IsNumberText(const char* text) {
    if (!text)
        return false;
    const char* p = SkipBlanks(text);
    if (*p == '-')
        ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool hasDigits = p != digits;
    if (*p == '.') {
        const char* fraction = ++p;
        p = SkipDigits(p);
        hasDigits = hasDigits || p != fraction;
    }
    if (!hasDigits)
        return false;
    if (*p == 'E' || *p == 'e') {
        ++p;
        if (*p == '-')
            ++p;
        const char* exponent = p;
        p = SkipDigits(p);
        if (p == exponent)
            return false;
    }
    // Anything but blanks left over refuses the text: "1.5 " passes, "1.5in" does not, and neither
    // does a text with a tab.
    return *SkipBlanks(p) == 0;
}

char HexDigitChar(int value) {
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    if (value >= 10 && value <= 35)
        return static_cast<char>('A' + value - 10);
    return 0;
}

unsigned MatchNamedKind(const CResourceModule* resources, const char* name) {
    if (!name)
        return 0;
    // The lowest matching id wins; an id whose string does not load is passed over.
    for (unsigned id = 4139; id <= 4145; ++id) {
        CCharString text;
        if (LoadResString(resources, text, id) && text.CompareNoCase(name) == 0)
            return id;
    }
    return 0;
}
