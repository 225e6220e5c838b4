/*
 * Puts named tables, typed records and a header block on top of one file of the record library,
 * held through m_handle. Open and SaveAs end in OpenHandle, which gets the handle, checks the
 * version record and takes up the keys; Close gives the keys back, flushes and closes. Record
 * access runs through KeyedOperation, which fails while there is no handle. A find fills the key
 * text and record number that the following update or delete uses, so it has to come first.
 */
#include "storage/record_store.h"

#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/record_file_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A directory entry: the table number, the field count and 8 bytes per field.
constexpr uint32_t kEntryHead = 6;
// A field takes two bytes of type, two of flags and four of number, low byte first, so field 2
// starts at 6 + 8 * 2 = 22.
constexpr uint32_t kFieldSize = 8;
constexpr int kMinimumFieldRoom = 10;

// A text as a key text; false when it cannot be one (empty, too long, or holding a NUL).
bool KeyFromText(const CCharString& text, char* key) {
    // A NUL inside the text would end the key early, and two different names could then reach the
    // same entry.
    const int length = text.GetLength();
    if (length == 0 || length > static_cast<int>(RECORD_KEY_TEXT_MAX) || memchr(text.GetString(), 0, length))
        return false;
    memcpy(key, text.GetString(), length + 1);
    return true;
}

} // namespace

CRecordStore::~CRecordStore() {
    Close();
}

// The key, record number and length go both ways: a read is given the room in length and finds the
// size there afterwards, and a search leaves the record number of what it found.
bool CRecordStore::KeyedOperation(int operation, int keyNumber, char* key, int32_t& recordNumber, void* data,
                                  uint32_t& length) {
    return m_handle != 0 && RecordKeyedOperation(operation, m_handle, keyNumber, key, recordNumber, data, length);
}

// The low twelve bits hold the index, which gives type 11, index 0 the text "45056". Index 4096
// would make it 49152, the key of type 12, index 0, hence the limit.
bool CRecordStore::TypedRecordKey(int type, int index, char* key) {
    if (index < 0 || index > MAX_INDEX)
        return false;
    snprintf(key, RECORD_KEY_BUFFER_SIZE, "%d", ((type & 0xFFFFFF) << 12) + index);
    return true;
}

// The first byte is the capacity of this file, the others are the low three bytes of the library
// version, highest first. OpenHandle compares those three and leaves the capacity out.
void CRecordStore::VersionRecordBytes(int handle, unsigned char bytes[4]) {
    const int version = RecordFileLibraryVersion();
    bytes[0] = static_cast<unsigned char>(RecordFileCapacity(handle));
    bytes[1] = static_cast<unsigned char>(version >> 16);
    bytes[2] = static_cast<unsigned char>(version >> 8);
    bytes[3] = static_cast<unsigned char>(version);
}

void CRecordStore::SetOpenState(int access) {
    // Only local drives are probed: a file elsewhere counts as not writable.
    m_readOnly = access == RECORD_ACCESS_READ_ONLY || !GetFileAttrFlag(m_path, 0) || !CanCreateFilesIn(m_path, false);
    m_opened = true;
}

bool CRecordStore::Create(const CPathName& path, int access, int kind, bool typed) {
    m_handle = RecordFileOpen(path.GetOsText().GetString(), 0, access, kind);
    if (m_handle == 0) {
        m_readOnly = true;
        m_opened = false;
        return false;
    }
    // The order matters: SetOpenState probes m_path, and WriteTyped below refuses while m_readOnly
    // is set, so path and state must be in place before the version record is written.
    m_path = path;
    SetOpenState(access);
    m_modified = true;
    if (typed) {
        unsigned char bytes[4];
        VersionRecordBytes(m_handle, bytes);
        CByteBuffer version;
        version.Append(bytes, 4);
        WriteTyped(version, TYPED_VERSION, 0);
    }
    return true;
}

bool CRecordStore::Open(const CPathName& path, int access, int kind, bool typed) {
    // One file at a time: whatever was open is committed and closed first.
    if (m_handle != 0)
        Close();
    if (!CRecordFile::Open(path, access, kind, typed))
        return false;
    return OpenHandle(access, kind, typed);
}

