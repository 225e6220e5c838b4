/*
 * Runs view commands by number through the application's command route and checks what they do to
 * the document, the display and the clipboard. A typical test writes a small LaTeX file, opens it,
 * gives its view the keyboard, sends commands or key presses, then saves and compares the file on
 * disk. Commands carry no target, so they act on the view focused last; a test that opens a second
 * document has to focus that view before going on. Enabled and checked states come from the same
 * route that executes the command.
 */
#include "documents_fixture.h"

#include "app/dialog_registry.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "foundation/clipboard.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <sys/stat.h>

namespace {

// The menu and tool-bar commands of the program's own view, run through the command road as a menu runs them.
class ViewCommandsTest : public DocumentsTest {
protected:
    // The factory has to be in place before a test opens its first document, because the tests
    // expect views of type CTesvikView. The base set-up comes first, since the lines after it
    // already use the application.
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    bool Enabled(unsigned command) { return m_app->GetCommandRoute().QueryState(command).m_enabled; }
    bool Checked(unsigned command) { return m_app->GetCommandRoute().QueryState(command).m_checked; }
    // Expects the route to take the command, then handles pending events so that work the command
    // posted is done before the caller looks.
    void Run(unsigned command) {
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(command)) << command;
        QCoreApplication::processEvents();
    }
    // Selects the characters right of the caret with Shift and the arrow key.
    static void SelectRight(QWidget& view, int count) {
        // Each press extends the selection by one character from where the caret stands, so four
        // presses at the start of "Some text." select "Some".
        for (int i = 0; i < count; ++i)
            QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    }
    // The Edit menu's undo entry as the menu bar shows it.
    QString UndoText() const {
        for (const QAction* popup : m_app->GetMainFrame()->menuBar()->actions()) {
            QMenu* menu = popup->menu();
            if (!menu)
                continue;
            // Emitted by hand because no menu is really opened; it gives the menu its usual chance
            // to refresh its entries before their text is read.
            Q_EMIT menu->aboutToShow();
            for (const QAction* item : menu->actions()) {
                // Entries are matched by the command number in their data, as the text is what
                // changes. Without a match in any top-level menu the result is an empty string.
                if (item->data().toUInt() == 57643)
                    return item->text();
            }
        }
        return QString();
    }
};

} // namespace

TEST_F(ViewCommandsTest, TheActiveViewIsTheRoadsViewStopUntilItGoes) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_VIEW), &view->GetCommands());
    document->OnCloseDocument();
    // Qt holds back deletions requested with deleteLater until control returns to the event loop,
    // so they are delivered here explicitly before the route is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_VIEW), nullptr);
}

TEST_F(ViewCommandsTest, UndoIsOfferedAfterTypingOverASelectionByItsKindAndGivesTheFileBack) {
    const std::string original = Latex("", "Some text.");
    WriteFile("docs/a.tex", original);
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    EXPECT_FALSE(Enabled(57643)) << "nothing to undo yet";
    EXPECT_FALSE(Enabled(57635)) << "no selection to cut";
    EXPECT_FALSE(Enabled(57634)) << "no selection to copy";
    EXPECT_FALSE(Enabled(6492)) << "no selection to delete";
    // A character typed over a selection leaves an undo step (one typed at the caret discards it).
    SelectRight(*view, 4);
    QTest::keyClicks(view, "x");
    EXPECT_TRUE(Enabled(57643));
    // Only the beginning is compared, so whatever follows the kind of step, such as a shortcut,
    // does not matter.
    EXPECT_TRUE(UndoText().startsWith(QStringLiteral("&Undo Typing"))) << UndoText().toStdString();
    Run(57643);
    document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), original);
}

