/*
 * Works out the rectangle and the axis ranges that the 2D and 3D drawing share.
 * MakePlotRenderFrame takes the insets off the plot's size, then settles each axis in turn: the
 * chosen range, the bounds of the points if that is unusable, then the logarithms. Constrained
 * scaling must come last, because it compares the final spans of x and y.
 */
#include "plot_render_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInsetUnit = 65536.0;
// As the engine widens a flat range when it reports it.
constexpr double kFlatRangeWidening = 5e-16;

// The bounds of the geometry's finite coordinates on an axis, when the engine gave none.
bool PointBounds(const PlotGeometry& geometry, int axis, double& low, double& high) {
    // The bounds start inverted, so low <= high at the end holds only if a finite coordinate was
    // found.
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (const GeometryItem& item : geometry.items)
        for (const PlotPoint3& point : item.points) {
            const double v = axis == 0 ? point.x : axis == 1 ? point.y : point.z;
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    return low <= high;
}

} // namespace

double AxisValue(double v, bool logarithmic) {
    if (!logarithmic)
        return v;
    return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

PlotRenderFrame MakePlotRenderFrame(const PlotGeometry& geometry, const PlotDrawOptions& options, int width,
                                    int height) {
    PlotRenderFrame frame;
    frame.width = width;
    frame.height = height;
    // Insets are in 65536ths, in the order left, top, right, bottom: a first one of 8192 puts the
    // left edge of an 800 wide plot at 100.
    frame.left = width * (options.insets[0] / kInsetUnit);
    frame.right = width * (1 - options.insets[2] / kInsetUnit);
    frame.bottom = height * (options.insets[3] / kInsetUnit);
    frame.top = height * (1 - options.insets[1] / kInsetUnit);
    for (int axis = 0; axis < 3; ++axis) {
        double low = options.viewSet[axis] ? options.view[2 * axis] : geometry.ranges[2 * axis];
        double high = options.viewSet[axis] ? options.view[2 * axis + 1] : geometry.ranges[2 * axis + 1];
        const bool logarithmic = (axis == 0 && options.logX) || (axis == 1 && options.logY);
        if (!std::isfinite(low) || !std::isfinite(high) || low > high)
            if (!PointBounds(geometry, axis, low, high))
                low = -1, high = 1;
        low = AxisValue(low, logarithmic);
        high = AxisValue(high, logarithmic);
        // A logarithmic axis reaching 0 or below ends up here and shows exponents 0 to 1, the
        // values 1 to 10.
        if (!std::isfinite(low) || !std::isfinite(high))
            low = 0, high = 1;
        if (low == high)
            low -= kFlatRangeWidening;
        high += kFlatRangeWidening;
        frame.ranges[2 * axis] = low;
        frame.ranges[2 * axis + 1] = high;
    }
    // Constrained scaling widens the range that would be drawn larger, as the point query does.
    if (options.constrained && geometry.dimension == 2 && width > 0 && height > 0) {
        double& xl = frame.ranges[0];
        double& xh = frame.ranges[1];
        double& yl = frame.ranges[2];
        double& yh = frame.ranges[3];
        const double dx = xh - xl;
        const double dy = yh - yl;
        // At 400 by 200 with spans 10 and 2, y would be drawn larger, so it grows by 200 * 10 /
        // 400 - 2 = 3, half at each end, to a span of 5.
        if (height * dx >= width * dy) {
            const double e = height * dx / width - dy;
            yl -= e / 2;
            yh += e / 2;
        } else {
            const double e = width * dy / height - dx;
            xl -= e / 2;
            xh += e / 2;
        }
    }
    return frame;
}
