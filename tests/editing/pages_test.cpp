/*
 * Lays out a document of numbered paragraphs into pages and compares the letters drawn with the
 * letters of the document, so that text lost, repeated or put in the wrong place shows up. The
 * print tests set the style and page loop first, then call MakeDriver, then go to pages, draw them
 * or update them; the driver keeps a record of each page's start, box, header and footer along the
 * way. The picture and page editor tests work on smaller texts held in tables beside the document,
 * which must disappear with their owner. The remaining tests check the style and driver rules that
 * need no layout.
 */
#include "page_fixture.h"

#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/formatter_driver.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/page_editor.h"
#include "editing/page_style.h"
#include "editing/picture_driver.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/recording_document_host.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using PrintDriverTest = PageFixture;

// Joining the letters of all pages and comparing them with the whole document catches both a line
// dropped at a page end and one drawn twice. Starting at 3 as well as 1 shows that page numbers
// are not mistaken for a count of pages.
TEST_F(PrintDriverTest, EveryLineIsDrawnOnExactlyOnePage) {
    for (int first : {1, 3}) {
        m_style.m_firstPage = first;
        MakeDriver();
        std::string printed;
        int page = first;
        // The last page is unknown until the text ends, and NO_LAST_PAGE has to compare as no
        // smaller than a page number for this loop to begin. The bound of 20 pages stops a layout
        // that never reaches the end.
        for (; page < first + 20 && m_driver->GetLastPage() >= page; ++page) {
            const std::string letters = DrawPage(page);
            EXPECT_FALSE(letters.empty()) << page;
            printed += letters;
        }
        EXPECT_GE(page - first, 3) << "the document fills several pages";
        EXPECT_EQ(m_driver->GetLastPage(), page - 1) << "the pages counted are the pages drawn";
        EXPECT_EQ(m_driver->GetPageContext()->GetLastPageLaidOut(), page - 1)
            << "the editor is told the last page laid out by its number, as it is told the page under way";
        EXPECT_EQ(printed, DocumentLetters()) << "no line lost or repeated where a page ends; first page " << first;
    }
}

// Page starts are remembered, so going back must neither move them nor change what a page shows.
TEST_F(PrintDriverTest, GoingBackAndForthGivesThePagesTheSameStarts) {
    MakeDriver();
    // Going straight to page 3 has to pass through pages 1 and 2, since a page starts where the
    // one before it ends. That is why all three starts can be read right after this.
    const std::string third = DrawPage(3);
    const std::string starts[] = {StartOf(1), StartOf(2), StartOf(3)};
    for (const std::string& start : starts)
        EXPECT_FALSE(start.empty());
    EXPECT_NE(starts[1], starts[2]);
    const std::string first = DrawPage(1);
    EXPECT_EQ(DocumentLetters().find(first), 0u) << "page 1 shows the document's start";
    EXPECT_EQ(DrawPage(3), third);
    EXPECT_EQ(StartOf(1), starts[0]);
    EXPECT_EQ(StartOf(2), starts[1]);
    EXPECT_EQ(StartOf(3), starts[2]);
    // Page 2 is reached last, from page 3, and its letters must follow directly on page 1's in the
    // document.
    const std::string second = DrawPage(2);
    EXPECT_EQ(DocumentLetters().substr(first.size(), second.size()), second);
}

TEST_F(PrintDriverTest, TheLastPageIsKnownOnceTheTextEndsAndNoPageFollowsIt) {
    MakeDriver();
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE) << "the text goes on";
    int page = 1;
    // GoToPage returns false when no such page exists, so the loop ends with page on the last one
    // that could be reached. Only that failed step, or the text's end met on the way, makes the
    // last page known.
    while (page < 20 && m_driver->GoToPage(page + 1, &m_loop, false))
        ++page;
    ASSERT_LT(page, 20);
    EXPECT_EQ(m_driver->GetLastPage(), page);
    EXPECT_FALSE(m_driver->GoToPage(page + 1, &m_loop, false));
    // Asking for a page further past the end fails in the same way as asking for the next one.
    EXPECT_FALSE(m_driver->GoToPage(page + 3, &m_loop, false));
    EXPECT_EQ(m_driver->GetCurrentPage(), page) << "the driver stays on the last page";
    EXPECT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    EXPECT_FALSE(m_driver->GoToPage(1, nullptr, true)) << "no page without a page loop";
}

