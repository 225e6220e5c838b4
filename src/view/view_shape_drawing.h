#pragma once

#include "document/objects/device_types.h"
#include "view/device_pen.h"
#include "view/view_text_scope.h"

#include <QBrush>
#include <initializer_list>

// One shape service's drawing: the view's drawing bracket held for its life, the painter's state saved and the
// context's clip in force; points are logical, snapped to device pixels.
class CShapeScope {
public:
    CShapeScope(CTesvikView& view, LayoutKey key);
    ~CShapeScope();
    CShapeScope(const CShapeScope&) = delete;
    CShapeScope& operator=(const CShapeScope&) = delete;

    // Null when the key has nothing to draw on.
    CViewDeviceContext* GetDC() const { return m_dc; }
    // The raster operation (1-16) of the strokes and fills that follow.
    void SetRasterOperation(int code);
    // Lines through the points; with `pairs` a separate segment of each two points.
    void DrawLines(std::initializer_list<DevicePoint> points, const QPen& pen, bool pairs);
    void DrawLines(const DevicePoint* points, int count, const QPen& pen, bool pairs);
    // The outline through the pixels of two opposite corners, its inside filled with the brush.
    void DrawRectangle(DevicePoint corner1, DevicePoint corner2, const QPen& pen, const QBrush& brush);
    // The same for corners already in device pixels.
    void DrawDeviceRectangle(QPoint corner1, QPoint corner2, const QPen& pen, const QBrush& brush);

private:
    QPoint ToDevice(DevicePoint point) const;

    CDrawingScope m_bracket;
    CViewDeviceContext* m_dc = nullptr;
    QPainter* m_painter = nullptr;
};
