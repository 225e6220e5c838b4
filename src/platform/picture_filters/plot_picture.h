#pragma once

#include <QByteArray>
#include <functional>

class QPainter;

// A plot's drawing recorded as an SVG drawing, the program's picture of a plot. Its extent is the plot frame's size
// whatever the zoom: width and height in view units (1152 to the inch) become hundredths of a millimetre, the width
// further multiplied by the device's vertical / horizontal pixels per inch, so that a plot drawn on non-square
// pixels keeps its look; the drawing's own coordinates are those the view draws in at its zoom, the extent × 100 /
// zoom.
struct CPlotPictureSize {
    // Hundredths of a millimetre, and the drawing's coordinates that cover them.
    int width = 0;
    int height = 0;
    int drawnWidth = 0;
    int drawnHeight = 0;
};

// `dpiX` and `dpiY`: the device's pixels per inch across and down (one that is not positive counts as square).
CPlotPictureSize PlotPictureSize(int viewWidth, int viewHeight, int zoom, int dpiX, int dpiY);

// The drawing the callback makes on the painter over (0, 0, drawnWidth, drawnHeight); empty when nothing could be
// recorded.
QByteArray RecordPlotPicture(const CPlotPictureSize& size, const std::function<void(QPainter&)>& draw);
