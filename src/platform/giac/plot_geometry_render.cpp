// A 2D plot drawn through the drawing driver: axes with ticks and labels, then each geometry item with its plot
// item's options, clipped to the plot's ranges. 3D plots go to the scene drawing.
#include "plot_geometry_render.h"

#include "plot_driver_calls.h"
#include "plot_render_frame.h"
#include "plot_scene_render.h"
#include "plot_ticks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kAxisColor = 0x000000;

// A position in axis coordinates, already a logarithm on a logarithmic axis. CPlotMapping2D::X and
// Y turn its two values into kernel units just before a driver call.
struct Point2 {
    double x = 0, y = 0;
};

// The plot's ranges mapped onto the area inside the insets.
class CPlotMapping2D {
public:
    // Only references are kept, so the frame and the options must outlive the mapping.
    CPlotMapping2D(const PlotRenderFrame& frame, const PlotDrawOptions& options) : m_frame(frame), m_options(options) {}

    // Low maps to the left edge and high to the right: with a range of 0 to 10 and edges at 100
    // and 500, 2.5 lands at 200. A value outside the range lands outside the area, so the items
    // clip, test or clamp theirs first.
    double X(double v) const {
        return m_frame.left + (v - XLow()) / (XHigh() - XLow()) * (m_frame.right - m_frame.left);
    }
    double Y(double v) const {
        return m_frame.bottom + (v - YLow()) / (YHigh() - YLow()) * (m_frame.top - m_frame.bottom);
    }
    double XLow() const { return m_frame.ranges[0]; }
    double XHigh() const { return m_frame.ranges[1]; }
    double YLow() const { return m_frame.ranges[2]; }
    double YHigh() const { return m_frame.ranges[3]; }
    const PlotRenderFrame& Frame() const { return m_frame; }

