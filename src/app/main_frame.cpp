/*
 * Runs the program's main window: its creation, minute timer, status texts, attached dialog frames
 * and closing. OnCreate must come before the work on child windows, since it makes the MDI area;
 * it builds the bars and menus and starts the timer only when they succeed. Ticks, activation and
 * closing are passed on to the application object, which is tested before use because the frame
 * can stand without it. The frame's command target is entered in the application's route by the
 * constructor and withdrawn by the destructor.
 */
#include "app/main_frame.h"

#include "app/attached_frame.h"
#include "app/caret_report.h"
#include "app/document_opener.h"
#include "app/main_window_rect.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/status_bar.h"
#include "app/tag_bar.h"
#include "app/tesvik_app.h"
#include "foundation/doc_services.h"
#include "foundation/format_string.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/view_services.h"
#include "platform/code_pages/ansi_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimerEvent>

namespace {

// A handed-over text names a position in a LaTeX document when it holds this.
const char kMarkerSeparator[] = ".tex#";

} // namespace

// The fallback is put in first, so it is the answer when there is no settings store.
int CMainFrame::ReadSetting(int section, int key, int fallback) {
    int value = fallback;
    if (g_Settings)
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("main_frame"));
    // Only the period is set here; StartTimer sets the timer going.
    m_timer.setInterval(TIMER_PERIOD_MS);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(TIMER_MINUTES); });
    if (g_App)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_MAIN_FRAME, &m_commands);
}

CMainFrame::~CMainFrame() {
    // The windows that go with the frame no longer change its menus.
    if (m_mdiArea)
        QObject::disconnect(m_mdiArea, nullptr, this, nullptr);
    // The stop is emptied only while it still holds this frame's target, so a target set by
    // someone else stays.
    if (g_App && g_App->GetCommandRoute().GetTarget(CCommandRoute::STOP_MAIN_FRAME) == &m_commands)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_MAIN_FRAME, nullptr);
}

bool CMainFrame::OnCreate() {
    if (g_App)
        g_App->GetCursors().SetWaitCursor(true);
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        OnChildActivated(window);
        UpdateFrameMenu();
    });
    // Coming back from another program, the documents are checked for changes made on disk meanwhile.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && g_App)
            g_App->CheckDocumentsOnDisk();
    });

    // Without any screen an empty size goes to RestoredWindowRect.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    setGeometry(RestoredWindowRect(screenSize, ReadSavedWindowRect()));
    m_largeButtons = ReadSetting(SECTION_BARS, KEY_BARS_LARGE_BUTTONS, 0) != 0;
    m_toolTips = ReadSetting(SECTION_BARS, KEY_BARS_TOOL_TIPS, 1) != 0;

    m_statusBar = new CAppStatusBar(this);
    setStatusBar(m_statusBar);
    // The plot window and function panel join after the bars, with their classes.
    const bool made = CreateBars() && LoadMenus();
    SetUpCommandStates();
    // Ends the wait cursor before the result is tested, so a failed creation does not leave it
    // showing.
    if (g_App)
        g_App->GetCursors().SetWaitCursor(false);
    if (!made)
        return false;
    // The fallback of 0 means no auto-save, but the timer runs all the same for the disk check.
    StartTimer(ReadSetting(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, 0));
    if (!isMinimized())
        LoadBarLayout();
    return true;
}

void CMainFrame::SaveWindowPlacement() {
    const bool normal = !isMinimized() && !isMaximized();
    SaveWindowRect(geometry(), normal, isMaximized());
}

// A negative interval counts as a huge one: no auto-save.
void CMainFrame::StartTimer(int minutes) {
    // Starting a running QTimer begins its period anew, and the minute counts start over with it.
    // An interval of -1 becomes 4294967295 minutes.
    m_timer.start();
    m_minutes.Start(static_cast<unsigned>(minutes));
}

// The timer itself is left alone, so the minute under way is not lengthened.
void CMainFrame::SetAutoSaveInterval(int minutes) {
    m_minutes.SetInterval(static_cast<unsigned>(minutes));
}

