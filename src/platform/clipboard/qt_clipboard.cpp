/*
 * Carries the program's material, text and pictures between Qt's clipboard and plain buffers.
 * Writing offers the same bytes twice, under the program's own type and as text, so other programs
 * can paste them. Reading asks Qt afresh on each call and converts to the form wanted. PutMaterial
 * and ReadText need Open first, while AvailableFormats and ReadPicture work without it.
 */
#include "platform/clipboard/qt_clipboard.h"

#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "platform/code_pages/ansi_text.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// The data belongs to Qt and may go away when the clipboard changes, so the pointer is used within
// one call and not kept.
const QMimeData* Held() {
    return QGuiApplication::clipboard()->mimeData();
}

const QString kSvgType = QStringLiteral("image/svg+xml");
const QString kPngType = QStringLiteral("image/png");
// Bitmaps of other kinds, made into PNG when pasted.
const QString kOtherBitmapTypes[] = {QStringLiteral("image/bmp"), QStringLiteral("image/jpeg"),
                                     QStringLiteral("image/gif")};

bool HasBitmap(const QMimeData& data) {
    if (data.hasFormat(kPngType) || data.hasImage())
        return true;
    for (const QString& type : kOtherBitmapTypes) {
        if (data.hasFormat(type))
            return true;
    }
    return false;
}

void PutUnits(const QString& text, CByteBuffer& buffer) {
    // Put takes a length in bytes: "ab" gives 4, without a closing zero.
    buffer.Put(text.utf16(), static_cast<int>(text.size() * sizeof(char16_t)), CByteBuffer::PUT_REPLACE);
}

} // namespace

bool CQtClipboard::Open() {
    m_open = true;
    return true;
}

bool CQtClipboard::PutMaterial(const CByteBuffer& buffer, uint32_t length) {
    // The length may be less than the buffer holds, but a longer one would read past its end.
    if (!m_open || length > buffer.GetLength())
        return false;
    const char* bytes = reinterpret_cast<const char*>(buffer.GetData());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(OWN_MIME_TYPE), QByteArray(bytes, static_cast<qsizetype>(length)));
    data->setText(FromAnsi(bytes, static_cast<int>(length)));
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool CQtClipboard::ReadText(int format, CByteBuffer& buffer, bool widen) {
    const QMimeData* data = Held();
    if (!m_open || !data)
        return false;
    switch (format) {
    case FORMAT_OWN: {
        if (!data->hasFormat(QString::fromLatin1(OWN_MIME_TYPE)))
            return false;
        const QByteArray bytes = data->data(QString::fromLatin1(OWN_MIME_TYPE));
        buffer.Put(bytes.constData(), static_cast<int>(bytes.size()), CByteBuffer::PUT_REPLACE);
        return true;
    }
    case FORMAT_TEXT: {
        if (!data->hasText())
            return false;
        const int codePage = InputCodePageOf(m_app);
        // Going through the code page first loses the characters it lacks, even when the result is
        // widened again; FORMAT_UNICODE skips this step and keeps them.
        const QByteArray bytes = ToCodePage(data->text(), codePage);
        if (widen) {
            // What the input code page holds of the text, as 16-bit units.
            PutUnits(FromCodePage(bytes.constData(), static_cast<int>(bytes.size()), codePage), buffer);
            return true;
        }
        buffer.Put(bytes.constData(), static_cast<int>(bytes.size()), CByteBuffer::PUT_REPLACE);
        return true;
    }
    case FORMAT_UNICODE:
        if (!data->hasText())
            return false;
        PutUnits(data->text(), buffer);
        return true;
    default:
        return false;
    }
}

uint32_t CQtClipboard::AvailableFormats() {
    const QMimeData* data = Held();
    if (!data)
        return 0;
    uint32_t mask = 0;
    if (data->hasFormat(QString::fromLatin1(OWN_MIME_TYPE)))
        mask |= MASK_OWN;
    // One text serves both formats, as ReadText converts it either way.
    if (data->hasText())
        mask |= MASK_TEXT | MASK_UNICODE;
    if (data->hasFormat(kSvgType))
        mask |= MASK_METAFILE_PICTURE;
    if (HasBitmap(*data))
        mask |= MASK_BITMAP | MASK_DEVICE_BITMAP;
    return mask;
}

// Metafile pictures come back as SVG bytes, both bitmap forms as PNG. On false the caller's bytes
// are untouched.
bool CQtClipboard::ReadPicture(int form, std::string& bytes) {
    const QMimeData* data = Held();
    if (!data)
        return false;
    QByteArray read;
    if (form == FORM_METAFILE_PICTURE) {
        read = data->data(kSvgType);
    } else if (form == FORM_BITMAP || form == FORM_DIB) {
        // PNG as the other program gave it: its pixels are not decoded here, and the reader judges them.
        read = data->data(kPngType);
        QImage image;
        for (const QString& type : kOtherBitmapTypes) {
            if (read.isEmpty() && data->hasFormat(type))
                image.loadFromData(data->data(type));
        }
        // Qt's own image is the last resort, used when there is no PNG and none of the listed
        // types could be decoded.
        if (read.isEmpty() && image.isNull() && data->hasImage())
            image = qvariant_cast<QImage>(data->imageData());
        // The buffer writes straight into read, so a converted image takes the same way out as a
        // PNG that was offered. If nothing was written, read stays empty and the call fails.
        QBuffer buffer(&read);
        if (read.isEmpty() && !image.isNull() && buffer.open(QIODevice::WriteOnly))
            image.save(&buffer, "PNG");
    }
    if (read.isEmpty())
        return false;
    bytes.assign(read.constData(), static_cast<size_t>(read.size()));
    return true;
}
