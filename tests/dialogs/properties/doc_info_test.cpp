/*
 * Tests the document info sheet against the document's preamble, which keeps the title, the print
 * options and the links in slots. OpenSheet stores the wanted page number and creates the sheet on
 * it, Item finds a control on the active page, and ApplyAll or CancelAll ends the edit. The tests
 * then read the slot back, and for refused input the message as well. Input is checked at several
 * points: on leaving the title's page, on applying, on setting a link and on opening the links
 * page.
 */
#include "../dialogs_fixture.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/properties/doc_info_dlg.h"
#include "dialogs/properties/link_page.h"
#include "dialogs/properties/print_options_page.h"
#include "dialogs/properties/summary_page.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

enum : int { SUMMARY = 0, PRINT_OPTIONS = 2, LINKS = 3 };

class DocInfoTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        m_view = OpenView("Some text.");
        ASSERT_NE(m_view, nullptr);
        m_document = m_view->GetSource().owner;
    }
    // The sheet made on the page given, as the command shows it.
    std::unique_ptr<CDocInfoDlg> OpenSheet(int page) {
        // The sheet takes its first page from this setting, so the write has to come before
        // Create. Item depends on it too, as it searches the active page.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOCUMENT_INFO, page, SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CDocInfoDlg>(STRING_DOC_INFO_CAPTION, *m_document, *m_view);
        sheet->Create();
        return sheet;
    }
    template <typename Control>
    static Control* Item(CDocInfoDlg& sheet, int id) {
        return sheet.GetPage(sheet.GetActiveIndex())->findChild<Control*>(QString::number(id));
    }
    static void LeavePage(CDocInfoDlg& sheet, int page) { sheet.findChild<QTabWidget*>()->setCurrentIndex(page); }
    // The links of slot 32 as their markup; "(none)" when the slot is empty.
    std::string StoredLinks() const {
        const CPreambleLinkList* links = m_document->GetPreamble()->GetLinks();
        return links ? links->Join().GetString() : "(none)";
    }
    // A row is the relation, a tab and the target. The part before the tab must match exactly;
    // when no row does, the text returned equals no expected row, so the comparison fails with a
    // readable message.
    static QString Entry(QListWidget& list, const char* relation) {
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String(relation))
                return list.item(i)->text();
        return QStringLiteral("(no row)");
    }
    void StoreLinks(const std::string& markup) {
        m_document->GetPreamble()->SetSlot(CPreamble::SLOT_LINKS,
                                           CPreambleLinkList::Parse(markup.c_str(), static_cast<int>(markup.size())));
    }

    CTesvikView* m_view = nullptr;
    CTesvikDoc* m_document = nullptr;
};

TEST_F(DocInfoTest, ATitleHoldingABraceIsRefusedAndThePageStays) {
    auto sheet = OpenSheet(SUMMARY);
    Item<QLineEdit>(*sheet, CSummaryPage::TITLE_ID)->setText("A {title}");
    // The tab change is refused, so page 0 stays active. The message is counted before ApplyAll,
    // which meets the same title and fails too.
    LeavePage(*sheet, 1);
    EXPECT_EQ(sheet->GetActiveIndex(), SUMMARY);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], ResString(MSG_INVALID_KEY).GetString());
    EXPECT_FALSE(sheet->ApplyAll());
    CCharString stored;
    EXPECT_FALSE(m_document->GetPreamble()->GetSlotRawText(CTesvikDoc::SLOT_TITLE, stored));
}

