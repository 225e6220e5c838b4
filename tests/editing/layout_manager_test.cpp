/*
 * Takes the layout manager from its state before any layout through repaints, hit tests, caret
 * moves, edits, new window sizes and scrolling. The usual path is FormatAt, which lays the view
 * out from a range and clears the device's recordings and the caret flag, then one call on the
 * manager, then a look at the first visible line, the recorded calls and the flag. A recorded
 * SCROLL_AREA means content moved on the screen, and INVALIDATE_ALL means the whole window is to
 * be repainted. Reading the caret flag clears it, so a second read reports just what happened
 * since the first.
 */
#include "layout_manager_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <functional>
#include <string>
#include <vector>

// The manager's forwarding operations, before and after its first layout.
using LayoutManagerTest = LayoutManagerFixture;

namespace {

// One operation of the manager with the ranges it works on; its answer as a number (false and 0 alike).
struct Operation {
    // Shown by SCOPED_TRACE, so that a failure inside the shared loops tells which operation
    // caused it.
    const char* name;
    // The ranges come by reference and an operation may move them, which is why the loops make new
    // ones for each run.
    std::function<int(CLayoutManager&, CEditRange&, CEditRange&)> run;
};

// Two tests share this table: before a layout each answer must be 0, after one the answers are
// ignored and the busy state is checked. Calls without a result use the comma operator to answer
// 0, so for them the checks on the block, the device and the busy state are what counts.
std::vector<Operation> Operations() {
    // The hit tests need some point to be called with. Its place does not matter, because without
    // a layout the answer must be 0 anyway and with one it is not looked at.
    const auto point = [] {
        DevicePoint at;
        return at;
    };
    return {
        {"DrawRect",
         [](CLayoutManager& m, CEditRange&, CEditRange&) { return m.DrawRect(0, 0, 99999, -99999, nullptr), 0; }},
        {"DrawRange",
         [](CLayoutManager& m, CEditRange& a, CEditRange& b) { return m.DrawRange(nullptr, false, a, b), 0; }},
        {"Refresh", [](CLayoutManager& m, CEditRange&, CEditRange&) { return int(m.Refresh(1, FixRect{})); }},
        {"MoveCaretLeft", [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.MoveCaretLeft(a, false)); }},
        {"MoveCaretRight",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.MoveCaretRight(a, false)); }},
        {"MoveCaretUp", [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.MoveCaretUp(a, 0)); }},
        {"MoveCaretDown", [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.MoveCaretDown(a, 0)); }},
        {"MoveCaretToLineEdge",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.MoveCaretToLineEdge(true, a)); }},
        {"EnsureCaretVisible",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.EnsureCaretVisible(a)); }},
        {"HitTest", [point](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.HitTest(a, point())); }},
        {"HitTestRange",
         [point](CLayoutManager& m, CEditRange& a, CEditRange& b) { return int(m.HitTestRange(a, b, point())); }},
        {"GetPositionPoint",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) {
             // Filled by the call and then dropped; the answer alone goes back to the test.
             DevicePoint at;
             return int(m.GetPositionPoint(a, at));
         }},
        {"GetCaretRect",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) {
             DevicePoint at;
             CBox box;
             return int(m.GetCaretRect(a, at, box));
         }},
        {"GetCaretPlacement",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) {
             DevicePoint at;
             CBox box;
             return int(m.GetCaretPlacement(a, at, box));
         }},
        {"IsPositionVisible",
         [](CLayoutManager& m, CEditRange& a, CEditRange&) { return int(m.IsPositionVisible(a)); }},
        {"GetScrollInfo",
         [](CLayoutManager& m, CEditRange&, CEditRange&) {
             // The outputs start at -1 so that one the manager leaves unset is noticed: all bits
             // of -1 are set, and it stays -1 through the OR below.
             int position = -1;
             int end = -1;
             int total = -1;
             const int estimate = m.GetScrollInfo(position, end, total);
             // The OR is 0 just when the estimate and the three outputs are all 0, so one number
             // covers four values. For example 0 | 0 | -1 | 0 gives -1 and fails the check.
             return estimate | position | end | total;
         }},
        {"GetSingleLineScrollOffset",
         [](CLayoutManager& m, CEditRange&, CEditRange&) { return int(m.GetSingleLineScrollOffset()); }},
        {"HasPendingRedraw", [](CLayoutManager& m, CEditRange&, CEditRange&) { return int(m.HasPendingRedraw()); }},
        {"Scroll a line",
         [](CLayoutManager& m, CEditRange&, CEditRange&) {
             return int(m.Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_LINE_FORWARD, 0));
         }},
        {"Scroll to a position",
         [](CLayoutManager& m, CEditRange&, CEditRange&) {
             return int(m.Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_TO_POSITION, 40));
         }},
        {"UpdateAfterEdit",
         [](CLayoutManager& m, CEditRange& a, CEditRange& b) { return m.UpdateAfterEdit(a, b, 0x40, 0, nullptr), 0; }},
        {"EnsureVisible", [](CLayoutManager& m, CEditRange& a,
                             CEditRange&) { return m.EnsureVisible(a, CParaBlock::REBUILD_ALWAYS), 0; }},
        {"RelayoutCaretOnly", [](CLayoutManager& m, CEditRange& a, CEditRange&) { return m.RelayoutCaretOnly(a), 0; }},
    };
}

} // namespace

