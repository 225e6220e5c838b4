/*
 * Stores typed values in numbered slots and hands them out again by type. A setter checks its
 * arguments, empties the slot and then fills it, so a refused call leaves the old value. Raw bytes
 * sit beside the typed value under their own mark, and StoredType decides which of the two GetSlot
 * reports. Most changes set the dirty mark, but TYPE_CLEAR, SetSlotRaw, Clear and SetSecondWord do
 * not.
 */
#include "storage/preamble.h"

#include <cstring>

CPreamble::CPreamble() {
    Clear();
}

CPreamble::~CPreamble() = default;

bool CPreamble::SetSlot(int index, const void* value, int length, int type) {
    if (!IsSlot(index))
        return false;
    Slot& slot = m_slots[index];
    switch (type) {
    case TYPE_RAW:
    case TYPE_TEXT:
        if (length < 0 || (length > 0 && !value))
            return false;
        break;
    case TYPE_CLEAR:
    case TYPE_INTEGER:
    case TYPE_LENGTH:
        break;
    default:
        return false;
    }
    // The old contents are freed before the new bytes are copied, so value must not point into
    // this same slot, as a pointer from GetSlot would.
    slot = Slot();
    if (type == TYPE_CLEAR)
        return true;
    const auto* bytes = static_cast<const char*>(value);
    if (type == TYPE_RAW) {
        slot.hasRaw = true;
        slot.raw.assign(bytes ? bytes : "", static_cast<size_t>(length));
        slot.length = length;
    } else {
        // For TYPE_INTEGER and TYPE_LENGTH the length is itself the value, so it may be negative
        // and the value pointer is ignored.
        slot.type = type;
        slot.length = length;
        if (type == TYPE_TEXT)
            slot.text.assign(bytes ? bytes : "", static_cast<size_t>(length));
    }
    m_dirty = true;
    return true;
}

bool CPreamble::SetSlot(int index, const CByteBuffer& buffer) {
    if (!IsSlot(index))
        return false;
    m_slots[index] = Slot();
    m_slots[index].type = TYPE_BYTE_BUFFER;
    m_slots[index].buffer = buffer;
    m_dirty = true;
    return true;
}

// The record is taken by value, so it is deleted when the index is refused.
bool CPreamble::SetSlot(int index, std::unique_ptr<CDocClassRecord> record) {
    if (!IsSlot(index) || !record)
        return false;
    m_slots[index] = Slot();
    m_slots[index].type = TYPE_CLASS_RECORD;
    m_slots[index].record = std::move(record);
    m_dirty = true;
    return true;
}

bool CPreamble::SetSlot(int index, CPreambleLinkList links) {
    if (!IsSlot(index))
        return false;
    m_slots[index] = Slot();
    m_slots[index].type = TYPE_LINK_LIST;
    m_slots[index].links = std::make_unique<CPreambleLinkList>(std::move(links));
    m_dirty = true;
    return true;
}

// The type tells what value must be cast to. The pointer belongs to the slot and holds only until
// the slot changes; on failure the outputs are null, 0 and TYPE_EMPTY.
bool CPreamble::GetSlot(int index, const void*& value, int& length, int& type) const {
    value = nullptr;
    length = 0;
    type = GetSlotType(index);
    if (type == TYPE_EMPTY)
        return false;
    const Slot& slot = m_slots[index];
    switch (type) {
    case TYPE_RAW:
        value = slot.raw.data();
        length = static_cast<int>(slot.raw.size());
        break;
    case TYPE_TEXT:
        value = slot.text.data();
        length = static_cast<int>(slot.text.size());
        break;
    case TYPE_BYTE_BUFFER:
        value = &slot.buffer;
        break;
    case TYPE_CLASS_RECORD:
        value = slot.record.get();
        break;
    case TYPE_LINK_LIST:
        value = slot.links.get();
        break;
    default:
        length = slot.length;
        break;
    }
    return true;
}

// An index out of range answers the same as an empty slot.
int CPreamble::GetSlotType(int index) const {
    return IsSlot(index) ? StoredType(m_slots[index]) : TYPE_EMPTY;
}

int CPreamble::GetCloseStatus() const {
    const Slot& slot = m_slots[SLOT_CLOSE_STATUS];
    return slot.type == TYPE_LENGTH ? slot.length : 0;
}

bool CPreamble::GetSlotRawText(int index, CCharString& text) const {
    if (!IsSlot(index) || !m_slots[index].hasRaw)
        return false;
    const std::string& raw = m_slots[index].raw;
    text = CCharString(raw.data(), static_cast<int>(raw.size()));
    return true;
}

