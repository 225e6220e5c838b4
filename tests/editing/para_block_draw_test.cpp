#include "block_window_fixture.h"

#include "editing/page_context.h"

#include <algorithm>

using ParaBlockDraw = BlockWindowFixture;

namespace {

// The page context of a formatter that lays pages out and stops at their ends.
class PagesContext : public CPageContext {
public:
    bool IsPageMode() const override { return true; }
    bool BuildsPages() const override { return true; }
    void RaiseWidestLine(int32_t) override {}
    void SetTextEnded() override {}
};

} // namespace

TEST_F(ParaBlockDraw, ARepaintBelowTheLastLineDrawsNothing) {
    // Two paragraphs are all the document has left: the window reaches far below them.
    BuildWindow(*RangeAt(kParagraphs - 1), 20 * m_extent);
    const int count = LineCount();
    ASSERT_EQ(count, 6);
    DevicePoint origin;
    m_block->Draw(*m_state, origin, false, FixRect{0, -6 * m_extent, BlockWidth(), -20 * m_extent}, nullptr);
    EXPECT_TRUE(m_device.m_draws.empty());
    EXPECT_EQ(LineCount(), count);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(m_block->GetLastVisible(), count - 1);
    EXPECT_EQ(origin.y, -20 * m_extent) << "the origin moves past the block";
}

TEST_F(ParaBlockDraw, ARepaintOfOneLinesBandDrawsThatLineFromTheClipsLeftEdge) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const int32_t width = BlockWidth();
    // The whole second line, for comparison.
    DevicePoint origin;
    m_block->Draw(*m_state, origin, false, FixRect{0, -m_extent - 1, width, -2 * m_extent + 1}, nullptr);
    const std::vector<CDrawCall> whole = Calls(CDrawCall::RUN);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(Calls(CDrawCall::FILL_BOX).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::FILL_BOX)[0].position.y, Baseline(1));
    for (const CDrawCall& run : whole)
        EXPECT_EQ(run.position.y, Baseline(1));

    // From the middle of the line: only what lies right of the clip's left edge.
    m_device.m_draws.clear();
    const int32_t left = width / 2;
    origin = {};
    m_block->Draw(*m_state, origin, false, FixRect{left, -m_extent - 1, width, -2 * m_extent + 1}, nullptr);
    const std::vector<CDrawCall> part = Calls(CDrawCall::RUN);
    ASSERT_FALSE(part.empty());
    EXPECT_LT(part.size(), whole.size());
    EXPECT_EQ(Calls(CDrawCall::FILL_BOX).size(), 1u) << "one line only";
    // What is drawn is the tail of the whole line, in place; what is left out lies left of the clip.
    const size_t skipped = whole.size() - part.size();
    for (size_t n = 0; n < part.size(); ++n) {
        EXPECT_EQ(part[n].position.x, whole[skipped + n].position.x);
        EXPECT_EQ(part[n].text, whole[skipped + n].text);
        EXPECT_EQ(part[n].position.y, Baseline(1));
    }
    EXPECT_LT(whole[skipped].position.x, left + 1) << "the drawing begins at the clip's left edge";
    EXPECT_GE(whole[skipped].position.x + static_cast<int32_t>(whole[skipped].text.size()) *
                                              CTestOutputDevice::GlyphBox(whole[skipped].font, 'a').width,
              left);
}

TEST_F(ParaBlockDraw, APageThatStopsAtPageEndsLeavesALineCrossingItsBottomOut) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    struct Case {
        bool pages;
        size_t lines;
    };
    // The clip's bottom cuts the third line.
    for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
        m_device.m_draws.clear();
        PagesContext pages;
        DevicePoint origin;
        m_block->Draw(*m_state, origin, false, FixRect{0, 0, BlockWidth(), -2 * m_extent - m_extent / 2},
                      c.pages ? &pages : nullptr);
        EXPECT_EQ(Calls(CDrawCall::FILL_BOX).size(), c.lines) << (c.pages ? "pages" : "window");
    }
}
