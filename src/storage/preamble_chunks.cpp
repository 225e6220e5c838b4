#include "foundation/byte_order.h"
#include "storage/preamble.h"

// The preamble as a chunk stream of typed records: chunk 0 begins with the two words; then one item per slot in slot
// order, {slot index, type, byte count, data}, all integers 32-bit little-endian. An item's data may be split over
// chunks: the next chunk continues it with an item of the same slot and type.

namespace {

// Integers and lengths go whole into a chunk; every other item is bytes that may be split.
bool IsSplittable(int type) {
    return type != CPreamble::TYPE_EMPTY && type != CPreamble::TYPE_INTEGER && type != CPreamble::TYPE_LENGTH;
}

void AppendLe32(CByteBuffer& buffer, uint32_t value) {
    unsigned char bytes[4];
    WriteLe32(value, bytes);
    buffer.Append(bytes, 4);
}

} // namespace

std::string CPreamble::ItemData(const Slot& slot) const {
    switch (StoredType(slot)) {
    case TYPE_RAW:
        return slot.raw;
    case TYPE_BYTE_BUFFER:
        return std::string(reinterpret_cast<const char*>(slot.buffer.GetData()), slot.buffer.GetLength());
    case TYPE_CLASS_RECORD: {
        CByteBuffer serialized;
        slot.record->Serialize(serialized);
        return std::string(reinterpret_cast<const char*>(serialized.GetData()), serialized.GetLength());
    }
    case TYPE_TEXT:
        return slot.text;
    case TYPE_INTEGER:
    case TYPE_LENGTH: {
        unsigned char bytes[4];
        WriteLe32(static_cast<uint32_t>(slot.length), bytes);
        return std::string(reinterpret_cast<const char*>(bytes), 4);
    }
    case TYPE_LINK_LIST: {
        const CCharString joined = slot.links->Join();
        return std::string(joined.GetString(), static_cast<size_t>(joined.GetLength()));
    }
    default:
        return std::string();
    }
}

bool CPreamble::WriteChunk(CByteBuffer& buffer, ChunkCursor& cursor) const {
    buffer.SetLength(0);
    if (cursor.slot < 0 || cursor.slot >= SLOT_COUNT)
        return false;
    if (cursor.slot == 0 && cursor.offset == 0) {
        AppendLe32(buffer, static_cast<uint32_t>(m_flags));
        AppendLe32(buffer, static_cast<uint32_t>(m_secondWord));
    }
    while (cursor.slot < SLOT_COUNT && buffer.GetLength() < ITEM_ROOM) {
        const Slot& slot = m_slots[cursor.slot];
        const int type = StoredType(slot);
        const std::string data = ItemData(slot);
        const uint32_t left = static_cast<uint32_t>(data.size()) - cursor.offset;
        const uint32_t room = CHUNK_BYTES - buffer.GetLength() - ITEM_HEAD;
        uint32_t count = left;
        if (left > room) {
            // An integer goes whole into the next chunk; bytes fill this one and continue in the next.
            if (!IsSplittable(type))
                break;
            count = room;
        }
        AppendLe32(buffer, static_cast<uint32_t>(cursor.slot));
        AppendLe32(buffer, static_cast<uint32_t>(type));
        AppendLe32(buffer, count);
        buffer.Append(data.data() + cursor.offset, static_cast<int>(count));
        cursor.offset += count;
        if (cursor.offset < data.size())
            break;
        ++cursor.slot;
        cursor.offset = 0;
    }
    return true;
}

bool CPreamble::ReadChunk(const CByteBuffer& buffer, int index) {
    const unsigned char* bytes = buffer.GetData();
    const uint32_t length = buffer.GetLength();
    uint32_t at = 0;
    if (index == 0) {
        Clear();
        m_dirty = false;
        m_lastItemSlot = -1;
        m_itemBytes.clear();
        if (length < WORDS_HEAD)
            return false;
        m_flags = static_cast<int>(ReadLe32(bytes));
        m_secondWord = static_cast<int>(ReadLe32(bytes + 4));
        at = WORDS_HEAD;
    }
    while (length - at >= ITEM_HEAD) {
        const uint32_t slot = ReadLe32(bytes + at);
        const int type = static_cast<int>(ReadLe32(bytes + at + 4));
        const uint32_t count = ReadLe32(bytes + at + 8);
        at += ITEM_HEAD;
        // A slot outside the preamble or data running past the chunk: the chunk is not one of ours.
        if (slot >= SLOT_COUNT || count > length - at)
            return false;
        ReadItem(static_cast<int>(slot), type, bytes + at, count);
        at += count;
    }
    return true;
}

bool CPreamble::ReadItem(int index, int type, const unsigned char* data, uint32_t count) {
    const bool continues = index == m_lastItemSlot && type == m_lastItemType;
    m_lastItemSlot = index;
    m_lastItemType = type;
    Slot& slot = m_slots[index];
    if (!continues) {
        slot = Slot();
        m_itemBytes.clear();
    }
    const auto* text = reinterpret_cast<const char*>(data);
    switch (type) {
    case TYPE_RAW:
        slot.hasRaw = true;
        slot.raw.append(text, count);
        slot.length = static_cast<int>(slot.raw.size());
        return true;
    case TYPE_TEXT:
        slot.type = TYPE_TEXT;
        slot.text.append(text, count);
        slot.length = static_cast<int>(slot.text.size());
        return true;
    case TYPE_BYTE_BUFFER:
        slot.type = TYPE_BYTE_BUFFER;
        slot.buffer.Append(data, static_cast<int>(count));
        return true;
    case TYPE_INTEGER:
    case TYPE_LENGTH:
        if (count < 4)
            return false;
        slot.type = type;
        slot.length = static_cast<int>(ReadLe32(data));
        return true;
    case TYPE_CLASS_RECORD: {
        // Taken again from all its bytes so far: a record split over chunks stands once its last part is in.
        m_itemBytes.append(text, count);
        auto record = std::make_unique<CDocClassRecord>();
        const bool whole = record->Deserialize(reinterpret_cast<const unsigned char*>(m_itemBytes.data()),
                                               static_cast<uint32_t>(m_itemBytes.size()));
        slot.type = whole ? TYPE_CLASS_RECORD : TYPE_EMPTY;
        slot.record = whole ? std::move(record) : nullptr;
        return whole;
    }
    case TYPE_LINK_LIST:
        m_itemBytes.append(text, count);
        slot.type = TYPE_LINK_LIST;
        slot.links = std::make_unique<CPreambleLinkList>(
            CPreambleLinkList::Parse(m_itemBytes.data(), static_cast<int>(m_itemBytes.size())));
        return true;
    default:
        return false;
    }
}
