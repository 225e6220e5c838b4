/*
 * Checks edit ranges from their registration with the document up to whole edits with undo,
 * redraw, file insertion and form fields. A bound range sits in the document's range list and
 * holds a mark in a loaded paragraph, so edits made elsewhere can move it. A larger edit goes in a
 * fixed order: UpdateRanges collects the ranges in its way, the text is changed and each change is
 * noted, then RebindRanges puts the collected ranges back. The later tests send command messages
 * through ApplyEdit or ApplyEditThrough and compare bodies, undo records and the redraws kept by a
 * recording layout.
 */
#include "edit_range_edit_fixture.h"
#include "edit_range_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/input_field.h"
#include "document/objects/input_state.h"
#include "document/objects/object_list.h"
#include "document/objects/style_properties.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"
#include "storage/para_record.h"
#include "support/fake_format_state.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EditRangeTest : public EditRangeFixture {};

TEST_F(EditRangeTest, RangesFollowParagraphsInsertedAndDeletedBeforeThem) {
    CParaCursor at = CursorAt(5);
    CTexParagraphImpl* paragraph = ParagraphAt(at);
    ASSERT_NE(paragraph, nullptr);
    CEditRange range(&at, paragraph, 1);
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 1);
    EXPECT_FALSE(at.AddRange(&range)); // registered once
    EXPECT_EQ(Ordinal(range), 5);

    // Three records inserted after paragraph 2 push the range from 5 to 8, and the two deleted
    // from the front below bring it back to 6. The paragraph object stays the same throughout; its
    // place in the table is what changes.
    CParaCursor editor = CursorAt(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr));
    EXPECT_EQ(Ordinal(range), 8);
    EXPECT_EQ(range.GetCursor()->GetParagraph(), paragraph);
    // Pairs with the GetParagraph of the line above. The holds taken for the comparisons are given
    // back so that, at the trimming below, they are not what keeps the paragraph loaded.
    range.GetCursor()->ReleaseParagraph();
    CParaCursor eighth = CursorAt(8);
    EXPECT_EQ(ParagraphAt(eighth), paragraph);

    editor = CursorAt(1);
    ASSERT_TRUE(editor.DeleteAndMove(true));
    ASSERT_TRUE(editor.DeleteAndMove(true));
    EXPECT_EQ(Ordinal(range), 6);
    EXPECT_EQ(range.GetCursor()->GetParagraph(), paragraph);
    range.GetCursor()->ReleaseParagraph();

    // The range's mark keeps its paragraph loaded through trimming.
    m_content->GetParagraphCache().Trim(0);
    EXPECT_TRUE(range.GetCursor()->IsLoaded());
}

// The order of two ranges is decided by their records first and by their marks when the record is
// the same. Being registered follows the life of the range object, or ends earlier when it is
// unbound.
TEST_F(EditRangeTest, CopiesRegisterAndOrderByRecordAndMark) {
    CParaCursor third = CursorAt(3);
    CParaCursor fourth = CursorAt(4);
    CTexParagraphImpl* paragraph = ParagraphAt(third);
    CEditRange start(&third, paragraph, 1);
    CEditRange later(&fourth, ParagraphAt(fourth), 1);
    EXPECT_TRUE(CEditRange::IsBefore(start, later));
    EXPECT_FALSE(CEditRange::IsBefore(later, start));
    {
        // The copy makes the third entry in the list, beside start and later, and gets a mark of
        // its own at the same place. Hence it is at or before the original but not before it, and
        // moving its mark leaves the original alone.
        CEditRange copy(start);
        EXPECT_EQ(m_content->GetRangeList().GetCount(), 3);
        EXPECT_NE(copy.GetMark(), start.GetMark());
        EXPECT_TRUE(CEditRange::IsAtOrBefore(copy, start));
        EXPECT_FALSE(CEditRange::IsBefore(copy, start));
        // Inside one paragraph the marks decide.
        paragraph->SetMarkToEdge(copy.GetMark(), false);
        EXPECT_TRUE(CEditRange::IsBefore(start, copy));
        EXPECT_TRUE(CEditRange::IsBefore(copy, later));
    }
    // The copy's destructor took it off the list, from 3 to 2. Setting a range to null does the
    // same while the object lives on, which gives 1 below.
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 2);
    later.Set(nullptr, nullptr, 0);
    EXPECT_FALSE(later.IsBound());
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 1);
    // An unbound range has no place, so even the weaker comparison answers false.
    EXPECT_FALSE(CEditRange::IsAtOrBefore(start, later));
}

