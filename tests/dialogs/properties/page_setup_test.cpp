/*
 * Opens the page setup sheet over a live document, works its margin, header and counter pages
 * through their child controls, and checks what ApplyAll leaves in the document. Results are read
 * from two places that have to agree: the raw text of the preamble slots and the page style
 * returned by GetPageSetup. The fixture starts in points on the first page, so tests that type
 * inches switch the unit themselves, and other pages are shown before their controls are used. A
 * refused sheet stays open and has to be cancelled, while an applied one goes away by itself.
 */
#include "../dialogs_fixture.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/counters_page.h"
#include "dialogs/properties/header_footer_page.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_setup_sheet.h"
#include "editing/page_style.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "storage/preamble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Serve both as tab positions in ShowPage and as arguments of GetPage, so their order must be that
// of the sheet's tabs.
enum : int { MARGINS = 0, HEADERS = 1, COUNTERS = 2 };

class PageSetupTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // Page 0 is stored before a sheet exists, because the tests reach for the margin page
        // without calling ShowPage.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_PAGE_SETUP, 0, SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_STYLES, KEY_STYLES_PAGE_UNIT, UNIT_POINT, SETTINGS_LEVEL_USER);
        m_view = OpenView("Some text.");
        ASSERT_NE(m_view, nullptr);
        m_document = m_view->GetSource().owner;
    }
    // The sheet as the command opens it; it closes and deletes itself on OK or Cancel.
    CPageSetupSheet* OpenSheet() {
        auto* sheet = new CPageSetupSheet(*m_document->GetPreamble(), *m_view);
        EXPECT_TRUE(sheet->CreateFramed(1, nullptr));
        return sheet;
    }
    static void ShowPage(CPageSetupSheet& sheet, int page) { sheet.findChild<QTabWidget*>()->setCurrentIndex(page); }
    static int32_t Points(CSpinEdit& field) {
        int32_t value = -1;
        EXPECT_TRUE(field.GetValueInMode(value, UNIT_POINT));
        return value;
    }
    // The slot's raw bytes; "(none)" when it has none.
    std::string Slot(int slot) const {
        CCharString text;
        if (!m_document->GetPreamble()->GetSlotRawText(slot, text))
            return "(none)";
        // The length is passed because header slots hold zero bytes, at which a plain C string
        // conversion would stop.
        return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
    }

    CTesvikView* m_view = nullptr;
    CTesvikDoc* m_document = nullptr;
};

TEST_F(PageSetupTest, ADocumentWithoutItsSlotsOpensOnTheDefaults) {
    CPageSetupSheet* sheet = OpenSheet();
    auto& margins = *static_cast<CMarginPage*>(sheet->GetPage(MARGINS));
    for (int id = CMarginPage::LEFT_ID; id <= CMarginPage::BOTTOM_ID; ++id)
        EXPECT_EQ(Points(*margins.GetField(id)), 72) << id;
    EXPECT_FALSE(margins.findChild<QCheckBox*>(QString::number(CMarginPage::MIRROR_ID))->isChecked());
    ShowPage(*sheet, HEADERS);
    auto& headers = *static_cast<CHeaderFooterPage*>(sheet->GetPage(HEADERS));
    EXPECT_EQ(Points(*headers.GetHeightField(false)), 36);
    EXPECT_EQ(Points(*headers.GetHeightField(true)), 36);
    ASSERT_EQ(headers.GetKindCombo()->count(), 1);
    EXPECT_EQ(headers.GetKindCombo()->itemText(0), ResText(STRING_PAGE_KIND_FIRST));
    ShowPage(*sheet, COUNTERS);
    auto* styles = sheet->GetPage(COUNTERS)->findChild<QListWidget*>(QString::number(CCountersPage::STYLE_ID));
    EXPECT_EQ(styles->currentRow(), 0);
    EXPECT_EQ(styles->currentItem()->text(), ResText(STRING_PAGE_NUMBER_STYLE_FIRST));
    auto* first = sheet->GetPage(COUNTERS)->findChild<CSpinEdit*>(QString::number(CCountersPage::FIRST_PAGE_ID));
    EXPECT_EQ(first->text(), "1");
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    EXPECT_EQ(Slot(34), "72,72,72,72,0");
    EXPECT_EQ(Slot(40), "arabic,1");
}

TEST_F(PageSetupTest, TheBoxesChooseWhichKindsAreWritten) {
    struct Case {
        bool oddEven;
        bool firstPage;
        // From the table: 1 stands for odd and even apart, 4 for one common kind, and a first page
        // adds 2. Thus 4 + 2 = 6 goes with slots 38 and 37, and 1 + 2 = 3 with 35, 36 and 37.
        uint16_t flags;
        std::vector<int> written;
    };
    // The zero bytes are added as single characters, since a literal with them inside would be cut
    // at the first. The result is 4 + 1 + 4 + 1 = 10 bytes.
    const std::string area = std::string("H=36") + '\0' + "F=36" + '\0';
    const Case cases[] = {
        {false, false, 4, {38}},
        {false, true, 6, {37, 38}},
        {true, true, 3, {35, 36, 37}},
        {true, false, 1, {35, 36}},
    };
    // The cases share one document, so the later ones also prove that slots no longer wanted are
    // cleared: the third must remove 38 and the fourth 37, both written before.
    for (const Case& c : cases) {
        CPageSetupSheet* sheet = OpenSheet();
        ShowPage(*sheet, HEADERS);
        auto& page = *sheet->GetPage(HEADERS);
        auto* oddEven = page.findChild<QCheckBox*>(QString::number(CHeaderFooterPage::ODD_EVEN_ID));
        auto* first = page.findChild<QCheckBox*>(QString::number(CHeaderFooterPage::FIRST_PAGE_ID));
        if (oddEven->isChecked() != c.oddEven)
            oddEven->click();
        if (first->isChecked() != c.firstPage)
            first->click();
        ASSERT_TRUE(sheet->ApplyAll());
        Settle();
        EXPECT_EQ(m_document->GetPageSetup()->m_flags, c.flags) << c.flags;
        for (int slot = 35; slot <= 38; ++slot) {
            const bool wanted = std::find(c.written.begin(), c.written.end(), slot) != c.written.end();
            EXPECT_EQ(Slot(slot), wanted ? area : "(none)") << "flags " << c.flags << " slot " << slot;
        }
        EXPECT_TRUE(m_document->IsContentModified());
    }
}

