#include "platform/picture_filters/raster_picture.h"

#include "graphics/pictures/image_stream_errors.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace {

// The decoding that proves a file whole when it is read is at most this large on a side: as large as a picture
// inserted in a view is shown at first, so that its first draw scales that decoding instead of decoding again.
constexpr int kProofSide = 1600;
constexpr qint64 kBytesPerPixel = 4;

qint64 BytesOf(QSize size) {
    return qint64{size.width()} * size.height() * kBytesPerPixel;
}

} // namespace

CRasterPicture::CRasterPicture(const QString& path, QSize size, bool scalable)
    : m_path(path), m_size(size), m_scalable(scalable) {}

std::unique_ptr<CRasterPicture> CRasterPicture::Read(const QString& path, int& code) {
    QImageReader reader(path);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    const bool scalable = reader.supportsOption(QImageIOHandler::ScaledSize);
    // A reader that decodes the whole picture before scaling it cannot show one larger than a decoding may be.
    if (!scalable && BytesOf(size) > DECODE_LIMIT_BYTES) {
        code = PICTURE_CODE_TOO_LARGE;
        return nullptr;
    }
    std::unique_ptr<CRasterPicture> picture(new CRasterPicture(path, size, scalable));
    picture->m_held = picture->Decode(picture->DecodeSizeFor(size.scaled(kProofSide, kProofSide, Qt::KeepAspectRatio)));
    if (picture->m_held.isNull()) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    picture->m_dotsPerMetre = QSize(picture->m_held.dotsPerMeterX(), picture->m_held.dotsPerMeterY());
    code = 0;
    return picture;
}

QSize CRasterPicture::DecodeSizeFor(QSize target) const {
    QSize size = target.boundedTo(m_size).expandedTo(QSize(1, 1));
    if (BytesOf(size) > DECODE_LIMIT_BYTES)
        size = m_size.scaled(8192, 8192, Qt::KeepAspectRatio).boundedTo(size);
    return size;
}

QImage CRasterPicture::Decode(QSize size) const {
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    if (size != m_size)
        reader.setScaledSize(size);
    QImage image;
    // A reader that stops early (a truncated file) answers false: no partial picture is shown.
    if (!reader.read(&image))
        return QImage();
    return image;
}

bool CRasterPicture::Paint(QPainter& painter, const QRect& target) {
    if (target.isEmpty())
        return false;
    const QSize wanted = DecodeSizeFor(target.size());
    if (m_held.size() != wanted) {
        // A larger decoding held is scaled down to the size drawn, which costs far less than decoding the file
        // again; a smaller one is decoded again at that size. Either serves every redraw at that size.
        QImage decoded = m_held.width() >= wanted.width() && m_held.height() >= wanted.height()
                             ? m_held.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             : Decode(wanted);
        if (decoded.isNull())
            return false;
        m_held = std::move(decoded);
    }
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_held.size() != target.size());
    painter.drawImage(target, m_held);
    painter.restore();
    return true;
}
