#pragma once

#include "foundation/plot_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// A plot canvas that keeps what was drawn on it, one line of text per call, with fixed metrics: every character
// `letterWidth` wide, the ascent `ascent`, `resolution` units per inch.
class CRecordingPlotCanvas : public CPlotCanvas {
public:
    void SetPen(int32_t width, uint32_t rgb) override;
    void SetNullPen() override;
    void SetBrush(uint32_t rgb) override;
    void DrawLine(Point from, Point to) override;
    void DrawPolyline(std::span<const Point> points) override;
    void DrawPolygon(std::span<const Point> points) override;
    void DrawText(Point baselineStart, std::string_view text) override;
    int32_t TextWidth(std::string_view text) override;
    int32_t TextAscent() override { return ascent; }
    int32_t ResolutionY() override { return resolution; }

    // The calls in order: "pen 1 ff0000", "null pen", "brush 00ff00", "line 1,2 3,4", "polyline 1,2 3,4 5,6",
    // "polygon 1,2 3,4 5,6", "text 1,2 abc".
    std::vector<std::string> calls;
    // Every line drawn, a polyline as its segments, as "x1,y1 x2,y2".
    std::vector<std::string> Segments() const;

    int32_t letterWidth = 8;
    int32_t ascent = 10;
    int32_t resolution = 360;
};