bool CRecordStore::OpenHandle(int access, int kind, bool typed) {
    const CCharString osPath = m_path.GetOsText();
    if (m_handle == 0)
        m_handle = RecordFileOpen(osPath.GetString(), 0, access, kind);
    if (m_handle == 0) {
        ShowMessage(m_messages, MSG_INFO, MSG_WORKING_FILE_CANNOT_OPEN, osPath.GetString());
        Close();
        return false;
    }
    SetOpenState(access);
    CByteBuffer version;
    // A file without a version record passes, whether typed or not; the check applies when the
    // record is there.
    if (ReadTyped(version, TYPED_VERSION, 0)) {
        unsigned char expected[4];
        VersionRecordBytes(m_handle, expected);
        if (version.GetLength() < 4 || memcmp(version.GetData() + 1, expected + 1, 3) != 0) {
            ShowMessage(m_messages, MSG_INFO, MSG_WORKING_FILE_CANNOT_OPEN, osPath.GetString());
            Close();
            return false;
        }
    }
    RecordFileTakeUpKey(m_handle, RECORD_KEY_DIRECTORY);
    if (typed) {
        RecordFileTakeUpKey(m_handle, RECORD_KEY_TYPED);
        RecordFileTakeUpKey(m_handle, RECORD_KEY_RESERVED);
    }
    return true;
}

void CRecordStore::Close() {
    if (m_handle != 0) {
        RecordFileReleaseKey(m_handle, RECORD_KEY_DIRECTORY);
        CByteBuffer version;
        // Close is not told whether the file was opened as typed and goes by the version record
        // instead. Reading it needs the handle, so this comes before the file is closed.
        if (ReadTyped(version, TYPED_VERSION, 0)) {
            RecordFileReleaseKey(m_handle, RECORD_KEY_TYPED);
            RecordFileReleaseKey(m_handle, RECORD_KEY_RESERVED);
        }
        RecordFileFlush(m_handle);
        RecordFileClose(m_handle);
        m_handle = 0;
    }
    m_opened = false;
    CRecordFile::Close();
}

bool CRecordStore::Flush() {
    return m_handle != 0 && RecordFileFlush(m_handle);
}

bool CRecordStore::SaveAs(const CPathName& path, int access, int kind, bool typed) {
    CByteBuffer header;
    // The header block is read while the old file is open and written to the new one after
    // OpenHandle; when it cannot be read, nothing is written over what the copy brought along.
    const bool headerRead = ReadHeaderBlock(header);
    const int attributes = kind == KIND_CREATE ? FILE_ATTR_WRITABLE : 0;
    // The copy is taken of committed changes only: what is pending is not in the file yet, and when it cannot be
    // committed the file lacks it, so no copy is made at all.
    const bool flushed = Flush();
    bool copied = flushed && CopyPathItem(m_path, path) && SetFileAttrs(path, attributes);
    const CPathName oldPath = m_path;
    Close();
    // The first copy is tried with the file still open; if that fails, it is tried once more after
    // closing. After a failed flush there is no second try.
    if (flushed && !copied)
        copied = CopyPathItem(oldPath, path) && SetFileAttrs(path, attributes);
    if (!copied || !CRecordFile::SaveAs(path, access, kind, typed))
        return false;
    if (!OpenHandle(access, kind, typed))
        return false;
    if (headerRead)
        WriteHeaderBlock(header);
    return true;
}

bool CRecordStore::CommitHeader(int /*value*/) {
    if (m_handle == 0 || !IsWritable())
        return false;
    CByteBuffer block;
    const bool read = ReadHeaderBlock(block);
    // A header that cannot be read or kept does not stop the commit: RecordFileCommit is called
    // first in the return below, and kept then enters the result.
    const bool kept = read && WriteTyped(block, TYPED_HEADER_BLOCK, 0);
    // A commit that fails is no commit, whatever was read.
    return RecordFileCommit(m_handle) && kept;
}

bool CRecordStore::RestoreHeader(int /*value*/) {
    if (m_handle == 0)
        return false;
    CByteBuffer block;
    return ReadTyped(block, TYPED_HEADER_BLOCK, 0) && WriteHeaderBlock(block);
}

bool CRecordStore::ClearModified() {
    m_modified = false;
    return true;
}

bool CRecordStore::HasRoomForTables(unsigned count) {
    if (m_handle == 0)
        return false;
    const int free = RecordFileCapacity(m_handle) - GetRecordCount(RECORD_KEY_DIRECTORY);
    // A negative difference is ruled out before the cast, which would turn -1 into a huge unsigned
    // number.
    return free >= 0 && static_cast<unsigned>(free) >= count;
}