// A known last page is only as good as the text it was found with. Updating that page must drop
// the knowledge when the text now runs past it, or the added paragraphs would never be reached.
TEST_F(PrintDriverTest, TextAddedOnTheLastPageMakesItNoLongerTheLast) {
    MakeDriver();
    int last = 1;
    // Walks to the end first, because the test needs a driver that already knows its last page.
    while (last < 20 && m_driver->GoToPage(last + 1, &m_loop, false))
        ++last;
    ASSERT_EQ(m_driver->GetLastPage(), last);
    EXPECT_TRUE(m_driver->UpdatePage(last, &m_loop, false)) << "nothing changed: still the last page";
    EXPECT_EQ(m_driver->GetLastPage(), last);

    constexpr int kAdded = 8;
    // The new paragraphs go on numbering from kParagraphs, so the expected letters are simply
    // those of a longer document.
    for (int place = kParagraphs; place < kParagraphs + kAdded; ++place)
        Add("Body Text", ParagraphText(place));
    // UpdatePage returned true for the unchanged page above; here it returns false, as the page
    // laid out afresh is no longer the end of the text.
    EXPECT_FALSE(m_driver->UpdatePage(last, &m_loop, false));
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
    EXPECT_TRUE(m_driver->GoToPage(last + 1, &m_loop, false)) << "the added text goes on to a new page";
    EXPECT_EQ(DrawAllPages(), DocumentLetters(kParagraphs + kAdded));
}

TEST_F(PrintDriverTest, APageUpdatedOnAnotherSizeIsFollowedByPagesLaidOutAfresh) {
    // Both margins of 10 points.
    constexpr int32_t kMargins = 200 * kMargin;
    // The first case makes the page shorter without forcing, so the change of size alone must lead
    // to a new layout. The second keeps the size and forces it.
    struct Case {
        int32_t pageHeight;
        bool force;
    } const kCases[] = {{kTextHeight * 3 / 4 + kMargins, false}, {kTextHeight + kMargins, true}};
    for (const Case& c : kCases) {
        // The page starts at full height in both cases, as the loop below leaves its own height
        // behind in m_loop.
        m_loop.drawRect.top = kTextHeight + kMargins;
        MakeDriver();
        // Pages up to 3 are laid out first, so that there is a record of page 2 for the update of
        // page 1 to throw away.
        ASSERT_TRUE(m_driver->GoToPage(3, &m_loop, false));
        const FixRect before = m_driver->GetPageBox(1);
        m_loop.drawRect.top = c.pageHeight;
        EXPECT_TRUE(m_driver->UpdatePage(1, &m_loop, c.force));
        const FixRect after = m_driver->GetPageBox(1);
        // The page's bottom is at 0, so drawRect.top is its height. Taking off both margins leaves
        // the text's height: three quarters of kTextHeight in the first case, the whole of it in
        // the second.
        EXPECT_EQ(after.top - after.bottom, c.pageHeight - kMargins);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(m_driver->FindPageRecord(2), nullptr) << "the next page starts where the updated one now ends";
        EXPECT_EQ(DrawAllPages(), DocumentLetters()) << c.pageHeight;
    }
}

// A page's start must be recorded by the same route whether the driver goes to the page or the
// editor is laid out directly. The second driver never calls GoToPage, so its start can come only
// from the page context handed to InitialLayout.
TEST_F(PrintDriverTest, TheFirstLayoutOfTheEditorTellsThePageWhereItsTextBegins) {
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    const std::string attached = StartOf(1);
    ASSERT_FALSE(attached.empty());
    MakeDriver();
    m_driver->GetEditor()->InitialLayout(&m_device, nullptr, m_driver->GetPageContext(), true);
    EXPECT_EQ(StartOf(1), attached);
}

// Pages are shown in pairs that begin on an even page. A first page of 5 therefore starts the
// preview at 4, and a first page of 1 at 0, while a first page of 2 is already even and needs no
// page before it.
TEST_F(PrintDriverTest, ATwoPagePreviewShowsThePageBeforeTheFirstBesideIt) {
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
        // A page asked for by the loop is taken as it is and not moved to an even one: with a
        // first page of 2 the loop asks for 3 and gets 3.
        EXPECT_EQ(m_driver->GetStartPage(&m_loop), c.firstPage + 1) << "the first page asked for";
        // Looks at the three pages below the first. Only the one shown beside it counts as laid
        // out; for a first page of 2 there is none, since shownBefore is then the first page
        // itself.
        for (int page = c.firstPage - 3; page < c.firstPage; ++page)
            EXPECT_EQ(m_driver->IsPageLaidOut(page), page == c.shownBefore) << c.firstPage << " " << page;
        EXPECT_FALSE(m_driver->IsPageLaidOut(c.firstPage));
        // Going to the second page lays out the first as well, but nothing beyond the page asked
        // for.
        ASSERT_TRUE(m_driver->GoToPage(c.firstPage + 1, &m_loop, false));
        EXPECT_TRUE(m_driver->IsPageLaidOut(c.firstPage + 1));
        EXPECT_FALSE(m_driver->IsPageLaidOut(c.firstPage + 2));
        if (c.shownBefore < c.firstPage) {
            // The page shown before the first is blank.
            ASSERT_TRUE(m_driver->GoToPage(c.shownBefore, &m_loop, false));
            m_device.m_draws.clear();
            // Drawing a blank page succeeds and sends nothing to the device, so a caller cannot
            // tell it from a filled page by the result.
            EXPECT_TRUE(m_driver->DrawPage(m_loop.drawRect));
            EXPECT_TRUE(m_device.m_draws.empty());
        }
    }
    // A plain CFormatterDriver ignores the loop's page. After the last case the style's first page
    // is 5 and the loop asks for 6, so the two answers can be told apart.
    const CFormatterDriver base(nullptr, nullptr, m_device, nullptr, 0, m_style, CPathName(), nullptr, 0);
    EXPECT_EQ(base.GetStartPage(&m_loop), m_style.m_firstPage);
}

