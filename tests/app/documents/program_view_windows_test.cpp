#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/status_bar.h"
#include "document/objects/input_state.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

namespace {

// Documents in the main frame's windows with the program's own view, as the program starts them.
class ProgramViewWindowsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    QList<QMdiSubWindow*> Windows() const { return m_app->GetMainFrame()->GetMdiArea()->subWindowList(); }
    // The commands of the popup menu that the action opens; the menu is closed without a choice. Empty when none
    // opened.
    static std::vector<unsigned> PopupCommands(const std::function<void()>& action) {
        std::vector<unsigned> commands;
        QTimer::singleShot(0, [&commands] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* item : menu->actions())
                commands.push_back(item->data().toUInt());
            menu->close();
        });
        action();
        QCoreApplication::processEvents();
        return commands;
    }
    // The shortcut column (the text after a tab) of every entry of the menu bar's popups as they show, by command.
    std::map<unsigned, std::string> MenuKeys() const {
        std::map<unsigned, std::string> keys;
        for (const QAction* popup : m_app->GetMainFrame()->menuBar()->actions()) {
            QMenu* menu = popup->menu();
            if (!menu)
                continue;
            menu->popup(QPoint());
            for (const QAction* item : menu->actions()) {
                if (const unsigned command = item->data().toUInt())
                    keys[command] = item->text().section(QLatin1Char('\t'), 1).toStdString();
            }
            menu->close();
        }
        return keys;
    }
};

} // namespace

TEST_F(ProgramViewWindowsTest, TheActiveWindowsDocumentTakesTheCommandsAndClosingLeavesNothingBehind) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Windows().size(), 1);
    QPointer<QMdiSubWindow> window = Windows()[0];
    m_app->GetMainFrame()->GetMdiArea()->setActiveSubWindow(window);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DOCUMENT), &document->GetCommands());
    EXPECT_TRUE(m_app->GetMainFrame()->windowTitle().startsWith(window->windowTitle()));

    // The document goes at once, its window once the closing event is over: the view must not outlive what it
    // showed.
    window->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DOCUMENT), nullptr);
}

TEST_F(ProgramViewWindowsTest, TheApplicationKeepsTheInputStateOfTheActiveViewsEditor) {
    CInputState* state = m_app->GetCurrentInputState();
    ASSERT_NE(state, nullptr) << "made at start-up";
    WriteFile("docs/a.tex", Latex("", "Text $x+1$ more."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    ASSERT_NE(view->GetEditor(), nullptr);
    EXPECT_EQ(state->GetEditor(), view->GetEditorKey()) << "the caret's state, handed over when it showed";

    // The state of another editor (a pane's, a print job's) is not the program's.
    const int elsewhere = 0;
    CInputState other(&elsewhere);
    other.SetValue(0, 7);
    other.AddTag(3);
    m_app->PublishInputState(&other, false);
    EXPECT_EQ(state->GetEditor(), view->GetEditorKey());
    EXPECT_NE(state->GetValue(0), 7);

    // The active editor's is, and with the flag its new status text is shown.
    CInputState mine(view->GetEditorKey());
    mine.SetValue(0, 1);
    mine.AddTag(3);
    mine.SetName("a hint");
    m_app->PublishInputState(&mine, true);
    EXPECT_FALSE(state->Differs(mine));
    EXPECT_EQ(m_app->GetMainFrame()->GetStatusBar()->GetPaneText(CAppStatusBar::PANE_MESSAGE),
              QStringLiteral("a hint"));

    // The message pane's text is kept in the state, for the editors to compare their hints with.
    m_app->SetStatusText(CMainFrame::STATUS_MESSAGE, "typed so far", false);
    EXPECT_STREQ(state->GetName().GetString(), "typed so far");
    m_app->SetStatusText(CMainFrame::STATUS_MESSAGE, "typed so far", true);
    EXPECT_TRUE(state->GetName().IsEmpty());
}

TEST_F(ProgramViewWindowsTest, TheContextMenuOpensWithTheEditEntriesFromTheMenuKeyAndARightClick) {
    WriteFile("docs/a.tex", Latex("", "Some text to click on."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    const QPoint inText = view->Caret().GetCaretRect().center() + QPoint(20, 0);
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"the menu key", [view] { QTest::keyClick(view, Qt::Key_Menu); }},
        {"a right click",
         [view, inText] {
             QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, inText);
             QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, inText);
         }},
    };
    for (const auto& way : ways) {
        const std::vector<unsigned> commands = PopupCommands(way.open);
        // A writable document without a selection: the standard entries end with its properties entry and Select
        // All.
        ASSERT_GE(commands.size(), 2u) << way.how;
        EXPECT_EQ(std::vector<unsigned>(commands.end() - 2, commands.end()), (std::vector<unsigned>{6548, 6493}))
            << way.how;
    }
}

TEST_F(ProgramViewWindowsTest, MenuEntriesShowTheKeysTheKeyMapRunsTheirCommandsWith) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    FocusedView(*document);
    const std::map<unsigned, std::string> keys = MenuKeys();
    const struct {
        unsigned command;
        const char* key;
    } entries[] = {
        // Ctrl+N negates, Ctrl+O is no key, Ctrl+S begins the symbol sequences, Ctrl+A inserts a matrix and Ctrl+M
        // follows its setting: none of them runs its entry's command.
        {57600, ""},       {57601, ""},       {57603, ""},       {6493, ""},        {6495, ""},
        {57643, "Ctrl+Z"}, {57635, "Ctrl+X"}, {57634, "Ctrl+C"}, {57637, "Ctrl+V"},
    };
    for (const auto& entry : entries) {
        ASSERT_TRUE(keys.count(entry.command)) << entry.command;
        EXPECT_EQ(keys.at(entry.command), entry.key) << entry.command;
    }
}
