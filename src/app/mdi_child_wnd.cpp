/*
 * Builds the child windows that carry document views and follows each one from creation to
 * closing. The factory makes a window, gives it its document and then calls Create, which picks a
 * place and state, joins the MDI area and hands over to ActivateFrame unless the window stays
 * hidden. Activation comes back through a Qt signal to OnMDIActivate, and closing branches on how
 * many frames the document still has.
 */
#include "app/mdi_child_wnd.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/setting_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>

VMRMDIChildWnd::VMRMDIChildWnd(CMainFrame& frame) : m_frame(frame) {
    setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { OnMDIActivate(); });
    // The menu bar without documents comes back once the last window has left the area.
    QObject::connect(this, &QObject::destroyed, &frame, [&frame] {
        // Queued because destroyed is emitted while the window is still being torn down; the menu
        // update runs from the event loop afterwards.
        QMetaObject::invokeMethod(
            &frame, [&frame] { frame.UpdateFrameMenu(); }, Qt::QueuedConnection);
    });
}

void VMRMDIChildWnd::Create(QWidget* view, const QString& title, bool visible) {
    int show = CMainFrame::ReadSetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_CHILD_MAXIMIZED) != 0 ? SHOW_MAXIMIZED
                                                                                                  : SHOW_NORMAL;
    QRect rect = m_frame.GetNewChildRect();
    // A window of the saved workspace comes back in the state and place of its entry.
    if (const CWorkspaceReader* workspace = g_App ? &g_App->GetWorkspace() : nullptr;
        workspace && workspace->IsRestoring()) {
        const int state = workspace->GetWindowState();
        show = state == CWorkspaceReader::WINDOW_MAXIMIZED   ? SHOW_MAXIMIZED
               : state == CWorkspaceReader::WINDOW_MINIMIZED ? SHOW_MINIMIZED
                                                             : SHOW_NORMAL;
        const CWorkspaceReader::CEdges edges = workspace->GetWindowRect();
        // The edges are half-open while QRect takes inclusive corners, hence the -1: left 10 and
        // right 110 give a width of 100. Empty edges leave the frame's own rectangle in use.
        if (edges.right > edges.left && edges.bottom > edges.top)
            rect = QRect(QPoint(edges.left, edges.top), QPoint(edges.right - 1, edges.bottom - 1));
    }
    if (view)
        setWidget(view);
    setWindowTitle(title);
    m_frame.GetMdiArea()->addSubWindow(this);
    setGeometry(rect);
    if (visible)
        ActivateFrame(show);
    else
        // Kept hidden when the main window shows, until shown itself.
        hide();
}

void VMRMDIChildWnd::ActivateFrame(int show) {
    // Read before any show call, since those change it; the menus below go in only on the change
    // from unshown to shown.
    const bool wasShown = IsShown();
    if (show == SHOW_KEEP) {
        const QMdiSubWindow* active = m_frame.GetMdiArea()->activeSubWindow();
        show = (active && active->isMaximized()) || isMaximized() ? SHOW_MAXIMIZED
               : isMinimized()                                    ? SHOW_MINIMIZED
                                                                  : SHOW_NORMAL;
    }
    switch (show) {
    case SHOW_MAXIMIZED:
        showMaximized();
        break;
    case SHOW_MINIMIZED:
        showMinimized();
        break;
    default:
        showNormal();
        break;
    }
    m_frame.GetMdiArea()->setActiveSubWindow(this);
    if (IsShown() != wasShown) {
        m_frame.InsertTypesetMenu();
        m_frame.InsertComputeMenu();
    }
}

void VMRMDIChildWnd::OnMDIActivate() {
    if (m_document && m_document->IsReadOnly())
        m_document->RenewSerial();
}

void VMRMDIChildWnd::SetDocument(CTesvikDoc* document) {
    m_document = document;
}

CTesvikDoc* VMRMDIChildWnd::GetDocument() const {
    return m_document;
}

void VMRMDIChildWnd::closeEvent(QCloseEvent* event) {
    if (!m_document || m_document->GetFrameCount() > 1) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // Ignored first, so Qt does not close this window itself; OnCloseDocument runs only once
    // SaveModified has returned true.
    event->ignore();
    if (m_document->SaveModified())
        m_document->OnCloseDocument();
}

void VMRMDIChildWnd::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !isMinimized()) {
        QMdiSubWindow::keyPressEvent(event);
        return;
    }
    showNormal();
    event->accept();
}

CVMRMultiDocTemplate::FrameFactory MakeChildFrameFactory(CMainFrame& frame) {
    return [&frame](CTesvikDoc& document, QWidget* view, bool visible) -> QWidget* {
        auto* child = new VMRMDIChildWnd(frame);
        // Set before Create, which may activate the window: OnMDIActivate then already finds the
        // document and can renew a read-only one's serial.
        child->SetDocument(&document);
        child->Create(view, FromAnsi(document.GetTitle()), visible);
        return child;
    };
}
