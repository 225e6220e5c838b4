/*
 * Checks the arithmetic and choices behind page layout without laying out a document: margins
 * fitted into a page, page numbers written as text, the kind of a page with its header and footer
 * texts, and flag words. Tables of cases drive the checks, and each row starts from fresh values
 * or a fresh driver, so no row leans on the one before. The last test joins a driver with page
 * contexts: the body's context changes the driver's page state, while a header's context reads it
 * but cannot change it.
 */
#include "editing/edit_controller.h"
#include "editing/formatter_driver.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/page_style.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>
#include <string>

// FitMargins changes both margins in place until they and the minimum text area fit the room. With
// margins 300 and 400, room 600 and minimum 100, the margins may take 500 but ask for 700. Each is
// over 250, so each gives up 100, leaving 200 and 300.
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
        int32_t a = c.a;
        int32_t b = c.b;
        CFormatterDriver::FitMargins(a, b, c.room, c.minimum);
        EXPECT_EQ(a, c.fittedA) << c.a << " " << c.b;
        EXPECT_EQ(b, c.fittedB) << c.a << " " << c.b;
        // The exact sum holds only where the margins had to shrink and the room can hold the
        // minimum. A minimum of 144 in a room of 100 cannot come out whole.
        if (c.a + c.b + c.minimum > c.room && c.minimum <= c.room) {
            EXPECT_EQ(a + b + c.minimum, c.room) << "the minimum remains whole";
        }
    }
}

// Past z the letter is repeated instead of counting on to ab: page 28 falls on the second letter
// in the second round, so it is b written twice. An unknown setting falls back to digits.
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
    for (uint32_t options : {0u, uint32_t{CFormatterDriver::OPTION_PAGE_NUMBERS}}) {
        CTestOutputDevice device;
        CFormatterDriver driver(nullptr, nullptr, device, nullptr, options, style, CPathName(), nullptr, 0);
        CCharString text("unchanged");
        // The field is accepted with or without the option. Without it the call still returns true
        // but leaves the text as it was, so the result alone does not tell whether a number was
        // written.
        EXPECT_TRUE(driver.FormatPageField(CFormatterDriver::FIELD_PAGE_NUMBER, text, 4));
        EXPECT_STREQ(text.GetString(), options ? "IV" : "unchanged");
        EXPECT_TRUE(driver.FormatPageField(18, text, 4));
        EXPECT_TRUE(driver.FormatPageField(19, text, 4));
        EXPECT_FALSE(driver.FormatPageField(16, text, 4));
        EXPECT_FALSE(driver.FormatPageField(20, text, 4));
    }
}

// On page 1 the first-page flag wins over odd and even. Set alone, it leaves page 2 with the
// every-page kind, whose header is then not in use.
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
        EXPECT_EQ(header != nullptr, c.headerInUse) << c.flags << " " << c.page;
        if (header) {
            // The text comes back as a pointer into the style itself, not a copy, so it is good
            // only while the style lives.
            EXPECT_EQ(header, &style.m_headers[c.kind]);
            EXPECT_EQ(style.GetAreaText(CPageStyle::AREA_FOOTER, c.kind), &style.m_footers[c.kind]);
        }
    }
}

TEST(PageStyleTest, FirstShownPageDefaultDepthAndCombinedFlags) {
    EXPECT_EQ(CFormatterDriver::FirstShownPage(3, true), 2) << "a two-page preview starts on an even page";
    EXPECT_EQ(CFormatterDriver::FirstShownPage(4, true), 4);
    EXPECT_EQ(CFormatterDriver::FirstShownPage(3, false), 3);
    // Either of the bits 0x4 and 0x8 is enough for the depth of 870.
    for (int32_t mode : {0x4, 0x8, 0xC}) {
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).x, 870) << mode;
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).y, -870) << mode;
    }
    for (int32_t mode : {0x0, 0x2, 0x10})
        EXPECT_EQ(CFormatterDriver::DefaultPageDepth(mode).x, 1080) << mode;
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
        EXPECT_EQ(header.GetOptions(), 3u) << "an area's context marks it";
        EXPECT_EQ(body.GetCurrentPage(), 2) << "before the first page is laid out";

        // The header's context has the same setters as the body's, but calls on it must not move
        // the driver's page or end its text.
        header.SetCurrentPage(9);
        header.SetTextEnded();
        EXPECT_EQ(driver.GetCurrentPage(), 2);
        EXPECT_EQ(driver.GetLastPage(), CFormatterDriver::NO_LAST_PAGE);
        body.SetCurrentPage(5);
        body.SetTextEnded();
        EXPECT_EQ(header.GetCurrentPage(), 5);
        EXPECT_EQ(driver.GetLastPage(), 5);
    }
    // A context without a driver answers with fixed defaults and formats no field.
    CPageContext alone(nullptr, CPageContext::AREA_BODY);
    EXPECT_EQ(alone.GetCurrentPage(), 1);
    EXPECT_EQ(alone.GetFirstPage(), 0);
    EXPECT_EQ(alone.GetOptions(), 0u);
    CCharString text;
    EXPECT_FALSE(alone.FormatPageField(CFormatterDriver::FIELD_PAGE_NUMBER, text));
}
