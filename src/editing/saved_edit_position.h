#pragma once

#include "foundation/char_string.h"

class CDocumentHost;

// Where a view stood when its workspace was saved: the caret's position text and, for a selection, the other end's
// (empty without one), with the document host that the position messages are addressed to.
struct CSavedEditPosition {
    CCharString caretPath;
    CCharString otherPath;
    CDocumentHost* host = nullptr;
};
