/*
 * Drives the main frame through its own calls and real Qt widgets, and checks the stored window
 * place, status panes, menus, document window positions, command states and focus. Settings that
 * shape the frame at its creation are stored before CreateFrame. The tests set the active view and
 * document on the application object, while document windows are added to the frame itself. The
 * small classes below supply the caret, record what is opened, answer the save question and take
 * commands as a dialog frame. In several tests a step starts from the state that the step before
 * it left, so their order matters.
 */
#include "main_frame_fixture.h"

#include "app/attached_frame.h"
#include "app/caret_report.h"
#include "app/document_opener.h"
#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "app/open_document.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/status_bar.h"
#include "app/tesvik_app.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/resources/resource_pictures.h"
#include "support/fake_document.h"
#include "support/fake_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A view whose caret sits where the test puts it.
class CCaretView : public CFakeView, public CCaretReportSource {
public:
    Geometry GetDeviceCaret() const override { return m_caret; }
    Geometry m_caret;
};

// Records what a handed-over document asked to open.
class CRecordingOpener : public CDocumentOpener {
public:
    // The call is recorded before the answer is given, so a document that fails to open shows up
    // in the list as well.
    bool OpenDocumentFile(const CCharString& path) override {
        m_calls.push_back(std::string("open ") + path.GetString());
        return m_opens;
    }
    // There is no result to hand back, which is why the frame can answer 1 for a link target even
    // when m_opens is false.
    void OpenLinkTarget(const CCharString& target) override {
        m_calls.push_back(std::string("follow ") + target.GetString());
    }
    std::vector<std::string> m_calls;
    bool m_opens = true;
};

// A document that answers the save question with the test's choice.
class CAskedDocument : public COpenDocument {
public:
    bool SaveModified() override { return m_saves; }
    bool m_saves = true;
};

// A dialog frame reduced to its command target. A handler set on m_commands shows whether the
// command route asks the dialog frame before the main frame.
class CDialogFrame : public CAttachedFrame {
public:
    CCommandTarget& GetCommands() override { return m_commands; }
    CCommandTarget m_commands;
};

// The main frame with the helpers its tests share.
class MainFrameTest : public MainFrameFixture {
protected:
    // A plain QWidget is enough of a view for the frame to bring in the document menus. The test
    // of a window without a view passes nullptr to Create itself instead of using this helper.
    VMRMDIChildWnd* NewChild() {
        auto* child = new VMRMDIChildWnd(*m_frame);
        child->Create(new QWidget, QStringLiteral("document"), true);
        return child;
    }
    std::vector<QString> MenuBar() const {
        std::vector<QString> captions;
        for (const QAction* popup : m_frame->menuBar()->actions())
            captions.push_back(popup->text());
        return captions;
    }
    QString Pane(CAppStatusBar::Pane pane) const { return m_frame->GetStatusBar()->GetPaneText(pane); }
};

} // namespace

TEST_F(MainFrameTest, OpensWhereItWasLeftAndKeepsThePlaceWhenClosed) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The left edge lies off the screen: the window is centred horizontally, the top stays.
    SetSetting(SECTION_MAIN_WINDOW, 666, -11);
    SetSetting(SECTION_MAIN_WINDOW, 667, 15);
    // The four settings are edges, not sizes: the width is 389 - (-11) = 400 and the height 315 -
    // 15 = 300. Half the width is the 200 taken off the middle of the screen below.
    SetSetting(SECTION_MAIN_WINDOW, 668, 389);
    SetSetting(SECTION_MAIN_WINDOW, 669, 315);
    CreateFrame();
    const QRect opened = m_frame->geometry();
    EXPECT_EQ(opened, QRect(screen.width() / 2 - 200, 15, 400, 300));

    ASSERT_TRUE(m_frame->close());
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 666), opened.left());
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 667), 15);
    // The right edge is stored as left plus width. QRect::right() would be one less, left + 399,
    // and the window would shrink by a pixel each time it is closed and opened.
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 668), opened.left() + 400);
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 669), 315);
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 670), 0);

    // Closed maximized: the flag says so and the normal rectangle stays.
    m_frame->showMaximized();
    ASSERT_TRUE(m_frame->close());
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 670), 1);
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 669), 315);
}

