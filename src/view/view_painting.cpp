#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/view_frame.h"
#include "app/view_shell.h"
#include "editing/edit_controller.h"
#include "foundation/doc_services.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"

#include <QApplication>

void CTesvikView::OnDraw(const ViewRect& paintRect) {
    const ViewRect paint = paintRect.Normalized();
    if (!m_painter->TakePaint(paint) || !m_editor || paint.IsEmpty())
        return;
    // Paints that come while the editor draws are collected; the frame lets them through again afterwards.
    CViewFrame* frame = GetMainFrame();
    const bool redrawWasOn = frame && frame->EnableRedraw(false);
    m_painter->DrawEditor(paint);
    if (redrawWasOn)
        frame->EnableRedraw(true);
}

void CTesvikView::paintEvent(QPaintEvent* event) {
    m_painter->Paint(*event);
}

void CTesvikView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutChildren();
    m_painter->Resize();
}

void CTesvikView::OnActivateView(bool activate) {
    if (!activate)
        return;
    if (isActiveWindow()) {
        setFocus();
        if (m_shell)
            m_shell->SetActiveViewAndDocument(this, m_source.document, &GetCommands());
    }
    if (g_Settings)
        m_mapping.SaveDisplaySettings();
}

void CTesvikView::focusInEvent(QFocusEvent* event) {
    // A window gets the focus as its frame is made, before its editor: the application learns of the view once it
    // can tell where its caret stands (OnInitialUpdate), so that the history records this window's place.
    if (m_shell && m_editor)
        m_shell->SetActiveViewAndDocument(this, m_source.document, &GetCommands());
    if (m_editor) {
        const bool opened = BeginDrawing(nullptr, nullptr);
        m_painter->SelectFocusPalette();
        // The view owns the input unless a window of another top-level window holds the mouse.
        const QWidget* grabber = QWidget::mouseGrabber();
        m_editor->OnFocus(GetDocumentEngine(), m_keyboard.IsComposing(), !grabber || grabber->window() == window());
        if (opened)
            EndDrawing(nullptr, nullptr);
    }
    QWidget::focusInEvent(event);
}

void CTesvikView::focusOutEvent(QFocusEvent* event) {
    if (m_editor) {
        const bool opened = BeginDrawing(nullptr, nullptr);
        // The focus going to another window of the same frame leaves the view inactive there.
        const QWidget* next = QApplication::focusWidget();
        const bool sameFrame = next && next != this && window()->isAncestorOf(next) && parentWidget() &&
                               parentWidget()->isAncestorOf(next) && next != parentWidget();
        if (sameFrame && m_shell)
            m_shell->SetActiveViewAndDocument(nullptr, nullptr);
        m_editor->OnActivate(!sameFrame);
        if (opened)
            EndDrawing(nullptr, nullptr);
    }
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    QWidget::focusOutEvent(event);
}