// Besides answering 0, an operation must not create the block as a side effect: the layout comes
// from Format. The block is checked after each run, so the entry that broke the rule is the one
// named in the trace.
TEST_F(LayoutManagerTest, BeforeTheFirstFormatEveryOperationAnswersNoAndChangesNothing) {
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        const auto a = RangeAt(2);
        const auto b = RangeAt(3);
        EXPECT_EQ(operation.run(*m_manager, *a, *b), 0);
        EXPECT_EQ(m_manager->GetBlock(), nullptr);
        EXPECT_TRUE(m_device.m_draws.empty());
        EXPECT_FALSE(IsBusy());
    }
    // The flag is not read inside the loop, so this one read covers all the operations before it.
    EXPECT_FALSE(m_manager->TakeCaretDirty());
    // The ranges put on the window's lines stay where they were.
    const auto range = RangeAt(2, "PARA:11");
    // Copied into a string of its own, so that the comparison below is with the text as it was
    // before the three calls.
    const std::string before = range->GetPositionText().GetString();
    m_manager->SetToFirstLine(*range);
    m_manager->SetRangeToFirstLine(*range);
    m_manager->SetRangeToVisibleEdge(*range, true);
    EXPECT_EQ(range->GetPositionText().GetString(), before);
}

TEST_F(LayoutManagerTest, AfterEveryOperationTheMessageServiceIsNoLongerBusy) {
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        // A new layout for each operation keeps the scrolls and rebuilds of one from changing the
        // start of the next.
        FormatAt(*RangeAt(1), 3 * m_extent);
        const auto a = RangeAt(1, "PARA:11");
        // The first range lies in the first paragraph, the second far below the three lines shown,
        // so operations with two ranges meet both a laid out and a distant position.
        const auto b = RangeAt(5);
        operation.run(*m_manager, *a, *b);
        EXPECT_FALSE(IsBusy());
    }
    // Format is not in the table, so its forced form is run here by itself, over the block the
    // last operation left.
    m_manager->Format(Box(5 * m_extent), nullptr, false, true, nullptr, false);
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerTest, ARepaintDrawsTheLinesInTheClipAtTheRememberedOriginAndDirtiesTheCaret) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    m_manager->DrawRect(0, 0, BlockWidth(), -m_extent / 2, nullptr);
    const std::vector<CDrawCall> runs = Calls(CDrawCall::RUN);
    // Needed before the loop, which would pass without a single check if nothing had been drawn.
    ASSERT_FALSE(runs.empty());
    for (const CDrawCall& run : runs)
        EXPECT_EQ(run.position.y, Baseline(0)) << "only the first line meets the clip";
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerTest, HitTestsPlaceTheRangeOnTheLineAtThePoint) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    const auto range = RangeAt(5);
    EXPECT_TRUE(m_manager->HitTest(*range, DevicePoint{0, -m_extent - m_extent / 2}));
    EXPECT_TRUE(IsOnLine(*range, 1));

    // A selection is extended from a point taken against the client box's height and the device's remembered
    // origin, which is (0, 0) here: the block's own y lies one window height lower.
    const auto anchor = RangeAt(1);
    const auto second = RangeAt(5);
    const int32_t height = 3 * m_extent;
    EXPECT_NE(m_manager->HitTestRange(*anchor, *second, DevicePoint{0, -height - 2 * m_extent - m_extent / 2}), 0);
    EXPECT_TRUE(IsOnLine(*second, 2));
}

TEST_F(LayoutManagerTest, APointBeyondTheLastBoxExtendsNothing) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    struct Case {
        const char* what;
        DevicePoint point;
    };
    for (const Case& c :
         {Case{"right of the box", {BlockWidth() + 1, -3 * m_extent - m_extent / 2}}, Case{"above the box", {0, 1}}}) {
        SCOPED_TRACE(c.what);
        const auto anchor = RangeAt(1);
        const auto second = RangeAt(5);
        // An answer of 0 is not enough: the range must also stay where it was, so that a selection
        // keeps its old end.
        const std::string before = second->GetPositionText().GetString();
        EXPECT_EQ(m_manager->HitTestRange(*anchor, *second, c.point), 0);
        EXPECT_EQ(second->GetPositionText().GetString(), before);
    }
}

