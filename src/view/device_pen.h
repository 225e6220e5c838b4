#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <cstdint>

// Strokes on the view's devices: points snapped to whole device pixels are drawn at the pixel's centre, so that a
// one-pixel line covers exactly its pixels, and pen widths are whole pixels.

// A pen of a logical width in whole device pixels, at least one (a width of 0 a dotted pen of one pixel when
// `zeroDotted`, else one pixel of the style).
QPen MakeDevicePen(const QColor& colour, int32_t width, int32_t unitsPerPixel, Qt::PenStyle style = Qt::SolidLine,
                   bool zeroDotted = false);
inline QPointF PixelCentre(QPoint pixel) {
    return {pixel.x() + 0.5, pixel.y() + 0.5};
}
// The painter's composition for a binary raster operation 1-16 (black, not merge pen, ..., copy pen, ..., white);
// any other code draws as the copy pen.
QPainter::CompositionMode CompositionOfRasterOperation(int code);
