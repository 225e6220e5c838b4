/*
 * Drives the external call and link panels, together with the dialogs they lead to: the entry
 * editors, the list manager and the picture dialog. A panel is opened by a menu command for a new
 * object or by a properties request with numbered slots for an existing one, then filled in and
 * ended with OK or Cancel. Dialogs that run inside a call are answered by the m_answer handler,
 * and messages by answers queued in the presenter, so both have to be set before the step that
 * raises them. Results are read from the saved body, the recorded answers, or the program list and
 * its settings file.
 */
#include "../../app/documents/answer_recording_view.h"
#include "request_panels_fixture.h"

#include "app/program_lists.h"
#include "app/program_settings.h"
#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/controls/select_icon_ctrl.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/button_picture_dlg.h"
#include "dialogs/objects/ext_call_panel.h"
#include "dialogs/objects/list_entry_dlg.h"
#include "dialogs/objects/list_manager_dlg.h"
#include "dialogs/objects/object_menu_dialogs.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/objects/tex_link_panel.h"
#include "foundation/list_settings.h"
#include "foundation/settings_store.h"
#include "foundation/unit_value.h"
#include "view/cached_picture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {

// Adds to the panel fixture what these tests share: fresh program and location lists, a way to
// define an entry, and typing into a panel's face pane. The lists are process-wide, so an entry
// left from one test would otherwise change the counts and choices seen by the next.
class ExtCallLinkTest : public RequestPanelsTest {
protected:
    void SetUp() override {
        RequestPanelsTest::SetUp();
        // The lists live through the process: each test starts from its own settings.
        LoadListSettings(GetProgramList(), *g_Settings);
        LoadListSettings(GetLocationList(), *g_Settings);
    }
    // Puts the entry into the list in memory and saves the list at once, so that the settings file
    // and the list agree before a test starts to compare them. An entry of the same name is
    // replaced. For a program, first is its path and second its arguments.
    static void Define(CListSettings& list, const char* name, const char* first, const char* second) {
        list.m_lists[name] = {CCharString(first), CCharString(second)};
        SaveListSettings(list, *g_Settings);
    }
    // Reads the file itself rather than the settings object, so a comparison shows what was really
    // written.
    std::string Settings() { return ReadFile("config/tesvik/settings.conf"); }
    // Types the face text into the panel's first pane.
    static void TypeFace(CDlgView& panel, const char* text) {
        CTesvikView* pane = panel.Panes().GetPaneView(0);
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but goes on.
        ASSERT_NE(pane, nullptr);
        // The keys are sent to the pane, which takes the focus first as it would when a user types
        // there.
        pane->setFocus();
        QTest::keyClicks(pane, text);
    }
};

