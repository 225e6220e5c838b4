#include "platform/picture_filters/clipboard_picture.h"

#include "platform/picture_filters/qt_picture.h"
#include "platform/picture_filters/raster_picture.h"
#include "platform/picture_filters/svg_recording.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSize>
#include <algorithm>
#include <memory>

namespace {

// A screen pixel for each unit of 96 to the inch.
constexpr int64_t kPixelsPerInch = 96;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture's size in screen pixels, its longest side no longer than the largest raster's.
QSize ScreenSizeOf(const CQtPicture& picture) {
    const int64_t perInch = std::max(1, picture.GetUnitsPerInch());
    QSize size(static_cast<int>(std::clamp<int64_t>(picture.GetWidth() * kPixelsPerInch / perInch, 1, INT32_MAX)),
               static_cast<int>(std::clamp<int64_t>(picture.GetHeight() * kPixelsPerInch / perInch, 1, INT32_MAX)));
    if (size.width() > CRasterPicture::LARGEST_SIDE || size.height() > CRasterPicture::LARGEST_SIDE)
        size.scale(CRasterPicture::LARGEST_SIDE, CRasterPicture::LARGEST_SIDE, Qt::KeepAspectRatio);
    return size;
}

QByteArray DrawnPng(CQtPicture& picture) {
    QImage image(ScreenSizeOf(picture), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drawn = picture.Paint(painter, image.rect());
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    if (!drawn || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

// A drawing of another form (PDF, PostScript, a metafile) recorded as SVG at its size.
QByteArray RecordedSvg(CQtPicture& picture) {
    const QSize size = ScreenSizeOf(picture);
    return RecordSvg(static_cast<int>(kPixelsPerInch), size, QRect(QPoint(0, 0), size),
                     [&](QPainter& painter) { return picture.Paint(painter, QRect(QPoint(0, 0), size)); });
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
    if (picture && picture->IsVector())
        made.svg = format == "svg" ? FileBytes(file) : RecordedSvg(*picture);
    if (made.png.isEmpty() && picture)
        made.png = DrawnPng(*picture);
    return made;
}

bool OfferClipboardPicture(const CClipboardPicture& picture) {
    if (picture.png.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // What the clipboard holds stays, the pictures beside it: a copy's own format first of all, which a paste in the
    // program prefers to the picture.
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* held = clipboard->mimeData()) {
        for (const QString& type : held->formats())
            data->setData(type, held->data(type));
    }
    data->setData(QStringLiteral("image/png"), picture.png);
    if (!picture.svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), picture.svg);
    clipboard->setMimeData(data.release());
    return true;
}

bool MakePictureForms(const std::string& path, CDevicePicture& loaded, std::string& png, std::string& svg) {
    const CClipboardPicture made = MakeClipboardPicture(path, &loaded);
    png = made.png.toStdString();
    svg = made.svg.toStdString();
    return !png.empty();
}

bool OfferPictureForms(const std::string& png, const std::string& svg) {
    return OfferClipboardPicture(CClipboardPicture{QByteArray::fromStdString(png), QByteArray::fromStdString(svg)});
}