TEST_F(LayoutManagerTest, RangesArePutOnTheWindowsLines) {
    // Four lines shown from the second paragraph's second line, the last one cut by the window's bottom.
    FormatAt(*RangeAt(2, "PARA:11"), 3 * m_extent + m_extent / 2);
    // The first visible line is read and not taken to be 0, since the lines of the paragraph
    // before the window's top may be laid out too. The expected indices below are counted from it.
    const int first = FirstVisible();
    ASSERT_EQ(LastVisible(), first + 3);
    const auto range = RangeAt(8);
    m_manager->SetToFirstLine(*range);
    EXPECT_TRUE(range->SamePosition(*AtLineStart(first)));
    const auto other = RangeAt(8);
    m_manager->SetRangeToFirstLine(*other);
    EXPECT_TRUE(IsAtLineEdge(*other, first, false));

    // The end of the last visible line; without the cut line, the end of the line before, stepped once on.
    const auto edge = RangeAt(8);
    m_manager->SetRangeToVisibleEdge(*edge, true);
    // The last visible line is first + 3, and its end is the same position as the start of first +
    // 4, so the next line's start serves for the comparison.
    EXPECT_TRUE(edge->SamePosition(*AtLineStart(first + 4)));
    const auto inside = RangeAt(8);
    m_manager->SetRangeToVisibleEdge(*inside, false);
    // Without the cut line first + 3, the last line counted is first + 2. Its end is the start of
    // first + 3, and one step forward from there gives the expected position.
    const auto stepped = AtLineStart(first + 3);
    ASSERT_TRUE(stepped->StepForward(m_state.get()));
    EXPECT_TRUE(inside->SamePosition(*stepped));
}

TEST_F(LayoutManagerTest, ResettingToTheDocumentStartCanGoOnToAPositionDescription) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    const auto target = RangeAt(6, "PARA:11");
    CByteBuffer description;
    ASSERT_TRUE(target->AppendPositionDescription(description));
    // The length is passed so that the copy does not depend on a terminator in the buffer. The
    // string then supplies one for the c_str() call below.
    const std::string text(reinterpret_cast<const char*>(description.GetData()), description.GetLength());

    // Built without a paragraph or mark, so the manager has to place it in the document by itself.
    CEditRange range;
    m_manager->ResetToDocumentStart(range, CCharString(), nullptr);
    EXPECT_TRUE(range.SamePosition(*RangeAt(1)));
    // The same range is used again, now standing at the document's start, and must end at the
    // described position in the sixth paragraph.
    m_manager->ResetToDocumentStart(range, CCharString(text.c_str()), nullptr);
    EXPECT_TRUE(range.SamePosition(*target));
}

// Caret moves through the manager: the block's answers turned into scrolls, rebuilds and retries.
using LayoutManagerCaret = LayoutManagerFixture;

TEST_F(LayoutManagerCaret, RightAtTheLastVisibleLineScrollsOneLineAndEntersTheNextLine) {
    // Lines 0 to 4 shown, the fifth cut by the window's bottom; line 5 lies below it.
    FormatAt(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(LastVisible(), 4);
    const auto range = AtLineEdge(4, true);
    EXPECT_TRUE(m_manager->MoveCaretRight(*range, false));
    EXPECT_TRUE(IsAtLineEdge(*range, 5, false));
    EXPECT_TRUE(m_manager->IsPositionVisible(*range));
    // One call is expected exactly: none would leave the caret out of sight, and two would move
    // the window further than the one line needed.
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u) << "one line scrolled, once";
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerCaret, LeftAtTheFirstVisibleLineScrollsBackAndEntersTheLineBefore) {
    // Laid out for the first paragraph's second line: the line before it, in the same paragraph, lies above.
    FormatAt(*RangeAt(1, "PARA:11"), 3 * m_extent);
    ASSERT_EQ(PlaceOf(FirstVisible()), 1);
    ASSERT_FALSE(Line(FirstVisible()).IsParagraphStart());
    const int first = FirstVisible();
    const auto range = AtLineEdge(first, false);
    EXPECT_TRUE(m_manager->MoveCaretLeft(*range, false));
    EXPECT_EQ(FirstVisible(), first - 1);
    EXPECT_TRUE(IsOnLine(*range, first - 1));
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
}

