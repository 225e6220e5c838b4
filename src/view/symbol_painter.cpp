#include "view/symbol_painter.h"

#include "view/device_pen.h"
#include "view/symbol_codes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

const CSymbolPainter g_SymbolPainter;

namespace {

enum : char16_t {
    INTEGRAL = 0x222B,
    DOUBLE_INTEGRAL = 0x222C,
    TRIPLE_INTEGRAL = 0x222D,
    QUADRUPLE_INTEGRAL = 0xE070,
    INTEGRAL_DOTS_INTEGRAL = 0xE071,
    MIDLINE_DOTS = 0x22EF,
    LEFT_PAREN = 0xE080,
    LEFT_BRACKET = 0xE081,
    LEFT_BRACE = 0xE082,
    LEFT_ANGLE = 0xE083,
    LEFT_FLOOR = 0xE084,
    LEFT_CEILING = 0xE085,
    VERTICAL_BAR = 0xE086,
    DOUBLE_BAR = 0xE087,
    SLASH = 0xE088,
    BACKSLASH = 0xE089,
    UP_DOWN_ARROW = 0xE08A,
    DOUBLE_UP_DOWN_ARROW = 0xE08C,
    UP_ARROW = 0xE08D,
    DOUBLE_UP_ARROW = 0xE08E,
    DOWN_ARROW = 0xE08F,
    DOUBLE_DOWN_ARROW = 0xE090,
    RIGHT_CEILING = 0xE091,
    RIGHT_FLOOR = 0xE092,
    RIGHT_ANGLE = 0xE093,
    RIGHT_BRACE = 0xE094,
    RIGHT_BRACKET = 0xE095,
    RIGHT_PAREN = 0xE096,
    RULE_OVER = 0xE099,
    LEFT_ARROW = 0xE09A,
    RIGHT_ARROW = 0xE09B,
    LEFT_RIGHT_ARROW = 0xE09C,
    OVER_BRACE = 0xE09D,
    UNDER_BRACE = 0xE09E,
    WIDE_HAT = 0xE09F,
    WIDE_TILDE = 0xE0A0,
    RADICAL = 0xE0A1,
    RADICAL_GLYPH = 0x221A,
    PAREN_PIECE = 0xE0A2,
    BRACKET_PIECE = 0xE0A4,
    BRACE_PIECE = 0xE0A6,
    ANGLE_PIECE = 0x2329,
    BRANCH_MARKER = 0xE0AD,
    MARKER_GLYPH = 0xE0AF,
    ARROW_MARKER = 0xE0B0,
};

// The font glyphs of the delimiters U+E080 to U+E096.
constexpr char16_t kDelimiterGlyphs[] = {0xE0A2, 0xE0A4, 0xE0A6, 0x2329, 0x230A, 0x2308, 0x007C, 0x2016,
                                         0x002F, 0x005C, 0x2195, 0xE04B, 0x21D5, 0x2191, 0x21D1, 0x2193,
                                         0x21D3, 0x2309, 0x230B, 0x232A, 0xE0A7, 0xE0A5, 0xE0A3};
// The font glyphs of the horizontal extensibles U+E099 to U+E0A0.
constexpr char16_t kHorizontalGlyphs[] = {0x0305, 0x2190, 0x2192, 0x2194, 0xE077, 0xE078, 0xE079, 0xE07A};

// The right-hand delimiters drawn as the mirror image of a left-hand one, and that one.
char16_t MirroredOf(char16_t code) {
    switch (code) {
    case RIGHT_PAREN:
        return LEFT_PAREN;
    case RIGHT_BRACKET:
        return LEFT_BRACKET;
    case RIGHT_BRACE:
        return LEFT_BRACE;
    case RIGHT_ANGLE:
        return LEFT_ANGLE;
    case RIGHT_FLOOR:
        return LEFT_FLOOR;
    case RIGHT_CEILING:
        return LEFT_CEILING;
    case BACKSLASH:
        return SLASH;
    default:
        return 0;
    }
}

// A box with the vertical axis upward: left, top (P), right, bottom (Q).
struct SymbolBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    SymbolBox Inset(int32_t l, int32_t r, int32_t t, int32_t b) const {
        return {left + l, top - t, right - r, bottom + b};
    }
    int32_t Width() const { return std::abs(right - left); }
    // A point of the 32 by 32 design grid, (0, 0) the top left: to the nearest unit, halves upward.
    DevicePoint Grid(int gx, int gy) const {
        return {left + static_cast<int32_t>(std::floor(Width() * gx / 32.0 + 0.5)),
                top + static_cast<int32_t>(std::floor((bottom - top) * gy / 32.0 + 0.5))};
    }
};

