/*
 * Tests how an edit range applies edits to a document of ten paragraphs: deletions, joins, splits,
 * tags, typing and an appended paragraph. Each test places ranges by paragraph and mark, sends
 * them command messages, then checks paragraph bodies, record count, where the ranges went, the
 * pending undo step and the redraws asked for. A recording layout stands in for the real one, so
 * redraws can be compared as plain strings. Position texts are the common currency: they identify
 * a caret before and after an edit without holding on to a range that the edit itself may move.
 */
#include "edit_range_fixture.h"

#include "editing/layout_updates.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/undo_record.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The layout manager's side of the edits: every redraw asked for, with its ends as position texts.
class CRecordingLayout : public CLayoutUpdates {
public:
    // Ends are kept as strings rather than ranges, because a range goes on moving with later edits
    // while its position text stays as it was at the time of the call.
    struct Redraw {
        std::string start;
        std::string end;
        int report;
        int extent;
        // Empty when the edit passed no range to rebuild.
        std::string rebuild;
    };

    // The edits in these tests run without any format state.
    CFormatState* GetFormatState() override { return nullptr; }
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int extent,
                         const CEditRange* rebuild) override {
        // The strings are copied within this one statement, so nothing refers to the temporary
        // position texts once it ends.
        m_redraws.push_back({start.GetPositionText().GetString(), end.GetPositionText().GetString(), report, extent,
                             rebuild ? rebuild->GetPositionText().GetString() : ""});
    }
    void EnsureVisible(const CEditRange&) override { ++m_shown; }

    // In order of arrival. It grows over a whole test until cleared, so a test that counts redraws
    // must also reckon with those of its helper edits.
    std::vector<Redraw> m_redraws;
    int m_shown = 0;
};

// Adds to the fixture's cursors and ranges short ways to read the document back and to send one
// command. Paragraph places count from 1, and they name whatever stands there at the moment, so a
// join or split shifts the places after it.
class EditRangeApplyTest : public EditRangeFixture {
protected:
    // The body of the paragraph at the place (from 1), as written.
    std::string Body(int place) {
        CParaCursor cursor = CursorAt(place);
        CCharString text;
        m_content->GetPlainText(*cursor.GetReference(), text, true);
        return text.GetString();
    }
    int RecordCount() {
        // Any existing paragraph would do as the starting point, since the count is of the whole
        // table; the ordinal is fetched along with it and ignored.
        CParaCursor cursor = CursorAt(1);
        int ordinal = 0;
        int count = 0;
        cursor.GetOrdinal(ordinal, count);
        return count;
    }
    // Null when there is no record or when it is of another class, so callers assert on it before
    // reading. They use the pointer after this local cursor is gone, so the record has to live
    // outside the cursor.
    const CUndoRecord* Undo() {
        CParaCursor cursor = Cursor();
        return dynamic_cast<const CUndoRecord*>(cursor.GetUndoRecord());
    }
    bool HasUndo() { return Cursor().HasUndoStep(); }
    // A range at the start (or end) of the paragraph at the place.
    std::unique_ptr<CEditRange> EdgeAt(int place, bool atStart) {
        auto range = RangeAt(place);
        range->SetToEdge(atStart);
        return range;
    }
    // For commands that need no arguments. The message is discarded afterwards, so a test that has
    // to set arguments builds its own and calls ApplyEdit directly.
    bool Apply(CEditRange& range, int code) {
        CCommandMessage message(code, nullptr);
        return range.ApplyEdit(message, m_layout);
    }
    // The character travels as the first half of the pair in argument 0.
    static CCommandMessage Typed(char16_t c) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        return message;
    }
    // Leaves an undo step behind: the first character of the paragraph at the place deleted.
    void MakeUndoStep(int place) {
        // The paragraph must have at least one character, or the key would act on the boundary
        // instead. A failed assertion here leaves only this helper; the calling test runs on.
        const auto range = EdgeAt(place, true);
        ASSERT_TRUE(Apply(*range, CMD_DELETE_RIGHT));
        ASSERT_TRUE(HasUndo());
    }

    // A deletion at the edge of the paragraph at the place joins paragraphs 3 and 4, leaving an undo record of
    // the kind with extent count 1 whose position is the join.
    void CheckJoin(int place, bool atStart, int code, int kind) {
        // Both callers reach the same join from opposite sides: the end of paragraph 3 with delete
        // right, the start of paragraph 4 with delete left. Everything below except the undo kind
        // is therefore the same for both.
        const auto range = EdgeAt(place, atStart);
        ASSERT_TRUE(Apply(*range, code));
        EXPECT_EQ(Body(3), "abcdefmiddle");
        EXPECT_EQ(Body(4), "ghijkl");
        EXPECT_EQ(RecordCount(), 9);
        EXPECT_EQ(Ordinal(*range), 3);
        // The caret ends where the two texts meet: "abcdef" has six characters, so the join is at
        // WORD:6 of "abcdefmiddle".
        EXPECT_EQ(MarkText(*range), MarkText(*RangeAt(3, 1, "PARA:1,WORD:6")));
        const CUndoRecord* record = Undo();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetKind(), kind);
        EXPECT_EQ(record->GetExtentCount(), 1);
        EXPECT_FALSE(record->RestoresCopies());
        EXPECT_EQ(record->GetMaterial()->Count(), 2);
        // Compared with the range after the edit, not before it: undo has to find the join in the
        // document as the deletion left it.
        EXPECT_EQ(std::string(record->GetFirstPosition().GetString()), range->GetPositionText().GetString());
    }

    // Made anew for each test along with the fixture, so every test starts with no redraws
    // recorded.
    CRecordingLayout m_layout;
};

