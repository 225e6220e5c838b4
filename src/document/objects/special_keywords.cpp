/*
 * Recognises one fixed pattern in the text after a special command by walking a single position
 * forward: each step matches a keyword or skips filler, and the first required part that is
 * missing answers false. Only the first keyword is searched for; the later ones must stand right
 * where the position has arrived.
 */
#include "document/objects/special_keywords.h"

#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// The catalogue's keyword texts are read into buffers of this size.
constexpr int kKeywordBuffer = 40;
constexpr int kSearchSpan = 100;

struct KeywordText {
    KeywordText(const CResourceCatalog* keywords, unsigned id) {
        length = KeywordIdToText(keywords, id, text, kKeywordBuffer);
    }
    char text[kKeywordBuffer];
    int length = 0;
};

// The length is compared first, so a keyword longer than the rest of the text fails before memcmp
// could read past the end.
bool StartsWith(const char* text, int position, int length, const KeywordText& keyword) {
    return keyword.length <= length - position && std::memcmp(text + position, keyword.text, keyword.length) == 0;
}

} // namespace

bool MatchSpecialKeywords(const CResourceCatalog* keywords, const char* text, int length) {
    if (text == nullptr || length <= 0)
        return false;
    const KeywordText first(keywords, KEYWORD_LANGUAGE);
    const KeywordText second(keywords, KEYWORD_LUMETRA);
    const KeywordText third(keywords, KEYWORD_TYPE);

    const auto skipBlanks = [&](int from) {
        return static_cast<int>(
            SkipBlanks(text, static_cast<uint32_t>(length), static_cast<uint32_t>(from), Blanks::C_SPACE));
    };
    int p = 0;
    const int span = std::min(length, kSearchSpan);
    while (p < span && !StartsWith(text, p, length, first))
        ++p;
    if (p == span)
        return false;
    p = skipBlanks(p + first.length);
    if (!StartsWith(text, p, length, second))
        return false;
    p += second.length;
    // Whatever is not a letter, comma or semicolon is passed over, such as a number like 3.0, and
    // then at most one separator.
    while (p < length && !IsAsciiLetter(text[p]) && text[p] != ',' && text[p] != ';')
        ++p;
    if (p < length && (text[p] == ',' || text[p] == ';'))
        ++p;
    p = skipBlanks(p);
    if (!StartsWith(text, p, length, third))
        return false;
    p = skipBlanks(p + third.length);
    if (p >= length || text[p] != '"')
        return false;
    const int start = ++p;
    while (p < length && text[p] != '"')
        ++p;
    return KeywordLookup(keywords, text + start, p - start) == KEYWORD_MAPLEPLOT;
}
