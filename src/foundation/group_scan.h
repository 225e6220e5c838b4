#pragma once

#include "foundation/char_string.h"

// Groups in markup text. A backslash escapes the character after it and "%" starts a comment up to the end of the
// line, both while looking for the opener and inside the group. `text` moves past the group, or to the end of the
// `length` bytes when there is none (an opener without its closer is none). The group's text without its delimiters
// goes into `group` when one is given. The answer is the group's length, 0 for none.

// The next group in braces or brackets: a "{" group counts braces only, a "[" group brackets and braces.
int FindBracedGroup(const char*& text, int length, CCharString* group);
// The next group opened by one of `openers` and closed by the character at the same place in `closers`; every
// pair of the set nests.
int FindDelimitedGroup(const char*& text, int length, CCharString* group, const char* openers, const char* closers);
// Whether the braces of the `length` bytes balance: none closes a group it did not open, and all close. A backslash
// escapes the character after it.
bool BracesBalance(const char* text, int length);
// Whether the `length` bytes hold a comment: a "%" that no backslash escapes.
bool HoldsComment(const char* text, int length);
