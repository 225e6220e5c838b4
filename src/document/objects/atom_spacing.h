#pragma once

#include <cstdint>

class CFormatState;

// TeX's atom classes, as objects answer them through CDocObject::GetAtomClass.
enum AtomClass : int32_t {
    ATOM_ORD = 0,
    ATOM_OP = 1,
    ATOM_BIN = 2,
    ATOM_REL = 3,
    ATOM_OPEN = 4,
    ATOM_CLOSE = 5,
    ATOM_PUNCT = 6,
    ATOM_INNER = 7,
    // A delimited structure (a fence, a tabular object with delimiters): open towards its left neighbour, close
    // towards its right one.
    ATOM_DELIMITED = 10,
};

// TeX's space between a left and a right atom class in device units: thin, medium or thick (font parameters 30-32
// of the current font) or none. Most spaces apply only in display and text styles; classes outside 0-7 give none.
int32_t GetMathSpace(int32_t leftClass, int32_t rightClass, CFormatState& state, uint16_t mode);
// The space an atom of `ownClass` puts before and after itself between neighbours of the given classes (4 at the
// start of a list, 5 at its end), as TeX spaces atoms: a binary atom where no binary can stand counts as ordinary,
// and next to an ordinary left neighbour the space after a closing atom or delimited structure is left to an
// operator, binary or relation on its right.
void ComputeAtomSpacing(int32_t leftClass, int32_t ownClass, int32_t rightClass, int32_t& before, int32_t& after,
                        uint16_t mode, CFormatState& state);
