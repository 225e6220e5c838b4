/*
 * Walks markup bytes while stepping over what the rules count as text, and matches nested
 * delimiters on top of that walk. MarkupUnitEnd and SkipText decide which bytes are markup;
 * GroupEnd visits those bytes with a stack of expected closers, and the functions that find or
 * take a group call it and then cut out the content. The brace and comment checks use SkipText
 * directly. Nothing is kept between calls, and a search that finds nothing ends at the length.
 */
#include "foundation/group_scan.h"

#include "foundation/counted_content.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// strchr also matches the terminator of the set, so without this test a zero byte in the data
// would count as a member.
const char* FindIn(const char* set, char c) {
    return c != 0 ? std::strchr(set, c) : nullptr;
}

bool StartsEscape(char c, unsigned rules) {
    return c == '\\' && (rules & TEXT_ESCAPES) != 0;
}

bool StartsComment(char c, unsigned rules) {
    return c == '%' && (rules & TEXT_COMMENTS) != 0;
}

// Cast directly, a length of -1 would become 4294967295 and the walk would run far past the text.
uint32_t Clamped(int length) {
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

// The group from the first opener of `openers` on, its text into `group`; see FindBracedGroup.
template <typename PairsFor>
int FindGroup(const char*& text, int length, CCharString* group, const char* openers, PairsFor pairsFor) {
    if (group)
        group->Empty();
    if (!text || length <= 0)
        return 0;
    const uint32_t end = Clamped(length);
    const uint32_t opener = FindMarkup(text, end, 0, openers, COMMENTED_TEXT);
    bool closed = false;
    // With no opener found, opener equals end: text[opener] is not read and closed stays false, so
    // this case leaves through the same branch as an unclosed group.
    const uint32_t groupEnd =
        opener < end ? GroupEnd(text, end, opener, pairsFor(text[opener]), COMMENTED_TEXT, closed) : end;
    if (!closed) {
        text += end;
        return 0;
    }
    // groupEnd lies one past the closer, so both delimiters come off: in "a{bc}d" the opener is at
    // 1 and groupEnd is 5, giving 2. An empty group gives 0 too, but moves text only past its
    // closer.
    const int groupLength = static_cast<int>(groupEnd - opener - 2);
    if (group)
        *group = CCharString(text + opener + 1, groupLength);
    text += groupEnd;
    return groupLength;
}

} // namespace

uint32_t MarkupUnitEnd(const char* data, uint32_t length, uint32_t position, unsigned rules,
                       const CResourceCatalog* keywords) {
    if (position >= length)
        return length;
    if (StartsEscape(data[position], rules)) {
        if (rules & TEXT_COUNTED) {
            if (const uint32_t counted = CountedContentAt(keywords, data, length, position))
                return counted;
        }
        // A backslash as the last byte has nothing after it, so the end is held at length.
        return std::min(position + 2, length);
    }
    if (StartsComment(data[position], rules)) {
        while (position < length && data[position] != '\r' && data[position] != '\n')
            ++position;
        return position;
    }
    return position + 1;
}

uint32_t SkipText(const char* data, uint32_t length, uint32_t position, unsigned rules,
                  const CResourceCatalog* keywords) {
    // Units of text can follow each other directly, so one step is not enough: an escape may be
    // followed at once by a comment. Each step moves at least one byte, which ends the loop.
    while (position < length && (StartsEscape(data[position], rules) || StartsComment(data[position], rules)))
        position = MarkupUnitEnd(data, length, position, rules, keywords);
    return std::min(position, length);
}

uint32_t FindMarkup(const char* data, uint32_t length, uint32_t position, const char* set, unsigned rules) {
    position = SkipText(data, length, position, rules);
    while (position < length && !FindIn(set, data[position]))
        position = SkipText(data, length, position + 1, rules);
    return position;
}

GroupPairs PairsInGroup(char opener) {
    return opener == '[' ? GroupPairs{"[{", "]}"} : GroupPairs{"{", "}"};
}

