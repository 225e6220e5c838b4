#include "display_fixture.h"

#include "document/objects/line_metrics.h"

#include <algorithm>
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

// A selection from the middle of the first paragraph's last line to the middle of the third's first inverts the
// part of each line it covers, and nothing of the lines outside it: the second paragraph's lines whole, from the
// line's start to where the next line starts. The stretch drawn before (the caret's place to each line) changes
// nothing of that.
TEST_F(BlockLine, DrawingASelectionInvertsExactlyThePartsOfTheLinesItCovers) {
    const auto start = RangeAt(1, "PARA:19");
    const auto end = RangeAt(3, "PARA:3");
    ASSERT_EQ(HoldingLine(*start), 2);
    ASSERT_EQ(HoldingLine(*end), 6);
    // The x of a range on the line whose top-left corner is `top`.
    const auto xOf = [&](int index, CEditRange& range, DevicePoint top) {
        EXPECT_TRUE(Line(index).GetPositionPoint(range, *m_state, false, top)) << index;
        return top.x;
    };
    struct Case {
        const char* name;
        int place;
        const char* mark;
    };
    const Case cases[] = {
        {"drawn from nowhere", 0, nullptr},
        {"drawn from before the selection", 1, "PARA:3"},
        {"drawn from the selection's start", 1, "PARA:19"},
        {"drawn from after the selection", 3, "PARA:21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caret = c.mark ? RangeAt(c.place, c.mark) : nullptr;
        DevicePoint origin{500, 0};
        for (int index = 0; index < LineCount(); ++index) {
            CBlockLine& line = Line(index);
            const DevicePoint top = origin;
            m_device.m_draws.clear();
            line.DrawRange(*m_state, caret.get(), false, *start, *end, origin, false);
            EXPECT_EQ(origin.y, top.y - line.GetExtent(false)) << index;
            EXPECT_EQ(line.IntersectsRange(*start, *end), index >= 2 && index <= 6) << index;
            std::vector<FixRect> inverted;
            for (const CDrawCall& call : m_device.m_draws) {
                ASSERT_EQ(call.kind, CDrawCall::INVERT_AREA) << index;
                EXPECT_EQ(call.view, Key());
                inverted.push_back({std::min(call.position.x, call.end.x), std::max(call.position.y, call.end.y),
                                    std::max(call.position.x, call.end.x), std::min(call.position.y, call.end.y)});
            }
            if (index < 2 || index > 6) {
                EXPECT_TRUE(inverted.empty()) << index;
                continue;
            }
            CEditRange lineStart(*line.GetStartPosition());
            CEditRange lineEnd(*line.GetEndPosition());
            const int32_t left = xOf(index, index == 2 ? *start : lineStart, top);
            const int32_t right = xOf(index, index == 6 ? *end : lineEnd, top);
            ASSERT_LT(left, right) << index;
            ASSERT_EQ(inverted.size(), 1u) << index;
            // The line's whole band.
            EXPECT_EQ(inverted[0], (FixRect{left, top.y, right, top.y - line.GetExtent(false)})) << index;

            // The words drawn inside the selection lie within the area, the others outside it.
            m_device.m_draws.clear();
            DevicePoint drawAt = top;
            line.Draw(*m_state, drawAt, false, FixRect(), nullptr);
            int words = 0;
            for (const CDrawCall& run : m_device.m_draws) {
                if (run.kind != CDrawCall::RUN)
                    continue;
                int32_t width = 0;
                for (char16_t letter : run.text)
                    width += CTestOutputDevice::GlyphBox(run.font, letter).width;
                const bool inside = left <= run.position.x && run.position.x + width <= right;
                const bool outside = run.position.x + width <= left || right <= run.position.x;
                EXPECT_TRUE(inside || outside) << index << " at " << run.position.x;
                words += inside ? 1 : 0;
            }
            // Four words a line; the selection starts after the tenth word of the first paragraph (the second of
            // its last line) and ends after the second of the third.
            EXPECT_EQ(words, index == 2 || index == 6 ? 2 : 4) << index;
        }
    }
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
