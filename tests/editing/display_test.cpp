#include "display_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/line_metrics.h"
#include "document/objects/object_constructors.h"
#include "editing/display_item.h"
#include "editing/display_list.h"
#include "editing/para_block.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A list of n lines and the items in their order.
struct CLines {
    explicit CLines(int n) {
        for (int i = 0; i < n; ++i)
            items.push_back(list.AppendNew(CDisplayList::DISPLAY_LINE));
    }
    CDisplayList list;
    std::vector<CDisplayItem*> items;
};

} // namespace

TEST(DisplayList, OneItemIsWalkedForwardAndBackAgain) {
    CLines lines(1);
    lines.list.Rewind();
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_FALSE(lines.list.Next());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_PAST_END);
    EXPECT_EQ(lines.list.Current(), nullptr);
    ASSERT_TRUE(lines.list.Previous());
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_FALSE(lines.list.Previous());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_BEFORE_FIRST);
}

TEST(DisplayList, NextAfterADeletionYieldsTheSuccessorWithoutSkipping) {
    CLines lines(3);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_AFTER_DELETE);
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[1]);
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[2]);
    EXPECT_EQ(lines.list.GetCount(), 2);
}

TEST(DisplayList, DeletingTheOnlyItemLeavesAnEmptyListBeforeTheFirst) {
    CLines lines(1);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_BEFORE_FIRST);
    EXPECT_EQ(lines.list.GetCount(), 0);
    EXPECT_EQ(lines.list.Current(), nullptr);
    EXPECT_FALSE(lines.list.Next());
    EXPECT_FALSE(lines.list.DeleteCurrent());
    EXPECT_TRUE(lines.list.IsBeforeFirstOrEmpty());
    EXPECT_TRUE(lines.list.IsPastEndOrEmpty());
}

TEST(DisplayList, InsertionsLandBeforeTheCursorOrAtTheEnd) {
    // Deleting the last item leaves the list past its end: an insertion appends.
    CLines lines(2);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_PAST_END);
    CDisplayItem* appended = lines.list.InsertNew(CDisplayList::DISPLAY_LINE);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    EXPECT_EQ(lines.list.Current(), appended);

    // Right after Rewind an insertion becomes the new head.
    lines.list.Rewind();
    CDisplayItem* head = lines.list.InsertNew(CDisplayList::DISPLAY_LINE);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    EXPECT_EQ(lines.list.Current(), head);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_EQ(lines.list.GetCount(), 3);

    // A seek past the last item fails and leaves the cursor where it was.
    EXPECT_FALSE(lines.list.SeekIndex(3));
    EXPECT_EQ(lines.list.GetIndex(), 1);
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
}

TEST(DisplayList, TheFactoryMakesBlocksAndLinesOnly) {
    EXPECT_NE(dynamic_cast<CParaBlock*>(CDisplayList::CreateItem(CDisplayList::DISPLAY_BLOCK).get()), nullptr);
    auto line = CDisplayList::CreateItem(CDisplayList::DISPLAY_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->CanHoldCaret());
    EXPECT_EQ(CDisplayList::CreateItem(2), nullptr);
    CDisplayList list;
    EXPECT_EQ(list.AppendNew(7), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(DisplayItem, VerticalLengthsAreRoundedUpToTheGrid) {
    struct Case {
        int32_t value;
        uint16_t grid;
        int32_t stored;
    };
    for (const Case& c : {Case{13, 4, 16}, Case{12, 4, 12}, Case{13, 0, 13}, Case{1, 3, 3}, Case{0, 5, 0}}) {
        CParaBlock item;
        item.SetHeight(c.value, c.grid);
        item.SetDepth(c.value, c.grid);
        item.SetSpaceAbove(c.value, c.grid);
        item.SetSpaceBelow(c.value, c.grid);
        EXPECT_EQ(item.GetBox(), (CBox{2 * c.stored, 2 * c.stored, 0})) << c.value << " on " << c.grid;
    }
}

TEST(DisplayItem, ExtentIsTheStackedHeightOrTheWidthAcross) {
    CParaBlock item;
    item.SetHeight(10, 0);
    item.SetDepth(3, 0);
    item.SetSpaceAbove(2, 0);
    item.SetSpaceBelow(1, 0);
    item.SetWidth(40);
    EXPECT_EQ(item.GetExtent(false), 16);
    EXPECT_EQ(item.GetExtent(true), 40);
    EXPECT_EQ(item.GetBox(), (CBox{12, 4, 40}));
}

// After any mix of walks, insertions and deletions, seeking an index finds the item that walking from the head
// reaches in as many steps, and the index of the current item is its place.
TEST(DisplayList, SeekingByIndexAgreesWithWalkingFromTheHead) {
    CLines lines(5);
    CDisplayList& list = lines.list;
    uint32_t seed = 7;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(bound));
    };
    // The item that Next reaches after index + 1 steps from the head; the list is left on it.
    const auto walkTo = [&list](int index) {
        list.Rewind();
        for (int i = 0; i <= index; ++i)
            if (!list.Next())
                return static_cast<CDisplayItem*>(nullptr);
        return list.Current();
    };
    for (int step = 0; step < 4000; ++step) {
        switch (next(7)) {
        case 0:
            list.Next();
            break;
        case 1:
            list.Previous();
            break;
        case 2:
            list.DeleteCurrent();
            break;
        case 3:
            list.InsertNew(CDisplayList::DISPLAY_LINE);
            break;
        case 4:
            list.AppendNew(CDisplayList::DISPLAY_LINE);
            break;
        case 5:
            list.Rewind();
            break;
        default:
            list.SeekIndex(next(list.GetCount() + 2) - 1);
            break;
        }
        if (CDisplayItem* current = list.Current()) {
            const int index = list.GetIndex();
            ASSERT_EQ(walkTo(index), current) << "step " << step;
        }
        // Every third step, so that the states a deletion or a walk past the end leaves meet the next operation.
        if (step % 3 != 0)
            continue;
        const int target = next(list.GetCount() + 2) - 1;
        const bool inside = target >= 0 && target < list.GetCount();
        CDisplayItem* sought = list.SeekIndex(target) ? list.Current() : nullptr;
        ASSERT_EQ(sought != nullptr, inside) << "step " << step;
        if (inside) {
            ASSERT_EQ(list.GetIndex(), target);
            ASSERT_EQ(walkTo(target), sought) << "step " << step;
        }
    }
}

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

