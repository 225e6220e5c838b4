#pragma once

#include "app/graphics_manager.h"

// The graphics manager over Qt's image readers and writers: every format Qt reads is an import filter; the export
// filters are the program's own vector drawing (SVG) and every format Qt writes, whose pictures are held as images.
class CImageGraphicsManager : public CGraphicsManager {
public:
    CImageGraphicsManager();

    const CFileTypeList& GetImportFilters() const override { return m_importFilters; }
    const CFileTypeList& GetExportFilters() const override { return m_exportFilters; }
    bool CheckFileType(const CPathName& path, bool& vector) const override;
    bool CanExport(const CFileTypeEntry& filter) const override;
    int GetExportKind(const CFileTypeEntry& filter) const override;
    bool WriteImage(const QImage& image, const CPathName& path) const override;

private:
    CFileTypeList m_importFilters;
    CFileTypeList m_exportFilters;
};