bool CPreamble::GetSlotString(int index, CCharString& text) const {
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    if (!GetSlot(index, value, length, type) || (type != TYPE_TEXT && type != TYPE_RAW))
        return false;
    const char* bytes = static_cast<const char*>(value);
    // Five bytes "ab", NUL, "cd" give the text "ab"; the length bounds the search when there is no
    // NUL.
    text = CCharString(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(length))));
    return true;
}

bool CPreamble::GetSlotText(int index, char* buffer, int capacity) const {
    if (!IsSlot(index) || !m_slots[index].hasRaw || !buffer)
        return false;
    const std::string& raw = m_slots[index].raw;
    // Five bytes need a capacity of at least 6 for the NUL. The signed 64-bit comparison also
    // makes a negative capacity fail instead of turning into a huge unsigned one.
    if (static_cast<int64_t>(raw.size()) >= capacity)
        return false;
    memcpy(buffer, raw.data(), raw.size());
    buffer[raw.size()] = 0;
    return true;
}

// Unlike SetSlot with TYPE_RAW this keeps the typed value, so a text slot still reports TYPE_TEXT
// afterwards. A length of 0 still marks the slot as having raw bytes.
bool CPreamble::SetSlotRaw(int index, const void* bytes, int length) {
    if (!IsSlot(index) || length < 0 || (length > 0 && !bytes))
        return false;
    m_slots[index].hasRaw = true;
    m_slots[index].raw.assign(length > 0 ? static_cast<const char*>(bytes) : "", static_cast<size_t>(length));
    return true;
}

const CDocClassRecord* CPreamble::GetClassRecord() const {
    return m_slots[SLOT_CLASS].record.get();
}

const CPreambleLinkList* CPreamble::GetLinks() const {
    return m_slots[SLOT_LINKS].links.get();
}

void CPreamble::SetFlags(int flags) {
    m_flags = flags;
    // Without a class record only the word changes; a record set later is not adjusted to it here.
    if (CDocClassRecord* record = m_slots[SLOT_CLASS].record.get())
        record->SetCommand(flags & FLAG_DOCUMENTCLASS ? CDocClassRecord::COMMAND_CLASS
                                                      : CDocClassRecord::COMMAND_STYLE);
    m_dirty = true;
}

void CPreamble::Clear() {
    for (Slot& slot : m_slots)
        slot = Slot();
    m_flags = 0;
    m_secondWord = 0;
    // Written directly because SetSlot would mark the preamble dirty, and a newly constructed one
    // has to start out not dirty.
    m_slots[SLOT_NEW_MINUS_ONE].type = TYPE_LENGTH;
    m_slots[SLOT_NEW_MINUS_ONE].length = -1;
}

void CPreamble::Assign(const CPreamble& other) {
    // Assigning to itself would empty each slot before it was copied.
    if (&other == this)
        return;
    // Slots hold unique_ptr members and cannot be copied whole, so a field added to Slot has to be
    // copied here too. The record and links are duplicated, leaving the two preambles independent.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const Slot& from = other.m_slots[i];
        Slot& to = m_slots[i];
        to = Slot();
        to.type = from.type;
        to.length = from.length;
        to.hasRaw = from.hasRaw;
        to.raw = from.raw;
        to.text = from.text;
        to.buffer = from.buffer;
        if (from.record)
            to.record = std::make_unique<CDocClassRecord>(*from.record);
        if (from.links)
            to.links = std::make_unique<CPreambleLinkList>(*from.links);
    }
    m_flags = other.m_flags;
    m_secondWord = other.m_secondWord;
    m_dirty = true;
}

void CPreamble::SetDefaultClass() {
    auto record = std::make_unique<CDocClassRecord>();
    record->ParseClassLine("\\documentclass{article}", CDocClassRecord::COMMAND_CLASS);
    SetSlot(SLOT_CLASS, std::move(record));
    // Sets the one flag and keeps the others; the record was already parsed with COMMAND_CLASS, so
    // SetFlags is not needed to match them.
    m_flags |= FLAG_DOCUMENTCLASS;
    m_dirty = true;
}

int CPreamble::GetLinkTypes() const {
    const CPreambleLinkList* links = GetLinks();
    return links ? links->GetLinkTypes() : 0;
}

CCharString CPreamble::FindLinkByType(int mask) const {
    const CPreambleLinkList* links = GetLinks();
    return links ? links->FindLinkByType(mask) : CCharString();
}