// The fonts math is drawn in, as the format state selects them from the default style's tags: the letters of math
// in the math face, its colour and the letters' italic, the math alphabets in their own faces, and after an alphabet
// the math font again.
namespace {

// The article style's math colour (red) and the math face; the run option of letters in math italic.
constexpr uint32_t kMathColour = 255;
constexpr const char* kMathFace = "Latin Modern Math";
constexpr int kLetterItalic = 2;

struct ExpectedRun {
    std::u16string text;
    std::string face;
    int style;
    int option;
};

class MathRunFontsTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        DisplayFixture::TearDown();
    }
    // The runs the paragraph's one line draws.
    std::vector<CDrawCall> DrawnRuns(const std::string& body) {
        Add("Body Text", body);
        EXPECT_EQ(Append(m_paragraphs), 1);
        m_device.m_draws.clear();
        DevicePoint origin;
        Line(LineCount() - 1).Draw(*m_state, origin, false, FixRect(), nullptr);
        std::vector<CDrawCall> runs;
        for (const CDrawCall& call : m_device.m_draws)
            if (call.kind == CDrawCall::RUN)
                runs.push_back(call);
        return runs;
    }
};

TEST_F(MathRunFontsTest, LettersAfterAMathAlphabetReturnToTheMathFaceColourAndItalic) {
    const struct {
        const char* body;
        std::vector<ExpectedRun> runs;
    } cases[] = {
        {"$x$", {{u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathrm}{d}x$", {{u"d", "Latin Modern Roman", 0, 0}, {u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathbf}{v}x$", {{u"v", "Latin Modern Roman", 0, 0}, {u"x", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathsf}{A}y$", {{u"A", "Latin Modern Sans", 0, 0}, {u"y", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathit}{ab}y$", {{u"ab", "Latin Modern Roman", 1, 0}, {u"y", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathcal}{L}f$", {{u"L", "Latin Modern Math:script", 0, 0}, {u"f", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathbb}{R}n$", {{u"R", "Latin Modern Math:double-struck", 0, 0}, {u"n", kMathFace, 0, kLetterItalic}}},
        {"$\\QTR{mathfrak}{g}h$", {{u"g", "Latin Modern Math:fraktur", 0, 0}, {u"h", kMathFace, 0, kLetterItalic}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.body);
        const std::vector<CDrawCall> runs = DrawnRuns(each.body);
        ASSERT_EQ(runs.size(), each.runs.size());
        for (size_t n = 0; n < runs.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(runs[n].text == each.runs[n].text);
            EXPECT_EQ(runs[n].face, each.runs[n].face);
            EXPECT_EQ(runs[n].style, each.runs[n].style);
            EXPECT_EQ(runs[n].mode, each.runs[n].option);
            EXPECT_EQ(runs[n].colour, kMathColour);
        }
    }
}

} // namespace