// An entry's name must be a valid key name and no text of it may hold a comma, the settings' separator; OK waits
// for a name and its first item (a program's path, a location's folder), and a refused entry keeps the editor open
// on the field. Both lists' editors check alike, each with its own messages.
TEST_F(ExtCallLinkTest, AListEntryRefusesCommasAndWaitsForNameAndFirstItem) {
    // Selects which of the two editors a case builds; both are then driven through their common
    // base, so one loop body serves both lists.
    enum { PROGRAM, LOCATION };
    const struct {
        int list;
        const char* name;
        const char* first;
        const char* second;
        const char* message; // empty when accepted
        int focus;
    } cases[] = {
        {PROGRAM, "a,b", "/bin/echo", "%f", "A program's name cannot hold a comma", CListEntryDlg::CONTROL_NAME},
        {PROGRAM, "a{b", "/bin/echo", "%f", "A program's name cannot hold a comma", CListEntryDlg::CONTROL_NAME},
        {PROGRAM, "echo", "/bin/e,cho", "%f", "A program's path cannot hold a comma", CListEntryDlg::CONTROL_FIRST},
        {PROGRAM, "echo", "/bin/echo", "%f,x", "A program's arguments cannot hold a comma",
         CListEntryDlg::CONTROL_SECOND},
        {PROGRAM, "echo", "/bin/echo", "%f", "", 0},
        {LOCATION, "a,b", "/tmp", "txt", "A location's name cannot hold a comma", CListEntryDlg::CONTROL_NAME},
        {LOCATION, "a{b", "/tmp", "txt", "A location's name cannot hold a comma", CListEntryDlg::CONTROL_NAME},
        {LOCATION, "notes", "/tmp/a,b", "txt", "A location's folder cannot hold a comma", CListEntryDlg::CONTROL_FIRST},
        {LOCATION, "notes", "/tmp", "t,xt", "A location's file extension cannot hold a comma",
         CListEntryDlg::CONTROL_SECOND},
        {LOCATION, "notes", "/tmp", "txt", "", 0},
    };
    // Each case fills the fields in order and watches OK on the way. For "echo", "/bin/echo", "%f"
    // the button is off with no text, still off after the name, and on after the path. Only
    // accept() checks the texts themselves, which is why "a,b" gets as far as an enabled OK and is
    // refused afterwards.
    for (const auto& c : cases) {
        CListEntryInput entry;
        std::unique_ptr<CListEntryDlg> dialog;
        if (c.list == PROGRAM)
            dialog = std::make_unique<CProgramEntryDlg>(entry, nullptr);
        else
            dialog = std::make_unique<CLocationEntryDlg>(entry, nullptr);
        EXPECT_FALSE(dialog->OkButton()->isEnabled());
        dialog->GetName().setText(c.name);
        EXPECT_FALSE(dialog->OkButton()->isEnabled()) << "no first item yet";
        dialog->GetFirst().setText(c.first);
        // OK is on before the second item is set: arguments or a file extension may be left out as
        // far as the button is concerned.
        EXPECT_TRUE(dialog->OkButton()->isEnabled());
        dialog->GetSecond().setText(c.second);
        dialog->show();
        // Cleared just before accept(), so that the count of one below covers this refusal alone
        // and not messages of earlier cases.
        m_presenter->m_shown.clear();
        dialog->accept();
        // An empty message has the terminating zero as its first character, which marks the case
        // as one to be accepted.
        const bool accepted = *c.message == 0;
        EXPECT_EQ(dialog->result() == QDialog::Accepted, accepted) << c.name << c.first << c.second;
        if (accepted) {
            EXPECT_STREQ(entry.name.GetString(), c.name);
            EXPECT_STREQ(entry.first.GetString(), c.first);
            EXPECT_STREQ(entry.second.GetString(), c.second);
            continue;
        }
        ASSERT_EQ(Shown().size(), 1u) << c.name << c.first << c.second;
        EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
        // Controls carry their number as object name, so the field holding the focus is compared
        // by number. Without a focus widget the name is taken as empty, and the comparison fails
        // instead of reading through null.
        EXPECT_STREQ(dialog->focusWidget() ? dialog->focusWidget()->objectName().toStdString().c_str() : "",
                     std::to_string(c.focus).c_str());
        // The entry belongs to the caller and is filled on acceptance only; after a refusal it has
        // to be as empty as it was created.
        EXPECT_TRUE(entry.name.IsEmpty()) << "nothing is answered";
    }
}

// Cancel drops every change made in the list manager; OK saves them.
TEST_F(ExtCallLinkTest, CancelOfTheListManagerAfterAnAddKeepsTheListAndTheSettings) {
    Define(GetProgramList(), "view", "/usr/bin/xdg-open", "%f");
    // Taken after Define has saved its entry, so that any later difference comes from the list
    // manager.
    const std::string before = Settings();
    // Add() runs the entry editor inside its own call, so the answer has to be in place
    // beforehand. A dialog of another type is rejected, which keeps an unexpected one from being
    // filled in.
    m_answer = [](QDialog& dialog) {
        auto* editor = dynamic_cast<CProgramEntryDlg*>(&dialog);
        if (!editor)
            return static_cast<int>(QDialog::Rejected);
        editor->GetName().setText("echo");
        editor->GetFirst().setText("/bin/echo");
        return PressOk(dialog);
    };
    // Cancel has to come first. It leaves "view" alone in the list, so the second pass starts from
    // one entry again; after an OK the list would start with two and the first count would fail.
    for (const bool ok : {false, true}) {
        CProgramListDlg dialog("view", nullptr);
        ASSERT_EQ(dialog.GetList().count(), 1);
        dialog.Add();
        ASSERT_EQ(dialog.GetList().count(), 2);
        // The new entry lands before "view", which moves from row 0 to row 1. The selection
        // therefore has to follow the entry and not the row number.
        EXPECT_EQ(dialog.GetList().item(0)->text(), "echo");
        EXPECT_STREQ(dialog.GetSelected().GetString(), "view") << "the same entry stays selected";
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        // The program list changes only when the manager ends: none of the added entry after
        // reject(), one after accept().
        EXPECT_EQ(GetProgramList().m_lists.count("echo"), ok ? 1u : 0u);
        if (!ok) {
            EXPECT_EQ(Settings(), before);
        }
    }
    EXPECT_NE(Settings().find("echo,/bin/echo"), std::string::npos) << Settings();
}

