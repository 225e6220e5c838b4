/*
 * Yields a picture's raster, rendering its SVG only for lack of a stored one.
 */
#include "view/view_picture.h"

#include <QPainter>
#include <QSvgRenderer>

QImage CViewPicture::Render() const {
    // KIND_BITMAP returns even a null bitmap, never trying svg.
    if (kind == KIND_BITMAP || !bitmap.isNull())
        return bitmap;
    if (svg.isEmpty() || pixels.isEmpty())
        return QImage();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return QImage();
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // New QImage pixels are uninitialized; unpainted areas would show garbage.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
