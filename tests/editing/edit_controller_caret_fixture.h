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
    // end, a selection to it; laid out and set up, the caret shown.
    void StartAt(int place, int offset, int otherPlace = 0, int otherOffset = 0) {
        CSavedEditPosition saved;
        saved.caretPath = Description(*Stepped(place, offset));
        if (otherPlace)
            saved.otherPath = Description(*Stepped(otherPlace, otherOffset));
        m_controller.reset();
        m_controller = std::make_unique<CEditController>(m_manager.get(), false, &saved, EDITOR_ID);
        m_controller->InitialLayout(&m_device, &saved, nullptr, false);
        // Losing and getting the focus ends the set-up state and shows the caret or the selection.
        m_controller->OnActivate(false);
        m_controller->OnFocus(nullptr, false, false);
        m_device.m_draws.clear();
    }
    static CCharString Description(const CEditRange& range) {
        CByteBuffer buffer;
        EXPECT_TRUE(range.AppendPositionDescription(buffer));
        buffer.Append("", 1);
        return CCharString(reinterpret_cast<const char*>(buffer.GetData()));
    }
    // A range the number of caret steps from the start of the paragraph at the place (the step that ends a word
    // takes the space after it too: 5 steps stand before "beta" in "alpha beta").
    std::unique_ptr<CEditRange> Stepped(int place, int offset) {
        auto range = RangeAt(place);
        for (int n = 0; n < offset; ++n)
            EXPECT_TRUE(range->StepForward(m_state.get())) << place << " " << n;
        // A fresh mark there: the steps leave a point measured from the paragraph's start, not from a line.
        CCharString mark;
        return RangeAt(place, range->GetParagraph()->GetMarkText(mark, range->GetMark()).GetString());
    }
    std::string AtStep(int place, int offset) { return Where(*Stepped(place, offset)); }
    CEditRange& CaretRange() { return const_cast<CEditRange&>(*m_controller->GetCaret()); }
    // The view point of a position: its caret's x, a point inside its line.
    DevicePoint PointOf(const CEditRange& position) {
        CEditRange range(position);
        DevicePoint point;
        CBox box;
        EXPECT_TRUE(m_controller->GetCaretPoint(range, point, box) & 0x2) << Where(position);
        return {point.x, point.y + box.height / 2};
    }
    DevicePoint PointAt(int place, int offset) { return PointOf(*Stepped(place, offset)); }
    int32_t CaretX() { return PointOf(*m_controller->GetCaret()).x; }
    // How often the device recorded a call of the kind.
    long Recorded(CDrawCall::Kind kind) const {
        return std::count_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                             [kind](const CDrawCall& call) { return call.kind == kind; });
    }
    bool CaretShown() const { return m_controller->GetDisplayState() == CEditController::DISPLAY_ACTIVE; }

    // A mouse event of the event word at the point, as the view sends it.
    void Mouse(unsigned word, DevicePoint point, bool readOnly = false) {
        CCommandMessage message(CMD_KEY_MOVE, nullptr);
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
