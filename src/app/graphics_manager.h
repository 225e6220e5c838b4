#pragma once

#include "foundation/file_type_list.h"

#include <QImage>
#include <memory>

// The picture services of the frames and graphics layer that the shell and the view use: the picture filters, the
// file-type check of a picture file and the writing of pictures to files. The application makes the one instance
// and deletes it; while there is none, the commands that import and export pictures are not offered and a bitmap
// picture of document content is not made.
class CGraphicsManager {
public:
    // How the picture for an export filter is made: from a metafile, from an enhanced metafile (the program's vector
    // drawing), or held by the manager as an image (3 and 4).
    enum : int { EXPORT_METAFILE = 1, EXPORT_ENHANCED_METAFILE = 2, EXPORT_HELD = 3, EXPORT_HELD_SCALED = 4 };

    virtual ~CGraphicsManager() = default;

    // The filters of pictures read and written: field 1 the name, field 5 the extension with its dot.
    virtual const CFileTypeList& GetImportFilters() const = 0;
    virtual const CFileTypeList& GetExportFilters() const = 0;
    // Whether the file holds a picture the manager reads; `vector` then tells whether it is a drawing.
    virtual bool CheckFileType(const CPathName& path, bool& vector) const = 0;
    // Whether an export filter can be written, and how its picture is made (EXPORT_*).
    virtual bool CanExport(const CFileTypeEntry& filter) const = 0;
    virtual int GetExportKind(const CFileTypeEntry& filter) const = 0;
    // Writes the image to the file in the format that the path's extension names; false when nothing was written.
    virtual bool WriteImage(const QImage& image, const CPathName& path) const = 0;
};

extern std::unique_ptr<CGraphicsManager> g_GraphicsManager;
