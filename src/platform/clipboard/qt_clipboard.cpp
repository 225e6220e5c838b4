#include "platform/clipboard/qt_clipboard.h"

#include "foundation/app_accessors.h"
#include "foundation/byte_buffer.h"
#include "platform/code_pages/ansi_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QMimeData* Held() {
    return QGuiApplication::clipboard()->mimeData();
}

void PutUnits(const QString& text, CByteBuffer& buffer) {
    buffer.Put(text.utf16(), static_cast<int>(text.size() * sizeof(char16_t)), CByteBuffer::PUT_REPLACE);
}

} // namespace

CQtClipboard::CQtClipboard() {
    SetClipboard(this);
}

CQtClipboard::~CQtClipboard() {
    if (GetClipboard() == this)
        SetClipboard(nullptr);
}

bool CQtClipboard::Open() {
    m_open = true;
    return true;
}

bool CQtClipboard::PutMaterial(const CByteBuffer& buffer, uint32_t length) {
    if (!m_open || length > buffer.GetLength())
        return false;
    const char* bytes = reinterpret_cast<const char*>(buffer.GetData());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(OWN_MIME_TYPE), QByteArray(bytes, static_cast<qsizetype>(length)));
    data->setText(FromAnsi(bytes, static_cast<int>(length)));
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
        const QByteArray bytes = ToCodePage(data->text(), InputCodePage());
        if (widen) {
            // What the input code page holds of the text, as 16-bit units.
            PutUnits(FromCodePage(bytes.constData(), static_cast<int>(bytes.size()), InputCodePage()), buffer);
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
    if (data->hasText())
        mask |= MASK_TEXT | MASK_UNICODE;
    if (data->hasImage())
        mask |= MASK_DEVICE_BITMAP;
    return mask;
}
