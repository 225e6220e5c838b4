#pragma once

#include "foundation/char_string.h"
#include "foundation/handle_array.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"

#include <cstdint>
#include <string>
#include <vector>

class CByteBuffer;
struct CUndoStep;

// A position in a record table: the order key and record number reached, whether the record there was deleted
// since, and whether the position lies in the table's undo companion.
struct CRecordCell {
    char key[RECORD_KEY_BUFFER_SIZE] = {};
    int32_t recordNumber = 0;
    bool stale = false;
    bool undo = false;
};

// The cells of a table's record handles.
class CRecordCellTable : public CHandleArray {
public:
    ~CRecordCellTable() override;
    CRecordCell* Get(int handle) const { return static_cast<CRecordCell*>(Lookup(handle)); }

    void CreateItem() override { m_pendingItem = new CRecordCell(); }
    void CopyItem(void* cell) override { m_pendingItem = new CRecordCell(*static_cast<CRecordCell*>(cell)); }
    void DestroyItem(void* cell) override { delete static_cast<CRecordCell*>(cell); }
};

// An ordered table of records in a record store: the paragraphs of "MAIN", "Abstract" or "BIN%04d", one record each.
// Records are ordered by their order keys (order_key.h); callers hold record handles, small integers naming cells
// that keep a position. Each table may use an undo companion, the table of its name with "_undo" appended, which
// shares the handle numbering (a cell's undo flag says which of the two it walks).
class CRecordTable {
public:
    // The open text the document content opens paragraph tables with.
    static constexpr const char* PARAGRAPH_TABLE_OPEN_TEXT = "TABLE=%s FIELD=T,V,0";
    static constexpr const char* UNDO_SUFFIX = "_undo";
    // Moves.
    enum : int { MOVE_FIRST = 1, MOVE_LAST = 2, MOVE_NEXT = 3, MOVE_PREVIOUS = 4 };
    // CompareHandles.
    enum : int { ORDER_UNRELATED = 0, ORDER_BEFORE = 1, ORDER_SAME = 2, ORDER_AFTER = 3 };

    explicit CRecordTable(CRecordStore& store) : m_store(store) {}
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;
    // Drops the undo companion when in use.
    ~CRecordTable();

    // Finds or creates the table the open text names ("TABLE=<name>" with letters, digits and "_"); a new
    // table takes each "FIELD=" item as a field descriptor. False when the table has no number.
    bool Open(const char* openText);
    bool IsWritable() const { return m_store.IsWritable(); }
    bool CanWrite() const { return m_store.IsWritable(); }
    CRecordStore& GetStore() const { return m_store; }
    int GetMainNumber() const { return m_mainNumber; }
    const CCharString& GetName() const { return m_name; }
    int GetRecordCount(int handle);
    // The companion's number when the handle's undo flag is set, else the main table's.
    int GetTableNumber(int handle) const;
    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    bool ClearModified() {
        m_modified = false;
        return true;
    }
    // Drops the undo companion, then the table from the store's directory.
    bool Drop();
    bool Clear() { return m_store.ClearTable(m_mainNumber); }
    int GetFieldCount() { return m_store.GetFieldCount(m_name); }
    bool GetFieldDescriptor(int index, TableField& field) { return m_store.GetFieldDescriptor(m_name, index, field); }

    // Positions. Every operation leaves the position it reached in the handle's cell.
    bool IsStale(int handle) const;
    bool Move(int handle, int how);
    bool Find(int handle);
    // A new empty record after the last one; the handle does not move.
    bool AppendEmpty(int handle);
    // A new empty record before or after the handle's record (a handle without a position: after the first record,
    // or before it); the handle moves to it. `shortKey` asks for a key just after the previous one.
    bool Insert(int handle, bool shortKey, bool after);
    // Deletes the handle's record; the cell becomes stale, so that moves go on from where it stood.
    bool Delete(int handle);
    // A new record with the buffer's bytes after the last record of the main table; its key text goes to `key`.
    bool AppendRecord(const CByteBuffer& buffer, std::string& key);

    // The record's data: its length (0 on failure), a read into the buffer (the length read, 0 on failure, also
    // when it does not fit), a write. Data of any length is kept: what does not fit one record goes on in parts
    // (CRecordStore::ContinuationKey), which go with the record.
    uint32_t GetDataLength(int handle);
    uint32_t ReadData(int handle, void* data, uint32_t room);
    bool WriteData(int handle, const void* data, uint32_t length);

    // Handles.
    int NewHandle() { return m_cells.Add(0); }
    int DuplicateHandle(int handle) { return m_cells.Add(handle); }
    void ReleaseHandle(int handle) { m_cells.Remove(handle); }
    // A new handle in the undo companion, which is made when not in use; 0 on failure.
    int NewUndoHandle();
    bool DropUndo();
    bool HasUndoState() const { return m_attached != nullptr || m_undoNumber != 0; }
    bool HasUndoTable() const { return m_undoNumber != 0; }
    // The table's pending undo step, owned by the document content.
    void SetAttachedValue(CUndoStep* step) { m_attached = step; }
    CUndoStep* GetAttachedValue() const { return m_attached; }
    int CompareHandles(int a, int b) const;
    int32_t GetRecordNumber(int handle) const;
    const CRecordCell* GetCell(int handle) const { return m_cells.Get(handle); }
    // Copies the key and number into the cell, and the undo flag unless it is -1.
    bool SetCell(int handle, int32_t recordNumber, const char* key, int undo);
    bool IsUndoHandle(int handle) const;
    // How many times records of this table were given new order keys: what was kept by a record's key holds only
    // while this count stays.
    uint64_t GetKeyRenumberings() const { return m_keyRenumberings; }

private:
    // A positioning operation from the handle's cell; success clears its stale flag.
    bool Position(int handle, int operation);
    bool Operate(int operation, int keyNumber, CRecordCell& cell, void* data, uint32_t& length);
    // A new key between the previous and the next record of the table, with the stretch around them renumbered
    // when no key fits between them.
    bool NewKey(int keyNumber, const std::string* previous, const std::string* next, bool shortKey, std::string& key);
    // Gives the records around the gap between two neighbours (null: the table's end) fresh, evenly spread keys,
    // and moves every cell standing in that stretch along, and the two neighbour keys with them.
    bool Renumber(int keyNumber, std::string* previous, std::string* next);
    // Extends the keys on each side of the gap to count records and the bound beyond them, noting a side that
    // reaches the table's end.
    void GatherStretch(int keyNumber, std::vector<std::string>& before, std::vector<std::string>& after, size_t count,
                       bool& lowEnd, bool& highEnd);
    bool Rewrite(int keyNumber, const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys);
    void MoveCells(int keyNumber, const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys,
                   const std::string& low, const std::string* high);
    bool Append(int keyNumber, CRecordCell& cell, const void* data, uint32_t length);
    // The parts a record's data goes on in: one found (the cell stands on it), those from a part on deleted, and
    // the data read whole into the room (null: its length only), 0 on failure.
    bool FindPart(int table, int32_t record, int part, CRecordCell& at);
    bool DeleteParts(int table, int32_t record, int from);
    uint32_t ReadWhole(int handle, unsigned char* data, uint32_t room);

    CRecordStore& m_store;
    int m_mainNumber = 0;
    int m_undoNumber = 0;
    bool m_modified = false;
    CCharString m_name;
    CRecordCell m_scratch;
    CRecordCellTable m_cells;
    CUndoStep* m_attached = nullptr;
    uint64_t m_keyRenumberings = 0;
};
