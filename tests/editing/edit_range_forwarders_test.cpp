/*
 * Drives ranges bound to paragraphs of a small document through their position, input state and
 * pointer calls and reads back what comes out. Arguments and answers travel in numbered slots of a
 * command message or numbered values of an input state, so those numbers are what the checks
 * depend on. The pending undo step belongs to the table and not to a range, so a deletion in
 * paragraph 9 shows up when paragraph 3 is asked.
 */
#include "edit_range_edit_fixture.h"

#include "document/objects/input_state.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"

#include <string>

namespace {

class EditRangeForwardersTest : public EditRangeEditFixture {
protected:
    int32_t TagId(int place) { return static_cast<int32_t>(RangeAt(place)->GetParagraph()->GetTag()->GetId()); }
};

TEST_F(EditRangeForwardersTest, APositionDescriptionTakesARangeBackToItsPlace) {
    const auto range = RangeAt(5, 1, "PARA:1,WORD:3");
    CByteBuffer description;
    ASSERT_TRUE(range->AppendPositionDescription(description));
    CCommandMessage message(CODE_GOTO_POSITION, nullptr);
    message.SetString(0, CCharString(reinterpret_cast<const char*>(description.GetData()),
                                     static_cast<int>(description.GetLength())));
    // This range starts three paragraphs away, so ending at the same mark of the same paragraph
    // has to come from the description.
    const auto other = RangeAt(2);
    ASSERT_TRUE(other->ApplyEdit(message, m_layout));
    EXPECT_EQ(other->GetParagraph(), range->GetParagraph());
    EXPECT_FALSE(other->Differs(*range));
}

TEST_F(EditRangeForwardersTest, TheInputStateTellsHowTheSelectionsEndsRelate) {
    // Paragraph 4 takes another tag; the deletion leaves an undo step of kind 1.
    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Note");
    ASSERT_TRUE(RangeAt(4)->ApplyEdit(tag, m_layout));
    ASSERT_TRUE(Apply(*EdgeAt(9, true), CMD_DELETE_RIGHT));
    ASSERT_NE(TagId(4), TagId(3));

    const struct Case {
        const char* name;
        int place;
        int endPlace; // 0: a caret
        int relation; // value 3
        int undoKind; // value 1: the table's pending step, with a selection too (the Edit menu offers Undo by it)
        int tagPlace; // the paragraph whose tag is offered, 0 when none is
    } cases[] = {
        {"a caret", 3, 0, 0, CUndoRecord::UNDO_DELETE_RIGHT, 3},
        {"a selection in one paragraph", 3, 3, 1, CUndoRecord::UNDO_DELETE_RIGHT, 3},
        {"paragraphs of one tag", 5, 7, 2, CUndoRecord::UNDO_DELETE_RIGHT, 5},
        {"paragraphs of two tags", 3, 5, 2, CUndoRecord::UNDO_DELETE_RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = RangeAt(c.place, 1, "PARA:1,WORD:1");
        const auto end = c.endPlace ? EdgeAt(c.endPlace, false) : nullptr;
        CInputState input;
        // Starts at 1 so that the 0 expected for a selection over several paragraphs has to be
        // written by the call.
        input.SetValue(0, 1);
        ASSERT_TRUE(start->GetInputState(input, end.get()));
        EXPECT_EQ(input.GetValue(3), c.relation);
        EXPECT_EQ(input.GetValue(1), c.undoKind);
        if (c.relation == 2) {
            EXPECT_EQ(input.GetValue(0), 0);
        }
        // Paragraphs 5 and 7 share a tag, so that of 5 is offered; the stretch from 3 to 5 crosses
        // the retagged paragraph 4, so the answer is 0.
        EXPECT_EQ(input.GetAltValue(1), c.tagPlace ? TagId(c.tagPlace) : 0);
    }
}

TEST_F(EditRangeForwardersTest, PointerMessagesNeedTheirFlagsAndCarryTheEditor) {
    const auto range = RangeAt(3, 7, "PARA:1,WORD:1");
    int result = -1;
    CCommandMessage bare(0, nullptr);
    // Slot 3 carries the flags; without it the answer is 0 and the editor number is not put into
    // slot 7.
    EXPECT_EQ(range->PointerMessage(nullptr, range.get(), range.get(), bare, result), 0);
    EXPECT_EQ(bare.GetSlotType(7), CCommandMessage::SLOT_EMPTY);
    CCommandMessage flagged(0, nullptr);
    flagged.SetUnsigned(3, 1);
    range->PointerAction(nullptr, range.get(), range.get(), flagged, result);
    int editor = 0;
    ASSERT_TRUE(flagged.GetInt(7, editor));
    EXPECT_EQ(editor, 7);
    EXPECT_FALSE(range->IsInSameField(*RangeAt(4, 7)));
}

} // namespace
