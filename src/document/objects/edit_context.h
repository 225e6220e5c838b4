#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"

#include <memory>

class CFormatState;
class CObjectList;
class CTexParagraph;

// Result bits of CDocObject::HandleCommand and HandleRangeCommand; 0 means not handled.
enum : int {
    EDIT_HANDLED = 1,
    EDIT_CARET_BEFORE = 2, // the caret stands before the answering child, and that position was not valid there
    EDIT_CARET_AT = 4,     // the caret stands at the child's own index, and that position was not valid there
    EDIT_NEW_PATH = 8,     // a new caret path is in the context's out path and must be linked in
    EDIT_SHIFT_LINES = 16, // the paragraph's line starts must be shifted
    EDIT_REPLACE_ME = 32,  // the context's replacement takes the answering object's place with its content
    EDIT_DELETE_ME = 128,  // the object became empty and asks to be deleted
};

// Pending input flags: what the next typed object must become.
enum : unsigned {
    PENDING_TEXT = 1,
    PENDING_MATH = 2,
    PENDING_TAG = 4,
    PENDING_MARK = 8,
};

// The environment of one editing command, shared by every level the command passes through.
struct CEditContext {
    // The paragraph that owns the content, handed to every object created or copied; may be null.
    CTexParagraph* paragraph = nullptr;
    // The pending record: the editing engine's flags word and pending tag.
    CFormatState* pending = nullptr;
    // Set non-zero by an object that changed (it invalidates its own layout first).
    int changed = 0;
    // A new caret path (results 9 and 32); for result 32 it points into the replacement.
    std::unique_ptr<CPositionPath> outPath;
    // Result 32: the object whose content is to take the answering object's place.
    std::unique_ptr<CDocObject> replacement;
    // The copy-range command's result: a list that the sender takes over.
    std::unique_ptr<CObjectList> copy;
    // Receives removed material for undo; null when removed objects are simply deleted.
    CObjectList* removed = nullptr;
    // PENDING_* bits.
    unsigned pendingFlags = 0;
    // The pending tag (PENDING_TAG): what the next typed object is to be tagged with; deleted when consumed.
    std::unique_ptr<CTagHandle> pendingTag;
};