// Draws strokes given in logical units: each point is snapped to its device pixel first and drawn at the pixel's
// centre, on a painter whose device pixels start at the origin given.
class StrokeCanvas {
public:
    StrokeCanvas(CSymbolSurface& surface, QPainter& painter, QPoint origin)
        : m_surface(surface), m_painter(painter), m_colour(surface.GetPenColour()), m_origin(origin) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setBrush(Qt::NoBrush);
    }
    ~StrokeCanvas() { m_painter.restore(); }
    StrokeCanvas(const StrokeCanvas&) = delete;
    StrokeCanvas& operator=(const StrokeCanvas&) = delete;

    // A solid pen of the logical width in whole pixels (at least one); a width of 0 a dotted pen of one pixel.
    void SetPen(int32_t width) {
        m_painter.setPen(MakeDevicePen(m_colour, width, m_surface.GetUnitsPerPixel(), Qt::SolidLine, true));
    }
    // Points are moved right by this many logical units.
    void SetShift(int32_t dx) { m_shift = dx; }

    // The centre of the point's pixel, moved by dy pixels.
    QPointF Map(DevicePoint point, int dy = 0) const {
        return PixelCentre(m_surface.ToDevice({point.x + m_shift, point.y}) - m_origin + QPoint(0, dy));
    }

    void Line(DevicePoint from, DevicePoint to) {
        QPainterPath path(Map(from));
        path.lineTo(Map(to));
        Stroke(path);
    }
    void Polyline(std::initializer_list<DevicePoint> points) {
        QPainterPath path;
        for (const DevicePoint& point : points) {
            if (path.elementCount() == 0)
                path.moveTo(Map(point));
            else
                path.lineTo(Map(point));
        }
        Stroke(path);
    }
    void Stroke(const QPainterPath& path) { m_painter.drawPath(path); }
    void Fill(const QPainterPath& path) {
        m_painter.save();
        m_painter.setPen(QPen(m_colour, 1));
        m_painter.setBrush(m_colour);
        m_painter.drawPath(path);
        m_painter.restore();
    }
    // Adds to the path the arc of the ellipse in the box of two corners, from where the radial towards `from`
    // meets it to where the radial towards `to` does, the shorter way round.
    void Arc(QPainterPath& path, DevicePoint corner1, DevicePoint corner2, DevicePoint from, DevicePoint to) const {
        const QRectF rect = QRectF(Map(corner1), Map(corner2)).normalized();
        const QPointF start = Map(from), end = Map(to);
        if (rect.width() <= 0 || rect.height() <= 0) {
            AddPoint(path, start);
            path.lineTo(end);
            return;
        }
        const double startAngle = AngleOf(rect, start);
        double sweep = AngleOf(rect, end) - startAngle;
        while (sweep > 180)
            sweep -= 360;
        while (sweep <= -180)
            sweep += 360;
        if (path.elementCount() == 0)
            path.arcMoveTo(rect, startAngle);
        path.arcTo(rect, startAngle, sweep);
    }

private:
    static void AddPoint(QPainterPath& path, QPointF point) {
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    // The parametric angle (degrees, counter-clockwise, y downward on the device) where the radial from the
    // ellipse's centre towards the point meets it.
    static double AngleOf(const QRectF& rect, QPointF point) {
        const QPointF centre = rect.center();
        const double radians =
            std::atan2(-(point.y() - centre.y()) / (rect.height() / 2), (point.x() - centre.x()) / (rect.width() / 2));
        return radians * 180 / std::numbers::pi;
    }

    CSymbolSurface& m_surface;
    QPainter& m_painter;
    QColor m_colour;
    QPoint m_origin;
    int32_t m_shift = 0;
};

