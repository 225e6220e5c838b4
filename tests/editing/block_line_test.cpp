#include "display_fixture.h"

#include "document/objects/line_metrics.h"

#include <vector>

// A body text paragraph laid out in three lines, and its neighbours.
class BlockLine : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 3; ++n)
            Add("Body Text", Words(3));
        for (int place = 1; place <= 3; ++place)
            ASSERT_EQ(Append(place), 3) << place;
    }
    // The lines of the second paragraph.
    static constexpr int FIRST = 3;
    static constexpr int LAST = 5;

    bool Contains(int index, const CEditRange& range) {
        DevicePoint unused;
        return Line(index).ContainsPosition(range, unused, false);
    }
    // The index of the only line that holds the range, -1 for none or several.
    int HoldingLine(const CEditRange& range) {
        int found = -1;
        for (int index = 0; index < LineCount(); ++index) {
            if (Contains(index, range))
                found = found < 0 ? index : -2;
        }
        return found < 0 ? -1 : found;
    }
};

TEST_F(BlockLine, EachPositionLiesInExactlyOneLineAndTheParagraphsEndInItsLast) {
    const auto end = RangeAt(2);
    ASSERT_TRUE(end->SetToEdge(false));
    EXPECT_EQ(HoldingLine(*end), LAST);
    const auto start = RangeAt(2);
    EXPECT_EQ(HoldingLine(*start), FIRST);
    // The start of a line belongs to that line, not to the end of the one before.
    for (int index = FIRST + 1; index <= LAST; ++index) {
        const CEditRange atLine(*Line(index).GetStartPosition());
        EXPECT_EQ(atLine.GetParagraph(), Line(index).GetParagraph());
        EXPECT_EQ(HoldingLine(atLine), index);
        // At a line start inside the paragraph is on that line, not before it.
        EXPECT_FALSE(atLine.IsAtOrBeforePosition(*Line(index).GetStartPosition()));
        EXPECT_FALSE(atLine.IsBeforeLineStart(*Line(index).GetStartPosition()));
        EXPECT_TRUE(atLine.IsAtOrBeforePosition(*Line(index + 1).GetStartPosition()));
    }
}

TEST_F(BlockLine, PlacingTheCaretAtAnXIsKeptWithinTheLine) {
    // The first line of a body text paragraph stands at its first indent.
    CBlockLine& line = Line(FIRST);
    ASSERT_GT(line.GetXOffset(), 0);
    const CEditRange lineStart(*line.GetStartPosition());
    auto lineEnd = RangeAt(2);
    line.MoveCaretToLineEdge(true, *lineEnd, *m_state);

    // Left of the line the paragraph is given x 0: the line's start; right of it the width: the line's end.
    auto range = RangeAt(1);
    ASSERT_TRUE(line.PlaceCaretAtX(*range, *m_state, line.GetXOffset() / 2));
    EXPECT_EQ(range->GetParagraph(), line.GetParagraph()) << "the range moves into the line's paragraph";
    EXPECT_TRUE(range->SamePosition(lineStart));
    DevicePoint point;
    CBox box;
    range->GetParagraph()->GetMarkGeometry(range->GetMark(), point, box);
    EXPECT_EQ(point.x, 0);

    ASSERT_TRUE(line.PlaceCaretAtX(*range, *m_state, line.GetXOffset() + line.GetWidth() + 5000));
    EXPECT_TRUE(range->SamePosition(*lineEnd));
    EXPECT_TRUE(Contains(FIRST, *range));
}

TEST_F(BlockLine, AStepThatLeavesTheLineLeavesTheRangeWhereItWas) {
    CBlockLine& line = Line(FIRST);
    auto range = RangeAt(2);
    line.MoveCaretToLineEdge(true, *range, *m_state);
    const CEditRange before(*range);
    bool cannotStep = true;
    bool forward = false;
    // Right from the line's end: into the next line.
    EXPECT_EQ(line.MoveCaretRight(*range, *m_state, cannotStep, forward, false), 1);
    EXPECT_FALSE(cannotStep);
    EXPECT_TRUE(forward);
    EXPECT_TRUE(range->SamePosition(before));
    // Left: within the line.
    EXPECT_EQ(line.MoveCaretLeft(*range, *m_state, cannotStep, forward, false), 0);
    EXPECT_FALSE(range->SamePosition(before));
    EXPECT_TRUE(Contains(FIRST, *range));
    EXPECT_FALSE(forward);
}