TEST_F(EditRangeTest, RangesFollowAnEditBetweenTwoOtherRanges) {
    // "abc|def" (2) ... "middle" (3) ... "gh|ijkl" (4): the edit deletes from the start to the end range and
    // merges what is left of paragraph 4 into paragraph 2.
    CParaCursor second = CursorAt(3);
    CParaCursor third = CursorAt(4);
    CParaCursor fourth = CursorAt(5);
    CParaCursor fifth = CursorAt(6);
    // The variables are named by a count from zero: second is the paragraph at place 3 and fourth
    // the one at place 5. The ordinals checked further down count from one again.
    CTexParagraphImpl* first = ParagraphAt(second);
    CTexParagraphImpl* middle = ParagraphAt(third);
    CTexParagraphImpl* last = ParagraphAt(fourth);
    CEditRange start(&second, first, 1);
    CEditRange end(&fourth, last, 1);
    CEditRange before(&second, first, 1);
    CEditRange inside(&second, first, 1);
    CEditRange between(&third, middle, 1);
    CEditRange after(&fourth, last, 1);
    CEditRange later(&fifth, ParagraphAt(fifth), 1);
    // The WORD numbers are offsets into the text. Start stands after "abc" and end after "gh";
    // before is after "a", inside after "abcde", between after "mid" and after behind "ghij".
    // Together they cover a range ahead of the edit, within each part of it and behind its end in
    // the last paragraph.
    Place(start, "PARA:1,WORD:3");
    Place(before, "PARA:1,WORD:1");
    Place(inside, "PARA:1,WORD:5");
    Place(between, "PARA:1,WORD:3");
    Place(end, "PARA:1,WORD:2");
    Place(after, "PARA:1,WORD:4");
    const std::string beforeText = MarkText(before);
    // A cursor and a range are the same when they stand on one record; the range's mark plays no
    // part.
    EXPECT_TRUE(third.IsSame(between));
    EXPECT_FALSE(third.IsSame(after));

    CRangeList moved;
    CParagraphChangeList changes;
    {
        // A range that goes away before the edit is done is dropped, never followed.
        CEditRange gone(&third, middle, 1);
        // Has to run before the text is touched, while the marks still show where the ranges
        // stood. The four collected are inside, between, after and gone. The two ends are moved by
        // the edit itself, before lies ahead of it, and later is in a paragraph the edit does not
        // reach.
        ASSERT_TRUE(start.GetCursor()->UpdateRanges(&start, &end, &moved, &changes));
        EXPECT_EQ(moved.GetCount(), 4);
    }
    for (const CEditRange* range : {&start, &end, &before, &later})
        EXPECT_FALSE(moved.Find(range));
    // The changes are listed in document order, one for each paragraph touched, with the side
    // telling whether it holds the start, the end or lies between them.
    const CParagraphChange* change = changes.GetHead();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->paragraph, first);
    EXPECT_EQ(change->side, CParagraphChange::SIDE_START);
    ASSERT_NE(change = change->next.get(), nullptr);
    EXPECT_EQ(change->paragraph, middle);
    EXPECT_EQ(change->side, CParagraphChange::SIDE_BETWEEN);
    ASSERT_NE(change = change->next.get(), nullptr);
    EXPECT_EQ(change->paragraph, last);
    EXPECT_EQ(change->side, CParagraphChange::SIDE_END);
    EXPECT_EQ(change->next, nullptr);

    // The edit: both stretches go, the paragraph between is deleted, the rest of paragraph 4 is merged.
    const int firstEnd = first->NewMark();
    first->SetMarkToEdge(firstEnd, false);
    DeleteBetween(first, start.GetMark(), firstEnd);
    first->ReleaseMark(firstEnd);
    const int lastStart = last->NewMark();
    DeleteBetween(last, lastStart, end.GetMark());
    last->ReleaseMark(lastStart);
    // The changes are noted as they happen: a removed paragraph has no successor, a merged one
    // names the paragraph that took its text. RebindRanges works from these notes, and both must
    // be in place before it is called.
    changes.Note(middle, 0, true, nullptr, CParagraphChange::KIND_REMOVED);
    EXPECT_EQ(third.DeleteParagraph(middle), 1); // the range still holds it
    CCommandMessage merge(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(first->Merge(start.GetMark(), last, merge, 0, 0, 0));
    changes.Note(last, 0, true, first, CParagraphChange::KIND_MERGED);
    EXPECT_EQ(fourth.DeleteParagraph(last), 1);
    // The end range is not among the collected ones, so it has to be taken off the merged
    // paragraph by hand.
    end = start;

    start.GetCursor()->RebindRanges(&moved, &changes, &start, nullptr);
    // One less than was collected, because gone left the list when its block ended.
    EXPECT_EQ(moved.GetCount(), 3);
    // Between the edit's ends: at the edit's place in the paragraph that stays.
    for (const CEditRange* range : {&inside, &between}) {
        EXPECT_EQ(range->GetParagraph(), first);
        // CompareMarks answers 2 for marks at the same place and 1 when the first stands before
        // the second, as the check of start against after shows further down.
        EXPECT_EQ(first->CompareMarks(range->GetMark(), start.GetMark()), 2);
        EXPECT_EQ(Ordinal(*range), 3);
        // The mark state kept for following the edit is used up by the rebinding, so a second one
        // would have nothing to restore from.
        EXPECT_FALSE(range->HasMarkState());
    }
    // After the end: as far from the end of the merged text as it was ("abcij|kl").
    EXPECT_EQ(after.GetParagraph(), first);
    EXPECT_EQ(Ordinal(after), 3);
    // The place is measured from the end because the text in front of it changed: in "ghij|kl" two
    // characters followed the mark, and two steps back from the end of "abcijkl" give "abcij|kl".
    const int probe = first->NewMark();
    first->SetMarkToEdge(probe, false);
    int direction = 0;
    ASSERT_TRUE(first->MoveMarkBackward(probe, nullptr, direction, false));
    ASSERT_TRUE(first->MoveMarkBackward(probe, nullptr, direction, false));
    EXPECT_EQ(first->CompareMarks(after.GetMark(), probe), 2);
    EXPECT_EQ(first->CompareMarks(start.GetMark(), after.GetMark()), 1);
    first->ReleaseMark(probe);
    // Ranges before the start and after the end paragraph were not touched.
    EXPECT_EQ(MarkText(before), beforeText);
    // Place 6 less the two records that went, the middle one and the last.
    EXPECT_EQ(Ordinal(later), 4);
    // Nothing refers to the removed paragraphs any more.
    EXPECT_FALSE(middle->HasPositions());
}

TEST_F(EditRangeTest, RangesOfAnotherEditorOrOutsideTheEditStay) {
    const auto start = RangeAt(3);
    const auto other = RangeAt(5, 2);
    const auto inside = RangeAt(3, 1, "PARA:1,WORD:4");
    CRangeList moved;
    CParagraphChangeList changes;
    // Ends of two editors move nothing.
    EXPECT_FALSE(start->GetCursor()->UpdateRanges(start.get(), other.get(), &moved, &changes));
    EXPECT_EQ(changes.GetHead(), nullptr);
    // One end stands for both: only what lies exactly there, and the rest of its paragraph after it, moves.
    Place(*start, "PARA:1,WORD:2");
    ASSERT_TRUE(start->GetCursor()->UpdateRanges(nullptr, start.get(), &moved, &changes));
    EXPECT_EQ(moved.GetCount(), 1);
    EXPECT_TRUE(moved.Find(inside.get()));
    ASSERT_NE(changes.GetHead(), nullptr);
    // With one paragraph holding both ends there is a single entry whose side has both bits set.
    EXPECT_EQ(changes.GetHead()->side, CParagraphChange::SIDE_START | CParagraphChange::SIDE_END);
    // Nothing changed: the range keeps its place.
    const std::string place = MarkText(*inside);
    // No change was noted between the two calls, so this is the plain round trip: collected, then
    // restored to the same offset 4.
    start->GetCursor()->RebindRanges(&moved, &changes, nullptr, start.get());
    EXPECT_EQ(MarkText(*inside), place);
    EXPECT_EQ(inside->GetParagraph(), start->GetParagraph());
}

TEST_F(EditRangeTest, AnAssignedRangeTakesACopyOfTheKeptMarkState) {
    const auto start = RangeAt(3);
    const auto inside = RangeAt(3, 1, "PARA:1,WORD:4");
    CRangeList moved;
    CParagraphChangeList changes;
    // Gives inside a kept mark state without any edit, since it stands at offset 4, after both
    // ends. The assignment below then has a state to copy.
    ASSERT_TRUE(start->GetCursor()->UpdateRanges(start.get(), start.get(), &moved, &changes));
    const std::string place = MarkText(*inside);
    CEditRange copy;
    copy = *inside;
    EXPECT_TRUE(copy.HasMarkState());
    // Dropping the original's state first shows that the copy owns its own and does not share the
    // chain.
    inside->DropMarkState();
    EXPECT_FALSE(inside->HasMarkState());
    // The copy restores from its own chain; after an empty stretch it keeps its place.
    copy.GetParagraph()->SetMarkToEdge(copy.GetMark(), true);
    copy.RestoreMarkState(*start, *start, true);
    EXPECT_FALSE(copy.HasMarkState());
    EXPECT_EQ(MarkText(copy), place);
}

