#include "edit_range_fixture.h"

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

    CParaCursor editor = CursorAt(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr));
    EXPECT_EQ(Ordinal(range), 8);
    EXPECT_EQ(range.GetCursor()->GetParagraph(), paragraph);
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

TEST_F(EditRangeTest, CopiesRegisterAndOrderByRecordAndMark) {
    CParaCursor third = CursorAt(3);
    CParaCursor fourth = CursorAt(4);
    CTexParagraphImpl* paragraph = ParagraphAt(third);
    CEditRange start(&third, paragraph, 1);
    CEditRange later(&fourth, ParagraphAt(fourth), 1);
    EXPECT_TRUE(CEditRange::IsBefore(start, later));
    EXPECT_FALSE(CEditRange::IsBefore(later, start));
    {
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
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 2);
    later.Set(nullptr, nullptr, 0);
    EXPECT_FALSE(later.IsBound());
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 1);
    EXPECT_FALSE(CEditRange::IsAtOrBefore(start, later));
}

TEST_F(EditRangeTest, RangesFollowAnEditBetweenTwoOtherRanges) {
    // "abc|def" (2) ... "middle" (3) ... "gh|ijkl" (4): the edit deletes from the start to the end range and
    // merges what is left of paragraph 4 into paragraph 2.
    CParaCursor second = CursorAt(3);
    CParaCursor third = CursorAt(4);
    CParaCursor fourth = CursorAt(5);
    CParaCursor fifth = CursorAt(6);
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
    Place(start, "PARA:1,WORD:3");
    Place(before, "PARA:1,WORD:1");
    Place(inside, "PARA:1,WORD:5");
    Place(between, "PARA:1,WORD:3");
    Place(end, "PARA:1,WORD:2");
    Place(after, "PARA:1,WORD:4");
    const std::string beforeText = MarkText(before);
    EXPECT_TRUE(third.IsSame(between));
    EXPECT_FALSE(third.IsSame(after));

    CRangeList moved;
    CParagraphChangeList changes;
    {
        // A range that goes away before the edit is done is dropped, never followed.
        CEditRange gone(&third, middle, 1);
        ASSERT_TRUE(start.GetCursor()->UpdateRanges(&start, &end, &moved, &changes));
        EXPECT_EQ(moved.GetCount(), 4);
    }
    for (const CEditRange* range : {&start, &end, &before, &later})
        EXPECT_FALSE(moved.Find(range));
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
    changes.Note(middle, 0, true, nullptr, CParagraphChange::KIND_REMOVED);
    EXPECT_EQ(third.DeleteParagraph(middle), 1); // the range still holds it
    CCommandMessage merge(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(first->Merge(start.GetMark(), last, merge, 0, 0, 0));
    changes.Note(last, 0, true, first, CParagraphChange::KIND_MERGED);
    EXPECT_EQ(fourth.DeleteParagraph(last), 1);
    end = start;

    start.GetCursor()->RebindRanges(&moved, &changes, &start, nullptr);
    EXPECT_EQ(moved.GetCount(), 3);
    // Between the edit's ends: at the edit's place in the paragraph that stays.
    for (const CEditRange* range : {&inside, &between}) {
        EXPECT_EQ(range->GetParagraph(), first);
        EXPECT_EQ(first->CompareMarks(range->GetMark(), start.GetMark()), 2);
        EXPECT_EQ(Ordinal(*range), 3);
        EXPECT_FALSE(range->HasMarkState());
    }
    // After the end: as far from the end of the merged text as it was ("abcij|kl").
    EXPECT_EQ(after.GetParagraph(), first);
    EXPECT_EQ(Ordinal(after), 3);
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
    EXPECT_EQ(changes.GetHead()->side, CParagraphChange::SIDE_START | CParagraphChange::SIDE_END);
    // Nothing changed: the range keeps its place.
    const std::string place = MarkText(*inside);
    start->GetCursor()->RebindRanges(&moved, &changes, nullptr, start.get());
    EXPECT_EQ(MarkText(*inside), place);
    EXPECT_EQ(inside->GetParagraph(), start->GetParagraph());
}

TEST_F(EditRangeTest, AnAssignedRangeTakesACopyOfTheKeptMarkState) {
    const auto start = RangeAt(3);
    const auto inside = RangeAt(3, 1, "PARA:1,WORD:4");
    CRangeList moved;
    CParagraphChangeList changes;
    ASSERT_TRUE(start->GetCursor()->UpdateRanges(start.get(), start.get(), &moved, &changes));
    const std::string place = MarkText(*inside);
    CEditRange copy;
    copy = *inside;
    EXPECT_TRUE(copy.HasMarkState());
    inside->DropMarkState();
    EXPECT_FALSE(inside->HasMarkState());
    // The copy restores from its own chain; after an empty stretch it keeps its place.
    copy.GetParagraph()->SetMarkToEdge(copy.GetMark(), true);
    copy.RestoreMarkState(*start, *start, true);
    EXPECT_FALSE(copy.HasMarkState());
    EXPECT_EQ(MarkText(copy), place);
}

} // namespace