TEST_F(LayoutManagerCaret, DownAtTheDocumentsLastLineShowsTheCaretAndFails) {
    // Built from the ninth paragraph: its lines and the last paragraph's, the last one cut by the window's bottom.
    FormatAt(*RangeAt(9), 5 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 6);
    ASSERT_EQ(LastVisible(), 5);
    const auto range = AtLineEdge(5, false);
    // Its paragraph drew the caret below the window's bottom edge.
    range->GetParagraph()->SetMarkPoint(range->GetMark(), {0, -m_extent / 2}, 0x8003 | 0x6);
    // Nothing has been painted since the layout, so the test gives the mark its point and box by
    // hand. The box is 300 high, which gives the caret an extent for the manager to bring into
    // view.
    range->GetParagraph()->SetMarkBox(range->GetMark(), {300, 100, 1});
    // False here means that there is no line below, not that nothing happened: the caret keeps its
    // line, but the window still moves to show it. A caller must not skip the caret's redraw
    // because of this answer.
    EXPECT_FALSE(m_manager->MoveCaretDown(*range, 0));
    EXPECT_TRUE(IsOnLine(*range, 5));
    EXPECT_GT(FirstVisible(), 0) << "the window moved to show the caret";
    EXPECT_FALSE(Calls(CDrawCall::SCROLL_AREA).empty());
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerCaret, DownMovesScrollOnlyWhenTheNextLineIsOutOfSight) {
    struct Case {
        const char* what;
        int line;
        size_t scrolls;
    };
    // Lines 0 to 3 fill the window; line 4 begins at its bottom edge.
    for (const Case& c : {Case{"down from the window's last line", 3, 1}, Case{"down inside the window", 1, 0}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 4 * m_extent);
        const auto range = AtLineEdge(c.line, false);
        EXPECT_TRUE(m_manager->MoveCaretDown(*range, 0));
        EXPECT_TRUE(IsOnLine(*range, c.line + 1));
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), c.scrolls);
    }
}

TEST_F(LayoutManagerCaret, UpFromTheFirstVisibleLineScrollsBackALine) {
    FormatAt(*RangeAt(2, "PARA:11"), 3 * m_extent);
    ASSERT_EQ(PlaceOf(0), 2);
    // The layout begins with the second paragraph's own first line, so the line above the window's
    // top exists already. The caret and the top line both go back by one, and the indices do not
    // shift.
    const int first = FirstVisible();
    const auto range = AtLineEdge(first, false);
    EXPECT_TRUE(m_manager->MoveCaretUp(*range, 0));
    EXPECT_EQ(FirstVisible(), first - 1);
    EXPECT_TRUE(IsOnLine(*range, first - 1));
}

TEST_F(LayoutManagerCaret, ACaretOutOfSightIsBroughtIntoViewAndTheWindowInvalidated) {
    struct Case {
        const char* what;
        int move;
    };
    // The horizontal moves take a bool and the vertical ones a number as their second argument, so
    // the table holds a code and the switch below makes the call.
    enum { LEFT, RIGHT, UP, DOWN };
    for (const Case& c : {Case{"left", LEFT}, Case{"right", RIGHT}, Case{"up", UP}, Case{"down", DOWN}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 2 * m_extent);
        // The eighth paragraph is far below the two lines shown, so no move can start from a laid
        // out line.
        const auto range = RangeAt(8);
        bool moved = false;
        switch (c.move) {
        case LEFT:
            moved = m_manager->MoveCaretLeft(*range, false);
            break;
        case RIGHT:
            moved = m_manager->MoveCaretRight(*range, false);
            break;
        case UP:
            moved = m_manager->MoveCaretUp(*range, 0);
            break;
        default:
            moved = m_manager->MoveCaretDown(*range, 0);
        }
        EXPECT_TRUE(moved);
        // The window now begins in the caret's own paragraph and the caret is visible in it, so
        // left and up have not gone on to the seventh paragraph. True here reports that the caret
        // was brought into view.
        EXPECT_EQ(PlaceOf(FirstVisible()), 8);
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerCaret, LineEdgesAnswerWhetherTheLineIsShown) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    const auto shown = AtLineStart(1);
    EXPECT_TRUE(m_manager->MoveCaretToLineEdge(true, *shown));
    EXPECT_TRUE(IsAtLineEdge(*shown, 1, true));
    // A range that is not on a shown line gets false. This differs from the four moves above,
    // which bring such a caret into view and answer true.
    const auto hidden = RangeAt(8);
    EXPECT_FALSE(m_manager->MoveCaretToLineEdge(true, *hidden));
    EXPECT_FALSE(IsBusy());
}

