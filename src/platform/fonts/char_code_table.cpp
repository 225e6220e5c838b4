/*
 * Builds a table of faces, character codes and extents from big-endian bytes. The constructor
 * reads the faces, then the codes, then the extents triples, because each part begins where the
 * one before ends; when the data run out it stops and keeps the entries read so far. A code entry
 * refers to its extents by an index into m_triples, which GetExtents resolves.
 */
#include "platform/fonts/char_code_table.h"

#include "platform/fonts/big_endian_reader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t CODE_ENTRY_SIZE = 8;

// A face entry; false when the table ends before the entry does.
bool ReadFaceEntry(CBigEndianReader& reader, CCharCodeTable::FaceEntry& entry) {
    uint32_t id = 0;
    std::string_view name;
    if (!reader.Read16(id) || !reader.ReadTerminated(name))
        return false;
    entry.id = static_cast<uint16_t>(id);
    entry.name = CCharString(name.data(), static_cast<int>(name.size()));
    // An entry with an empty name ends here; reading metrics for it would take the bytes of the
    // next entry.
    if (name.empty())
        return true;
    uint32_t ascent = 0;
    uint32_t descent = 0;
    uint32_t charset = 0;
    uint32_t flags = 0;
    if (!reader.Read16(ascent) || !reader.Read16(descent) || !reader.Read16(charset) || !reader.Read32(flags))
        return false;
    entry.designAscent = static_cast<uint16_t>(ascent);
    entry.designDescent = static_cast<uint16_t>(descent);
    entry.charset = static_cast<uint8_t>(charset);
    entry.flags = flags;
    return true;
}

} // namespace

CCharCodeTable::CCharCodeTable(std::string_view table, int defaultCharset, int ansiCharset)
    : m_codes(0), m_defaultCharset(defaultCharset) {
    FaceEntry builtIn;
    builtIn.charset = static_cast<uint8_t>(ansiCharset);
    m_faces.push_back(builtIn);

    CBigEndianReader reader(table);
    uint32_t faceCount = 0;
    reader.Read16(faceCount);
    for (uint32_t i = 0; i < faceCount; ++i) {
        FaceEntry entry;
        // The codes can be found only after the last face, so a broken face entry leaves codes and
        // triples empty.
        if (!ReadFaceEntry(reader, entry))
            return;
        m_faces.push_back(std::move(entry));
    }

    uint32_t codeCount = 0;
    if (!reader.Read16(codeCount) || codeCount == 0)
        return;
    // The count is cut to the whole entries present: 100 announced with 50 bytes left gives 50 / 8
    // = 6.
    const uint32_t fitting = std::min<uint32_t>(codeCount, reader.Remaining() / CODE_ENTRY_SIZE);
    CCodeHash<CodeEntry> codes(static_cast<int>(fitting));
    for (uint32_t i = 0; i < fitting; ++i) {
        uint32_t words[4] = {};
        for (uint32_t& word : words)
            reader.Read16(word);
        codes.Add(static_cast<uint16_t>(words[0]),
                  {static_cast<uint16_t>(words[1]), static_cast<uint16_t>(words[2]), static_cast<uint16_t>(words[3])});
    }
    m_codes = std::move(codes);
    // After a cut list any bytes left are part of a code entry, not the start of the triples.
    if (fitting < codeCount)
        return;
    ReadExtentsTriples(reader, m_triples);
}

// The first match wins, so the built-in face goes before a face of the table with the same id.
const CCharCodeTable::FaceEntry* CCharCodeTable::FindFace(uint16_t id) const {
    for (const FaceEntry& face : m_faces)
        if (face.id == id)
            return &face;
    return nullptr;
}

CCharExtents CCharCodeTable::GetExtents(const CodeEntry& entry) const {
    // The index comes from the data and can lie past the triples, for example when the table was
    // cut short; default extents are given then.
    return entry.triple < m_triples.size() ? m_triples[entry.triple] : CCharExtents{};
}
