/*
 * Keeps the records of a table in the order of their text keys and lets callers walk, read and
 * change them through handles. A handle names a cell with a key, a record number and two marks,
 * stale and undo; the undo mark sends its operations to a companion table. Inserting looks up the
 * neighbours of the position and asks for a key between them; when there is none, a stretch of
 * records gets new keys and the cells of open handles move along. Data too long for one record
 * goes on in numbered parts under the reserved key.
 */
#include "storage/record_table.h"

#include "foundation/byte_buffer.h"
#include "storage/order_key.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A renumbered stretch starts with this many records on each side of the gap and doubles while its keys would not
// leave room for about as many inserts as it holds.
constexpr size_t kFirstStretch = 8;

void CopyKey(char* to, const std::string& key) {
    const size_t length = std::min<size_t>(key.size(), RECORD_KEY_TEXT_MAX);
    memcpy(to, key.data(), length);
    to[length] = 0;
}

// The longest keys a renumbered stretch of `count` records may take: each digit short of the limit gives room for
// about seven more inserts at one place.
size_t StretchKeyLength(size_t count) {
    // Sixteen records reserve (16 + 22) / 7 = 5 digits, thirty-two reserve 7. A result of 0 makes
    // Renumber widen the stretch without trying to spread keys.
    const size_t digits = (count + 16 + 6) / 7;
    return digits >= ORDER_KEY_MAX ? 0 : ORDER_KEY_MAX - digits;
}

// Where a key of the old stretch goes: onto the new key of the same old key, else between the new keys of its old
// neighbours (the bounds of the stretch when it has none on a side).
std::string MapKey(const std::string& key, const std::vector<std::string>& oldKeys,
                   const std::vector<std::string>& newKeys, const std::string& low, const std::string* high) {
    // Both lists run in ascending order with matching places. With old keys b and d now f and m, b
    // becomes f, while c finds place 1 and goes between f and m.
    const size_t at = std::lower_bound(oldKeys.begin(), oldKeys.end(), key) - oldKeys.begin();
    if (at < oldKeys.size() && oldKeys[at] == key)
        return newKeys[at];
    const std::string& below = at > 0 ? newKeys[at - 1] : low;
    const std::string* above = at < newKeys.size() ? &newKeys[at] : high;
    std::string middle;
    return MiddleKey(below, above, middle) ? middle : below;
}

} // namespace

CRecordCellTable::~CRecordCellTable() {
    // The walk goes on from a handle just removed, so NextHandle has to work with a handle that no
    // longer has a cell.
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
        Remove(handle);
}

CRecordTable::~CRecordTable() {
    DropUndo();
}

bool CRecordTable::Open(const char* openText) {
    const char* text = openText ? openText : "";
    if (const char* at = strstr(text, "TABLE=")) {
        at += 6;
        int length = 0;
        while (isalnum(static_cast<unsigned char>(at[length])) || at[length] == '_')
            ++length;
        // A name needs at least two characters; a shorter one is taken as empty, and Open then
        // fails, as the store accepts no empty name.
        m_name = length > 1 ? CCharString(at, length) : CCharString();
    }
    m_mainNumber = m_store.FindTable(m_name);
    const bool created = m_mainNumber == 0;
    if (created)
        m_mainNumber = m_store.CreateTable(m_name);
    if (m_mainNumber == 0)
        return false;
    // The FIELD= parts count for a new table; an existing one keeps the descriptors in its
    // directory entry.
    if (!created)
        return true;
    // "FIELD=T,V,0": the type letter, the flag letter two places further and the number ten places after the "F".
    int index = 0;
    for (const char* field = strstr(text, "FIELD="); field; field = strstr(field + 6, "FIELD="), ++index) {
        // The length left guards the accesses below, so a text that ends early, such as "FIELD=T",
        // gives flags 0 and number 0.
        const size_t rest = strlen(field);
        TableField descriptor;
        descriptor.type = rest > 6 && field[6] == 'T' ? TableField::TYPE_TEXT : TableField::TYPE_OTHER;
        if (rest > 8)
            descriptor.flags = field[8] == 'F' ? TableField::FLAG_F : field[8] == 'V' ? TableField::FLAG_V : 0;
        descriptor.number = rest > 10 ? atoi(field + 10) : 0;
        m_store.SetFieldDescriptor(m_name, index, descriptor);
    }
    return true;
}

