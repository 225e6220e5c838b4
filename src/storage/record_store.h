#pragma once

#include "storage/record_file.h"

#include <cstdint>

class CByteBuffer;
class CMessageService;

// One field of a table's directory entry.
struct TableField {
    enum : int { TYPE_OTHER = 1, TYPE_TEXT = 2 };
    enum : int { FLAG_F = 1, FLAG_V = 2 };
    int type = 0;
    int flags = 0;
    int number = 0;
};

// The system's record file: a document's working file or one of the application's record files, over one file of
// the indexed record file library. On top of the library's keys it keeps a directory of named tables (key 1, the
// name as key text), typed records addressed by type and index (key 2, the key text the decimal
// (type << 12) + index), and the file's header block, and it tracks the modified and read-only states.
class CRecordStore : public CRecordFile {
public:
    // Types of typed records.
    enum : int {
        TYPED_DOCUMENT_HEADER = 2,
        TYPED_HEADER_BLOCK = 3,
        TYPED_PREAMBLE = 4,
        TYPED_KEY_TABLE = 5,
        TYPED_GRAPHICS = 6,
        TYPED_DEFINITIONS = 7,
        TYPED_OUTLINE = 10,
        TYPED_VERSION = 11,
        TYPED_FORM_FIELDS = 12,
    };
    // Typed records hold at most this many bytes; they are read into buffers one byte longer.
    static constexpr uint32_t MAX_RECORD = 29998;
    static constexpr uint32_t READ_BUFFER = 29999;
    static constexpr int MAX_INDEX = 4095;

    // The message service reports a file that does not open and a record too long to write (without one the text goes
    // to the standard error stream).
    explicit CRecordStore(CMessageService* messages = nullptr) : m_messages(messages) {}
    ~CRecordStore() override;

    // Opens (or, with KIND_CREATE, creates) the file; with `typed` it holds typed records and its version record
    // must match this program's. A file that does not open or does not match shows MSG_WORKING_FILE_CANNOT_OPEN and
    // fails.
    bool Open(const CPathName& path, int access, int kind, bool typed) override;
    // Commits everything and closes the file.
    void Close() override;
    bool Flush() override;
    // Moves the open file to a new path by copying it: writable for KIND_CREATE, read-only for KIND_EXISTING. On
    // failure (also when the pending changes cannot be flushed) the store is closed and the old file is as it was
    // last flushed.
    bool SaveAs(const CPathName& path, int access, int kind, bool typed) override;
    // Keeps a copy of the header block as a typed record and commits; whether the block was kept and committed.
    bool CommitHeader(int value) override;
    // Puts the copy kept by CommitHeader back as the header block.
    bool RestoreHeader(int value) override;
    bool IsWritable() const override { return !m_readOnly; }
    bool IsOpen() const override { return m_opened; }
    bool IsModified() const override { return m_modified; }
    void SetModified() override { m_modified = true; }
    bool ClearModified() override;
    bool HasRoomForTables(unsigned count) override;
    // The table number of the name (exact bytes, case-sensitive), 0 when absent.
    int FindTable(const CCharString& name) override;
    // The number of the table of that name, made when it is absent; 0 on failure.
    int CreateTable(const CCharString& name) override;
    bool ReleaseTable(const CCharString& name) override;
    // Removes the name from the directory (with an empty name only releases the number); the table's own records
    // stay, but its number is never handed out again.
    bool DropTable(const CCharString& name, int number) override;
    bool ClearTable(int number) override;
    int FirstTablePosition() override { return 0; }
    // The table after the 1-based position in name order (start with 0); position 0 and false at the end.
    bool NextTable(int& position, int& number, CCharString& name) override;
    int GetRecordCount(int keyNumber) override;
    // Type 0 deletes every typed record, type 1 clears the reserved key (the parts of long table records with it),
    // types 2 to 12 delete one record.
    bool DeleteTyped(int type, int index) override;
    // Writes a record of type 2 to 12; a buffer over MAX_RECORD bytes shows MSG_RECORD_TOO_LONG and writes nothing.
    bool WriteTyped(const CByteBuffer& buffer, int type, int index) override;
    // Reads a whole record of type 2 to 12; when there is none the buffer is left empty.
    bool ReadTyped(CByteBuffer& buffer, int type, int index) override;
    // Creates and opens the file; with `typed` it writes the version record.
    bool Create(const CPathName& path, int access, int kind, bool typed) override;

    // The field descriptors of a table's directory entry.
    int GetFieldCount(const CCharString& name);
    bool GetFieldDescriptor(const CCharString& name, int index, TableField& field);
    bool SetFieldDescriptor(const CCharString& name, int index, const TableField& field);

    bool ReadHeaderBlock(CByteBuffer& buffer);
    bool WriteHeaderBlock(const CByteBuffer& buffer);

    // One call of the library's keyed operation on this file; false without a file or when the library fails.
    bool KeyedOperation(int operation, int keyNumber, char* key, int32_t& recordNumber, void* data, uint32_t& length);

    // The key text of typed record (type, index) into a buffer of RECORD_KEY_BUFFER_SIZE bytes; false for an index
    // outside 0 to MAX_INDEX, which would address another record.
    static bool TypedRecordKey(int type, int index, char* key);
    // A table record longer than one record goes on in records of the reserved key, RECORD_DATA_MAX bytes each but
    // the last: part n (from 1) of record r of table t has the key text "t.r.n", written here into a buffer of
    // RECORD_KEY_BUFFER_SIZE bytes. Clearing a table clears the parts of its records.
    static void ContinuationKey(int table, int32_t record, int part, char* key);
    // The four bytes of the version record of a file of the library.
    static void VersionRecordBytes(int handle, unsigned char bytes[4]);
    // The number of a new table that a scratch store names by number: 1, 2, ... over the store's life, never one
    // taken before, also when that table is gone.
    int TakeTableNumber() { return ++m_tableNumbers; }

private:
    // Takes the file's handle (opening the path when none is held), checks its version and takes up its keys.
    bool OpenHandle(int access, int kind, bool typed);
    void SetOpenState(int access);
    // Reads the directory entry of a table whole; false when absent.
    bool ReadDirectoryEntry(const CCharString& name, char* key, int32_t& recordNumber, CByteBuffer& entry);
    // Reads a whole record (found by its key text, or the header block) into the buffer, READ_BUFFER bytes reserved.
    bool ReadWhole(int operation, int keyNumber, char* key, int32_t& recordNumber, CByteBuffer& buffer);

    CMessageService* m_messages;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_opened = false;
    int m_handle = 0;
    int m_tableNumbers = 0;
};