// The alternate mode turns off the pairing of pages, and turning it off again brings the pairing
// back on the same driver, without a new layout in between.
TEST_F(PrintDriverTest, InTheAlternateModeATwoPagePreviewStartsOnTheFirstPage) {
    m_style.m_firstPage = 3;
    MakeDriver();
    m_driver->SetAlternateMode(true);
    EXPECT_EQ(m_driver->GetStartPage(nullptr), 3);
    // In this mode page 3 stays 3 even for a preview of two pages. Below, with the mode off, the
    // same arguments give 2.
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 2), 3);
    EXPECT_EQ(m_driver->AdjustPageFlags(6, true, 2), 6);
    EXPECT_FALSE(m_driver->IsPageLaidOut(2)) << "no page before the first shows beside it";
    m_driver->SetAlternateMode(false);
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 2), 2);
    // The page moves to an even one only when both conditions hold: a preview, and two pages side
    // by side. One page, or no preview, leaves 3 as it is.
    EXPECT_EQ(m_driver->AdjustPageFlags(3, true, 1), 3);
    EXPECT_EQ(m_driver->AdjustPageFlags(3, false, 2), 3) << "printing shows no pairs";
    EXPECT_TRUE(m_driver->IsPageLaidOut(2));
}

// The style's margins are in points and the boxes in hundredths of a point, so 72 becomes 7200 and
// 36 becomes 3600.
TEST_F(PrintDriverTest, MirroredMarginsChangePlacesOnEvenPages) {
    m_style.m_left = 72;
    m_style.m_right = 36;
    m_style.m_mirrored = true;
    MakeDriver();
    // Going to page 2 leaves records of both pages, so an odd and an even box can be compared from
    // one layout.
    ASSERT_TRUE(m_driver->GoToPage(2, &m_loop, false));
    EXPECT_EQ(m_driver->GetPageBox(1).left, 7200);
    EXPECT_EQ(m_driver->GetPageBox(2).left, 3600) << "an even page has the right margin on the left";
    EXPECT_EQ(m_driver->GetPageBox(2).right, m_loop.drawRect.right - 7200);
}

// The part of the sheet that the device cannot print already counts towards the margin. On the
// left 1000 less 400 leaves 600; at the top 1000 less 1500 would be -500 and is held at 0.
TEST_F(PrintDriverTest, UnprintableMarginsComeOffThePageStyles) {
    m_loop.unprintableLeft = 400;
    m_loop.unprintableTop = 1500;
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    const FixRect box = m_driver->GetPageBox(1);
    EXPECT_EQ(box.left, 600);
    EXPECT_EQ(box.top, m_loop.drawRect.top) << "a margin never goes below 0";
}

TEST_F(PrintDriverTest, PagesWithoutHeadersHaveNoHeaderOrFooterAreas) {
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(2, &m_loop, false));
    // The page has a record of its own even when neither area exists, so a null header or footer
    // means there is no such area, not that the page was never laid out.
    const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->header, nullptr);
    EXPECT_EQ(record->footer, nullptr);
    const FixRect box = m_driver->GetPageBox(2);
    EXPECT_EQ(box.top, m_loop.drawRect.top - 1000);
    EXPECT_EQ(box.bottom, 1000);
    m_device.m_draws.clear();
    EXPECT_TRUE(m_driver->DrawPage(m_loop.drawRect));
    EXPECT_FALSE(DrawnLetters().empty());
}