// A new external call in an unsaved document offers no document-folder entry and starts on no location.
TEST_F(ExtCallLinkTest, AnUnsavedDocumentsPanelStartsOnNoLocation) {
    CDialogRegistry dialogs;
    ASSERT_TRUE(RegisterObjectMenuDialogs(dialogs));
    // The menu command finds its panel through the application's registry, so the dialogs have to
    // be in place there before the command runs.
    m_app->GetDialogs() = dialogs;
    CTesvikDoc* untitled = m_app->OnFileNew();
    ASSERT_NE(untitled, nullptr);
    m_view = static_cast<CTesvikView*>(untitled->FirstView()->GetWidget());
    ASSERT_TRUE(Run(ID_INSERT_EXTERNAL_CALL));
    QPointer<CExtCallPanel> panel = OpenPanel<CExtCallPanel>();
    ASSERT_TRUE(panel);
    // findText gives -1 when no item matches: the entry is absent from the list, not merely
    // unselected.
    EXPECT_EQ(panel->Locations()->findText("(Folder of the document)"), -1);
    EXPECT_EQ(panel->Locations()->currentText(), "(No location)");
    EXPECT_TRUE(panel->StoredLocation().IsEmpty());
    EXPECT_FALSE(panel->BrowseButton()->isEnabled());
    auto* picture = panel->findChild<QPushButton*>(QString::number(CExtCallPanel::CONTROL_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(), "P&icture...") << "the caption for an object without a picture";
    Click(*panel, CExtCallPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
}

// The document's folder is shown by its display text and stored by its own; a call is answered with what was chosen.
TEST_F(ExtCallLinkTest, TheDocumentsFolderIsShownByItsDisplayTextAndStoredUnchanged) {
    Define(GetProgramList(), "echo", "/bin/echo", "%f");
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CCommandMessage request = Request(CMD_EXTCALL_PROPERTIES);
    // Slot 1 carries the program's name, slot 3 the location as stored and slot 4 the file. The
    // location is the only one whose shown text differs from the text in the request.
    request.SetString(1, CCharString("echo"));
    request.SetString(3, CCharString("(Document folder)"));
    request.SetString(4, CCharString("a b.txt"));
    QPointer<CExtCallPanel> panel = OpenRequest<CExtCallPanel>(request);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Locations()->currentText(), "(Folder of the document)");
    EXPECT_STREQ(panel->StoredLocation().GetString(), "(Document folder)");
    EXPECT_EQ(panel->Programs()->currentText(), "echo");
    EXPECT_EQ(panel->File()->text(), "a b.txt");
    EXPECT_TRUE(panel->BrowseButton()->isEnabled());
    Click(*panel, CExtCallPanel::CONTROL_CANCEL);

    // A new call in the saved document starts on its folder and is inserted with the stored text.
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Run(ID_INSERT_EXTERNAL_CALL));
    panel = OpenPanel<CExtCallPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Locations()->currentText(), "(Folder of the document)");
    EXPECT_FALSE(panel->OkButton()->isEnabled()) << "no face yet";
    TypeFace(*panel, "Run");
    // A new call needs its face text as well as a program; the button is checked again once both
    // are there.
    panel->Programs()->setCurrentIndex(panel->Programs()->findText("echo"));
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    panel->File()->setText("a b.txt");
    Click(*panel, CExtCallPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string body = SavedBody();
    EXPECT_NE(body.find("echo"), std::string::npos) << body;
    // The saved text holds "(Document folder)", the stored form, although the panel showed
    // "(Folder of the document)". Writing the shown text would tie documents to the wording of the
    // panel.
    EXPECT_NE(body.find("(Document folder)"), std::string::npos) << body;
    EXPECT_NE(body.find("a b.txt"), std::string::npos) << body;
}

