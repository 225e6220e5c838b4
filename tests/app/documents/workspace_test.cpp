#include "documents_fixture.h"

#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "app/program_settings.h"
#include "foundation/char_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Documents that the workspace keeps (read-only files), their windows closed with the main frame and the program
// started again without arguments.
class WorkspaceTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        std::string longer;
        for (int n = 1; n <= 120; ++n)
            longer += "Paragraph " + std::to_string(n) + " of a document longer than its window.\n\n";
        for (const char* name : {"docs/a.tex", "docs/b.tex", "docs/c,d.tex"}) {
            WriteFile(name, Latex("", std::string(name) == "docs/b.tex"
                                          ? longer
                                          : "First paragraph.\n\nSecond paragraph.\n\nThird paragraph."));
            std::filesystem::permissions(Path(name), std::filesystem::perms::owner_read);
        }
        m_programViews = true;
        Start({"/N"});
    }

    // The value of a workspace entry: the key of the string resource followed by the number.
    static std::string Entry(const char* key, int number) {
        CSettingsKey setting(SECTION_WORKSPACE, 0);
        setting.SetKeyName(CCharString(key) + CCharString(std::to_string(number).c_str()));
        CCharString value;
        if (!g_Settings->ReadValue(setting, value, SETTINGS_LEVEL_USER_MACHINE))
            return "-";
        return value.GetString();
    }
    static std::string Selection(CTesvikDoc& document, size_t view = 0) {
        CCharString label;
        std::string data;
        EXPECT_TRUE(document.GetViews().at(view)->GetSelectionData(label, data));
        return data;
    }
    // The fields of a comma-separated entry.
    static std::vector<std::string> Fields(const std::string& text) {
        std::vector<std::string> fields(1);
        for (char c : text)
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        return fields;
    }
    // Quits (as the main frame's close does, unless told not to) and starts again without arguments.
    void Restart(bool close = true) {
        if (close)
            m_app->GetMainFrame()->close();
        m_app->ExitInstance();
        m_app.reset();
        Start({});
    }
    CTesvikDoc* Named(const char* file) const {
        for (CTesvikDoc* document : Documents().GetDocuments())
            if (document->GetPathName().GetOsText() == CCharString(Path(std::string("docs/") + file).c_str()))
                return document;
        return nullptr;
    }
};

} // namespace

TEST_F(WorkspaceTest, TheDocumentsComeBackWithTheirCaretsAndTheActiveOneActive) {
    CTesvikDoc* a = Open("docs/a.tex");
    // A comma in a path is no end of it.
    ASSERT_TRUE(Open("docs/c,d.tex"));
    CTesvikDoc* b = Open("docs/b.tex");
    ASSERT_TRUE(a && b);
    QTest::keyClick(FocusedView(*a), Qt::Key_Down);
    // b is scrolled: its window's first line is no longer the document's.
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End})
        QTest::keyClick(FocusedView(*b), key);
    const std::string caretA = Selection(*a);
    const std::string caretB = Selection(*b);
    ASSERT_NE(caretA, caretB);
    Restart();

    ASSERT_EQ(Documents().GetDocuments().size(), 3u);
    a = Named("a.tex");
    b = Named("b.tex");
    ASSERT_TRUE(a && b && Named("c,d.tex"));
    EXPECT_EQ(Selection(*a), caretA);
    EXPECT_EQ(Selection(*b), caretB);
    // Written again, every window's positions are those it was left with: its first line shown among them.
    std::vector<std::string> written;
    for (int n = 1; n <= 6; ++n)
        written.push_back(Entry("Position", n));
    ASSERT_EQ(Entry("Position", 7), "-");
    ASSERT_NE(written[4], Entry("Position", 1));
    m_app->SaveWorkspace();
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Entry("Position", n), written[n - 1]) << n;
    const QMdiSubWindow* active = m_app->GetMainFrame()->GetMdiArea()->activeSubWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->widget(), b->GetViews()[0]->GetWidget());
    // Nothing of the restore is left for the windows opened later.
    EXPECT_FALSE(m_app->GetWorkspace().IsRestoring());
}

