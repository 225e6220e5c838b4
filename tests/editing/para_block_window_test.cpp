#include "block_window_fixture.h"

#include <set>

// Ten paragraphs of body text, three lines each.
class ParaBlockWindow : public BlockWindowFixture {
protected:
    void SetWindowHeight(int32_t height) { m_block->SetDepth(height, 0); }
};

TEST_F(ParaBlockWindow, TheRangesLineIsFirstAndTheLastVisibleIsTheFirstToOverflow) {
    const int32_t extent = m_extent;
    struct Case {
        int mode;
        int32_t windowHeight;
        // The first visible line, and the last counted from it.
        int first;
        int visibleAfterFirst;
    };
    // The range stands in the second line of the fourth paragraph: laid out from the paragraph's start it is its
    // second line; from the range's line (mode 4) the first.
    // A line that begins at the window's bottom edge shows nothing and is not visible.
    for (const Case& c : {Case{0, 4 * extent + extent / 2, 1, 4}, Case{0, 4 * extent, 1, 3},
                          Case{0, 4 * extent - 1, 1, 3}, Case{4, 3 * extent + 1, 0, 3}, Case{0, extent / 2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", height " << c.windowHeight);
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        SetWindowHeight(c.windowHeight);
        const auto range = RangeAt(4, "PARA:11");
        Build(*range, c.mode);
        ASSERT_EQ(m_block->GetFirstVisible(), c.first);
        DevicePoint unused;
        EXPECT_TRUE(Line(c.first).ContainsPosition(*range, unused, false));
        EXPECT_EQ(Line(c.first).IsParagraphStart(), c.mode == 0 && c.first == 0);
        EXPECT_EQ(PlaceOf(c.first), 4);
        EXPECT_EQ(m_block->GetLastVisible(), c.first + c.visibleAfterFirst);
    }
}

TEST_F(ParaBlockWindow, ALineTallerThanTheWindowIsTheOnlyVisibleOne) {
    SetWindowHeight(m_extent / 3);
    const auto range = RangeAt(2);
    Build(*range);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(m_block->GetLastVisible(), 0);
    // With partial lines excluded the first visible line still counts.
    CVisibleReport report{true, 0};
    m_block->UpdateLastVisible(&report);
    EXPECT_EQ(m_block->GetLastVisible(), 0);
    EXPECT_EQ(report.usedHeight, m_extent);
}

TEST_F(ParaBlockWindow, APartialLineAtTheBottomCanBeLeftOut) {
    const int32_t extent = m_extent;
    SetWindowHeight(2 * extent + extent / 2);
    Build(*RangeAt(1));
    EXPECT_EQ(m_block->GetLastVisible(), 2);
    CVisibleReport report{true, 0};
    m_block->UpdateLastVisible(&report);
    EXPECT_EQ(m_block->GetLastVisible(), 1);
    EXPECT_EQ(report.usedHeight, 2 * extent);
}

TEST_F(ParaBlockWindow, EveryParagraphNotLaidOutCountsFiveLinesInTheScrollEstimate) {
    const int32_t extent = m_extent;
    SetWindowHeight(4 * extent + extent / 2);
    Build(*RangeAt(4, "PARA:11"));
    // Laid out: paragraphs 4 and 5; visible: the last two lines of the fourth and the third of the fifth.
    ASSERT_EQ(LineCount(), 6);
    EXPECT_EQ(m_block->GetParagraphsBefore(), 3);
    EXPECT_EQ(m_block->GetParagraphsAfter(), 5);
    int position = 0;
    int end = 0;
    int total = 0;
    EXPECT_EQ(m_block->GetScrollInfo(position, end, total), 5 * 8);
    EXPECT_EQ(position, 1 + 5 * 3);
    EXPECT_EQ(end, 5 + 5 * 5);
    EXPECT_EQ(total, 6 + 5 * 8);
}

TEST_F(ParaBlockWindow, ARangeIsAmongTheLaidLinesOnlyBetweenTheirEnds) {
    SetWindowHeight(2 * m_extent);
    Build(*RangeAt(4));
    ASSERT_EQ(LineCount(), 3);
    struct Case {
        int place;
        bool atEnd;
        bool laid;
    };
    for (const Case& c : {Case{3, true, false}, Case{4, false, true}, Case{4, true, true}, Case{5, false, false}}) {
        const auto range = RangeAt(c.place);
        range->SetToEdge(!c.atEnd);
        EXPECT_EQ(m_block->IsRangeInLaidLines(*range), c.laid) << c.place << (c.atEnd ? " end" : " start");
    }
}

// Trimming after scrolling: many lines before and after the window, a small limit.
class ParaBlockTrimming : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 60; ++n)
            Add("Body Text", Words(3));
    }
    // Paragraphs 1 to 20 laid out before the window, the window built at 21, then 22 on to 41.
    void LayOutAround() {
        for (int place = 1; place <= 20; ++place)
            ASSERT_EQ(Append(place), 3) << place;
        m_block->SetDepth(1, 0);
        Build(*RangeAt(21, "PARA:11"));
        ASSERT_EQ(m_block->GetFirstVisible(), 61);
        for (int place = 22; place <= 41; ++place)
            ASSERT_EQ(Append(place), 3) << place;
    }

    // Below the setting's least, so that sixty paragraphs reach it.
    static constexpr int kLimit = 40;
};

TEST_F(ParaBlockTrimming, WholeParagraphsGoAndAMarginOfThirtyLinesStays) {
    LayOutAround();
    const int first = m_block->GetFirstVisible();
    const int last = m_block->GetLastVisible();
    const CBlockLine* firstLine = &Line(first);
    const CBlockLine* lastLine = &Line(last);
    std::set<int> visiblePlaces;
    for (int index = first; index <= last; ++index)
        visiblePlaces.insert(PlaceOf(index));
    CParaCursor cursor = CursorAt(21);
    m_block->TrimLines(cursor, kLimit);

    const int before = m_block->GetFirstVisible();
    const int after = LineCount() - 1 - m_block->GetLastVisible();
    EXPECT_EQ(&Line(m_block->GetFirstVisible()), firstLine);
    EXPECT_EQ(&Line(m_block->GetLastVisible()), lastLine);
    EXPECT_GE(before, CParaBlock::TRIM_MARGIN);
    EXPECT_LT(before, CParaBlock::TRIM_MARGIN + 3) << "one paragraph more would have gone";
    EXPECT_GE(after, CParaBlock::TRIM_MARGIN);
    EXPECT_LT(after, CParaBlock::TRIM_MARGIN + 3);
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(Line(LineCount() - 1).IsParagraphEnd());
    for (int index = m_block->GetFirstVisible(); index <= m_block->GetLastVisible(); ++index)
        EXPECT_TRUE(visiblePlaces.count(PlaceOf(index))) << index;
    EXPECT_EQ(m_block->GetParagraphsBefore(), 20);
}

TEST_F(ParaBlockTrimming, NothingGoesWithinTheLimit) {
    LayOutAround();
    const int count = LineCount();
    CParaCursor cursor = CursorAt(21);
    m_block->TrimLines(cursor, 100);
    EXPECT_EQ(LineCount(), count);
    EXPECT_EQ(m_block->GetFirstVisible(), 61);
}
