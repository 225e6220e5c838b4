#pragma once

#include "view/view_device_context.h"

#include <QImage>

// A device context over an image of one colour, logical units its pixels.
struct ImageTarget {
    explicit ImageTarget(QRgb colour = qRgb(255, 255, 255), int width = 20, int height = 20)
        : image(width, height, QImage::Format_RGB32), dc(&image) {
        image.fill(colour);
    }
    QRgb At(int x, int y) {
        dc.End();
        return image.pixel(x, y);
    }
    // Pixels that are not white.
    int InkPixels() {
        dc.End();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        return count;
    }
    QImage image;
    CViewDeviceContext dc;
};