class EditRangeApplyTest : public EditRangeEditFixture {
protected:
    static CCommandMessage Typed(char16_t c) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        return message;
    }
    // Leaves an undo step behind: the first character of the paragraph at the place deleted.
    void MakeUndoStep(int place) {
        const auto range = EdgeAt(place, true);
        ASSERT_TRUE(Apply(*range, CMD_DELETE_RIGHT));
        ASSERT_TRUE(HasUndo());
    }

    // A deletion at the edge of the paragraph at the place joins paragraphs 3 and 4, leaving an undo record of
    // the kind with extent count 1 whose position is the join.
    void CheckJoin(int place, bool atStart, int code, int kind) {
        // Both callers reach the same join from opposite sides: the end of "abcdef" or the start
        // of "middle". The caret ends at offset 6 of paragraph 3, the length of "abcdef",
        // whichever side it came from. No paragraph lies wholly between the two, so the undo
        // record has no copies to bring back, yet it holds material for two paragraphs.
        const auto range = EdgeAt(place, atStart);
        ASSERT_TRUE(Apply(*range, code));
        EXPECT_EQ(Body(3), "abcdefmiddle");
        EXPECT_EQ(Body(4), "ghijkl");
        EXPECT_EQ(RecordCount(), 9);
        EXPECT_EQ(Ordinal(*range), 3);
        EXPECT_EQ(MarkText(*range), MarkText(*RangeAt(3, 1, "PARA:1,WORD:6")));
        const CUndoRecord* record = Undo();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetKind(), kind);
        EXPECT_EQ(record->GetExtentCount(), 1);
        EXPECT_FALSE(record->RestoresCopies());
        EXPECT_EQ(record->GetMaterial()->Count(), 2);
        EXPECT_EQ(std::string(record->GetFirstPosition().GetString()), range->GetPositionText().GetString());
    }
};

TEST_F(EditRangeApplyTest, PositionTextsPutARangeBackWhereItStood) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    CCharString reference;
    ASSERT_TRUE(range->GetCursor()->GetRefText(reference));
    char length[8];
    // Four hex digits after "0x" and the closing zero take 7 of the 8 bytes. The prefix tells
    // where the record reference ends and the mark's text begins, since both vary in length.
    std::snprintf(length, sizeof length, "0x%04x", reference.GetLength());
    const std::string text = range->GetPositionText().GetString();
    EXPECT_EQ(text, std::string(length) + reference.GetString() + MarkText(*range));

    const auto other = RangeAt(7);
    ASSERT_TRUE(other->SetFromPositionText(text.c_str()));
    EXPECT_EQ(other->GetParagraph(), range->GetParagraph());
    EXPECT_FALSE(other->Differs(*range));
    EXPECT_EQ(Ordinal(*other), 3);

    // Too short, or naming a record that is gone: refused, the range stays.
    const auto gone = RangeAt(8);
    const std::string stale = gone->GetPositionText().GetString();
    // The range lets go of paragraph 8 before its record is deleted, so the stale text is all that
    // still names it.
    gone->Set(nullptr, nullptr, 0);
    CParaCursor eighth = CursorAt(8);
    ASSERT_TRUE(eighth.DeleteAndMove(true));
    // The first six characters are the length prefix with nothing behind it, the second text is
    // too short even for that, and the third is well formed but names the deleted record.
    for (const std::string& refused : {text.substr(0, 6), std::string("0x00"), stale}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(other->SetFromPositionText(refused.c_str()));
        EXPECT_EQ(other->GetParagraph(), range->GetParagraph());
        EXPECT_FALSE(other->Differs(*range));
    }
}

TEST_F(EditRangeApplyTest, ARangeWalksParagraphsAndTheTablesEdges) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:2");
    EXPECT_FALSE(range->IsAtDocumentEdge(true));
    ASSERT_TRUE(range->MoveToDocumentEdge(false));
    EXPECT_EQ(Ordinal(*range), 10);
    EXPECT_TRUE(range->IsAtEdge(false));
    EXPECT_TRUE(range->IsAtDocumentEdge(false));
    // The flag of StepParagraph runs the other way from that of the edge calls: true steps
    // forward, so it fails in the last paragraph, while true in MoveToDocumentEdge and IsAtEdge
    // means the start.
    EXPECT_FALSE(range->StepParagraph(true));
    EXPECT_EQ(Ordinal(*range), 10);
    ASSERT_TRUE(range->StepParagraph(false));
    EXPECT_EQ(Ordinal(*range), 9);
    // The step back from paragraph 10 lands at the end of paragraph 9, not at its start.
    EXPECT_TRUE(range->IsAtEdge(false));
    ASSERT_TRUE(range->StepBack(nullptr));
    ASSERT_TRUE(range->StepForward(nullptr));
    EXPECT_TRUE(range->IsAtEdge(false));
    ASSERT_TRUE(range->MoveToDocumentEdge(true));
    EXPECT_TRUE(range->IsAtDocumentEdge(true));
    // Plain paragraphs continue no environment: nothing to extend over.
    int extent = 0;
    EXPECT_FALSE(range->ExtendOverEnvironment(extent, 2));
    EXPECT_EQ(extent, 0);
}

// The answer is 1 ahead of the span, 0 within it and 0x20 behind it. The ends count by offset and
// not by paragraph: in paragraph 3 offset 1 is ahead of a start at 2 and offset 4 within, and in
// paragraph 5 offset 4 is behind an end at 2.
TEST_F(EditRangeApplyTest, ARangeIsPlacedAgainstASpan) {
    const auto start = RangeAt(3, 1, "PARA:1,WORD:2");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    const struct {
        int place;
        const char* mark;
        int answer;
    } cases[] = {
        {2, "PARA:1,WORD:1", 1}, {3, "PARA:1,WORD:1", 1},    {3, "PARA:1,WORD:4", 0},    {4, "PARA:1,WORD:3", 0},
        {5, "PARA:1,WORD:1", 0}, {5, "PARA:1,WORD:4", 0x20}, {6, "PARA:1,WORD:1", 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " " + c.mark);
        EXPECT_EQ(RangeAt(c.place, 1, c.mark)->CompareSpan(*start, *end), c.answer);
    }
    // Two separate ranges with marks of their own agree here, so it is the place that is compared.
    EXPECT_TRUE(start->SamePosition(*RangeAt(3, 1, "PARA:1,WORD:2")));
    EXPECT_FALSE(start->SamePosition(*end));
    EXPECT_FALSE(start->IsTableEmpty(nullptr));
}

TEST_F(EditRangeApplyTest, DeleteRightAtAParagraphEndMergesTheNextOne) {
    CheckJoin(3, false, CMD_DELETE_RIGHT, CUndoRecord::UNDO_DELETE_RIGHT);
}

TEST_F(EditRangeApplyTest, DeleteLeftAtAParagraphStartMergesItIntoThePreviousOne) {
    // The caret begins in paragraph 4, which goes away, so it has to be carried into paragraph 3
    // along with the text.
    CheckJoin(4, true, CMD_DELETE_LEFT, CUndoRecord::UNDO_DELETE_LEFT);
}

