// The drawing driver of Maple plots: markers, dashed lines whose pattern runs on across joined segments, filled
// polygons and text, drawn on the canvases of the plot's entry.
#include "compute/engines/maple/maple_plot_driver.h"

#include "compute/engines/maple/maple_plot_entry.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using Point = CPlotCanvas::Point;

// The integer nearest to v, halves away from zero.
int32_t Nint(double v) {
    return static_cast<int32_t>(std::lround(v));
}

MaplePlotEntry& PlotEntryOf(void* entry) {
    return *static_cast<MaplePlotEntry*>(entry);
}

// A kernel point on the output canvas.
Point DevicePointOf(const MaplePlotEntry& entry, int x, int y) {
    return Point{entry.left + x, entry.top + entry.height - y};
}

// The pen of a marker or line: solid, nint(count × unit) wide, in the style word's colour; set only when it changes.
void SelectPen(MaplePlotEntry& entry, int count, uint32_t color) {
    const int32_t width = Nint(count * static_cast<double>(entry.unit));
    color &= MAPLE_STYLE_COLOR_MASK;
    if (entry.penWidth == width && entry.penColor == color)
        return;
    entry.penWidth = width;
    entry.penColor = color;
    entry.output->SetPen(width, color);
}

int StyleCount(unsigned style) {
    return static_cast<int>(style >> MAPLE_STYLE_COUNT_SHIFT);
}

struct DashPattern {
    int penStyle;
    int period;
    std::array<std::array<int, 2>, 3> on;
    int onCount;
};

// By pattern number: the pen style (1 to 4 dashed), the period and the on-intervals, in steps.
constexpr std::array<DashPattern, 7> kDashPatterns = {{
    {0, 0, {}, 0},
    {1, 16, {{{0, 12}}}, 1},
    {2, 16, {{{0, 2}, {8, 10}}}, 2},
    {3, 16, {{{0, 6}, {10, 12}}}, 2},
    {4, 16, {{{0, 5}, {8, 9}, {12, 13}}}, 3},
    {0, 0, {}, 0},
    {0, 0, {}, 0},
}};

// Which end of the previous dashed line this one meets, within the step tolerance u: 3 its end at the previous
// start, 0 its start at the previous end, 2 its start at the previous start, 1 its end at the previous end; -1 none.
int ContinuationCase(const MaplePlotEntry& entry, Point start, Point end, int u) {
    const auto near = [u](Point a, Point b) { return std::abs(a.x - b.x) < u && std::abs(a.y - b.y) < u; };
    if (near(end, entry.previousStart))
        return 3;
    if (near(start, entry.previousEnd))
        return 0;
    if (near(start, entry.previousStart))
        return 2;
    if (near(end, entry.previousEnd))
        return 1;
    return -1;
}

// A coordinate snapped to the nearest multiple of the unit (halves away from zero, the product truncated).
int32_t SnapToUnit(double v, float unit) {
    if (unit <= 0)
        return Nint(v);
    return static_cast<int32_t>(std::lround(v / unit) * static_cast<double>(unit));
}

void DrawDashedLine(MaplePlotEntry& entry, int x1, int y1, int x2, int y2, unsigned style) {
    SelectPen(entry, StyleCount(style), style);
    Point start = DevicePointOf(entry, x1, y1);
    const Point end = DevicePointOf(entry, x2, y2);
    const unsigned code = (style >> MAPLE_STYLE_DASH_SHIFT) & MAPLE_STYLE_DASH_MASK;
    const DashPattern& pattern = kDashPatterns[code == 0 ? 0 : (code - 1) % 20];
    const int u = entry.markerSize / 2;
    const int32_t length = Nint(std::hypot(double(end.x - start.x), double(end.y - start.y)));
    // Without a step (a marker size below 2, or a line of length 0) the dashes have no measure: drawn plainly.
    if (pattern.penStyle < 1 || pattern.penStyle > 4 || u < 1 || length == 0) {
        entry.output->DrawLine(start, end);
        return;
    }
    int n = (length + u - 1) / u;
    const int period = pattern.period;

    const int which = ContinuationCase(entry, start, end, u);
    int w = entry.endPhase;
    int a = 0;
    bool reverse = false;
    if (which < 0) {
        w = 0;
    } else {
        if (which & 1) {
            reverse = true;
            a = entry.endPhase;
        }
        if (which & 2) {
            if (reverse)
                a = entry.startPhase;
            else
                w = entry.startPhase;
        }
    }
    if (reverse)
        w = (a + period - n % period) % period;
    else
        a = (w + n) % period;
    entry.startPhase = w;
    entry.endPhase = a;
    entry.previousStart = start;
    entry.previousEnd = end;

    const double sx = double(end.x - start.x) / n;
    const double sy = double(end.y - start.y) / n;
    start.x -= Nint(w * sx);
    start.y -= Nint(w * sy);
    const int periods = (n + period - 1) / period + (w != 0 ? 1 : 0);
    int limit = period;
    for (int i = 0; i < periods && n > 0; ++i) {
        if (n < period)
            limit = std::min(w + n, period);
        const double px = Nint(start.x + double(i) * period * sx);
        const double py = Nint(start.y + double(i) * period * sy);
        for (int k = 0; k < pattern.onCount; ++k) {
            const int from = std::max(pattern.on[k][0], w);
            const int to = std::min(pattern.on[k][1], limit);
            if (from < to)
                entry.output->DrawLine(
                    Point{SnapToUnit(px + from * sx, entry.unit), SnapToUnit(py + from * sy, entry.unit)},
                    Point{SnapToUnit(px + to * sx, entry.unit), SnapToUnit(py + to * sy, entry.unit)});
        }
        if (w < limit)
            n -= limit - w;
        w = 0;
    }
}