TEST_F(WorkspaceTest, EachDocumentWritesItsRecordAndEachWindowItsPositions) {
    CTesvikDoc* a = Open("docs/a.tex");
    CTesvikDoc* b = Open("docs/b.tex");
    ASSERT_TRUE(a && b);
    FocusedView(*b);
    m_app->SaveWorkspace();
    const std::string folder = Path("docs/");
    EXPECT_EQ(Entry("Document", 1), folder + "a.tex,1,1,1");
    EXPECT_EQ(Entry("Document", 2), folder + "b.tex,2,2,2");
    EXPECT_EQ(Entry("Document", 3), "-");
    // Two positions each (the top of the window and the caret), numbered on across the windows.
    const std::vector<std::string> first = Fields(Entry("Window", 1));
    const std::vector<std::string> second = Fields(Entry("Window", 2));
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 5, first.end()), (std::vector<std::string>{"1", "2", "100"}));
    EXPECT_EQ(std::vector<std::string>(second.begin() + 5, second.end()), (std::vector<std::string>{"3", "4", "100"}));
    EXPECT_NE(Entry("Position", 4), "-");
    EXPECT_EQ(Entry("Position", 5), "-");
    int active = 0;
    EXPECT_TRUE(g_Settings->GetInt(SECTION_WORKSPACE, KEY_WORKSPACE_ACTIVE_DOCUMENT, active, SETTINGS_LEVEL_USER));
    EXPECT_EQ(active, 2);

    // Only the active document, with the workspace set to keep that one.
    g_Settings->SetInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_EVERY_DOCUMENT, 0, SETTINGS_LEVEL_USER);
    m_app->SaveWorkspace();
    EXPECT_EQ(Entry("Document", 1), folder + "b.tex,1,1,1");
    EXPECT_EQ(Entry("Document", 2), "-");

    // Nothing kept: the section holds only the active number, 0.
    g_Settings->SetInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_KEEP_WORKSPACE, 0, SETTINGS_LEVEL_USER);
    m_app->SaveWorkspace();
    EXPECT_EQ(Entry("Document", 1), "-");
    EXPECT_TRUE(g_Settings->GetInt(SECTION_WORKSPACE, KEY_WORKSPACE_ACTIVE_DOCUMENT, active, SETTINGS_LEVEL_USER));
    EXPECT_EQ(active, 0);
}

TEST_F(WorkspaceTest, AWindowComesBackWhereItWasAndASecondWindowWithIt) {
    CTesvikDoc* a = Open("docs/a.tex");
    ASSERT_TRUE(a);
    ASSERT_TRUE(Documents().CreateNewFrame(*a));
    QMdiArea* area = m_app->GetMainFrame()->GetMdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2u);
    area->subWindowList()[0]->setGeometry(10, 20, 300, 200);
    area->subWindowList()[1]->setGeometry(40, 50, 310, 210);
    Restart();

    a = Named("a.tex");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetViews().size(), 2u);
    area = m_app->GetMainFrame()->GetMdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2u);
    EXPECT_EQ(area->subWindowList()[0]->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(area->subWindowList()[1]->geometry(), QRect(40, 50, 310, 210));
}

TEST_F(WorkspaceTest, AnEmptyPathEndsTheRestoreAndAWritableDocumentIsNotKept) {
    WriteFile("docs/writable.tex", Latex());
    ASSERT_TRUE(Open("docs/writable.tex"));
    Restart();
    // Nothing came back: the start-up made its new document instead.
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_TRUE(Documents().GetDocuments()[0]->GetPathName().IsEmpty());

    CSettingsKey first(SECTION_WORKSPACE, 0), second(SECTION_WORKSPACE, 0);
    first.SetKeyName("Document1");
    second.SetKeyName("Document2");
    g_Settings->WriteValue(first, ",1,1,1", SETTINGS_LEVEL_USER);
    g_Settings->WriteValue(second, (Path("docs/a.tex") + ",1,1,1").c_str(), SETTINGS_LEVEL_USER);
    Restart(false);
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_TRUE(Documents().GetDocuments()[0]->GetPathName().IsEmpty());
}

TEST_F(WorkspaceTest, DocumentsAnInstallationLeftOpenOnceInPlaceOfTheWorkspace) {
    ASSERT_TRUE(Open("docs/a.tex"));
    CSettingsKey folder(SECTION_INSTALL_MACROS, 0);
    folder.SetKeyName("INS_Samples");
    g_Settings->WriteValue(folder, Path("docs").c_str(), SETTINGS_LEVEL_USER);
    for (int index : {1, 2})
        g_Settings->WriteValue(
            CSettingsKey(SECTION_INSTALL_MACROS, CSettingsKey::NO_INDEX, KEY_INSTALL_MACROS_DOCUMENT, index),
            index == 1 ? "%INS_Samples%/b.tex" : "%INS_Samples%/c,d.tex", SETTINGS_LEVEL_USER);
    g_Settings->SetInt(SECTION_SETUP, KEY_SETUP_DOCUMENTS_PENDING, 1, SETTINGS_LEVEL_USER);
    Restart();
    // The pending documents open, the workspace (a.tex) does not, and no new document is made.
    EXPECT_EQ(Documents().GetDocuments().size(), 2u);
    EXPECT_TRUE(Named("b.tex") && Named("c,d.tex") && !Named("a.tex"));
    int pending = -1;
    ASSERT_TRUE(g_Settings->GetInt(SECTION_SETUP, KEY_SETUP_DOCUMENTS_PENDING, pending, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(pending, 0);
    // Once opened they are not opened again: the next start restores the workspace as usual.
    Restart();
    EXPECT_EQ(Documents().GetDocuments().size(), 2u);
    EXPECT_TRUE(Named("b.tex") && Named("c,d.tex"));
}
