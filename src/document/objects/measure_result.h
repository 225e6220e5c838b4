#pragma once

#include "document/objects/atom_spacing.h"
#include "document/objects/cached_box.h"

#include <cstdint>

// What measuring one object tells the next one in its list: the classes on either side, the box just measured (a
// following script's nucleus) and its italic correction. A new record stands at the start of a list: open on the
// left, close on the right.
struct CMeasureResult {
    // Sets the box, italic correction, class and character flag; the next class stays.
    void Set(const CBox& measured, int32_t italic, int32_t atomClass, bool isCharacter);

    // Whether the object just measured is a single character (a character nucleus gets no script drop).
    bool lastIsCharacter = false;
    // The class the object just measured reports to its right neighbour.
    int32_t prevClass = ATOM_OPEN;
    // The class of the next object; close when there is none.
    int32_t nextClass = ATOM_CLOSE;
    CBox box;
    // 0 for every math structure.
    int32_t italicCorrection = 0;
};
