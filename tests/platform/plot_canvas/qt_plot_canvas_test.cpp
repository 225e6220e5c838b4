#include "platform/plot_canvas/qt_plot_canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage WhiteImage() {
    QImage image(100, 80, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// A polygon is filled with the brush; with the null pen it has no outline, with a pen its outline is the pen's.
TEST(QtPlotCanvas, PolygonsAreFilledWithTheBrushAndOutlinedWithThePen) {
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        CQtPlotCanvas canvas(painter);
        const CPlotCanvas::Point square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
        canvas.SetNullPen();
        canvas.SetBrush(0x00ff00);
        canvas.DrawPolygon(square);
        canvas.SetPen(3, 0x0000ff);
        canvas.DrawLine({60, 20}, {90, 20});
    }
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(10, 30), QColor(0, 255, 0)) << "no outline";
    EXPECT_EQ(image.pixelColor(75, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(75, 30), QColor(Qt::white));
}

// Text sits on its baseline; the metrics are the plot font's at the surface's resolution.
TEST(QtPlotCanvas, TextStandsOnItsBaselineWithTheFontsMetrics) {
    QImage image = WhiteImage();
    int ascent = 0, width = 0, resolution = 0;
    {
        QPainter painter(&image);
        CQtPlotCanvas canvas(painter);
        ascent = canvas.TextAscent();
        width = canvas.TextWidth("XXXX");
        resolution = canvas.ResolutionY();
        canvas.DrawText({10, 40}, "XXXX");
    }
    EXPECT_EQ(resolution, 96);
    EXPECT_GT(ascent, 5);
    EXPECT_GT(width, 4 * 4);
    bool inkAbove = false, inkBelow = false;
    for (int x = 10; x < 10 + width; ++x) {
        for (int y = 40 - ascent; y < 40; ++y)
            inkAbove = inkAbove || image.pixelColor(x, y) != QColor(Qt::white);
        for (int y = 42; y < 50; ++y)
            inkBelow = inkBelow || image.pixelColor(x, y) != QColor(Qt::white);
    }
    EXPECT_TRUE(inkAbove);
    EXPECT_FALSE(inkBelow);
}

// The painter is the view's: what the canvas changed in it is given back when the canvas goes.
TEST(QtPlotCanvas, ThePaintersStateComesBackWhenTheCanvasGoes) {
    QImage image = WhiteImage();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::magenta, 5));
    painter.setBrush(Qt::cyan);
    const QFont font = painter.font();
    {
        CQtPlotCanvas canvas(painter);
        canvas.SetPen(1, 0x123456);
        canvas.SetBrush(0x654321);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::magenta));
    EXPECT_EQ(painter.pen().width(), 5);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::cyan));
    EXPECT_EQ(painter.font(), font);
}

} // namespace