// The room a header needs is its height plus its distance from the top. When that is more than the
// top margin, the body's top moves down to make way, and the pages then hold less text each.
TEST_F(PrintDriverTest, AHeaderTallerThanTheTopMarginShrinksTheBody) {
    m_style.m_flags = CPageStyle::FLAG_EVERY_PAGE;
    m_style.m_headers[CPageStyle::KIND_EVERY].Assign((ParagraphItem("hdra") + ParagraphItem("hdrb")).c_str());
    m_style.m_headerDistance[CPageStyle::KIND_EVERY] = 5;
    MakeDriver();
    std::string printed;
    int page = 1;
    for (; page < 20 && m_driver->GetLastPage() >= page; ++page) {
        const std::string letters = DrawPage(page);
        // The check must stop the test here, because substr(8) below throws when a page has drawn
        // fewer than 8 letters.
        ASSERT_EQ(letters.substr(0, 8), "hdrahdrb") << "the header is drawn first on page " << page;
        printed += letters.substr(8);
    }
    EXPECT_EQ(printed, DocumentLetters()) << "the smaller body still loses no line";

    const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->header, nullptr);
    // The flag puts footers in use too, but the footer text was left unset, and no area is made
    // for it.
    EXPECT_EQ(record->footer, nullptr);
    const CFormatterDriver::PageArea& header = *record->header;
    EXPECT_GT(header.height, 1000) << "the header is taller than the top margin";
    EXPECT_FALSE(header.start.IsEmpty()) << "the header's editor told where its text begins";
    // The distance of 5 points is 500 units. The header's top edge lies that far below the page's
    // top, and its bottom edge, at height plus 500, is where the body begins.
    const int32_t total = header.height + 500;
    EXPECT_EQ(header.origin.y, m_loop.drawRect.top - 500) << "the header stands at its distance from the top";
    const FixRect box = m_driver->GetPageBox(1);
    EXPECT_EQ(box.top, m_loop.drawRect.top - total) << "the body starts below the header";
    EXPECT_EQ(box.bottom, 1000);

    // The header's runs lie in the header's area.
    m_driver->GoToPage(1, &m_loop, false);
    // The loop above ended on the last page, so the driver has gone back to page 1; its earlier
    // draws are cleared so that only this page's runs are looked at.
    m_device.m_draws.clear();
    ASSERT_TRUE(m_driver->DrawPage(m_loop.drawRect));
    int headerRuns = 0;
    // Positions grow upwards, so a run inside the header lies below its origin and above the
    // origin less its height. Body runs are passed over by looking for the header's own letters.
    for (const CDrawCall& call : m_device.m_draws) {
        if (call.kind == CDrawCall::RUN && call.text.find(u"hdr") != std::u16string::npos) {
            ++headerRuns;
            EXPECT_LT(call.position.y, header.origin.y);
            EXPECT_GT(call.position.y, header.origin.y - header.height);
        }
    }
    // Without this the loop would pass even if no header had been drawn.
    EXPECT_GE(headerRuns, 1);
}

TEST_F(PrintDriverTest, FootersOfOddAndEvenPagesFollowThePages) {
    m_style.m_flags = CPageStyle::FLAG_ODD_EVEN;
    m_style.m_footers[CPageStyle::KIND_ODD].Assign(ParagraphItem("odda").c_str());
    m_style.m_footers[CPageStyle::KIND_EVEN].Assign(ParagraphItem("evna").c_str());
    MakeDriver();
    // Page 2 comes up twice, the second time after an odd page, to show that the footer is chosen
    // by the page being drawn and not kept from the one before.
    for (int page : {1, 2, 3, 2}) {
        const std::string letters = DrawPage(page);
        const std::string footer = page % 2 ? "odda" : "evna";
        ASSERT_GE(letters.size(), 4u);
        // The footer is drawn after the body, so its four letters end what the page has drawn.
        EXPECT_EQ(letters.substr(letters.size() - 4), footer) << page;
        const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(page);
        ASSERT_NE(record->footer, nullptr);
        EXPECT_EQ(record->header, nullptr);
        EXPECT_EQ(record->footer->origin.y, m_driver->GetPageBox(page).bottom)
            << "a footer taller than the bottom margin lifts the body's bottom to its top";
    }
}

