#pragma once

#include "foundation/char_string.h"
#include "platform/fonts/char_extents.h"
#include "platform/fonts/code_hash.h"

#include <cstdint>
#include <string_view>
#include <vector>

// One code table of the code-table file: for a character code, the face entry, glyph code and design extents to
// draw it with.
class CCharCodeTable {
public:
    // Face entry flags.
    enum : uint32_t { FACE_NARROW_OUTPUT = 0x1, FACE_ITALIC_FROM_STYLE = 0x2 };

    struct FaceEntry {
        uint16_t id = 0;
        // Empty: the current face stays.
        CCharString name;
        uint16_t designAscent = 0;
        uint16_t designDescent = 0;
        uint8_t charset = 0;
        uint32_t flags = 0;
    };
    struct CodeEntry {
        uint16_t faceId = 0;
        uint16_t glyph = 0;
        uint16_t triple = 0;
    };

    // Reads a table (its bytes without the length before them). Entry 0, built in, is the system's ANSI character
    // set with no face. What lies beyond the table's end stays absent.
    CCharCodeTable(std::string_view table, int defaultCharset, int ansiCharset);

    const CodeEntry* FindCode(uint16_t code) const { return m_codes.Find(code); }
    // The face entry of an id; null when the table has none.
    const FaceEntry* FindFace(uint16_t id) const;
    // The entry's extents; zeros when its triple index lies beyond the table's triples.
    CCharExtents GetExtents(const CodeEntry& entry) const;
    int GetBucketCount() const { return m_codes.GetBucketCount(); }
    int GetDefaultCharset() const { return m_defaultCharset; }

private:
    std::vector<FaceEntry> m_faces;
    std::vector<CCharExtents> m_triples;
    CCodeHash<CodeEntry> m_codes;
    int m_defaultCharset;
};