bool CRecordStore::ReadWhole(int operation, int keyNumber, char* key, int32_t& recordNumber, CByteBuffer& buffer) {
    if (m_handle == 0 || !buffer.Reserve(READ_BUFFER))
        return false;
    unsigned char* data = buffer.LockWrite();
    if (!data)
        return false;
    uint32_t length = READ_BUFFER;
    const bool read = KeyedOperation(operation, keyNumber, key, recordNumber, data, length);
    // Done after a failed read as well, so that the buffer does not stay locked or keep the length
    // of older contents.
    buffer.UnlockWrite();
    buffer.SetLength(read ? length : 0);
    return read;
}

// An entry shorter than its fixed head counts as absent, so callers can read the number at byte 0
// and the count at byte 4 without a check. The key and record number stay filled for a later
// update.
bool CRecordStore::ReadDirectoryEntry(const CCharString& name, char* key, int32_t& recordNumber, CByteBuffer& entry) {
    return KeyFromText(name, key) && ReadWhole(RECORD_FIND, RECORD_KEY_DIRECTORY, key, recordNumber, entry) &&
           entry.GetLength() >= kEntryHead;
}

int CRecordStore::FindTable(const CCharString& name) {
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    CByteBuffer entry;
    if (!ReadDirectoryEntry(name, key, recordNumber, entry))
        return 0;
    return static_cast<int>(ReadLe32(entry.GetData()));
}

int CRecordStore::CreateTable(const CCharString& name) {
    const int existing = FindTable(name);
    if (existing != 0 || m_handle == 0)
        return existing;
    m_modified = true;
    char key[RECORD_KEY_BUFFER_SIZE];
    if (!KeyFromText(name, key))
        return 0;
    const int number = RecordFileNewKeyNumber(m_handle);
    int32_t recordNumber = 0;
    uint32_t length = 0;
    // The key of the new number is prepared before the name is entered, so a failure up to here
    // leaves no name that leads to an unprepared table.
    if (number == 0 || !KeyedOperation(RECORD_NEW_NUMBER, RECORD_KEY_DIRECTORY, key, recordNumber, nullptr, length) ||
        !RecordFilePrepareKey(m_handle, number))
        return 0;
    unsigned char entry[kEntryHead] = {};
    WriteLe32(static_cast<uint32_t>(number), entry);
    length = kEntryHead;
    return KeyedOperation(RECORD_INSERT, RECORD_KEY_DIRECTORY, key, recordNumber, entry, length) ? number : 0;
}

// The directory entry is not touched, so the name can still be found. An unknown name also gives
// true as long as a file is open.
bool CRecordStore::ReleaseTable(const CCharString& name) {
    if (m_handle == 0)
        return false;
    RecordFileReleaseKey(m_handle, FindTable(name));
    return true;
}

bool CRecordStore::DropTable(const CCharString& name, int number) {
    if (m_handle == 0)
        return false;
    // The name goes before the number when both are given. Its lookup has to run while the entry
    // still exists, so the release precedes the deletion.
    RecordFileReleaseKey(m_handle, name.IsEmpty() ? number : FindTable(name));
    m_modified = true;
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    uint32_t length = 0;
    if (name.IsEmpty() || !KeyFromText(name, key) ||
        !KeyedOperation(RECORD_FIND, RECORD_KEY_DIRECTORY, key, recordNumber, nullptr, length))
        return true;
    // An entry that stays behind is a failure, not a dropped table.
    return KeyedOperation(RECORD_DELETE, RECORD_KEY_DIRECTORY, key, recordNumber, nullptr, length);
}

bool CRecordStore::ClearTable(int number) {
    if (m_handle == 0 || !RecordFileClearKey(m_handle, number))
        return false;
    // The parts of the table's long records: the key texts "t.r.n", which follow "t." in key order.
    char prefix[RECORD_KEY_BUFFER_SIZE];
    // The dot belongs to the prefix so that clearing table 5 does not reach "51.2.1".
    const int prefixLength = snprintf(prefix, sizeof prefix, "%d.", number);
    char key[RECORD_KEY_BUFFER_SIZE];
    memcpy(key, prefix, static_cast<size_t>(prefixLength) + 1);
    int32_t recordNumber = 0;
    uint32_t length = 0;
    // The walk starts at the bare prefix, which is no part itself, and goes on from the text of
    // the part just deleted. It ends at the first key of another table or when no record follows.
    while (KeyedOperation(RECORD_NEXT, RECORD_KEY_RESERVED, key, recordNumber, nullptr, length) &&
           strncmp(key, prefix, static_cast<size_t>(prefixLength)) == 0) {
        if (!KeyedOperation(RECORD_DELETE, RECORD_KEY_RESERVED, key, recordNumber, nullptr, length))
            return false;
    }
    return true;
}

