#include "foundation/counted_content.h"

#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"

#include <algorithm>

namespace {

// The number that the digits of the `count` bytes give, bounded by `limit`.
uint32_t CountOf(const char* text, uint32_t count, uint32_t limit) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[i] - '0'), limit);
    }
    return value;
}

// Whether the command of `length` bytes at `name` (its backslash included) is one of counted content.
bool IsCountedContentCommand(const CResourceCatalog* keywords, const char* name, uint32_t length) {
    int charClass = 0;
    return IsCountedContentKeyword(KeywordTextToId(keywords, name + 1, static_cast<int>(length - 1), charClass));
}

} // namespace

bool IsCountedContentKeyword(unsigned id) {
    return id >= KEYWORD_RAWTEX && id <= KEYWORD_VERBATIMSTAR;
}

uint32_t CountedContentEnd(const char* data, uint32_t length, uint32_t countStart) {
    if (ByteAt(data, length, countStart) != '{')
        return 0;
    // The count group holds no group, command or comment of its own: every reader then ends it at the same brace.
    uint32_t countEnd = countStart + 1;
    while (countEnd < length && data[countEnd] != '{' && data[countEnd] != '}' && data[countEnd] != '\\' &&
           data[countEnd] != '%')
        ++countEnd;
    const uint32_t position = countEnd + 1;
    if (ByteAt(data, length, countEnd) != '}' || ByteAt(data, length, position) != '{')
        return 0;
    const uint32_t count = CountOf(data + countStart + 1, countEnd - countStart - 1, length - position - 1);
    const uint32_t closer = position + 1 + count;
    return closer < length && data[closer] == '}' ? closer + 1 : length;
}

uint32_t CountedContentAt(const CResourceCatalog* keywords, const char* data, uint32_t length, uint32_t backslash) {
    uint32_t nameEnd = backslash + 1;
    while (IsAsciiLetter(ByteAt(data, length, nameEnd)))
        ++nameEnd;
    // The name is looked up only where a count group follows it.
    if (ByteAt(data, length, nameEnd) != '{' ||
        !IsCountedContentCommand(keywords, data + backslash, nameEnd - backslash))
        return 0;
    return CountedContentEnd(data, length, nameEnd);
}