int CRecordTable::GetRecordCount(int handle) {
    return m_store.GetRecordCount(GetTableNumber(handle));
}

// An undo handle left over after DropUndo gets 0 here, which Operate refuses, so it does not fall
// back to the main table.
int CRecordTable::GetTableNumber(int handle) const {
    const CRecordCell* cell = m_cells.Get(handle);
    return cell && cell->undo ? m_undoNumber : m_mainNumber;
}

bool CRecordTable::Drop() {
    DropUndo();
    // The records go with the name: nothing could reach them again.
    m_store.ClearTable(m_mainNumber);
    return m_store.DropTable(m_name, m_mainNumber);
}

bool CRecordTable::Operate(int operation, int keyNumber, CRecordCell& cell, void* data, uint32_t& length) {
    return keyNumber != 0 && m_store.KeyedOperation(operation, keyNumber, cell.key, cell.recordNumber, data, length);
}

bool CRecordTable::IsStale(int handle) const {
    const CRecordCell* cell = m_cells.Get(handle);
    return !cell || cell->stale;
}

// Success clears the stale mark, failure leaves it. Delete does not empty the key in the cell, so
// a step from a deleted record starts at its old place.
bool CRecordTable::Position(int handle, int operation) {
    CRecordCell* cell = m_cells.Get(handle);
    uint32_t length = 0;
    if (!cell || !Operate(operation, GetTableNumber(handle), *cell, nullptr, length))
        return false;
    cell->stale = false;
    return true;
}

bool CRecordTable::Move(int handle, int how) {
    static constexpr int kOperations[] = {0, RECORD_FIRST, RECORD_LAST, RECORD_NEXT, RECORD_PREVIOUS};
    return how >= MOVE_FIRST && how <= MOVE_PREVIOUS && Position(handle, kOperations[how]);
}

bool CRecordTable::Find(int handle) {
    return Position(handle, RECORD_FIND);
}

bool CRecordTable::NewKey(int keyNumber, const std::string* previous, const std::string* next, bool shortKey,
                          std::string& key) {
    if (KeyBetween(previous, next, shortKey, key))
        return true;
    // Keys never run out: the stretch around the gap is renumbered, and the neighbours move with it.
    std::string movedPrevious = previous ? *previous : std::string();
    // Copies, because Renumber replaces them with the new keys; the texts the caller passed in are
    // outdated after it.
    std::string movedNext = next ? *next : std::string();
    if (!Renumber(keyNumber, previous ? &movedPrevious : nullptr, next ? &movedNext : nullptr))
        return false;
    return KeyBetween(previous ? &movedPrevious : nullptr, next ? &movedNext : nullptr, shortKey, key);
}