// The first two cases have no neighbour to merge with. The third has one, paragraph 4, but this
// code works inside a paragraph and does not cross to the next. A refused edit must also leave no
// undo step and ask for no redraw.
TEST_F(EditRangeApplyTest, DeletionsWithNothingAcrossTheBoundaryChangeNothing) {
    struct Case {
        const char* name;
        int place;
        bool atStart;
        int code;
    } cases[] = {
        {"delete right at the end of the last paragraph", 10, false, CMD_DELETE_RIGHT},
        {"delete left at the start of the first", 1, true, CMD_DELETE_LEFT},
        {"the paragraph's own deletion at a paragraph end", 3, false, CODE_DELETE_TEXT_ITEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto range = EdgeAt(c.place, c.atStart);
        const std::string before = range->GetPositionText().GetString();
        EXPECT_FALSE(Apply(*range, c.code));
        EXPECT_EQ(std::string(range->GetPositionText().GetString()), before);
        EXPECT_EQ(RecordCount(), 10);
        for (int place = 1; place <= 10; ++place)
            EXPECT_EQ(Body(place), kBodies[place - 1]);
        EXPECT_FALSE(HasUndo());
        EXPECT_TRUE(m_layout.m_redraws.empty());
    }
}

TEST_F(EditRangeApplyTest, ASelectionOverThreeParagraphsKeepsTheMiddleOneForUndo) {
    const auto start = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    // Stands in the paragraph that is deleted whole, so the edit has to move it to the join.
    const auto inside = RangeAt(4, 1, "PARA:1,WORD:4");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));

    EXPECT_EQ(Body(3), "abcijkl");
    // Ten records less "middle" and less the merged "ghijkl" make 8, with "p5" now right behind
    // the join.
    EXPECT_EQ(Body(4), "p5");
    EXPECT_EQ(RecordCount(), 8);
    EXPECT_FALSE(end->Differs(*start));
    EXPECT_EQ(inside->GetParagraph(), start->GetParagraph());
    EXPECT_FALSE(inside->Differs(*start));

    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_DELETE_RIGHT);
    EXPECT_TRUE(record->RestoresCopies());
    EXPECT_EQ(record->GetExtentCount(), 2);
    const std::string join = start->GetPositionText().GetString();
    // What was deleted has shrunk to a single point, so both positions of the record name the
    // join.
    EXPECT_EQ(std::string(record->GetFirstPosition().GetString()), join);
    EXPECT_EQ(std::string(record->GetSecondPosition().GetString()), join);
    ASSERT_EQ(record->GetMaterial()->Count(), 2);
    EXPECT_EQ(record->GetMaterial()->flag, 1);
    EXPECT_EQ(record->GetMaterial()->next->flag, 1);

    // The middle record waits in the undo companion and comes back after the join's paragraph.
    EXPECT_NE(m_content->GetRecordStore()->FindTable("MAIN_undo"), 0);
    // The cursor has to stand on the join's paragraph, as the record is put back behind the one it
    // is on. This brings back "middle" as a record; the merged text in paragraph 3 is not looked
    // at here.
    CParaCursor third = CursorAt(3);
    ASSERT_TRUE(third.RestoreUndoStep());
    EXPECT_EQ(Body(4), "middle");

    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    EXPECT_EQ(m_layout.m_redraws[0].start, join);
}

TEST_F(EditRangeApplyTest, OnlyDeletionsAndTagsFromTheListLeaveAnUndoStep) {
    auto named = [](int code, const char* name) {
        CCommandMessage message(code, nullptr);
        message.SetString(0, name);
        return message;
    };
    // One caret in paragraph 3 takes every edit in turn; each finds an undo step left by a deletion elsewhere.
    const struct Case {
        const char* name;
        CCommandMessage message;
        int undoKind;
    } cases[] = {
        {"typing", Typed(u'x'), 0},
        {"entering an environment", named(CODE_PUSH_ENVIRONMENT, "itemize"), 0},
        {"leaving it", CCommandMessage(CODE_POP_ENVIRONMENT, nullptr), 0},
        {"a tag from the list", named(CODE_APPLY_TAG, "Note"), CUndoRecord::UNDO_PARAGRAPH_TAG},
        {"Enter", CCommandMessage(CMD_SPLIT, nullptr), 0},
    };
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
    // Counts down from 10, so the five steps are left in paragraphs 10 to 6, away from the caret
    // in paragraph 3. Without a fresh step before each edit, a missing one afterwards would prove
    // nothing.
    int place = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUndoStep(place--);
        // The table's message is const and an edit may write into the one it gets, so a copy is
        // passed.
        CCommandMessage message = c.message;
        ASSERT_TRUE(caret->ApplyEdit(message, m_layout));
        if (c.undoKind) {
            ASSERT_NE(Undo(), nullptr);
            EXPECT_EQ(Undo()->GetKind(), c.undoKind);
        } else {
            EXPECT_FALSE(HasUndo());
        }
    }
    // A deletion that removes nothing drops the pending step.
    MakeUndoStep(1);
    // Both ends are at one place, so the deletion has nothing to remove. Its return value is left
    // unchecked, since the loss of the step is what matters.
    CEditRange same(*caret);
    CCommandMessage deletion(CMD_DELETE_RIGHT, nullptr);
    caret->ApplyEditThrough(same, deletion, m_layout);
    EXPECT_FALSE(HasUndo());
}

TEST_F(EditRangeApplyTest, AppendingAParagraphMovesTheRangesThere) {
    const auto range = RangeAt(4, 1, "PARA:1,WORD:2");
    const auto earlier = RangeAt(2);
    const auto otherEditor = RangeAt(2, 2);
    // The answer is false although the paragraph was added, so a caller cannot tell success from
    // it and has to look at the table. The ranges of editor 1 move to the new paragraph, even the
    // one in paragraph 2, while that of editor 2 stays.
    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(RecordCount(), 11);
    EXPECT_EQ(Body(11), "");
    EXPECT_EQ(Ordinal(*range), 11);
    ASSERT_NE(range->GetParagraph()->GetTag(), nullptr);
    // The new paragraph takes its tag from the one that was last before it.
    EXPECT_EQ(*range->GetParagraph()->GetTag(), *RangeAt(10)->GetParagraph()->GetTag());
    EXPECT_EQ(Ordinal(*earlier), 11);
    EXPECT_EQ(Ordinal(*otherEditor), 2);
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    EXPECT_EQ(m_layout.m_redraws[0].report, REPORT_WHOLE_TABLE);
}

TEST_F(EditRangeApplyTest, EnterSplitsAndRefusesTheVeryStartOfAParagraphUnlessForced) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto after = RangeAt(3, 1, "PARA:1,WORD:5");
    ASSERT_TRUE(Apply(*range, CMD_SPLIT));
    EXPECT_EQ(Body(3), "abc");
    EXPECT_EQ(Body(4), "def");
    EXPECT_EQ(Ordinal(*range), 4);
    EXPECT_TRUE(range->IsAtEdge(true));
    // A range after the split point goes along with the text.
    EXPECT_EQ(Ordinal(*after), 4);
    // Offset 5 less the 3 characters that stayed in front leaves offset 2 in the new paragraph.
    EXPECT_EQ(MarkText(*after), MarkText(*RangeAt(4, 1, "PARA:1,WORD:2")));

    // The tag of the fixture's paragraphs does not ask for a paragraph before it.
    const auto start = EdgeAt(6, true);
    EXPECT_FALSE(Apply(*start, CMD_SPLIT));
    EXPECT_EQ(RecordCount(), 11);
    CCommandMessage split(CMD_SPLIT, nullptr);
    ASSERT_TRUE(start->Split(split, m_layout, true));
    EXPECT_EQ(RecordCount(), 12);
    EXPECT_EQ(Body(6), "");
    EXPECT_EQ(Body(7), "ghijkl");
    EXPECT_EQ(Ordinal(*start), 7);
}

