#include "platform/picture_filters/raster_picture.h"

#include "graphics/pictures/image_stream_errors.h"
#include "platform/picture_filters/picture_decoding.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace {

// The decoding that reads a file's resolution is at most this large on a side: as large as a picture inserted in a
// view is shown at first, so that its first draw scales that decoding instead of decoding again.
constexpr int kProofSide = 1600;
constexpr qint64 kBytesPerPixel = 4;
// The placeholder box drawn while a picture's pixels are decoded.
const QColor kPlaceholderFill(0xEE, 0xEE, 0xEE);
const QColor kPlaceholderEdge(0xBB, 0xBB, 0xBB);

qint64 BytesOf(QSize size) {
    return qint64{size.width()} * size.height() * kBytesPerPixel;
}

// Readers that decode a picture at a smaller size without decoding it whole first (JPEG's scales as it decodes,
// WebP's too). The others (PNG, GIF, BMP, TIFF, ...) decode it whole and then scale it.
bool DecodesScaled(const QByteArray& format) {
    return format == "jpeg" || format == "webp";
}

// Qt refuses any decoding above its own allocation limit (128 MB) before ours decides: it is raised to ours, so
// that a photo of 24 megapixels and more is decoded.
void RaiseQtDecodeLimit() {
    static const bool raised = [] {
        QImageReader::setAllocationLimit(static_cast<int>(CRasterPicture::DECODE_LIMIT_BYTES >> 20));
        return true;
    }();
    (void)raised;
}

// The pixels of the file at the size, as colours; null on failure. Any thread.
QImage DecodeRaster(const QString& path, QSize own, QSize size) {
    QImageReader reader;
    ReadFormatOf(reader, path);
    reader.setAutoTransform(true);
    if (size != own && DecodesScaled(reader.format()))
        reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    // A colour map or a bit plane scales as its indexes, not as its colours (a one-bit map scaled down becomes
    // noise): the pixels become colours before they are scaled.
    const QImage::Format colours =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != colours)
        image = image.convertToFormat(colours);
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

void ReadFormatOf(QImageReader& reader, const QString& path) {
    if (path.endsWith(QStringLiteral(".dib"), Qt::CaseInsensitive))
        reader.setDecideFormatFromContent(true);
    reader.setFileName(path);
}

CRasterPicture::CRasterPicture(const QString& path, QSize size) : m_path(path), m_size(size) {}

std::unique_ptr<CRasterPicture> CRasterPicture::Read(const QString& path, int& code) {
    RaiseQtDecodeLimit();
    QImageReader reader;
    ReadFormatOf(reader, path);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    const bool scalable = DecodesScaled(reader.format());
    // A reader that decodes the whole picture before scaling it cannot show one larger than a decoding may be.
    if (!scalable && BytesOf(size) > DECODE_LIMIT_BYTES) {
        code = PICTURE_CODE_TOO_LARGE;
        return nullptr;
    }
    code = 0;
    return std::unique_ptr<CRasterPicture>(new CRasterPicture(path, size));
}

bool CRasterPicture::ReadResolution(int& code) {
    if (!TakeDecoding(Decode(DecodeSizeFor(m_size.scaled(kProofSide, kProofSide, Qt::KeepAspectRatio))))) {
        code = m_failure;
        return false;
    }
    m_dotsPerMetre = QSize(m_held.dotsPerMeterX(), m_held.dotsPerMeterY());
    code = 0;
    return true;
}

QSize CRasterPicture::DecodeSizeFor(QSize target) const {
    QSize size = target.boundedTo(m_size).expandedTo(QSize(1, 1));
    if (BytesOf(size) > DECODE_LIMIT_BYTES)
        size = m_size.scaled(LARGEST_SIDE, LARGEST_SIDE, Qt::KeepAspectRatio).boundedTo(size);
    return size;
}

QImage CRasterPicture::Decode(QSize size) const {
    return DecodeRaster(m_path, m_size, size);
}

bool CRasterPicture::TakeDecoding(QImage decoded) {
    // A reader that stops early (a truncated file) gives no image: the picture is damaged, and no partial picture
    // is shown.
    if (decoded.isNull()) {
        m_failure = PICTURE_CODE_BAD_DATA;
        m_held = QImage();
        return false;
    }
    m_held = std::move(decoded);
    return true;
}

bool CRasterPicture::ServeFromHeld(QSize wanted) {
    if (m_held.size() == wanted)
        return true;
    // A larger decoding held is scaled down to the size drawn, which costs far less than decoding the file again,
    // and serves every redraw at that size.
    if (m_held.isNull() || m_held.width() < wanted.width() || m_held.height() < wanted.height())
        return false;
    m_held = m_held.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

void CRasterPicture::DrawHeld(QPainter& painter, const QRect& target) const {
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_held.size() != target.size());
    painter.drawImage(target, m_held);
    painter.restore();
}

bool CRasterPicture::Paint(QPainter& painter, const QRect& target) {
    if (target.isEmpty() || m_failure != 0)
        return false;
    const QSize wanted = DecodeSizeFor(target.size());
    if (!ServeFromHeld(wanted) && !TakeDecoding(Decode(wanted)))
        return false;
    DrawHeld(painter, target);
    return true;
}

bool CRasterPicture::PaintReady(QPainter& painter, const QRect& target) {
    if (target.isEmpty() || m_failure != 0)
        return false;
    const QSize wanted = DecodeSizeFor(target.size());
    if (ServeFromHeld(wanted)) {
        DrawHeld(painter, target);
        return true;
    }
    if (m_decoding != wanted) {
        m_decoding = wanted;
        const bool away = PictureDecoding::Start(
            this, m_alive, [path = m_path, size = m_size, wanted] { return DecodeRaster(path, size, wanted); },
            [this, wanted](QImage decoded) {
                // Only the last size asked for is waited for. An earlier size's decoding serves until that one
                // comes, and is dropped when it comes later.
                const bool latest = m_decoding == wanted;
                if (latest)
                    m_decoding = QSize();
                if (latest || m_held.isNull())
                    TakeDecoding(std::move(decoded));
            });
        // Without a worker the decoding is taken already.
        if (!away)
            return Paint(painter, target);
    }
    // The box the picture will fill, until its pixels are there.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, kPlaceholderFill);
    painter.setPen(kPlaceholderEdge);
    painter.drawRect(target.adjusted(0, 0, -1, -1));
    painter.restore();
    return true;
}
