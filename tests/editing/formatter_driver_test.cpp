/*
 * Lays a document out into pages with a formatter driver, draws them on a recording device and
 * compares the letters drawn and the page boxes with what the document and page style call for.
 * The page style is set first, then MakeDriver builds the driver, and GoToPage or DrawPage moves
 * it from page to page. Joining the letters of successive pages and comparing them with
 * DocumentLetters shows at once whether a page break lost or repeated text. Boxes are in
 * hundredths of a point with y growing upward, while the style's margins and distances are in
 * points. The last tests put a short range of text through a picture driver in the same way.
 */
#include "page_fixture.h"

#include "editing/document_adaptor.h"
#include "editing/page_context.h"
#include "editing/page_editor.h"
#include "editing/picture_driver.h"

#include <gtest/gtest.h>

namespace {

using PrintDriverTest = PageFixture;

TEST_F(PrintDriverTest, EveryLineIsDrawnOnExactlyOnePage) {
    // The second round numbers the pages from 3, so a page count mistaken for a page number shows
    // up: three pages starting at 3 end at 5.
    for (int first : {1, 3}) {
        m_style.m_firstPage = first;
        MakeDriver();
        std::string printed;
        int page = first;
        // Before the text's end is reached GetLastPage gives NO_LAST_PAGE, which has to compare at
        // or above a page number for this loop to run. The limit of 20 pages ends the test if no
        // last page is ever found.
        for (; page < first + 20 && m_driver->GetLastPage() >= page; ++page) {
            const std::string letters = DrawPage(page);
            EXPECT_FALSE(letters.empty()) << page;
            printed += letters;
        }
        EXPECT_GE(page - first, 3) << "the document fills several pages";
        // The loop leaves page one past the last page drawn, hence the subtraction.
        EXPECT_EQ(m_driver->GetLastPage(), page - 1) << "the pages counted are the pages drawn";
        EXPECT_EQ(m_driver->GetPageContext()->GetLastPageLaidOut(), page - 1)
            << "the editor is told the last page laid out by its number, as it is told the page under way";
        EXPECT_EQ(printed, DocumentLetters()) << "no line lost or repeated where a page ends; first page " << first;
    }
}

TEST_F(PrintDriverTest, GoingBackAndForthGivesThePagesTheSameStarts) {
    MakeDriver();
    const std::string third = DrawPage(3);
    // The starts are read after page 3 was reached, when the two pages before it have been laid
    // out as well.
    const std::string starts[] = {StartOf(1), StartOf(2), StartOf(3)};
    for (const std::string& start : starts)
        EXPECT_FALSE(start.empty());
    EXPECT_NE(starts[1], starts[2]);
    const std::string first = DrawPage(1);
    // A position of 0 means that page 1's letters are a prefix of the document's, which is
    // stronger than being found somewhere in it.
    EXPECT_EQ(DocumentLetters().find(first), 0u) << "page 1 shows the document's start";
    EXPECT_EQ(DrawPage(3), third);
    EXPECT_EQ(StartOf(1), starts[0]);
    EXPECT_EQ(StartOf(2), starts[1]);
    EXPECT_EQ(StartOf(3), starts[2]);
    const std::string second = DrawPage(2);
    // Page 2 must continue at the very letter where page 1 stopped, even though it was drawn after
    // going to page 3 and back.
    EXPECT_EQ(DocumentLetters().substr(first.size(), second.size()), second);
}

TEST_F(PrintDriverTest, TheLastPageIsKnownOnceTheTextEndsAndNoPageFollowsIt) {
    MakeDriver();
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE) << "the text goes on";
    int page = 1;
    // A refused GoToPage ends the walk, so page keeps the number of the last page that could be
    // reached.
    while (page < 20 && m_driver->GoToPage(page + 1, &m_loop, false))
        ++page;
    // Tells a walk ended by the text's end from one cut off by the limit, where the checks below
    // would mean nothing.
    ASSERT_LT(page, 20);
    EXPECT_EQ(m_driver->GetLastPage(), page);
    EXPECT_FALSE(m_driver->GoToPage(page + 1, &m_loop, false));
    // A jump several pages past the end is refused like a single step, and neither moves the
    // driver.
    EXPECT_FALSE(m_driver->GoToPage(page + 3, &m_loop, false));
    EXPECT_EQ(m_driver->GetCurrentPage(), page) << "the driver stays on the last page";
    EXPECT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    // Page 1 was reachable just above, so the refusal comes from the null loop and not from the
    // page number.
    EXPECT_FALSE(m_driver->GoToPage(1, nullptr, true)) << "no page without a page loop";
}

