// Colours of text, fills and lines, filled boxes, lines, and the visibility tests of drawing.
#include "view/tesvik_view.h"
#include "view/view_text.h"
#include "view/view_text_scope.h"

#include <algorithm>

namespace {

// Any kind not listed gives black. FillBox deals with solid, empty and hollow brushes itself, so
// they do not reach this default.
QColor StockBrushColour(int kind) {
    switch (kind) {
    case COutputDevice::BRUSH_LIGHT_GREY:
        return QColor(192, 192, 192);
    case COutputDevice::BRUSH_GREY:
        return QColor(128, 128, 128);
    case COutputDevice::BRUSH_DARK_GREY:
        return QColor(64, 64, 64);
    default:
        return QColor(0, 0, 0);
    }
}

} // namespace

// Without a render state for the key the colour comes back unconverted.
int32_t CViewText::ConvertFillColour(LayoutKey key, int32_t colour) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state != nullptr ? state->BrushColour(colour) : colour;
}

int32_t CViewText::ConvertLineColour(LayoutKey key, int32_t colour) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state != nullptr ? state->PenColour(colour) : colour;
}

void CViewText::SetTextColour(LayoutKey key, int32_t colour) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return;
    CDrawingScope scope(m_view, key);
    // While black text is asked for, the given colour is dropped and 0 is converted in its place.
    const int32_t converted = ConvertLineColour(key, (state->m_displayFlags & DISPLAY_BLACK_TEXT) != 0 ? 0 : colour);
    if (scope.GetDC() != nullptr)
        scope.GetDC()->SetTextColour(converted);
    // The converted colour is recorded even when there is no context to set it on.
    // CViewSymbolSurface::GetPenColour reads it from here and must not convert it again.
    state->m_textColour = converted;
}

int32_t CViewText::GetDefaultTextColour() {
    return 0;
}

void CViewText::SetBackColour(LayoutKey key, int32_t colour) {
    CViewRenderState* state = m_view.GetRenderState(key);
    // A negative colour means no change: the background already set stays in force.
    if (state == nullptr || colour < 0 || (state->m_displayFlags & COutputDevice::DISPLAY_NO_BACKGROUNDS) != 0)
        return;
    CDrawingScope scope(m_view, key);
    const int32_t converted = ConvertFillColour(key, colour);
    if (scope.GetDC() != nullptr)
        scope.GetDC()->SetBackColour(converted);
    state->m_backColour = converted;
}

void CViewText::ResetBackColour(LayoutKey key) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || (state->m_displayFlags & COutputDevice::DISPLAY_NO_BACKGROUNDS) != 0 ||
        !state->m_defaultBackColour)
        return;
    CDrawingScope scope(m_view, key);
    // The default is held unconverted, so it goes through the same conversion as a colour given to
    // SetBackColour.
    const int32_t converted = ConvertFillColour(key, *state->m_defaultBackColour);
    if (scope.GetDC() != nullptr)
        scope.GetDC()->SetBackColour(converted);
    state->m_backColour = converted;
}

std::pair<int32_t, int32_t> CViewText::AreaBand(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (!state)
        return {0, 0};
    // A page's text area lies above the page's bottom margin, not at y = 0 as a window's does.
    const int32_t top = state->GetSecondaryPoint(key).y;
    // Logical y grows upwards, so the lowest y comes first. A window with its top at 0 and a
    // height of 5000 gives -5000 to 0; a page with its top at 12000 and a height of 9000 gives
    // 3000 to 12000.
    return {top - m_view.Mapping().GetAreaHeight(key), top};
}

// A segment is rejected only when both ends lie beyond the same edge, so a slanted one that passes
// a corner outside may still be accepted. With a band of -5000 to 0, a line from y 100 to y -200
// passes and one from 100 to 50 does not. Ends exactly on an edge count as inside.
bool CViewText::IsSegmentVisible(LayoutKey key, DevicePoint from, DevicePoint to) {
    const auto [bottom, top] = AreaBand(key);
    return !((from.x < 0 && to.x < 0) || (from.x > CTesvikView::MAX_LINE_WIDTH && to.x > CTesvikView::MAX_LINE_WIDTH) ||
             (from.y < bottom && to.y < bottom) || (from.y > top && to.y > top));
}

DevicePoint CViewText::ClampToArea(LayoutKey key, DevicePoint point) {
    const auto [bottom, top] = AreaBand(key);
    // std::clamp is undefined when its low bound exceeds its high one, so the upper bound is
    // raised to the lower if the band is ever inverted.
    return DevicePoint{std::clamp(point.x, 0, CTesvikView::MAX_LINE_WIDTH),
                       std::clamp(point.y, bottom, std::max(bottom, top))};
}

