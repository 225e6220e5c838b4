#include "block_window_fixture.h"

using ParaBlockHitTest = BlockWindowFixture;

TEST_F(ParaBlockHitTest, AClickBelowTheLastLinePutsTheCaretAtTheEndOfTheLastVisibleLine) {
    struct Case {
        const char* what;
        int place;
        int32_t windowHeight;
        int32_t clickY;
    };
    // The last paragraph with room to spare below it; a window that cuts a paragraph's second line, clicked below.
    for (const Case& c : {Case{"document end", kParagraphs, 6 * m_extent, -6 * m_extent + 10},
                          Case{"window end", 1, m_extent + m_extent / 2, -3 * m_extent + 10}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(c.place), c.windowHeight);
        const auto range = RangeAt(c.place);
        EXPECT_TRUE(m_block->HitTest(*range, *m_state, {100, c.clickY}, false));
        EXPECT_TRUE(IsAtLineEdge(*range, m_block->GetLastVisible(), true));
        EXPECT_EQ(range->IsAtEdge(false), c.place == kParagraphs);
    }
}

TEST_F(ParaBlockHitTest, AClickInALinesBandPlacesTheCaretInThatLine) {
    BuildWindow(*RangeAt(2), 4 * m_extent);
    for (int n = 0; n < 4; ++n) {
        const auto range = RangeAt(1);
        ASSERT_TRUE(m_block->HitTest(*range, *m_state, {10, -n * m_extent - m_extent / 2}, false));
        EXPECT_TRUE(IsOnLine(*range, n)) << n;
    }
}

TEST_F(ParaBlockHitTest, APositionAtALineStartCanBelongToThePreviousLinesEnd) {
    BuildWindow(*RangeAt(1), 6 * m_extent);
    struct Case {
        int line;
        bool preferPrevious;
        // The origin's y of the line found, in lines.
        int foundAt;
    };
    // Line 3 starts the second paragraph: a position there never belongs to the first paragraph's end.
    for (const Case& c : {Case{1, false, 1}, Case{1, true, 0}, Case{3, true, 3}, Case{4, true, 3}}) {
        const auto range = AtLineStart(c.line);
        DevicePoint origin{7, 0};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious)) << c.line;
        EXPECT_EQ(origin.y, -c.foundAt * m_extent) << c.line << (c.preferPrevious ? " previous" : "");
        EXPECT_EQ(origin.x, 7);
        // The cache answers the same the second time.
        origin = {};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious));
        EXPECT_EQ(origin.y, -c.foundAt * m_extent);
        // A new build forgets it.
        BuildWindow(*RangeAt(1), 6 * m_extent);
        origin = {};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious)) << "the old range in the new lines";
        EXPECT_EQ(origin.y, -c.foundAt * m_extent);
    }
}

TEST_F(ParaBlockHitTest, ALineOutsideTheWindowHoldsNoVisiblePosition) {
    BuildWindow(*RangeAt(1), 3 * m_extent + m_extent / 2);
    struct Case {
        int line;
        bool visible;
    };
    // The fourth line begins inside the window but its bottom lies below it; the fifth lies below the window.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        const auto range = AtLineStart(c.line);
        EXPECT_EQ(m_block->IsPositionVisible(*range), c.visible) << c.line;
    }
}
