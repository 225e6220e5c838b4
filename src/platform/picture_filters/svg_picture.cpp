/*
 * Loads an SVG file into a Qt renderer and paints it as vectors. Reading parses the file twice:
 * once by the renderer, once to see whether the root states an extent, which then decides whether
 * the width and height come from the renderer or are 0.
 */
#include "platform/picture_filters/svg_picture.h"

#include "graphics/pictures/image_stream_errors.h"

#include <QFile>
#include <QPainter>
#include <QRect>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Whether the root element names a width, a height or a view box; without any the renderer makes up a size.
bool RootGivesExtent(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    // The first start element is the root. Malformed XML also ends the loop, and the attributes
    // are then empty.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    const QXmlStreamAttributes attributes = reader.attributes();
    return attributes.hasAttribute(QStringLiteral("width")) || attributes.hasAttribute(QStringLiteral("height")) ||
           attributes.hasAttribute(QStringLiteral("viewBox"));
}

} // namespace

std::unique_ptr<CSvgPicture> CSvgPicture::Read(const QString& path, int& code) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CSvgPicture> picture(new CSvgPicture());
    if (!picture->m_renderer.load(path) || !picture->m_renderer.isValid()) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    picture->m_hasExtent = RootGivesExtent(path);
    code = 0;
    return picture;
}

int32_t CSvgPicture::GetWidth() const {
    return m_hasExtent ? std::max(m_renderer.defaultSize().width(), 0) : 0;
}

int32_t CSvgPicture::GetHeight() const {
    return m_hasExtent ? std::max(m_renderer.defaultSize().height(), 0) : 0;
}

bool PaintDrawing(QSvgRenderer& renderer, QPainter& painter, const QRect& target) {
    if (target.isEmpty())
        return false;
    // The save keeps the clip and whatever the renderer sets from leaking into the caller's later
    // drawing. Intersecting keeps a narrower clip the caller has set.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    renderer.render(&painter, QRectF(target));
    painter.restore();
    return true;
}

bool CSvgPicture::Paint(QPainter& painter, const QRect& target) {
    return PaintDrawing(m_renderer, painter, target);
}