    // A geometry point in the axes' coordinates (logarithms on logarithmic axes).
    Point2 Value(const PlotPoint3& point) const {
        // On a logarithmic axis a coordinate of 0 or less becomes not-a-number here, and the
        // callers' IsFinite tests then drop it.
        return Point2{AxisValue(point.x, m_options.logX), AxisValue(point.y, m_options.logY)};
    }
    bool IsFinite(const Point2& p) const { return std::isfinite(p.x) && std::isfinite(p.y); }
    bool IsInside(const Point2& p) const { return p.x >= XLow() && p.x <= XHigh() && p.y >= YLow() && p.y <= YHigh(); }
    // The segment cut to the ranges (Liang-Barsky); false when nothing of it is inside.
    bool Clip(Point2& a, Point2& b) const {
        // The part kept runs from t0 to t1, where 0 is a and 1 is b. With both ranges 0 to 10, the
        // segment from (-5, 5) to (15, 5) has dx 20, enters at -5 / -20 = 0.25 and leaves at 15 /
        // 20 = 0.75, so it is cut to x from 0 to 10.
        double t0 = 0, t1 = 1;
        const double dx = b.x - a.x, dy = b.y - a.y;
        // The four entries stand for the left, right, bottom and top edges; q is how far a lies
        // inside that edge, negative when outside.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - XLow(), XHigh() - a.x, a.y - YLow(), YHigh() - a.y};
        for (int k = 0; k < 4; ++k) {
            // The segment runs parallel to this edge, so there is no crossing to divide for: it is
            // wholly outside or the edge does not matter.
            if (p[k] == 0) {
                if (q[k] < 0)
                    return false;
                continue;
            }
            // A negative p means the segment comes in across this edge, which can only raise t0; a
            // positive one means it goes out, which can only lower t1.
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
        // Both new ends are measured from the old a, which the next line overwrites.
        const Point2 start = a;
        a = Point2{start.x + t0 * dx, start.y + t0 * dy};
        b = Point2{start.x + t1 * dx, start.y + t1 * dy};
        return true;
    }

private:
    const PlotRenderFrame& m_frame;
    const PlotDrawOptions& m_options;
};

unsigned ItemLineStyle(const PlotItemDrawOptions& item) {
    return CPlotDriverCalls::StyleWord(item.thickness, item.lineStyle, item.color);
}

// For a marker the count field of the style word holds the symbol kind, where a line has its
// thickness.
unsigned ItemMarkerStyle(const PlotItemDrawOptions& item) {
    return CPlotDriverCalls::StyleWord(item.symbol, 0, item.color);
}

// The points are taken by value because Clip changes them. The finite test must come first:
// comparisons with not-a-number are false, so Clip would let such a segment through.
void DrawSegment(const CPlotDriverCalls& calls, const CPlotMapping2D& map, Point2 a, Point2 b, unsigned style) {
    if (!map.IsFinite(a) || !map.IsFinite(b) || !map.Clip(a, b))
        return;
    calls.Line(map.X(a.x), map.Y(a.y), map.X(b.x), map.Y(b.y), style);
}

// A marker is not cut at the edge: it is drawn whole when its centre is inside the ranges and left
// out otherwise.
void DrawMarkers(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const GeometryItem& item,
                 const PlotItemDrawOptions& options) {
    const unsigned style = ItemMarkerStyle(options);
    for (const PlotPoint3& point : item.points) {
        const Point2 p = map.Value(point);
        if (map.IsFinite(p) && map.IsInside(p))
            calls.Marker(map.X(p.x), map.Y(p.y), style);
    }
}

// Consecutive points joined; a point that is not finite breaks the curve.
void DrawCurve(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const std::vector<PlotPoint3>& points,
               unsigned style) {
    // Each pair is clipped by itself, so a curve that leaves the ranges resumes where it comes
    // back in. Fewer than two points draw nothing.
    for (size_t k = 1; k < points.size(); ++k)
        DrawSegment(calls, map, map.Value(points[k - 1]), map.Value(points[k]), style);
}

void DrawFilledItem(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const GeometryItem& item,
                    const PlotItemDrawOptions& options) {
    std::vector<int> xs, ys;
    for (const PlotPoint3& point : item.points) {
        Point2 p = map.Value(point);
        // One corner that is not finite drops the whole polygon, fill and outline alike.
        if (!map.IsFinite(p))
            return;
        // Corners beyond the ranges are moved onto their edge, so the fill stays inside the area
        // and keeps its number of corners.
        p.x = std::clamp(p.x, map.XLow(), map.XHigh());
        p.y = std::clamp(p.y, map.YLow(), map.YHigh());
        xs.push_back(CPlotDriverCalls::Nint(map.X(p.x)));
        ys.push_back(CPlotDriverCalls::Nint(map.Y(p.y)));
    }
    if (xs.size() < 3)
        return;
    // Shadings that vary over a surface have no effect on a flat polygon, which then takes the
    // item's own colour.
    const bool filled = options.shading == PlotItemDrawOptions::SHADING_COLOR;
    calls.Polygon(xs, ys, filled ? options.shadingColor : options.color);
    // The outline starts from the unclamped points and closes on the first one. DrawSegment clips
    // it, so a side lying outside the ranges is not drawn along their edge.
    std::vector<PlotPoint3> outline = item.points;
    outline.push_back(item.points.front());
    DrawCurve(calls, map, outline, ItemLineStyle(options));
}

void DrawMesh(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const GeometryItem& item, unsigned style) {
    // The indexing below relies on this size check. Both factors are widened before multiplying,
    // so the product does not overflow an int.
    if (item.rows < 1 || item.cols < 1 || item.points.size() != size_t(item.rows) * size_t(item.cols))
        return;
    // Points are stored row by row: with 4 columns, row 1 and column 2 is point 6.
    const auto at = [&item, &map](int r, int c) { return map.Value(item.points[size_t(r) * item.cols + c]); };
    // Each node is joined only to the next column and the next row, so no edge is drawn twice: 2
    // rows of 3 give 4 + 3 = 7 segments.
    for (int r = 0; r < item.rows; ++r)
        for (int c = 0; c < item.cols; ++c) {
            if (c + 1 < item.cols)
                DrawSegment(calls, map, at(r, c), at(r, c + 1), style);
            if (r + 1 < item.rows)
                DrawSegment(calls, map, at(r, c), at(r + 1, c), style);
        }
}

void DrawItem(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const GeometryItem& item,
              const PlotItemDrawOptions& options) {
    const unsigned style = ItemLineStyle(options);
    switch (item.kind) {
    case GeometryKind::Curve:
        if (options.style == PlotItemDrawOptions::STYLE_POINT)
            DrawMarkers(calls, map, item, options);
        else
            DrawCurve(calls, map, item.points, style);
        return;
    case GeometryKind::Points:
        DrawMarkers(calls, map, item, options);
        return;
    case GeometryKind::Polygon:
        DrawFilledItem(calls, map, item, options);
        return;
    case GeometryKind::Mesh:
        DrawMesh(calls, map, item, style);
        return;
    case GeometryKind::Segments:
        // The points go in separate pairs, 0 with 1, 2 with 3; an odd last point is ignored.
        for (size_t k = 1; k < item.points.size(); k += 2)
            DrawSegment(calls, map, map.Value(item.points[k - 1]), map.Value(item.points[k]), style);
        return;
    case GeometryKind::Text:
        if (!item.points.empty()) {
            const Point2 p = map.Value(item.points.front());
            if (map.IsFinite(p) && map.IsInside(p))
                calls.Text(map.X(p.x), map.Y(p.y), item.text, 0);
        }
        return;
    }
}

// How many ticks an axis of the length has room for: labels along x as wide as a long one, up y four lines apart.
int TickCount(const CPlotDriverCalls& calls, double length, bool vertical, int asked) {
    // A count set by the command is passed on as it is, outside the limits of 2 to 10 below.
    if (asked > 0)
        return asked;
    int width = 0, height = 0;
    calls.TextSize("-0.000", width, height);
    // With a label 30 wide, an x axis of 400 has room for 400 / 60, cut to 6 ticks. The floor of 1
    // below keeps the division valid when the driver measures no text and both sizes are 0.
    const double room = vertical ? 4.0 * height : 2.0 * width;
    return std::clamp(static_cast<int>(length / std::max(1.0, room)), 2, 10);
}

std::string AxisTickLabel(double value, const std::vector<double>& ticks, bool logarithmic) {
    // Ticks of a logarithmic axis are exponents, so 2 is labelled as 100; their list is not passed
    // on because its values are exponents too.
    return logarithmic ? PlotTickLabel(std::pow(10.0, value), {}) : PlotTickLabel(value, ticks);
}

// The axes by the command's choice: through the origin (or the lower edges when it is outside), boxed, or as a frame
// at the lower and left edges; ticks with their labels, and the axis labels.
void DrawAxes(const CPlotDriverCalls& calls, const CPlotMapping2D& map, const PlotDrawOptions& options) {
    if (options.axes == PlotDrawOptions::AXES_NONE)
        return;
    const PlotRenderFrame& frame = map.Frame();
    const unsigned style = CPlotDriverCalls::StyleWord(1, 0, kAxisColor);
    const bool normal = options.axes == PlotDrawOptions::AXES_DEFAULT || options.axes == PlotDrawOptions::AXES_NORMAL;
    // On a logarithmic axis 0 stands for the value 1, not for the origin, so the other axis stays
    // at the edge.
    const bool originX = normal && map.XLow() <= 0 && map.XHigh() >= 0 && !options.logX;
    const bool originY = normal && map.YLow() <= 0 && map.YHigh() >= 0 && !options.logY;
    const double axisY = originY ? map.Y(0) : frame.bottom;
    const double axisX = originX ? map.X(0) : frame.left;
    calls.Line(frame.left, axisY, frame.right, axisY, style);
    calls.Line(axisX, frame.bottom, axisX, frame.top, style);
    if (options.axes == PlotDrawOptions::AXES_BOXED) {
        calls.Line(frame.left, frame.top, frame.right, frame.top, style);
        calls.Line(frame.right, frame.bottom, frame.right, frame.top, style);
    }
    int letterWidth = 0, ascent = 0;
    calls.TextSize("0", letterWidth, ascent);
    // A third of the height of a digit, but at least 2 units: a height of 12 gives ticks of 4.
    const double tick = std::max(2, ascent / 3);
    const std::vector<double> xTicks =
        PlotTickValues(map.XLow(), map.XHigh(), TickCount(calls, frame.right - frame.left, false, options.ticks[0]));
    for (const double value : xTicks) {
        const double x = map.X(value);
        calls.Line(x, axisY, x, axisY - tick, style);
        // At the origin the other axis stands where the label would.
        if (!(originX && value == 0))
            calls.Text(x, axisY - tick - 1, AxisTickLabel(value, xTicks, options.logX), MAPLE_TEXT_TOP);
    }
    const std::vector<double> yTicks =
        PlotTickValues(map.YLow(), map.YHigh(), TickCount(calls, frame.top - frame.bottom, true, options.ticks[1]));
    for (const double value : yTicks) {
        const double y = map.Y(value);
        calls.Line(axisX, y, axisX - tick, y, style);
        if (!(originY && value == 0))
            calls.Text(axisX - tick - 1, y, AxisTickLabel(value, yTicks, options.logY), MAPLE_TEXT_RIGHT);
    }
    if (!options.labels[0].empty())
        calls.Text(frame.right, axisY + tick, options.labels[0], MAPLE_TEXT_RIGHT | MAPLE_TEXT_BASELINE);
    if (!options.labels[1].empty())
        calls.Text(axisX + tick, frame.top, options.labels[1], MAPLE_TEXT_LEFT | MAPLE_TEXT_TOP);
}

} // namespace

const char* RenderPlotGeometry(const PlotGeometry& geometry, const PlotDrawOptions& options,
                               const MaplePlotDriver& driver, void* entry) {
    const CPlotDriverCalls calls(driver, entry);
    // Begin comes before the queries and drawing calls of this entry.
    calls.Begin();
    const int width = calls.Query(MAPLE_QUERY_WIDTH);
    const int height = calls.Query(MAPLE_QUERY_HEIGHT);
    if (width <= 0 || height <= 0)
        return nullptr;
    const PlotRenderFrame frame = MakePlotRenderFrame(geometry, options, width, height);
    if (geometry.dimension == 3) {
        RenderPlotScene(calls, frame, geometry, options);
        return nullptr;
    }
    const CPlotMapping2D map(frame, options);
    // The axes go first, so the items paint over them, and later items over earlier ones.
    DrawAxes(calls, map, options);
    for (const GeometryItem& item : geometry.items) {
        // Asked before each item, so what is already drawn stays when the drawing stops.
        if (calls.Interrupted())
            return "The drawing was stopped.";
        DrawItem(calls, map, item, options.ItemOptions(item.item));
    }
    return nullptr;
}
