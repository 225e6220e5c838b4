#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/framework/framed_sheet.h"
#include "dialogs/framework/property_sheet.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "storage/record_store.h"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page that records what it hears and may refuse to be left.
class CRecordingPage : public CZJPropertyPage {
public:
    explicit CRecordingPage(std::vector<std::string>& log, const std::string& name)
        : CZJPropertyPage(7100, STRING_OK), m_log(log), m_name(name) {}
    bool OnKillActive() override {
        m_log.push_back(m_name + " leave");
        return !m_refuse;
    }
    void OnOK() override { m_log.push_back(m_name + " ok"); }
    void OnCancel() override { m_log.push_back(m_name + " cancel"); }
    bool m_refuse = false;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A pane page with one pane under the whole page.
class CPanePage : public CPPageView {
public:
    CPanePage(CTesvikView& owner, std::vector<std::string>& log) : CPPageView(7101, STRING_OK, owner, 1), m_log(log) {
        DeclarePane(0, 0, nullptr);
    }
    void OnOK() override { m_log.push_back("pane ok"); }
    void OnCancel() override { m_log.push_back("pane cancel"); }

protected:
    void OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        auto* placeholder = new QWidget(this);
        placeholder->setMinimumSize(200, 60);
        CPaneSet::SetControlId(*placeholder, CPaneSet::PANE_CONTROL_FIRST);
        layout->addWidget(placeholder);
        CPPageView::OnInitDialog();
    }

private:
    std::vector<std::string>& m_log;
};

class PropertySheetTest : public DialogsTest {
protected:
    void TearDown() override {
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // A sheet of two recording pages, "a" and "b", starting on the page given.
    std::unique_ptr<CZJPropertySheet> TwoPages(int startPage) {
        auto sheet = std::make_unique<CZJPropertySheet>(STRING_OK, nullptr, startPage);
        m_a = new CRecordingPage(m_log, "a");
        m_b = new CRecordingPage(m_log, "b");
        sheet->AddPage(m_a);
        sheet->AddPage(m_b);
        return sheet;
    }
    // Runs the sheet modally, cancelled at once; the page it showed.
    static int ShownPage(CZJPropertySheet& sheet) {
        int shown = -1;
        SetModalAnswerer([&shown](QDialog& dialog) {
            shown = static_cast<CZJPropertySheet&>(dialog).GetActiveIndex();
            dialog.reject();
            return dialog.result();
        });
        sheet.DoModal();
        return shown;
    }

    std::vector<std::string> m_log;
    CRecordingPage* m_a = nullptr;
    CRecordingPage* m_b = nullptr;
};

// Without a settings pair the sheet opens on the constructor's page and keeps nothing; with one it opens on the page
// kept, and on page 0 when the kept index names no page.
TEST_F(PropertySheetTest, TheStartPageComesFromTheSettingsPair) {
    // Any integer setting holds a page index; this one has no range of its own.
    const int section = 626;
    const int key = 632;
    auto plain = TwoPages(1);
    EXPECT_EQ(ShownPage(*plain), 1);
    int kept = -1;
    ASSERT_TRUE(g_Settings->GetInt(section, key, kept, SETTINGS_LEVEL_USER));
    EXPECT_EQ(kept, 10) << "the setting keeps its default";

    struct Case {
        int stored;
        int shown;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {7, 0}};
    for (const Case& c : cases) {
        auto sheet = TwoPages(1);
        sheet->SetSettingsPair(section, key);
        ASSERT_TRUE(g_Settings->SetInt(section, key, c.stored, SETTINGS_LEVEL_USER));
        EXPECT_EQ(ShownPage(*sheet), c.shown) << c.stored;
        int stored = -1;
        ASSERT_TRUE(g_Settings->GetInt(section, key, stored, SETTINGS_LEVEL_USER));
        EXPECT_EQ(stored, c.shown) << "Cancel keeps the page shown";
    }
}

// OK needs the active page's agreement: a page that refuses keeps the sheet open on it; then every page shown hears
// OK, or Cancel.
TEST_F(PropertySheetTest, OkWaitsForTheActivePageAndReachesEveryShownPage) {
    auto sheet = TwoPages(0);
    m_a->m_refuse = true;
    bool stayed = false;
    SetModalAnswerer([this, &stayed](QDialog& dialog) {
        dialog.accept();
        stayed = dialog.result() != QDialog::Accepted;
        m_a->m_refuse = false;
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(sheet->DoModal(), QDialog::Accepted);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a leave", "a leave", "a ok"})) << "page b was never shown";
}

// A framed sheet holds its pane page's pane; Enter in the pane is OK and Escape is Cancel.
TEST_F(PropertySheetTest, AFramedSheetTakesEnterAndEscapeInsideAPane) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    for (const auto& [key, heard] : {std::pair{Qt::Key_Return, "pane ok"}, std::pair{Qt::Key_Escape, "pane cancel"}}) {
        m_log.clear();
        auto sheet = std::make_unique<CPSheetFramed>(STRING_OK, *view, 0);
        auto* page = new CPanePage(*view, m_log);
        sheet->AddPage(page);
        ASSERT_TRUE(view->Dialogs().ShowModelessDialog(*sheet, 1, false));
        QPointer<CPSheetFramed> open = sheet.release();
        EXPECT_FALSE(DocumentWindowsEnabled());
        CTesvikView* pane = page->Panes().GetPaneView(0);
        ASSERT_NE(pane, nullptr);
        QTest::keyClick(pane, key);
        EXPECT_EQ(m_log, std::vector<std::string>{heard});
        Settle();
        EXPECT_FALSE(open);
        EXPECT_TRUE(DocumentWindowsEnabled());
    }
}

// A framed sheet goes with the document it was opened over: neither OK nor Cancel reaches its pages (what they
// would write into is gone), and its pane documents close before the document's content goes.
TEST_F(PropertySheetTest, AFramedSheetClosesWithItsDocumentWithoutAnswering) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    auto* document = dynamic_cast<CTesvikDoc*>(view->GetDocument());
    ASSERT_NE(document, nullptr);
    auto sheet = std::make_unique<CPSheetFramed>(STRING_OK, *view, 0);
    auto* page = new CPanePage(*view, m_log);
    sheet->AddPage(page);
    ASSERT_TRUE(view->Dialogs().ShowModelessDialog(*sheet, 1, false));
    QPointer<CPSheetFramed> open = sheet.release();
    QPointer<CTesvikDoc> paneDocument = page->Panes().GetPaneDocument(0);
    ASSERT_TRUE(paneDocument);
    document->OnCloseDocument();
    EXPECT_FALSE(paneDocument);
    Settle();
    EXPECT_FALSE(open);
    EXPECT_EQ(m_log, std::vector<std::string>{});
    EXPECT_TRUE(DocumentWindowsEnabled());
}

// When the pane documents cannot be made, a framed sheet says so and opens nothing.
TEST_F(PropertySheetTest, AFramedSheetWhosePanesCannotBeMadeOpensNothing) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    m_app->GetTempRecordFile()->Close();
    auto sheet = std::make_unique<CPSheetFramed>(STRING_OK, *view, 0);
    sheet->AddPage(new CPanePage(*view, m_log));
    EXPECT_FALSE(view->Dialogs().ShowModelessDialog(*sheet, 1, false));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(m_log, std::vector<std::string>{}) << "no page was shown";
    EXPECT_TRUE(OpenFrames().empty());
    EXPECT_TRUE(DocumentWindowsEnabled());
}

} // namespace
