#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A surface that plots are drawn on, in its own integer device units with y growing downwards: the engines' plot
// drivers draw through it, a view or a picture provides it. Colours are 0xRRGGBB.
class CPlotCanvas {
public:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Point&) const = default;
    };

    CPlotCanvas() = default;
    CPlotCanvas(const CPlotCanvas&) = delete;
    CPlotCanvas& operator=(const CPlotCanvas&) = delete;
    virtual ~CPlotCanvas() = default;

    // The pen of lines and outlines: solid, `width` device units wide (0 the thinnest line the surface draws).
    virtual void SetPen(int32_t width, uint32_t rgb) = 0;
    // Outlines are not drawn.
    virtual void SetNullPen() = 0;
    // The solid fill of polygons.
    virtual void SetBrush(uint32_t rgb) = 0;

    virtual void DrawLine(Point from, Point to) = 0;
    // Connected lines through the points in order.
    virtual void DrawPolyline(std::span<const Point> points) = 0;
    // The closed polygon filled with the brush and outlined with the pen.
    virtual void DrawPolygon(std::span<const Point> points) = 0;
    // Text whose baseline starts at the point.
    virtual void DrawText(Point baselineStart, std::string_view text) = 0;

    // Metrics of the text font on this surface.
    virtual int32_t TextWidth(std::string_view text) = 0;
    virtual int32_t TextAscent() = 0;
    // Device units per inch, vertically.
    virtual int32_t ResolutionY() = 0;
};
