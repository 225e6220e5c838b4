#pragma once

// Big-operator keywords and the symbols the OPERATOR object keeps. The keywords come in three groups of nineteen,
// one per operator size: from KEYWORD_INT (size 0, following the style), from KEYWORD_TEXTINT (size 2, text) and from
// KEYWORD_DISPLAYINT (size 1, display); the offset within a group selects the symbol.

enum : unsigned {
    OPERATOR_GROUP_SIZE = 19,
};

// Operator sizes.
enum : int { OPERATOR_SIZE_STYLE = 0, OPERATOR_SIZE_DISPLAY = 1, OPERATOR_SIZE_TEXT = 2 };

// The symbol of a big-operator keyword; the last id of each group and every id outside the groups are returned
// unchanged.
unsigned BigOperatorSymbol(unsigned keywordId);
// The keyword that writes a symbol at a size; a symbol without a keyword of its own is written as the integral.
unsigned OperatorKeywordId(unsigned symbol, int size);
