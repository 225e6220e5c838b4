/*
 * Measures lists and lines against a test output device and compares the boxes cached under KEY
 * with what is drawn, where the caret stands and what a hit test answers. Measuring or laying out
 * fills the cached boxes, and drawing, caret and hit test calls must then agree with them. A line
 * spacing state passed to Measure collects what a list gives to its line: glue, running width and
 * whether anything changed.
 */
#include "layout_fixture.h"
#include "test_objects.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class ListLayoutTest : public LayoutFixture {};

TEST_F(ListLayoutTest, AnEmptySubListIsAStrutDrawnAsItsFrameWithTheCaretInItsMiddle) {
    // Without children, the list can take its size only from the strut.
    CObjectList numerator(NUM, MATH_TEXT_STYLE);
    numerator.Measure(0, m_state, MATH_TEXT_STYLE, nullptr, nullptr, nullptr);
    // The strut of the numerator's script-size font.
    CBox strut;
    m_device.GetStrutBox(strut, KEY, CTestOutputDevice::MakeFont(1, 7), 0);
    EXPECT_EQ(numerator.GetCachedBox(KEY), strut);
    ASSERT_NE(numerator.GetSpacing().GetFirst(), nullptr);
    EXPECT_EQ(numerator.GetSpacing().GetFirst()->natural.GetValue(), 0);

    DevicePoint position{700, 40};
    int32_t skip = 0;
    int32_t remaining = 5000;
    // Draw moves position to the right by the width drawn, while the recorded call keeps the 700
    // from before the move.
    numerator.Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::FRAME_BOX);
    EXPECT_EQ(m_device.m_draws[0].position, (DevicePoint{700, 40})) << "the marker stands on the list's baseline";
    EXPECT_EQ(m_device.m_draws[0].box, strut);
    EXPECT_EQ(position.x, 700 + strut.width);

    // The caret x includes the start of 700, and the halving is integer division: a strut 9 wide
    // would put the caret at 704.
    EXPECT_EQ(numerator.GetCaretX(nullptr, 700, 1, m_state, MATH_TEXT_STYLE, 0), 700 + strut.width / 2);
    // Here x is counted from the list's own left edge, so rightX comes back as half the strut
    // without the 700. Index 0 is the one position an empty list has.
    int32_t x = 10;
    int32_t rightX = 0;
    CBox box;
    std::unique_ptr<CPositionPath> hit = numerator.HitTest(x, nullptr, m_state, 0, 0, rightX, &box);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 0);
    EXPECT_EQ(rightX, strut.width / 2);
    EXPECT_EQ(box, strut);
}

TEST_F(ListLayoutTest, AnEmptyParagraphTakesTheLineBox) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("");
    CLineSpacingState line;
    // The last member of a CBox is its width, so the line box gives the empty paragraph height and
    // depth but no width.
    line.lineBox = CBox{800, 200, 0};
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(paragraph->GetInnerBox(KEY), (CBox{800, 200, 0}));
    EXPECT_TRUE(line.changed);
}

TEST_F(ListLayoutTest, MeasuringARunTwiceHandsTheSameGlueToItsLine) {
    std::unique_ptr<CObjectList> paragraph = Read("aaa $x+y$ aaa");
    // The children are the word, the space and then the math run, which makes the run child 3.
    CDocObject* run = paragraph->GetChild(3);
    ASSERT_EQ(run->GetKind(), MATH);
    CLineSpacingState first;
    run->Measure(0, m_state, paragraph->GetChildStyle(MODE_TEXT), nullptr, &first, nullptr);
    const CBox box = run->GetInnerBox(KEY);
    EXPECT_GT(box.width, 0);
    EXPECT_EQ(run->GetCachedWidth(KEY), box.width);
    // A fresh state holds nothing from the first pass, so the glue found in it must have been
    // handed over again, although the run's box was already valid.
    CLineSpacingState second;
    run->Measure(0, m_state, paragraph->GetChildStyle(MODE_TEXT), nullptr, &second, nullptr);
    EXPECT_EQ(run->GetInnerBox(KEY), box);
    EXPECT_EQ(second.leadingGlue.stretch.GetValue(), first.leadingGlue.stretch.GetValue());
    EXPECT_EQ(second.trailingGlue.natural.GetValue(), first.trailingGlue.natural.GetValue());
    // Valid the second time: its width goes to the line's running width.
    EXPECT_FALSE(second.changed);
    EXPECT_EQ(second.widthBefore, box.width);
}

TEST_F(ListLayoutTest, AMathRunsWidthStopsGrowingPastTwoToTheThirty) {
    CObjectList run(MATH, MATH_TEXT_STYLE);
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<CDocObject> leaf = std::make_unique<CTestLeaf>(WORD, MATH_TEXT_STYLE);
        // Each leaf is 2^29 wide, so two reach 2^30 = 1073741824 and the other four must add
        // nothing. All six would total 3221225472, more than an int32_t can hold. The run is never
        // measured: its width comes from the boxes set here.
        leaf->GetOrCreateBox(KEY)->SetBox(CBox{0, 0, 1 << 29}, 1);
        ASSERT_TRUE(run.InsertChild(leaf, i + 1, nullptr));
    }
    EXPECT_EQ(run.GetCachedWidth(KEY), 1 << 30);
}

