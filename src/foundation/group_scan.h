#pragma once

#include "foundation/char_string.h"
#include "foundation/markup_bytes.h"

#include <cstdint>

class CResourceCatalog;

// Walking groups in markup: every reader of groups and arguments walks with these, naming what it takes as text.

// What a walk takes whole as text, where no byte opens or closes anything.
enum MarkupText : unsigned {
    TEXT_ESCAPES = 1,  // a backslash and the byte after it
    TEXT_COMMENTS = 2, // a "%" up to the line end (a carriage return or a line feed, as the scanner ends it)
    TEXT_COUNTED = 4,  // counted content after its keyword, as far as its count gives (with TEXT_ESCAPES); the keyword
                       // catalogue handed to the walk names the keywords, and without one there is none
};
// No byte is text: a raw walk.
constexpr unsigned RAW_TEXT = 0;
constexpr unsigned ESCAPED_TEXT = TEXT_ESCAPES;
constexpr unsigned COMMENTED_TEXT = TEXT_ESCAPES | TEXT_COMMENTS;
// As the scanner reads: escapes, comments and counted content.
constexpr unsigned READER_TEXT = TEXT_ESCAPES | TEXT_COMMENTS | TEXT_COUNTED;

// The position after the unit of markup at `position`: an escape, comment or counted content as `rules` take them,
// else the one byte. A comment leaves its line end.
uint32_t MarkupUnitEnd(const char* data, uint32_t length, uint32_t position, unsigned rules,
                       const CResourceCatalog* keywords = nullptr);
// The first position from `position` on whose byte is markup: no unit of text as `rules` take them starts or goes on
// there. `length` when there is none.
uint32_t SkipText(const char* data, uint32_t length, uint32_t position, unsigned rules,
                  const CResourceCatalog* keywords = nullptr);
// The first position from `position` on of a byte of `set` that is markup; `length` when there is none.
uint32_t FindMarkup(const char* data, uint32_t length, uint32_t position, const char* set, unsigned rules);

// The pairs that nest inside a group: openers and, at the same places, their closers.
struct GroupPairs {
    const char* openers;
    const char* closers;
};
// In a "{" group braces nest, in a "[" group brackets and braces.
GroupPairs PairsInGroup(char opener);
// Where the group that opens at `position` ends: after its closer, else `length` (`closed` says which). A closer of
// another pair than the innermost open one is text.
uint32_t GroupEnd(const char* data, uint32_t length, uint32_t position, GroupPairs pairs, unsigned rules, bool& closed,
                  const CResourceCatalog* keywords = nullptr);
// The braced or bracketed group at `position` as the scanner reads it (PairsInGroup, READER_TEXT).
uint32_t MarkupGroupEnd(const char* data, uint32_t length, uint32_t position, const CResourceCatalog* keywords,
                        bool& closed);

// A group found in markup: where its opener stands and where it ends (see GroupEnd).
struct MarkupGroup {
    uint32_t open = 0;
    uint32_t end = 0;
    bool closed = false;

    // The bytes between the opener and the closer; empty when the group is not closed.
    CCharString Content(const char* data) const;
};
// The group opened by `opener` after the blanks of the class from `position` (PairsInGroup); false when another
// byte or the end comes first.
bool GroupAfterBlanks(const char* data, uint32_t length, uint32_t position, Blanks blanks, char opener, unsigned rules,
                      MarkupGroup& group, const CResourceCatalog* keywords = nullptr);
// The same group as the scanner reads it (READER_TEXT), when it is closed: its content, and `position` past it.
// False when none opens there or it is not closed (nothing is moved then).
bool TakeClosedGroupAfter(const char* data, uint32_t length, uint32_t& position, Blanks blanks, char opener,
                          const CResourceCatalog* keywords, CCharString& content);

class CTextScanner;
// The braced group after the blanks of the class from the scanner's position, as FindBracedGroup takes it (a group
// never closed takes the rest of the text, and its content is empty): its content, and the scanner moved past it.
// False (the scanner unmoved) when none opens there.
bool TakeScannerGroup(CTextScanner& scanner, Blanks blanks, CCharString& group);

// Groups in markup text, escapes and comments as text both while looking for the opener and inside the group
// (COMMENTED_TEXT). `text` moves past the group, or to the end of the `length` bytes when there is none (an opener
// without its closer is none). The group's text without its delimiters goes into `group` when one is given. The
// answer is the group's length, 0 for none.

// The next group in braces or brackets (PairsInGroup).
int FindBracedGroup(const char*& text, int length, CCharString* group);
// The next group opened by one of `openers` and closed by the character at the same place in `closers`; every
// pair of the set nests.
int FindDelimitedGroup(const char*& text, int length, CCharString* group, const char* openers, const char* closers);
// Whether the braces of the `length` bytes balance: none closes a group it did not open, and all close. A backslash
// escapes the character after it.
bool BracesBalance(const char* text, int length);
// Whether the `length` bytes hold a comment: a "%" that no backslash escapes.
bool HoldsComment(const char* text, int length);
