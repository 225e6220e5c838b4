/*
 * Draws lines and rectangles given in logical units on the painter of a drawing bracket. The
 * constructor opens the bracket, saves the painter and limits it to the context's clip; the
 * destructor restores it. In between, points are converted to device pixels and outlines run
 * through pixel centres. Without a painter the drawing calls do nothing.
 */
#include "view/view_shape_drawing.h"

#include <QPainterPath>
#include <algorithm>

CShapeScope::CShapeScope(CTesvikView& view, LayoutKey key) : m_bracket(view, key) {
    m_dc = m_bracket.GetDC();
    m_painter = m_dc != nullptr ? m_dc->GetPainter() : nullptr;
    if (m_painter == nullptr)
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    const ViewRect clip = m_dc->GetClip().Normalized();
    // The clip's right and bottom lie outside it, while QRect takes corners inside: 0 to 100
    // becomes pixels 0 to 99.
    if (!clip.IsEmpty())
        m_painter->setClipRect(QRect(QPoint(clip.left, clip.top), QPoint(clip.right - 1, clip.bottom - 1)));
    else
        m_painter->setClipping(false);
}

CShapeScope::~CShapeScope() {
    // Runs before the bracket member is destroyed, so the painter is restored while the bracket is
    // still open.
    if (m_painter != nullptr)
        m_painter->restore();
}

void CShapeScope::SetRasterOperation(int code) {
    if (m_painter != nullptr)
        m_painter->setCompositionMode(CompositionOfRasterOperation(code));
}

// Needs a context; the drawing methods check the painter first, which implies one.
QPoint CShapeScope::ToDevice(DevicePoint point) const {
    const DevicePoint device = m_dc->LPtoDP(point);
    return {device.x, device.y};
}

void CShapeScope::DrawLines(std::initializer_list<DevicePoint> points, const QPen& pen, bool pairs) {
    DrawLines(points.begin(), static_cast<int>(points.size()), pen, pairs);
}

void CShapeScope::DrawLines(const DevicePoint* points, int count, const QPen& pen, bool pairs) {
    if (m_painter == nullptr || count < 2)
        return;
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        const QPointF at = PixelCentre(ToDevice(points[i]));
        // With `pairs`, four points make two separate lines; otherwise they make one line of three
        // segments.
        if (i == 0 || (pairs && i % 2 == 0))
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
}

void CShapeScope::DrawRectangle(DevicePoint corner1, DevicePoint corner2, const QPen& pen, const QBrush& brush) {
    if (m_painter != nullptr)
        DrawDeviceRectangle(ToDevice(corner1), ToDevice(corner2), pen, brush);
}

void CShapeScope::DrawDeviceRectangle(QPoint corner1, QPoint corner2, const QPen& pen, const QBrush& brush) {
    if (m_painter == nullptr)
        return;
    // The corners may come in any order. A 3 by 3 rectangle has one inner pixel to fill; anything
    // narrower is outline only.
    const QRect pixels = QRect(corner1, corner2).normalized();
    // The inside first, then the outline over its own pixels only: a raster operation meets each pixel once.
    if (brush.style() != Qt::NoBrush && pixels.width() > 2 && pixels.height() > 2)
        m_painter->fillRect(pixels.adjusted(1, 1, -1, -1), brush);
    QPainterPath outline(PixelCentre(pixels.topLeft()));
    outline.lineTo(PixelCentre(pixels.topRight()));
    outline.lineTo(PixelCentre(pixels.bottomRight()));
    outline.lineTo(PixelCentre(pixels.bottomLeft()));
    outline.closeSubpath();
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(outline);
}
