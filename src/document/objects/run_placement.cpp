/*
 * Translates the runs around a deletion into pending input state on the edit context. The list is
 * noted first and the removed object last, because each note of text or math clears the other bit:
 * a removed TEXT beside a MATH neighbour leaves only PENDING_TEXT.
 */
#include "document/objects/run_placement.h"

#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"

namespace {

// Text and math exclude each other: the run noted last decides.
void NoteRun(CDocObject* object, CEditContext& context) {
    if (!object)
        return;
    switch (object->GetKind()) {
    case MATH:
        context.pendingFlags = (context.pendingFlags & ~unsigned(PENDING_TEXT)) | PENDING_MATH;
        break;
    case TEXT:
        context.pendingFlags = (context.pendingFlags & ~unsigned(PENDING_MATH)) | PENDING_TEXT;
        break;
    case TAGDRUN:
        // A tag found later replaces an earlier one; a tagged run without a tag leaves the pending
        // tag alone.
        if (CTagHandle* tag = object->GetTag()) {
            context.pendingTag = std::make_unique<CTagHandle>(*tag);
            context.pendingFlags |= PENDING_TAG;
        }
        break;
    default:
        break;
    }
}

} // namespace

void CollectRemovedRunAttributes(CDocObject* removed, CDocObject* neighbour, CDocObject* list, CEditContext& context) {
    if (list && list->IsRun())
        NoteRun(list, context);
    NoteRun(neighbour, context);
    NoteRun(removed, context);
}
