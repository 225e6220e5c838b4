#pragma once

#include "platform/picture_filters/image_picture_filter.h"

#include <QImageReader>
#include <QSize>

// The filter of the filter lists' imaging-kit entries: raster pictures read and written through Qt's image readers
// and writers, their resolution taken as the kit takes it, and their failures answered as the kit's error codes,
// whose table gives the messages.
class CImagingKitFilter : public CImagePictureFilter {
public:
    using CImagePictureFilter::CImagePictureFilter;

    bool CheckFileType(const CPathName& path, bool& vector) const override;
    // The kit's formats that Qt writes: BMP (also as ".dib"), JPEG and PNG; Qt writes no GIF.
    bool IsExportTarget(const CCharString& extension) const override;
    int GetExportSourceForm(const CCharString& extension) const override;
    // Failure codes are the kit's (kit_errors.h).
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override;
    int MessageOf(int code) const override;
    bool WriteImage(const QImage& image, const CPathName& path) const override;
};

// The kit's error code for a failure of Qt's image reader.
int KitCodeOfReaderError(QImageReader::ImageReaderError error);

// Units per inch of a resolution given per metre on each axis, as the kit converts it: an axis without one takes
// the other's; without either, a screen pixel is the unit.
int KitUnitsPerInch(QSize dotsPerMetre);
