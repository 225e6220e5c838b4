#pragma once

#include <cstdint>

// The kinds of markup tokens that CTextScanner answers. Kinds 6, 7, 10 and 16 are never made.
enum TextTokenKind : int32_t {
    TOKEN_NONE = 0, // an ignored character or keyword, an accent without argument; never answered
    TOKEN_GROUP_OPEN = 1,
    TOKEN_GROUP_CLOSE = 2,
    TOKEN_MATH_SHIFT = 3,
    TOKEN_DISPLAY_SHIFT = 4,
    TOKEN_ALIGN_TAB = 5,
    TOKEN_SUPERSCRIPT = 8,
    TOKEN_SUBSCRIPT = 9,
    TOKEN_SPACE = 11,
    TOKEN_COMMENT = 12,
    TOKEN_CHAR = 13,
    TOKEN_WORD = 14,
    TOKEN_ACCENT = 15, // resolved into a character or keyword before it is answered
    TOKEN_LINE_BREAK = 17,
    TOKEN_UNKNOWN_COMMAND = 18,
    TOKEN_KEYWORD = 19,
    TOKEN_END = 20,
};

// The one token a scanner holds. Which payload fields are meaningful depends on the kind:
//   TOKEN_CHAR, TOKEN_ACCENT, TOKEN_ALIGN_TAB: m_units (the base, then m_markCount combining marks) and m_class;
//   TOKEN_COMMENT, TOKEN_WORD, TOKEN_UNKNOWN_COMMAND, and TOKEN_KEYWORD of an operator name: m_text (not terminated);
//   TOKEN_SPACE: m_spaceType;
//   TOKEN_KEYWORD: m_commandId.
struct CTextToken {
    static constexpr int MAX_MARKS = 40;
    static constexpr int MAX_UNITS = MAX_MARKS + 1;
    static constexpr int MAX_TEXT = 254;

    int32_t m_kind = TOKEN_NONE;
    // Where the token's markup starts: a reader that cannot use what it met keeps the markup from there.
    uint32_t m_start = 0;
    // Set: taken by a reader, the next CTextScanner::NextToken scans anew. Clear: NextToken answers it again.
    uint8_t m_consumed = 1;
    // Set by the scanner's user: blanks are not merged and dashes are not joined.
    uint8_t m_literal = 0;
    // Set by the scanner's user: a CR LF ends the token stream for the moment.
    uint8_t m_lineFlag = 0;

    char16_t m_units[MAX_UNITS] = {};
    uint16_t m_markCount = 0;
    int32_t m_class = 0;

    uint16_t m_textLength = 0;
    char m_text[MAX_TEXT] = {};

    int32_t m_spaceType = 0;
    uint16_t m_commandId = 0;
};
