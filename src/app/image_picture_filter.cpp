/*
 * Serves picture files through Qt's readers and writers as one filter among those the graphics
 * manager can find. MakeImagePictureFilter decides from a list entry whether this filter is the
 * right one. WritePictureImage goes the other way: from a path's extension to the export entry,
 * from there to the filter, and then to its WriteImage.
 */
#include "app/image_picture_filter.h"

#include "foundation/atomic_file.h"
#include "foundation/file_type_list.h"
#include "foundation/path_name.h"
#include "graphics/pictures/graphics_manager.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <strings.h>

namespace {

// The format of the program's vector drawing.
constexpr char kDrawingFormat[] = "svg";
// The filter libraries of the lists that this filter is.
constexpr const char* kLibraries[] = {"QtImage", "QtSvg"};
constexpr int kNativeKind = 5;

// The format a path's extension names, lower case, without the dot; empty without one.
QByteArray FormatOf(const CPathName& path) {
    // "plot.PNG" gives "png". The length is tested before the first character is looked at, so a
    // path without an extension gives an empty format.
    CCharString extension = path.GetExtension().GetText();
    if (extension.GetLength() > 0 && extension[0] == '.')
        extension = extension.Mid(1);
    return QByteArray(extension.GetString()).toLower();
}

} // namespace

bool CImagePictureFilter::CheckFileType(const CPathName& path, bool& vector) const {
    QImageReader reader(QString::fromLocal8Bit(path.GetOsText().GetString()));
    // The drawing flag needs a readable file, so it is false whenever the result is false.
    vector = reader.canRead() && reader.format() == kDrawingFormat;
    return reader.canRead();
}

bool CImagePictureFilter::IsExportTarget(const CCharString& extension) const {
    // The extension is expected without its dot: unlike FormatOf, nothing is stripped here, so
    // ".png" would match no format.
    const QByteArray format = QByteArray(extension.GetString()).toLower();
    return format == kDrawingFormat || QImageWriter::supportedImageFormats().contains(format);
}

int CImagePictureFilter::GetExportSourceForm(const CCharString& extension) const {
    return QByteArray(extension.GetString()).toLower() == kDrawingFormat ? EXPORT_ENHANCED_METAFILE : EXPORT_HELD;
}

bool CImagePictureFilter::WriteImage(const QImage& image, const CPathName& path) const {
    // Written whole to memory first: a file is replaced only by a complete picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QByteArray format = FormatOf(path);
    // A null image, a path without an extension or a format Qt cannot write ends here, before the
    // target file is touched.
    if (image.isNull() || format.isEmpty() || !buffer.open(QIODevice::WriteOnly) ||
        !QImageWriter(&buffer, format).write(image))
        return false;
    return ReplaceFileContents(path.GetOsText(), bytes.constData(), static_cast<size_t>(bytes.size()), 0666);
}

std::unique_ptr<CPictureFilter> MakeImagePictureFilter(const CFileTypeEntry& entry, int kind, int direction) {
    CCharString library;
    entry.GetField(2, library);
    for (const char* name : kLibraries) {
        // Both must fit: the kind, and the library name in any mixture of cases, so "qtimage" is
        // accepted. Any other entry gets a null pointer, which leaves it to other filters.
        if (kind == kNativeKind && strcasecmp(library.GetString(), name) == 0)
            return std::make_unique<CImagePictureFilter>(library, direction);
    }
    return nullptr;
}

bool WritePictureImage(const QImage& image, const CPathName& path) {
    if (!g_GraphicsManager)
        return false;
    const CFileTypeList& filters = g_GraphicsManager->GetExportFilters();
    int id = -1;
    // The id is filled in from the same list that FindById searches below, which is why the entry
    // is used there without a test.
    if (!filters.FindByField(path.GetExtension().GetText(), 5, id))
        return false;
    // The cast gives null both when no filter was found and when the entry belongs to another
    // filter class; either way nothing is written and the result is false.
    const auto* filter =
        dynamic_cast<const CImagePictureFilter*>(g_GraphicsManager->FindFilter(*filters.FindById(id), nullptr));
    return filter && filter->WriteImage(image, path);
}
