// Rectangles and polylines with a pen, a brush and a raster operation.
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"
#include "view/view_shapes.h"
#include "view/view_text.h"

namespace {

// The pen styles of the pen table (0 solid, 1 dotted, 2 dashed, 3 solid).
Qt::PenStyle PenStyleOf(int32_t style) {
    return style == COutputDevice::PEN_DOTTED   ? Qt::DotLine
           : style == COutputDevice::PEN_DASHED ? Qt::DashLine
                                                : Qt::SolidLine;
}

QBrush StockBrush(int kind) {
    switch (kind) {
    case COutputDevice::BRUSH_LIGHT_GREY:
        return QBrush(QColor(192, 192, 192));
    case COutputDevice::BRUSH_GREY:
        return QBrush(QColor(128, 128, 128));
    case COutputDevice::BRUSH_DARK_GREY:
        return QBrush(QColor(64, 64, 64));
    case COutputDevice::BRUSH_BLACK:
        return QBrush(Qt::black);
    default:
        return QBrush(Qt::NoBrush);
    }
}

} // namespace

QPen CViewShapes::MakeShapePen(LayoutKey key, const COutputDevice::PenRecord* pen) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    const uint32_t flags = state != nullptr ? state->m_displayFlags : 0;
    const COutputDevice::PenRecord drawn =
        COutputDevice::ResolvePen(pen != nullptr ? *pen : COutputDevice::PenRecord{}, flags);
    return MakeDevicePen(CViewDeviceContext::ToQColor(m_view.GetText().ConvertLineColour(key, drawn.colour)),
                         drawn.width, m_view.Mapping().GetUnitsPerPixel(key), PenStyleOf(drawn.style));
}

void CViewShapes::DrawRectangles(LayoutKey key, int count, const ViewRect* rects, const COutputDevice::PenRecord* pen,
                                 int32_t brush, int rasterCode) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || rects == nullptr)
        return;
    const QPen drawnPen = MakeShapePen(key, pen);
    CShapeScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    if (dc == nullptr)
        return;
    // Without a brush of its own (none asked for, or no fills shown) the context's brush fills.
    QBrush fill = dc->GetBrush();
    if ((state->m_displayFlags & COutputDevice::DISPLAY_NO_BACKGROUNDS) == 0) {
        const COutputDevice::Brush chosen = COutputDevice::ResolveBrush(brush);
        if (chosen.kind == COutputDevice::BRUSH_SOLID)
            fill = QBrush(CViewDeviceContext::ToQColor(m_view.GetText().ConvertFillColour(key, chosen.colour)));
        else if (chosen.kind != COutputDevice::BRUSH_NONE)
            fill = StockBrush(chosen.kind);
    }
    scope.SetRasterOperation(COutputDevice::RasterOperation(rasterCode));
    for (int i = 0; i < count; ++i) {
        // The platform's rectangle leaves out its right and bottom edges, and the engine's rectangles are drawn one
        // device pixel short of them again.
        const ViewRect device = dc->LPtoDP(rects[i]).Normalized();
        scope.DrawDeviceRectangle(QPoint(device.left, device.top), QPoint(device.right - 2, device.bottom - 2),
                                  drawnPen, fill);
    }
}

void CViewShapes::DrawPolyline(LayoutKey key, int count, const DevicePoint* points, const COutputDevice::PenRecord& pen,
                               int rasterCode, bool joined) {
    if (m_view.GetRenderState(key) == nullptr || points == nullptr || count <= 0)
        return;
    const QPen drawnPen = MakeShapePen(key, &pen);
    CShapeScope scope(m_view, key);
    scope.SetRasterOperation(COutputDevice::RasterOperation(rasterCode));
    scope.DrawLines(points, joined ? count + 1 : 2 * count, drawnPen, !joined);
}
