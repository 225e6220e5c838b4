/*
 * Answers questions about one render key by asking the view's text services, mapping and render
 * state anew at each call, so only the idle painter is kept between calls. Measuring and drawing a
 * glyph choose its font with the same arguments, which keeps the measured box in step with the
 * ink. A missing device context or render state still yields a usable painter and black.
 */
#include "view/view_symbol_surface.h"

#include "platform/fonts/char_map_tables.h"
#include "view/tesvik_view.h"
#include "view/view_text_scope.h"

#include <QImage>

int32_t CViewSymbolSurface::GetRuleThickness() {
    return m_view.GetText().GetFontParam(m_key, 13);
}

CBox CViewSymbolSurface::MeasureGlyph(char16_t code) {
    CSavedFontRequest saved(m_view.GetText(), m_key);
    CGlyphChoice choice;
    m_view.GetText().SetFontOfChar(m_key, code, -1, -1, true, choice);
    const CGlyphMetrics glyph = m_view.GetText().GlyphMetrics(m_key, code, choice);
    return CBox{glyph.height, glyph.depth, glyph.width};
}

void CViewSymbolSurface::DrawGlyph(char16_t code, DevicePoint position) {
    CSavedFontRequest saved(m_view.GetText(), m_key);
    CGlyphChoice choice;
    m_view.GetText().SetFontOfChar(m_key, code, -1, -1, true, choice);
    // SetFontOfChar must run first: it fills in the glyph and flags drawn here, which stand in for
    // the code asked for.
    m_view.GetText().DrawWideChar(m_key, choice.glyph, choice.flags, position);
}

QPainter& CViewSymbolSurface::GetPainter() {
    CViewDeviceContext* dc = m_view.Mapping().GetObjectDC(m_key);
    QPainter* painter = dc != nullptr ? dc->GetPainter() : nullptr;
    if (painter != nullptr)
        return *painter;
    // Without a context to draw on, the painter draws into an image of its own that nobody sees.
    if (!m_idle) {
        // The image is declared before the painter in the class, so it is destroyed after it, as
        // QPainter needs its device alive.
        m_nowhere = QImage(1, 1, QImage::Format_RGB32);
        m_idle = std::make_unique<QPainter>(&m_nowhere);
    }
    return *m_idle;
}

QPoint CViewSymbolSurface::ToDevice(DevicePoint point) {
    const DevicePoint device = m_view.Mapping().LogicalToDevice(m_key, point);
    return QPoint(device.x, device.y);
}

int32_t CViewSymbolSurface::GetUnitsPerPixel() {
    return m_view.Mapping().GetUnitsPerPixel(m_key);
}

QColor CViewSymbolSurface::GetPenColour() {
    const CViewRenderState* state = m_view.GetRenderState(m_key);
    if (state == nullptr)
        return QColor(0, 0, 0);
    return CViewDeviceContext::ToQColor(state->m_textColour.value_or(state->m_lastPenColour));
}