// A left parenthesis in the inset box: two arcs joined by a vertical line, drawn twice for thickness.
void DrawParenthesis(StrokeCanvas& canvas, const SymbolBox& b, int32_t thickening) {
    const int32_t w = b.right - b.left;
    int32_t upperJoint = b.top - 2 * w, lowerJoint = b.bottom + 2 * w;
    const bool isShort = upperJoint < lowerJoint;
    if (isShort)
        upperJoint = lowerJoint = (b.top + b.bottom) / 2;
    for (int32_t shift : {0, thickening}) {
        canvas.SetShift(shift);
        QPainterPath upper;
        canvas.Arc(upper, {b.left, b.top}, {b.right + w, 2 * upperJoint - b.top}, {b.right - w / 8, b.top},
                   {b.left, upperJoint});
        canvas.Stroke(upper);
        QPainterPath lower;
        canvas.Arc(lower, {b.left, 2 * lowerJoint - b.bottom}, {b.right + w, b.bottom}, {b.left, lowerJoint},
                   {b.right - w / 8, b.bottom});
        canvas.Stroke(lower);
        if (!isShort) {
            QPainterPath line(canvas.Map({b.left, upperJoint}, -1));
            line.lineTo(canvas.Map({b.left, lowerJoint}, 1));
            canvas.Stroke(line);
        }
    }
    canvas.SetShift(0);
}

// A half brace from its lower left corner to its upper right corner (flipped: from the upper left to the lower
// right): two quarter arcs joined by a vertical line.
void DrawBracePiece(StrokeCanvas& canvas, const SymbolBox& b, bool flipped) {
    const int32_t w = b.right - b.left, h = (w + 1) / 2;
    // Heights measured from the piece's starting edge: reflected top to bottom for the flipped piece.
    const auto y = [&](int32_t fromStart) { return flipped ? b.top - fromStart : b.bottom + fromStart; };
    const int32_t height = b.top - b.bottom;
    QPainterPath path;
    canvas.Arc(path, {b.left - h, y(w)}, {b.left + h, y(0)}, {b.left, y(0)}, {b.left + h, y(h)});
    path.lineTo(canvas.Map({b.left + h, y(height - h)}, flipped ? 1 : -1));
    canvas.Arc(path, {b.left + h, y(height)}, {b.left + w + h, y(height - w)}, {b.left + h, y(height - h)},
               {b.left + w, y(height)});
    canvas.Stroke(path);
}

// A half of a horizontal brace rising from its lower left corner to its upper right corner, or falling from the
// upper left to the lower right.
void DrawHorizontalBracePiece(StrokeCanvas& canvas, const SymbolBox& b, bool falling) {
    const int32_t v = b.top - b.bottom, f = v / 2;
    const auto y = [&](int32_t fromBottom) { return falling ? b.top - fromBottom : b.bottom + fromBottom; };
    QPainterPath path;
    canvas.Arc(path, {b.left, y(f)}, {b.left + v, y(-f)}, {b.left, y(0)}, {b.left + f, y(f)});
    path.lineTo(canvas.Map({b.right - f, y(f)}));
    canvas.Arc(path, {b.right - v, y(v + f)}, {b.right, y(v - f)}, {b.right - f, y(f)}, {b.right, y(v)});
    canvas.Stroke(path);
}

// Two V strokes at the tip: barbs a back along the shaft and a to each side, the second V through the point g back
// from the tip. The direction is the unit vector from the tip back along the shaft.
void DrawArrowHead(StrokeCanvas& canvas, DevicePoint tip, int dx, int dy, int32_t a, int32_t g) {
    const DevicePoint back{tip.x + dx * a, tip.y + dy * a};
    const DevicePoint side1{back.x + dy * a, back.y + dx * a}, side2{back.x - dy * a, back.y - dx * a};
    canvas.Polyline({side1, tip, side2});
    canvas.Polyline({side1, {tip.x + dx * g, tip.y + dy * g}, side2});
}

