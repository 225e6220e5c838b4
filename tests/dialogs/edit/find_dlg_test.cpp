#include "../dialogs_fixture.h"

#include "app/find_text_file.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/edit/find_dlg.h"
#include "editing/edit_controller.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <string>

namespace {

class FindDlgTest : public DialogsTest {
protected:
    // Edit Find through the command road, as the menu runs it; the dialog that opened, or null.
    CFindDlg* OpenFind() {
        if (m_view) {
            QApplication::setActiveWindow(m_view->window());
            m_view->setFocus();
        }
        if (!m_app->GetCommandRoute().Execute(ID_EDIT_FIND))
            return nullptr;
        QCoreApplication::processEvents();
        const std::vector<CDlgFrameWnd*> frames = OpenFrames();
        return frames.empty() ? nullptr : dynamic_cast<CFindDlg*>(frames.back()->GetDialog());
    }
    CTesvikView* OpenView(const std::string& body, const std::string& name = "docs/a.tex", bool readOnly = false) {
        m_view = DialogsTest::OpenView(body, name, readOnly);
        return m_view;
    }
    static void TypeInto(QWidget* widget, const char* text) { QTest::keyClicks(widget, text); }
    // The saved file after the typed text went into the document.
    std::string SaveAndRead(CTesvikView& view, const std::string& name = "docs/a.tex") {
        static_cast<CTesvikDoc*>(view.GetSource().owner)->OnFileSave();
        return ReadFile(name);
    }

    CTesvikView* m_view = nullptr;
};

// Edit Find opens the dialog with its pane focused; "beta" typed and Find Next select beta in the document, and
// once the dialog is closed the next letter typed replaces it.
TEST_F(FindDlgTest, FindNextSelectsTheMatchWhichTypingThenReplaces) {
    CTesvikView* view = OpenView("alpha beta gamma");
    ASSERT_NE(view, nullptr);
    QPointer<CFindDlg> dialog = OpenFind();
    ASSERT_TRUE(dialog);
    CTesvikView* pane = dialog->Panes().GetPaneView(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), pane);
    EXPECT_FALSE(dialog->GetFindNextButton()->isEnabled()) << "nothing to find yet";
    TypeInto(pane, "beta");
    EXPECT_TRUE(dialog->GetFindNextButton()->isEnabled());
    dialog->OnFindNext();
    EXPECT_EQ(dialog->GetSearchState().m_status, CSearchState::STATUS_FOUND);
    EXPECT_TRUE(m_presenter->m_shown.empty());
    dialog->reject();
    Settle();
    EXPECT_FALSE(dialog);
    ASSERT_TRUE(view->GetEditor()->HasSelection());
    QApplication::setActiveWindow(view->window());
    TypeInto(view, "X");
    EXPECT_EQ(SaveAndRead(*view), Latex("", "alpha X gamma"));
}

// Nothing found says so; the end of the document asks to go on from the start, and a second end reports the
// matches.
TEST_F(FindDlgTest, TheEndOfTheDocumentAsksOnceThenReports) {
    CTesvikView* view = OpenView("alpha beta gamma beta");
    ASSERT_NE(view, nullptr);
    QPointer<CFindDlg> dialog = OpenFind();
    ASSERT_TRUE(dialog);
    TypeInto(dialog->Panes().GetPaneView(0), "delta");
    dialog->OnFindNext();
    // The walk began at the document's start: nothing is left to wrap round to.
    ASSERT_EQ(Shown(), std::vector<std::string>{"No match was found."});
    EXPECT_FALSE(dialog->GetFindNextButton()->isEnabled());
    // Turning the direction round offers Find Next again.
    dialog->GetOption(CFindDlg::CONTROL_BACKWARD)->click();
    EXPECT_TRUE(dialog->GetFindNextButton()->isEnabled());
    EXPECT_TRUE(dialog->GetFindNextButton()->isDefault());
    dialog->GetOption(CFindDlg::CONTROL_BACKWARD)->click();
    dialog->reject();
    Settle();

    // From inside the document the walk can go on from its start.
    QApplication::setActiveWindow(view->window());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    dialog = OpenFind();
    ASSERT_TRUE(dialog);
    m_presenter->m_shown.clear();
    EXPECT_TRUE(dialog->Panes().GetPaneView(0)->GetEditor()->HasSelection()) << "the remembered pattern is selected";
    TypeInto(dialog->Panes().GetPaneView(0), "beta");
    dialog->OnFindNext();
    dialog->OnFindNext();
    EXPECT_TRUE(Shown().empty());
    m_presenter->m_answers = {BUTTON_NO};
    dialog->OnFindNext();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"The end of the document has been reached. Continue from the "
                                                 "beginning?",
                                                 "2 matches were found."}));
    dialog->reject();
    Settle();
}

// An empty pattern finds nothing and says so, without a walk; Find opens on a read-only document.
TEST_F(FindDlgTest, AnEmptyPatternFindsNothingAlsoOnAReadOnlyDocument) {
    CTesvikView* view = OpenView("alpha beta", "docs/r.tex", true);
    ASSERT_NE(view, nullptr);
    QPointer<CFindDlg> dialog = OpenFind();
    ASSERT_TRUE(dialog);
    dialog->OnFindNext();
    EXPECT_EQ(Shown(), std::vector<std::string>{"No match was found."});
    EXPECT_FALSE(view->GetEditor()->HasSelection());
    dialog->reject();
    Settle();
}

