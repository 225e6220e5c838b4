/*
 * Drives CPreviewPaging through steps, scroll codes, the two-page toggle and zoom, and checks the
 * page that results. Each test builds its own object, some through PagingFromThree. The object
 * carries its page, pages shown and zoom from call to call, so the checks within a test depend on
 * the order of the calls before them.
 */
#include "view/preview_paging.h"

#include <gtest/gtest.h>

namespace {

// Three pages numbered from 3, paired by the driver.
CPreviewPaging PagingFromThree(int last = 5) {
    CPreviewPaging paging(3, true);
    paging.SetLastPage(last);
    return paging;
}

TEST(PreviewPagingTest, TwoPagesStartOnThePairsFirstPageNotOnThePageThatWasCurrent) {
    CPreviewPaging paging = PagingFromThree();
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    // Pairs begin on an even page, so 3 moves back to 2, and the range now begins at 2 as well.
    // Next then moves by the two pages shown, from 2 to 4.
    paging.TogglePages();
    EXPECT_EQ(paging.GetPagesShown(), 2);
    EXPECT_EQ(paging.GetCurrentPage(), 2) << "3 shows beside 2";
    EXPECT_EQ(paging.GetFirstPage(), 2);
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 4);
    paging.TogglePages();
    EXPECT_EQ(paging.GetPagesShown(), 1);
    EXPECT_EQ(paging.GetCurrentPage(), 4);
    EXPECT_EQ(paging.GetFirstPage(), 3);

    CPreviewPaging unpaired(3, false);
    unpaired.TogglePages();
    EXPECT_EQ(unpaired.GetCurrentPage(), 3) << "without pairs the page stays";
}

TEST(PreviewPagingTest, WithoutPairsTwoPagesFromTheFirstShowItBesideTheNext) {
    CPreviewPaging paging(1, false);
    paging.SetLastPage(4);
    paging.TogglePages();
    EXPECT_EQ(paging.GetCurrentPage(), 1) << "no page before the first beside it";
    EXPECT_EQ(paging.GetFirstPage(), 1);
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 3) << "4 shows beside 3 already";
    paging.Scroll(CPreviewPaging::TOP, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 1);
    // Zooming in leaves one page, so Next goes from 1 to 2. Without pairs there is no even page to
    // return to on the way out, and 2 stays in front.
    paging.ZoomIn();
    paging.Next();
    paging.ZoomOut();
    EXPECT_EQ(paging.GetCurrentPage(), 2) << "zooming out keeps the page in front";

    CPreviewPaging paired(1, true);
    paired.SetLastPage(4);
    paired.TogglePages();
    EXPECT_EQ(paired.GetCurrentPage(), 0) << "facing pages: page 1 stands on the right";
}

TEST(PreviewPagingTest, StepsStayWithinTheFirstAndLastPage) {
    CPreviewPaging paging = PagingFromThree();
    paging.Previous();
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    paging.Next();
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 5);
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 5);
    paging.Scroll(CPreviewPaging::LINE_DOWN, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 5) << "line down on the last page stays on it";
    paging.Scroll(CPreviewPaging::TOP, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    paging.Scroll(CPreviewPaging::LINE_UP, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    paging.Scroll(CPreviewPaging::BOTTOM, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 5);
}

TEST(PreviewPagingTest, TheScrollBoxChangesThePageOnlyWhenReleased) {
    CPreviewPaging paging = PagingFromThree(40);
    paging.Scroll(CPreviewPaging::THUMB_TRACK, 20);
    EXPECT_EQ(paging.GetCurrentPage(), 3);
    paging.Scroll(CPreviewPaging::THUMB_POSITION, 20);
    EXPECT_EQ(paging.GetCurrentPage(), 20);
    // The position passed with this code is 0; taking it for a page would lose page 20.
    paging.Scroll(CPreviewPaging::END_SCROLL, 0);
    EXPECT_EQ(paging.GetCurrentPage(), 20) << "the end-of-scroll notice changes nothing";
}

TEST(PreviewPagingTest, PageStepsGoATenthOfTheRangeAtLeastThePagesShown) {
    // From 3 to 40 the step is 4, so 3 goes to 7 and 10 back to 6, while 39 stops at 40 instead of
    // 43. A tenth of the short ranges is less than a page, so there one page shown steps by 1 and
    // two step by 2.
    struct Case {
        int last;
        int pagesShown;
        int from;
        int code;
        int expected;
    } const kCases[] = {
        {40, 1, 3, CPreviewPaging::PAGE_DOWN, 7}, {40, 1, 10, CPreviewPaging::PAGE_UP, 6},
        {4, 1, 3, CPreviewPaging::PAGE_DOWN, 4},  {40, 2, 4, CPreviewPaging::PAGE_DOWN, 8},
        {5, 2, 2, CPreviewPaging::PAGE_DOWN, 4},  {40, 1, 39, CPreviewPaging::PAGE_DOWN, 40},
    };
    for (const Case& c : kCases) {
        CPreviewPaging paging = PagingFromThree(c.last);
        // The toggle comes before the positioning because it moves the page itself; the position
        // set afterwards decides where the step starts.
        if (c.pagesShown == 2)
            paging.TogglePages();
        paging.Scroll(CPreviewPaging::THUMB_POSITION, c.from);
        ASSERT_EQ(paging.GetCurrentPage(), c.from);
        paging.Scroll(c.code, 0);
        EXPECT_EQ(paging.GetCurrentPage(), c.expected) << c.last << " " << c.from;
    }
}

TEST(PreviewPagingTest, ZoomingInShowsOnePageAndZoomingOutThePairAgain) {
    CPreviewPaging paging = PagingFromThree();
    paging.TogglePages();
    paging.Next();
    ASSERT_EQ(paging.GetCurrentPage(), 4);
    paging.ZoomIn();
    EXPECT_EQ(paging.GetZoomState(), 1);
    EXPECT_EQ(paging.GetPagesShown(), 1);
    paging.Next();
    EXPECT_EQ(paging.GetCurrentPage(), 5);
    // The second of these two calls finds the zoom at its highest state, 2, and leaves it there,
    // so two steps out reach 0.
    paging.ZoomIn();
    paging.ZoomIn();
    EXPECT_EQ(paging.GetZoomState(), 2);
    paging.ZoomOut();
    paging.ZoomOut();
    EXPECT_EQ(paging.GetZoomState(), 0);
    EXPECT_EQ(paging.GetPagesShown(), 2);
    EXPECT_EQ(paging.GetCurrentPage(), 4) << "5 shows beside 4";
    paging.ZoomOut();
    EXPECT_EQ(paging.GetZoomState(), 0);
    // A click goes round the states instead of stopping at either end. The comma operator runs
    // Click before the state is read.
    for (int expected : {1, 2, 0})
        EXPECT_EQ((paging.Click(), paging.GetZoomState()), expected);
}

} // namespace