void CMainFrame::OnTimer(int id) {
    if (id != TIMER_MINUTES)
        return;
    // The minute is counted even without an application. Both steps can be due in one tick;
    // documents are then saved before the disk is checked.
    const CAutoSaveTimer::Due due = m_minutes.Tick();
    if (due.autoSave && g_App)
        g_App->AutoSaveDocuments();
    if (due.diskCheck && g_App)
        g_App->CheckDiskSpace();
}

// Returns the kind it was given, or 0 when one of the two text panes is wanted and there is no
// status bar. A tag kind is returned even without a tag bar.
int CMainFrame::SetStatusText(int kind, const CCharString& text) {
    switch (kind) {
    case STATUS_MESSAGE:
        if (!m_statusBar)
            return 0;
        // An empty message blanks the read-only pane as well; UpdateStatusPanes fills it again
        // while a document is active.
        if (text.IsEmpty())
            m_statusBar->SetPaneText(CAppStatusBar::PANE_READ_ONLY, QString());
        m_statusBar->SetPaneText(CAppStatusBar::PANE_MESSAGE, FromAnsi(text));
        return kind;
    case STATUS_SECOND:
        if (!m_statusBar)
            return 0;
        m_statusBar->SetPaneText(CAppStatusBar::PANE_SECOND, FromAnsi(text));
        return kind;
    case STATUS_TEXT_TAG:
    case STATUS_SECTION_TAG:
    case STATUS_ITEM_TAG:
        if (m_tagBar)
            m_tagBar->SelectTag(kind, FromAnsi(text));
        return kind;
    default:
        return kind;
    }
}

void CMainFrame::UpdateStatusPanes() {
    if (!m_statusBar)
        return;
    // The lock indicators do not depend on a document, so they are refreshed before the early
    // return. Without an active document the read-only pane keeps its text.
    m_statusBar->UpdateLockIndicators();
    CDocServices* document = g_App && g_App->GetActiveView() ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    CCharString text;
    LoadResString(text, document->IsReadOnly() ? STRING_INDICATOR_READ_ONLY : IDS_WRITABLE);
    m_statusBar->SetPaneText(CAppStatusBar::PANE_READ_ONLY, FromAnsi(text));
}

int CMainFrame::OnFileHandOver(const CCharString& text) {
    if (text.IsEmpty() || m_opener == nullptr)
        return 0;
    // "a.tex#intro" is followed as a link, while "a#b.tex" is opened as a file because the marker
    // must come right after ".tex".
    if (text.Find(kMarkerSeparator) < 0)
        return m_opener->OpenDocumentFile(text) ? 1 : 0;
    m_opener->OpenLinkTarget(text);
    // OpenLinkTarget reports nothing, so a link counts as handled whether or not it led anywhere.
    return 1;
}

void CMainFrame::PostOpenTempDocument(int folder) {
    // The queued call runs once control is back in the event loop. With the frame as its context,
    // Qt drops it if the frame is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, folder] { OnOpenTempDocument(folder); }, Qt::QueuedConnection);
}

void CMainFrame::OnOpenTempDocument(int folder) {
    if (g_App)
        g_App->OpenPendingWorkFile(folder);
}

// False means that the question is unknown, and the answer is then left as it was. A "caret"
// question with no view to report one is still answered, with "0".
bool CMainFrame::AnswerQuery(const CCharString& question, CCharString& answer) const {
    if (question == "cursor") {
        const QPoint pointer = QCursor::pos();
        answer = FormatString("%d %d", pointer.x(), pointer.y());
        return true;
    }
    if (question != "caret")
        return false;
    const auto* view = g_App ? dynamic_cast<const CCaretReportSource*>(g_App->GetActiveView()) : nullptr;
    if (view == nullptr) {
        answer = "0";
        return true;
    }
    const CCaretReportSource::Geometry caret = view->GetDeviceCaret();
    // The lower end comes first, then the upper: a caret at x 120 from 40 down to 56 reads "120 56
    // 120 40".
    answer = FormatString("%d %d %d %d", caret.m_x, caret.m_bottom, caret.m_x, caret.m_top);
    return true;
}

