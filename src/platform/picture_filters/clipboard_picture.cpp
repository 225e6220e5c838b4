#include "platform/picture_filters/clipboard_picture.h"

#include "platform/picture_filters/qt_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSize>
#include <algorithm>

namespace {

// A screen pixel for each unit of 96 to the inch.
constexpr int64_t kPixelsPerInch = 96;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

CClipboardPicture MakeClipboardPicture(const std::string& path, CDevicePicture* loaded) {
    CClipboardPicture made;
    const QString file = QString::fromStdString(path);
    const QByteArray format = QImageReader::imageFormat(file);
    auto* picture = dynamic_cast<CQtPicture*>(loaded);
    // A PNG file's own bytes: its pixels exactly, and nothing decoded.
    if (format == "png")
        made.png = FileBytes(file);
    if (picture && picture->IsVector() && format == "svg")
        made.svg = FileBytes(file);
    if (!made.png.isEmpty() || !picture)
        return made;
    const int64_t perInch = std::max(1, picture->GetUnitsPerInch());
    QSize size(static_cast<int>(std::clamp<int64_t>(picture->GetWidth() * kPixelsPerInch / perInch, 1, INT32_MAX)),
               static_cast<int>(std::clamp<int64_t>(picture->GetHeight() * kPixelsPerInch / perInch, 1, INT32_MAX)));
    if (size.width() > CClipboardPicture::MAX_SIDE || size.height() > CClipboardPicture::MAX_SIDE)
        size.scale(CClipboardPicture::MAX_SIDE, CClipboardPicture::MAX_SIDE, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return made;
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drawn = picture->Paint(painter, image.rect());
    painter.end();
    QBuffer buffer(&made.png);
    if (!drawn || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        made.png.clear();
    return made;
}
