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

void CollectRunAttributes(CDocObject* removed, CDocObject* neighbour, CDocObject* list, CEditContext& context) {
    if (list && list->IsRun())
        NoteRun(list, context);
    NoteRun(neighbour, context);
    NoteRun(removed, context);
}

std::unique_ptr<CDocObject> WrapNewObjectForPlace(std::unique_ptr<CDocObject> object, CObjectList& list,
                                                  uint16_t listStyle, uint16_t objectStyle, CEditContext& context,
                                                  bool& modeRun) {
    modeRun = false;
    const bool objectMath = (objectStyle & MODE_MATH) != 0;
    const bool listMath = (listStyle & MODE_MATH) != 0;
    auto wrap = [&](int32_t kind, const CTagHandle* tag) {
        std::unique_ptr<CObjectList> run = CObjectList::CreateRun(kind, listStyle, context.paragraph, tag);
        run->InsertChild(object, 1, context.paragraph);
        object = std::move(run);
    };
    if (objectMath != listMath) {
        wrap(objectMath ? MATH : TEXT, nullptr);
        modeRun = true;
    }
    if ((context.pendingFlags & PENDING_TAG) && context.pendingTag) {
        CTagHandle* own = list.GetKind() == TAGDRUN ? list.GetTag() : nullptr;
        if (!own || !(*own == *context.pendingTag))
            wrap(TAGDRUN, context.pendingTag.get());
        context.pendingTag.reset();
        context.pendingFlags &= ~unsigned(PENDING_TAG);
    }
    return object;
}