void CMainFrame::AttachDialogFrame(CAttachedFrame* frame, bool modal) {
    // Attaching the same frame again must not count twice. The MDI area is disabled so that
    // documents cannot be used behind a modal frame.
    if (modal && frame != m_attached) {
        ++m_modalAttachCount;
        m_mdiArea->setEnabled(false);
    }
    m_attached = frame;
    // The route holds one dialog stop, so the frame attached last receives the commands.
    if (g_App)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_DIALOG_FRAME, &frame->GetCommands());
}

// Returns null when the given frame was the attached one, else the frame that was attached
// instead. In both cases none is attached afterwards and the route's dialog stop is empty.
CAttachedFrame* CMainFrame::DetachDialogFrame(CAttachedFrame* frame, bool modal) {
    CAttachedFrame* previous = m_attached;
    if (frame == m_attached) {
        if (modal && m_modalAttachCount > 0 && --m_modalAttachCount == 0)
            m_mdiArea->setEnabled(true);
        previous = nullptr;
    }
    m_attached = nullptr;
    if (g_App)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_DIALOG_FRAME, nullptr);
    return previous;
}

// The result tells whether there is an active document view, not whether the focus moved.
bool CMainFrame::RestoreViewFocus() {
    const QMdiSubWindow* child = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    QWidget* view = child ? child->widget() : nullptr;
    if (view == nullptr)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    // Focus in another window, such as a dialog, is not taken away.
    if (focus == nullptr || !isAncestorOf(focus))
        return true;
    // A combo box keeps the focus while its list is dropped down or its text is typed into.
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    // In an editable combo box the focus may be on the line edit inside it, so the parent is tried
    // too.
    if (combo == nullptr)
        combo = qobject_cast<const QComboBox*>(focus->parentWidget());
    if (combo && (combo->isEditable() || combo->view()->isVisible()))
        return true;
    view->setFocus();
    return true;
}

// Returns the earlier state, so a caller can put it back afterwards and nested suspensions do not
// switch drawing on too early.
bool CMainFrame::EnableRedraw(bool on) {
    const bool wasOn = (m_frameState & STATE_REDRAW_SUSPENDED) == 0;
    if (!on) {
        m_frameState |= STATE_REDRAW_SUSPENDED;
        return wasOn;
    }
    m_frameState &= ~STATE_REDRAW_SUSPENDED;
    // The views catch up with what they did not draw.
    if (!wasOn && g_MessageService)
        g_MessageService->ProcessPendingUpdates(CViewServices::POST_UPDATE);
    else if (!wasOn && g_App)
        g_App->RepaintPendingInViews(false);
    return wasOn;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    OnClose(*event);
}

void CMainFrame::OnClose(QCloseEvent& event) {
    // Refused from the start, so each early way out leaves the window open; only the accept below
    // lets it close.
    event.ignore();
    // An attached dialog frame blocks closing, and nothing has been saved yet at this point.
    if (m_attached != nullptr)
        return;
    if (g_App)
        g_App->GetCursors().SetWaitCursor(true);
    if (g_Settings)
        g_Settings->SetInt(SECTION_BARS, KEY_BARS_LARGE_BUTTONS, m_largeButtons ? 1 : 0, SETTINGS_LEVEL_USER);
    SaveBarLayout();
    SaveWindowPlacement();
    // Set before the workspace and the documents are saved, and taken back below if the frame
    // stays open.
    m_frameState |= STATE_CLOSING;
    if (g_App)
        g_App->SaveWorkspace();
    // The layout and workspace are already written here, so they are kept even if saving the
    // documents calls the closing off. Without an application there is nothing to ask, and the
    // frame closes.
    const bool closed = g_App == nullptr || g_App->SaveAllModified();
    if (closed)
        event.accept();
    else
        m_frameState &= ~STATE_CLOSING;
    if (g_App)
        g_App->GetCursors().SetWaitCursor(false);
}