TEST_F(DocInfoTest, TheTitleNamesTheWindowAndAnEmptiedOneGivesBackThePath) {
    // For a window without child windows value(0) gives null, and the assertion below then stops
    // the test.
    auto* frame = qobject_cast<QMdiSubWindow*>(m_view->window()->findChildren<QMdiSubWindow*>().value(0));
    ASSERT_NE(frame, nullptr);
    {
        auto sheet = OpenSheet(SUMMARY);
        Item<QLineEdit>(*sheet, CSummaryPage::TITLE_ID)->setText("Notes on rivers");
        ASSERT_TRUE(sheet->ApplyAll());
    }
    EXPECT_EQ(frame->windowTitle(), "Notes on rivers");
    CCharString stored;
    ASSERT_TRUE(m_document->GetPreamble()->GetSlotRawText(CTesvikDoc::SLOT_TITLE, stored));
    EXPECT_STREQ(stored.GetString(), "Notes on rivers");

    auto sheet = OpenSheet(SUMMARY);
    auto* title = Item<QLineEdit>(*sheet, CSummaryPage::TITLE_ID);
    EXPECT_EQ(title->text(), "Notes on rivers");
    title->clear();
    ASSERT_TRUE(sheet->ApplyAll());
    EXPECT_EQ(frame->windowTitle().toStdString(), m_document->GetPathName().GetText().GetString());
    // An emptied title stays in the preamble as an empty text, so the read succeeds. For a title
    // that was not stored at all, as in the test with the brace, it fails.
    ASSERT_TRUE(m_document->GetPreamble()->GetSlotRawText(CTesvikDoc::SLOT_TITLE, stored));
    EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(DocInfoTest, PrintOptionsWithTheDefaultBoxStoreZeroAndShowTheSettingAgain) {
    // The user's word is 0x40 + 0x01 + 0x80 = 0xc1, the document's own just 0x40. As the two
    // differ, the document starts with the default box unchecked and a choice of its own.
    g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PRINT_OPTIONS, 0x40 | 0x01 | 0x80, SETTINGS_LEVEL_USER);
    m_document->GetPreamble()->SetSlot(CDocInfoPage::SLOT_PRINT_OPTIONS, nullptr, 0x40, CPreamble::TYPE_LENGTH);
    {
        auto sheet = OpenSheet(PRINT_OPTIONS);
        auto* useDefault = Item<QCheckBox>(*sheet, CPrintOptionsPage::USE_DEFAULT_ID);
        EXPECT_FALSE(useDefault->isChecked());
        useDefault->click();
        ASSERT_TRUE(sheet->ApplyAll());
    }
    const void* value = nullptr;
    // Starts at -1, so that the 0 expected below must have come from the slot.
    int word = -1;
    int type = 0;
    ASSERT_TRUE(m_document->GetPreamble()->GetSlot(CDocInfoPage::SLOT_PRINT_OPTIONS, value, word, type));
    EXPECT_EQ(word, 0);
    auto sheet = OpenSheet(PRINT_OPTIONS);
    EXPECT_TRUE(Item<QCheckBox>(*sheet, CPrintOptionsPage::USE_DEFAULT_ID)->isChecked());
    // With 0 in the slot the boxes show the user's setting again. Box 6101 is checked but
    // disabled, since the setting is not the document's to edit while the default box is on.
    EXPECT_FALSE(Item<QCheckBox>(*sheet, 6100)->isChecked());
    EXPECT_TRUE(Item<QCheckBox>(*sheet, 6101)->isChecked());
    EXPECT_TRUE(Item<QCheckBox>(*sheet, 6105)->isChecked());
    EXPECT_FALSE(Item<QCheckBox>(*sheet, 6101)->isEnabled());
}

TEST_F(DocInfoTest, LinksAreCheckedBeforeTheirTargetIsSetAndStoredWhole) {
    struct Case {
        const char* reference;
        bool accepted;
        unsigned message;
    };
    // The rounds share one document, so the order counts: the first case is accepted and leaves a
    // "next" link in the slot. The refused ones after it find b.tex#sec there and must leave it,
    // which is why the relation bits are checked in each round.
    const Case cases[] = {
        {"b.tex#sec", true, 0},
        {"a|b.tex", false, MSG_BAD_LINK_FILE},
        {"folder/", false, MSG_BAD_LINK_FILE},
        {"a{b}.tex", false, MSG_INVALID_KEY},
        {"chapters/two.tex", true, 0},
    };
    for (const Case& c : cases) {
        // Emptied before the sheet opens, so that the counts below cover this round alone.
        m_presenter->m_shown.clear();
        auto sheet = OpenSheet(LINKS);
        auto* list = Item<QListWidget>(*sheet, CLinkPage::LIST_ID);
        auto* edit = Item<QLineEdit>(*sheet, CLinkPage::EDIT_ID);
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(2);
        const QString before = list->item(2)->text();
        edit->setText(c.reference);
        auto& page = *static_cast<CLinkPage*>(sheet->GetPage(LINKS));
        page.OnSet();
        EXPECT_EQ(list->item(2)->text(), c.accepted ? QString("Next\t") + c.reference : before) << c.reference;
        if (c.accepted) {
            EXPECT_TRUE(Shown().empty()) << c.reference;
        } else {
            // A refusal gives one message and empties the edit field; the old target is not put
            // back there, though the row still shows it.
            ASSERT_EQ(Shown().size(), 1u) << c.reference;
            EXPECT_EQ(Shown()[0], ResString(c.message).GetString()) << c.reference;
            EXPECT_TRUE(edit->text().isEmpty()) << c.reference;
        }
        ASSERT_TRUE(sheet->ApplyAll());
        if (c.accepted) {
            EXPECT_EQ(StoredLinks(), std::string("<LINK REL=\"next\" HREF=\"") + c.reference + "\">") << c.reference;
        }
        EXPECT_EQ(CPreambleLinkList::RelTypeBits(CCharString(StoredLinks().c_str())), CPreambleLinkList::REL_NEXT)
            << c.reference;
    }
}

