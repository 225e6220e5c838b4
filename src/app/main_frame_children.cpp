#include "app/child_placement.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

void CMainFrame::OnChildActivated(QMdiSubWindow* window) {
    const auto* child = dynamic_cast<VMRMDIChildWnd*>(window);
    CTesvikDoc* document = child ? child->GetDocument() : nullptr;
    if (g_App)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_DOCUMENT, document ? &document->GetCommands() : nullptr);
    if (window && window->widget())
        window->widget()->setFocus();
    // The zoom box takes the view's range and zoom; the tag bars follow whether its document may be changed.
    if (auto* view = window ? dynamic_cast<CDocumentView*>(window->widget()) : nullptr) {
        uint32_t flags = 0;
        int zoom = 100;
        view->GetDisplayState(flags, zoom);
        OnViewActivated(document && document->IsReadOnly(), view->GetMaximumZoom(), view->GetMinimumZoom(), zoom);
    }
    // The desktop names the program's window by the document at work in it.
    const QString program = QGuiApplication::applicationDisplayName();
    setWindowTitle(window ? window->windowTitle() + QStringLiteral(" - ") + program : program);
}

int CMainFrame::GetCascadeStep() const {
    QStyleOptionTitleBar option;
    option.initFrom(m_mdiArea);
    option.titleBarFlags = Qt::SubWindow;
    const int caption = m_mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, m_mdiArea);
    const int frame = m_mdiArea->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, m_mdiArea);
    return caption + frame - 3;
}

std::vector<QMdiSubWindow*> CMainFrame::GetCascadeChildren() const {
    // The area's order puts the window on top first.
    QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* window : windows) {
        // Shown as far as the window itself goes: the frame may not be shown yet while start-up opens documents.
        if (window->testAttribute(Qt::WA_WState_ExplicitShowHide) && !window->isHidden() && !window->isMinimized())
            children.push_back(window);
    }
    return children;
}

std::vector<QMdiSubWindow*> CMainFrame::GetWindowList() const {
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    const int count = std::min(static_cast<int>(windows.size()), int{ID_WINDOW_LIST_LAST - ID_WINDOW_LIST_FIRST + 1});
    return {windows.begin(), windows.begin() + count};
}

QSize CMainFrame::GetClientSize() const {
    // The frame's layout is brought up to date first: before the frame first shows, the area has no size yet. The
    // area's viewport takes its size only when the area gets its resize event, so the size is the area's own.
    if (layout())
        layout()->activate();
    return m_mdiArea->maximumViewportSize();
}

QRect CMainFrame::GetNewChildRect() const {
    std::vector<QPoint> occupied;
    // While the blank start-up document may still give way, the new window takes its place, the first one.
    if (!g_App || g_App->IsBlankStartupDocumentKept()) {
        for (const QMdiSubWindow* window : GetCascadeChildren())
            occupied.push_back(window->pos());
    }
    return CChildPlacement(GetClientSize(), GetCascadeStep()).NewChildRect(occupied);
}

void CMainFrame::OnWindowCascade() {
    const std::vector<QMdiSubWindow*> first = GetCascadeChildren();
    if (!first.empty() && first.front()->isMaximized())
        first.front()->showNormal();
    const std::vector<QMdiSubWindow*> children = GetCascadeChildren();
    const std::vector<QRect> rects =
        CChildPlacement(GetClientSize(), GetCascadeStep()).Cascade(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->setGeometry(rects[i]);
}