TEST_F(PrintDriverTest, TextAddedOnTheLastPageMakesItNoLongerTheLast) {
    MakeDriver();
    int last = 1;
    while (last < 20 && m_driver->GoToPage(last + 1, &m_loop, false))
        ++last;
    ASSERT_EQ(m_driver->GetLastPage(), last);
    EXPECT_TRUE(m_driver->UpdatePage(last, &m_loop, false)) << "nothing changed: still the last page";
    EXPECT_EQ(m_driver->GetLastPage(), last);

    constexpr int kAdded = 8;
    // Numbering goes on from kParagraphs, so the document's letters stay those of one unbroken
    // series and DocumentLetters can be asked for the longer length.
    for (int place = kParagraphs; place < kParagraphs + kAdded; ++place)
        Add("Body Text", ParagraphText(place));
    // The same call returned true before the paragraphs were added. Now the page's text runs on
    // past it, and the known last page has to be forgotten or the next GoToPage would be refused.
    EXPECT_FALSE(m_driver->UpdatePage(last, &m_loop, false));
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
    EXPECT_TRUE(m_driver->GoToPage(last + 1, &m_loop, false)) << "the added text goes on to a new page";
    EXPECT_EQ(DrawAllPages(), DocumentLetters(kParagraphs + kAdded));
}

TEST_F(PrintDriverTest, APageUpdatedOnAnotherSizeIsFollowedByPagesLaidOutAfresh) {
    // Both margins of 10 points.
    constexpr int32_t kMargins = 200 * kMargin;
    // The first case shrinks the text area to three quarters without force. The second keeps the
    // page size and relies on force to have the page laid out again.
    struct Case {
        int32_t pageHeight;
        bool force;
    } const kCases[] = {{kTextHeight * 3 / 4 + kMargins, false}, {kTextHeight + kMargins, true}};
    for (const Case& c : kCases) {
        // Restores the full height, since the case before may have left the sheet shorter.
        m_loop.drawRect.top = kTextHeight + kMargins;
        MakeDriver();
        // Going to page 3 first gives page 2 a record, so its absence after the update shows that
        // it was dropped.
        ASSERT_TRUE(m_driver->GoToPage(3, &m_loop, false));
        const FixRect before = m_driver->GetPageBox(1);
        m_loop.drawRect.top = c.pageHeight;
        EXPECT_TRUE(m_driver->UpdatePage(1, &m_loop, c.force));
        const FixRect after = m_driver->GetPageBox(1);
        EXPECT_EQ(after.top - after.bottom, c.pageHeight - kMargins);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(m_driver->FindPageRecord(2), nullptr) << "the next page starts where the updated one now ends";
        EXPECT_EQ(DrawAllPages(), DocumentLetters()) << c.pageHeight;
    }
}

// Page 1's start is obtained in two ways, through GoToPage and through the editor's own
// InitialLayout with the driver's page context. The second MakeDriver keeps the first result from
// being read again.
TEST_F(PrintDriverTest, TheFirstLayoutOfTheEditorTellsThePageWhereItsTextBegins) {
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    const std::string attached = StartOf(1);
    ASSERT_FALSE(attached.empty());
    MakeDriver();
    m_driver->GetEditor()->InitialLayout(&m_device, nullptr, m_driver->GetPageContext(), true);
    EXPECT_EQ(StartOf(1), attached);
}