uint32_t GroupEnd(const char* data, uint32_t length, uint32_t position, GroupPairs pairs, unsigned rules, bool& closed,
                  const CResourceCatalog* keywords) {
    closed = false;
    // The closers still awaited, innermost last. In "[a{]}b]" the first "]" meets an awaited "}"
    // and is passed over as text; the "}" and the last "]" then empty the stack, and the result is
    // 7.
    std::string expected;
    // The byte at the start position is examined without SkipText, so the caller must hand in an
    // opener it already knows to be markup.
    for (uint32_t p = position; p < length; p = SkipText(data, length, p + 1, rules, keywords)) {
        // The closer is tested before the openers, so a pair that uses one character for both
        // closes at its second occurrence instead of nesting deeper.
        if (!expected.empty() && data[p] == expected.back()) {
            expected.pop_back();
            if (expected.empty()) {
                closed = true;
                return p + 1;
            }
        } else if (const char* open = FindIn(pairs.openers, data[p])) {
            expected.push_back(pairs.closers[open - pairs.openers]);
        }
    }
    return length;
}

uint32_t MarkupGroupEnd(const char* data, uint32_t length, uint32_t position, const CResourceCatalog* keywords,
                        bool& closed) {
    // The opener is read before any bounds check, so position must be below length.
    return GroupEnd(data, length, position, PairsInGroup(data[position]), READER_TEXT, closed, keywords);
}

CCharString MarkupGroup::Content(const char* data) const {
    // An unclosed group ends at the length with no closer before it, so taking off two bytes there
    // would cut into its text.
    return closed ? CCharString(data + open + 1, static_cast<int>(end - open - 2)) : CCharString();
}

bool GroupAfterBlanks(const char* data, uint32_t length, uint32_t position, Blanks blanks, char opener, unsigned rules,
                      MarkupGroup& group, const CResourceCatalog* keywords) {
    const uint32_t open = SkipBlanks(data, length, position, blanks);
    if (open >= length || data[open] != opener)
        return false;
    group.open = open;
    group.end = GroupEnd(data, length, open, PairsInGroup(opener), rules, group.closed, keywords);
    return true;
}

bool TakeClosedGroupAfter(const char* data, uint32_t length, uint32_t& position, Blanks blanks, char opener,
                          const CResourceCatalog* keywords, CCharString& content) {
    MarkupGroup group;
    // Both outputs are written only after this test, so on failure content keeps its old value as
    // well as position.
    if (!GroupAfterBlanks(data, length, position, blanks, opener, READER_TEXT, group, keywords) || !group.closed)
        return false;
    content = group.Content(data);
    position = group.end;
    return true;
}

bool TakeScannerGroup(CTextScanner& scanner, Blanks blanks, CCharString& group) {
    MarkupGroup found;
    if (!GroupAfterBlanks(scanner.GetData(), scanner.GetLength(), scanner.GetPosition(), blanks, '{', COMMENTED_TEXT,
                          found))
        return false;
    group = found.Content(scanner.GetData());
    scanner.SetPosition(found.end);
    return true;
}

int FindBracedGroup(const char*& text, int length, CCharString* group) {
    // The pairs follow the opener actually found: in "{a[b}" the bracket is plain text, while in
    // "[a{b]" the open brace keeps the bracket from closing the group.
    return FindGroup(text, length, group, "{[", PairsInGroup);
}

int FindDelimitedGroup(const char*& text, int length, CCharString* group, const char* openers, const char* closers) {
    // GroupEnd uses an opener's index to pick its closer, so the two sets must be equally long. On
    // a mismatch text stays where it is, unlike after a failed search.
    if (!openers || !closers || std::strlen(openers) != std::strlen(closers)) {
        if (group)
            group->Empty();
        return 0;
    }
    return FindGroup(text, length, group, openers, [&](char) { return GroupPairs{openers, closers}; });
}

bool BracesBalance(const char* text, int length) {
    const uint32_t end = Clamped(length);
    int depth = 0;
    // Stopping as soon as depth turns negative makes "}{" unbalanced, although its braces add up
    // to zero. Comments are not skipped, so braces after a "%" count.
    for (uint32_t p = SkipText(text, end, 0, ESCAPED_TEXT); p < end && depth >= 0;
         p = SkipText(text, end, p + 1, ESCAPED_TEXT)) {
        if (text[p] == '{')
            ++depth;
        else if (text[p] == '}')
            --depth;
    }
    return depth == 0;
}

bool HoldsComment(const char* text, int length) {
    const uint32_t end = Clamped(length);
    // The walk must not use TEXT_COMMENTS, or SkipText would step over the very "%" being looked
    // for.
    for (uint32_t p = SkipText(text, end, 0, ESCAPED_TEXT); p < end; p = SkipText(text, end, p + 1, ESCAPED_TEXT)) {
        if (text[p] == '%')
            return true;
    }
    return false;
}