// The redraw after edits: the block's relayout answers turned into rebuilds and ranges brought into view.
class LayoutManagerEdits : public LayoutManagerFixture {
protected:
    // Types the text at the range's mark in the paragraph alone, as the edits do before they ask for the redraw.
    void Type(CEditRange& range, const std::u16string& text) {
        // Each UTF-16 unit goes in as an insertion of its own at the mark, so the next one follows
        // the text already typed. An ASSERT that fails here leaves this helper but not the test
        // that called it.
        for (char16_t c : text) {
            CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
            message.SetPair(0, CValuePair(c, 0));
            int changed = 0;
            ASSERT_TRUE(range.GetParagraph()->EditAtMark(range.GetMark(), message, changed, m_state.get(), nullptr));
        }
    }
    // Whether the window's content moved up or down on the screen.
    bool ScrolledVertically() const {
        // The kind alone does not decide. A SCROLL_AREA call whose second value is 0 has not moved
        // the content up or down and is passed over.
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind == CDrawCall::SCROLL_AREA && call.second != 0)
                return true;
        }
        return false;
    }
};

TEST_F(LayoutManagerEdits, AnEditWhoseRelayoutIsDoneNeitherScrollsNorInvalidates) {
    FormatAt(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    // Taken before the edit: one more character on the same line must make it wider, which shows
    // that the manager measured the line again.
    const int32_t width = Line(1).GetWidth();
    Type(*range, u"x");
    m_manager->UpdateAfterEdit(*range, *range, 0, 0, nullptr);
    EXPECT_GT(Line(1).GetWidth(), width) << "the line was laid out again";
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_FALSE(ScrolledVertically());
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    // This read also clears the flag, so the last check of the test sees what the caret-only
    // relayout raised.
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());

    // The single line repainted in part is completed by the caret-only relayout.
    ASSERT_TRUE(m_manager->HasPendingRedraw());
    // UpdateAfterEdit leaves a redraw open and this call finishes it. The order matters: without
    // the edit before it there would be nothing pending to complete.
    m_manager->RelayoutCaretOnly(*range);
    EXPECT_FALSE(m_manager->HasPendingRedraw());
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerEdits, TheFlagsChooseWhatIsRebuiltAndWhatIsBroughtIntoView) {
    struct Case {
        const char* what;
        // The edited paragraph, and the paragraph of the rebuild range (0: none).
        int edited;
        int rebuildPlace;
        int flags;
        // The paragraph of the first visible line afterwards, and whether the window was invalidated.
        int firstPlace;
        bool invalidated;
    };
    // The window shows the first two paragraphs; paragraphs 7 to 9 are not laid out.
    for (const Case& c :
         {Case{"rebuilt around the range start", 1, 0, CLayoutManager::UPDATE_REBUILD, 1, true},
          Case{"rebuilt around a far range start", 7, 0, CLayoutManager::UPDATE_REBUILD, 7, true},
          Case{"an edit outside the lines shows its start", 7, 0, 0, 7, true},
          Case{"with 0x4000, the rebuild range shown", 7, 9, CLayoutManager::UPDATE_SHOW_REBUILD, 9, true},
          Case{"with 0x4000 and no rebuild range, the end shown", 7, 0, CLayoutManager::UPDATE_SHOW_REBUILD, 8, true},
          Case{"with 0x200, nothing shown", 7, 0, CLayoutManager::UPDATE_NO_SHOW, 1, false},
          Case{"no stale line", 1, 0, CLayoutManager::UPDATE_STALE, 1, false}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 4 * m_extent);
        // The ranges lie in different paragraphs so that the window's top tells which one was
        // used: for an edit in paragraph 7 the start gives 7, the end 8 and the rebuild range 9. A
        // top still in paragraph 1 means none was brought into view.
        const auto start = RangeAt(c.edited);
        const auto end = RangeAt(c.edited + 1);
        // Paragraphs count from 1, so 0 is free to mean no range, and the manager then gets a null
        // pointer.
        const auto rebuild = c.rebuildPlace ? RangeAt(c.rebuildPlace) : nullptr;
        m_manager->UpdateAfterEdit(*start, *end, c.flags, 0, rebuild.get());
        EXPECT_EQ(PlaceOf(FirstVisible()), c.firstPlace);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.invalidated ? 1u : 0u);
        // Raised in every case of the table, also in the two where the window is not invalidated:
        // the caret has to be placed again after an edit even if the lines stay.
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerEdits, LinesNoLongerValidAreLaidOutAgainFromTheRange) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    // A deletion across the second line's start loses that start.
    const auto from = RangeAt(1);
    const auto to = AtLineEdge(1, true);
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    int changed = 0;
    // The paragraph is edited directly and the manager is not told, so the block still holds its
    // old lines when UpdateAfterEdit is called.
    ASSERT_TRUE(from->GetParagraph()->EditBetweenMarks(from->GetMark(), to->GetMark(), message, changed, m_state.get(),
                                                       nullptr));
    // The test depends on this: with valid lines the call below would be just an edit outside the
    // laid out lines.
    ASSERT_FALSE(Line(1).IsValid());
    // The range is in the eighth paragraph, away from the line that was lost, so the new layout
    // must follow the range it is given and not the place of the damage.
    const auto edited = RangeAt(8);
    m_manager->UpdateAfterEdit(*edited, *edited, 0, 0, nullptr);
    EXPECT_EQ(PlaceOf(FirstVisible()), 8);
    EXPECT_TRUE(Block().IsValid());
    EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
}

