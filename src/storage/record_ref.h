#pragma once

#include "storage/record_table.h"

#include <cstdint>
#include <string>

class CByteBuffer;

// One paragraph record of a record table: the table and a record handle of it. The reference owns its handle:
// a copy takes a duplicate, destruction and assignment give it back.
class CRecordRef {
public:
    CRecordRef() = default;
    CRecordRef(const CRecordRef& other);
    CRecordRef& operator=(const CRecordRef& other);
    ~CRecordRef() { Release(); }

    void Release();
    // Takes the table (and a new handle) when it differs or no handle is held; with a record number and a key also
    // stands on that record. Whether a handle is held.
    bool Attach(CRecordTable* table, int32_t recordNumber = 0, const char* key = nullptr);
    bool IsValid() const { return m_table && m_handle; }
    CRecordTable* GetTable() const { return m_table; }
    int GetHandle() const { return m_handle; }

    bool Move(int how) { return m_table && m_table->Move(m_handle, how); }
    bool MoveFirst() { return Move(CRecordTable::MOVE_FIRST); }
    bool MoveLast() { return Move(CRecordTable::MOVE_LAST); }
    bool MoveNext() { return Move(CRecordTable::MOVE_NEXT); }
    bool MovePrevious() { return Move(CRecordTable::MOVE_PREVIOUS); }
    bool Find() { return m_table && m_table->Find(m_handle); }
    bool Delete() { return m_table && m_table->Delete(m_handle); }
    // The room a record read first gets: a paragraph's record rarely needs more.
    static constexpr uint32_t FIRST_READ_ROOM = 2048;
    // The whole record into the buffer; its length, 0 when it cannot be read.
    uint32_t ReadInto(CByteBuffer& buffer);
    bool WriteFrom(const CByteBuffer& buffer);
    bool InsertEmptyAfter(bool shortKey) { return m_table && m_table->Insert(m_handle, shortKey, true); }
    bool InsertWithData(const CByteBuffer& buffer, bool shortKey, bool before);
    bool SetCell(int32_t recordNumber, const char* key, int undo) {
        return m_table && m_table->SetCell(m_handle, recordNumber, key, undo);
    }
    // The order key ("" without a position).
    const char* GetKey() const;
    int32_t GetRecordNumber() const { return m_table ? m_table->GetRecordNumber(m_handle) : 0; }
    int GetTableNumber() const { return m_table ? m_table->GetTableNumber(m_handle) : 0; }
    int GetRecordCount() { return m_table ? m_table->GetRecordCount(m_handle) : 0; }
    bool IsUndoHandle() const { return m_table && m_table->IsUndoHandle(m_handle); }
    bool DropUndo() { return m_table && m_table->DropUndo(); }
    bool HasUndoState() const { return m_table && m_table->HasUndoState(); }
    // A reference on the same table in its undo companion (made when needed).
    bool MakeUndoReference(CRecordRef& out) const;
    // 1 this comes first, 3 the other does, 2 the same position, 0 when either has no position to compare.
    int Compare(const CRecordRef& other) const;
    bool SameTable(const CRecordRef& other) const;

private:
    CRecordTable* m_table = nullptr;
    int m_handle = 0;
};

// The text of a reference inside other records: "name;n;key;recno;u;" (n the key's length, u 1 in the undo
// companion). The room it needs with its NUL.
std::string FormatRecordRef(const CRecordRef& reference);
uint32_t RecordRefTextSize(const CRecordRef& reference);

// A reference text taken apart; undo is -1 when the text ends before it.
struct CRecordRefText {
    std::string name;
    std::string key;
    int32_t recordNumber = 0;
    int undo = -1;
};
// Parses one reference text of at most `remaining` bytes, moving past it; false for a malformed text.
bool ParseRecordRef(const char*& text, uint32_t& remaining, CRecordRefText& parsed);
