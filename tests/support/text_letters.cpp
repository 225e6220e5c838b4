#include "support/text_letters.h"

#include "document/objects/space.h"
#include "foundation/accented_letters.h"
#include "foundation/char_string.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <strings.h>

namespace {

bool IsLetter(unsigned c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsLetterOrDigit(unsigned c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

using Counts = std::array<size_t, 128>;

// The end of the comment that starts at `position`: the end of its line.
size_t CommentEnd(const std::string& body, size_t position) {
    const size_t end = body.find_first_of("\r\n", position);
    return end == std::string::npos ? body.size() : end;
}

// The end of the group in braces or brackets that opens at `position`, as the spaces read their arguments (brackets
// nest, and the braces in them must pair); `position` itself when none opens there or it is never closed.
size_t GroupEnd(const std::string& body, size_t position) {
    if (position >= body.size() || (body[position] != '{' && body[position] != '['))
        return position;
    const char opener = body[position];
    const char* text = body.data() + position;
    const int remaining = static_cast<int>(std::min<size_t>(body.size() - position, INT_MAX));
    CCharString group;
    const int length = opener == '[' ? FindDelimitedGroup(text, remaining, &group, "[", "]")
                                     : FindBracedGroup(text, remaining, &group);
    const size_t end = static_cast<size_t>(text - body.data());
    const char closer = opener == '{' ? '}' : ']';
    if (end != position + static_cast<size_t>(length) + 2 || body[end - 1] != closer)
        return position;
    if (opener == '[' && !BracesBalance(group.GetString(), group.GetLength()))
        return position;
    return end;
}

// Whether the command name is the tagged run's, whose first group is the tag's name: markup, like a command's.
bool IsTaggedRunKeyword(const CResourceCatalog* keywords, const char* name, size_t length) {
    int charClass = 0;
    return KeywordTextToId(keywords, name, static_cast<int>(length), charClass) == KEYWORD_QTR;
}

// Where the arguments of a space that reads them end: a star, then its groups right after it (three for a rule; a
// line break's one argument is in brackets).
size_t SpaceArgumentsEnd(const std::string& body, size_t position, int groups, bool bracketsOnly) {
    if (position < body.size() && body[position] == '*')
        ++position;
    for (int i = 0; i < groups; ++i) {
        if (bracketsOnly && (position >= body.size() || body[position] != '['))
            break;
        const size_t end = GroupEnd(body, position);
        if (end == position)
            break;
        position = end;
    }
    return position;
}

// A space's arguments are lengths, glue and priorities, which the space holds in range and writes in one form (a
// zero length not at all): their numbers (exponents too) and the words of a length are not text, and neither are
// command names, tag names and comments. Every other letter is.
void CountSpaceArgumentLetters(const CResourceCatalog* keywords, const std::string& body, size_t from, size_t to,
                               Counts& counts) {
    static const char* const lengthWords[] = {"pt", "pc", "in", "bp",  "cm",   "mm",    "dd",   "cc",   "sp",
                                              "em", "ex", "mu", "fil", "fill", "filll", "true", "plus", "minus"};
    for (size_t i = from; i < to;) {
        if (body[i] == '\\') {
            const size_t name = ++i;
            while (i < to && IsLetter(static_cast<unsigned char>(body[i])))
                ++i;
            // A control symbol's name is one byte.
            i += i == name ? 1 : 0;
            if (IsTaggedRunKeyword(keywords, body.data() + name, i - name)) {
                while (i < to && body[i] == ' ')
                    ++i;
                i = std::min(GroupEnd(body, i), to);
            }
            continue;
        }
        if (body[i] == '%') {
            i = CommentEnd(body, i);
            continue;
        }
        size_t end = i;
        while (end < to && IsLetter(static_cast<unsigned char>(body[end])))
            ++end;
        if (end == i) {
            ++i;
            continue;
        }
        bool lengthWord = false;
        for (const char* word : lengthWords)
            lengthWord = lengthWord || (std::strlen(word) == end - i && strncasecmp(word, &body[i], end - i) == 0);
        // A number's exponent: an "e" after a digit, before a sign or a digit.
        const bool afterDigit = i > from && ((body[i - 1] >= '0' && body[i - 1] <= '9') || body[i - 1] == '.');
        const bool beforeSignOrDigit =
            end < to && (body[end] == '-' || body[end] == '+' || (body[end] >= '0' && body[end] <= '9'));
        lengthWord =
            lengthWord || (end - i == 1 && (body[i] == 'e' || body[i] == 'E') && afterDigit && beforeSignOrDigit);
        for (; i < end; ++i) {
            if (!lengthWord)
                ++counts[static_cast<unsigned char>(body[i])];
        }
    }
}

// The number of groups that a space read from the current token takes; 0 when it is no such space.
int SpaceArgumentGroups(const CTextToken& token) {
    if (token.m_kind == TOKEN_LINE_BREAK)
        return 1;
    if (token.m_kind != TOKEN_KEYWORD)
        return 0;
    bool read = false;
    const int type = SpaceTypeOfKeyword(token.m_commandId, read);
    if (type < 0 || !read)
        return 0;
    return type == SPACE_RULE ? 3 : 1;
}

// With `written` (the markup a writer produced), an accented letter counts as its base letter and a space's arguments
// as text: a letter held in any form that reads back as it is kept.
Counts TextLettersAndDigits(const CResourceCatalog* keywords, const std::string& body, bool math, bool written) {
    Counts counts{};
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr, keywords);
    for (;;) {
        if (math)
            scanner.SetMathState(CTextScanner::MATH_INLINE);
        const uint16_t kind = scanner.NextToken();
        if (kind == TOKEN_END)
            break;
        const CTextToken& token = scanner.Token();
        if (kind == TOKEN_WORD) {
            for (int i = 0; i < token.m_textLength; ++i)
                ++counts[static_cast<unsigned char>(token.m_text[i]) & 127];
        } else if (kind == TOKEN_CHAR) {
            char16_t c = token.m_units[0];
            char16_t mark = 0;
            if (written) {
                SplitAccentedLetter(c, mark);
                // A mark above an i or j stands on the dotless letter.
                c = c == 0x0131 ? u'i' : c == DOTLESS_J ? u'j' : c;
            }
            if (IsLetterOrDigit(c))
                ++counts[c];
        } else if (const int groups = written ? 0 : SpaceArgumentGroups(token)) {
            const size_t end = SpaceArgumentsEnd(body, scanner.GetPosition(), groups, kind == TOKEN_LINE_BREAK);
            CountSpaceArgumentLetters(keywords, body, scanner.GetPosition(), end, counts);
            scanner.SetPosition(static_cast<uint32_t>(end));
        } else if (kind == TOKEN_KEYWORD && token.m_commandId == KEYWORD_QTR) {
            // A tag's name is markup, like a command's.
            size_t name = scanner.GetPosition();
            while (name < body.size() && body[name] == ' ')
                ++name;
            scanner.SetPosition(
                static_cast<uint32_t>(std::max(GroupEnd(body, name), static_cast<size_t>(scanner.GetPosition()))));
        }
        scanner.Token().m_consumed = 1;
    }
    return counts;
}

} // namespace

std::string MissingTextLettersAndDigits(const CResourceCatalog* keywords, const std::string& body,
                                        const std::string& markup, bool math) {
    const Counts text = TextLettersAndDigits(keywords, body, math, false);
    // A letter is kept in the markup as itself or in a form that reads back as it (a character code, under an accent
    // the reader composed with it), whether or not the reader takes that markup as text.
    Counts written = TextLettersAndDigits(keywords, markup, math, true);
    Counts bytes{};
    for (char c : markup) {
        if (IsLetterOrDigit(static_cast<unsigned char>(c)))
            ++bytes[static_cast<unsigned char>(c)];
    }
    std::string missing;
    for (size_t c = 0; c < text.size(); ++c) {
        const size_t kept = std::max(written[c], bytes[c]);
        if (kept < text[c])
            missing.append(text[c] - kept, static_cast<char>(c));
    }
    return missing;
}

bool KeepsTextLettersAndDigits(const CResourceCatalog* keywords, const std::string& body, const std::string& markup,
                               bool math) {
    return MissingTextLettersAndDigits(keywords, body, markup, math).empty();
}