TEST_F(PrintDriverTest, ATwoPagePreviewShowsThePageBeforeTheFirstBesideIt) {
    // The start page is the first page rounded down to an even number: 1 gives 0, 2 stays 2 and 5
    // gives 4. With a first page of 2 nothing stands before it, so shownBefore equals the first
    // page.
    struct Case {
        int firstPage;
        int startPage;
        int shownBefore;
    } const kCases[] = {{1, 0, 0}, {2, 2, 2}, {5, 4, 4}};
    for (const Case& c : kCases) {
        m_style.m_firstPage = c.firstPage;
        MakeDriver();
        EXPECT_EQ(m_driver->GetStartPage(nullptr), c.startPage) << c.firstPage;
        m_loop.firstPage = c.firstPage + 1;
        EXPECT_EQ(m_driver->GetStartPage(&m_loop), c.firstPage + 1) << "the first page asked for";
        // The three pages before the first are tried. For a first page of 5 these are 2, 3 and 4,
        // and 4 alone counts as laid out; for 2 none does.
        for (int page = c.firstPage - 3; page < c.firstPage; ++page)
            EXPECT_EQ(m_driver->IsPageLaidOut(page), page == c.shownBefore) << c.firstPage << " " << page;
        EXPECT_FALSE(m_driver->IsPageLaidOut(c.firstPage));
        ASSERT_TRUE(m_driver->GoToPage(c.firstPage + 1, &m_loop, false));
        EXPECT_TRUE(m_driver->IsPageLaidOut(c.firstPage + 1));
        EXPECT_FALSE(m_driver->IsPageLaidOut(c.firstPage + 2));
        if (c.shownBefore < c.firstPage) {
            // The page shown before the first is blank.
            ASSERT_TRUE(m_driver->GoToPage(c.shownBefore, &m_loop, false));
            // Clears what earlier calls recorded, so an empty list proves that the blank page drew
            // nothing although DrawPage succeeds.
            m_device.m_draws.clear();
            EXPECT_TRUE(m_driver->DrawPage(m_loop.drawRect));
            EXPECT_TRUE(m_device.m_draws.empty());
        }
    }
    // The base driver keeps to the style's first page, 5 after the last case, though the loop
    // still asks for 6.
    const CFormatterDriver base(nullptr, nullptr, m_device, nullptr, 0, m_style, CPathName(), nullptr, 0);
    EXPECT_EQ(base.GetStartPage(&m_loop), m_style.m_firstPage);
}

TEST_F(PrintDriverTest, InTheAlternateModeATwoPagePreviewStartsOnTheFirstPage) {
    m_style.m_firstPage = 3;
    MakeDriver();
    m_driver->SetAlternateMode(true);
    EXPECT_EQ(m_driver->GetStartPage(nullptr), 3);
    // With two pages side by side, page 3 would be moved to 2 to begin a pair; the alternate mode
    // leaves odd and even pages where they are.
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 2), 3);
    EXPECT_EQ(m_driver->AdjustPageFlags(6, true, 2), 6);
    EXPECT_FALSE(m_driver->IsPageLaidOut(2)) << "no page before the first shows beside it";
    m_driver->SetAlternateMode(false);
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 2), 2);
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 1), 3);
    EXPECT_EQ(m_driver->AdjustPageFlags(3, false, 2), 3) << "printing shows no pairs";
    // Leaving the mode is enough for page 2 to count as laid out again, with no page visited in
    // between.
    EXPECT_TRUE(m_driver->IsPageLaidOut(2));
}

TEST_F(PrintDriverTest, MirroredMarginsChangePlacesOnEvenPages) {
    m_style.m_left = 72;
    m_style.m_right = 36;
    m_style.m_mirrored = true;
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(2, &m_loop, false));
    // Page 1 keeps the style's sides: 72 points on the left are 7200 units. On page 2 the 36
    // points come to the left as 3600 and the 7200 go to the right.
    EXPECT_EQ(m_driver->GetPageBox(1).left, 7200);
    EXPECT_EQ(m_driver->GetPageBox(2).left, 3600) << "an even page has the right margin on the left";
    EXPECT_EQ(m_driver->GetPageBox(2).right, m_loop.drawRect.right - 7200);
}

TEST_F(PrintDriverTest, UnprintableMarginsComeOffThePageStyles) {
    m_loop.unprintableLeft = 400;
    m_loop.unprintableTop = 1500;
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    const FixRect box = m_driver->GetPageBox(1);
    // The style's margin of 1000 less the 400 the device cannot print leaves 600. At the top 1000
    // less 1500 would be negative, so it becomes 0 and the box starts at the sheet's edge.
    EXPECT_EQ(box.left, 600);
    EXPECT_EQ(box.top, m_loop.drawRect.top) << "a margin never goes below 0";
}