// A position text is the length of the record reference as 0x and four hex digits, then the
// reference, then the mark within the paragraph. The length tells a reader where the reference
// stops and the mark begins.
TEST_F(EditRangeApplyTest, PositionTextsPutARangeBackWhereItStood) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    CCharString reference;
    ASSERT_TRUE(range->GetCursor()->GetRefText(reference));
    char length[8];
    std::snprintf(length, sizeof length, "0x%04x", reference.GetLength());
    const std::string text = range->GetPositionText().GetString();
    EXPECT_EQ(text, std::string(length) + reference.GetString() + MarkText(*range));

    // Starts in paragraph 7, so agreement with the first range afterwards can only come from the
    // text.
    const auto other = RangeAt(7);
    ASSERT_TRUE(other->SetFromPositionText(text.c_str()));
    EXPECT_EQ(other->GetParagraph(), range->GetParagraph());
    EXPECT_FALSE(other->Differs(*range));
    EXPECT_EQ(Ordinal(*other), 3);

    // Too short, or naming a record that is gone: refused, the range stays.
    const auto gone = RangeAt(8);
    const std::string stale = gone->GetPositionText().GetString();
    // Takes this range off paragraph 8 before its record is deleted; the text saved above is then
    // all that still names the record.
    gone->Set(nullptr, nullptr, 0);
    CParaCursor eighth = CursorAt(8);
    ASSERT_TRUE(eighth.DeleteAndMove(true));
    // The first six characters are the length field alone, with no reference behind it; "0x00" is
    // shorter than even that field.
    for (const std::string& refused : {text.substr(0, 6), std::string("0x00"), stale}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(other->SetFromPositionText(refused.c_str()));
        EXPECT_EQ(other->GetParagraph(), range->GetParagraph());
        EXPECT_FALSE(other->Differs(*range));
    }
}

// The flag's sense differs between the calls: for the edge methods true means the start, while for
// StepParagraph true means forward, as its refusal at the last paragraph shows.
TEST_F(EditRangeApplyTest, ARangeWalksParagraphsAndTheTablesEdges) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:2");
    EXPECT_FALSE(range->IsAtDocumentEdge(true));
    ASSERT_TRUE(range->MoveToDocumentEdge(false));
    EXPECT_EQ(Ordinal(*range), 10);
    EXPECT_TRUE(range->IsAtEdge(false));
    EXPECT_TRUE(range->IsAtDocumentEdge(false));
    // Nothing follows paragraph 10, so the step is refused and the range stays where it was.
    EXPECT_FALSE(range->StepParagraph(true));
    EXPECT_EQ(Ordinal(*range), 10);
    ASSERT_TRUE(range->StepParagraph(false));
    EXPECT_EQ(Ordinal(*range), 9);
    EXPECT_TRUE(range->IsAtEdge(false));
    // One step back and one forward cancel out, which brings the range to the paragraph's end
    // again.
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

