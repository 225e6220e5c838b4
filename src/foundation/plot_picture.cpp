/*
 * Recording turns each canvas call into one entry of a list, and playing walks that list in order
 * and makes the same calls on another canvas. Pen and brush changes are entries among the shapes,
 * so at playback a shape meets the pen and brush that were set before it. The recorder holds the
 * picture by reference, so the picture must outlive it.
 */
#include "foundation/plot_picture.h"

void CPlotPicture::CRecorder::SetPen(int32_t width, uint32_t rgb) {
    m_picture.m_calls.push_back({Op::PEN, width, rgb, {}, {}});
}

void CPlotPicture::CRecorder::SetNullPen() {
    m_picture.m_calls.push_back({Op::NULL_PEN, 0, 0, {}, {}});
}

void CPlotPicture::CRecorder::SetBrush(uint32_t rgb) {
    m_picture.m_calls.push_back({Op::BRUSH, 0, rgb, {}, {}});
}

void CPlotPicture::CRecorder::DrawLine(Point from, Point to) {
    m_picture.m_calls.push_back({Op::LINE, 0, 0, {from, to}, {}});
}

// The points are copied, as a span only borrows the caller's array.
void CPlotPicture::CRecorder::DrawPolyline(std::span<const Point> points) {
    m_picture.m_calls.push_back({Op::POLYLINE, 0, 0, {points.begin(), points.end()}, {}});
}

void CPlotPicture::CRecorder::DrawPolygon(std::span<const Point> points) {
    m_picture.m_calls.push_back({Op::POLYGON, 0, 0, {points.begin(), points.end()}, {}});
}

void CPlotPicture::CRecorder::DrawText(Point baselineStart, std::string_view text) {
    m_picture.m_calls.push_back({Op::TEXT, 0, 0, {baselineStart}, std::string(text)});
}

// The offset is added without scaling: (10, 20) moved by (100, 50) plays at (110, 70). Pen widths
// pass unchanged.
void CPlotPicture::Play(CPlotCanvas& target, CPlotCanvas::Point offset) const {
    std::vector<CPlotCanvas::Point> moved;
    for (const Call& call : m_calls) {
        moved.clear();
        for (const CPlotCanvas::Point& point : call.points)
            moved.push_back({point.x + offset.x, point.y + offset.y});
        switch (call.op) {
        case Op::PEN:
            target.SetPen(call.width, call.rgb);
            break;
        case Op::NULL_PEN:
            target.SetNullPen();
            break;
        case Op::BRUSH:
            target.SetBrush(call.rgb);
            break;
        case Op::LINE:
            // DrawLine stores two points, so both indexes exist.
            target.DrawLine(moved[0], moved[1]);
            break;
        case Op::POLYLINE:
            target.DrawPolyline(moved);
            break;
        case Op::POLYGON:
            target.DrawPolygon(moved);
            break;
        case Op::TEXT:
            target.DrawText(moved[0], call.text);
            break;
        }
    }
}