// Built on the record number and not on the order key, so a record keeps its parts when its order
// key changes.
void CRecordStore::ContinuationKey(int table, int32_t record, int part, char* key) {
    snprintf(key, RECORD_KEY_BUFFER_SIZE, "%d.%d.%d", table, static_cast<int>(record), part);
}

bool CRecordStore::NextTable(int& position, int& number, CCharString& name) {
    name.Empty();
    if (position >= 0 && GetRecordCount(RECORD_KEY_DIRECTORY) > position) {
        char key[RECORD_KEY_BUFFER_SIZE] = {};
        int32_t recordNumber = 0;
        uint32_t length = 0;
        // Each call walks from the first entry: position 2 takes one first and two next steps and
        // leaves position at 3. Positions are plain counts, so dropping a table already passed
        // makes the walk skip one.
        bool reached = KeyedOperation(RECORD_FIRST, RECORD_KEY_DIRECTORY, key, recordNumber, nullptr, length);
        for (int step = 0; reached && step < position; ++step)
            reached = KeyedOperation(RECORD_NEXT, RECORD_KEY_DIRECTORY, key, recordNumber, nullptr, length);
        CByteBuffer entry;
        if (reached && ReadWhole(RECORD_FIND, RECORD_KEY_DIRECTORY, key, recordNumber, entry) &&
            entry.GetLength() >= 4) {
            name = key;
            number = static_cast<int>(ReadLe32(entry.GetData()));
            ++position;
            return true;
        }
    }
    // The position is back at 0, so the caller has to stop on false; another call would start
    // over. The number is left as it was.
    position = 0;
    return false;
}

// The count comes back in the place of the record number. An empty key and a failed call both give
// 0.
int CRecordStore::GetRecordCount(int keyNumber) {
    int32_t count = 0;
    uint32_t length = 0;
    return KeyedOperation(RECORD_COUNT, keyNumber, nullptr, count, nullptr, length) ? count : 0;
}

bool CRecordStore::ReadTyped(CByteBuffer& buffer, int type, int index) {
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    const bool found = m_handle != 0 && type >= TYPED_DOCUMENT_HEADER && type <= TYPED_FORM_FIELDS &&
                       TypedRecordKey(type, index, key) &&
                       ReadWhole(RECORD_FIND, RECORD_KEY_TYPED, key, recordNumber, buffer);
    if (!found) {
        buffer.SetLength(0);
        // The first byte is cleared as well, so that the data also reads as an empty text; this is
        // left out while the buffer is locked for writing.
        if (buffer.GetCapacity() > 0 && !buffer.IsLocked(CByteBuffer::ACCESS_WRITE))
            buffer.GetData()[0] = 0;
    }
    return found;
}

bool CRecordStore::WriteTyped(const CByteBuffer& buffer, int type, int index) {
    if (m_handle == 0 || !IsWritable() || type < TYPED_DOCUMENT_HEADER || type > TYPED_FORM_FIELDS)
        return false;
    if (buffer.GetLength() > MAX_RECORD) {
        ShowMessage(m_messages, MSG_INFO, MSG_RECORD_TOO_LONG);
        return false;
    }
    char key[RECORD_KEY_BUFFER_SIZE];
    if (!TypedRecordKey(type, index, key))
        return false;
    int32_t recordNumber = 0;
    uint32_t length = 0;
    // The search decides between update and insert and leaves the record number the update needs.
    // It shares the length variable, which is therefore set again below.
    const bool exists = KeyedOperation(RECORD_FIND, RECORD_KEY_TYPED, key, recordNumber, nullptr, length);
    void* data = const_cast<unsigned char*>(buffer.GetData());
    length = buffer.GetLength();
    bool written = false;
    if (exists) {
        written = KeyedOperation(RECORD_UPDATE, RECORD_KEY_TYPED, key, recordNumber, data, length);
    } else {
        // A separate length, so that asking for a record number cannot change the size of the data
        // to insert.
        uint32_t none = 0;
        written = KeyedOperation(RECORD_NEW_NUMBER, RECORD_KEY_TYPED, key, recordNumber, nullptr, none) &&
                  KeyedOperation(RECORD_INSERT, RECORD_KEY_TYPED, key, recordNumber, data, length);
    }
    if (written)
        m_modified = true;
    return written;
}