bool CRecordTable::Insert(int handle, bool shortKey, bool after) {
    CRecordCell* cell = m_cells.Get(handle);
    if (!CanWrite() || !cell)
        return false;
    const int number = GetTableNumber(handle);
    // The neighbours are looked up with a copy, so that the search does not move the handle
    // itself.
    m_scratch = *cell;
    const bool positioned = cell->key[0] != 0;
    std::string previous;
    std::string next;
    bool hasPrevious = false;
    bool hasNext = false;
    uint32_t length = 0;
    if (after) {
        // Without a position the first record takes its place: the new record goes after it, or
        // before it in the other branch. In an empty table both flags stay false and the key is
        // made without bounds.
        hasPrevious = positioned || Operate(RECORD_FIRST, number, m_scratch, nullptr, length);
        previous = m_scratch.key;
        hasNext = hasPrevious && Operate(RECORD_NEXT, number, m_scratch, nullptr, length);
        next = m_scratch.key;
    } else {
        hasNext = positioned || Operate(RECORD_FIRST, number, m_scratch, nullptr, length);
        next = m_scratch.key;
        hasPrevious = hasNext && Operate(RECORD_PREVIOUS, number, m_scratch, nullptr, length);
        previous = m_scratch.key;
    }
    std::string key;
    if (!NewKey(number, hasPrevious ? &previous : nullptr, hasNext ? &next : nullptr, shortKey, key))
        return false;
    // Saved after NewKey, not before: a renumbering may have moved this very cell, and an earlier
    // copy would put back an outdated key.
    const CRecordCell old = *cell;
    CopyKey(cell->key, key);
    if (!Operate(RECORD_NEW_NUMBER, number, *cell, nullptr, length) ||
        !Operate(RECORD_INSERT, number, *cell, nullptr, length)) {
        *cell = old;
        return false;
    }
    cell->stale = false;
    m_scratch = *cell;
    return true;
}

bool CRecordTable::Append(int keyNumber, CRecordCell& cell, const void* data, uint32_t length) {
    uint32_t none = 0;
    const bool hasLast = Operate(RECORD_LAST, keyNumber, cell, nullptr, none);
    const std::string last = cell.key;
    std::string key;
    if (!NewKey(keyNumber, hasLast ? &last : nullptr, nullptr, false, key))
        return false;
    CopyKey(cell.key, key);
    return Operate(RECORD_NEW_NUMBER, keyNumber, cell, nullptr, none) &&
           Operate(RECORD_INSERT, keyNumber, cell, const_cast<void*>(data), length);
}

bool CRecordTable::AppendEmpty(int handle) {
    if (!CanWrite() || !m_cells.Get(handle))
        return false;
    // The scratch cell does the work, so the handle only chooses the table and does not move to
    // the new record.
    m_scratch = CRecordCell();
    return Append(GetTableNumber(handle), m_scratch, nullptr, 0);
}

bool CRecordTable::AppendRecord(const CByteBuffer& buffer, std::string& key) {
    if (!CanWrite())
        return false;
    CRecordCell cell;
    if (!Append(m_mainNumber, cell, buffer.GetData(), buffer.GetLength()))
        return false;
    key = cell.key;
    return true;
}

bool CRecordTable::Delete(int handle) {
    CRecordCell* cell = m_cells.Get(handle);
    if (!CanWrite() || !cell)
        return false;
    // A second deletion through the same handle does nothing and counts as done.
    if (cell->stale)
        return true;
    uint32_t length = 0;
    const int number = GetTableNumber(handle);
    if (!Operate(RECORD_DELETE, number, *cell, nullptr, length) || !DeleteParts(number, cell->recordNumber, 1))
        return false;
    cell->stale = true;
    return true;
}

// The part's key is written into the cell before the search, so it is there even when no such part
// exists; WriteData inserts the missing part under it.
bool CRecordTable::FindPart(int table, int32_t record, int part, CRecordCell& at) {
    CRecordStore::ContinuationKey(table, record, part, at.key);
    uint32_t none = 0;
    return m_store.KeyedOperation(RECORD_FIND, RECORD_KEY_RESERVED, at.key, at.recordNumber, nullptr, none);
}

// Stops at the first missing number, so the parts of a record have to be numbered without gaps.
bool CRecordTable::DeleteParts(int table, int32_t record, int from) {
    CRecordCell at;
    uint32_t none = 0;
    for (int part = from; FindPart(table, record, part, at); ++part) {
        if (!Operate(RECORD_DELETE, RECORD_KEY_RESERVED, at, nullptr, none))
            return false;
    }
    return true;
}