void DrawVerticalArrow(StrokeCanvas& canvas, const SymbolBox& b, char16_t code, int32_t t) {
    const int32_t a = (b.right - b.left + 1) / 2, middle = (b.left + b.right) / 2;
    const bool headUp = code != DOWN_ARROW && code != DOUBLE_DOWN_ARROW;
    const bool headDown = code != UP_ARROW && code != DOUBLE_UP_ARROW;
    if (code == UP_DOWN_ARROW || code == UP_ARROW || code == DOWN_ARROW) {
        canvas.Line({middle, b.top}, {middle, b.bottom});
    } else {
        const int32_t top = headUp ? b.top - a / 2 : b.top, bottom = headDown ? b.bottom + a / 2 : b.bottom;
        canvas.Line({b.left + a / 2, top}, {b.left + a / 2, bottom});
        canvas.Line({b.right - a / 2, top}, {b.right - a / 2, bottom});
    }
    if (headUp)
        DrawArrowHead(canvas, {middle, b.top}, 0, -1, a, t);
    if (headDown)
        DrawArrowHead(canvas, {middle, b.bottom}, 0, 1, a, t);
}

void DrawHorizontalArrow(StrokeCanvas& canvas, const SymbolBox& b, char16_t code, int32_t g) {
    const int32_t a = (b.top - b.bottom + 1) / 2, y = b.top - a;
    canvas.Line({b.left, y}, {b.right, y});
    if (code != RIGHT_ARROW)
        DrawArrowHead(canvas, {b.left, y}, 1, 0, a, g);
    if (code != LEFT_ARROW)
        DrawArrowHead(canvas, {b.right, y}, -1, 0, a, g);
}

void DrawRadical(StrokeCanvas& canvas, const SymbolBox& b, int32_t t) {
    const int32_t raised = b.bottom + t, v = b.top - raised, w = b.right - b.left, h = t / 2;
    const int32_t tickEnd = b.left + t + w / 5;
    canvas.SetPen(3 * t / 4);
    canvas.Line({b.left + t, raised + v / 3 - v / 12}, {tickEnd, raised + v / 3});
    canvas.SetPen(2 * t);
    canvas.Line({tickEnd, raised + v / 3 - h}, {b.left + w / 2, b.bottom + 2 * t});
    canvas.SetPen(t);
    canvas.Line({b.left + w / 2 + h, b.bottom + 2 * t}, {b.right, b.top});
}

void FillTriangle(StrokeCanvas& canvas, DevicePoint p1, DevicePoint p2, DevicePoint p3) {
    QPainterPath path(canvas.Map(p1));
    path.lineTo(canvas.Map(p2));
    path.lineTo(canvas.Map(p3));
    path.closeSubpath();
    canvas.Fill(path);
}

// The wide tilde: two strokes over the same points, the inner ones of the second raised by half a rule.
void DrawWideTilde(StrokeCanvas& canvas, const SymbolBox& box, int32_t t) {
    const int32_t h = t / 2;
    static constexpr int kPoints[][2] = {{0, 28},  {5, 7},   {6, 5},   {8, 4},   {10, 5},  {11, 7}, {15, 15},
                                         {19, 23}, {20, 25}, {22, 27}, {24, 25}, {25, 23}, {32, 1}};
    const SymbolBox b = box.Inset(h, h, t, t);
    canvas.SetPen(t);
    for (int32_t raise : {0, h}) {
        QPainterPath path;
        for (size_t i = 0; i < std::size(kPoints); ++i) {
            DevicePoint point = b.Grid(kPoints[i][0], kPoints[i][1]);
            if (i != 0 && i + 1 != std::size(kPoints))
                point.y += raise;
            if (i == 0)
                path.moveTo(canvas.Map(point));
            else
                path.lineTo(canvas.Map(point));
        }
        canvas.Stroke(path);
    }
}