// Declining to define an unknown program ends the panel before it shows; nothing changes.
TEST_F(ExtCallLinkTest, AnUnknownProgramNotDefinedEndsThePanel) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CCommandMessage request = Request(CMD_EXTCALL_PROPERTIES);
    request.SetString(1, CCharString("nowhere"));
    // Queued before the request, because the question about the unknown program comes up while the
    // panel is being opened.
    m_presenter->m_answers.push_back(BUTTON_NO);
    EXPECT_EQ(OpenRequest<CExtCallPanel>(request), nullptr);
    // The question is the one message shown; declining it brings no further notice.
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(GetProgramList().m_lists.count("nowhere"), 0u);
}

// A link whose target is empty is answered without one; a typed target is kept as typed.
TEST_F(ExtCallLinkTest, ALinkWithAnEmptyTargetIsAnsweredWithoutOne) {
    // The factory has to be set before the view is opened, or the cast to the recording view below
    // gives null.
    Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
    m_view = OpenView("Text.\\label{eq1}");
    auto* recording = dynamic_cast<CAnswerRecordingView*>(m_view);
    ASSERT_NE(recording, nullptr);
    for (const char* target : {"", "EQ1"}) {
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(Run(ID_INSERT_LINK));
        QPointer<CTexLinkPanel> panel = OpenPanel<CTexLinkPanel>();
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->OkButton()->isEnabled());
        TypeFace(*panel, "See");
        EXPECT_TRUE(panel->OkButton()->isEnabled());
        panel->Target()->setEditText(target);
        // Filling the list must not touch the edit text. With "EQ1" typed and "eq1" among the
        // keys, a match that ignored case would replace what the user wrote.
        panel->PrepareTargets();
        EXPECT_GE(panel->Target()->findText("eq1"), 0) << "the document's keys are offered";
        EXPECT_EQ(panel->Target()->currentText(), target) << "a key differing in case leaves the typed text";
        // Leaves only the answer sent by the OK below to be counted.
        recording->m_answers.clear();
        Click(*panel, CTexLinkPanel::CONTROL_OK);
        EXPECT_FALSE(panel);
        ASSERT_EQ(recording->m_answers.size(), 1u);
        CCharString sent;
        // GetString tells whether slot 4 is there at all. For the empty target it returns false
        // and sent stays empty; for "EQ1" it returns true and sent holds that text.
        EXPECT_EQ(recording->m_answers.front().GetString(4, sent), *target != 0) << target;
        EXPECT_STREQ(sent.GetString(), target);
    }
}