// One footer text serves all pages, and the field in it is filled in with the number of the page
// being drawn. With alph and a first page of 26, the three pages show z, aa and bb.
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
        // The second page is drawn first, then the first, then the third, so a number that merely
        // counted the pages drawn would come out wrong.
        for (int i : {1, 0, 2}) {
            const int page = c.firstPage + i;
            DrawPage(page);
            std::string glyphs;
            for (const CDrawCall& call : m_device.m_draws) {
                // The field's number reaches the device as glyphs and the word before it as a run,
                // so gathering glyphs alone leaves just the number.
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
    // The page rectangle has to be set before Attach, which lays the range out at once: the last
    // page is already known right after it.
    driver.SetPageRect(m_loop.drawRect);
    ASSERT_TRUE(driver.Attach(CCharString("pica picb picc")));
    ASSERT_NE(driver.GetAdaptor(), nullptr);
    EXPECT_EQ(driver.GetLastPage(), 1) << "the range fits one page";
    m_device.m_draws.clear();
    ASSERT_TRUE(driver.DrawPage(m_loop.drawRect));
    // The letters are gathered without the spaces between the words.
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
    // The range is held in a table of the content, found by the key that its adaptor gives out.
    CEditController* key = driver.GetAdaptor()->GetContentKey();
    EXPECT_NE(m_content->GetEditorTable(key), nullptr);
}

// With neither a content nor a document on the device, Attach reports failure, and a later
// DrawPage must still be harmless and draw nothing.
TEST_F(PictureDriverTest, WithoutADocumentThereIsNoPicture) {
    m_device.m_document = nullptr;
    CPictureDriver driver(nullptr, nullptr, m_style, CPathName(), m_device, 0, 0);
    EXPECT_FALSE(driver.Attach(CCharString("pica")));
    m_device.m_draws.clear();
    driver.DrawPage(m_loop.drawRect);
    EXPECT_TRUE(m_device.m_draws.empty());
}

// Gives the tests an editor for a header area that works without a driver: its page context gets
// none, so the text, box and clip come from the test alone.
class PageEditorTest : public PageFixture {
protected:
    std::unique_ptr<CPageEditor> Attached(int flags = CDocumentAdaptor::FLAGS_PRINT_AREA) {
        // The editor takes over the context, and the caller takes over the editor; destroying the
        // editor ends both.
        auto editor = std::make_unique<CPageEditor>(std::make_unique<CPageContext>(nullptr, CPageContext::AREA_HEADER));
        EXPECT_TRUE(editor->Attach(m_device, kBox, flags, nullptr));
        return editor;
    }
    // The bodies of the adaptor's table, joined by "|".
    static std::string TableBodies(CDocumentAdaptor& adaptor) {
        CByteBuffer text;
        adaptor.GetTableText(text);
        // The buffer's length is passed along, so the text need not end in a null character.
        const std::string all(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        const std::string opener = "\\PARA{";
        std::string bodies;
        for (size_t at = all.find(opener); at != std::string::npos;) {
            const size_t next = all.find(opener, at + 1);
            // An item runs from behind its opener to one character before the next opener, which
            // drops the closing brace. With openers at 0 and 20 and an opener of 6 characters, 20
            // - 0 - 6 - 1 gives 13 characters, from 6 to 18. The last item ends at the text's end
            // instead.
            const std::string item = all.substr(at + opener.size(), (next == std::string::npos ? all.size() : next) -
                                                                        at - opener.size() - 1);
            // The body is what follows the first '>' in the item. With no '>' found, npos + 1
            // wraps round to 0 and the whole item is taken.
            bodies += (bodies.empty() ? "" : "|") + item.substr(item.find('>') + 1);
            at = next;
        }
        return bodies;
    }

    // The first value is the room for text, 5000 units going down from the origin, which is why
    // the tests draw with a clip that ends at -5000.
    const CBox kBox{5000, 0, kTextWidth};
};

TEST_F(PageEditorTest, ASecondTextDropsTheSelectionAndReplacesTheContent) {
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("first text here").c_str()), kBox);
    // Everything is selected first, because a selection left over from the old text would point at
    // content that the second text removes.
    CCommandMessage all(CMD_SELECT_ALL, nullptr);
    editor->GetEditor()->ProcessMessage(all);
    ASSERT_TRUE(editor->GetEditor()->HasSelection());

    editor->LayOutText(CCharString((ParagraphItem("second") + ParagraphItem("and third")).c_str()), kBox);
    EXPECT_FALSE(editor->GetEditor()->HasSelection());
    EXPECT_EQ(TableBodies(*editor->GetAdaptor()), "second|and third");
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -5000});
    EXPECT_EQ(DrawnLetters(), "secondandthird");
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(editor->GetPageSize(width, height));
    EXPECT_GT(height, 0);
    // The size given back is that of the text, not of the box it was laid out in.
    EXPECT_LT(height, 5000);
}

// Neither a new layout nor a smaller box may change the stored text; they change only how much of
// it is drawn.
TEST_F(PageEditorTest, LayingOutAgainAndInASmallerBoxKeepsTheText) {
    auto editor = Attached();
    editor->LayOutText(CCharString((ParagraphItem("keep") + ParagraphItem("this")).c_str()), kBox);
    editor->Relayout(true);
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -5000});
    EXPECT_EQ(DrawnLetters(), "keepthis");
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(editor->GetPageSize(width, height));
    // Room for the first line only: the second, which would cross the box's bottom, is not drawn.
    editor->Resize(CBox{height / 2, 0, kTextWidth}, true);
    m_device.m_draws.clear();
    editor->Draw(DevicePoint{0, 0}, FixRect{0, 0, kTextWidth, -height / 2});
    EXPECT_EQ(DrawnLetters(), "keep");
}

// The clips are a plain one, an empty one and one turned inside out, with right before left and
// bottom above top. All must be set as given and then undone.
TEST_F(PageEditorTest, DrawingRestoresThePreviousClip) {
    const FixRect kClips[] = {{0, 0, kTextWidth, -5000}, {100, -100, 100, -100}, {500, -200, 400, -100}};
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("clip me").c_str()), kBox);
    for (const FixRect& clip : kClips) {
        // Odd values that no case uses make it plain that the old clip came back and was not
        // rebuilt from the new one.
        const FixRect before{-7, 7, 70, -70};
        m_device.m_clip = before;
        m_device.m_clips.clear();
        editor->Draw(DevicePoint{0, 0}, clip);
        // Exactly two settings are expected: the clip for drawing, then the one that was there
        // before.
        ASSERT_EQ(m_device.m_clips.size(), 2u) << clip.left;
        EXPECT_EQ(m_device.m_clips[0].left, clip.left);
        EXPECT_EQ(m_device.m_clips[0].bottom, clip.bottom);
        EXPECT_EQ(m_device.m_clip.left, before.left) << clip.left;
        EXPECT_EQ(m_device.m_clip.top, before.top);
        EXPECT_EQ(m_device.m_clip.right, before.right);
        EXPECT_EQ(m_device.m_clip.bottom, before.bottom);
    }
}