TEST_F(PageSetupTest, MarginsOutOfRangeOrWiderThanThePaperAreRefusedAndTheSheetStays) {
    g_Settings->SetInt(SECTION_STYLES, KEY_STYLES_PAGE_UNIT, UNIT_INCH, SETTINGS_LEVEL_USER);
    // The open document's style carries its own unit, so it is changed along with the setting; the
    // texts typed below then count as inches.
    m_document->GetPageSetup()->m_option = UNIT_INCH;
    struct Case {
        const char* left;
        const char* right;
        unsigned message;
    };
    // 23 is above the 22 inch limit by itself. 5 and 5 are each within it, but together take 10
    // inches of the paper's width.
    const Case cases[] = {
        {"23", "1", STRING_MARGIN_RANGE},
        {"5", "5", MSG_MARGINS_TOO_WIDE},
    };
    for (const Case& c : cases) {
        m_presenter->m_shown.clear();
        CPageSetupSheet* sheet = OpenSheet();
        auto& margins = *static_cast<CMarginPage*>(sheet->GetPage(MARGINS));
        margins.GetField(CMarginPage::LEFT_ID)->setText(c.left);
        // setText clears the modified mark of a line edit, so it is set again to make the text
        // count as typed.
        margins.GetField(CMarginPage::LEFT_ID)->setModified(true);
        margins.GetField(CMarginPage::RIGHT_ID)->setText(c.right);
        margins.GetField(CMarginPage::RIGHT_ID)->setModified(true);
        EXPECT_FALSE(sheet->ApplyAll()) << c.left;
        ASSERT_EQ(Shown().size(), 1u) << c.left;
        const std::string shown = Shown()[0];
        if (c.message == STRING_MARGIN_RANGE)
            EXPECT_EQ(shown, "A margin must be from 0.00 to 22.00 inches.");
        else
            EXPECT_NE(shown.find("no room for text on"), std::string::npos) << shown;
        EXPECT_EQ(Slot(34), "(none)") << c.left;
        EXPECT_EQ(m_document->GetPageSetup()->m_left, 72) << c.left;
        EXPECT_TRUE(sheet->isVisible());
        // A refused sheet is still open, so it has to be cancelled before the next case makes
        // another.
        sheet->CancelAll();
        Settle();
    }
}

TEST_F(PageSetupTest, WhatTheSheetWritesSurvivesSaveAndReopen) {
    g_Settings->SetInt(SECTION_STYLES, KEY_STYLES_PAGE_UNIT, UNIT_INCH, SETTINGS_LEVEL_USER);
    m_document->GetPageSetup()->m_option = UNIT_INCH;
    CPageSetupSheet* sheet = OpenSheet();
    auto& margins = *static_cast<CMarginPage*>(sheet->GetPage(MARGINS));
    margins.GetField(CMarginPage::LEFT_ID)->setText("1.5");
    margins.GetField(CMarginPage::LEFT_ID)->setModified(true);
    // Shown without a change, because the reopened file is also checked for the header distance of
    // 36 and the page flags.
    ShowPage(*sheet, HEADERS);
    ShowPage(*sheet, COUNTERS);
    auto* styles = sheet->GetPage(COUNTERS)->findChild<QListWidget*>(QString::number(CCountersPage::STYLE_ID));
    styles->setCurrentRow(3);
    ASSERT_TRUE(sheet->ApplyAll());
    Settle();
    EXPECT_EQ(m_document->GetPageSetup()->m_left, 108);
    ASSERT_TRUE(m_document->OnSaveDocument(PathName("docs/a.tex")));
    // Closed before reopening so that the checks below read the saved file; m_view and m_document
    // are not used after this.
    m_document->OnCloseDocument();
    Settle();
    CTesvikDoc* reopened = Open("docs/a.tex");
    ASSERT_NE(reopened, nullptr);
    const CPageStyle* style = reopened->GetPageSetup();
    EXPECT_EQ(style->m_left, 108);
    EXPECT_EQ(style->m_right, 72);
    EXPECT_EQ(style->m_flags, CPageStyle::FLAG_EVERY_PAGE);
    EXPECT_EQ(style->m_headerDistance[CPageStyle::KIND_EVERY], 36);
    EXPECT_EQ(style->m_numbering, CPageStyle::NUMBER_ROMAN);
}

} // namespace
