#include "support/recording_plot_canvas.h"

#include <cstdio>

namespace {

std::string PointText(CPlotCanvas::Point point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

std::string PointsText(const char* kind, std::span<const CPlotCanvas::Point> points) {
    std::string text = kind;
    for (const CPlotCanvas::Point& point : points)
        text += " " + PointText(point);
    return text;
}

std::string ColorText(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", rgb & 0xffffffu);
    return text;
}

} // namespace

void CRecordingPlotCanvas::SetPen(int32_t width, uint32_t rgb) {
    calls.push_back("pen " + std::to_string(width) + " " + ColorText(rgb));
}

void CRecordingPlotCanvas::SetNullPen() {
    calls.push_back("null pen");
}

void CRecordingPlotCanvas::SetBrush(uint32_t rgb) {
    calls.push_back("brush " + ColorText(rgb));
}

void CRecordingPlotCanvas::DrawLine(Point from, Point to) {
    calls.push_back("line " + PointText(from) + " " + PointText(to));
}

void CRecordingPlotCanvas::DrawPolyline(std::span<const Point> points) {
    calls.push_back(PointsText("polyline", points));
}

void CRecordingPlotCanvas::DrawPolygon(std::span<const Point> points) {
    calls.push_back(PointsText("polygon", points));
}

void CRecordingPlotCanvas::DrawText(Point baselineStart, std::string_view text) {
    calls.push_back("text " + PointText(baselineStart) + " " + std::string(text));
}

int32_t CRecordingPlotCanvas::TextWidth(std::string_view text) {
    return static_cast<int32_t>(text.size()) * letterWidth;
}

std::vector<std::string> CRecordingPlotCanvas::Segments() const {
    std::vector<std::string> segments;
    for (const std::string& call : calls) {
        const bool line = call.rfind("line ", 0) == 0;
        const bool polyline = call.rfind("polyline ", 0) == 0;
        if (!line && !polyline)
            continue;
        std::vector<std::string> points;
        size_t start = call.find(' ') + 1;
        while (start < call.size() + 1) {
            const size_t end = call.find(' ', start);
            points.push_back(call.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        for (size_t k = 1; k < points.size(); ++k)
            segments.push_back(points[k - 1] + " " + points[k]);
    }
    return segments;
}