TEST_F(LayoutManagerEdits, TypingThroughARangeRelaysItsLineOnTheManager) {
    FormatAt(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    const int32_t width = Line(1).GetWidth();
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    // Argument 1 is the number of characters and argument 2 the text, whose own length is given
    // again. The two must agree.
    typed.SetUnsigned(1, 1);
    typed.SetWideString(2, u"x", 1);
    // Handing the manager to ApplyEdit joins the two steps of the earlier test, the change in the
    // paragraph and the redraw, so no UpdateAfterEdit is called here.
    ASSERT_TRUE(range->ApplyEdit(typed, *m_manager));
    EXPECT_GT(Line(1).GetWidth(), width);
    // The line is drawn during the edit itself, which is why the window need not be invalidated.
    EXPECT_FALSE(Calls(CDrawCall::RUN).empty()) << "the change was drawn";
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerEdits, BringingARangeIntoViewRebuildsOnlyWhenItIsNotLaidOut) {
    struct Case {
        const char* what;
        int place;
        int kind;
        bool rebuilt;
    };
    for (const Case& c : {Case{"shown already", 1, CParaBlock::REBUILD_SHOW, false},
                          Case{"not laid out", 8, CParaBlock::REBUILD_SHOW, true},
                          Case{"always rebuilt", 1, CParaBlock::REBUILD_ALWAYS, true}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 2 * m_extent);
        const auto range = RangeAt(c.place);
        // The kind matters for a range that is shown already: REBUILD_SHOW leaves the window
        // alone, while REBUILD_ALWAYS lays it out again. For a range not laid out, REBUILD_SHOW
        // has to rebuild as well.
        m_manager->EnsureVisible(*range, c.kind);
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.rebuilt ? 1u : 0u);
        // The caret flag goes with the rebuild: where the lines stay, the caret on the screen is
        // still right.
        EXPECT_EQ(m_manager->TakeCaretDirty(), c.rebuilt);
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerEdits, TextTypedThroughARangeThatWrapsBelowTheWindowIsScrolledIntoView) {
    // The first paragraph's third line is cut by the window's bottom; the caret stands at its end.
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    const auto range = AtLineEdge(2, true);
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    // The space gives the line a place to break, so the letters after it can go to a line of their
    // own.
    const std::u16string text = u" bbbb";
    typed.SetUnsigned(1, static_cast<unsigned>(text.size()));
    typed.SetWideString(2, text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(range->ApplyEdit(typed, *m_manager));
    EXPECT_EQ(PlaceOf(3), 1) << "the paragraph gained a line";
    EXPECT_TRUE(IsOnLine(*range, 3));
    // The new line starts below the bottom edge, at 3 line heights in a window of 2.5, so the
    // caret can be visible only if the window has moved.
    EXPECT_TRUE(m_manager->IsPositionVisible(*range));
    EXPECT_GT(FirstVisible(), 0) << "the window moved down to the new line";
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());
}

// Laying the view out for its client box: what a new size keeps, and what a rebuild keeps at the window's top.
class LayoutManagerFormat : public LayoutManagerFixture {
protected:
    // The line objects of the block, in order.
    std::vector<const CBlockLine*> Lines() {
        // The pointers are borrowed from the block and serve for comparing addresses. After a
        // rebuild they must not be followed.
        std::vector<const CBlockLine*> lines;
        for (int index = 0; index < LineCount(); ++index)
            lines.push_back(&Line(index));
        return lines;
    }
    // Whether the line holds the start of the third paragraph's second line as its own start.
    bool StartsSecondLineOfThird(int index) {
        // The test for index > 0 comes before the look at index - 1, as && stops at the first
        // false part and there is no line before 0. The line before must be in the same paragraph,
        // which rules out the paragraph's first line.
        return PlaceOf(index) == 3 && index > 0 && PlaceOf(index - 1) == 3 && !Line(index).IsParagraphStart();
    }
};

TEST_F(LayoutManagerFormat, ANewClientBoxKeepsTheLinesOrLaysThemOutAgainKeepingTheTopLine) {
    struct Case {
        const char* what;
        int32_t window;
        int32_t width;
        bool rebuilt;
    };
    // Laid out for the third paragraph's second line, which is the window's top line.
    const int32_t window = 4 * m_extent + m_extent / 2;
    // With the same width and no more height, the lines laid out still serve. More height may need
    // lines that do not exist yet, and another width changes where lines break, so both lay the
    // text out again.
    for (const Case& c :
         {Case{"unchanged", window, BlockWidth(), false},
          Case{"lower, same width", 2 * m_extent + m_extent / 2, BlockWidth(), false},
          Case{"higher", 6 * m_extent, BlockWidth(), true}, Case{"wider", window, BlockWidth() + 100, true},
          Case{"narrower and lower", 2 * m_extent, BlockWidth() - 100, true}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(3, "PARA:11"), window);
        ASSERT_TRUE(StartsSecondLineOfThird(FirstVisible()));
        // Four and a half line heights show four whole lines and a cut one, five in all, so the
        // last is four after the first.
        ASSERT_EQ(LastVisible(), FirstVisible() + 4);
        const CParaBlock* block = m_manager->GetBlock();
        const std::vector<const CBlockLine*> before = Lines();

        // No range is given, so the manager has to take the line to keep from its own block.
        m_manager->Format(Box(c.window, c.width), nullptr, false, false, nullptr, false);
        EXPECT_EQ(m_manager->GetLastBox().height, c.window);
        EXPECT_EQ(m_manager->GetLastBox().width, c.width);
        EXPECT_TRUE(m_device.m_draws.empty()) << "formatting draws nothing";
        EXPECT_EQ(m_manager->TakeCaretDirty(), c.rebuilt);
        if (c.rebuilt) {
            // The paragraph is laid out from its start; its second line stays the window's top line.
            EXPECT_EQ(PlaceOf(0), 3);
            EXPECT_TRUE(Line(0).IsParagraphStart());
            EXPECT_EQ(FirstVisible(), 1);
            EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
            EXPECT_EQ(Block().GetWidth(), c.width);
            EXPECT_EQ(Block().GetDepth(), c.window);
            continue;
        }
        // Every line is kept; only the last visible line follows the window's height.
        EXPECT_EQ(m_manager->GetBlock(), block);
        EXPECT_EQ(Lines(), before);
        EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
        // The division drops the cut half: 4.5 line heights give 4 and 2.5 give 2. That is the
        // count of whole lines, and so the offset of the cut line after them.
        EXPECT_EQ(LastVisible(), FirstVisible() + c.window / m_extent);
    }
}

TEST_F(LayoutManagerFormat, AForcedFormatLaysOutAgainDroppingThePendingUndoStepAndTheMarksPlacements) {
    FormatAt(*RangeAt(3, "PARA:11"), 3 * m_extent);
    CParaCursor cursor = CursorAt(2);
    // Opens an undo step in another paragraph than the caret's, so that the step's end can be seen
    // apart from the caret's placement.
    ASSERT_TRUE(cursor.BeginUndoStep(nullptr, nullptr, nullptr));
    ASSERT_TRUE(cursor.HasUndoStep());
    const auto caret = RangeAt(3, "PARA:11");
    // No paint has placed the mark, so the test stores a point itself. The 0x8000 bit in the flags
    // is the one read back through GetCaretPlacement before and after the format.
    caret->GetParagraph()->SetMarkPoint(caret->GetMark(), {0, -m_extent / 2}, 0x8007);
    DevicePoint point;
    CBox box;
    ASSERT_EQ(m_manager->GetCaretPlacement(*caret, point, box) & 0x8000, 0x8000);

    // The height is the same as before, and an unchanged box alone would keep the lines. It is the
    // fourth argument, true, that forces the new layout.
    m_manager->Format(Box(3 * m_extent), nullptr, false, true, nullptr, false);
    EXPECT_FALSE(cursor.HasUndoStep());
    EXPECT_EQ(m_manager->GetCaretPlacement(*caret, point, box) & 0x8000, 0) << "the placement must be drawn again";
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    // The forced layout too begins with the paragraph's first line and keeps its second at the
    // window's top.
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
}

TEST_F(LayoutManagerFormat, KeepingTheBlockOnlyRemembersTheBox) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    const std::vector<const CBlockLine*> before = Lines();
    // The last argument wins over the two reasons for a rebuild given here, the larger height and
    // the forced flag: the line objects stay the same.
    m_manager->Format(Box(6 * m_extent), nullptr, false, true, nullptr, true);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(m_manager->GetLastBox().height, 6 * m_extent);
    EXPECT_FALSE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerFormat, TheFirstLayoutWithoutARangeStartsAtTheDocumentsStart) {
    m_manager->Format(Box(2 * m_extent), nullptr, false, false, nullptr, false);
    // An ASSERT, because the helpers below reach the lines through the block and would dereference
    // a null pointer.
    ASSERT_NE(m_manager->GetBlock(), nullptr);
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), 1);
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(m_manager->TakeCaretDirty()) << "reading the flag clears it";
}

