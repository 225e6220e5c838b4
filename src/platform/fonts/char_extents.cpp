/*
 * Turns big-endian 16-bit values into signed extents, so 0xFFFE becomes -2; a triple is appended
 * only after its three values were read, and a cut-off one is dropped.
 */
#include "platform/fonts/char_extents.h"

#include "platform/fonts/big_endian_reader.h"

void ReadExtentsTriples(CBigEndianReader& reader, std::vector<CCharExtents>& triples) {
    uint32_t count = 0;
    reader.Read16(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t values[3] = {};
        if (!reader.Read16(values[0]) || !reader.Read16(values[1]) || !reader.Read16(values[2]))
            return;
        triples.push_back(
            {static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]), static_cast<int16_t>(values[2])});
    }
}
