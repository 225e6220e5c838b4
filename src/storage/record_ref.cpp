/*
 * Ties a reference to a record position in a table through a handle that the table hands out, and
 * turns such references into text and back. Each reference holds its own handle: copying
 * duplicates it and Release gives it back, so the table has to outlive the references attached to
 * it. Attach comes first; reading, writing, inserting and comparing then pass the handle to the
 * table. The text form carries table name, key, record number and undo flag, and parsing yields
 * these parts without attaching anything.
 */
#include "storage/record_ref.h"

#include "foundation/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <functional>

CRecordRef::CRecordRef(const CRecordRef& other)
    : m_table(other.m_table), m_handle(other.m_table ? other.m_table->DuplicateHandle(other.m_handle) : 0) {}

CRecordRef& CRecordRef::operator=(const CRecordRef& other) {
    // Release clears the handle, so assigning a reference to itself would otherwise duplicate
    // handle 0 and lose the position.
    if (this != &other) {
        Release();
        m_table = other.m_table;
        m_handle = m_table ? m_table->DuplicateHandle(other.m_handle) : 0;
    }
    return *this;
}

void CRecordRef::Release() {
    if (m_table && m_handle)
        m_table->ReleaseHandle(m_handle);
    // The table pointer stays, so a later Attach to the same table must test the handle too and
    // fetch a new one.
    m_handle = 0;
}

// A live handle of the same table is reused. With record number 0 or a null key the cell is left
// as it is, and the result still tells only whether there is a handle.
bool CRecordRef::Attach(CRecordTable* table, int32_t recordNumber, const char* key) {
    if (table != m_table || !m_handle) {
        Release();
        m_table = table;
        m_handle = table ? table->NewHandle() : 0;
    }
    if (m_handle && recordNumber && key)
        m_table->SetCell(m_handle, recordNumber, key, -1);
    return m_handle != 0;
}

uint32_t CRecordRef::ReadInto(CByteBuffer& buffer) {
    buffer.SetLength(0);
    if (!IsValid())
        return 0;
    // Most records fit a first read into modest room, which then is the only one; a record that does not fit is read
    // again at its own length. A buffer of the largest size for every record read costs more in the allocator than
    // the read itself.
    if (buffer.Reserve(FIRST_READ_ROOM)) {
        unsigned char* data = buffer.LockWrite();
        // Reserve may leave more capacity than was asked for; all of it is offered to the read, up
        // to the store's limit.
        const uint32_t room = std::min(buffer.GetCapacity(), CRecordStore::READ_BUFFER);
        const uint32_t length = data ? m_table->ReadData(m_handle, data, room) : 0;
        buffer.UnlockWrite();
        // A length of 0 does not tell an empty record from a failed read or one that did not fit,
        // so the length query below decides.
        if (length > 0) {
            buffer.SetLength(length);
            return length;
        }
    }
    const uint32_t size = m_table->GetDataLength(m_handle);
    if (size == 0 || !buffer.Reserve(size))
        return 0;
    unsigned char* data = buffer.LockWrite();
    const uint32_t length = data ? m_table->ReadData(m_handle, data, size) : 0;
    buffer.UnlockWrite();
    buffer.SetLength(length);
    return length;
}

bool CRecordRef::WriteFrom(const CByteBuffer& buffer) {
    return IsValid() && m_table->WriteData(m_handle, buffer.GetData(), buffer.GetLength());
}

// The data goes through the same handle after the insert, so the order matters; a failed insert
// skips the write.
bool CRecordRef::InsertWithData(const CByteBuffer& buffer, bool shortKey, bool before) {
    return IsValid() && m_table->Insert(m_handle, shortKey, !before) && WriteFrom(buffer);
}

// Gives an empty text, not null, without a table or cell, so callers can measure and copy it
// unchecked.
const char* CRecordRef::GetKey() const {
    const CRecordCell* cell = m_table ? m_table->GetCell(m_handle) : nullptr;
    return cell ? cell->key : "";
}

bool CRecordRef::MakeUndoReference(CRecordRef& out) const {
    // The old handle must go back to the table it came from, so this precedes the change of table.
    out.Release();
    out.m_table = m_table;
    out.m_handle = m_table ? m_table->NewUndoHandle() : 0;
    return out.m_handle != 0;
}

