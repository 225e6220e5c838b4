#include "layout_manager_fixture.h"

#include "foundation/byte_buffer.h"

#include <functional>
#include <string>
#include <vector>

// The manager's forwarding operations, before and after its first layout.
using LayoutManagerTest = LayoutManagerFixture;

namespace {

// One operation of the manager with the ranges it works on; its answer as a number (false and 0 alike).
struct Operation {
    const char* name;
    std::function<int(CLayoutManager&, CEditRange&, CEditRange&)> run;
};

std::vector<Operation> Operations() {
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
             int position = -1;
             int end = -1;
             int total = -1;
             const int estimate = m.GetScrollInfo(position, end, total);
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
    EXPECT_FALSE(m_manager->TakeCaretDirty());
    // The ranges put on the window's lines stay where they were.
    const auto range = RangeAt(2, "PARA:11");
    const std::string before = range->GetPositionText().GetString();
    m_manager->SetToFirstLine(*range);
    m_manager->SetRangeToFirstLine(*range);
    m_manager->SetRangeToVisibleEdge(*range, true);
    EXPECT_EQ(range->GetPositionText().GetString(), before);
}

TEST_F(LayoutManagerTest, AfterEveryOperationTheMessageServiceIsNoLongerBusy) {
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        FormatAt(*RangeAt(1), 3 * m_extent);
        const auto a = RangeAt(1, "PARA:11");
        const auto b = RangeAt(5);
        operation.run(*m_manager, *a, *b);
        EXPECT_FALSE(IsBusy());
    }
    m_manager->Format(Box(5 * m_extent), nullptr, false, true, nullptr, false);
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerTest, ARepaintDrawsTheLinesInTheClipAtTheRememberedOriginAndDirtiesTheCaret) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    m_manager->DrawRect(0, 0, BlockWidth(), -m_extent / 2, nullptr);
    const std::vector<CDrawCall> runs = Calls(CDrawCall::RUN);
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
        const std::string before = second->GetPositionText().GetString();
        EXPECT_EQ(m_manager->HitTestRange(*anchor, *second, c.point), 0);
        EXPECT_EQ(second->GetPositionText().GetString(), before);
    }
}

TEST_F(LayoutManagerTest, RangesArePutOnTheWindowsLines) {
    // Four lines shown from the second paragraph's second line, the last one cut by the window's bottom.
    FormatAt(*RangeAt(2, "PARA:11"), 3 * m_extent + m_extent / 2);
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
    EXPECT_TRUE(edge->SamePosition(*AtLineStart(first + 4)));
    const auto inside = RangeAt(8);
    m_manager->SetRangeToVisibleEdge(*inside, false);
    const auto stepped = AtLineStart(first + 3);
    ASSERT_TRUE(stepped->StepForward(m_state.get()));
    EXPECT_TRUE(inside->SamePosition(*stepped));
}

TEST_F(LayoutManagerTest, ResettingToTheDocumentStartCanGoOnToAPositionDescription) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    const auto target = RangeAt(6, "PARA:11");
    CByteBuffer description;
    ASSERT_TRUE(target->AppendPositionDescription(description));
    const std::string text(reinterpret_cast<const char*>(description.GetData()), description.GetLength());

    CEditRange range;
    m_manager->ResetToDocumentStart(range, CCharString(), nullptr);
    EXPECT_TRUE(range.SamePosition(*RangeAt(1)));
    m_manager->ResetToDocumentStart(range, CCharString(text.c_str()), nullptr);
    EXPECT_TRUE(range.SamePosition(*target));
}
