#pragma once

#include "foundation/char_string.h"

#include <memory>
#include <string>

class CDevicePicture;
class CFileTypeEntry;
class CPathName;

// A picture filter object of the graphics manager: one per filter library that the filter lists name, serving
// every entry that names it. The platform's filters derive from it; the manager makes them through the factory it
// is given.
class CPictureFilter {
public:
    // How a picture for export is made: from a metafile, from the program's vector drawing, or held as an image.
    enum : int { EXPORT_METAFILE = 1, EXPORT_ENHANCED_METAFILE = 2, EXPORT_HELD = 3, EXPORT_HELD_SCALED = 4 };
    // The direction of the entry that made the filter.
    enum : int { DIRECTION_IMPORT = 1, DIRECTION_EXPORT = 2 };

    CPictureFilter(const CCharString& libraryName, int direction)
        : m_libraryName(libraryName), m_direction(direction) {}
    virtual ~CPictureFilter() = default;

    const CCharString& GetLibraryName() const { return m_libraryName; }
    int GetDirection() const { return m_direction; }

    // Whether the file holds a picture this filter reads; `vector` then tells whether it is a drawing.
    virtual bool CheckFileType(const CPathName& path, bool& vector) const = 0;
    // Whether pictures can be written with the extension (without its dot), and how they are made (EXPORT_*).
    virtual bool IsExportTarget(const CCharString& extension) const = 0;
    virtual int GetExportSourceForm(const CCharString& extension) const = 0;
    // Reads the picture of the file; false with the filter's failure code (image_stream_errors.h) when it cannot.
    // A filter that reads no files answers PICTURE_CODE_NO_READER.
    virtual bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const;
    // The message shown for a failure code of this filter; 0 for a code that has none.
    virtual int MessageOf(int code) const;

private:
    CCharString m_libraryName;
    int m_direction;
};

// Makes the filter object for a filter-list entry of the kind given (2
// ImageStream, 3 Imageman, 4 imaging kit, 5 native); null when the platform has none for it.
using PictureFilterFactory = std::unique_ptr<CPictureFilter> (*)(const CFileTypeEntry& entry, int kind, int direction);