int CRecordRef::Compare(const CRecordRef& other) const {
    if (!IsValid() || !other.IsValid())
        return CRecordTable::ORDER_UNRELATED;
    if (m_table == other.m_table) {
        const int order = m_table->CompareHandles(m_handle, other.m_handle);
        if (order != CRecordTable::ORDER_UNRELATED)
            return order;
        // One position in the undo companion: the table of the smaller number comes first.
        return GetTableNumber() < other.GetTableNumber() ? CRecordTable::ORDER_BEFORE : CRecordTable::ORDER_AFTER;
    }
    // Different table objects are ordered by store address, which holds only within one run, then
    // by main number; the records play no part.
    CRecordStore* store = &m_table->GetStore();
    CRecordStore* otherStore = &other.m_table->GetStore();
    if (store != otherStore)
        return std::less<CRecordStore*>()(store, otherStore) ? CRecordTable::ORDER_BEFORE : CRecordTable::ORDER_AFTER;
    const int number = m_table->GetMainNumber();
    const int otherNumber = other.m_table->GetMainNumber();
    return number < otherNumber   ? CRecordTable::ORDER_BEFORE
           : number > otherNumber ? CRecordTable::ORDER_AFTER
                                  : CRecordTable::ORDER_SAME;
}

bool CRecordRef::SameTable(const CRecordRef& other) const {
    return IsValid() && other.IsValid() && &m_table->GetStore() == &other.m_table->GetStore() &&
           GetTableNumber() == other.GetTableNumber();
}

// The key's length stands before it because a key may itself contain ";": table Item, key "a;b",
// record 42, no undo gives "Item;3;a;b;42;0;".
std::string FormatRecordRef(const CRecordRef& reference) {
    if (!reference.GetTable())
        return std::string();
    const std::string key = reference.GetKey();
    return std::string(reference.GetTable()->GetName().GetString()) + ";" + std::to_string(key.size()) + ";" + key +
           ";" + std::to_string(reference.GetRecordNumber()) + ";" + (reference.IsUndoHandle() ? "1" : "0") + ";";
}

uint32_t RecordRefTextSize(const CRecordRef& reference) {
    const CRecordTable* table = reference.GetTable();
    return static_cast<uint32_t>(strlen(reference.GetKey())) + (table ? table->GetName().GetLength() : 0) + 17;
}

namespace {

// The bytes up to the next ";" (which is passed); false when there is none.
bool NextField(const char*& text, uint32_t& remaining, std::string& field) {
    const void* end = memchr(text, ';', remaining);
    if (!end)
        return false;
    const uint32_t length = static_cast<uint32_t>(static_cast<const char*>(end) - text);
    field.assign(text, length);
    text += length + 1;
    remaining -= length + 1;
    return true;
}

// A decimal number of one to ten digits.
bool ToNumber(const std::string& text, long long limit, long long& value) {
    // Ten digits cannot overflow the conversion, and signs or blanks are refused; 9999999999
    // passes here but fails a limit of INT32_MAX.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return value <= limit;
}

} // namespace

// Works on copies of the position, so on failure the caller's text and count stay put, though the
// parsed fields may already be partly overwritten.
bool ParseRecordRef(const char*& text, uint32_t& remaining, CRecordRefText& parsed) {
    const char* at = text;
    uint32_t left = remaining;
    std::string field;
    long long length = 0;
    long long number = 0;
    if (!at || !NextField(at, left, parsed.name) || !NextField(at, left, field) ||
        !ToNumber(field, RECORD_KEY_TEXT_MAX, length) || left < length + 1 || at[length] != ';')
        return false;
    // The key is cut by its length, not by searching: in "Item;3;a;b;42;0;" 9 bytes are left after
    // "3;", 4 are needed, and the byte at offset 3 is the closing ";".
    parsed.key.assign(at, static_cast<size_t>(length));
    at += length + 1;
    left -= static_cast<uint32_t>(length) + 1;
    if (!NextField(at, left, field) || !ToNumber(field, INT32_MAX, number))
        return false;
    parsed.recordNumber = static_cast<int32_t>(number);
    // The undo flag may be missing when the text ends here.
    parsed.undo = -1;
    // The text ends by count or by a NUL; anything else here must be a complete flag of 0 or 1.
    if (left > 0 && *at != 0) {
        long long undo = 0;
        if (!NextField(at, left, field) || !ToNumber(field, 1, undo))
            return false;
        parsed.undo = static_cast<int>(undo);
    }
    text = at;
    remaining = left;
    return true;
}