void OnMarker(void* handle, int, int, int x, int y, unsigned style) {
    MaplePlotEntry& entry = PlotEntryOf(handle);
    SelectPen(entry, 1, style);
    const Point c = DevicePointOf(entry, x, y);
    const int32_t d = entry.markerDiagonal;
    int32_t s = entry.markerSize;
    CPlotCanvas& canvas = *entry.output;
    switch (StyleCount(style)) {
    case MAPLE_MARKER_DIAMOND: {
        const Point points[] = {{c.x, c.y - s}, {c.x + s, c.y}, {c.x, c.y + s}, {c.x - s, c.y}, {c.x, c.y - s}};
        canvas.DrawPolyline(points);
        return;
    }
    case MAPLE_MARKER_POINT:
        s = Nint(entry.unit / 2.0);
        [[fallthrough]];
    case MAPLE_MARKER_SQUARE: {
        const Point points[] = {
            {c.x - s, c.y - s}, {c.x + s, c.y - s}, {c.x + s, c.y + s}, {c.x - s, c.y + s}, {c.x - s, c.y - s}};
        canvas.DrawPolyline(points);
        return;
    }
    case MAPLE_MARKER_CIRCLE: {
        const Point points[] = {{c.x - s, c.y},     {c.x - d, c.y - d}, {c.x, c.y - s},
                                {c.x + d, c.y - d}, {c.x + s, c.y},     {c.x + d, c.y + d},
                                {c.x, c.y + s},     {c.x - d, c.y + d}, {c.x - s, c.y}};
        canvas.DrawPolyline(points);
        return;
    }
    default: {
        const Point across[] = {{c.x - s, c.y}, {c.x + s, c.y}, {c.x - s, c.y}};
        const Point down[] = {{c.x, c.y - s}, {c.x, c.y + s}, {c.x, c.y - s}};
        canvas.DrawPolyline(across);
        canvas.DrawPolyline(down);
        return;
    }
    }
}

void OnLine(void* handle, int, int, int x1, int y1, int x2, int y2, unsigned style) {
    DrawDashedLine(PlotEntryOf(handle), x1, y1, x2, y2, style);
}

