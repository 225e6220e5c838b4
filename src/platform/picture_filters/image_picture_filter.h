#pragma once

#include "graphics/pictures/picture_filter.h"

#include <QImage>
#include <memory>

class CFileTypeEntry;
class CGraphicsManager;
class CPathName;

// The picture filter over Qt's image readers and writers and the program's own vector drawing (SVG): the filter of
// the native entries "QtImage" and "QtSvg" of the filter lists.
class CImagePictureFilter : public CPictureFilter {
public:
    using CPictureFilter::CPictureFilter;

    bool CheckFileType(const CPathName& path, bool& vector) const override;
    // The formats Qt's image writers write, SVG, and for the drawing's entries PDF (drawing_pdf.h).
    bool IsExportTarget(const CCharString& extension) const override;
    int GetExportSourceForm(const CCharString& extension) const override;
    // Raster files through Qt's image readers, SVG drawings through QtSvg.
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override;
    // Writes the image to the file in the format that the path's extension names; false when nothing was written.
    virtual bool WriteImage(const QImage& image, const CPathName& path) const;

protected:
    // Writes the image in the format (as Qt's image writers name it) whole, or leaves the file as it was.
    static bool WriteImageAs(const QImage& image, const CPathName& path, const QByteArray& format);
};

// The graphics manager's factory of the platform's picture filters: for the native entries, the Qt filter for those
// that name it, Poppler's for PDF, Ghostscript's for EPS and PostScript and the metafile filter for old metafiles;
// the imaging-kit filter for the kit's entries; none for the rest.
std::unique_ptr<CPictureFilter> MakeImagePictureFilter(const CFileTypeEntry& entry, int kind, int direction);

// Writes the image through the manager's export filter of the path's extension; false without one or when nothing
// was written.
bool WritePictureImage(const CGraphicsManager& manager, const QImage& image, const CPathName& path);