TEST_F(PrintDriverTest, PagesWithoutHeadersHaveNoHeaderOrFooterAreas) {
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(2, &m_loop, false));
    const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->header, nullptr);
    EXPECT_EQ(record->footer, nullptr);
    const FixRect box = m_driver->GetPageBox(2);
    // With no header or footer to make room for, the box is the sheet less the margins of 1000
    // units at top and bottom.
    EXPECT_EQ(box.top, m_loop.drawRect.top - 1000);
    EXPECT_EQ(box.bottom, 1000);
    m_device.m_draws.clear();
    EXPECT_TRUE(m_driver->DrawPage(m_loop.drawRect));
    EXPECT_FALSE(DrawnLetters().empty());
}

TEST_F(PrintDriverTest, AHeaderTallerThanTheTopMarginShrinksTheBody) {
    m_style.m_flags = CPageStyle::FLAG_EVERY_PAGE;
    m_style.m_headers[CPageStyle::KIND_EVERY].Assign((ParagraphItem("hdra") + ParagraphItem("hdrb")).c_str());
    m_style.m_headerDistance[CPageStyle::KIND_EVERY] = 5;
    MakeDriver();
    std::string printed;
    int page = 1;
    for (; page < 20 && m_driver->GetLastPage() >= page; ++page) {
        const std::string letters = DrawPage(page);
        // The two header paragraphs have four letters each, so the first eight letters are the
        // header's and are cut off before the body is compared with the document.
        ASSERT_EQ(letters.substr(0, 8), "hdrahdrb") << "the header is drawn first on page " << page;
        printed += letters.substr(8);
    }
    EXPECT_EQ(printed, DocumentLetters()) << "the smaller body still loses no line";

    const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->header, nullptr);
    EXPECT_EQ(record->footer, nullptr);
    const CFormatterDriver::PageArea& header = *record->header;
    EXPECT_GT(header.height, 1000) << "the header is taller than the top margin";
    EXPECT_FALSE(header.start.IsEmpty()) << "the header's editor told where its text begins";
    // The header's distance of 5 points is 500 units. Added to a height above 1000 it exceeds the
    // top margin, so this sum and not the margin sets where the body begins.
    const int32_t total = header.height + 500;
    EXPECT_EQ(header.origin.y, m_loop.drawRect.top - 500) << "the header stands at its distance from the top";
    const FixRect box = m_driver->GetPageBox(1);
    EXPECT_EQ(box.top, m_loop.drawRect.top - total) << "the body starts below the header";
    EXPECT_EQ(box.bottom, 1000);

    // The header's runs lie in the header's area.
    m_driver->GoToPage(1, &m_loop, false);
    // The printing loop ended on the last page, so the driver was sent back to page 1; the list is
    // emptied so that the runs examined are that page's.
    m_device.m_draws.clear();
    ASSERT_TRUE(m_driver->DrawPage(m_loop.drawRect));
    int headerRuns = 0;
    for (const CDrawCall& call : m_device.m_draws) {
        if (call.kind == CDrawCall::RUN && call.text.find(u"hdr") != std::u16string::npos) {
            ++headerRuns;
            EXPECT_LT(call.position.y, header.origin.y);
            EXPECT_GT(call.position.y, header.origin.y - header.height);
        }
    }
    // Without a header run the position checks above would pass by never being made.
    EXPECT_GE(headerRuns, 1);
}

TEST_F(PrintDriverTest, FootersOfOddAndEvenPagesFollowThePages) {
    m_style.m_flags = CPageStyle::FLAG_ODD_EVEN;
    m_style.m_footers[CPageStyle::KIND_ODD].Assign(ParagraphItem("odda").c_str());
    m_style.m_footers[CPageStyle::KIND_EVEN].Assign(ParagraphItem("evna").c_str());
    MakeDriver();
    // Page 2 comes round again after page 3, which shows that the footer follows the page number
    // and not the order of drawing.
    for (int page : {1, 2, 3, 2}) {
        const std::string letters = DrawPage(page);
        const std::string footer = page % 2 ? "odda" : "evna";
        // The footer is drawn last, so it is read from the end. With fewer than four letters the
        // unsigned subtraction would wrap and substr would throw.
        ASSERT_GE(letters.size(), 4u);
        EXPECT_EQ(letters.substr(letters.size() - 4), footer) << page;
        const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(page);
        ASSERT_NE(record->footer, nullptr);
        EXPECT_EQ(record->header, nullptr);
        EXPECT_EQ(record->footer->origin.y, m_driver->GetPageBox(page).bottom)
            << "a footer taller than the bottom margin lifts the body's bottom to its top";
    }
}

