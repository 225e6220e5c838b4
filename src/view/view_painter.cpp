/*
 * Decides when a part of the view may be drawn, has the editor draw it into the backing image, and
 * copies that image to the widget. Two areas are kept apart: m_invalid is what the next paint
 * event must have drawn again, and m_pendingArea is one rectangle collected while drawing was
 * held. InvalidateRect feeds the first, Paint takes from it and calls the view's OnDraw. Drawing
 * runs between BeginDrawing and EndDrawing, and only the call that opened the bracket closes it,
 * so nested calls leave an outer bracket open.
 */
#include "view/view_painter.h"

#include "app/app_palette.h"
#include "app/program_messages.h"
#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "view/tesvik_view.h"
#include "view/view_render_state.h"
#include "view/view_text.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

// True tells the caller to draw now; false means that the area is held for later.
bool CViewPainter::TakePaint(const ViewRect& paint) {
    const bool busy = g_MessageService && g_MessageService->IsBusy();
    const bool drawNow = !busy && !m_view.IsRedrawSuspended() && !m_idlePending;
    if (drawNow && m_pendingArea.IsEmpty())
        return true;
    // Two opposite corners are enough to show that the whole upright rectangle lies inside.
    const bool inside = m_pendingArea.Contains(DevicePoint{paint.left, paint.top}) &&
                        m_pendingArea.Contains(DevicePoint{paint.right, paint.bottom});
    if (paint.IsEmpty() || inside) {
        if (!drawNow)
            return false;
        m_pendingArea = ViewRect{};
        return true;
    }
    // The union is a bounding box: (10,10,50,40) and (30,20,80,60) give (10,10,80,60), corners
    // nobody asked for included. An empty area is replaced, not merged, so that its sides cannot
    // stretch the result.
    m_pendingArea =
        m_pendingArea.IsEmpty()
            ? paint
            : ViewRect{std::min(m_pendingArea.left, paint.left), std::min(m_pendingArea.top, paint.top),
                       std::max(m_pendingArea.right, paint.right), std::max(m_pendingArea.bottom, paint.bottom)};
    // Held only by the main frame or the idle mark: the idle step draws the collected area.
    if (!busy && !drawNow)
        return false;
    // Reached when the program is busy, or when drawing is possible again but older areas are
    // still held. In the second case the new rectangle waits for the request, to be drawn together
    // with them.
    CCommandMessage repaint(CTesvikView::CODE_REPAINT_PENDING, nullptr);
    m_view.PostRequest(repaint, CViewServices::POST_UPDATE);
    return false;
}

// The view must already have its editor. A changed client area is settled first, so that the
// drawing below works with the new size.
void CViewPainter::DrawEditor(const ViewRect& paint) {
    CEditController* editor = m_view.GetEditor();
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    CViewRenderState* state = m_view.GetRenderState(nullptr);
    if (m_view.GetDrawingDC() && state) {
        bool resized = false;
        if (!m_view.IsParentMinimized()) {
            m_view.Mapping().PlaceScreenOrigins(*m_view.GetDrawingDC(), *state);
            const ViewRect client = m_view.Mapping().LogicalClientRect();
            // The height is made negative whichever way the axis runs: top 0 with bottom -600 or
            // 600 both give -600.
            const DevicePoint area{client.right - client.left, -std::abs(client.top - client.bottom)};
            // Despite its name, this is the area stored last, so comparing it shows whether the
            // size changed.
            const DevicePoint old = state->GetOrigin(editor);
            if (area != old) {
                CViewMapping::StoreArea(*state, editor, client);
                editor->NotifyRectErased(DevicePoint{0, area.y}, DevicePoint{old.x, 0});
                CCommandMessage redraw(CMD_REDRAW_RECT, m_view.GetDocumentEngine());
                redraw.SetPointer(0, &m_view);
                redraw.SetInt(1, area.x);
                redraw.SetInt(2, area.y);
                editor->ProcessMessage(redraw);
                if (!m_view.IsParentMaximized())
                    m_view.Mapping().SaveDisplaySettings();
                resized = true;
            }
        }
        // The palette follows the focus: it is selected again when the focus moved since it last was.
        const QWidget* focus = QApplication::focusWidget();
        if (g_Palette && focus != m_lastPaletteWindow) {
            // With the focus in neither the view nor one of its children, or nowhere at all, the
            // palette is selected as a background one.
            SelectPalette(focus != &m_view && !(focus && focus->isAncestorOf(&m_view)));
            m_lastPaletteWindow = focus;
        }
        // `paint` is in device units, but the editor's message carries logical ones.
        const ViewRect clip = m_view.GetDrawingDC()->DPtoLP(paint);
        CCommandMessage draw(CMD_SET_PAGE_CONTEXT, m_view.GetDocumentEngine());
        draw.SetPointer(0, &m_view);
        draw.SetInt(1, clip.left);
        draw.SetInt(2, clip.top);
        draw.SetInt(3, clip.right);
        draw.SetInt(4, clip.bottom);
        editor->ProcessMessage(draw);
        editor->SetPainted();
        // This must follow the drawing, which is why `resized` is carried out of the block above.
        if (resized) {
            CCommandMessage settled(0, m_view.GetDocumentEngine());
            m_view.ExecuteRequest(settled);
        }
    }
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
}

