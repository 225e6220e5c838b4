#pragma once

#include "graphics/pictures/picture_filter.h"

// A picture filter of the tests: every file is a raster picture, nothing is exported; each test reads files its way.
class CRasterTestFilter : public CPictureFilter {
public:
    using CPictureFilter::CPictureFilter;
    bool CheckFileType(const CPathName&, bool& vector) const override {
        vector = false;
        return true;
    }
    bool IsExportTarget(const CCharString&) const override { return false; }
    int GetExportSourceForm(const CCharString&) const override { return 0; }
};