TEST_F(MainFrameTest, StatusKindsReachTheirPanesOnly) {
    CreateFrame();
    m_frame->SetStatusText(CMainFrame::STATUS_MESSAGE, "Saved");
    m_frame->SetStatusText(CMainFrame::STATUS_SECOND, "Line 3");
    m_frame->GetStatusBar()->SetPaneText(CAppStatusBar::PANE_READ_ONLY, QStringLiteral("READ"));
    const struct {
        int kind;
        const char* text;
        const char* message;
        const char* second;
        const char* readOnly;
        int answer;
    } cases[] = {
        {1, "section", "Saved", "Line 3", "READ", 1},
        {2, "item", "Saved", "Line 3", "READ", 2},
        {3, "text", "Saved", "Line 3", "READ", 3},
        {5, "other", "Saved", "Line 3", "READ", 5},
        {4, "Line 4", "Saved", "Line 4", "READ", 4},
        {6, "Typing", "Typing", "Line 4", "READ", 6},
        // An empty message empties the read-only pane too.
        {6, "", "", "Line 4", "", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_frame->SetStatusText(c.kind, c.text), c.answer) << c.kind << " " << c.text;
        EXPECT_EQ(Pane(CAppStatusBar::PANE_MESSAGE).toStdString(), c.message) << c.kind << " " << c.text;
        EXPECT_EQ(Pane(CAppStatusBar::PANE_SECOND).toStdString(), c.second) << c.kind << " " << c.text;
        EXPECT_EQ(Pane(CAppStatusBar::PANE_READ_ONLY).toStdString(), c.readOnly) << c.kind << " " << c.text;
    }
}

TEST_F(MainFrameTest, TheReadOnlyPaneFollowsTheActiveDocument) {
    CreateFrame();
    CFakeView view;
    CFakeDocument document;
    document.m_readOnly = true;
    m_app->SetActiveViewAndDocument(&view, &document);
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(Pane(CAppStatusBar::PANE_READ_ONLY), QStringLiteral("READ"));
    // Setting the field tells the frame nothing; the pane changes at the next UpdateStatusPanes.
    document.m_readOnly = false;
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(Pane(CAppStatusBar::PANE_READ_ONLY), QStringLiteral("EDIT"));
    // Without a view the pane keeps its last text.
    m_app->SetActiveViewAndDocument(nullptr, nullptr);
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(Pane(CAppStatusBar::PANE_READ_ONLY), QStringLiteral("EDIT"));
}