void CViewPainter::Paint(const QPaintEvent& event) {
    m_inPaint = true;
    // Parts that were merely uncovered are not in m_invalid; for them, copying the image is
    // enough.
    const QRegion invalid = event.region() & m_invalid;
    // A view whose editor is not made yet draws nothing: what it was asked to paint stays to be drawn.
    if (m_view.GetEditor())
        m_invalid -= event.region();
    // The marks were taken off before drawing, so anything marked again while OnDraw runs stays
    // for the next paint.
    if (!invalid.isEmpty()) {
        const QRect bounds = invalid.boundingRect();
        // QRect's right and bottom are the last units inside, hence the 1: left 10 and width 20
        // give right() 29 and an edge of 30.
        m_view.OnDraw(ViewRect{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1});
    }
    // The painters on the image finish before the widget reads it.
    for (const auto& state : m_view.GetRenderStates())
        if (CViewDeviceContext* dc = state->GetDC())
            dc->End();
    const QImage& image = m_view.GetBackingImage();
    QPainter painter(&m_view);
    painter.setClipRegion(event.region());
    painter.drawImage(QPoint(0, 0), image);
    const ViewRect client = m_view.GetClientRect();
    // With both scroll bars there is a corner between them that lies outside the client area, so
    // it is filled separately.
    if (m_view.GetScrollBar(true) && m_view.GetScrollBar(false))
        painter.fillRect(
            QRect(client.right, client.bottom, m_view.width() - client.right, m_view.height() - client.bottom),
            m_view.palette().window());
    // The caret goes onto the widget only, not into the image, so copying the image again removes
    // it.
    if (m_view.Caret().IsCaretVisible()) {
        const QRect caret = m_view.Caret().GetCaretRect().intersected(m_view.rect());
        if (!caret.isEmpty()) {
            const qreal ratio = image.devicePixelRatio();
            // The image is addressed in its own pixels: at ratio 2 a 1 by 16 caret at (10,20) is
            // copied from (20,40) as 2 by 32. Setting the ratio on the copy brings it back to 1 by
            // 16 when drawn.
            QImage under = image.copy(QRect(caret.topLeft() * ratio, caret.size() * ratio));
            under.invertPixels();
            under.setDevicePixelRatio(ratio);
            painter.drawImage(caret.topLeft(), under);
        }
    }
    m_inPaint = false;
}

// Stores the new area and marks the client area, leaving the drawing to the paint event. A
// minimized parent keeps the area stored before.
void CViewPainter::Resize() {
    CEditController* editor = m_view.GetEditor();
    if (!editor || m_view.IsParentMinimized())
        return;
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    CViewRenderState* state = m_view.GetRenderState(nullptr);
    if (CViewDeviceContext* dc = m_view.GetDrawingDC(); dc && state) {
        m_view.Mapping().PlaceScreenOrigins(*dc, *state);
        const ViewRect client = m_view.Mapping().LogicalClientRect();
        const DevicePoint area{client.right - client.left, -std::abs(client.top - client.bottom)};
        if (area != state->GetOrigin(editor)) {
            CViewMapping::StoreArea(*state, editor, client);
            InvalidateRect(m_view.GetClientRect(), true);
        }
    }
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
}

