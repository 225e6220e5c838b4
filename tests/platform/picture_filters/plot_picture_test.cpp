#include "platform/picture_filters/plot_picture.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// A drawing of our own in place of a plot: a blue square over the left half of what the view shows.
void DrawHalf(QPainter& painter, int drawnWidth, int drawnHeight) {
    painter.fillRect(QRect(0, 0, drawnWidth / 2, drawnHeight), QColor(Qt::blue));
}

QString Attribute(const QByteArray& svg, const char* name) {
    const QRegularExpression pattern(QStringLiteral("<svg[^>]*\\s%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(svg));
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(PlotPictureTest, TheExtentIsTheFramesWhateverTheZoomAndTheDrawingIsTheViews) {
    // A frame of two inches by one inch in view units.
    const int width = 2304;
    const int height = 1152;
    QByteArray pictures[2];
    const int zooms[2] = {100, 200};
    for (int n = 0; n < 2; ++n) {
        const CPlotPictureSize size = PlotPictureSize(width, height, zooms[n], 96, 96);
        EXPECT_EQ(size.width, 5080);
        EXPECT_EQ(size.height, 2540);
        EXPECT_EQ(size.drawnWidth, 5080 * 100 / zooms[n]);
        EXPECT_EQ(size.drawnHeight, 2540 * 100 / zooms[n]);
        pictures[n] =
            RecordPlotPicture(size, [&](QPainter& painter) { DrawHalf(painter, size.drawnWidth, size.drawnHeight); });
        ASSERT_FALSE(pictures[n].isEmpty());
    }
    // The same size in millimetres; the drawing's own box half as large at 200 per cent.
    EXPECT_EQ(Attribute(pictures[0], "width"), Attribute(pictures[1], "width"));
    EXPECT_EQ(Attribute(pictures[0], "width"), QStringLiteral("50.8mm"));
    EXPECT_EQ(Attribute(pictures[0], "viewBox"), QStringLiteral("0 0 5080 2540"));
    EXPECT_EQ(Attribute(pictures[1], "viewBox"), QStringLiteral("0 0 2540 1270"));
    // Either way the picture shows the drawing over its left half.
    for (const QByteArray& svg : pictures) {
        QSvgRenderer renderer(svg);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(image.rect()));
        painter.end();
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(150, 50), QColor(Qt::white));
    }
}

// The width is multiplied by the device's vertical / horizontal pixels per inch: on pixels twice as tall as wide
// (half the pixels per inch down) a plot two inches wide is recorded one inch wide, as it looks there.
TEST(PlotPictureTest, TheWidthFollowsTheDevicesPixelAspect) {
    const struct {
        int dpiX;
        int dpiY;
        int zoom;
        int width;
        int drawnWidth;
    } cases[] = {{96, 96, 100, 5080, 5080}, {96, 48, 100, 2540, 2540},  {48, 96, 100, 10160, 10160},
                 {96, 48, 200, 2540, 1270}, {120, 96, 100, 4064, 4064}, {0, 96, 100, 5080, 5080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpiX << " x " << c.dpiY << " dpi at " << c.zoom << "%");
        const CPlotPictureSize size = PlotPictureSize(2304, 1152, c.zoom, c.dpiX, c.dpiY);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.drawnWidth, c.drawnWidth);
        // The height is the frame's whatever the pixels.
        EXPECT_EQ(size.height, 2540);
        const QByteArray svg = RecordPlotPicture(size, [](QPainter&) {});
        EXPECT_EQ(Attribute(svg, "width"), QString::number(c.width / 100.0) + QStringLiteral("mm"));
    }
}

TEST(PlotPictureTest, AFrameWithoutSizeRecordsNothing) {
    EXPECT_TRUE(RecordPlotPicture(PlotPictureSize(0, 1152, 100, 96, 96), [](QPainter&) {}).isEmpty());
}

} // namespace