TEST_F(PageEditorTest, DestroyingAPageEditorTakesItsAdaptorOffTheContent) {
    auto editor = Attached();
    editor->LayOutText(CCharString(ParagraphItem("soon gone").c_str()), kBox);
    // The key is fetched before the reset, as the adaptor that gives it goes away with the editor.
    CEditController* key = editor->GetAdaptor()->GetContentKey();
    ASSERT_NE(m_content->GetEditorTable(key), nullptr);
    EXPECT_TRUE(m_content->IsScratchEditor(key)) << "an area's table lives in the scratch store";
    editor.reset();
    EXPECT_EQ(m_content->GetEditorTable(key), nullptr);
    int ordinal = 0;
    int count = 0;
    // Counting the paragraphs afterwards shows that removing the area's table took nothing from
    // the document proper.
    ASSERT_TRUE(CursorAt(1).GetOrdinal(ordinal, count));
    EXPECT_EQ(count, kParagraphs) << "the document is untouched";
}

// With the print area flags a text must be made of items, and one without any is refused. With the
// picture flags the same kind of plain text is taken in.
TEST_F(PageEditorTest, TheAdaptorsFlagsChooseHowTextIsInserted) {
    struct Case {
        int flags;
        std::string text;
        bool inserted;
        const char* bodies;
    } const kCases[] = {
        {CDocumentAdaptor::FLAGS_PRINT_AREA, ParagraphItem("one") + ParagraphItem("two"), true, "one|two"},
        {CDocumentAdaptor::FLAGS_PRINT_AREA, "no items at all", false, ""},
        // Without the items flag the text is a table text: its lead is a body of its own.
        {CDocumentAdaptor::FLAGS_PICTURE, "plain body", true, "plain body"},
    };
    for (const Case& c : kCases) {
        CDocumentAdaptor adaptor(c.flags, m_content.get(), m_table.get(), nullptr);
        ASSERT_TRUE(adaptor.IsAttached());
        const CCharString text(c.text.c_str());
        EXPECT_EQ(adaptor.SetContentText(&text), c.inserted) << c.text;
        if (c.inserted) {
            EXPECT_EQ(TableBodies(adaptor), c.bodies) << c.text;
        }
        EXPECT_FALSE(adaptor.IsReadOnly());
        EXPECT_EQ(adaptor.GetFlags(), c.flags);
    }
}

// The adaptor enters its table in the content when it is made, not when it first gets text. Its
// destructor must therefore take the table out even when both attempts to set a text have failed.
TEST_F(PageEditorTest, AnAdaptorThatWasGivenNoTextStillLeavesTheContent) {
    CEditController* key = nullptr;
    {
        CDocumentAdaptor adaptor(CDocumentAdaptor::FLAGS_PRINT_AREA, m_content.get(), m_table.get(), nullptr);
        key = adaptor.GetContentKey();
        EXPECT_FALSE(adaptor.SetContentText(nullptr));
        const CCharString nothing("no records");
        EXPECT_FALSE(adaptor.SetContentText(&nothing));
        // The table is still there after a null text and a refused one, so a failed insertion does
        // not detach the adaptor.
        ASSERT_NE(m_content->GetEditorTable(key), nullptr);
    }
    EXPECT_EQ(m_content->GetEditorTable(key), nullptr);
}

// After a failed Attach the editor may still be given a text and drawn; both calls pass without
// effect. An editor with no context at all reports that it has no page size.
TEST_F(PageEditorTest, WithoutADocumentThereIsNoEditor) {
    m_device.m_document = nullptr;
    CPageEditor editor(std::make_unique<CPageContext>(nullptr, CPageContext::AREA_FOOTER));
    EXPECT_FALSE(editor.Attach(m_device, kBox, CDocumentAdaptor::FLAGS_PRINT_AREA, nullptr));
    editor.LayOutText(CCharString(ParagraphItem("nowhere").c_str()), kBox);
    editor.Draw(DevicePoint{}, FixRect{0, 0, 100, -100});
    EXPECT_TRUE(m_device.m_draws.empty());
    CPageEditor bare(nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(bare.GetPageSize(width, height));
}

} // namespace

// The adaptor keeps no number or identity of its own but asks its host for both. Without a host it
// answers 0 and null.
TEST_F(PageEditorTest, TheAdaptorForwardsItsHostsNumberAndIdentity) {
    // A pane's host: its own document's identity, its master's number.
    class CPaneHost : public CRecordingDocumentHost {
    public:
        uint16_t GetFlag() const override { return 7; }
        // The address of a member serves as the identity, so it is different for each host alive
        // at the same time.
        const void* GetId() const override { return &m_document; }
        int m_document = 0;
    } host;
    CDocumentAdaptor adaptor(CDocumentAdaptor::FLAGS_PICTURE, m_content.get(), m_table.get(), &host);
    EXPECT_EQ(adaptor.GetHostFlag(), 7);
    EXPECT_EQ(adaptor.GetHostId(), &host.m_document);

    CDocumentAdaptor alone(CDocumentAdaptor::FLAGS_PICTURE, m_content.get(), m_table.get(), nullptr);
    EXPECT_EQ(alone.GetHostFlag(), 0);
    EXPECT_EQ(alone.GetHostId(), nullptr);
}

