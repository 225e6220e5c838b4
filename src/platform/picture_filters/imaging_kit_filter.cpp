/*
 * Reads and writes raster pictures through Qt while answering in the kit's terms. An import first
 * asks Qt's reader whether it knows the file, then loads it as a CRasterPicture, has its
 * resolution read and converts that to units per inch. A failure on the way becomes a KIT_ERROR
 * code, which MessageOf turns into a message. For exports, one mapping from extension to Qt format
 * name serves both the offer and the writing.
 */
#include "platform/picture_filters/imaging_kit_filter.h"

#include "document/objects/device_picture.h"
#include "foundation/path_name.h"
#include "graphics/pictures/image_stream_errors.h"
#include "graphics/pictures/kit_errors.h"
#include "platform/picture_filters/raster_picture.h"

#include <QByteArray>
#include <QImageWriter>
#include <QString>
#include <cstdint>

namespace {

// The export formats of the kit, as extensions.
constexpr const char* kKitExportExtensions[] = {"bmp", "jpg", "gif", "png", "dib"};
// Hundredths of an inch in a metre, the kit's factor for resolutions per metre.
constexpr int kHundredthInchesPerMetre = 3937;

// Qt's name of the format the kit writes for the extension, lower case.
QByteArray KitWriterFormat(const QByteArray& extension) {
    const QByteArray lower = extension.toLower();
    // The kit's "dib" goes to Qt's "bmp" writer; other extensions pass through in lower case.
    return lower == "dib" ? QByteArray("bmp") : lower;
}

QByteArray ExtensionOfPath(const CPathName& path) {
    CCharString extension = path.GetExtension().GetText();
    // Format names carry no dot, so ".png" becomes "png"; an empty extension stays empty.
    if (extension.GetLength() > 0 && extension[0] == '.')
        extension = extension.Mid(1);
    return QByteArray(extension.GetString());
}

} // namespace

int KitCodeOfReaderError(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return KIT_ERROR_CANNOT_OPEN;
    case QImageReader::UnsupportedFormatError:
        return KIT_ERROR_UNKNOWN_FORMAT;
    case QImageReader::InvalidDataError:
        return KIT_ERROR_BAD_DATA;
    case QImageReader::UnknownError:
        break;
    }
    return KIT_ERROR_FAILED;
}

int KitUnitsPerInch(QSize dotsPerMetre) {
    // The height counts only when the width is missing. The division truncates: 3780 per metre
    // gives 378000 / 3937 = 96, but 3779 gives 95. The 64-bit product keeps large resolutions from
    // overflowing.
    int x = dotsPerMetre.width() > 0 ? dotsPerMetre.width() : dotsPerMetre.height();
    if (x <= 0)
        return CRasterPicture::UNITS_PER_INCH;
    return static_cast<int>(int64_t{x} * 100 / kHundredthInchesPerMetre);
}

bool CImagingKitFilter::CheckFileType(const CPathName& path, bool& vector) const {
    vector = false;
    QImageReader reader;
    ReadFormatOf(reader, QString::fromLocal8Bit(path.GetOsText().GetString()));
    return reader.canRead();
}

bool CImagingKitFilter::IsExportTarget(const CCharString& extension) const {
    const QByteArray wanted = QByteArray(extension.GetString()).toLower();
    for (const char* offered : kKitExportExtensions) {
        // A place on the kit's list is not enough: the answer also depends on the writers Qt has
        // at run time, looked up under the mapped name.
        if (wanted == offered)
            return QImageWriter::supportedImageFormats().contains(KitWriterFormat(wanted));
    }
    return false;
}

int CImagingKitFilter::GetExportSourceForm(const CCharString&) const {
    return EXPORT_HELD;
}

bool CImagingKitFilter::ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const {
    picture.reset();
    const QString file = QString::fromStdString(path);
    QImageReader reader;
    ReadFormatOf(reader, file);
    if (!reader.canRead()) {
        code = KitCodeOfReaderError(reader.error());
        return false;
    }
    int rasterCode = 0;
    std::unique_ptr<CRasterPicture> raster = CRasterPicture::Read(file, rasterCode);
    // The kit takes the resolution the file states, which only a decoding gives.
    if (!raster || !raster->ReadResolution(rasterCode)) {
        // Only an excessive size counts as lack of memory; other failures after a successful
        // canRead are bad data. The caller's picture stays null, as it was reset on entry.
        code = rasterCode == PICTURE_CODE_TOO_LARGE ? KIT_ERROR_NO_MEMORY : KIT_ERROR_BAD_DATA;
        return false;
    }
    raster->SetUnitsPerInch(KitUnitsPerInch(raster->GetDotsPerMetre()));
    code = 0;
    picture = std::move(raster);
    return true;
}

int CImagingKitFilter::MessageOf(int code) const {
    return KitErrorMessage(code);
}

bool CImagingKitFilter::WriteImage(const QImage& image, const CPathName& path) const {
    return WriteImageAs(image, path, KitWriterFormat(ExtensionOfPath(path)));
}