// The answer is 1 for a place before the span, 0 within it and 0x20 after it. The paragraph
// decides first and the mark only in the span's end paragraphs: in paragraph 5, WORD:1 is still
// inside a span ending at WORD:2, while WORD:4 is past it.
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
    EXPECT_TRUE(start->SamePosition(*RangeAt(3, 1, "PARA:1,WORD:2")));
    EXPECT_FALSE(start->SamePosition(*end));
    EXPECT_FALSE(start->IsTableEmpty(nullptr));
}

TEST_F(EditRangeApplyTest, DeleteRightAtAParagraphEndMergesTheNextOne) {
    CheckJoin(3, false, CMD_DELETE_RIGHT, CUndoRecord::UNDO_DELETE_RIGHT);
}

TEST_F(EditRangeApplyTest, DeleteLeftAtAParagraphStartMergesItIntoThePreviousOne) {
    CheckJoin(4, true, CMD_DELETE_LEFT, CUndoRecord::UNDO_DELETE_LEFT);
}

// The cases share one document, so a change made by an earlier case would show up in the later
// ones too.
TEST_F(EditRangeApplyTest, DeletionsWithNothingAcrossTheBoundaryChangeNothing) {
    struct Case {
        const char* name;
        int place;
        bool atStart;
        // The last case does have a paragraph after it, but this code works within a paragraph
        // only and must not join the next one as CMD_DELETE_RIGHT does.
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
    // Stands in the paragraph that is about to vanish, to show that a bystander range is moved to
    // the join rather than left on a deleted record.
    const auto inside = RangeAt(4, 1, "PARA:1,WORD:4");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));

    // Three characters of "abcdef" stay before the selection and "ijkl" of "ghijkl" after it. Two
    // records go, so ten become eight and the old sixth paragraph, "p5", is now fourth.
    EXPECT_EQ(Body(3), "abcijkl");
    EXPECT_EQ(Body(4), "p5");
    EXPECT_EQ(RecordCount(), 8);
    EXPECT_FALSE(end->Differs(*start));
    EXPECT_EQ(inside->GetParagraph(), start->GetParagraph());
    EXPECT_FALSE(inside->Differs(*start));

    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_DELETE_RIGHT);
    EXPECT_TRUE(record->RestoresCopies());
    // Two paragraph boundaries were removed here; the single join in CheckJoin gives 1.
    EXPECT_EQ(record->GetExtentCount(), 2);
    const std::string join = start->GetPositionText().GetString();
    EXPECT_EQ(std::string(record->GetFirstPosition().GetString()), join);
    EXPECT_EQ(std::string(record->GetSecondPosition().GetString()), join);
    // Still two pieces although three paragraphs were touched: the middle one is kept as a record
    // of its own, not as material.
    ASSERT_EQ(record->GetMaterial()->Count(), 2);
    EXPECT_EQ(record->GetMaterial()->flag, 1);
    EXPECT_EQ(record->GetMaterial()->next->flag, 1);

    // The middle record waits in the undo companion and comes back after the join's paragraph.
    EXPECT_NE(m_content->GetRecordStore()->FindTable("MAIN_undo"), 0);
    // Restores through the cursor on the joined paragraph, without sending an undo command, to
    // check just the return of the stored record.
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
        // 0 means that no step may be pending after the edit.
        int undoKind;
    } cases[] = {
        {"typing", Typed(u'x'), 0},
        {"entering an environment", named(CODE_PUSH_ENVIRONMENT, "itemize"), 0},
        {"leaving it", CCommandMessage(CODE_POP_ENVIRONMENT, nullptr), 0},
        {"a tag from the list", named(CODE_APPLY_TAG, "Note"), CUndoRecord::UNDO_PARAGRAPH_TAG},
        {"Enter", CCommandMessage(CMD_SPLIT, nullptr), 0},
    };
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
    // Counts down from the last paragraph so each deletion hits a fresh one, well away from the
    // caret in paragraph 3. Enter, which shifts the places, comes last.
    int place = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUndoStep(place--);
        // ApplyEdit takes a message it may change, and the cases are const, so each edit gets a
        // copy.
        CCommandMessage message = c.message;
        ASSERT_TRUE(caret->ApplyEdit(message, m_layout));
        if (c.undoKind) {
            ASSERT_NE(Undo(), nullptr);
            // The helper's deletion also left a step, so its presence alone proves nothing; the
            // kind shows that the tag's own step replaced it.
            EXPECT_EQ(Undo()->GetKind(), c.undoKind);
        } else {
            EXPECT_FALSE(HasUndo());
        }
    }
    // A deletion that removes nothing drops the pending step.
    MakeUndoStep(1);
    // A copy at the caret's own position makes the span empty. Only the loss of the pending step
    // is checked, not what the call returns.
    CEditRange same(*caret);
    CCommandMessage deletion(CMD_DELETE_RIGHT, nullptr);
    caret->ApplyEditThrough(same, deletion, m_layout);
    EXPECT_FALSE(HasUndo());
}