// A margin is never taken below 0. With 6 and 100, room 110 and minimum 100, only 10 is left and
// the excess is 96. Half of that is 48, but the smaller has just 6 to give, so the other gives up
// 90 and keeps 10.
TEST(PageStyleTest, FittingMarginsTakesTheExcessFromTheLargerOrFromBothByHalves) {
    struct Case {
        int32_t a, b, room, minimum;
        int32_t fittedA, fittedB;
    } const kCases[] = {
        // Room enough: nothing changes.
        {72, 72, 612, 144, 72, 72},
        {234, 234, 612, 144, 234, 234},
        // Both exceed half of what is left for them: each loses half the excess, the odd unit from a.
        {300, 400, 600, 100, 200, 300},
        {301, 400, 600, 100, 200, 300},
        {400, 400, 600, 100, 250, 250},
        // Only one exceeds half: the excess comes from the larger one.
        {100, 600, 600, 100, 100, 400},
        {600, 100, 600, 100, 400, 100},
        // Both exceed half, one by far more than the other: the smaller gives what it has, never going below 0.
        {6, 100, 110, 100, 0, 10},
        {100, 6, 110, 100, 10, 0},
        // Less room than the minimum: the text area is the whole room, never more.
        {100, 100, 100, 144, 0, 0},
        {10, 300, 100, 144, 0, 0},
    };
    for (const Case& c : kCases) {
        // The margins are copied because FitMargins writes to its arguments; the case keeps the
        // values it began with for the messages and for the sum below.
        int32_t a = c.a;
        int32_t b = c.b;
        CFormatterDriver::FitMargins(a, b, c.room, c.minimum);
        EXPECT_EQ(a, c.fittedA) << c.a << " " << c.b;
        EXPECT_EQ(b, c.fittedB) << c.a << " " << c.b;
        if (c.a + c.b + c.minimum > c.room && c.minimum <= c.room) {
            EXPECT_EQ(a + b + c.minimum, c.room) << "the minimum remains whole";
        }
    }
}

// The setting may be the bare word or the whole command with the word in braces. The case of its
// first letter decides the case of the result, so alph gives bb and Alph gives BB for the same
// page.
TEST(PageStyleTest, PageNumbersInEachNumbering) {
    struct Case {
        const char* setting;
        int page;
        const char* text;
    } const kCases[] = {
        {"Roman", 4, "IV"},        {"Roman", 1994, "MCMXCIV"},
        {"roman", 9, "ix"},        {"alph", 1, "a"},
        {"alph", 26, "z"},         {"alph", 27, "aa"},
        {"alph", 28, "bb"},        {"Alph", 28, "BB"},
        {"arabic", 28, "28"},      {"\\pagenumbering{Roman}", 12, "XII"},
        {"nothing known", 7, "7"},
    };
    for (const Case& c : kCases) {
        CPageStyle style;
        style.SetNumbering(c.setting);
        EXPECT_EQ(CPageStyle::NumberText(c.page, style.m_numbering), c.text) << c.setting << " " << c.page;
    }
}

TEST(PageStyleTest, PageFieldsWriteNumbersOnlyWhenTheDriverFormatsThem) {
    CPageStyle style;
    style.SetNumbering("Roman");
    // The option is the only difference between the two rounds, so the changed text can come from
    // nothing else.
    for (uint32_t options : {0u, uint32_t{CFormatterDriver::OPTION_PAGE_NUMBERS}}) {
        CTestOutputDevice device;
        CFormatterDriver driver(nullptr, nullptr, device, nullptr, options, style, CPathName(), nullptr, 0);
        CCharString text("unchanged");
        EXPECT_TRUE(driver.FormatPageField(CFormatterDriver::FIELD_PAGE_NUMBER, text, 4));
        EXPECT_STREQ(text.GetString(), options ? "IV" : "unchanged");
        // The codes 18 and 19 are also taken as page fields in both rounds, while 16 and 20, on
        // either side, are refused.
        EXPECT_TRUE(driver.FormatPageField(18, text, 4));
        EXPECT_TRUE(driver.FormatPageField(19, text, 4));
        EXPECT_FALSE(driver.FormatPageField(16, text, 4));
        EXPECT_FALSE(driver.FormatPageField(20, text, 4));
    }
}