TEST_F(MainFrameTest, AHandedOverDocumentOpensOrIsFollowedAsALinkTarget) {
    CreateFrame();
    CRecordingOpener opener;
    m_frame->SetDocumentOpener(&opener);
    // In "/home/b#1/a.tex#sec" the first "#" follows "/home/b" and is passed over, while the
    // second follows ".tex" and makes the text a link target. The opener gets the whole text, with
    // the part after the "#". The empty text answers 0 without a call, although its row would let
    // the document open.
    const struct {
        const char* text;
        bool opens;
        int answer;
        const char* call;
    } cases[] = {
        // A link target is followed whether or not its document opens.
        {"/home/a.tex#intro", false, 1, "follow /home/a.tex#intro"},
        {"/home/a.tex", true, 1, "open /home/a.tex"},
        {"/home/a.tex", false, 0, "open /home/a.tex"},
        {"/home/b#1/a.tex#sec", true, 1, "follow /home/b#1/a.tex#sec"},
        // A "#" without ".tex" before it is part of the name.
        {"/home/notes#2.txt", true, 1, "open /home/notes#2.txt"},
        {"", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        opener.m_calls.clear();
        opener.m_opens = c.opens;
        EXPECT_EQ(m_frame->OnFileHandOver(c.text), c.answer) << c.text;
        EXPECT_EQ(opener.m_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.text;
    }
}

TEST_F(MainFrameTest, TheCaretQueryAnswersTheActiveViewsCaret) {
    CreateFrame();
    CCharString answer;
    ASSERT_TRUE(m_frame->AnswerQuery("caret", answer));
    EXPECT_STREQ(answer.GetString(), "0") << "no view";

    CCaretView view;
    // The first value comes back twice: 40, 120 and 104 become the pairs 40 120 and 40 104, two
    // points one above the other.
    view.m_caret = {40, 120, 104};
    m_app->SetActiveViewAndDocument(&view, nullptr);
    ASSERT_TRUE(m_frame->AnswerQuery("caret", answer));
    EXPECT_STREQ(answer.GetString(), "40 120 40 104");

    // A view that keeps no caret for the frame answers like none.
    CFakeView plain;
    m_app->SetActiveViewAndDocument(&plain, nullptr);
    ASSERT_TRUE(m_frame->AnswerQuery("caret", answer));
    EXPECT_STREQ(answer.GetString(), "0");

    // This query is about the mouse pointer, not the caret: x and then y in screen coordinates,
    // whatever view is active.
    ASSERT_TRUE(m_frame->AnswerQuery("cursor", answer));
    const QPoint pointer = QCursor::pos();
    EXPECT_EQ(std::string(answer.GetString()), std::to_string(pointer.x()) + " " + std::to_string(pointer.y()));
    // A query name has to match as a whole. A path that merely ends in "caret" is refused, so the
    // caller can tell it from a query.
    EXPECT_FALSE(m_frame->AnswerQuery("/home/caret", answer));
}

TEST_F(MainFrameTest, TheTypesetAndComputeMenusGoInWhenTheFirstDocumentWindowShows) {
    CreateFrame();
    EXPECT_EQ(MenuBar(), (std::vector<QString>{"&File", "&View", "&Help"})) << "no document window";

    // The window's view counts before the application learns of it, when the view takes the focus.
    NewChild();
    const std::vector<QString> bar = MenuBar();
    // The size is asserted rather than expected, since reading bar[6] and bar[8] from a shorter
    // bar would run past its end.
    ASSERT_EQ(bar.size(), 10u);
    EXPECT_EQ(bar[6], QStringLiteral("T&ypeset"));
    EXPECT_EQ(bar[8], QStringLiteral("&Compute"));
    // The typeset menu's items are the document's typesetting commands and its bibliography mode, then (after a
    // separator) its class options and preamble text.
    constexpr unsigned kBibliographyMode = 6559;
    constexpr unsigned kPreamble = 6558;
    std::vector<unsigned> typeset;
    // A separator carries no command. Its empty data converts to 0, which marks its place in the
    // expected list.
    for (const QAction* item : m_frame->menuBar()->actions()[6]->menu()->actions())
        typeset.push_back(item->data().toUInt());
    EXPECT_EQ(typeset, (std::vector<unsigned>{ID_TYPESET_PREVIEW, ID_TYPESET_PRINT, ID_TYPESET_COMPILE,
                                              ID_TYPESET_OPTIONS, kBibliographyMode, 0, ID_CLASS_OPTIONS, kPreamble}));

    // Once in, the compute menu is replaced, not added again, and removing it leaves none.
    m_frame->InsertComputeMenu();
    const std::vector<QString> again = MenuBar();
    EXPECT_EQ(std::count(again.begin(), again.end(), QStringLiteral("&Compute")), 1);
    EXPECT_EQ(again[8], QStringLiteral("&Compute"));
    m_frame->RemoveComputeMenu();
    const std::vector<QString> removed = MenuBar();
    EXPECT_EQ(std::count(removed.begin(), removed.end(), QStringLiteral("&Compute")), 0);
    EXPECT_EQ(removed.size(), 9u);

    // A document window without a view takes no compute menu.
    auto* empty = new VMRMDIChildWnd(*m_frame);
    empty->Create(nullptr, QStringLiteral("empty"), true);
    m_frame->InsertComputeMenu();
    // The first document window with its view is still open, so a count of 9 shows that having
    // some window with a view is not enough to bring the compute menu in.
    EXPECT_EQ(MenuBar().size(), 9u);
}

namespace {

// No two of the entries share a mnemonic: Alt with the letter would only cycle between them.
void CheckMnemonics(const QList<QAction*>& entries, const QString& path) {
    std::map<QChar, QString> mnemonics;
    for (const QAction* entry : entries) {
        QString text = entry->text();
        // A doubled "&" is shown as a plain ampersand and marks no mnemonic. Taken out first, it
        // cannot be mistaken for one: in "A && &B" the search then finds the mark before B.
        text.replace(QStringLiteral("&&"), QString());
        const qsizetype mark = text.indexOf(u'&');
        // Entries without a mark are passed over, and so is one whose "&" is the last character,
        // since text[mark + 1] would lie beyond the text.
        if (entry->isSeparator() || mark < 0 || mark + 1 >= text.size())
            continue;
        const QChar letter = text[mark + 1].toLower();
        // A failed emplace leaves the earlier entry in the map, so mnemonics[letter] in the
        // message names the other entry of the clash.
        EXPECT_TRUE(mnemonics.emplace(letter, entry->text()).second)
            << (path + ": " + entry->text() + " and " + mnemonics[letter]).toStdString();
    }
}

// Walks a menu and its submenus: the mnemonics of each are its own, and no command is in two entries of the tree.
// The commands found are added.
void CheckMenuTree(const QMenu& menu, const QString& path, std::set<unsigned>& commands) {
    CheckMnemonics(menu.actions(), path);
    for (const QAction* entry : menu.actions()) {
        // A separator's command reads as 0, so without this the second separator of a tree would
        // be reported as a repeated command.
        if (entry->isSeparator())
            continue;
        if (entry->menu())
            CheckMenuTree(*entry->menu(), path + " > " + entry->text(), commands);
        else
            EXPECT_TRUE(commands.insert(entry->data().toUInt()).second) << (path + " > " + entry->text()).toStdString();
    }
}

} // namespace

TEST_F(MainFrameTest, EachMenuHoldsItsOwnEntriesWithMnemonicsOfTheirOwn) {
    CreateFrame();
    CheckMnemonics(m_frame->menuBar()->actions(), QStringLiteral("bar without documents"));
    for (const QAction* popup : m_frame->menuBar()->actions()) {
        // The set starts empty for each popup, so a command may be in two menus of the bar but not
        // twice within one.
        std::set<unsigned> commands;
        CheckMenuTree(*popup->menu(), popup->text(), commands);
    }
    // The document bar with its typeset and compute menus.
    NewChild();
    CheckMnemonics(m_frame->menuBar()->actions(), QStringLiteral("document bar"));
    // The entries the view offers when a drag ends belong to no menu of the bar.
    const std::set<unsigned> dropEntries = {6591, 6592, 6593, 6594};
    for (const QAction* popup : m_frame->menuBar()->actions()) {
        ASSERT_NE(popup->menu(), nullptr);
        std::set<unsigned> commands;
        CheckMenuTree(*popup->menu(), popup->text(), commands);
        for (const unsigned command : commands)
            EXPECT_EQ(dropEntries.count(command), 0u) << popup->text().toStdString() << " holds " << command;
    }
    // Each engine's compute menu, with and without its extra commands.
    for (const unsigned id : {CMainFrame::MENU_COMPUTE, CMainFrame::MENU_COMPUTE_EXTRA,
                              CMainFrame::MENU_COMPUTE_ENGINE_4, CMainFrame::MENU_COMPUTE_ENGINE_4_EXTRA}) {
        QMenu loaded;
        ASSERT_TRUE(LoadResourceMenu(GetResourceModule(), id, loaded)) << id;
        // The loaded menu is a wrapper whose first entry opens the compute menu proper, so the
        // walk below starts one level down.
        ASSERT_NE(loaded.actions().front()->menu(), nullptr) << id;
        std::set<unsigned> commands;
        CheckMenuTree(*loaded.actions().front()->menu(), QStringLiteral("Compute ") + QString::number(id), commands);
    }
}

TEST_F(MainFrameTest, DocumentWindowsTakeTheFreeCascadePositions) {
    CreateFrame();
    const int s = m_frame->GetCascadeStep();
    const int h = s / 2;
    ASSERT_GT(s, 0);
    std::vector<VMRMDIChildWnd*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(NewChild());
    const QSize client = m_frame->GetMdiArea()->viewport()->size();
    // Each window is smaller by its own offset, so they all end at the same bottom right corner.
    // With a step of 20 and a client area of 600 by 400, window 2 lies at (20, 40) and measures
    // 580 by 360, which reaches 600 and 400 again.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(children[k]->geometry(), QRect(k * h, k * s, client.width() - k * h, client.height() - k * s)) << k;

    // A window that left the second place frees it for the next one.
    children[1]->move(200, 5);
    // The new window is the fourth, but it takes the first free place, number 1 at (h, s), and not
    // the next one along at (3 * h, 3 * s).
    EXPECT_EQ(NewChild()->pos(), QPoint(h, s));

    // The cascade gives all one size, the topmost the first place.
    m_frame->OnWindowCascade();
    const std::vector<QMdiSubWindow*> order = m_frame->GetCascadeChildren();
    ASSERT_EQ(order.size(), 4u);
    // Here the windows share the size that fits the last place. With the step of 20 and 600 by 400
    // again, all measure 570 by 340, and just the window at (30, 60) reaches the corner of the
    // client area.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(order[k]->geometry(), QRect(k * h, k * s, client.width() - 3 * h, client.height() - 3 * s)) << k;
}

TEST_F(MainFrameTest, TheUserSetupCanOpenEveryDocumentWindowMaximized) {
    SetSetting(SECTION_MAIN_WINDOW, 671, 1);
    CreateFrame();
    // Two windows are opened because the setting has to hold beyond the first one.
    EXPECT_TRUE(NewChild()->isMaximized());
    EXPECT_TRUE(NewChild()->isMaximized());
}

TEST_F(MainFrameTest, ClosingAsksTheDocumentsAndIsIgnoredWhileADialogFrameIsAttached) {
    CreateFrame();
    CAskedDocument document;
    m_app->AddDocument(&document);
    CDialogFrame dialog;
    m_frame->AttachDialogFrame(&dialog, false);
    // 7777 is a marker that no close would store as the left edge of this window, so finding it
    // afterwards proves that the refused close wrote nothing. The dialog frame was attached
    // without the modal flag, and that already blocks closing.
    SetSetting(SECTION_MAIN_WINDOW, 666, 7777);
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 666), 7777) << "nothing was kept";
    EXPECT_EQ(m_frame->DetachDialogFrame(&dialog, false), nullptr);

    // Cancel at the save question keeps the window, and the closing bit is gone again.
    document.m_saves = false;
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_frame->GetFrameState() & CMainFrame::STATE_CLOSING, 0u);

    document.m_saves = true;
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(m_frame->isVisible());
    // The document lives on the test's stack, while the application object lasts until TearDown.
    // It has to be taken off the application's list before it goes out of scope.
    m_app->RemoveDocument(&document);
}