void CViewText::FillBox(LayoutKey key, DevicePoint position, const CBox& box, uint32_t colour, int style) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return;
    if (((state->m_displayFlags & COutputDevice::DISPLAY_NO_BACKGROUNDS) != 0 && style != FILL_PLAIN) ||
        (style == FILL_FORMULA && (state->m_displayFlags & DISPLAY_NO_NULL_DELIMITER) != 0))
        return;
    CDrawingScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    QPainter* painter = dc != nullptr ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const int32_t rule = style == FILL_BUTTON ? GetFontParam(key, 13) : 0;
    // The position lies on the base line, with the height above it and the depth below. A button
    // gives up one rule's width at its right side.
    const ViewRect logical{position.x, position.y + box.height, position.x + box.width - rule, position.y - box.depth};
    const ViewRect device = dc->LPtoDP(logical).Normalized();
    // QRect takes its corner points as inside the rectangle, hence the 1 taken off: device edges
    // 10 and 20 fill pixels 10 to 19. Normalizing first puts left before right and top before
    // bottom, whichever way the mapping runs.
    const QRect rect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
    const COutputDevice::Brush brush = COutputDevice::ResolveBrush(static_cast<int32_t>(colour));
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Only a solid brush carries a colour to convert; the stock greys and black are used as they
    // are, and empty and hollow brushes paint nothing.
    if (brush.kind == COutputDevice::BRUSH_SOLID)
        painter->fillRect(rect, CViewDeviceContext::ToQColor(ConvertFillColour(key, brush.colour)));
    else if (brush.kind != COutputDevice::BRUSH_NONE && brush.kind != COutputDevice::BRUSH_HOLLOW)
        painter->fillRect(rect, StockBrushColour(brush.kind));
    if (style == FILL_BUTTON) {
        // A raised edge, the pens as wide as the rule.
        const int pixels = std::max(1, rule / std::max(1, state->GetCaretUnit()));
        auto line = [&](QColor colour, QPoint from, QPoint to) {
            painter->setPen(QPen(colour, pixels, Qt::SolidLine, Qt::SquareCap));
            painter->drawLine(from, to);
        };
        line(Qt::white, rect.bottomLeft(), rect.topLeft());
        line(Qt::white, rect.topLeft(), rect.topRight());
        // Black follows white, so the top right and bottom left corners, which both colours touch,
        // end up black.
        line(Qt::black, rect.topRight(), rect.bottomRight());
        line(Qt::black, rect.bottomLeft(), rect.bottomRight());
        const QPoint inside(-pixels, -pixels);
        // The grey shadow runs one pen width inside the black edges. With 2 pixels, a bottom left
        // corner at (10, 30) starts it at (12, 28).
        line(QColor(128, 128, 128), rect.bottomLeft() + QPoint(pixels, -pixels), rect.bottomRight() + inside);
        line(QColor(128, 128, 128), rect.topRight() + QPoint(-pixels, pixels), rect.bottomRight() + inside);
    }
    painter->restore();
}

// Draws nothing: the point is left in the device context as the start of the next LineTo.
void CViewText::MoveTo(LayoutKey key, DevicePoint point) {
    CDrawingScope scope(m_view, key);
    if (scope.GetDC() != nullptr)
        scope.GetDC()->SetCurrentPoint(point);
}

void CViewText::LineTo(LayoutKey key, DevicePoint point, bool markerColour) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return;
    CDrawingScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    QPainter* painter = dc != nullptr ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const DevicePoint from = dc->GetCurrentPoint();
    // The current point moves on before the visibility test and without clamping, so a segment
    // after a hidden one still starts at the right place.
    dc->SetCurrentPoint(point);
    if (!IsSegmentVisible(key, from, point))
        return;
    QPen pen(Qt::black, 1);
    DevicePoint to = point;
    // In black and white the line keeps the plain black pen one pixel wide and its end as given.
    // Otherwise the end is held inside the area, and colour and width come from the marker or the
    // render state.
    if ((state->m_displayFlags & COutputDevice::DISPLAY_BLACK_AND_WHITE) == 0) {
        to = ClampToArea(key, point);
        const int32_t colour = markerColour ? CTesvikView::GetMarkerColour() : state->m_lastPenColour;
        const int pixels = std::max(1, state->m_penWidth / std::max(1, state->GetCaretUnit()));
        pen = QPen(CViewDeviceContext::ToQColor(ConvertLineColour(key, colour)), pixels);
    }
    painter->save();
    painter->setPen(pen);
    const DevicePoint a = dc->LPtoDP(from);
    const DevicePoint b = dc->LPtoDP(to);
    painter->drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
    painter->restore();
}