uint32_t CRecordTable::ReadWhole(int handle, unsigned char* data, uint32_t room) {
    CRecordCell* cell = m_cells.Get(handle);
    uint32_t length = room;
    const int number = GetTableNumber(handle);
    if (!cell || !Operate(RECORD_READ, number, *cell, data, length))
        return 0;
    // Only a first record filled to the brim may go on in parts; a part that does not fit fails the whole read.
    uint32_t total = length;
    CRecordCell at;
    // With M for RECORD_DATA_MAX, a text of 2M + 100 bytes is read as M, M and 100, and the short
    // piece ends the loop. One of exactly 2M ends when part 2 is not found.
    for (int part = 1; length == RECORD_DATA_MAX && FindPart(number, cell->recordNumber, part, at); ++part) {
        // With a target, the room left shrinks by what has been read; without one it is 0 and the
        // lengths are just added up, which is how GetDataLength works.
        length = data ? room - total : 0;
        if (!Operate(RECORD_READ, RECORD_KEY_RESERVED, at, data ? data + total : nullptr, length))
            return 0;
        total += length;
    }
    return total;
}

uint32_t CRecordTable::GetDataLength(int handle) {
    return ReadWhole(handle, nullptr, 0);
}

// A null target would turn the read into a question for the length, so it is refused here.
uint32_t CRecordTable::ReadData(int handle, void* data, uint32_t room) {
    return data ? ReadWhole(handle, static_cast<unsigned char*>(data), room) : 0;
}

bool CRecordTable::WriteData(int handle, const void* data, uint32_t length) {
    CRecordCell* cell = m_cells.Get(handle);
    if (!CanWrite() || !cell)
        return false;
    const int number = GetTableNumber(handle);
    auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
    uint32_t size = std::min<uint32_t>(length, RECORD_DATA_MAX);
    if (!Operate(RECORD_UPDATE, number, *cell, bytes, size))
        return false;
    // What does not fit goes on in parts, each written over the part of its number or as a new one; the parts an
    // earlier, longer text left beyond them go.
    int part = 1;
    // With M for RECORD_DATA_MAX, 2M + 100 bytes write parts 1 and 2 and leave part at 3, so
    // DeleteParts clears from 3 on. A text that fits the record leaves part at 1, and the old
    // parts all go.
    for (uint32_t at = RECORD_DATA_MAX; at < length; at += RECORD_DATA_MAX, ++part) {
        size = std::min<uint32_t>(length - at, RECORD_DATA_MAX);
        CRecordCell place;
        uint32_t none = 0;
        const bool written = FindPart(number, cell->recordNumber, part, place)
                                 ? Operate(RECORD_UPDATE, RECORD_KEY_RESERVED, place, bytes + at, size)
                                 : Operate(RECORD_NEW_NUMBER, RECORD_KEY_RESERVED, place, nullptr, none) &&
                                       Operate(RECORD_INSERT, RECORD_KEY_RESERVED, place, bytes + at, size);
        if (!written)
            return false;
    }
    return DeleteParts(number, cell->recordNumber, part);
}

int CRecordTable::NewUndoHandle() {
    if (m_undoNumber == 0) {
        const CCharString name = m_name + UNDO_SUFFIX;
        // A companion already in the file under that name is taken over. m_undoNumber is set once
        // there is one, so later handles skip this block.
        int number = m_store.FindTable(name);
        if (number == 0)
            number = m_store.CreateTable(name);
        if (number == 0)
            return 0;
        m_undoNumber = number;
        TableField field;
        field.type = TableField::TYPE_TEXT;
        field.flags = TableField::FLAG_V;
        m_store.SetFieldDescriptor(name, 0, field);
    }
    const int handle = NewHandle();
    if (CRecordCell* cell = m_cells.Get(handle))
        cell->undo = true;
    return handle;
}

