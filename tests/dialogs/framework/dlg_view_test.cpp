#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/framework/dialog_placement.h"
#include "document/objects/input_state.h"
#include "editing/edit_controller.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>
#include <string>

namespace {

// A dialog with its panes' placeholders one under the other.
class CPanesTestDlg : public CDlgView {
public:
    CPanesTestDlg(CTesvikView& owner, int paneCount) : CDlgView(7000, owner, paneCount), m_count(paneCount) {}

protected:
    InitResult OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        for (int n = 0; n < m_count; ++n) {
            auto* placeholder = new QWidget(this);
            placeholder->setMinimumSize(200, 40);
            CPaneSet::SetControlId(*placeholder, CPaneSet::PANE_CONTROL_FIRST + n);
            layout->addWidget(placeholder);
        }
        m_result = CDlgView::OnInitDialog();
        return m_result;
    }

public:
    int m_count;
    InitResult m_result = INIT_FAILED;
};

class DlgViewTest : public DialogsTest {
protected:
    // A framed dialog over the view with the panes declared; null when it did not open.
    CPanesTestDlg* OpenDialog(CTesvikView& view, int paneCount, int declared) {
        auto dialog = std::make_unique<CPanesTestDlg>(view, paneCount);
        for (int n = 0; n < declared; ++n)
            EXPECT_TRUE(dialog->DeclarePane(n, 0, nullptr));
        if (!view.Dialogs().ShowModelessDialog(*dialog, 1, false))
            return nullptr;
        QCoreApplication::processEvents();
        return dialog.release();
    }
};

TEST_F(DlgViewTest, PanesAreDeclaredBelowTheirCountOnly) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    CPanesTestDlg dialog(*view, 2);
    EXPECT_TRUE(dialog.DeclarePane(1, 0, nullptr));
    EXPECT_FALSE(dialog.DeclarePane(2, 0, nullptr));
    EXPECT_FALSE(dialog.DeclarePane(-1, 0, nullptr));
    CPanesTestDlg none(*view, 0);
    EXPECT_FALSE(none.DeclarePane(0, 0, nullptr));
}

// Without panes the dialog is a plain one in its frame; with one, the pane is a view of a pane document of the
// owner's document and has the focus; either way the document windows are disabled until it closes.
TEST_F(DlgViewTest, AFramedDialogDisablesTheDocumentWindowsUntilItCloses) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    for (const int panes : {0, 1}) {
        SCOPED_TRACE(panes);
        QPointer<CPanesTestDlg> dialog = OpenDialog(*view, panes, panes);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_result, panes ? CZJCustomDlg::INIT_FOCUS_SET : CZJCustomDlg::INIT_DEFAULT_FOCUS);
        ASSERT_EQ(OpenFrames().size(), 1u);
        EXPECT_TRUE(OpenFrames()[0]->isVisible());
        EXPECT_FALSE(DocumentWindowsEnabled());
        CTesvikView* pane = dialog->Panes().GetPaneView(0);
        EXPECT_EQ(pane != nullptr, panes == 1);
        if (pane) {
            EXPECT_EQ(dialog->Panes().GetPaneDocument(0)->GetViews().size(), 1u);
            EXPECT_EQ(dialog->GetHostFrame()->GetActiveView(), pane);
        }
        dialog->reject();
        Settle();
        EXPECT_FALSE(dialog) << "a closed dialog goes";
        EXPECT_TRUE(OpenFrames().empty());
        EXPECT_TRUE(DocumentWindowsEnabled());
        EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DIALOG_FRAME), nullptr);
    }
}

// Menus and tool bars act on the pane while the dialog is open; a click into the document beeps and changes
// nothing.
TEST_F(DlgViewTest, CommandsGoToThePaneAndClicksIntoTheDocumentAreRefused) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 1, 1);
    ASSERT_TRUE(dialog);
    CTesvikView* pane = dialog->Panes().GetPaneView(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DIALOG_FRAME), &pane->GetCommands());

    const int beeps = m_presenter->m_beeps;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(m_presenter->m_beeps, beeps + 1);
    EXPECT_FALSE(view->hasFocus());
    dialog->reject();
    Settle();
    EXPECT_EQ(view->window()->focusWidget(), view) << "the owner view has the keyboard again";
}