TEST_F(EditRangeApplyTest, AppendingAParagraphMovesTheRangesThere) {
    const auto range = RangeAt(4, 1, "PARA:1,WORD:2");
    const auto earlier = RangeAt(2);
    const auto otherEditor = RangeAt(2, 2);
    // False although a paragraph is added, so this result can't be read as "nothing changed".
    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(RecordCount(), 11);
    EXPECT_EQ(Body(11), "");
    EXPECT_EQ(Ordinal(*range), 11);
    ASSERT_NE(range->GetParagraph()->GetTag(), nullptr);
    // Compares the tags themselves, not their pointers: the new paragraph takes the tag of the one
    // that was last.
    EXPECT_EQ(*range->GetParagraph()->GetTag(), *RangeAt(10)->GetParagraph()->GetTag());
    EXPECT_EQ(Ordinal(*earlier), 11);
    // Only ranges of the same editor follow to the new paragraph; this one, made for editor 2,
    // stays.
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
    // Five characters in, less the three left behind in "abc", gives WORD:2 of "def".
    EXPECT_EQ(MarkText(*after), MarkText(*RangeAt(4, 1, "PARA:1,WORD:2")));

    // The tag of the fixture's paragraphs does not ask for a paragraph before it.
    const auto start = EdgeAt(6, true);
    // Place 6 is the fixture's fifth paragraph, pushed down by the split above.
    EXPECT_FALSE(Apply(*start, CMD_SPLIT));
    EXPECT_EQ(RecordCount(), 11);
    CCommandMessage split(CMD_SPLIT, nullptr);
    // The last argument forces the split. The empty paragraph appears before the text, and the
    // caret stays with the text, now at place 7.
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
    // Installed before the range is made, so that paragraph 3 is built as the refusing kind.
    m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
        return std::make_unique<CUnsplittableParagraph>(id, owner);
    });
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = range->GetPositionText().GetString();
    EXPECT_FALSE(Apply(*range, CMD_SPLIT));
    // A refusal must leave the record count at ten, so no record for the second half may remain.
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
    // Typing moves the caret from WORD:3 to WORD:4, and the redraw spans just that one character.
    EXPECT_EQ(typing.end, caret);
    // Masked, because the report may carry other bits as well.
    EXPECT_EQ(typing.report & REPORT_CARET_LINE, REPORT_CARET_LINE);
    EXPECT_EQ(typing.rebuild, caret);

    // Makes the tag's redraw the first entry. The reference to the typing redraw is no longer
    // valid after this.
    m_layout.m_redraws.clear();
    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Note");
    ASSERT_TRUE(range->ApplyEdit(tag, m_layout));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    // A tag affects the whole paragraph, so the redraw starts at its beginning even though the
    // caret is four characters in.
    EXPECT_EQ(m_layout.m_redraws[0].start, EdgeAt(3, true)->GetPositionText().GetString());
    EXPECT_EQ(m_layout.m_redraws[0].report & REPORT_PARAGRAPH_FORMAT, REPORT_PARAGRAPH_FORMAT);
}

TEST_F(EditRangeApplyTest, TheNumberedEntrySearchIsNeverHandled) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = range->GetPositionText().GetString();
    // Sets the value 1 in argument 0 on the first pass and in argument 1 on the second; both are
    // declined and the caret stays.
    for (int argument : {0, 1}) {
        CCommandMessage message(CODE_ENTRY_FIND, nullptr);
        message.SetInt(argument, 1);
        EXPECT_FALSE(range->ApplyEdit(message, m_layout));
        EXPECT_EQ(std::string(range->GetPositionText().GetString()), before);
    }
}

} // namespace