// Letters past z are doubled: page 26 is z, 27 is aa and 28 is bb, not ab.
TEST_F(PrintDriverTest, AFootersPageFieldShowsEachPagesNumberInTheStylesNumbering) {
    struct Case {
        const char* numbering;
        int firstPage;
        const char* numbers[3];
    } const kCases[] = {
        {"Roman", 1, {"I", "II", "III"}},
        {"alph", 26, {"z", "aa", "bb"}},
        {"arabic", 9, {"9", "10", "11"}},
    };
    for (const Case& c : kCases) {
        m_style.SetNumbering(c.numbering);
        m_style.m_firstPage = c.firstPage;
        m_style.m_flags = CPageStyle::FLAG_EVERY_PAGE;
        m_style.m_footers[CPageStyle::KIND_EVERY].Assign(ParagraphItem("page \\PAGEFIELDA ").c_str());
        MakeDriver();
        // The middle page is drawn first and the first page after it, so a field that counted
        // drawings instead of reading the page would show a wrong number.
        for (int i : {1, 0, 2}) {
            const int page = c.firstPage + i;
            DrawPage(page);
            std::string glyphs;
            for (const CDrawCall& call : m_device.m_draws) {
                // The field's number is recorded as glyph calls, which keeps it apart from the
                // word before it and the body's text.
                if (call.kind == CDrawCall::GLYPH)
                    glyphs.append(call.text.begin(), call.text.end());
            }
            EXPECT_EQ(glyphs, c.numbers[i]) << c.numbering << " " << page;
        }
    }
}

using PictureDriverTest = PageFixture;

TEST_F(PictureDriverTest, ARangeIsDrawnInsideTheTextAreaAndNotInTheMargins) {
    CPictureDriver driver(m_content.get(), nullptr, m_style, CPathName(), m_device, 0, 0);
    // The page rectangle is given before Attach, which lays the text out and already knows the
    // last page when it returns.
    driver.SetPageRect(m_loop.drawRect);
    ASSERT_TRUE(driver.Attach(CCharString("pica picb picc")));
    ASSERT_NE(driver.GetAdaptor(), nullptr);
    EXPECT_EQ(driver.GetLastPage(), 1) << "the range fits one page";
    m_device.m_draws.clear();
    ASSERT_TRUE(driver.DrawPage(m_loop.drawRect));
    // The spaces of the attached text are absent here because letters alone are compared.
    EXPECT_EQ(DrawnLetters(), "picapicbpicc");
    const FixRect text = driver.GetPageBox(1);
    EXPECT_EQ(text.left, 1000);
    EXPECT_EQ(text.top, m_loop.drawRect.top - 1000);
    for (const CDrawCall& call : m_device.m_draws) {
        if (call.kind != CDrawCall::RUN)
            continue;
        EXPECT_GE(call.position.x, text.left);
        EXPECT_LT(call.position.x, text.right);
        EXPECT_LT(call.position.y, text.top);
        EXPECT_GT(call.position.y, text.bottom);
    }
    // The adaptor's key leads to an editor table in the content, so the attached range is
    // registered there while the driver lives.
    CEditController* key = driver.GetAdaptor()->GetContentKey();
    EXPECT_NE(m_content->GetEditorTable(key), nullptr);
}

TEST_F(PictureDriverTest, WithoutADocumentThereIsNoPicture) {
    m_device.m_document = nullptr;
    CPictureDriver driver(nullptr, nullptr, m_style, CPathName(), m_device, 0, 0);
    EXPECT_FALSE(driver.Attach(CCharString("pica")));
    m_device.m_draws.clear();
    // Drawing after a refused Attach must be harmless: it finds nothing to show and records no
    // call.
    driver.DrawPage(m_loop.drawRect);
    EXPECT_TRUE(m_device.m_draws.empty());
}

} // namespace
