#include "page_fixture.h"

#include "editing/document_adaptor.h"
#include "editing/page_editor.h"
#include "editing/picture_driver.h"

#include <gtest/gtest.h>

namespace {

using PrintDriverTest = PageFixture;

TEST_F(PrintDriverTest, EveryLineIsDrawnOnExactlyOnePage) {
    MakeDriver();
    std::string printed;
    int page = 1;
    for (; page < 20 && m_driver->GetLastPage() >= page; ++page) {
        const std::string letters = DrawPage(page);
        EXPECT_FALSE(letters.empty()) << page;
        printed += letters;
    }
    EXPECT_GE(page - 1, 3) << "the document fills several pages";
    EXPECT_EQ(printed, DocumentLetters()) << "no line lost or repeated where a page ends";
}

TEST_F(PrintDriverTest, GoingBackAndForthGivesThePagesTheSameStarts) {
    MakeDriver();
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
    const std::string second = DrawPage(2);
    EXPECT_EQ(DocumentLetters().substr(first.size(), second.size()), second);
}

TEST_F(PrintDriverTest, TheLastPageIsKnownOnceTheTextEndsAndNoPageFollowsIt) {
    MakeDriver();
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
    ASSERT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    EXPECT_EQ(m_driver->GetLastPage(), CFormatterDriver::NO_LAST_PAGE) << "the text goes on";
    int page = 1;
    while (page < 20 && m_driver->GoToPage(page + 1, &m_loop, false))
        ++page;
    ASSERT_LT(page, 20);
    EXPECT_EQ(m_driver->GetLastPage(), page);
    EXPECT_FALSE(m_driver->GoToPage(page + 1, &m_loop, false));
    EXPECT_FALSE(m_driver->GoToPage(page + 3, &m_loop, false));
    EXPECT_EQ(m_driver->GetCurrentPage(), page) << "the driver stays on the last page";
    EXPECT_TRUE(m_driver->GoToPage(1, &m_loop, false));
    EXPECT_FALSE(m_driver->GoToPage(1, nullptr, true)) << "no page without a page loop";
}

TEST_F(PrintDriverTest, MirroredMarginsChangePlacesOnEvenPages) {
    m_style.m_left = 72;
    m_style.m_right = 36;
    m_style.m_mirrored = true;
    MakeDriver();
    ASSERT_TRUE(m_driver->GoToPage(2, &m_loop, false));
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
    const int32_t total = header.height + 500;
    EXPECT_EQ(header.origin.y, m_loop.drawRect.top - 500) << "the header stands at its distance from the top";
    const FixRect box = m_driver->GetPageBox(1);
    EXPECT_EQ(box.top, m_loop.drawRect.top - total) << "the body starts below the header";
    EXPECT_EQ(box.bottom, 1000);

    // The header's runs lie in the header's area.
    m_driver->GoToPage(1, &m_loop, false);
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
    EXPECT_GE(headerRuns, 1);
}

TEST_F(PrintDriverTest, FootersOfOddAndEvenPagesFollowThePages) {
    m_style.m_flags = CPageStyle::FLAG_ODD_EVEN;
    m_style.m_footers[CPageStyle::KIND_ODD].Assign(ParagraphItem("odda").c_str());
    m_style.m_footers[CPageStyle::KIND_EVEN].Assign(ParagraphItem("evna").c_str());
    MakeDriver();
    for (int page : {1, 2, 3, 2}) {
        const std::string letters = DrawPage(page);
        const std::string footer = page % 2 ? "odda" : "evna";
        ASSERT_GE(letters.size(), 4u);
        EXPECT_EQ(letters.substr(letters.size() - 4), footer) << page;
        const CFormatterDriver::PageRecord* record = m_driver->FindPageRecord(page);
        ASSERT_NE(record->footer, nullptr);
        EXPECT_EQ(record->header, nullptr);
        EXPECT_EQ(record->footer->origin.y, m_driver->GetPageBox(page).bottom)
            << "a footer taller than the bottom margin lifts the body's bottom to its top";
    }
}

using PictureDriverTest = PageFixture;

TEST_F(PictureDriverTest, ARangeIsDrawnInsideTheTextAreaAndNotInTheMargins) {
    CPictureDriver driver(m_content.get(), nullptr, m_style, CPathName(), m_device, 0, 0);
    driver.SetPageRect(m_loop.drawRect);
    ASSERT_TRUE(driver.Attach(CCharString("pica picb picc")));
    ASSERT_NE(driver.GetAdaptor(), nullptr);
    EXPECT_EQ(driver.GetLastPage(), 1) << "the range fits one page";
    m_device.m_draws.clear();
    ASSERT_TRUE(driver.DrawPage(m_loop.drawRect));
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
    CEditController* key = driver.GetAdaptor()->GetContentKey();
    EXPECT_NE(m_content->GetEditorTable(key), nullptr);
}

TEST_F(PictureDriverTest, WithoutADocumentThereIsNoPicture) {
    m_device.m_document = nullptr;
    CPictureDriver driver(nullptr, nullptr, m_style, CPathName(), m_device, 0, 0);
    EXPECT_FALSE(driver.Attach(CCharString("pica")));
    m_device.m_draws.clear();
    driver.DrawPage(m_loop.drawRect);
    EXPECT_TRUE(m_device.m_draws.empty());
}

} // namespace