// Closing a used dialog keeps its options and its pattern, which the next dialog starts with; an unused one writes
// nothing.
TEST_F(FindDlgTest, AUsedDialogKeepsItsOptionsAndPattern) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    QPointer<CFindDlg> dialog = OpenFind();
    ASSERT_TRUE(dialog);
    dialog->GetOption(CFindDlg::CONTROL_CASE)->setChecked(true);
    dialog->reject();
    Settle();
    int value = -1;
    ASSERT_TRUE(g_Settings->GetInt(914, 916, value, SETTINGS_LEVEL_USER));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(m_app->GetFindText(), nullptr);

    dialog = OpenFind();
    ASSERT_TRUE(dialog);
    dialog->GetOption(CFindDlg::CONTROL_CASE)->setChecked(true);
    TypeInto(dialog->Panes().GetPaneView(0), "beta");
    dialog->OnFindNext();
    dialog->reject();
    Settle();
    ASSERT_TRUE(g_Settings->GetInt(914, 916, value, SETTINGS_LEVEL_USER));
    EXPECT_EQ(value, 1);
    const CByteBuffer* pattern = m_app->GetFindText();
    ASSERT_NE(pattern, nullptr);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(pattern->GetData()), pattern->GetLength()).find("beta"),
              std::string::npos);

    dialog = OpenFind();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->GetOption(CFindDlg::CONTROL_CASE)->isChecked());
    EXPECT_TRUE(dialog->GetFindNextButton()->isEnabled()) << "the remembered pattern is in the pane";
    dialog->OnFindNext();
    EXPECT_EQ(dialog->GetSearchState().m_status, CSearchState::STATUS_FOUND);
    dialog->reject();
    Settle();
}

// Request 168 opens the find dialog; without the dialog it is refused aloud.
TEST_F(FindDlgTest, TheFindRequestOpensTheDialogOrIsRefused) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    CCommandMessage find(CMD_OPEN_FIND, view->GetDocumentEngine());
    EXPECT_TRUE(view->ExecuteRequest(find));
    ASSERT_EQ(OpenFrames().size(), 1u);
    OpenFrames()[0]->GetDialog()->reject();
    Settle();

    m_app->GetDialogs() = CDialogRegistry();
    const int beeps = m_presenter->m_beeps;
    EXPECT_FALSE(view->ExecuteRequest(find));
    EXPECT_EQ(m_presenter->m_beeps, beeps + 1);
    EXPECT_FALSE(m_app->GetCommandRoute().QueryState(ID_EDIT_FIND).m_enabled);
    EXPECT_TRUE(OpenFrames().empty());
}

// With KeepFindText on, the remembered pattern lives in its file of the settings folder and reads back as it was,
// however short; a file shorter than 32 bytes that the program did not write gives no text.
TEST_F(FindDlgTest, TheFindTextIsKeptInItsFile) {
    ASSERT_TRUE(g_Settings->SetInt(682, 690, 1, SETTINGS_LEVEL_USER));
    for (const size_t length : {0, 1, 5, 23, 24, 25, 26, 40}) {
        const std::string record(length, 'r');
        m_app->SetFindText(record.c_str());
        EXPECT_GE(ReadFile("config/tesvik/findtext.dat").size(), 32u) << length;
        const CByteBuffer* text = m_app->GetFindText();
        ASSERT_NE(text, nullptr) << length;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->GetData()), text->GetLength()),
                  "\\PARA{" + record + "}")
            << length;
        m_app->SetReplaceText(record.c_str());
        text = m_app->GetReplaceText();
        ASSERT_NE(text, nullptr) << length;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->GetData()), text->GetLength()),
                  "\\PARA{" + record + "}")
            << length;
    }
    m_app->SetFindText("x");
    EXPECT_EQ(ReadFile("config/tesvik/findtext.dat"), "00007{x}" + std::string(24, ' '));
    for (const char* file : {"12", "\\PARA{short}"}) {
        WriteFile("config/tesvik/findtext.dat", file);
        EXPECT_EQ(m_app->GetFindText(), nullptr) << file;
    }
}

TEST_F(FindDlgTest, FindFilesWithAnOffsetAreRewrittenAndBadOffsetsGiveNothing) {
    struct Case {
        std::string file;
        bool read;
        std::string text;
    } cases[] = {
        {"\\PARA{" + std::string(30, 'a') + "}", true, "\\PARA{" + std::string(30, 'a') + "}"},
        {"00036{" + std::string(30, 'b') + "}trailing", true, "\\PARA{" + std::string(30, 'b') + "}"},
        {"99999{" + std::string(30, 'c') + "}", false, ""},     // the brace beyond the end
        {"00041{" + std::string(30, 'c') + "}....", false, ""}, // the brace at the length
        {"00003{" + std::string(30, 'd') + "}", false, ""},     // the brace before the body
        {"abcde{" + std::string(30, 'e') + "}", false, ""},     // no offset
        {"\\PARA{short}", false, ""},
    };
    for (const Case& c : cases) {
        CByteBuffer file;
        file.Append(c.file.data(), static_cast<int>(c.file.size()));
        CByteBuffer text;
        EXPECT_EQ(ReadFindTextFile(m_app->GetKeywordCatalog(), file, text), c.read) << c.file;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetData()), text.GetLength()), c.text) << c.file;
    }
}

} // namespace
