/*
 * Decodes one metrics record in a single forward pass over big-endian fields. The constructor
 * reads the ascent, descent, face name, code and index pairs and extents triples in that order,
 * since each part starts where the one before it ends. A lookup then takes two steps, from code to
 * index and from index to triple.
 */
#include "platform/fonts/font_metric_table.h"

#include "platform/fonts/big_endian_reader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t METRIC_CODE_ENTRY_SIZE = 4;

} // namespace

CFontMetricTable::CFontMetricTable(std::string_view record) : m_codes(0) {
    CBigEndianReader reader(record);
    uint32_t value = 0;
    reader.Read16(value); // not used
    reader.Read16(value);
    m_designAscent = static_cast<uint16_t>(value);
    reader.Read16(value);
    m_designDescent = static_cast<uint16_t>(value);
    uint32_t nameLength = 0;
    std::string_view name;
    if (reader.Read8(nameLength) && reader.ReadText(nameLength, name))
        m_faceName = CCharString(name.data(), static_cast<int>(name.size()));

    uint32_t codeCount = 0;
    reader.Read16(codeCount);
    // A count that claims more than the record holds is cut to what is there.
    const uint32_t fitting = std::min<uint32_t>(codeCount, reader.Remaining() / METRIC_CODE_ENTRY_SIZE);
    // With 22 bytes left and a count of 10, 22 / 4 gives 5 pairs to read.
    CCodeHash<uint16_t> codes(static_cast<int>(fitting));
    for (uint32_t i = 0; i < fitting; ++i) {
        uint32_t code = 0;
        uint32_t index = 0;
        reader.Read16(code);
        reader.Read16(index);
        codes.Add(static_cast<uint16_t>(code), static_cast<uint16_t>(index));
    }
    m_codes = std::move(codes);
    // When the pairs are cut short no triples can follow them: the codes read so far are still
    // found, with zero extents.
    if (fitting < codeCount)
        return;

    ReadExtentsTriples(reader, m_triples);
}

bool CFontMetricTable::FindExtents(uint16_t code, CCharExtents& extents) const {
    extents = {};
    const uint16_t* index = m_codes.Find(code);
    if (index == nullptr)
        return false;
    // An index past the triples still counts as found and leaves the zeros set above.
    if (*index < m_triples.size())
        extents = m_triples[*index];
    return true;
}
