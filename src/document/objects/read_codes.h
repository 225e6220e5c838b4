#pragma once

#include <cstdint>

// The 16-bit answer of the object reader and of every object's ReadLatex. Besides these, the keywords that end a
// list (\of, \MLSUBEND, \MLSUPEREND, \LISTEND) and the delimiter glyphs after the closing delimiter keyword
// (57472-57494) are answered as codes of their own.
enum ReadCode : uint16_t {
    READ_OK = 0,           // an object was read, or nothing was there; go on
    READ_END_OF_TEXT = 39, // the scanner reached the end of the text
    READ_CELL_END = 41,    // "&" outside display math
    READ_MATH_END = 43,    // "$" while reading math
    READ_GROUP_END = 46,   // "}"
    READ_LIST_END = 47,    // the terminator of the enclosing list was consumed, or a required argument is missing
    READ_DISCARD = 48,     // the object asks to be dropped; reading goes on
    READ_SPLICE = 49,      // the object's children are to be moved into the enclosing list
};