TEST_F(MainFrameTest, AnAttachedDialogFrameTakesCommandsFirstAndAModalOneDisablesTheWindows) {
    CreateFrame();
    std::vector<std::string> ran;
    CDialogFrame dialog, other;
    // The handler keeps a reference to ran, which is declared before the dialog frames and so
    // outlives them.
    dialog.m_commands.SetHandler(57650, [&ran] { ran.push_back("dialog cascade"); });
    CCommandRoute& route = m_app->GetCommandRoute();

    m_frame->AttachDialogFrame(&dialog, true);
    m_frame->AttachDialogFrame(&dialog, true);
    EXPECT_EQ(m_frame->GetModalAttachCount(), 1) << "the same frame counts once";
    EXPECT_FALSE(m_frame->GetMdiArea()->isEnabled());
    EXPECT_FALSE(m_frame->HasNoDialogFrame());
    route.Execute(57650);
    EXPECT_EQ(ran, (std::vector<std::string>{"dialog cascade"}));
    // The modal rule: exit is disabled, the window commands besides.
    EXPECT_FALSE(route.QueryState(57665).m_enabled);

    // Another frame taking over answers the one before; detaching the attached one answers none.
    m_frame->AttachDialogFrame(&other, false);
    // By now the other frame is the attached one. Detaching the first answers &other and leaves
    // the modal count at 1, yet no dialog frame is attached afterwards.
    EXPECT_EQ(m_frame->DetachDialogFrame(&dialog, true), &other);
    EXPECT_TRUE(m_frame->HasNoDialogFrame());
    EXPECT_EQ(m_frame->GetModalAttachCount(), 1) << "only the attached frame's detach counts down";
    m_frame->AttachDialogFrame(&dialog, false);
    // This time the detaching frame is the attached one, so its modal flag takes the count from 1
    // to 0, although the attach just before was not modal. The flag given to each call counts, not
    // the way the frame came to be attached.
    EXPECT_EQ(m_frame->DetachDialogFrame(&dialog, true), nullptr);
    EXPECT_EQ(m_frame->GetModalAttachCount(), 0);
    EXPECT_TRUE(m_frame->GetMdiArea()->isEnabled());

    // Without a dialog frame the frame's own cascade runs, enabled only with a document window.
    route.Execute(57650);
    // The list is still one long: once detached, the dialog frame's handler for the same command
    // is no longer asked.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(route.QueryState(57665).m_enabled);
    EXPECT_FALSE(route.QueryState(57650).m_enabled);
    NewChild();
    EXPECT_TRUE(route.QueryState(57650).m_enabled);
}

