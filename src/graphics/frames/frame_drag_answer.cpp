// A change made to a frame with the mouse travels the road of the frame sheet's answer: the view applies it to the
// frame beside the caret as one undo step.
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"

std::unique_ptr<CFramePlacement> CFrameObject::MakeAnswerRecord() const {
    auto record =
        std::make_unique<CFramePlacement>(const_cast<CFrameObject*>(this), CFramePlacement::KIND_TEXT, nullptr);
    FillPlacement(*record, nullptr);
    return record;
}

int32_t CFrameObject::GetAnswerSelector() const {
    return SELECT_FRAME;
}

bool CFrameObject::SendDragAnswer(CAppServices* app, std::unique_ptr<CFramePlacement> record, int32_t selector) {
    CCommandMessage request(CMD_FRAME_DRAGGED, nullptr);
    request.SetPair(0, CValuePair(selector, 1));
    request.SetPointer(1, record.get());
    // Posted: the view's editor is still inside the mouse event. The answer's receiver owns the record from here.
    if (DispatchEditMessage(app, request, true) == 0)
        return false;
    record.release();
    return true;
}