// A paragraph kind that refuses every split.
class CUnsplittableParagraph : public CTexParagraphImpl {
public:
    using CTexParagraphImpl::CTexParagraphImpl;
    bool Split(int, CParagraph*, CCommandMessage&) override { return false; }
};

TEST_F(EditRangeApplyTest, ARefusedSplitLeavesNoEmptyParagraphBehind) {
    // Set before the range is made, so that paragraph 3 is built as this kind when it is loaded.
    m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
        return std::make_unique<CUnsplittableParagraph>(id, owner);
    });
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = range->GetPositionText().GetString();
    EXPECT_FALSE(Apply(*range, CMD_SPLIT));
    // The count shows that a record made for the tail does not outlive the refusal.
    EXPECT_EQ(RecordCount(), 10);
    for (int place = 1; place <= 10; ++place)
        EXPECT_EQ(Body(place), kBodies[place - 1]);
    EXPECT_EQ(std::string(range->GetPositionText().GetString()), before);
    EXPECT_TRUE(m_layout.m_redraws.empty());
}

TEST_F(EditRangeApplyTest, RedrawsCoverWhatTheEditChanged) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = range->GetPositionText().GetString();
    CCommandMessage typed = Typed(u'x');
    ASSERT_TRUE(range->ApplyEdit(typed, m_layout));
    EXPECT_EQ(Body(3), "abcxdef");
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    const CRecordingLayout::Redraw& typing = m_layout.m_redraws[0];
    const std::string caret = range->GetPositionText().GetString();
    // From one position before the caret (where it stood before typing) to the caret.
    EXPECT_EQ(typing.start, before);
    EXPECT_EQ(typing.end, caret);
    // Compared under the mask, so further report bits may be set without failing the check.
    EXPECT_EQ(typing.report & REPORT_CARET_LINE, REPORT_CARET_LINE);
    EXPECT_EQ(typing.rebuild, caret);

    m_layout.m_redraws.clear();
    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Note");
    ASSERT_TRUE(range->ApplyEdit(tag, m_layout));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    // A tag changes the look of the whole paragraph, so the redraw begins at its start although
    // the caret stands at offset 3.
    EXPECT_EQ(m_layout.m_redraws[0].start, EdgeAt(3, true)->GetPositionText().GetString());
    EXPECT_EQ(m_layout.m_redraws[0].report & REPORT_PARAGRAPH_FORMAT, REPORT_PARAGRAPH_FORMAT);
}

TEST_F(EditRangeApplyTest, TheNumberedEntrySearchIsNeverHandled) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = range->GetPositionText().GetString();
    for (int argument : {0, 1}) {
        CCommandMessage message(CODE_ENTRY_FIND, nullptr);
        // The search argument is put into slot 0 in one round and slot 1 in the other; neither is
        // handled and neither moves the range.
        message.SetInt(argument, 1);
        EXPECT_FALSE(range->ApplyEdit(message, m_layout));
        EXPECT_EQ(std::string(range->GetPositionText().GetString()), before);
    }
}

class EditRangeCodesTest : public EditRangeEditFixture {
protected:
    // Text from an input method: `count` characters of the text.
    static CCommandMessage InputText(const std::u16string& text, unsigned count) {
        CCommandMessage message(CMD_INSERT_WIDE_TEXT, nullptr);
        message.SetUnsigned(1, count);
        message.SetWideString(2, text.data(), static_cast<int>(text.size()));
        return message;
    }
    // A paragraph after the one at the place: in a numbered list when `list` is set.
    void InsertParagraph(int place, bool list, const std::string& body) {
        CByteBuffer record;
        CParaRecord header(record);
        header.WriteHeader(CParaRecord::KIND_TEX, "Body");
        if (list) {
            // The property is set on the tag in the shared style table, not in the record; the
            // record names the tag through its "et" attribute. Both are needed for the paragraph
            // to count as part of the list.
            CTagHandle("enumerate", &m_styles).SetProperty(PROP_KIND, 5, 0);
            header.AddAttribute("et", "enumerate");
        }
        record.Append(body.data(), static_cast<int>(body.size()));
        CParaCursor cursor = CursorAt(place);
        ASSERT_TRUE(cursor.InsertRecordText(record, nullptr));
    }
};

TEST_F(EditRangeCodesTest, InputMethodTextIsTypedCharacterByCharacter) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = Position(*range);
    CCommandMessage message = InputText(u"xy", 2);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(3), "abcxydef");
    // Offset 3 plus the two typed characters. Both arrive under a single redraw, not one for each
    // character.
    EXPECT_EQ(MarkText(*range), MarkText(*RangeAt(3, 1, "PARA:1,WORD:5")));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    const CRecordingLayout::Redraw& redraw = m_layout.m_redraws[0];
    // From before the text to the caret after it, which is also the line rebuilt.
    EXPECT_EQ(redraw.start, before);
    EXPECT_EQ(redraw.end, Position(*range));
    EXPECT_EQ(redraw.rebuild, Position(*range));
    EXPECT_EQ(redraw.report & REPORT_INPUT_TEXT, REPORT_INPUT_TEXT);
    EXPECT_EQ(redraw.extent, 0);
}

TEST_F(EditRangeCodesTest, InputMethodTextLeavesTheCallersStartBeforeIt) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:1");
    CEditRange start(*range);
    CCommandMessage message = InputText(u"x y", 3);
    // The caller's range goes along in slot 3 as a pointer, so it must outlive the edit. It starts
    // at the caret's own place and has to stay at offset 1 while the caret moves on, which marks
    // where the input text begins.
    message.SetPointer(3, &start);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(3), "ax ybcdef");
    EXPECT_EQ(MarkText(start), MarkText(*RangeAt(3, 1, "PARA:1,WORD:1")));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    EXPECT_EQ(m_layout.m_redraws[0].start, Position(start));
}

TEST_F(EditRangeCodesTest, InputMethodTextInsertsNoMoreThanTheMessageHolds) {
    const struct Case {
        const char* name;
        unsigned count;
        const char* body;
        bool handled;
    } cases[] = {
        {"no characters", 0, "p5", false},
        {"fewer than the text", 1, "p5x", true},
        {"more than the text", 1000, "p5xyz", true},
    };
    int place = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto range = EdgeAt(place, false);
        CCommandMessage message = InputText(u"xyz", c.count);
        EXPECT_EQ(range->ApplyEdit(message, m_layout), c.handled);
        // The table's bodies are written for "p5", so the first two characters are replaced by
        // those of the paragraph in use. The second case, in paragraph 7, expects "p6" followed by
        // "x"; a count of 1000 is cut to the three characters there are.
        const std::string expected = std::string("p") + std::to_string(place - 1) + (c.body + 2);
        EXPECT_EQ(Body(place), expected);
        ++place;
    }
}