bool CRecordTable::DropUndo() {
    if (m_undoNumber != 0) {
        // The companion holds only copies for the pending undo step; they go with it.
        m_store.ClearTable(m_undoNumber);
        m_store.DropTable(m_name + UNDO_SUFFIX, m_undoNumber);
        m_undoNumber = 0;
    }
    return true;
}

int CRecordTable::CompareHandles(int a, int b) const {
    const CRecordCell* first = m_cells.Get(a);
    const CRecordCell* second = m_cells.Get(b);
    // Handles in the main table and in the companion are not compared, since their keys order
    // different sets of records.
    if (!first || !second || first->undo != second->undo)
        return ORDER_UNRELATED;
    const int order = strcmp(first->key, second->key);
    return order < 0 ? ORDER_BEFORE : order > 0 ? ORDER_AFTER : ORDER_SAME;
}

int32_t CRecordTable::GetRecordNumber(int handle) const {
    const CRecordCell* cell = m_cells.Get(handle);
    return cell ? cell->recordNumber : 0;
}

// The values are taken as given, without a look into the table; a Find afterwards tells whether
// the record exists. An undo of -1 keeps the handle in the table it is on.
bool CRecordTable::SetCell(int handle, int32_t recordNumber, const char* key, int undo) {
    CRecordCell* cell = m_cells.Get(handle);
    if (!cell)
        return false;
    CopyKey(cell->key, key ? key : "");
    cell->recordNumber = recordNumber;
    cell->stale = false;
    if (undo != -1)
        cell->undo = undo != 0;
    return true;
}

bool CRecordTable::IsUndoHandle(int handle) const {
    const CRecordCell* cell = m_cells.Get(handle);
    return cell && cell->undo;
}

void CRecordTable::GatherStretch(int keyNumber, std::vector<std::string>& before, std::vector<std::string>& after,
                                 size_t count, bool& lowEnd, bool& highEnd) {
    // Each side holds up to count records and the bound beyond them; a side that ends first reaches the table's end.
    for (int side = 0; side < 2; ++side) {
        // The record nearest the gap comes first on both sides, so the lists run away from it. A
        // side not at its end must already hold a key, or back() would have nothing to return;
        // Renumber sees to that.
        std::vector<std::string>& keys = side == 0 ? before : after;
        bool& end = side == 0 ? lowEnd : highEnd;
        const int step = side == 0 ? RECORD_PREVIOUS : RECORD_NEXT;
        CRecordCell cell;
        uint32_t length = 0;
        while (!end && keys.size() < count + 1) {
            CopyKey(cell.key, keys.back());
            if (!Operate(step, keyNumber, cell, nullptr, length))
                end = true;
            else
                keys.emplace_back(cell.key);
        }
    }
}

