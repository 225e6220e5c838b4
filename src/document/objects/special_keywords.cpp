#include "document/objects/special_keywords.h"

#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"

#include <algorithm>
#include <cstring>

namespace {

// The catalogue's keyword texts are read into buffers of this size.
constexpr int kKeywordBuffer = 40;
constexpr int kSearchSpan = 100;

struct KeywordText {
    explicit KeywordText(unsigned id) { length = KeywordIdToText(id, text, kKeywordBuffer); }
    char text[kKeywordBuffer];
    int length = 0;
};

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWith(const char* text, int position, int length, const KeywordText& keyword) {
    return keyword.length <= length - position && std::memcmp(text + position, keyword.text, keyword.length) == 0;
}

int SkipBlanks(const char* text, int position, int length) {
    while (position < length && IsBlank(text[position]))
        ++position;
    return position;
}

} // namespace

bool MatchSpecialKeywords(const char* text, int length) {
    if (text == nullptr || length <= 0)
        return false;
    const KeywordText first(KEYWORD_LANGUAGE);
    const KeywordText second(KEYWORD_LUMETRA);
    const KeywordText third(KEYWORD_TYPE);

    int p = 0;
    const int span = std::min(length, kSearchSpan);
    while (p < span && !StartsWith(text, p, length, first))
        ++p;
    if (p == span)
        return false;
    p = SkipBlanks(text, p + first.length, length);
    if (!StartsWith(text, p, length, second))
        return false;
    p += second.length;
    while (p < length && !IsLetter(text[p]) && text[p] != ',' && text[p] != ';')
        ++p;
    if (p < length && (text[p] == ',' || text[p] == ';'))
        ++p;
    p = SkipBlanks(text, p, length);
    if (!StartsWith(text, p, length, third))
        return false;
    p = SkipBlanks(text, p + third.length, length);
    if (p >= length || text[p] != '"')
        return false;
    const int start = ++p;
    while (p < length && text[p] != '"')
        ++p;
    return KeywordLookup(text + start, p - start) == KEYWORD_MAPLEPLOT;
}