TEST_F(MainFrameTest, TheMinuteTimerRunsFromCreationWithTheStoredInterval) {
    SetSetting(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, 3);
    CreateFrame();
    EXPECT_TRUE(m_frame->GetTimer().isActive());
    // The timer ticks once a minute, 60000 milliseconds, whatever the setting says. The stored 3
    // is kept apart as the auto-save interval, so changing it to 2 below leaves the timer running.
    EXPECT_EQ(m_frame->GetTimer().interval(), 60000);
    EXPECT_EQ(m_frame->GetAutoSaveInterval(), 3);
    m_frame->SetAutoSaveInterval(2);
    EXPECT_EQ(m_frame->GetAutoSaveInterval(), 2);
    EXPECT_TRUE(m_frame->GetTimer().isActive());
}

TEST_F(MainFrameTest, HelpFilesAreOfferedOnlyWhenTheyCanBeOpened) {
    CreateFrame();
    WriteFile("help/guide.html", "<html></html>");
    CSettingsKey folder(643, 0);
    folder.SetKeyName("INS_Help");
    ASSERT_TRUE(g_Settings->WriteValue(folder, CCharString(Path("help").c_str()), SETTINGS_LEVEL_USER));
    CCommandRoute& route = m_app->GetCommandRoute();
    const struct {
        const char* setting;
        bool enabled;
    } cases[] = {
        {"%INS_Help%/guide.html", true},
        {"%INS_Help%/missing.html", false},
        {"https://example.org/guide", true},
        {"", false},
    };
    for (const auto& c : cases) {
        // The setting is written while the frame already exists and the command's state follows
        // it, so the state is worked out at the query and not kept from the frame's creation.
        g_Settings->SetString(643, 645, c.setting, SETTINGS_LEVEL_USER);
        EXPECT_EQ(route.QueryState(6567).m_enabled, c.enabled) << c.setting;
    }
    // A modally attached dialog frame takes even an openable one away.
    CDialogFrame dialog;
    g_Settings->SetString(643, 645, "https://example.org/guide", SETTINGS_LEVEL_USER);
    m_frame->AttachDialogFrame(&dialog, true);
    EXPECT_FALSE(route.QueryState(6567).m_enabled);
    m_frame->DetachDialogFrame(&dialog, true);
    EXPECT_TRUE(route.QueryState(6567).m_enabled);
}