// The strokes of a fence, a bar, the slash or the null delimiter, for a left-hand code in the box before insetting;
// false for another code.
bool DrawFenceStrokes(StrokeCanvas& canvas, char16_t code, const SymbolBox& box, int32_t t) {
    const int32_t half = (t + 1) / 2;
    switch (code) {
    case LEFT_PAREN: {
        canvas.SetPen(3 * t / 4);
        DrawParenthesis(canvas, box.Inset(3 * t, t, half, half), 2 * t / 3);
        return true;
    }
    case LEFT_BRACKET: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Polyline({b.Grid(29, 0), b.Grid(3, 0), b.Grid(3, 32), b.Grid(29, 32)});
        return true;
    }
    case LEFT_BRACE: {
        const SymbolBox b = box.Inset(3 * t, t, t, t);
        const int32_t middle = (b.top + b.bottom) / 2;
        canvas.SetPen(t);
        DrawBracePiece(canvas, {b.left, b.top, b.right, middle}, false);
        DrawBracePiece(canvas, {b.left, middle, b.right, b.bottom}, true);
        return true;
    }
    case LEFT_ANGLE: {
        const SymbolBox b = box.Inset(2 * t, t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Polyline({b.Grid(30, 0), b.Grid(2, 16), b.Grid(30, 32)});
        return true;
    }
    case LEFT_FLOOR: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, half, half);
        canvas.SetPen(5 * t / 4);
        canvas.Polyline({b.Grid(3, 0), b.Grid(3, 32), b.Grid(29, 32)});
        return true;
    }
    case LEFT_CEILING: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Polyline({b.Grid(29, 0), b.Grid(3, 0), b.Grid(3, 32)});
        return true;
    }
    case VERTICAL_BAR: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Line(b.Grid(16, 0), b.Grid(16, 32));
        return true;
    }
    case DOUBLE_BAR: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Line(b.Grid(10, 0), b.Grid(10, 32));
        canvas.Line(b.Grid(22, 0), b.Grid(22, 32));
        return true;
    }
    case SLASH: {
        const SymbolBox b = box.Inset(t, t, t, t);
        canvas.SetPen(5 * t / 4);
        canvas.Line(b.Grid(30, 0), b.Grid(2, 32));
        return true;
    }
    case kNullDelimiterCode: {
        const SymbolBox b = box.Inset(2 * t, 2 * t, t, t);
        canvas.SetPen(0);
        canvas.Line(b.Grid(16, 2), b.Grid(16, 30));
        return true;
    }
    default:
        return false;
    }
}

// The strokes of arrows, rules, horizontal braces, wide accents, the radical and the markers.
void DrawExtensibleStrokes(StrokeCanvas& canvas, char16_t code, const SymbolBox& box, int32_t t) {
    const int32_t h = t / 2;
    switch (code) {
    case UP_DOWN_ARROW:
    case UP_ARROW:
    case DOWN_ARROW:
    case DOUBLE_UP_DOWN_ARROW:
    case DOUBLE_UP_ARROW:
    case DOUBLE_DOWN_ARROW:
        canvas.SetPen(t);
        DrawVerticalArrow(canvas, box.Inset(2 * t, 2 * t, t, t), code, t);
        break;
    case RULE_OVER: {
        const int32_t y = (box.top + box.bottom) / 2;
        canvas.SetPen(t);
        canvas.Line({box.left + t, y}, {box.right - t, y});
        break;
    }
    case LEFT_ARROW:
    case RIGHT_ARROW:
    case LEFT_RIGHT_ARROW:
        canvas.SetPen(t);
        DrawHorizontalArrow(canvas, box.Inset(h, h, h, h), code, h);
        break;
    case OVER_BRACE:
    case UNDER_BRACE: {
        const SymbolBox b = box.Inset(t, t, t, t);
        const int32_t middle = (b.left + b.right) / 2;
        const bool over = code == OVER_BRACE;
        canvas.SetPen(3 * t / 4);
        DrawHorizontalBracePiece(canvas, {b.left, b.top, middle, b.bottom}, !over);
        DrawHorizontalBracePiece(canvas, {middle, b.top, b.right, b.bottom}, over);
        break;
    }
    case WIDE_HAT: {
        const SymbolBox b = box.Inset(h, h, t, t);
        const int32_t middle = (b.left + b.right) / 2;
        canvas.SetPen(3 * t / 4);
        canvas.Polyline({{b.left, b.bottom}, {middle, b.top}, {b.right, b.bottom}});
        canvas.Polyline({{b.left, b.bottom}, {middle, b.top - h}, {b.right, b.bottom}});
        break;
    }
    case WIDE_TILDE:
        DrawWideTilde(canvas, box, t);
        break;
    case RADICAL:
        DrawRadical(canvas, box, t);
        break;
    case BRANCH_MARKER: {
        const DevicePoint corner = box.Grid(4, 28);
        const int32_t q = (box.right - box.left) / 4;
        canvas.SetPen(t);
        canvas.Polyline({box.Grid(20, 1), box.Grid(20, 28), corner});
        FillTriangle(canvas, {corner.x + q, corner.y - q}, {corner.x + q + 1, corner.y + q + 1}, corner);
        break;
    }
    case ARROW_MARKER: {
        const int32_t c = box.left + box.Width() / 2, s = (box.right - box.left) / 3;
        const int32_t k = std::min((box.top - box.bottom) / 6, 2 * s);
        canvas.SetPen(t);
        canvas.Line({c, box.top - h}, {c, box.bottom + t});
        FillTriangle(canvas, {c, box.bottom + t}, {c - s, box.bottom + t + k}, {c + s, box.bottom + t + k});
        break;
    }
    default:
        break;
    }
}

