#pragma once

#include "foundation/plot_canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture of a plot: the calls made on a canvas while the plot was drawn, kept to be played back onto another
// canvas (a view, a printer, a picture of the document).
class CPlotPicture {
public:
    // A canvas whose drawing goes into the picture; text is measured on the given canvas.
    class CRecorder : public CPlotCanvas {
    public:
        CRecorder(CPlotPicture& picture, CPlotCanvas& measure) : m_picture(picture), m_measure(measure) {}
        void SetPen(int32_t width, uint32_t rgb) override;
        void SetNullPen() override;
        void SetBrush(uint32_t rgb) override;
        void DrawLine(Point from, Point to) override;
        void DrawPolyline(std::span<const Point> points) override;
        void DrawPolygon(std::span<const Point> points) override;
        void DrawText(Point baselineStart, std::string_view text) override;
        int32_t TextWidth(std::string_view text) override { return m_measure.TextWidth(text); }
        int32_t TextAscent() override { return m_measure.TextAscent(); }
        int32_t ResolutionY() override { return m_measure.ResolutionY(); }

    private:
        CPlotPicture& m_picture;
        CPlotCanvas& m_measure;
    };

    // The calls again, each point moved by the offset.
    void Play(CPlotCanvas& target, CPlotCanvas::Point offset) const;
    bool IsEmpty() const { return m_calls.empty(); }

private:
    enum class Op { PEN, NULL_PEN, BRUSH, LINE, POLYLINE, POLYGON, TEXT };
    struct Call {
        Op op;
        int32_t width = 0;
        uint32_t rgb = 0;
        std::vector<CPlotCanvas::Point> points;
        std::string text;
    };
    std::vector<Call> m_calls;
};

// A plot's picture as it is handed out: the picture, two zero words, its width and height in 0.01 mm, and the
// units per inch of that measure.
struct CPlotPictureRecord {
    std::shared_ptr<const CPlotPicture> picture;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t unitsPerInch = 2540;
};
