/*
 * Makes pens whose widths are whole device pixels, and maps binary raster operation codes to the
 * painter's composition modes.
 */
#include "view/device_pen.h"

#include <algorithm>

QPen MakeDevicePen(const QColor& colour, int32_t width, int32_t unitsPerPixel, Qt::PenStyle style, bool zeroDotted) {
    // A negative width counts as zero here, and the requested style is ignored.
    if (width <= 0 && zeroDotted)
        return QPen(colour, 1, Qt::DotLine, Qt::FlatCap);
    const int32_t units = std::max(1, unitsPerPixel);
    // Adding half a pixel rounds to the nearest: at 20 units per pixel a width of 30 gives 2
    // pixels, 29 gives 1.
    const int pixels = std::max(1, (width + units / 2) / units);
    return QPen(colour, pixels, style, Qt::RoundCap, Qt::RoundJoin);
}

QPainter::CompositionMode CompositionOfRasterOperation(int code) {
    // The order is the meaning: entry code - 1 serves a code, so 11 leaves the destination alone
    // and 13 paints normally.
    static constexpr QPainter::CompositionMode kModes[] = {
        QPainter::RasterOp_ClearDestination,        QPainter::RasterOp_NotSourceAndNotDestination,
        QPainter::RasterOp_NotSourceAndDestination, QPainter::RasterOp_NotSource,
        QPainter::RasterOp_SourceAndNotDestination, QPainter::RasterOp_NotDestination,
        QPainter::RasterOp_SourceXorDestination,    QPainter::RasterOp_NotSourceOrNotDestination,
        QPainter::RasterOp_SourceAndDestination,    QPainter::RasterOp_NotSourceXorDestination,
        QPainter::CompositionMode_Destination,      QPainter::RasterOp_NotSourceOrDestination,
        QPainter::CompositionMode_SourceOver,       QPainter::RasterOp_SourceOrNotDestination,
        QPainter::RasterOp_SourceOrDestination,     QPainter::RasterOp_SetDestination};
    return code >= 1 && code <= 16 ? kModes[code - 1] : QPainter::CompositionMode_SourceOver;
}