TEST_F(BlockLine, ALineWhoseHeightChangesInPlaceIsDrawnWhole) {
    CBlockLine& line = Line(FIRST + 1);
    const CBox box = line.GetBox();
    struct Case {
        uint16_t grid;
        bool heightChanges;
    };
    // The same grid keeps the box; a coarse one rounds the height and depth up.
    for (const Case& c : {Case{0, false}, Case{997, true}}) {
        CLineRelayout out;
        std::unique_ptr<CDisplayPosition> end;
        EXPECT_EQ(line.RelayoutInPlace(*m_state, m_block->GetWidth(), c.grid, out, end), 1) << c.grid;
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(end->Equals(*Line(FIRST + 2).GetStartPosition()));
        EXPECT_EQ(line.GetBox() != box, c.heightChanges) << c.grid;
        if (c.heightChanges) {
            EXPECT_EQ(out.widthBefore, 0);
            EXPECT_EQ(out.widthAfter, 0);
        }
    }
    CLineRelayout out;
    std::unique_ptr<CDisplayPosition> end;
    EXPECT_EQ(Line(LAST).RelayoutInPlace(*m_state, m_block->GetWidth(), 0, out, end), 0) << "the paragraph's last";
    EXPECT_TRUE(Line(LAST).IsParagraphEnd());
    EXPECT_EQ(CBlockLine().RelayoutInPlace(*m_state, 100, 0, out, end), 1) << "a line without positions";
}

TEST_F(BlockLine, DrawingASelectionInvertsOnlyTheLinesItMeets) {
    // From the middle of the first paragraph's last line to the middle of the third's first.
    const auto start = RangeAt(1, "PARA:19");
    const auto end = RangeAt(3, "PARA:3");
    ASSERT_EQ(HoldingLine(*start), 2);
    ASSERT_EQ(HoldingLine(*end), 6);
    m_device.m_draws.clear();
    DevicePoint origin;
    std::vector<int> inverted;
    for (int index = 0; index < LineCount(); ++index) {
        const size_t calls = m_device.m_draws.size();
        const DevicePoint top = origin;
        Line(index).DrawRange(*m_state, nullptr, false, *start, *end, origin, false);
        EXPECT_EQ(origin.y, top.y - Line(index).GetExtent(false)) << index;
        EXPECT_EQ(Line(index).IntersectsRange(*start, *end), index >= 2 && index <= 6) << index;
        for (size_t n = calls; n < m_device.m_draws.size(); ++n) {
            const CDrawCall& call = m_device.m_draws[n];
            ASSERT_EQ(call.kind, CDrawCall::INVERT_AREA) << index;
            EXPECT_EQ(call.view, Key());
            // Within the line's band.
            EXPECT_LE(std::max(call.position.y, call.end.y), top.y) << index;
            EXPECT_GE(std::min(call.position.y, call.end.y), top.y - Line(index).GetExtent(false)) << index;
            inverted.push_back(index);
        }
    }
    // The lines that hold the ends invert their part of the selection, in the order drawn.
    ASSERT_FALSE(inverted.empty());
    EXPECT_EQ(inverted.front(), 2);
    EXPECT_EQ(inverted.back(), 6);
}

TEST_F(BlockLine, ARangeMovesToALineStartInTheLinesParagraph) {
    auto range = RangeAt(1);
    const CDisplayPosition& start = *Line(FIRST + 1).GetStartPosition();
    EXPECT_GT(range->SetToLineStart(start, Line(FIRST + 1).GetEndPosition()), 0);
    EXPECT_EQ(range->GetParagraph(), Line(FIRST + 1).GetParagraph());
    EXPECT_TRUE(range->SamePosition(CEditRange(start)));
    EXPECT_TRUE(range->IsOnLine(start, Line(FIRST + 1).GetEndPosition()));
    EXPECT_FALSE(range->IsBeforeLineStart(start));
    EXPECT_TRUE(range->IsBeforeLineStart(*Line(FIRST + 2).GetStartPosition()));
    // A range in an earlier paragraph lies before every line of a later one.
    EXPECT_TRUE(RangeAt(1)->IsAtOrBeforePosition(start));
    EXPECT_FALSE(RangeAt(3)->IsAtOrBeforePosition(start));
}
