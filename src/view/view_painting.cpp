#include "app/app_palette.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/view_frame.h"
#include "app/view_shell.h"
#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

void CTesvikView::OnDraw(const ViewRect& paintRect) {
    const bool busy = g_MessageService && g_MessageService->IsBusy();
    const bool drawNow = !busy && !IsRedrawSuspended() && !m_idlePending;
    const ViewRect paint = paintRect.Normalized();
    if (!drawNow || !m_pendingArea.IsEmpty()) {
        const bool inside = m_pendingArea.Contains(DevicePoint{paint.left, paint.top}) &&
                            m_pendingArea.Contains(DevicePoint{paint.right, paint.bottom});
        if (paint.IsEmpty() || inside) {
            if (!drawNow)
                return;
            m_pendingArea = ViewRect{};
        } else {
            m_pendingArea = m_pendingArea.IsEmpty() ? paint
                                                    : ViewRect{std::min(m_pendingArea.left, paint.left),
                                                               std::min(m_pendingArea.top, paint.top),
                                                               std::max(m_pendingArea.right, paint.right),
                                                               std::max(m_pendingArea.bottom, paint.bottom)};
            // Held only by the main frame or the idle mark: the idle step draws the collected area.
            if (!busy && !drawNow)
                return;
            CCommandMessage repaint(CODE_REPAINT_PENDING, nullptr);
            PostRequest(repaint, POST_UPDATE);
            return;
        }
    }
    if (!m_editor || paint.IsEmpty())
        return;
    const bool opened = BeginDrawing(nullptr, nullptr);
    // Paints that come while the editor draws are collected; the frame lets them through again afterwards.
    CViewFrame* frame = GetMainFrame();
    const bool redrawWasOn = frame && frame->EnableRedraw(false);
    CViewRenderState* state = GetRenderState(nullptr);
    if (m_drawingDc && state) {
        bool resized = false;
        if (!IsParentMinimized()) {
            m_mapping.PlaceScreenOrigins(*m_drawingDc, *state);
            const ViewRect client = m_mapping.LogicalClientRect();
            const DevicePoint area{client.right - client.left, -std::abs(client.top - client.bottom)};
            const DevicePoint old = state->GetOrigin(m_editor.get());
            if (area != old) {
                CViewMapping::StoreArea(*state, m_editor.get(), client);
                m_editor->NotifyRectErased(DevicePoint{0, area.y}, DevicePoint{old.x, 0});
                CCommandMessage redraw(CMD_REDRAW_RECT, GetDocumentEngine());
                redraw.SetPointer(0, this);
                redraw.SetInt(1, area.x);
                redraw.SetInt(2, area.y);
                m_editor->ProcessMessage(redraw);
                if (!IsParentMaximized())
                    SaveDisplaySettings();
                resized = true;
            }
        }
        // The palette follows the focus: it is selected again when the focus moved since it last was.
        const QWidget* focus = QApplication::focusWidget();
        if (g_Palette && focus != m_lastPaletteWindow) {
            SelectPalette(focus != this && !(focus && focus->isAncestorOf(this)));
            m_lastPaletteWindow = focus;
        }
        const ViewRect clip = m_drawingDc->DPtoLP(paint);
        CCommandMessage draw(CMD_SET_PAGE_CONTEXT, GetDocumentEngine());
        draw.SetPointer(0, this);
        draw.SetInt(1, clip.left);
        draw.SetInt(2, clip.top);
        draw.SetInt(3, clip.right);
        draw.SetInt(4, clip.bottom);
        m_editor->ProcessMessage(draw);
        m_editor->SetPainted();
        if (resized) {
            CCommandMessage settled(0, GetDocumentEngine());
            ExecuteRequest(settled);
        }
    }
    if (opened)
        EndDrawing(nullptr, nullptr);
    if (redrawWasOn)
        frame->EnableRedraw(true);
}

void CTesvikView::paintEvent(QPaintEvent* event) {
    m_inPaint = true;
    const QRegion invalid = event->region() & m_invalid;
    // A view whose editor is not made yet draws nothing: what it was asked to paint stays to be drawn.
    if (m_editor)
        m_invalid -= event->region();
    if (!invalid.isEmpty()) {
        const QRect bounds = invalid.boundingRect();
        OnDraw(ViewRect{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
    }
    // The painters on the image finish before the widget reads it.
    for (auto& state : m_renderStates)
        if (CViewDeviceContext* dc = state->GetDC())
            dc->End();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), m_image);
    const ViewRect client = GetClientRect();
    if (m_vScroll && m_hScroll)
        painter.fillRect(QRect(client.right, client.bottom, width() - client.right, height() - client.bottom),
                         palette().window());
    if (m_caret.IsCaretVisible()) {
        const QRect caret = m_caret.GetCaretRect().intersected(rect());
        if (!caret.isEmpty()) {
            const qreal ratio = m_image.devicePixelRatio();
            QImage under = m_image.copy(QRect(caret.topLeft() * ratio, caret.size() * ratio));
            under.invertPixels();
            under.setDevicePixelRatio(ratio);
            painter.drawImage(caret.topLeft(), under);
        }
    }
    m_inPaint = false;
}

void CTesvikView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutChildren();
    if (!m_editor || IsParentMinimized())
        return;
    const bool opened = BeginDrawing(nullptr, nullptr);
    CViewRenderState* state = GetRenderState(nullptr);
    if (m_drawingDc && state) {
        m_mapping.PlaceScreenOrigins(*m_drawingDc, *state);
        const ViewRect client = m_mapping.LogicalClientRect();
        const DevicePoint area{client.right - client.left, -std::abs(client.top - client.bottom)};
        if (area != state->GetOrigin(m_editor.get())) {
            CViewMapping::StoreArea(*state, m_editor.get(), client);
            InvalidateRect(GetClientRect(), true);
        }
    }
    if (opened)
        EndDrawing(nullptr, nullptr);
}

void CTesvikView::OnUpdate() {
    m_idlePending = true;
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
        SaveDisplaySettings();
}

void CTesvikView::focusInEvent(QFocusEvent* event) {
    // A window gets the focus as its frame is made, before its editor: the application learns of the view once it
    // can tell where its caret stands (OnInitialUpdate), so that the history records this window's place.
    if (m_shell && m_editor)
        m_shell->SetActiveViewAndDocument(this, m_source.document, &GetCommands());
    if (m_editor) {
        const bool opened = BeginDrawing(nullptr, nullptr);
        if (g_Palette && m_lastPaletteWindow != this && isActiveWindow()) {
            SelectPalette(false);
            m_lastPaletteWindow = this;
        }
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

void CTesvikView::RealizeViewPalette(const QWidget* window, bool noRedraw) {
    if (window == m_lastPaletteWindow)
        return;
    const bool opened = BeginDrawing(nullptr, nullptr);
    if (g_Palette && m_drawingDc)
        g_Palette->RealizeInto(m_drawingDc->GetPainter());
    m_lastPaletteWindow = window;
    if (!noRedraw)
        InvalidateAll();
    if (opened)
        EndDrawing(nullptr, nullptr);
}

void CTesvikView::SelectPalette(bool background) {
    if (g_Palette && m_drawingDc)
        g_Palette->SelectInto(m_drawingDc->GetPainter(), background, false);
}
