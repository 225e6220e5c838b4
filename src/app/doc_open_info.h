#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <cstdint>

// What a document is about to be opened or made from: the file, the type that reads it, how it came, and once read
// the filter that saves it. The application holds one pending record that the opening roads fill; each document
// keeps its own copy for its whole life.
class CDocOpenInfo {
public:
    enum : uint32_t {
        FLAG_URL = 0x01,         // came from a web address; m_path is the local copy
        FLAG_AS_SUFFIX = 0x08,   // the path carried " as .ext"; m_strAsExtension decides the type
        FLAG_URL_PACKAGE = 0x31, // a package of the store program reached through a web address
        FLAG_PACKAGE = 0x40,     // a package of the store program; m_packedDocPath is the unpacked file
        FLAG_PREPARED = 0x80,    // the caller prepared the record
    };

    CDocOpenInfo() = default;
    CDocOpenInfo(const CDocOpenInfo& other) = default;
    CDocOpenInfo& operator=(const CDocOpenInfo& other) = default;
    void Assign(const CDocOpenInfo& other) { *this = other; }
    void Clear() { *this = CDocOpenInfo(); }
    // The file the LaTeX is read from: the unpacked file of a package when there is one, else m_path.
    const CPathName& GetSourcePath() const;
    // Field by field, paths by their text.
    bool operator==(const CDocOpenInfo& other) const;

    CCharString m_strTypeName;    // field 2 of the chosen file type: the style filter library that reads it
    CCharString m_strSaveFilter;  // the filter that saves it; empty: only Save As can
    CCharString m_strAsExtension; // the extension of an " as " suffix
    CCharString m_strStyleField;  // field 4 of the chosen file type
    uint32_t m_nFlags = 0;
    CPathName m_path;
    CPathName m_packedDocPath;
};
