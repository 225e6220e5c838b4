/*
 * Offers Qt's image formats as lists of import and export filters, and checks and writes picture
 * files through Qt. The constructor builds both lists once; afterwards a filter is recognised by
 * the format in its field 2, a path by its extension. Both are compared in lower case with the
 * names Qt reports, and the vector drawing format is handled apart from them.
 */
#include "app/image_graphics_manager.h"

#include "foundation/atomic_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

namespace {

// The format of the program's vector drawing.
constexpr char kDrawingFormat[] = "svg";

// "SVG picture,G,svg,1,svg,.svg": name, kind letter, the format (field 2), uses (field 3), key and extension.
CFileTypeEntry FilterEntry(const QByteArray& format, int id) {
    // For "png" the entry reads "PNG picture,G,png,1,png,.png"; counted from 0, field 2 is the
    // format and field 5 the extension with its dot.
    const CCharString name(format.toUpper().constData());
    const CCharString lower(format.toLower().constData());
    return CFileTypeEntry(name + " picture,G," + lower + ",1," + lower + ",." + lower, id);
}

// The format a path's extension names, lower case, without the dot; empty without one.
QByteArray FormatOf(const CPathName& path) {
    CCharString extension = path.GetExtension().GetText();
    if (extension.GetLength() > 0 && extension[0] == '.')
        extension = extension.Mid(1);
    return QByteArray(extension.GetString()).toLower();
}

QByteArray FormatOf(const CFileTypeEntry& filter) {
    CCharString format;
    filter.GetField(2, format);
    return QByteArray(format.GetString());
}

} // namespace

std::unique_ptr<CGraphicsManager> g_GraphicsManager;

CImageGraphicsManager::CImageGraphicsManager() : m_importFilters(0), m_exportFilters(0) {
    int id = 1;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        m_importFilters.AddEntry(FilterEntry(format, id++), true);
    id = 1;
    // The drawing format comes first with id 1, and the loop below skips it, so it is listed once
    // even where Qt can write it too.
    m_exportFilters.AddEntry(FilterEntry(kDrawingFormat, id++), true);
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (format != kDrawingFormat)
            m_exportFilters.AddEntry(FilterEntry(format, id++), true);
}

bool CImageGraphicsManager::CheckFileType(const CPathName& path, bool& vector) const {
    QImageReader reader(QString::fromLocal8Bit(path.GetOsText().GetString()));
    // An unreadable file also sets vector to false, so the caller never sees an old value.
    vector = reader.canRead() && reader.format() == kDrawingFormat;
    return reader.canRead();
}

bool CImageGraphicsManager::CanExport(const CFileTypeEntry& filter) const {
    const QByteArray format = FormatOf(filter);
    return format == kDrawingFormat || QImageWriter::supportedImageFormats().contains(format);
}

int CImageGraphicsManager::GetExportKind(const CFileTypeEntry& filter) const {
    // Whatever is not the drawing format counts as held, even a format that CanExport refuses, so
    // this is no test of whether a filter works.
    return FormatOf(filter) == kDrawingFormat ? EXPORT_ENHANCED_METAFILE : EXPORT_HELD;
}

bool CImageGraphicsManager::WriteImage(const QImage& image, const CPathName& path) const {
    // Written whole to memory first: a file is replaced only by a complete picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QByteArray format = FormatOf(path);
    // The checks run left to right, so the writer is made only with a picture, a format and an
    // open buffer. It is gone again before the bytes are handed on.
    if (image.isNull() || format.isEmpty() || !buffer.open(QIODevice::WriteOnly) ||
        !QImageWriter(&buffer, format).write(image))
        return false;
    return ReplaceFileContents(path.GetOsText(), bytes.constData(), static_cast<size_t>(bytes.size()), 0666);
}