TEST_F(ViewCommandsTest, CopyPasteCutUndoSelectAllAndDeleteChangeOnlyWhatTheySay) {
    const std::string original = Latex("", "Some text.");
    WriteFile("docs/a.tex", original);
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    SelectRight(*view, 4);
    EXPECT_TRUE(Enabled(57634));
    EXPECT_TRUE(Enabled(57635));
    Run(57634);
    // End drops the selection and moves behind the full stop, so the paste appends "Some" instead
    // of replacing the word it was copied from.
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_TRUE(Enabled(57637));
    Run(57637);
    document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "Some text.Some"));

    QTest::keyClick(view, Qt::Key_Home);
    // Five characters take the space along with "Some", which leaves "text.Some" after the cut.
    SelectRight(*view, 5);
    Run(57635);
    document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "text.Some"));
    // The cut has already been saved, so this also shows that the undo step outlives a save.
    Run(57643);
    document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "Some text.Some"));

    Run(6493);
    EXPECT_TRUE(Enabled(6492));
    Run(6492);
    Run(57643);
    document->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "Some text.Some"));
}

TEST_F(ViewCommandsTest, AReadOnlyDocumentOnlyCopiesAndACopyForbiddenDocumentLeavesTheClipboard) {
    WriteFile("docs/r.tex", Latex("", "Some text."));
    ASSERT_EQ(chmod(Path("docs/r.tex").c_str(), 0444), 0);
    CTesvikDoc* document = Open("docs/r.tex");
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->IsReadOnly());
    CTesvikView* view = FocusedView(*document);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    SelectRight(*view, 4);
    // Text is selected and the clipboard is filled, so cut, delete and paste lack nothing but a
    // writable document.
    for (const unsigned command : {57635u, 57637u, 6492u, 57643u})
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(57634));
    Run(57634);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Some"));

    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The selection is unchanged from the copy that worked, so the flag alone makes the
    // difference. The command is still accepted by the route; it just leaves the clipboard as it
    // was.
    document->SetInfoFlag(0x8000, true);
    Run(57634);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ViewCommandsTest, InsertCommandsPutTheirObjectsIn) {
    WriteFile("docs/a.tex", Latex("", "Text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    FocusedView(*document);
    // The caret is not moved between the commands, so an object may land inside the one before it.
    // That is why markup is searched for anywhere in the file.
    for (const unsigned command : {6495u, 6499u, 6500u, 6501u, 6609u, 6611u})
        Run(command);
    document->OnFileSave();
    const std::string saved = ReadFile("docs/a.tex");
    for (const char* markup : {"\\frac", "\\sqrt", "^", "\\left(", "\\sum"})
        EXPECT_NE(saved.find(markup), std::string::npos) << markup << " in " << saved;
}

TEST_F(ViewCommandsTest, ViewTogglesChangeTheDisplayFlagsAndTheSettingsOfNewWindows) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    // Invisibles and helper lines are hidden by default (flags 3); the toggle shows the markers.
    EXPECT_FALSE(Checked(6529));
    Run(6529);
    EXPECT_TRUE(Checked(6529));
    // A set bit 0 means hidden: the default 3 becomes 3 ^ 1 = 2, which is also the value expected
    // in the user settings below.
    EXPECT_EQ(view->GetRenderState(nullptr)->m_displayFlags & 0x1, 0u);
    int stored = 0;
    ASSERT_TRUE(g_Settings->GetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, stored, SETTINGS_LEVEL_USER));
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(Checked(6534));
    const int caretAt100 = view->Caret().GetCaretRect().height();
    Run(6535);
    EXPECT_EQ(view->Scrolling().GetZoom(), 200);
    // The tolerance allows for rounding to whole pixels: a caret 17 high at 100 per cent may be 32
    // to 36 high at 200.
    EXPECT_NEAR(view->Caret().GetCaretRect().height(), 2 * caretAt100, 2) << "the letters' height doubles";
    EXPECT_TRUE(Checked(6535));
    EXPECT_FALSE(Checked(6534));

    WriteFile("docs/b.tex", Latex());
    CTesvikDoc* other = Open("docs/b.tex");
    ASSERT_NE(other, nullptr);
    // The new window starts from the stored flags, 2, not from the default 3.
    CTesvikView* otherView = FocusedView(*other);
    EXPECT_EQ(otherView->GetRenderState(nullptr)->m_displayFlags & 0x1, 0u) << "markers stay shown";

    // A read-only document's window changes its own flags and writes no setting.
    WriteFile("docs/r.tex", Latex());
    ASSERT_EQ(chmod(Path("docs/r.tex").c_str(), 0444), 0);
    CTesvikDoc* fixed = Open("docs/r.tex");
    ASSERT_TRUE(fixed && fixed->IsReadOnly());
    CTesvikView* fixedView = FocusedView(*fixed);
    Run(6529);
    // This window also began with 2, so its toggle gives 3 and sets the bit again, while the
    // stored value has to stay 2.
    EXPECT_EQ(fixedView->GetRenderState(nullptr)->m_displayFlags & 0x1, 0x1u);
    ASSERT_TRUE(g_Settings->GetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS, stored, SETTINGS_LEVEL_USER));
    EXPECT_EQ(stored, 2);
}

