#pragma once

#include "foundation/plot_canvas.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;

// A plot canvas over a painter: a view's image, a picture or a printer. The painter's state is kept while the
// canvas lives and given back whole when it goes; plot text is set in the plot font at the painter's resolution.
class CQtPlotCanvas : public CPlotCanvas {
public:
    explicit CQtPlotCanvas(QPainter& painter);
    ~CQtPlotCanvas() override;

    void SetPen(int32_t width, uint32_t rgb) override;
    void SetNullPen() override;
    void SetBrush(uint32_t rgb) override;
    void DrawLine(Point from, Point to) override;
    void DrawPolyline(std::span<const Point> points) override;
    void DrawPolygon(std::span<const Point> points) override;
    void DrawText(Point baselineStart, std::string_view text) override;
    int32_t TextWidth(std::string_view text) override;
    int32_t TextAscent() override;
    int32_t ResolutionY() override;

private:
    QPainter& m_painter;
    QFont m_font;
    QFontMetrics m_metrics;
};