// The picture button opens the picture dialog on the panel's holder: a built-in picture chosen there, one inch wide,
// becomes the new link's face without any text; the link is written with the picture's name and sizes.
TEST_F(ExtCallLinkTest, APictureChosenForANewLinkBecomesItsFace) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Run(ID_INSERT_LINK));
    QPointer<CTexLinkPanel> panel = OpenPanel<CTexLinkPanel>();
    ASSERT_TRUE(panel);
    auto* picture = panel->findChild<QPushButton*>(QString::number(CTexLinkPanel::CONTROL_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isEnabled());
    EXPECT_FALSE(panel->OkButton()->isEnabled());

    // Cancel keeps the link without a picture.
    Click(*panel, CTexLinkPanel::CONTROL_PICTURE);
    // m_runs counts the dialogs run so far: one for this cancelled visit and two after the next,
    // which shows that each click opened exactly one.
    EXPECT_EQ(m_runs, 1);
    EXPECT_FALSE(panel->FacePicture().HasPicture());
    EXPECT_FALSE(panel->OkButton()->isEnabled());

    // Kept outside the handler, since the picture dialog and its fields are out of reach once the
    // click returns.
    int32_t height = 0;
    m_answer = [&height](QDialog& dialog) {
        // A cast to a reference throws when the dialog is of another type, so the handler cannot
        // go on with the wrong one.
        auto& pictures = dynamic_cast<CButtonPictureDlg&>(dialog);
        EXPECT_EQ(pictures.GetChoiceCount(), 31) << "the built-in pictures";
        EXPECT_EQ(pictures.Pictures()->GetSelected(), 0);
        // 1440 twips are one inch, which is 72 points. The holder therefore has a width of 72 <<
        // 16 below, points with 16 fraction bits, and the link is written with 72pt.
        pictures.WidthEdit()->SetValue(1440, true, UNIT_TWIPS);
        // The height followed the width in the picture's proportions.
        EXPECT_TRUE(pictures.HeightEdit()->GetValueInMode(height, UNIT_TWIPS));
        return PressOk(dialog);
    };
    Click(*panel, CTexLinkPanel::CONTROL_PICTURE);
    EXPECT_EQ(m_runs, 2);
    ASSERT_TRUE(panel->FacePicture().HasPicture());
    EXPECT_GT(height, 0);
    EXPECT_EQ(panel->FacePicture().GetHolder().GetWidth(), 72 << 16) << "points again";
    EXPECT_EQ(picture->text(), "Change P&icture...");
    auto* shown = panel->findChild<CDisplayIconCtrl*>(QString::number(CTexLinkPanel::CONTROL_PICTURE_SHOWN));
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(panel->OkButton()->isEnabled()) << "a picture is a face";
    panel->Target()->setEditText("t");
    Click(*panel, CTexLinkPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string body = SavedBody();
    EXPECT_NE(body.find(R"(\href{t}{\PICTURE{file:button}{72pt}{)"), std::string::npos) << body;
}

// A link's properties show its picture in place of its text; No Picture in the picture dialog takes it away.
TEST_F(ExtCallLinkTest, NoPictureTakesTheLinksPictureAway) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CGraphicHolder holder;
    const CCachedPicture face("toggle");
    holder.SetPicture(&face);
    // Extents are in points with 16 fraction bits: 20 points wide and 10 high.
    holder.SetExtents(20 << 16, 10 << 16, 0);
    CCommandMessage request = Request(CMD_TEXLINK_PROPERTIES);
    request.SetString(4, CCharString("t"));
    request.SetPointer(5, &holder);
    QPointer<CTexLinkPanel> panel = OpenRequest<CTexLinkPanel>(request);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->FacePicture().HasPicture());
    EXPECT_EQ(panel->FacePicture().GetHolder().GetWidth(), 20 << 16);
    auto* picture = panel->findChild<QPushButton*>(QString::number(CTexLinkPanel::CONTROL_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(), "Change P&icture...");
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    ASSERT_NE(PanePlace(*panel, 0), nullptr);
    EXPECT_TRUE(PanePlace(*panel, 0)->isHidden()) << "the picture shows in place of the face text";
    m_answer = [](QDialog& dialog) {
        auto& pictures = dynamic_cast<CButtonPictureDlg&>(dialog);
        EXPECT_EQ(pictures.Pictures()->GetSelected(), 1) << "the holder's picture is the built-in toggle";
        // This choice ends the dialog by itself, so the handler passes on the result already set
        // and presses no OK.
        pictures.ChooseNoPicture();
        return dialog.result();
    };
    Click(*panel, CTexLinkPanel::CONTROL_PICTURE);
    EXPECT_FALSE(panel->FacePicture().HasPicture());
    EXPECT_EQ(picture->text(), "P&icture...");
    auto* shown = panel->findChild<CDisplayIconCtrl*>(QString::number(CTexLinkPanel::CONTROL_PICTURE_SHOWN));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isHidden()) << "the face text shows again";
    ASSERT_NE(PanePlace(*panel, 0), nullptr);
    EXPECT_FALSE(PanePlace(*panel, 0)->isHidden());
    Click(*panel, CTexLinkPanel::CONTROL_CANCEL);
}

} // namespace