TEST_F(EditRangeCodesTest, TheParagraphIsHandedOverWithThePendingRun) {
    CFakeFormatState state(nullptr);
    state.SetPendingMode(4);
    const CTagHandle tag("Note", &m_styles);
    // The state gets a copy of its own, which leaves the test's handle free for the comparison at
    // the end.
    state.PendingTag() = std::make_unique<CTagHandle>(tag);
    m_layout.m_state = &state;
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    CCommandMessage message(CMD_GET_CONTENTS, nullptr);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    CParagraph* paragraph = nullptr;
    ASSERT_TRUE(message.GetPointer(0, paragraph));
    EXPECT_EQ(paragraph, range->GetParagraph());
    EXPECT_EQ(paragraph->GetRunType(), 4);
    ASSERT_NE(paragraph->GetRunTag(), nullptr);
    EXPECT_EQ(*paragraph->GetRunTag(), tag);
    EXPECT_TRUE(m_layout.m_redraws.empty());
}

TEST_F(EditRangeCodesTest, FollowingALinkMovesToItsTarget) {
    InsertBodyAfter(2, "ab\\KEYFIELD{label}{eq:one}cd");
    // The key is tied to the record's reference and not to its place number, and paragraph 3 is
    // the one just inserted.
    ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", COwnerNotice::TYPE_TEXT, *CursorAt(3).GetReference()));

    const auto range = RangeAt(9, 1, "PARA:1,WORD:1");
    CCommandMessage unknown(CMD_FOLLOW_LINK, nullptr);
    unknown.SetString(0, "eq:two");
    const std::string before = Position(*range);
    // An unknown key is refused before the range is moved, so it keeps its place in paragraph 9.
    EXPECT_FALSE(range->ApplyEdit(unknown, m_layout));
    EXPECT_EQ(Position(*range), before);

    CCommandMessage follow(CMD_FOLLOW_LINK, nullptr);
    follow.SetString(0, "eq:one");
    ASSERT_TRUE(range->ApplyEdit(follow, m_layout));
    EXPECT_EQ(Ordinal(*range), 3);
    // At the target itself, the paragraph's second item after the text before it.
    EXPECT_EQ(MarkText(*range), "PARA:2");
}

TEST_F(EditRangeCodesTest, EnteringAListAfterANumberedItemCarriesOnIntoTheNextItem) {
    // 3: a numbered item, 4: plain text, 5: an item of the same list that is not numbered.
    InsertParagraph(2, true, "\\QIT{\\QLC{}}first");
    InsertParagraph(3, false, "second");
    InsertParagraph(4, true, "third");
    ASSERT_TRUE(RangeAt(3)->GetParagraph()->HasLeadinLevelMark(0));
    ASSERT_FALSE(RangeAt(5)->GetParagraph()->HasLeadinLevelMark(0));
    const struct Case {
        const char* name;
        int place;
        bool carried;
    } cases[] = {
        {"after a numbered item", 4, true},
        // Paragraph 8 follows plain text; an item not numbered comes after it all the same.
        {"after plain text", 8, false},
        {"after a numbered item, before plain text", 14, false},
    };
    // Place 8 is "ghijkl", after "middle" and with "fourth" now behind it at 9. The next insertion
    // puts "fifth" at 13, which makes 14 the plain "p8" between a numbered item and the plain
    // "p9". The cases thus differ in what comes before and what comes after.
    InsertParagraph(8, true, "fourth");
    InsertParagraph(12, true, "\\QIT{\\QLC{}}fifth");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_layout.m_redraws.clear();
        m_layout.m_shown.clear();
        const auto range = EdgeAt(c.place, false);
        CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
        message.SetString(0, "enumerate");
        ASSERT_TRUE(range->ApplyEdit(message, m_layout));
        // The tag lent to the message for the edit is not left behind in it.
        void* lent = nullptr;
        EXPECT_FALSE(message.GetPointer(3, lent));
        EXPECT_EQ(range->GetParagraph()->GetEnvironmentTagCount(), 1);
        ASSERT_EQ(m_layout.m_redraws.size(), 1u);
        const CRecordingLayout::Redraw& redraw = m_layout.m_redraws[0];
        EXPECT_EQ(redraw.start, Position(*EdgeAt(c.place, true)));
        if (c.carried) {
            // The stretch runs to the end of the next item, and the caret is brought into view on its own.
            EXPECT_EQ(redraw.end, Position(*EdgeAt(c.place + 1, false)));
            EXPECT_EQ(redraw.report, REPORT_PARAGRAPH_FORMAT);
            EXPECT_EQ(redraw.rebuild, "");
            EXPECT_EQ(m_layout.m_shown, std::vector<std::string>{Position(*range)});
        } else {
            EXPECT_EQ(redraw.end, Position(*EdgeAt(c.place, false)));
            EXPECT_EQ(redraw.report, REPORT_PARAGRAPH_FORMAT | REPORT_SHOW);
            EXPECT_EQ(redraw.rebuild, redraw.end);
            EXPECT_TRUE(m_layout.m_shown.empty());
        }
    }
}

TEST_F(EditRangeCodesTest, AppendingAParagraphGivesTheEarlierOnesBack) {
    CFakeFormatState state(nullptr);
    m_layout.m_state = &state;
    // Paragraph 3 is edited by the range that appends; paragraph 5 holds a range of another view.
    const auto range = RangeAt(3, 1, "PARA:1,WORD:2");
    // The typing makes paragraph 3 differ from its record, so giving it back has to write it and
    // not just drop it.
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    typed.SetUnsigned(1, 1);
    typed.SetWideString(2, u"x", 1);
    ASSERT_TRUE(range->ApplyEdit(typed, m_layout));
    const auto other = RangeAt(5, 2, "PARA:1,WORD:3");

    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(Ordinal(*range), 11);
    EXPECT_EQ(state.m_paragraph, range->GetParagraph());
    // The edited paragraph went back into its record; the other view's paragraph stays where that view stands.
    EXPECT_FALSE(CursorAt(3).IsLoaded());
    EXPECT_EQ(Body(3), "abxcdef");
    EXPECT_TRUE(CursorAt(5).IsLoaded());
    EXPECT_EQ(Ordinal(*other), 5);
    EXPECT_EQ(MarkText(*other), "PARA:1,WORD:3");
}

// The new paragraph's tag is in its record, not only in the loaded paragraph: it stays once written and reloaded.
TEST_F(EditRangeCodesTest, AnAppendedParagraphKeepsTheLastParagraphsTagInItsRecord) {
    // The two tags differ and the range stands in the first paragraph, so "section" on the new
    // record shows that the last paragraph's tag is used and not that of the range.
    SetRecords({TexRecord("Body Text", "one"), TexRecord("section", "two")});
    const auto range = RangeAt(1);
    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(Ordinal(*range), 3);
    EXPECT_EQ(WrittenRecords(), (std::vector<std::string>{TexRecord("Body Text", "one"), TexRecord("section", "two"),
                                                          TexRecord("section", "")}));
}