// Scroll-bar commands through the manager.
using LayoutManagerScroll = LayoutManagerFixture;

TEST_F(LayoutManagerScroll, LinesMoveTheScreenAndPagesInvalidateTheWindow) {
    struct Case {
        const char* what;
        // The scroll code, followed by the expected shift of the top line in lines, negative for
        // back, and the numbers of recorded scrolls and invalidations.
        int code;
        int firstAfter;
        size_t scrolls;
        size_t invalidations;
    };
    // Built from the third paragraph's second line with the first two paragraphs above: line 0 is the first
    // visible line of a window of three lines.
    for (const Case& c : {Case{"a line back", CLayoutManager::SCROLL_LINE_BACK, -1, 1, 0},
                          Case{"a line forward", CLayoutManager::SCROLL_LINE_FORWARD, 1, 1, 0},
                          Case{"a page back", CLayoutManager::SCROLL_PAGE_BACK, -3, 0, 1},
                          Case{"a page forward", CLayoutManager::SCROLL_PAGE_FORWARD, 3, 0, 1}}) {
        SCOPED_TRACE(c.what);
        // The range is the fourth paragraph's start, and three whole lines and a half fit. A page
        // is the three whole lines, so the one cut at the bottom comes to the top when paging
        // forward.
        FormatAt(*RangeAt(4), 3 * m_extent + m_extent / 2);
        const int first = FirstVisible();
        const int place = PlaceOf(first);
        EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, c.code, 0));
        // Lines laid out before the window move the indices: the lines are counted from the old top line.
        int moved = 0;
        // The old top line starts its paragraph, so paragraph and start flag find it again at its
        // new index. If three lines were added in front, it goes from 0 to 3, and a window
        // starting at 0 has moved 0 - 3 = -3.
        for (int index = 0; index < LineCount(); ++index) {
            if (PlaceOf(index) == place && Line(index).IsParagraphStart())
                moved = FirstVisible() - index;
        }
        EXPECT_EQ(moved, c.firstAfter);
        EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), c.scrolls);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.invalidations);
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerScroll, APositionFarBeyondTheLaidLinesRebuildsAndInvalidates) {
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    // Position 500 is far past the laid out lines. It is not refused: the view is laid out anew
    // from the last paragraph.
    EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_TO_POSITION, 500));
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), kParagraphs);
    EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerScroll, APositionAmongTheLaidLinesScrollsWithoutRebuilding) {
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    const CBlockLine* head = &Line(0);
    EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_TO_POSITION, 2));
    EXPECT_EQ(FirstVisible(), 2);
    EXPECT_EQ(&Line(0), head);
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
}

