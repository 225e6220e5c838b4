/*
 * Reads and writes pictures through Qt's image classes, and makes the right filter object for an
 * entry of the filter lists. CImagePictureFilter serves two library names, and the name it was
 * made with decides whether a file is read as SVG or as a raster and whether PDF is an export
 * target. Exports take their format from the path's extension, are encoded in memory and only then
 * replace the file.
 */
#include "platform/picture_filters/image_picture_filter.h"

#include "document/objects/device_picture.h"
#include "foundation/atomic_file.h"
#include "foundation/file_type_list.h"
#include "foundation/path_name.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/picture_filters/document_picture_filters.h"
#include "platform/picture_filters/imaging_kit_filter.h"
#include "platform/picture_filters/metafile_picture_filter.h"
#include "platform/picture_filters/raster_picture.h"
#include "platform/picture_filters/svg_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <strings.h>

namespace {

// The format of the program's vector drawing, and the one it is exported in besides (QtSvg's entries).
constexpr char kDrawingFormat[] = "svg";
constexpr char kDrawingPageFormat[] = "pdf";
// The filter libraries of the lists that this filter is.
constexpr char kSvgLibrary[] = "QtSvg";
constexpr const char* kLibraries[] = {"QtImage", kSvgLibrary};
constexpr char kPdfLibrary[] = "Poppler";
constexpr char kPostScriptLibrary[] = "Ghostscript";
constexpr char kMetafileLibrary[] = "WMFInternal";
constexpr int kImagingKitKind = 4;
constexpr int kNativeKind = 5;

// The format a path's extension names, lower case, without the dot; empty without one.
QByteArray FormatOf(const CPathName& path) {
    // ".PNG" becomes "png": the dot goes, and lower case lets the result be compared with the
    // format names.
    CCharString extension = path.GetExtension().GetText();
    if (extension.GetLength() > 0 && extension[0] == '.')
        extension = extension.Mid(1);
    return QByteArray(extension.GetString()).toLower();
}

} // namespace

bool CImagePictureFilter::CheckFileType(const CPathName& path, bool& vector) const {
    QImageReader reader(QString::fromLocal8Bit(path.GetOsText().GetString()));
    // The format comes from the reader and is compared only when the file can be read, so an
    // unreadable file is never reported as a vector.
    vector = reader.canRead() && reader.format() == kDrawingFormat;
    return reader.canRead();
}

bool CImagePictureFilter::IsExportTarget(const CCharString& extension) const {
    const QByteArray format = QByteArray(extension.GetString()).toLower();
    // Decided before the list of writable formats is asked: "PDF" is a target for the QtSvg filter
    // and not for the QtImage one, whatever image formats are installed.
    if (format == kDrawingPageFormat)
        return GetLibraryName().CompareNoCase(kSvgLibrary) == 0;
    return format == kDrawingFormat || QImageWriter::supportedImageFormats().contains(format);
}

int CImagePictureFilter::GetExportSourceForm(const CCharString& extension) const {
    const QByteArray format = QByteArray(extension.GetString()).toLower();
    // The two drawing formats ask for the metafile form of the picture, any other extension for
    // the form it is held in.
    return format == kDrawingFormat || format == kDrawingPageFormat ? EXPORT_ENHANCED_METAFILE : EXPORT_HELD;
}

bool CImagePictureFilter::WriteImage(const QImage& image, const CPathName& path) const {
    return WriteImageAs(image, path, FormatOf(path));
}

bool CImagePictureFilter::WriteImageAs(const QImage& image, const CPathName& path, const QByteArray& format) {
    // Written whole to memory first: a file is replaced only by a complete picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The tests run in order and stop at the first failure, so the encoder sees only a real image,
    // a named format and an open buffer. A format that cannot be written fails in write(), before
    // the file is touched.
    if (image.isNull() || format.isEmpty() || !buffer.open(QIODevice::WriteOnly) ||
        !QImageWriter(&buffer, format).write(image))
        return false;
    return ReplaceFileContents(path.GetOsText(), bytes.constData(), static_cast<size_t>(bytes.size()), 0666);
}

bool CImagePictureFilter::ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture,
                                     int& code) const {
    const QString file = QString::fromStdString(path);
    // The library name chooses the reader, not the file's content or extension.
    if (GetLibraryName().CompareNoCase(kSvgLibrary) == 0)
        picture = CSvgPicture::Read(file, code);
    else
        picture = CRasterPicture::Read(file, code);
    return picture != nullptr;
}

// Picks the filter class from the entry's kind and the library name in its field 2, and gives the
// caller ownership. Names are compared without regard to case, so "poppler" with kind 5 gives a
// CPdfPictureFilter. Kind 4 is enough by itself, whatever the library. Any other pair gives null,
// which the caller has to expect.
std::unique_ptr<CPictureFilter> MakeImagePictureFilter(const CFileTypeEntry& entry, int kind, int direction) {
    CCharString library;
    entry.GetField(2, library);
    if (kind == kNativeKind && strcasecmp(library.GetString(), kPdfLibrary) == 0)
        return std::make_unique<CPdfPictureFilter>(library, direction);
    if (kind == kNativeKind && strcasecmp(library.GetString(), kPostScriptLibrary) == 0)
        return std::make_unique<CPostScriptPictureFilter>(library, direction);
    if (kind == kNativeKind && strcasecmp(library.GetString(), kMetafileLibrary) == 0)
        return std::make_unique<CNativeMetafileFilter>(library, direction);
    if (kind == kImagingKitKind)
        return std::make_unique<CImagingKitFilter>(library, direction);
    for (const char* name : kLibraries) {
        if (kind == kNativeKind && strcasecmp(library.GetString(), name) == 0)
            return std::make_unique<CImagePictureFilter>(library, direction);
    }
    return nullptr;
}

bool WritePictureImage(const CGraphicsManager& manager, const QImage& image, const CPathName& path) {
    const CFileTypeList& filters = manager.GetExportFilters();
    int id = -1;
    // Looks the path's extension up in field 5 of the export entries. An extension that is not
    // listed ends here, so the id dereferenced below belongs to an entry that was found.
    if (!filters.FindByField(path.GetExtension().GetText(), 5, id))
        return false;
    // The cast gives null both when the manager has no filter and when it has one of another
    // class, which cannot write a QImage; either way the answer is false. The manager's pointer is
    // only borrowed.
    const auto* filter = dynamic_cast<const CImagePictureFilter*>(manager.FindFilter(*filters.FindById(id), nullptr));
    // The entry found only selects the filter; WriteImage works out the format from the path's
    // extension again.
    return filter && filter->WriteImage(image, path);
}
