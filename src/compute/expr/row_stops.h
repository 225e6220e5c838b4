#pragma once

// Where a row being read ends besides the end of its input: the stop conditions handed to the rows' readers.

// The reader of the editor's math (ReadEditorList).
enum ReadStop : int {
    // The end of the list; a row of role 49 also ends at a closing delimiter.
    READ_STOP_LIST_END = 0,
    // Also at a closing delimiter.
    READ_STOP_CLOSING = 1,
    // A sum's or limit's operand: no condition beyond the term end of its role.
    READ_STOP_OPERAND_TERM = 2,
    // Also at a differential, before a + or - sign after a node, and once a node was read ahead.
    READ_STOP_TERM_SIGN = 3,
    // After one factor with its scripts.
    READ_STOP_FACTOR = 4,
    // Also at a comma.
    READ_STOP_COMMA = 5,
    // After each node unless a script follows: the operand of a unary minus.
    READ_STOP_OPERAND = 7,
    // At a differential of a single term, under the strict test; any term end turns it into READ_STOP_LIST_END.
    READ_STOP_SINGLE_DIFFERENTIAL = 8,
    // Also at a bar, single or double: the bar that closes an absolute value or a norm.
    READ_STOP_BAR = 9,
    // After exactly one node.
    READ_STOP_ONE_NODE = 10,
    // At a differential, which is left unread.
    READ_STOP_BEFORE_DIFFERENTIAL = 14,
    // Also at a comma and at the closing delimiters.
    READ_STOP_ENTRY = 15,
    // Also at a comma and a semicolon; in a row of role 51 also at the closing delimiters.
    READ_STOP_SEPARATOR = 17,
    // Before a less-or-equal sign.
    READ_STOP_LESS_EQUAL = 18,
};

// The parsers of engine answer text (ParseAnswerText and the dialects' own parsers).
enum ParseStop : int {
    PARSE_STOP_WHOLE = 0,
    // Up to the bracket that closes the part.
    PARSE_STOP_ENCLOSED = 1,
    // One element of a comma list.
    PARSE_STOP_ELEMENT = 5,
    // One operand.
    PARSE_STOP_OPERAND = 7,
    // Up to the ".." that begins a range.
    PARSE_STOP_RANGE_START = 12,
    // The denominator after a "/".
    PARSE_STOP_DENOMINATOR = 13,
    // One entry of a bracketed list.
    PARSE_STOP_ENTRY = 15,
    // The variables of a derivative.
    PARSE_STOP_DERIVATIVE = 16,
};