TEST_F(DocInfoTest, RemovingEveryLinkClearsTheSlot) {
    StoreLinks("<LINK REL=\"next\" HREF=\"b.tex\"><LINK REL=\"index\" HREF=\"i.tex\">");
    auto sheet = OpenSheet(LINKS);
    auto* list = Item<QListWidget>(*sheet, CLinkPage::LIST_ID);
    auto& page = *static_cast<CLinkPage*>(sheet->GetPage(LINKS));
    EXPECT_EQ(Entry(*list, "Next"), "Next\tb.tex");
    EXPECT_EQ(Entry(*list, "Index"), "Index\ti.tex");
    // Rows without a link are gone over as well. Counting up works as long as OnRemove leaves the
    // row in the list; if it took the row out, the next one would slide into its place and be
    // passed over.
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        page.OnRemove();
    }
    ASSERT_TRUE(sheet->ApplyAll());
    EXPECT_EQ(StoredLinks(), "(none)");
    // With no links left the slot goes back to the empty type and does not keep a list with
    // nothing in it.
    EXPECT_EQ(m_document->GetPreamble()->GetSlotType(CPreamble::SLOT_LINKS), CPreamble::TYPE_EMPTY);
}

TEST_F(DocInfoTest, AStoredLinkThatFailsTheChecksIsKeptAndReportedOnce) {
    StoreLinks("<LINK REL=\"next\" HREF=\"a|b.tex\"><LINK REL=\"index\" HREF=\"c|d.tex\"><LINK REL=\"top\" "
               "HREF=\"t.tex\">");
    auto sheet = OpenSheet(LINKS);
    auto* list = Item<QListWidget>(*sheet, CLinkPage::LIST_ID);
    EXPECT_EQ(Entry(*list, "Next"), "Next\ta|b.tex");
    EXPECT_EQ(Entry(*list, "Index"), "Index\tc|d.tex");
    // Two of the three links have a bad file name, yet opening the page gives one message.
    // Applying the untouched sheet then succeeds and keeps the bad links beside the good one.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], ResString(MSG_BAD_LINK_FILE).GetString());
    ASSERT_TRUE(sheet->ApplyAll());
    const std::string stored = StoredLinks();
    // The links are looked for one by one, which leaves their order in the stored markup open.
    EXPECT_NE(stored.find("REL=\"next\" HREF=\"a|b.tex\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("REL=\"index\" HREF=\"c|d.tex\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("REL=\"top\" HREF=\"t.tex\""), std::string::npos) << stored;
}

TEST_F(DocInfoTest, CancelChangesNothing) {
    auto sheet = OpenSheet(SUMMARY);
    Item<QLineEdit>(*sheet, CSummaryPage::TITLE_ID)->setText("Changed");
    sheet->CancelAll();
    CCharString stored;
    // After Cancel the slot is still unset, not merely empty, so the read fails.
    EXPECT_FALSE(m_document->GetPreamble()->GetSlotRawText(CTesvikDoc::SLOT_TITLE, stored));
    EXPECT_NE(m_document->GetTitle(), "Changed");
}

} // namespace