// The shapes of strokes, for a left-hand code in the box before insetting.
void DrawStrokes(StrokeCanvas& canvas, char16_t code, const SymbolBox& box, int32_t t) {
    if (!DrawFenceStrokes(canvas, code, box, t))
        DrawExtensibleStrokes(canvas, code, box, t);
}

// The integral glyph drawn `copies` times, each 9/10 of its width right of the previous, its bottom at the bottom
// of the symmetric box below the position.
void DrawIntegrals(CSymbolSurface& surface, char16_t code, DevicePoint position, const CBox& box) {
    const CBox integral = surface.MeasureGlyph(INTEGRAL);
    const int32_t step = integral.width * 9 / 10;
    const DevicePoint base{position.x, position.y - box.height + integral.depth};
    if (code == INTEGRAL_DOTS_INTEGRAL) {
        const CBox dots = surface.MeasureGlyph(MIDLINE_DOTS);
        surface.DrawGlyph(INTEGRAL, base);
        surface.DrawGlyph(MIDLINE_DOTS, {position.x + step, position.y - (dots.height - dots.depth) / 2});
        surface.DrawGlyph(INTEGRAL, {position.x + step + dots.width * 9 / 10, base.y});
        return;
    }
    const int copies = code == DOUBLE_INTEGRAL ? 2 : code == TRIPLE_INTEGRAL ? 3 : 4;
    for (int i = 0; i < copies; ++i)
        surface.DrawGlyph(INTEGRAL, {position.x + i * step, base.y});
}

// The width of an extensible delimiter: at least its piece glyph's and a fifth of its extent (a larger share for
// slashes), at most a multiple of the piece's, plus the margins.
int32_t DelimiterWidth(CSymbolSurface& surface, char16_t code, const CBox& box, int32_t t) {
    const int32_t extent = box.height + box.depth;
    char16_t piece = 0;
    int32_t share = 0, most = 2, margins = 4;
    switch (code) {
    case LEFT_PAREN:
    case RIGHT_PAREN:
        piece = PAREN_PIECE, share = (extent + 3) / 5;
        break;
    case LEFT_BRACKET:
    case LEFT_FLOOR:
    case LEFT_CEILING:
    case RIGHT_CEILING:
    case RIGHT_FLOOR:
    case RIGHT_BRACKET:
        piece = BRACKET_PIECE, share = (extent + 5) / 5;
        break;
    case LEFT_BRACE:
    case RIGHT_BRACE:
        piece = BRACE_PIECE, share = (extent + 5) / 5;
        break;
    case LEFT_ANGLE:
    case RIGHT_ANGLE:
        piece = ANGLE_PIECE, share = (extent + 3) / 5, most = 3, margins = 3;
        break;
    case SLASH:
    case BACKSLASH:
        piece = u'/', share = (2 * extent + 2) / 5, most = 3, margins = 2;
        break;
    default:
        return box.width + 4 * t;
    }
    const int32_t pieceWidth = surface.MeasureGlyph(piece).width;
    const int32_t width = std::min(std::max({box.width, pieceWidth, share}), most * pieceWidth);
    return width + margins * t;
}

} // namespace

bool CSymbolPainter::Handles(char16_t code) {
    switch (code) {
    case DOUBLE_INTEGRAL:
    case TRIPLE_INTEGRAL:
    case QUADRUPLE_INTEGRAL:
    case INTEGRAL_DOTS_INTEGRAL:
    case RADICAL:
    case BRANCH_MARKER:
    case ARROW_MARKER:
        return true;
    default:
        return IsDelimiterCode(code) || IsHorizontalExtensibleCode(code);
    }
}

