#pragma once

#include "foundation/char_string.h"
#include "platform/fonts/char_extents.h"
#include "platform/fonts/code_hash.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The design metrics of one face, a record of the metrics file: its design ascent and descent and the extents of
// its glyphs by character code.
class CFontMetricTable {
public:
    // Reads a record (its bytes without the length before them). A record shorter than its counts claim gives the
    // entries read before its end.
    explicit CFontMetricTable(std::string_view record);

    const CCharString& GetFaceName() const { return m_faceName; }
    uint16_t GetDesignAscent() const { return m_designAscent; }
    uint16_t GetDesignDescent() const { return m_designDescent; }
    int GetBucketCount() const { return m_codes.GetBucketCount(); }
    // The extents of a code; false (and zeros) when the table has none for it.
    bool FindExtents(uint16_t code, CCharExtents& extents) const;

private:
    CCharString m_faceName;
    uint16_t m_designAscent = 0;
    uint16_t m_designDescent = 0;
    std::vector<CCharExtents> m_triples;
    // Triple index by code.
    CCodeHash<uint16_t> m_codes;
};