// Text put into a pane comes back from it, and the pane counts as unmodified; a pane that does not exist answers
// as nothing there.
TEST_F(DlgViewTest, PaneTextComesBackAndMissingPanesAnswerEmpty) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 1, 1);
    ASSERT_TRUE(dialog);
    CPaneSet& panes = dialog->Panes();
    CByteBuffer records;
    ASSERT_TRUE(panes.GetPaneRecords(0, records));
    const std::string empty(reinterpret_cast<const char*>(records.GetData()), records.GetLength());
    ASSERT_EQ(empty.rfind("\\PARA{", 0), 0u) << empty;

    const std::string text = "\\PARA{" + empty.substr(6, empty.size() - 7) + "}";
    const std::string typed = text.substr(0, text.size() - 1) + "pane words}";
    ASSERT_TRUE(panes.PutPaneText(0, CCharString(typed.c_str())));
    EXPECT_FALSE(panes.IsPaneModified(0));
    EXPECT_FALSE(panes.IsPaneEmpty(0));
    CByteBuffer back;
    ASSERT_TRUE(panes.GetPaneRecords(0, back));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.GetData()), back.GetLength()), typed);
    EXPECT_NE(panes.GetPaneText(0), nullptr);
    EXPECT_TRUE(panes.FlushPaneDocument(0));

    for (const int missing : {1, 9, 10, -1}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(panes.GetPaneView(missing), nullptr);
        EXPECT_TRUE(panes.IsPaneEmpty(missing));
        EXPECT_FALSE(panes.IsPaneModified(missing));
        EXPECT_TRUE(panes.ResetPane(missing));
        EXPECT_FALSE(panes.PutPaneText(missing, CCharString(typed.c_str())));
        EXPECT_EQ(panes.GetPaneText(missing), nullptr);
        EXPECT_EQ(panes.GetPaneContents(missing), nullptr);
        CByteBuffer none;
        EXPECT_FALSE(panes.GetPaneRecords(missing, none));
        EXPECT_EQ(panes.SetPaneKeyFlags(missing, 7), nullptr);
        EXPECT_FALSE(panes.FlushPaneDocument(missing));
    }
    dialog->reject();
    Settle();
}

// A dialog is not opened over a read-only document unless forced, nor in a minimized frame.
TEST_F(DlgViewTest, ReadOnlyDocumentsTakeOnlyForcedDialogs) {
    CTesvikView* view = OpenView("Some text.", "docs/r.tex", true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetDocument()->IsReadOnly());
    CPanesTestDlg refused(*view, 0);
    EXPECT_FALSE(view->Dialogs().ShowModelessDialog(refused, 1, false));
    EXPECT_TRUE(OpenFrames().empty());
    auto forced = std::make_unique<CPanesTestDlg>(*view, 0);
    ASSERT_TRUE(view->Dialogs().ShowModelessDialog(*forced, 1, true));
    QPointer<CPanesTestDlg> open = forced.release();
    open->reject();
    Settle();
}

// The frame's place is kept in 1/10000 of the screen from the main window: half a screen to the right is 5000, and
// a place kept on a larger screen comes back inside a smaller one.
TEST_F(DlgViewTest, PlacementIsKeptInTenThousandthsOfTheScreen) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 0, 0);
    ASSERT_TRUE(dialog);
    CDialogFrame* frame = dialog->GetHostFrame();
    const QSize screen = frame->screen()->geometry().size();
    const QPoint main = m_app->GetMainFrame()->pos();
    frame->move(main.x() + screen.width() / 2, main.y());
    dialog->SavePlacement(914);
    CCharString x;
    ASSERT_TRUE(g_Settings->ReadValue(CSettingsKey(914, 666), x, SETTINGS_LEVEL_USER));
    EXPECT_STREQ(x.GetString(), (screen.width() % 2 == 0 ? "5000" : x.GetString()));
    frame->move(0, 0);
    dialog->RestorePlacement(914);
    EXPECT_EQ(frame->pos().x(),
              std::min(main.x() + screen.width() / 2, screen.width() - frame->frameGeometry().width()));
    dialog->reject();
    Settle();

    struct Case {
        int mainEdge, fraction, screen, frame, edge;
    } cases[] = {
        {0, 5000, 1280, 300, 640}, // as saved
        {0, 5000, 800, 300, 400},  // a smaller screen, still inside
        {0, 9000, 800, 300, 500},  // pulled back inside on the right
        {-50, 0, 800, 300, 0},     // never left of the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementEdge(c.mainEdge, c.fraction, c.screen, c.frame), c.edge) << c.fraction << " " << c.screen;
    EXPECT_EQ(PlacementFraction(640, 1280), 5000);
    EXPECT_EQ(PlacementFraction(0, 1280), 0);
    EXPECT_EQ(PlacementFraction(10, 0), 0);
}

} // namespace

