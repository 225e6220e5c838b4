/*
 * Pairs a converted SVG drawing with an extent and resolution supplied by the caller, and leaves
 * the painting to PaintDrawing.
 */
#include "platform/picture_filters/metafile_picture.h"

#include "platform/picture_filters/svg_picture.h"

#include <QPainter>
#include <QRect>

std::unique_ptr<CMetafilePicture> CMetafilePicture::FromSvg(const QByteArray& svg, int32_t width, int32_t height,
                                                            int32_t unitsPerInch) {
    std::unique_ptr<CMetafilePicture> picture(new CMetafilePicture());
    // The renderer loads only after the extent and resolution prove positive; any failure discards
    // the half-made picture.
    if (width <= 0 || height <= 0 || unitsPerInch <= 0 || !picture->m_renderer.load(svg) ||
        !picture->m_renderer.isValid())
        return nullptr;
    picture->m_width = width;
    picture->m_height = height;
    picture->m_unitsPerInch = unitsPerInch;
    return picture;
}

bool CMetafilePicture::Paint(QPainter& painter, const QRect& target) {
    return PaintDrawing(m_renderer, painter, target);
}