void OnPolygon(void* handle, int, int, int count, const int* xs, const int* ys, unsigned color) {
    MaplePlotEntry& entry = PlotEntryOf(handle);
    color &= MAPLE_STYLE_COLOR_MASK;
    if (entry.brushColor != color) {
        entry.brushColor = color;
        entry.output->SetBrush(color);
    }
    if (count <= 0 || xs == nullptr || ys == nullptr)
        return;
    std::vector<Point> points(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        points[k] = DevicePointOf(entry, xs[k], ys[k]);
    entry.output->SetNullPen();
    entry.output->DrawPolygon(points);
    entry.output->SetPen(std::max(entry.penWidth, 0), entry.penColor);
}

struct TextRect {
    int32_t left = 0, bottom = 0, right = 0, top = 0;
};

// The rectangle of the whole text placed at the kernel point by the alignment flags.
TextRect TextRectOf(MaplePlotEntry& entry, int x, int y, std::string_view text, int flags) {
    const Point origin = DevicePointOf(entry, x, y);
    const int32_t width = entry.attribute->TextWidth(text);
    int32_t dx = 0;
    if (flags & MAPLE_TEXT_RIGHT)
        dx = width;
    else if (!(flags & MAPLE_TEXT_LEFT))
        dx = width / 2;
    int32_t dy = 0;
    if (flags & MAPLE_TEXT_TOP)
        dy = entry.ascent;
    else if (!(flags & MAPLE_TEXT_BASELINE))
        dy = entry.ascent / 2;
    TextRect rect;
    rect.left = origin.x - dx;
    rect.right = rect.left + width;
    rect.bottom = origin.y + dy;
    rect.top = rect.bottom - entry.ascent;
    return rect;
}

// The kernel's internal names are not shown: subscript markers, names beginning with two Q, generated names v0-v9...;
// a text carrying a "QVF" or "QLF" tail is shown up to it. Answers whether the text is shown, and cuts it.
bool FilterPlotText(std::string_view& text) {
    bool shown = true;
    if (text.find("QSUB") != std::string_view::npos && text.find("ESUB") != std::string_view::npos)
        shown = false;
    if (text.size() >= 2 && text[0] == 'Q' && text[1] == 'Q')
        shown = false;
    if (text.size() >= 2 && text[0] == 'v' && text[1] >= '0' && text[1] <= '9')
        shown = false;
    for (const std::string_view tail : {std::string_view("QVF"), std::string_view("QLF")}) {
        const size_t at = text.find(tail);
        if (at != std::string_view::npos) {
            text = text.substr(0, at);
            shown = true;
        }
    }
    return shown;
}

void DrawFilteredText(MaplePlotEntry& entry, int x, int y, const char* text, int flags) {
    if (text == nullptr)
        return;
    std::string_view shown(text);
    const TextRect rect = TextRectOf(entry, x, y, shown, flags);
    if (FilterPlotText(shown))
        entry.output->DrawText(Point{rect.left, rect.bottom}, shown);
}

void OnText(void* handle, int, int, int x, int y, const char* text, int flags, int, int) {
    DrawFilteredText(PlotEntryOf(handle), x, y, text, flags);
}

void OnFontText(void* handle, int, void* fontContext, int x, int y, const char* text, int flags, int, int font) {
    MaplePlotEntry& entry = PlotEntryOf(handle);
    if (entry.getFont) {
        char family[100] = {};
        char style[100] = {};
        int flag = 0;
        if (entry.getFont(fontContext, font, family, 100, style, 100, &flag) != 0 && flag == 0)
            return;
    }
    DrawFilteredText(entry, x, y, text, flags);
}

void OnIdle6(void*, int, int, int) {}

void OnTextExtent(void* handle, int, int, int x, int y, const char* text, int flags, int, int, int* left, int* bottom,
                  int* right, int* top) {
    const TextRect rect =
        TextRectOf(PlotEntryOf(handle), x, y, text ? std::string_view(text) : std::string_view(), flags);
    if (left && bottom && right && top) {
        *left = rect.left;
        *bottom = rect.bottom;
        *right = rect.right;
        *top = rect.top;
    }
}

void OnBegin(void* handle, int, int) {
    MaplePlotEntry& entry = PlotEntryOf(handle);
    // Canvas units are the device's own: one per device pixel.
    entry.ascent = entry.attribute->TextAscent();
    entry.unit = static_cast<float>(entry.attribute->ResolutionY()) / 360.0f;
    entry.markerSize = entry.attribute->TextWidth("X") / 4;
    entry.markerDiagonal = FixMulDiv(entry.markerSize, 12, 17);
    entry.startPhase = entry.endPhase = 0;
    entry.previousStart = entry.previousEnd = Point{};
}

void OnIdle9(void*, int, int, int, int) {}

int OnReady(void*, int, int) {
    return 1;
}

int OnDeviceQuery(void* handle, int, int, int code) {
    const MaplePlotEntry& entry = PlotEntryOf(handle);
    switch (code) {
    case MAPLE_QUERY_BACKGROUND:
        return 0xffffff;
    case MAPLE_QUERY_WIDTH:
        return entry.width;
    case MAPLE_QUERY_HEIGHT:
        return entry.height;
    default:
        return 0;
    }
}

// A drawing is never stopped: it draws geometry already received, and polling for the user's stop would run the
// event loop, whose painting ends the painter the plot is drawn with.
int OnInterruptQuery(void*, int, int) {
    return 0;
}

} // namespace

const MaplePlotDriver& MaplePlotDriverTable() {
    static const MaplePlotDriver driver = {&OnMarker,   &OnLine,        &OnPolygon,        &OnText,  &OnLine,
                                           &OnFontText, &OnIdle6,       &OnTextExtent,     &OnBegin, &OnIdle9,
                                           &OnReady,    &OnDeviceQuery, &OnInterruptQuery, nullptr};
    return driver;
}