TEST_F(ViewCommandsTest, HidingTheMarkersRedrawsTheImageWithoutThemAndShowingThemBringsItBack) {
    WriteFile("docs/a.tex", Latex("", "Marked\\label{here} text\\index{entry} here."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    // A deep copy, so later drawing into the view's image cannot change the picture compared
    // against.
    const QImage shown = view->GetBackingImage().copy();
    Run(6529);
    QCoreApplication::processEvents();
    EXPECT_NE(view->GetBackingImage(), shown) << "the markers went";
    Run(6529);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetBackingImage(), shown) << "and came back";
}

TEST_F(ViewCommandsTest, DisplayOptionsReachTheEditorAndRepaintWhileTheProgramIsBusy) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    ASSERT_NE(g_MessageService, nullptr);
    g_MessageService->BeginBusy(CMessageService::BUSY_BOTH);
    // Executed directly because Run would also process events, and a paint handled there could
    // clear the invalid region before it is examined.
    EXPECT_TRUE(m_app->GetCommandRoute().Execute(6538));
    const QRect client = view->GetBackingImage().rect();
    EXPECT_TRUE(view->GetPainter().GetInvalidRegion().contains(client.center()))
        << "the whole window is to be drawn again";
    // The service is global, so the busy state must be ended for later tests; the checks in
    // between are EXPECTs, which do not return early.
    g_MessageService->EndBusy(CMessageService::BUSY_BOTH);
}

TEST_F(ViewCommandsTest, CommandsWithoutTheirDialogAreDisabledAndAnInstalledOneRunsItsRoad) {
    CDialogRegistry dialogs;
    // Stands in for the user's answer. The spaces around the name are deliberate: the jump must
    // still find the marker sec2.
    dialogs.Register<GoToMarkerDialog>([](CTesvikView&, CCharString& marker) {
        marker = "  sec2 ";
        return true;
    });
    bool rowsAsked = false;
    dialogs.Register<RowsColumnsDialog>([&rowsAsked](int, CCommandMessage&, CDocumentView&) { rowsAsked = true; });
    // Replaces the whole registry, so only the two dialogs registered above exist and the commands
    // relying on others must be disabled.
    m_app->GetDialogs() = dialogs;
    const std::string body = "First.\n\n\\section{Two}\\label{sec2}\n\nLast.";
    WriteFile("docs/a.tex", Latex("", body));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    for (const unsigned command : {6487u, 6536u, 6542u, 6547u, 6548u, 6554u, 57639u, 57641u, 6504u})
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(6541));
    EXPECT_TRUE(Enabled(6584));
    // Being enabled does not depend on the caret's place: the command is offered and accepted
    // here, but ends without asking for the dialog.
    Run(6584);
    EXPECT_FALSE(rowsAsked) << "no matrix or table at the caret";
    Run(6541);
    QTest::keyClicks(view, "z");
    document->OnFileSave();
    // The typed z marks where the jump put the caret, directly behind the marker. The label is
    // saved inside the heading's braces although the source had it after them.
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "First.\n\n\\section{Two\\label{sec2}z}\n\nLast."));
}