// A deletion of a selection from paragraph 3 to paragraph 5 by each deletion code.
struct DeletionCase {
    // The code is what is sent, the kind is what the undo record must carry for it, and the joined
    // text is the body expected in paragraph 3.
    int code;
    int kind;
    const char* joined;
};

class SelectionDeletionTest : public EditRangeEditFixture, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(SelectionDeletionTest, EveryDeletionCodeRemovesASelectionOverParagraphs) {
    const DeletionCase& c = GetParam();
    const auto start = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    CCommandMessage message(c.code, nullptr);
    ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
    EXPECT_EQ(Body(3), c.joined);
    EXPECT_EQ(Body(4), "p5");
    EXPECT_EQ(RecordCount(), 8);
    EXPECT_FALSE(end->Differs(*start));
    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), c.kind);
    // The whole paragraph in between is kept as a copy to restore, whichever deletion code was
    // sent; the two pieces of material belong to the cut ends.
    EXPECT_TRUE(record->RestoresCopies());
    EXPECT_EQ(record->GetExtentCount(), 2);
    EXPECT_EQ(record->GetMaterial()->Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, SelectionDeletionTest,
                         ::testing::Values(DeletionCase{CMD_DELETE_RIGHT, CUndoRecord::UNDO_DELETE_RIGHT, "abcijkl"},
                                           DeletionCase{CMD_DELETE_LEFT, CUndoRecord::UNDO_DELETE_LEFT, "abcijkl"}));

using ItemDeletionTest = EditRangeEditFixture;

// The item deletion works within one paragraph, so a selection from 3 to 5 is refused as a whole,
// with no part of either end removed and no undo step left.
TEST_F(ItemDeletionTest, AcrossParagraphsChangesNothing) {
    const std::string first = Body(3);
    const int records = RecordCount();
    const auto start = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    CCommandMessage message(CODE_DELETE_TEXT_ITEM, nullptr);
    EXPECT_FALSE(start->ApplyEditThrough(*end, message, m_layout));
    EXPECT_EQ(Body(3), first);
    EXPECT_EQ(RecordCount(), records);
    EXPECT_EQ(Undo(), nullptr);
}

} // namespace

TEST_F(EditRangeCodesTest, EnteringAListOverASelectionAfterANumberedItemCarriesOnIntoTheNextItem) {
    // As at a caret: 3 a numbered item, 4 plain text, 5 an item of the same list that is not numbered; 9 plain
    // text after plain text, 10 such an item.
    InsertParagraph(2, true, "\\QIT{\\QLC{}}first");
    InsertParagraph(3, false, "second");
    InsertParagraph(4, true, "third");
    InsertParagraph(8, false, "other");
    InsertParagraph(9, true, "fourth");
    // Reads whole records with their headers, because the environment is stored there and the
    // bodies would look the same before and after.
    auto records = [&] {
        std::vector<std::string> texts;
        CParaCursor cursor = Cursor();
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
            CByteBuffer text;
            const uint32_t length = cursor.GetRecordText(text);
            texts.emplace_back(reinterpret_cast<const char*>(text.GetData()), length);
        }
        return texts;
    };
    const struct Case {
        const char* name;
        int place;
        bool carried;
    } cases[] = {
        {"after a numbered item", 4, true},
        {"after plain text", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_layout.m_redraws.clear();
        const std::vector<std::string> before = records();
        const auto start = EdgeAt(c.place, true);
        const auto end = EdgeAt(c.place, false);
        CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
        message.SetString(0, "enumerate");
        ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
        void* lent = nullptr;
        EXPECT_FALSE(message.GetPointer(3, lent));
        EXPECT_NE(records()[c.place - 1], before[c.place - 1]);
        // The next item takes the change too: the redraw and the undo stretch run into it.
        ASSERT_EQ(m_layout.m_redraws.size(), 1u);
        // For a selection the stretch ends at the start of the next item, unlike at a caret, where
        // the redraw runs to its end. Without carrying on, it ends at the selection's own end.
        const std::string into = c.carried ? Position(*EdgeAt(c.place + 1, true)) : Position(*end);
        EXPECT_EQ(m_layout.m_redraws[0].end, into);
        EXPECT_NE(m_layout.m_redraws[0].report & REPORT_PARAGRAPH_FORMAT, 0);
        const CUndoRecord* record = Undo();
        ASSERT_NE(record, nullptr);
        // The next item changes too when the list carries on, so it needs material of its own: two
        // pieces instead of one.
        EXPECT_EQ(record->GetMaterial()->Count(), c.carried ? 2 : 1);
        EXPECT_EQ(record->GetSecondPosition().GetString(), into);
        // Undo gives back every paragraph it touched.
        std::unique_ptr<CEditRange> anchor;
        // The undo also puts the document back for the following case, whose places are counted on
        // the unchanged paragraphs.
        EXPECT_TRUE(start->Undo(anchor, m_layout));
        EXPECT_EQ(records(), before);
    }
}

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
    // The description is raw bytes in a buffer, so its length is passed along and it is not taken
    // for a zero-terminated string.
    message.SetString(0, CCharString(reinterpret_cast<const char*>(description.GetData()),
                                     static_cast<int>(description.GetLength())));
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
    // Guards the last case below: if both paragraphs still had one tag, a stretch over them could
    // not show what happens with two.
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
        // A null end stands for a caret. The end is otherwise put at the far edge of its
        // paragraph, so that a selection within paragraph 3 is not empty.
        const auto end = c.endPlace ? EdgeAt(c.endPlace, false) : nullptr;
        CInputState input;
        input.SetValue(0, 1);
        ASSERT_TRUE(start->GetInputState(input, end.get()));
        EXPECT_EQ(input.GetValue(3), c.relation);
        EXPECT_EQ(input.GetValue(1), c.undoKind);
        if (c.relation == 2) {
            EXPECT_EQ(input.GetValue(0), 0);
        }
        // From 3 to 5 the two ends agree in tag and the paragraph between them does not, so the 0
        // shows that the inside of the selection counts as well.
        EXPECT_EQ(input.GetAltValue(1), c.tagPlace ? TagId(c.tagPlace) : 0);
    }
}

TEST_F(EditRangeForwardersTest, PointerMessagesNeedTheirFlagsAndCarryTheEditor) {
    const auto range = RangeAt(3, 7, "PARA:1,WORD:1");
    int result = -1;
    CCommandMessage bare(0, nullptr);
    EXPECT_EQ(range->PointerMessage(nullptr, range.get(), range.get(), bare, result), 0);
    EXPECT_EQ(bare.GetSlotType(7), CCommandMessage::SLOT_EMPTY);
    CCommandMessage flagged(0, nullptr);
    // The same call as before but for the flags in slot 3; the editor number, 7 from RangeAt, then
    // arrives in slot 7.
    flagged.SetUnsigned(3, 1);
    range->PointerAction(nullptr, range.get(), range.get(), flagged, result);
    int editor = 0;
    ASSERT_TRUE(flagged.GetInt(7, editor));
    EXPECT_EQ(editor, 7);
    // Neither of these paragraphs holds a field, so being of one editor is not enough.
    EXPECT_FALSE(range->IsInSameField(*RangeAt(4, 7)));
}

