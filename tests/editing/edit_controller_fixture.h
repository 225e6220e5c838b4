#pragma once

#include "display_fixture.h"
#include "record_texts.h"

#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/saved_edit_position.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <memory>
#include <string>
#include <vector>

// A view's editing set on the test device: a document of a few body text paragraphs, its layout manager and its
// controller, laid out for a window, with helpers that run command messages through the
// controller and read the caret, the selection and the text back.
class EditControllerFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const std::string& body : Paragraphs())
            Add("Body Text", body);
        m_manager = std::make_unique<CLayoutManager>(m_content.get(), *m_table, m_device, Editor());
        // The window: the block's width (and the caret's) across, WindowHeight() down.
        m_device.m_renderState.SetOrigin(
            nullptr, DevicePoint{BlockWidth() + m_device.m_caretSize.width, -WindowHeight()}, false);
        Open(nullptr);
    }
    // A new controller for the view, standing at the saved position (the document's start without one), laid out
    // (no page context yet: the mouse is not set up); the recordings start afresh.
    void Open(const CSavedEditPosition* saved) {
        m_controller.reset();
        m_controller = std::make_unique<CEditController>(m_manager.get(), false, saved, EDITOR_ID);
        m_controller->InitialLayout(&m_device, saved, nullptr, false);
        ASSERT_NE(m_manager->GetBlock(), nullptr);
        m_device.m_draws.clear();
    }
    // A controller whose caret stands at the first position and the selection's other end at the second (places
    // from 1 and caret steps from the paragraph's start, a negative count its end).
    void Select(int caretPlace, int caretOffset, int otherPlace, int otherOffset) {
        CSavedEditPosition saved;
        saved.caretPath = Description(*RangeAtOffset(caretPlace, caretOffset));
        saved.otherPath = Description(*RangeAtOffset(otherPlace, otherOffset));
        Open(&saved);
    }
    // The position description that a saved workspace keeps of the range.
    static CCharString Description(const CEditRange& range) {
        CByteBuffer buffer;
        EXPECT_TRUE(range.AppendPositionDescription(buffer));
        buffer.Append("", 1);
        return CCharString(reinterpret_cast<const char*>(buffer.GetData()));
    }
    // A range the number of caret steps from the start of the paragraph at the place (the step that ends a word
    // takes the space after it too: 5 steps stand before "beta" in "alpha beta").
    // A negative offset is the paragraph's end.
    std::unique_ptr<CEditRange> RangeAtOffset(int place, int offset) {
        auto range = RangeAt(place);
        if (offset < 0) {
            range->SetToEdge(false);
            return range;
        }
        for (int n = 0; n < offset; ++n)
            EXPECT_TRUE(range->StepForward(m_state.get())) << place << " " << n;
        return range;
    }
    void TearDown() override {
        m_controller.reset();
        m_manager.reset();
        DisplayFixture::TearDown();
    }
    CParaBlock& Block() override { return *m_manager->GetBlock(); }

    // The document's paragraphs; a test fixture may choose others.
    virtual std::vector<std::string> Paragraphs() const {
        return {"alpha beta gamma", "delta epsilon", "zeta eta theta", "iota kappa"};
    }
    // Tall enough for the whole document unless a fixture asks for less.
    virtual int32_t WindowHeight() const { return 100000; }

    // Runs the message through the controller: its result; the message keeps what the controller made of it.
    bool Send(CCommandMessage& message) { return m_controller->ProcessMessage(message); }
    // A message of the code with the signed values in its first slots (slot 0 first).
    bool Send(int code, std::initializer_list<int> values = {}) {
        m_last = CCommandMessage(code, nullptr);
        int slot = 0;
        for (int value : values)
            m_last.SetInt(slot++, value);
        return Send(m_last);
    }
    // Types the characters one by one, as the key map sends them.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
            message.SetPair(0, CValuePair(c, 0));
            ASSERT_TRUE(Send(message)) << static_cast<int>(c);
        }
    }

    // The place (from 1) of a position's paragraph.
    static int Place(const CEditRange& range) {
        CParaCursor cursor(*range.GetCursor());
        int ordinal = 0;
        int count = 0;
        cursor.GetOrdinal(ordinal, count);
        return ordinal;
    }
    // "place mark" of a position: the paragraph's place and the mark's text.
    static std::string Where(const CEditRange& range) {
        CCharString mark;
        return std::to_string(Place(range)) + " " +
               range.GetParagraph()->GetMarkText(mark, range.GetMark()).GetString();
    }
    std::string Caret() const { return Where(*m_controller->GetCaret()); }
    // The other end of the selection; empty without a selection.
    std::string Other() const { return m_controller->HasSelection() ? Where(*m_controller->GetOther()) : ""; }
    // Where a position of the paragraph at the place stands: after caret steps from its start, or at its start or end.
    std::string At(int place, int offset) { return Where(*RangeAtOffset(place, offset)); }
    std::string At(int place, const char* mark) { return Where(*RangeAt(place, mark)); }
    std::string AtEdge(int place, bool atStart) {
        auto range = RangeAt(place);
        range->SetToEdge(atStart);
        return Where(*range);
    }
    // The body of the paragraph at the place, as written.
    std::string Body(int place) {
        CParaCursor cursor = CursorAt(place);
        CCharString text;
        m_content->GetPlainText(*cursor.GetReference(), text, true);
        return text.GetString();
    }
    // Every record of the document as it stands, header and body (a modified paragraph's as it would write it).
    std::vector<std::string> Records() { return RecordTexts(CursorAt(1)); }
    // The records once the modified paragraphs were written into the working file.
    std::vector<std::string> WrittenRecords() {
        m_content->WriteBackParagraphs(CDocContent::SAVE_QUIET, Editor());
        return Records();
    }
    // Every paragraph's body, joined by "|".
    std::string Text() {
        std::string text;
        int ordinal = 0;
        int count = 0;
        CursorAt(1).GetOrdinal(ordinal, count);
        for (int place = 1; place <= count; ++place)
            text += (place > 1 ? "|" : "") + Body(place);
        return text;
    }
    bool IsBusy() const { return m_messages.IsBusy(); }

    std::unique_ptr<CLayoutManager> m_manager;
    std::unique_ptr<CEditController> m_controller;
    // The last message that Send built.
    CCommandMessage m_last;
};
