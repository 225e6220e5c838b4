#include "platform/picture_filters/svg_picture.h"

#include "graphics/pictures/image_stream_errors.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

std::unique_ptr<CSvgPicture> CSvgPicture::Read(const QString& path, int& code) {
    std::unique_ptr<CSvgPicture> picture(new CSvgPicture());
    if (!picture->m_renderer.load(path) || !picture->m_renderer.isValid()) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    code = 0;
    return picture;
}

int32_t CSvgPicture::GetWidth() const {
    return std::max(m_renderer.defaultSize().width(), 0);
}

int32_t CSvgPicture::GetHeight() const {
    return std::max(m_renderer.defaultSize().height(), 0);
}

bool CSvgPicture::Paint(QPainter& painter, const QRect& target) {
    if (target.isEmpty())
        return false;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    m_renderer.render(&painter, QRectF(target));
    painter.restore();
    return true;
}