TEST_F(MainFrameTest, TheViewGetsTheFocusBackUnlessAComboBoxIsInUse) {
    CreateFrame();
    EXPECT_FALSE(m_frame->RestoreViewFocus()) << "no view";
    auto* child = new VMRMDIChildWnd(*m_frame);
    auto* view = new QLineEdit;
    child->Create(view, QStringLiteral("document"), true);
    auto* field = new QLineEdit;
    auto* editable = new QComboBox;
    editable->setEditable(true);
    m_frame->GetStatusBar()->addWidget(field);
    m_frame->GetStatusBar()->addWidget(editable);
    // Qt reports a focus widget for the active window only. Without this, setFocus() would merely
    // be remembered and the assertion on focusWidget() in the loop would fail.
    QApplication::setActiveWindow(m_frame.get());
    const struct {
        const char* label;
        QWidget* focus;
        QWidget* after;
    } cases[] = {
        {"a field of the frame", field, view},
        {"typing into a combo box", editable, editable},
        {"the view itself", view, view},
    };
    for (const auto& c : cases) {
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus) << c.label;
        // The answer is true even when the focus stays in the combo box: it tells that there is a
        // view, not that the focus moved.
        EXPECT_TRUE(m_frame->RestoreViewFocus()) << c.label;
        EXPECT_EQ(QApplication::focusWidget(), c.after) << c.label;
    }
}

TEST_F(MainFrameTest, DocumentsOpenedBeforeTheFrameShowsArePlacedAndBringTheirMenus) {
    // CreateFrame would show the frame at once, so its steps are done by hand here, with the
    // documents opened between OnCreate() and show().
    m_frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(m_frame->OnCreate());
    CFakeView view;
    m_app->SetActiveViewAndDocument(&view, nullptr);
    VMRMDIChildWnd* first = NewChild();
    VMRMDIChildWnd* second = NewChild();
    m_frame->show();
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(second->pos(), QPoint(m_frame->GetCascadeStep() / 2, m_frame->GetCascadeStep()));
    const std::vector<QString> bar = MenuBar();
    ASSERT_EQ(bar.size(), 10u);
    EXPECT_EQ(bar[6], QStringLiteral("T&ypeset"));
    EXPECT_EQ(bar[8], QStringLiteral("&Compute"));
}

