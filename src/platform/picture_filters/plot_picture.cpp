/*
 * Converts a plot's frame from view units into an SVG extent and the drawing coordinates that
 * cover it, then records the plot with them. PlotPictureSize comes first; RecordPlotPicture passes
 * its extent on as the drawing's size and its drawn size as the view box, so the zoom cancels out.
 */
#include "platform/picture_filters/plot_picture.h"

#include "foundation/himetric.h"
#include "platform/picture_filters/svg_recording.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kViewUnitsPerInch = 1152;

} // namespace

CPlotPictureSize PlotPictureSize(int viewWidth, int viewHeight, int zoom, int dpiX, int dpiY) {
    CPlotPictureSize size;
    // One resolution that is not positive drops both, as a ratio needs the pair.
    const int64_t across = dpiX > 0 && dpiY > 0 ? dpiX : 1;
    const int64_t down = dpiX > 0 && dpiY > 0 ? dpiY : 1;
    // Multiplying in 64 bits before the single division avoids overflow and early rounding: 1152
    // units at 96 by 96 give 2540.
    size.width =
        static_cast<int>(int64_t{std::max(viewWidth, 0)} * HIMETRIC_PER_INCH * down / (kViewUnitsPerInch * across));
    size.height = static_cast<int>(int64_t{std::max(viewHeight, 0)} * HIMETRIC_PER_INCH / kViewUnitsPerInch);
    // The view draws the plot at its zoom: nothing is scaled at 100.
    const int64_t percent = std::max(zoom, 1);
    // An extent of 2540 at zoom 200 is covered by 1270 units.
    size.drawnWidth = static_cast<int>(size.width * int64_t{100} / percent);
    size.drawnHeight = static_cast<int>(size.height * int64_t{100} / percent);
    return size;
}

QByteArray RecordPlotPicture(const CPlotPictureSize& size, const std::function<void(QPainter&)>& draw) {
    if (size.drawnWidth <= 0 || size.drawnHeight <= 0)
        return {};
    return RecordSvg(static_cast<int>(HIMETRIC_PER_INCH), QSize(size.width, size.height),
                     QRect(0, 0, size.drawnWidth, size.drawnHeight), [&](QPainter& painter) {
                         draw(painter);
                         return true;
                     });
}
