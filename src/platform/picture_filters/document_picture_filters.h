#pragma once

#include "graphics/pictures/picture_filter.h"

// The import filters of page descriptions: PDF files through Poppler (their first page), and EPS and PostScript
// files converted by Ghostscript into a PDF in the temporary folder, then read as one.
class CPdfPictureFilter : public CPictureFilter {
public:
    using CPictureFilter::CPictureFilter;

    bool CheckFileType(const CPathName& path, bool& vector) const override;
    bool IsExportTarget(const CCharString&) const override { return false; }
    int GetExportSourceForm(const CCharString&) const override { return 0; }
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override;
};

class CPostScriptPictureFilter : public CPictureFilter {
public:
    // Ghostscript is stopped after this long: a PostScript file is a program and may never end.
    static constexpr int TIME_LIMIT_MS = 30000;

    CPostScriptPictureFilter(const CCharString& libraryName, int direction, int timeLimitMs = TIME_LIMIT_MS)
        : CPictureFilter(libraryName, direction), m_timeLimitMs(timeLimitMs) {}

    bool CheckFileType(const CPathName& path, bool& vector) const override;
    bool IsExportTarget(const CCharString&) const override { return false; }
    int GetExportSourceForm(const CCharString&) const override { return 0; }
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override;

private:
    int m_timeLimitMs;
};