// A LaTeX file inserted at a range through the scripted filter library, loaded from the program's folder as a
// style's filter is; the file is the filter's script.
class EditRangeInsertFileTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        m_app.m_folders[10004] = std::filesystem::path(TESVIK_SCRIPTED_FILTER).parent_path().string();
    }
    static std::string Record(const std::string& body) {
        CByteBuffer record;
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, "Body");
        // The body is appended straight behind the header, which is the layout Bodies takes apart
        // again.
        record.Append(body.data(), static_cast<int>(body.size()));
        return std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    }
    bool InsertFile(CEditRange& range, const std::string& script, const char* style = "scripted") {
        const std::string path = m_folder.Path("inserted.tex");
        std::ofstream(path) << script;
        CCommandMessage message(CMD_PASTE, nullptr);
        // The style is a bare name; the folder set in SetUp supplies the rest of the path to the
        // library.
        message.SetString(4, CCharString(style));
        return range.InsertFile(CPathName(path.c_str()), message, nullptr);
    }
    std::vector<std::string> Bodies() {
        std::vector<std::string> bodies;
        for (int place = 1; place <= RecordCount(); ++place) {
            CByteBuffer record;
            CursorAt(place).GetRecordText(record);
            const std::string text(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
            bodies.push_back(text.substr(CParaRecord(record).HeaderLength()));
        }
        return bodies;
    }
};

TEST_F(EditRangeInsertFileTest, AFileInsertedMidParagraphComesBetweenItsHeadAndTail) {
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    // The middle record is passed over and the reading goes on, so "one" and "two" become
    // neighbours between "abc" and "def".
    ASSERT_TRUE(InsertFile(*caret, "R 1 - " + Record("one") + "\nR 7777 - " + Record("skipped") + "\nR 1 - " +
                                       Record("two") + "\n"));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"p0", "p1", "abc", "one", "two", "def", "middle", "ghijkl", "p5",
                                                  "p6", "p7", "p8", "p9"}));
    EXPECT_EQ(Ordinal(*caret), 5) << "the range ends behind the inserted paragraphs";
}

TEST_F(EditRangeInsertFileTest, AReadingThatStopsKeepsTheParagraphsBefore) {
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    // The call still answers true when the reading stops early: what came before is kept, and the
    // split tail "def" closes up behind "one".
    EXPECT_TRUE(InsertFile(*caret, "R 1 - " + Record("one") + "\nR 9998 - " + Record("failed") + "\nR 1 - " +
                                       Record("two") + "\n"));
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(bodies[2], "abc");
    EXPECT_EQ(bodies[3], "one");
    EXPECT_EQ(bodies[4], "def");
}

TEST_F(EditRangeInsertFileTest, AStyleNameOutsideTheProgramFolderOrAFileThatDoesNotOpenChangesNothing) {
    const struct {
        const char* style;
        // Two style names carry a path and are refused with a script that would otherwise work;
        // the third name is good and the script itself makes the opening fail.
        const char* script;
    } cases[] = {{"../scripted", "R 1 - x\n"}, {"/tmp/scripted", "R 1 - x\n"}, {"scripted", "OPEN -1\n"}};
    for (const auto& c : cases) {
        const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
        EXPECT_FALSE(InsertFile(*caret, std::string(c.script) + "R 1 - " + Record("one") + "\n", c.style)) << c.style;
        EXPECT_EQ(RecordCount(), 10) << c.style;
        EXPECT_EQ(Bodies()[2], "abcdef") << c.style;
    }
}

} // namespace

// Input fields of paragraphs loaded into a document: they come into the form as their paragraphs load, and a click
// on a radio button turns off the checked one of its group in another paragraph, which then records the change.
class FormFieldClickTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        // The words have to stand in the order of the field types, since the loop pairs them by
        // their distance from the first type.
        const char* words[] = {"checkbox", "submit", "image", "password", "radio", "reset", "text"};
        for (unsigned id = CInputField::TYPE_CHECKBOX; id <= CInputField::TYPE_TEXT; ++id)
            m_module.SetString(id, words[id - CInputField::TYPE_CHECKBOX]);
    }
    // The first input field of the paragraph at the place (from 1), loaded.
    CInputField* FieldAt(int place) {
        CParaCursor cursor = CursorAt(place);
        CTexParagraphImpl* paragraph = ParagraphAt(cursor);
        // Looks at the direct children of the root and goes no deeper, and answers null when none
        // of them is a field. The pointer leads into the loaded paragraph, so it is good for as
        // long as that stays loaded.
        CObjectList* root = paragraph->GetContentRoot();
        for (int i = 0; i < root->GetChildCount(); ++i) {
            if (auto* field = dynamic_cast<CInputField*>(root->GetChildAt(i)))
                return field;
        }
        return nullptr;
    }
    CTexParagraphImpl* Loaded(int place) {
        CParaCursor cursor = CursorAt(place);
        return ParagraphAt(cursor);
    }
    static std::string Radio(const char* value, bool checked) {
        // The buttons share the name "r", which puts them into one group across paragraphs; the
        // value tells them apart.
        return std::string(R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE=")") + value + "\"" +
               (checked ? " CHECKED" : "") + ">}";
    }
    // Which radio buttons the records say are checked, after the loaded paragraphs were written back.
    std::vector<std::string> CheckedInRecords() {
        std::vector<std::string> checked;
        for (const std::string& record : WrittenRecords()) {
            const size_t at = record.find("CHECKED");
            if (at != std::string::npos)
                checked.push_back(record.substr(record.rfind("VALUE=", at), 9));
        }
        return checked;
    }
};

TEST_F(FormFieldClickTest, ARadioButtonClickedTurnsOffTheCheckedOneOfItsGroup) {
    InsertBodyAfter(1, "a " + Radio("1", true) + " b");
    InsertBodyAfter(2, "c " + Radio("2", false) + " d");
    // The first insertion lands at place 2 and the second behind it at 3. Both have to be loaded
    // before the click, since a field joins the form's table as its paragraph loads.
    CInputField* first = FieldAt(2);
    CInputField* second = FieldAt(3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(m_content->GetFormFieldTable().IsEmpty(), false) << "loaded fields come into the form";

    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    // The context names the clicked paragraph. The other button's paragraph is not handed in, so
    // it has to be found through the form.
    context.paragraph = Loaded(3);
    EXPECT_EQ(second->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 256) << "the content reports that a field changed";
    EXPECT_EQ(second->GetAttributes()->checked, 1);
    EXPECT_EQ(first->GetAttributes()->checked, 0);
    EXPECT_TRUE(Loaded(2)->IsModified()) << "the paragraph whose button went off is written back";
    // The clicked paragraph's edit records its own change.
    Loaded(3)->SetModified(true);
    // If the first paragraph had not been written back, its record would still say it is checked
    // and the list would hold both values.
    EXPECT_EQ(CheckedInRecords(), (std::vector<std::string>{"VALUE=\"2\""}));
}