TEST_F(ListLayoutTest, ADisplayedListSpacesItsFirstAtomAsAfterAnOrdinary) {
    // Builds the same plus and x in a list of the given kind and returns the width of the plus,
    // which includes its spacing. As the content is equal, a difference can come only from the
    // kind.
    auto measure = [&](int32_t kind) {
        CObjectList list(kind, MATH_TEXT_STYLE);
        std::unique_ptr<CDocObject> plus = std::make_unique<CSpecChar>(u'+', ATOM_BIN, MATH_TEXT_STYLE);
        list.InsertChild(plus, 1, nullptr);
        list.AppendContentOf(*Read("x"), nullptr, false);
        list.Measure(0, m_state, MATH_TEXT_STYLE, nullptr, nullptr, nullptr);
        return list.GetChild(1)->GetCachedWidth(KEY);
    };
    EXPECT_GT(measure(DISPLAYED), measure(NUM));
}

TEST_F(ListLayoutTest, HitTestsAndCaretXAgreeWithTheDrawnPositions) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa $x+y$ aaa aaa $z$ aaa aaa aaa");
    // The six words alone need more than four word widths, so the paragraph must break at least
    // once.
    CTestLineLayout layout(*paragraph, m_state, 4 * WordWidth(3));
    ASSERT_GE(layout.LayoutAll(), 2);
    // A start other than 0 keeps device positions apart from offsets within the line; X0 is
    // subtracted before the two are compared.
    constexpr int32_t X0 = 1000;
    for (int n = 0; n < layout.GetLineCount(); ++n) {
        m_device.m_draws.clear();
        const int32_t endX = layout.DrawLine(n, DevicePoint{X0, 0});
        EXPECT_EQ(endX - X0, layout.GetBox(n).width) << n;
        // The leaves of the line in drawing order, each with the path before it.
        struct Leaf {
            CDocObject* object;
            std::unique_ptr<CPositionPath> before;
        };
        std::vector<Leaf> leaves;
        // A start path's index is the position before the line's first child, hence the + 1.
        // Starts at 0 and 5 give children 1 to 5 to the first line. This relies on lines breaking
        // between the paragraph's own children.
        const int first = layout.GetStart(n).GetIndex() + 1;
        const int last = n + 1 < layout.GetLineCount() ? layout.GetStart(n + 1).GetIndex() : paragraph->GetChildCount();
        for (int i = first; i <= last; ++i) {
            CDocObject* child = paragraph->GetChild(i);
            if (!child->IsList()) {
                leaves.push_back({child, std::make_unique<CPositionPath>(paragraph.get(), i - 1)});
                continue;
            }
            for (int j = 1; j <= child->GetChildCount(); ++j) {
                // The outer index names the run itself and the deeper one the position inside it:
                // the first leaf of a run at child 3 gets 3, then 0.
                auto path = std::make_unique<CPositionPath>(paragraph.get(), i);
                path->SetDeeper(std::make_unique<CPositionPath>(child, j - 1));
                leaves.push_back({child->GetChild(j), std::move(path)});
            }
        }
        // With invisible characters hidden, spaces draw nothing: the draws are the words' and characters'.
        std::erase_if(leaves, [](const Leaf& leaf) { return leaf.object->GetKind() == SPACE; });
        // Draws and leaves are paired by index below, so the counts must match first.
        ASSERT_EQ(m_device.m_draws.size(), leaves.size()) << n;
        for (size_t k = 0; k < leaves.size(); ++k) {
            const CCachedBox* record = leaves[k].object->FindBox(KEY);
            // A special character is drawn shifted from the left of its box. With a shift of 10, a
            // draw at 1130 belongs to a box starting at offset 120.
            const int32_t shift = leaves[k].object->GetKind() == SPECCHAR ? record->GetExtra1() : 0;
            const int32_t drawn = m_device.m_draws[k].position.x - shift - X0;
            const int32_t caret = paragraph->GetPositionOffset(m_state, &layout.GetStart(n), leaves[k].before.get()).x;
            EXPECT_EQ(caret, drawn) << n << " " << k;
            if (leaves[k].object->GetKind() != WORD)
                continue;
            // Just inside a word's start the hit answers the position before it; near its end the one after it.
            int32_t x = drawn + 1;
            int32_t rightX = 0;
            std::unique_ptr<CPositionPath> hit =
                paragraph->HitTest(x, &layout.GetStart(n), m_state, 0, 0, rightX, nullptr);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(paragraph->GetPositionOffset(m_state, &layout.GetStart(n), hit.get()).x, drawn) << n << " " << k;
            const int32_t width = leaves[k].object->GetCachedWidth(KEY);
            // The last unit inside the word: one drawn at 200 and 60 wide is probed at 259 and
            // must answer 260. Offsets are compared instead of paths, so any path landing on that
            // x passes.
            x = drawn + width - 1;
            rightX = 0;
            hit = paragraph->HitTest(x, &layout.GetStart(n), m_state, 0, 0, rightX, nullptr);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(paragraph->GetPositionOffset(m_state, &layout.GetStart(n), hit.get()).x, drawn + width)
                << n << " " << k;
        }
    }
}

} // namespace
