#pragma once

#include "edit_controller_fixture.h"

#include "editing/edit_range.h"
#include "editing/saved_edit_position.h"

#include <algorithm>

// A controller that has the focus and its page context, its caret (and selection) placed where a test starts, with
// helpers that read the caret's view point and send mouse events.
class EditControllerCaretFixture : public EditControllerFixture {
protected:
    // A new controller with the caret the number of caret steps into the paragraph at the place and, with an other
    // end, a selection to it; laid out, set up and focused, the caret or the selection shown.
    void StartAt(int place, int offset, int otherPlace = 0, int otherOffset = 0) {
        CSavedEditPosition saved;
        saved.caretPath = Description(*RangeAtOffset(place, offset));
        if (otherPlace)
            saved.otherPath = Description(*RangeAtOffset(otherPlace, otherOffset));
        Open(&saved);
        ASSERT_TRUE(Send(CMD_SET_PAGE_CONTEXT, {0, 0, 0, 0, 0}));
        m_controller->OnFocus(nullptr, false, false);
        m_device.m_draws.clear();
    }
    CEditRange& CaretRange() { return const_cast<CEditRange&>(*m_controller->GetCaret()); }
    // The view point of a position: its caret's x, a point inside its line. Measured on a fresh mark: steps leave a
    // point measured from the paragraph's start, not from a line.
    DevicePoint PointOf(const CEditRange& position) {
        CCharString mark;
        auto range =
            RangeAt(Place(position), position.GetParagraph()->GetMarkText(mark, position.GetMark()).GetString());
        DevicePoint point;
        CBox box;
        EXPECT_TRUE(m_controller->GetCaretPoint(*range, point, box) & 0x2) << Where(position);
        return {point.x, point.y + box.height / 2};
    }
    DevicePoint PointAt(int place, int offset) { return PointOf(*RangeAtOffset(place, offset)); }
    int32_t CaretX() { return PointOf(*m_controller->GetCaret()).x; }
    // How often the device recorded a call of the kind.
    long Recorded(CDrawCall::Kind kind) const {
        return std::count_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                             [kind](const CDrawCall& call) { return call.kind == kind; });
    }
    bool CaretShown() const { return m_controller->GetDisplayState() == CEditController::DISPLAY_ACTIVE; }

    // A mouse event of the event word at the point, as the view sends it to the document's host.
    void Mouse(unsigned word, DevicePoint point, bool readOnly = false) {
        CCommandMessage message(CMD_KEY_MOVE, &m_host);
        message.SetUnsigned(3, word);
        message.SetInt(1, point.x);
        message.SetInt(2, point.y);
        message.SetInt(8, readOnly ? 1 : 0);
        EXPECT_TRUE(Send(message)) << std::hex << word;
        m_mouse = message;
    }
    // The last mouse message with the controller's answers.
    CCommandMessage m_mouse;
};