namespace {

// A link followed in a pane to a place of the master document outside the pane closes the dialog, and the owner's
// view follows it.
TEST_F(DlgViewTest, ALinkFollowedInAPaneClosesTheDialogAndRunsInTheOwner) {
    CTesvikView* view = OpenView("First paragraph.\n\n\\section{Intro}\\label{intro}\nText.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 1, 1);
    ASSERT_TRUE(dialog);
    CTesvikView* pane = dialog->Panes().GetPaneView(0);
    ASSERT_NE(pane, nullptr);
    CCommandMessage follow(CMD_FOLLOW_LINK, dialog->Panes().GetPaneDocument(0)->GetDocumentHost());
    follow.SetString(0, "intro");
    EXPECT_FALSE(pane->ExecuteRequest(follow)) << "the pane does not hold the target";
    ASSERT_TRUE(dialog);
    Settle();
    Settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(DocumentWindowsEnabled());
    EXPECT_TRUE(Shown().empty());
    int number = 0;
    int count = 0;
    ASSERT_TRUE(view->GetEditor()->GetCaretDisplayBlock(number, count));
    EXPECT_EQ(number, 2) << "the owner's caret went to the labelled heading";
}

} // namespace

namespace {

// A framed dialog opened from a pane of another: the outer one is disabled and the commands go to the inner one's
// pane until it closes; then the outer pane has them again.
TEST_F(DlgViewTest, ADialogOpenedFromAPaneHoldsTheOuterOneUntilItCloses) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> outer = OpenDialog(*view, 1, 1);
    ASSERT_TRUE(outer);
    CTesvikView* outerPane = outer->Panes().GetPaneView(0);
    ASSERT_NE(outerPane, nullptr);
    QPointer<CPanesTestDlg> inner = OpenDialog(*outerPane, 1, 1);
    ASSERT_TRUE(inner);
    CTesvikView* innerPane = inner->Panes().GetPaneView(0);
    ASSERT_NE(innerPane, nullptr);
    EXPECT_EQ(inner->GetHostFrame()->GetHostFrame(), outer->GetHostFrame());
    EXPECT_FALSE(outer->GetHostFrame()->isEnabled());
    EXPECT_EQ(outer->GetHostFrame()->GetFramesAboveCount(), 1);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DIALOG_FRAME), &innerPane->GetCommands());

    inner->reject();
    Settle();
    EXPECT_FALSE(inner);
    ASSERT_TRUE(outer);
    EXPECT_TRUE(outer->GetHostFrame()->isEnabled());
    EXPECT_EQ(outer->GetHostFrame()->GetFramesAboveCount(), 0);
    EXPECT_FALSE(DocumentWindowsEnabled()) << "the outer dialog still holds the document";
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DIALOG_FRAME), &outerPane->GetCommands());
    outer->reject();
    Settle();
    EXPECT_TRUE(DocumentWindowsEnabled());
}

// A document that closes takes the dialogs opened from its view with it, a dialog opened over one of their panes
// first: no pane view or pane document is left behind to reach into the closed document, and the document windows
// take input again.
TEST_F(DlgViewTest, ClosingTheDocumentClosesItsDialogsAndTheirPanesFirst) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    CTesvikDoc* document = dynamic_cast<CTesvikDoc*>(view->GetDocument());
    ASSERT_NE(document, nullptr);
    QPointer<CPanesTestDlg> outer = OpenDialog(*view, 2, 2);
    ASSERT_TRUE(outer);
    QPointer<CTesvikView> outerPane = outer->Panes().GetPaneView(0);
    QPointer<CTesvikDoc> paneDocument = outer->Panes().GetPaneDocument(0);
    ASSERT_TRUE(outerPane && paneDocument);
    QPointer<CPanesTestDlg> inner = OpenDialog(*outerPane, 1, 1);
    ASSERT_TRUE(inner);
    QPointer<CTesvikDoc> innerDocument = inner->Panes().GetPaneDocument(0);
    ASSERT_TRUE(innerDocument);

    document->OnCloseDocument();
    // Gone at once, before any later event: nothing of them is left to run on the closed document.
    EXPECT_FALSE(paneDocument);
    EXPECT_FALSE(innerDocument);
    EXPECT_TRUE(OpenFrames().empty());
    Settle();
    EXPECT_FALSE(outer);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(outerPane);
    EXPECT_TRUE(DocumentWindowsEnabled());
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DIALOG_FRAME), nullptr);
}

// The same when the view's window goes while its document stays open in another.
TEST_F(DlgViewTest, AViewThatGoesTakesItsDialogsWithIt) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 1, 1);
    ASSERT_TRUE(dialog);
    QPointer<CTesvikDoc> paneDocument = dialog->Panes().GetPaneDocument(0);
    ASSERT_TRUE(paneDocument);
    delete view;
    EXPECT_FALSE(paneDocument);
    Settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(OpenFrames().empty());
}

// A pane that goes while it takes the commands hands them, with its editor's state on show, to the view its dialog
// was opened from: nothing else does when that view's window never gets the focus back (no window manager). When
// that view goes too, none takes them: no pointer to a closed view is left.
TEST_F(DlgViewTest, AnActivePaneThatGoesHandsTheCommandsToItsOwner) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    for (const bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes);
        QPointer<CPanesTestDlg> dialog = OpenDialog(*view, 1, 1);
        ASSERT_TRUE(dialog);
        CTesvikView* pane = dialog->Panes().GetPaneView(0);
        ASSERT_NE(pane, nullptr);
        pane->MakeActiveView();
        ASSERT_EQ(m_app->GetActiveView(), static_cast<CViewServices*>(pane));
        if (ownerGoes) {
            delete view;
            EXPECT_EQ(m_app->GetActiveView(), nullptr);
        } else {
            dialog->CloseWithOwner();
            EXPECT_EQ(m_app->GetActiveView(), static_cast<CViewServices*>(view));
            ASSERT_NE(m_app->GetCurrentInputState(), nullptr);
            EXPECT_EQ(m_app->GetCurrentInputState()->GetEditor(), view->GetEditorKey());
        }
        Settle();
        EXPECT_FALSE(dialog);
    }
}

} // namespace