bool CRecordTable::Renumber(int keyNumber, std::string* previous, std::string* next) {
    // The stretch starts from the neighbours themselves when they are records, else from the records beyond them.
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool lowEnd = !previous;
    bool highEnd = !next;
    CRecordCell cell;
    uint32_t length = 0;
    for (int side = 0; side < 2; ++side) {
        const std::string* bound = side == 0 ? previous : next;
        if (!bound)
            continue;
        CopyKey(cell.key, *bound);
        const int step = side == 0 ? RECORD_PREVIOUS : RECORD_NEXT;
        // A bound whose record was deleted is replaced by the nearest record on its side; when
        // there is none, that side is at its end.
        if (Operate(RECORD_FIND, keyNumber, cell, nullptr, length) || Operate(step, keyNumber, cell, nullptr, length))
            (side == 0 ? before : after).emplace_back(cell.key);
        else
            (side == 0 ? lowEnd : highEnd) = true;
    }
    std::vector<std::string> newKeys;
    for (size_t count = kFirstStretch;; count *= 2) {
        GatherStretch(keyNumber, before, after, count, lowEnd, highEnd);
        const size_t low = std::min(before.size(), count);
        const size_t high = std::min(after.size(), count);
        // Neither side has a record beyond the stretch, so there is nothing left to widen to: the
        // full key length is allowed, and a failure is final.
        const bool whole = before.size() <= count && after.size() <= count;
        // The list before the gap runs downwards and is turned round here without its bound. If
        // count were 3, before d, c, b, a and after f, g would give b, c, d, f, g, with a as the
        // low key.
        std::vector<std::string> oldKeys(before.rbegin() + static_cast<long>(before.size() - low), before.rend());
        oldKeys.insert(oldKeys.end(), after.begin(), after.begin() + static_cast<long>(high));
        const std::string lowKey = before.size() > count ? before[count] : std::string();
        const std::string* highKey = after.size() > count ? &after[count] : nullptr;
        const size_t maxLength = whole ? ORDER_KEY_MAX : StretchKeyLength(oldKeys.size());
        if (maxLength > 0 && SpreadKeys(lowKey, highKey, oldKeys.size(), maxLength, newKeys)) {
            ++m_keyRenumberings;
            if (!Rewrite(keyNumber, oldKeys, newKeys))
                return false;
            // The cells follow once the records have their new keys. The two neighbours are mapped
            // the same way, so that NewKey can look for room between their new places.
            MoveCells(keyNumber, oldKeys, newKeys, lowKey, highKey);
            if (previous)
                *previous = MapKey(*previous, oldKeys, newKeys, lowKey, highKey);
            if (next)
                *next = MapKey(*next, oldKeys, newKeys, lowKey, highKey);
            return true;
        }
        if (whole)
            return false;
    }
}

bool CRecordTable::Rewrite(int keyNumber, const std::vector<std::string>& oldKeys,
                           const std::vector<std::string>& newKeys) {
    // Two passes through keys below every order key (their first byte is not a digit), so that no new key meets an
    // old one still in place; a record's number and data go with it.
    std::vector<unsigned char> data(RECORD_DATA_MAX);
    std::vector<std::string> parked(oldKeys.size());
    for (size_t i = 0; i < oldKeys.size(); ++i)
        parked[i] = "\x01" + std::to_string(i);
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::string>& from = pass == 0 ? oldKeys : parked;
        const std::vector<std::string>& to = pass == 0 ? parked : newKeys;
        for (size_t i = 0; i < from.size(); ++i) {
            CRecordCell cell;
            CopyKey(cell.key, from[i]);
            // Set anew for each record, since the search replaces the room with the record's size,
            // which the insert then uses. The deletion has a length of its own so as not to
            // disturb it.
            uint32_t length = static_cast<uint32_t>(data.size());
            uint32_t none = 0;
            if (!Operate(RECORD_FIND, keyNumber, cell, data.data(), length) ||
                !Operate(RECORD_DELETE, keyNumber, cell, nullptr, none))
                return false;
            CopyKey(cell.key, to[i]);
            // Inserted with the number the search left in the cell, not a new one, so the parts
            // kept under that number still belong to the record.
            if (!Operate(RECORD_INSERT, keyNumber, cell, data.data(), length))
                return false;
        }
    }
    return true;
}

void CRecordTable::MoveCells(int keyNumber, const std::vector<std::string>& oldKeys,
                             const std::vector<std::string>& newKeys, const std::string& low, const std::string* high) {
    for (int handle = m_cells.NextHandle(0); handle; handle = m_cells.NextHandle(handle)) {
        CRecordCell* cell = m_cells.Get(handle);
        const std::string key = cell->key;
        // The stretch lies strictly between its bounds: a cell on a bound keeps its key, as that
        // record was not renumbered, and so does a cell without a position or in the other table.
        if (GetTableNumber(handle) != keyNumber || key.empty() || key <= low || (high && key >= *high))
            continue;
        CopyKey(cell->key, MapKey(key, oldKeys, newKeys, low, high));
    }
}
