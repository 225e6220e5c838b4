#pragma once

#include "foundation/char_string.h"

class CDocumentHost;

// Where a view stood when its workspace was saved: the first visible line's and the caret's position texts and, for
// a selection, the other end's (empty without one), with the document host that the position messages go to.
struct CSavedEditPosition {
    // The position at the top of the window; empty: the caret's line is the first shown.
    CCharString topPath;
    CCharString caretPath;
    CCharString otherPath;
    CDocumentHost* host = nullptr;
};