char16_t CSymbolPainter::FontGlyphOf(char16_t code) {
    if (IsDelimiterCode(code))
        return kDelimiterGlyphs[code - kFirstDelimiterCode];
    if (IsHorizontalExtensibleCode(code))
        return kHorizontalGlyphs[code - kFirstHorizontalCode];
    return 0;
}

bool CSymbolPainter::IsNullCode(char16_t code) {
    return code == kNullDelimiterCode || (code >= RULE_OVER && code <= LEFT_RIGHT_ARROW);
}

void CSymbolPainter::Measure(CSymbolSurface& surface, char16_t code, CBox& box) const {
    const int32_t t = surface.GetRuleThickness();
    switch (code) {
    case DOUBLE_INTEGRAL:
    case TRIPLE_INTEGRAL:
    case QUADRUPLE_INTEGRAL:
    case INTEGRAL_DOTS_INTEGRAL: {
        const CBox integral = surface.MeasureGlyph(INTEGRAL);
        box.height = box.depth = (integral.height + integral.depth + 1) / 2;
        const int32_t f = integral.width * 9 / 10;
        const int copies = code == DOUBLE_INTEGRAL ? 1 : code == TRIPLE_INTEGRAL ? 2 : 3;
        box.width = integral.width +
                    (code == INTEGRAL_DOTS_INTEGRAL ? f + surface.MeasureGlyph(MIDLINE_DOTS).width : copies * f);
        return;
    }
    case RULE_OVER:
        box.height = t;
        box.depth = 0;
        return;
    case WIDE_HAT:
    case WIDE_TILDE:
        box.height = 2 * (box.height + box.depth);
        box.depth = 0;
        return;
    case RADICAL: {
        const CBox glyph = surface.MeasureGlyph(RADICAL_GLYPH);
        if (glyph.height + glyph.depth >= box.height + box.depth)
            box.height = box.depth = (glyph.height + glyph.depth) / 2;
        box.width = glyph.width;
        return;
    }
    case ARROW_MARKER:
        box.width = surface.MeasureGlyph(MARKER_GLYPH).width;
        return;
    default:
        if (IsDelimiterCode(code))
            box.width = DelimiterWidth(surface, code, box, t);
        return;
    }
}

void CSymbolPainter::Draw(CSymbolSurface& surface, char16_t code, DevicePoint position, const CBox& box) const {
    switch (code) {
    case DOUBLE_INTEGRAL:
    case TRIPLE_INTEGRAL:
    case QUADRUPLE_INTEGRAL:
    case INTEGRAL_DOTS_INTEGRAL:
        DrawIntegrals(surface, code, position, box);
        return;
    default:
        break;
    }
    if (!Handles(code))
        return;
    const SymbolBox outer{position.x, position.y + box.height, position.x + box.width, position.y - box.depth};
    const int32_t t = surface.GetRuleThickness();
    QPainter& painter = surface.GetPainter();
    const char16_t left = MirroredOf(code);
    if (left == 0) {
        StrokeCanvas canvas(surface, painter, QPoint());
        DrawStrokes(canvas, code, outer, t);
        return;
    }
    // A right-hand delimiter is its left-hand one drawn aside and copied mirrored, pixel for pixel. Strokes reach
    // beyond the box by half their pen at most.
    const int margin = 4 + 2 * t / surface.GetUnitsPerPixel();
    const QRect device = QRect(surface.ToDevice({outer.left, outer.top}), surface.ToDevice({outer.right, outer.bottom}))
                             .normalized()
                             .adjusted(-margin, -margin, margin, margin);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    QImage aside(device.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (aside.isNull())
        return;
    aside.setDevicePixelRatio(ratio);
    aside.fill(Qt::transparent);
    {
        QPainter asidePainter(&aside);
        StrokeCanvas canvas(surface, asidePainter, device.topLeft());
        DrawStrokes(canvas, left, outer, t);
    }
    painter.drawImage(device.topLeft(), aside.mirrored(true, false));
}