TEST_F(MainFrameTest, EnterBringsBackAMinimizedDocumentWindow) {
    CreateFrame();
    auto* child = new VMRMDIChildWnd(*m_frame);
    auto* view = new QLineEdit;
    child->Create(view, QStringLiteral("document"), true);
    child->showMinimized();
    ASSERT_TRUE(child->isMinimized());
    QTest::keyClick(child, Qt::Key_A);
    EXPECT_TRUE(child->isMinimized()) << "another key leaves it";
    // The key goes to the document window itself, not to the view inside it, so it is the window
    // that has to handle Enter.
    QTest::keyClick(child, Qt::Key_Return);
    EXPECT_FALSE(child->isMinimized());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(MainFrameTest, TheWindowMenuListsTheFirstNineDocumentWindowsAndActivatesTheChosenOne) {
    CreateFrame();
    std::vector<VMRMDIChildWnd*> children;
    for (int i = 0; i < 10; ++i) {
        children.push_back(NewChild());
        children.back()->setWindowTitle(QStringLiteral("%1.tex").arg(i));
    }
    QMenu* window = nullptr;
    // The menu is looked up by its caption, since its position on the bar shifts as the typeset
    // and compute menus come and go.
    for (const QAction* popup : m_frame->menuBar()->actions()) {
        if (popup->text() == QStringLiteral("&Window"))
            window = popup->menu();
    }
    ASSERT_NE(window, nullptr);
    const auto listed = [window] {
        std::vector<std::string> items;
        for (const QAction* item : window->actions())
            items.push_back((item->isChecked() ? "* " : "") + item->text().toStdString());
        return items;
    };
    // Shown twice: the list is made anew, not added again.
    Q_EMIT window->aboutToShow();
    Q_EMIT window->aboutToShow();
    // The empty text is the separator. The numbers count from 1 and the titles from 0, so "&1"
    // stands before "0.tex", and the ninth and last place goes to "8.tex".
    const std::vector<std::string> expected = {"&Cascade", "&Tile",    "",         "&1 0.tex", "&2 1.tex", "&3 2.tex",
                                               "&4 3.tex", "&5 4.tex", "&6 5.tex", "&7 6.tex", "&8 7.tex", "&9 8.tex"};
    EXPECT_EQ(listed(), expected) << "the tenth, active window is not listed";

    // A chosen entry runs once the menu is done with the choice.
    window->actions()[4]->trigger();
    QCoreApplication::processEvents();
    // Cascade, Tile and the separator take positions 0 to 2 and the windows start at 3, so the
    // entry at position 4 is the second window, children[1].
    EXPECT_EQ(m_frame->GetMdiArea()->activeSubWindow(), children[1]);
    Q_EMIT window->aboutToShow();
    EXPECT_EQ(listed()[4], "* &2 1.tex");

    // The list follows the windows that remain.
    for (int i = 1; i < 10; ++i)
        children[i]->close();
    // Closed windows are deleted by a posted event, which is delivered here by hand. Until then
    // they would still exist and could show up in the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Q_EMIT window->aboutToShow();
    EXPECT_EQ(listed(), (std::vector<std::string>{"&Cascade", "&Tile", "", "* &1 0.tex"}));
}

TEST_F(MainFrameTest, TheConfiguredDocumentsAreOfferedUnlessADialogFrameIsModallyAttached) {
    CreateFrame();
    CCommandRoute& route = m_app->GetCommandRoute();
    CDialogFrame dialog;
    // The third round detaches what the second attached, which shows that the commands come back.
    // In the first round nothing is attached, so the check on HasNoDialogFrame() skips the detach.
    for (const bool modal : {false, true, false}) {
        if (modal)
            m_frame->AttachDialogFrame(&dialog, true);
        else if (!m_frame->HasNoDialogFrame())
            m_frame->DetachDialogFrame(&dialog, true);
        for (const unsigned id : {6573u, 6574u, 6575u})
            EXPECT_EQ(route.QueryState(id).m_enabled, !modal) << id << (modal ? " modal" : "");
    }
}
