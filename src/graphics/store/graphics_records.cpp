// The document's graphics records: each entry's stored reference as one item, items back to back in records of
// type 6 of at most RECORD_CAPACITY bytes, little-endian:
//   u32 item length (these four bytes included), u16 + file alias, u16 + temp alias, the paragraph record's key,
//   [u16 0x0001, u16 L, u32 file states, L bytes of path], [u16 0x8001, ... the temp file], u32 0xFFFFFFFF.
#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "graphics/store/graphics_store.h"
#include "storage/record_ref.h"

#include <string>
#include <tuple>

namespace {

constexpr uint16_t kFilePart = 0x0001;
constexpr uint16_t kTempPart = 0x8001;
constexpr uint32_t kItemEnd = 0xFFFFFFFF;
// The length, both alias lengths and the end mark.
constexpr uint32_t kItemFrame = 12;

void Append16(std::string& out, uint16_t value) {
    unsigned char bytes[2];
    WriteLe16(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void Append32(std::string& out, uint32_t value) {
    unsigned char bytes[4];
    WriteLe32(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// A reader of one item that never reads past its end.
struct ItemReader {
    const unsigned char* at;
    const unsigned char* end;

    bool Has(uint32_t count) const { return static_cast<uint32_t>(end - at) >= count; }
    bool Read16(uint16_t& value) {
        if (!Has(2))
            return false;
        value = ReadLe16(at);
        at += 2;
        return true;
    }
    bool Read32(uint32_t& value) {
        if (!Has(4))
            return false;
        value = ReadLe32(at);
        at += 4;
        return true;
    }
    bool ReadText(uint32_t length, std::string& text) {
        if (!Has(length))
            return false;
        text.assign(reinterpret_cast<const char*>(at), length);
        at += length;
        return true;
    }
};

// One item read whole, before anything of it is taken.
struct ReadItem {
    std::string fileAlias;
    std::string tempAlias;
    std::string record;
    std::string file;
    std::string temp;
    uint32_t fileStates = 0;
    uint32_t tempStates = 0;
};

bool ReadOneItem(ItemReader reader, ReadItem& item) {
    uint16_t length = 0;
    if (!reader.Read16(length) || !reader.ReadText(length, item.fileAlias) || !reader.Read16(length) ||
        !reader.ReadText(length, item.tempAlias))
        return false;
    const char* key = reinterpret_cast<const char*>(reader.at);
    uint32_t left = static_cast<uint32_t>(reader.end - reader.at);
    CRecordRefText parsed;
    if (!ParseRecordRef(key, left, parsed))
        return false;
    item.record.assign(reinterpret_cast<const char*>(reader.at),
                       static_cast<size_t>(key - reinterpret_cast<const char*>(reader.at)));
    reader.at = reinterpret_cast<const unsigned char*>(key);
    for (;;) {
        uint16_t tag = 0;
        uint16_t partLength = 0;
        if (!reader.Read16(tag) || !reader.Read16(partLength))
            return false;
        if (tag == 0xFFFF && partLength == 0xFFFF)
            return reader.at == reader.end;
        uint32_t states = 0;
        std::string path;
        if (!reader.Read32(states) || !reader.ReadText(partLength, path))
            return false;
        if ((tag & 0x7FFF) != kFilePart)
            continue;
        const bool temp = (tag & 0x8000) != 0;
        (temp ? item.tempStates : item.fileStates) = states;
        (temp ? item.temp : item.file) = path;
    }
}

} // namespace

bool CGraphicsStore::WriteItem(CGraphicEntry& entry, CByteBuffer& out, uint32_t capacity, uint32_t& size, bool keep) {
    size = 0;
    const CGraphicFileRef* reference = entry.GetSlot(GRAPHIC_SLOT_STORED);
    if (!reference || (reference->file.empty() && reference->temp.empty()))
        return false;
    // The frames of an editor's copy of a part of the document are saved with the part it is copied back into.
    if (m_queries && !entry.record.empty() && m_queries->RecordIsSuppressed(entry.record.c_str()))
        return false;
    const std::string file = WrittenPath(entry, reference->file, reference->fileWritten, false);
    const std::string temp = WrittenPath(entry, reference->temp, reference->tempWritten, true);
    uint32_t fileStates = reference->fileStates | FILE_STATE_PRESENT;
    uint32_t tempStates = reference->tempStates | FILE_STATE_PRESENT;
    if (entry.relativeFlags & 1)
        fileStates |= FILE_STATE_RELATIVE;
    if (entry.relativeFlags & 2)
        tempStates |= FILE_STATE_RELATIVE;
    std::string item;
    Append32(item, 0);
    Append16(item, static_cast<uint16_t>(entry.fileAlias.size()));
    item += entry.fileAlias;
    Append16(item, static_cast<uint16_t>(entry.tempAlias.size()));
    item += entry.tempAlias;
    item += entry.record;
    for (const auto& [tag, path, states] :
         {std::tuple{kFilePart, &file, fileStates}, std::tuple{kTempPart, &temp, tempStates}}) {
        if (path->empty() || path->size() > 0xFFFF)
            continue;
        Append16(item, tag);
        Append16(item, static_cast<uint16_t>(path->size()));
        Append32(item, states);
        item += *path;
    }
    Append32(item, kItemEnd);
    size = static_cast<uint32_t>(item.size());
    WriteLe32(size, reinterpret_cast<unsigned char*>(item.data()));
    if (size >= capacity)
        return false;
    out.Append(item.data(), static_cast<int>(item.size()));
    if (keep)
        entry.CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_WRITTEN);
    return true;
}

bool CGraphicsStore::WriteRecords(CByteBuffer& out, int& resume, uint32_t /*version*/, bool keep) {
    if (resume == 0 && keep) {
        for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
            GetEntry(handle)->ClearSlot(GRAPHIC_SLOT_WRITTEN);
    }
    out.Put(nullptr, 0, CByteBuffer::PUT_REPLACE);
    out.Reserve(RECORD_CAPACITY);
    uint32_t used = 0;
    for (int handle = NextHandle(resume); handle; handle = NextHandle(handle)) {
        uint32_t size = 0;
        if (WriteItem(*GetEntry(handle), out, RECORD_CAPACITY - used, size, keep)) {
            used += size;
        } else if (size > 0 && used > 0) {
            // The item goes whole into the next record.
            break;
        }
        // An item too large for any record is passed over rather than ending the stream.
        resume = handle;
    }
    return used > 0;
}

bool CGraphicsStore::ReadRecord(const CByteBuffer& buffer, uint32_t version) {
    if (version <= RECORD_OLDEST_REFUSED)
        return false;
    const bool modified = m_modified;
    const unsigned char* at = buffer.GetData();
    const unsigned char* end = at + buffer.GetLength();
    while (at && end - at >= 4) {
        const uint32_t length = ReadLe32(at);
        ReadItem item;
        // An item whose lengths run past the record, or that ends badly, refuses the record's rest: its bytes
        // cannot be trusted to say where the next item begins.
        if (length < kItemFrame || length > static_cast<uint32_t>(end - at) || ReadLe32(at + length - 4) != kItemEnd ||
            !ReadOneItem(ItemReader{at + 4, at + length}, item) || (item.file.empty() && item.temp.empty()))
            break;
        at += length;
        const uint32_t previous = m_mode;
        m_mode = (m_mode & 0xFFFF0000) | GRAPHIC_SLOT_STORED;
        const int handle = AddFilePair(item.file, item.fileStates & ~FILE_STATE_RELATIVE, item.temp,
                                       item.tempStates & ~FILE_STATE_RELATIVE, m_mode, item.fileAlias.c_str(),
                                       item.tempAlias.c_str(), false);
        m_mode = previous;
        if (CGraphicEntry* entry = GetEntry(handle)) {
            entry->record = item.record;
            entry->pending = false;
            if (item.fileStates & FILE_STATE_RELATIVE)
                entry->relativeFlags |= 1;
            if (item.tempStates & FILE_STATE_RELATIVE)
                entry->relativeFlags |= 2;
            entry->CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_WRITTEN);
            entry->CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_TYPESET);
        }
    }
    m_modified = modified;
    return true;
}

bool CGraphicsStore::ReadChunk(const CByteBuffer& buffer, int /*index*/, int version) {
    // A damaged record does not stop the others from loading; a refused version ends the reading.
    return ReadRecord(buffer, static_cast<uint32_t>(version));
}

bool CGraphicsStore::WriteChunk(CByteBuffer& buffer, int index, int version, bool keep) {
    if (index == 0)
        m_writeResume = 0;
    if (WriteRecords(buffer, m_writeResume, static_cast<uint32_t>(version), keep))
        return true;
    m_modified = false;
    return false;
}
