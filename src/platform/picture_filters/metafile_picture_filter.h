#pragma once

#include "graphics/pictures/picture_filter.h"

#include <QByteArray>

// The built-in filter of old metafiles (the native entry "WMFInternal"): plain, placeable and enhanced metafile
// files, read into SVG drawings, Windows metafiles through libwmf and enhanced ones through libemf2svg. It writes
// none: where a metafile would be written the program writes SVG.
class CNativeMetafileFilter : public CPictureFilter {
public:
    // The largest metafile file read.
    static constexpr qint64 MAX_FILE_BYTES = qint64{64} << 20;

    using CPictureFilter::CPictureFilter;

    bool CheckFileType(const CPathName& path, bool& vector) const override;
    bool IsExportTarget(const CCharString&) const override { return false; }
    int GetExportSourceForm(const CCharString&) const override { return 0; }
    // A file that is no metafile, whose records run past its end or that gives no drawing answers
    // PICTURE_CODE_NOT_RECOGNISED.
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override;
};

// The metafile of the bytes as an SVG drawing; empty when the converter makes none. Windows metafiles also give
// the extent their records cover (plain ones have no other).
QByteArray WindowsMetafileToSvg(const QByteArray& bytes, int32_t& width, int32_t& height);
QByteArray EnhancedMetafileToSvg(const QByteArray& bytes);