bool CRecordStore::DeleteTyped(int type, int index) {
    if (m_handle == 0 || !IsWritable())
        return false;
    bool deleted = false;
    // This takes the version record and the kept copy of the header block as well, since both live
    // under the typed key.
    if (type == 0) {
        deleted = RecordFileClearKey(m_handle, RECORD_KEY_TYPED) && RecordFileClearKey(m_handle, RECORD_KEY_RESERVED);
    } else if (type == 1) {
        deleted = RecordFileClearKey(m_handle, RECORD_KEY_RESERVED);
    } else if (type <= TYPED_FORM_FIELDS) {
        char key[RECORD_KEY_BUFFER_SIZE];
        int32_t recordNumber = 0;
        uint32_t length = 0;
        deleted = TypedRecordKey(type, index, key) &&
                  KeyedOperation(RECORD_FIND, RECORD_KEY_TYPED, key, recordNumber, nullptr, length) &&
                  KeyedOperation(RECORD_DELETE, RECORD_KEY_TYPED, key, recordNumber, nullptr, length);
    }
    if (deleted)
        m_modified = true;
    return deleted;
}

int CRecordStore::GetFieldCount(const CCharString& name) {
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    CByteBuffer entry;
    return ReadDirectoryEntry(name, key, recordNumber, entry) ? ReadLe16(entry.GetData() + 4) : 0;
}

bool CRecordStore::GetFieldDescriptor(const CCharString& name, int index, TableField& field) {
    field = TableField();
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    CByteBuffer entry;
    if (index < 0 || !ReadDirectoryEntry(name, key, recordNumber, entry) || index >= ReadLe16(entry.GetData() + 4))
        return false;
    const uint32_t offset = kEntryHead + kFieldSize * static_cast<uint32_t>(index);
    // A stored count larger than the entry reads the missing places as zero.
    if (offset + kFieldSize <= entry.GetLength()) {
        const unsigned char* place = entry.GetData() + offset;
        field.type = ReadLe16(place);
        field.flags = ReadLe16(place + 2);
        field.number = static_cast<int>(ReadLe32(place + 4));
    }
    return true;
}

bool CRecordStore::SetFieldDescriptor(const CCharString& name, int index, const TableField& field) {
    char key[RECORD_KEY_BUFFER_SIZE];
    int32_t recordNumber = 0;
    CByteBuffer entry;
    if (index < 0 || !ReadDirectoryEntry(name, key, recordNumber, entry))
        return false;
    const int count = ReadLe16(entry.GetData() + 4);
    // Index 0 of a new entry gives room for 10 fields, 86 bytes, so the next nine need no longer
    // entry; index 12 gives room for 13, 110 bytes.
    const int room = std::max({kMinimumFieldRoom, index + 1, count});
    const uint32_t size = kEntryHead + kFieldSize * static_cast<uint32_t>(room);
    // The record limit allows 3749 fields, since 6 + 8 * 3749 = 29998.
    if (size > MAX_RECORD || !entry.Reserve(size))
        return false;
    // Places past the stored bytes are zero.
    const uint32_t stored = entry.GetLength();
    entry.SetLength(size);
    unsigned char* bytes = entry.GetData();
    std::fill(bytes + stored, bytes + size, 0);
    // The count grows but does not shrink: index 4 in an empty entry makes it 5, with fields 0 to
    // 3 reading as zero, while rewriting index 1 of 5 leaves it at 5.
    if (count < index + 1)
        WriteLe16(static_cast<uint16_t>(index + 1), bytes + 4);
    unsigned char* place = bytes + kEntryHead + kFieldSize * static_cast<uint32_t>(index);
    WriteLe16(static_cast<uint16_t>(field.type), place);
    WriteLe16(static_cast<uint16_t>(field.flags), place + 2);
    WriteLe32(static_cast<uint32_t>(field.number), place + 4);
    uint32_t length = size;
    return KeyedOperation(RECORD_UPDATE, RECORD_KEY_DIRECTORY, key, recordNumber, bytes, length);
}

// There is one header block per file, so nothing has to be looked up: the key text is empty and
// the record number 0.
bool CRecordStore::ReadHeaderBlock(CByteBuffer& buffer) {
    char key[RECORD_KEY_BUFFER_SIZE] = {};
    int32_t recordNumber = 0;
    return ReadWhole(RECORD_READ_HEADER, RECORD_KEY_HEADER, key, recordNumber, buffer);
}

bool CRecordStore::WriteHeaderBlock(const CByteBuffer& buffer) {
    char key[RECORD_KEY_BUFFER_SIZE] = {};
    int32_t recordNumber = 0;
    uint32_t length = buffer.GetLength();
    return KeyedOperation(RECORD_WRITE_HEADER, RECORD_KEY_HEADER, key, recordNumber,
                          const_cast<unsigned char*>(buffer.GetData()), length);
}