void CViewPainter::MovePendingArea(const ViewRect& device, int dx, int dy) {
    if (m_pendingArea.IsEmpty())
        return;
    // The old place stays held and the moved part is added: (0,0,100,50) scrolled by dy 20 within
    // a larger rectangle becomes (0,0,100,70). The 1 taken off here and added back below converts
    // between exclusive edges and QRect's inclusive ones.
    const QRect inside =
        QRect(QPoint(m_pendingArea.left, m_pendingArea.top), QPoint(m_pendingArea.right - 1, m_pendingArea.bottom - 1))
            .intersected(QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1)))
            .translated(dx, dy);
    if (inside.isEmpty())
        return;
    m_pendingArea.left = std::min(m_pendingArea.left, inside.left());
    m_pendingArea.top = std::min(m_pendingArea.top, inside.top());
    m_pendingArea.right = std::max(m_pendingArea.right, inside.right() + 1);
    m_pendingArea.bottom = std::max(m_pendingArea.bottom, inside.bottom() + 1);
}

void CViewPainter::RealizePalette(const QWidget* window, bool noRedraw) {
    if (window == m_lastPaletteWindow)
        return;
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    if (g_Palette && m_view.GetDrawingDC())
        g_Palette->RealizeInto(m_view.GetDrawingDC()->GetPainter());
    // Remembered even when there was no palette or context, so the same window does not come
    // through here twice running.
    m_lastPaletteWindow = window;
    if (!noRedraw)
        InvalidateAll();
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
}

void CViewPainter::SelectFocusPalette() {
    if (g_Palette && m_lastPaletteWindow != &m_view && m_view.isActiveWindow()) {
        SelectPalette(false);
        m_lastPaletteWindow = &m_view;
    }
}

void CViewPainter::SelectPalette(bool background) {
    if (g_Palette && m_view.GetDrawingDC())
        g_Palette->SelectInto(m_view.GetDrawingDC()->GetPainter(), background, false);
}

// Read from the widget's palette at each call, so a changed base colour counts from the next
// erase.
int32_t CViewPainter::GetScreenBackground() const {
    return CViewDeviceContext::FromQColor(m_view.palette().color(QPalette::Base));
}

void CViewPainter::FillBackground(LayoutKey key, DevicePoint from, DevicePoint to) {
    CViewRenderState* state = m_view.GetRenderState(key);
    // Leaves before the editor is notified, since nothing was erased.
    if (state && (state->m_displayFlags & CTesvikView::DISPLAY_NO_BACKGROUND_FILL))
        return;
    const bool opened = m_view.BeginDrawing(key, nullptr);
    if (CViewDeviceContext* dc = m_view.GetDrawingDC()) {
        ViewRect device = dc->LPtoDP(ViewRect{from.x, from.y, to.x, to.y});
        // One device unit more on the right: the rectangle's right edge is drawn too.
        device.right += device.right >= device.left ? 1 : -1;
        dc->FillDeviceRect(device, m_view.GetText().ConvertFillColour(key, GetScreenBackground()));
    }
    // The editor gets the logical corners as they came in, not the widened device rectangle.
    if (CEditController* editor = m_view.GetEditor())
        editor->NotifyRectErased(from, to);
    if (opened)
        m_view.EndDrawing(key, nullptr);
}

void CViewPainter::InvalidateIfEditor(LayoutKey key) {
    // The test for a null key matters: without it, null would match a view that has no editor yet.
    if (key && key == m_view.GetEditor())
        InvalidateAll();
}

void CViewPainter::InvalidateAll() {
    InvalidateRect(m_view.GetClientRect(), true);
    CEditController* editor = m_view.GetEditor();
    if (!editor)
        return;
    const int32_t width = m_view.Mapping().GetAreaWidth(editor);
    const int32_t height = m_view.Mapping().GetAreaHeight(editor);
    // The image was wiped, so the editor is told that its whole area is gone: 800 by 600 is
    // reported as (0,-600) to (800,0).
    editor->NotifyRectErased(DevicePoint{0, -height}, DevicePoint{width, 0});
}

void CViewPainter::InvalidateRect(const ViewRect& deviceRect, bool erase) {
    const ViewRect rect = deviceRect.Normalized();
    if (rect.IsEmpty())
        return;
    if (erase) {
        // A context of its own on the image lets this work without a drawing bracket.
        CViewDeviceContext eraser(&m_view.GetBackingImage());
        eraser.FillDeviceRect(rect, GetScreenBackground());
    }
    const QRect widgetRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    // Without this mark, Paint would find no overlap with m_invalid and copy the erased image
    // without having it drawn.
    AddInvalid(widgetRect);
    m_view.update(widgetRect);
}

void CViewPainter::UpdateViewWindow() {
    // Unlike update(), which queues a paint event, repaint() runs it before returning.
    if (!m_invalid.isEmpty())
        m_view.repaint(m_invalid);
}