TEST_F(LayoutManagerScroll, TheHorizontalBarScrollsTheDevice) {
    for (const bool scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "the device scrolls" : "nothing to scroll");
        FormatAt(*RangeAt(1), 2 * m_extent);
        m_device.m_scrollsHorizontally = scrolls;
        // Any code and position can stand here, as they are passed on to the device, which records
        // them as mode and first. The answer is false in both passes, so a caller learns of a
        // horizontal scroll from the invalidation and the caret flag.
        EXPECT_FALSE(m_manager->Scroll(0, 3, 120));
        const std::vector<CDrawCall> calls = Calls(CDrawCall::SCROLL_HORIZONTALLY);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].mode, 3);
        EXPECT_EQ(calls[0].first, 120);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), scrolls ? 1u : 0u);
        EXPECT_EQ(m_manager->TakeCaretDirty(), scrolls);
        EXPECT_EQ(FirstVisible(), 0);
    }
}

TEST_F(LayoutManagerScroll, AnUnknownCodeDoesNothing) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    // Code 7 matches none of the vertical commands used above. It must leave no trace: no draw
    // call, no raised flag and no busy message service.
    EXPECT_FALSE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, 7, 0));
    EXPECT_TRUE(m_device.m_draws.empty());
    EXPECT_FALSE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());
}