// The kind is worked out from the flags and the page, then used to pick the text. Page 3 with both
// the first-page and odd-even flags is odd, since the first-page rule reaches no further than page
// 1.
TEST(PageStyleTest, PageKindsAndTheHeaderTextsTheyPutInUse) {
    struct Case {
        uint16_t flags;
        int page;
        int kind;
        bool headerInUse;
    } const kCases[] = {
        {0, 1, CPageStyle::KIND_EVERY, false},
        {CPageStyle::FLAG_EVERY_PAGE, 5, CPageStyle::KIND_EVERY, true},
        {CPageStyle::FLAG_ODD_EVEN, 3, CPageStyle::KIND_ODD, true},
        {CPageStyle::FLAG_ODD_EVEN, 4, CPageStyle::KIND_EVEN, true},
        {CPageStyle::FLAG_FIRST_PAGE, 1, CPageStyle::KIND_FIRST, true},
        {CPageStyle::FLAG_FIRST_PAGE, 2, CPageStyle::KIND_EVERY, false},
        {CPageStyle::FLAG_FIRST_PAGE | CPageStyle::FLAG_ODD_EVEN, 1, CPageStyle::KIND_FIRST, true},
        {CPageStyle::FLAG_FIRST_PAGE | CPageStyle::FLAG_ODD_EVEN, 3, CPageStyle::KIND_ODD, true},
    };
    for (const Case& c : kCases) {
        CPageStyle style;
        style.m_flags = c.flags;
        EXPECT_EQ(style.PageKind(c.page), c.kind) << c.flags << " " << c.page;
        const CByteBuffer* header = style.GetAreaText(CPageStyle::AREA_HEADER, c.kind);
        // No text in use is told by a null pointer. A text in use that is empty still gives a
        // pointer, as none of these styles has had a header filled in.
        EXPECT_EQ(header != nullptr, c.headerInUse) << c.flags << " " << c.page;
        if (header) {
            EXPECT_EQ(header, &style.m_headers[c.kind]);
            EXPECT_EQ(style.GetAreaText(CPageStyle::AREA_FOOTER, c.kind), &style.m_footers[c.kind]);
        }
    }
}

TEST(PageStyleTest, FirstShownPageDefaultDepthAndCombinedFlags) {
    // Only a preview of two pages moves an odd page down by one: 3 becomes 2, 4 stays, and 3 stays
    // when there is no preview.
    EXPECT_EQ(CFormatterDriver::FirstShownPage(3, true), 2) << "a two-page preview starts on an even page";
    EXPECT_EQ(CFormatterDriver::FirstShownPage(4, true), 4);
    EXPECT_EQ(CFormatterDriver::FirstShownPage(3, false), 3);
    for (int32_t mode : {0x4, 0x8, 0xC}) {
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).x, 870) << mode;
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).y, -870) << mode;
    }
    for (int32_t mode : {0x0, 0x2, 0x10})
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).x, 1080) << mode;
    // CombineFlags adds bits to the word it is given and also returns the result: 0x200 with
    // 0x1001 makes 0x1201, and the bit already set is kept.
    uint32_t word = 0x200;
    EXPECT_EQ(CFormatterDriver::CombineFlags(word, 0x1001), 0x1201u);
    EXPECT_EQ(word, 0x1201u);
}

TEST(PageStyleTest, PageContextsForwardToTheDriverAndHeadersLeaveItsPagesAlone) {
    CPageStyle style;
    style.m_firstPage = 3;
    style.m_option = 7;
    CTestOutputDevice device;
    struct Case {
        uint32_t outputFlags;
        uint32_t displayFlags;
    } const kCases[] = {{0, 0}, {1, 0x200}, {2, 0x1000}, {3, 0x1200}};
    // Each output bit turns on its own display bit: 1 gives 0x200 and 2 gives 0x1000, so 3 gives
    // both, 0x1200.
    for (const Case& c : kCases) {
        CFormatterDriver driver(nullptr, nullptr, device, nullptr, CFormatterDriver::OPTION_PAGE_NUMBERS, style,
                                CPathName(), nullptr, c.outputFlags);
        CPageContext& body = *driver.GetPageContext();
        CPageContext header(&driver, CPageContext::AREA_HEADER);
        EXPECT_EQ(body.GetDisplayFlags(), c.displayFlags);
        EXPECT_EQ(header.GetDisplayFlags(), c.displayFlags);
        EXPECT_EQ(body.GetFirstPage(), 3);
        EXPECT_EQ(body.GetStyleOption(), 7);
        EXPECT_EQ(body.GetOptions(), 2u);
        // The two contexts share one driver and differ by the lowest bit alone, 2 for the body and
        // 3 for the header.
        EXPECT_EQ(header.GetOptions(), 3u) << "an area's context marks it";
        // The page under way starts one below the style's first page, 3 - 1 = 2, so that the first
        // step forward arrives at the first page.
        EXPECT_EQ(body.GetCurrentPage(), 2) << "before the first page is laid out";

        header.SetCurrentPage(9);
        header.SetTextEnded();
        EXPECT_EQ(driver.GetCurrentPage(), 2);
        EXPECT_EQ(driver.GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
        // What the body's context sets goes into the driver, and the header's context reads it
        // back from there. Ending the text makes the current page, 5, the last one.
        body.SetCurrentPage(5);
        body.SetTextEnded();
        EXPECT_EQ(header.GetCurrentPage(), 5);
        EXPECT_EQ(driver.GetLastPage(), 5);
    }
    CPageContext alone(nullptr, CPageContext::AREA_BODY);
    EXPECT_EQ(alone.GetCurrentPage(), 1);
    EXPECT_EQ(alone.GetFirstPage(), 0);
    EXPECT_EQ(alone.GetOptions(), 0u);
    CCharString text;
    EXPECT_FALSE(alone.FormatPageField(CFormatterDriver::FIELD_PAGE_NUMBER, text));
}
