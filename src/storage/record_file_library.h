#pragma once

#include <cstdint>

// The indexed record file library: record files addressed by nonzero handles, several open at once. A file holds
// numbered keys, each an ordered map from a key text (1 to 219 bytes without NUL, ordered as unsigned bytes with a
// prefix before its extensions) to a record number and a data part, and one header block. Each file is one SQLite
// database in rollback-journal mode: changes gather in one transaction that flushing, committing and closing commit,
// so after a flush the file alone is complete and a plain copy of it is a valid record file. A write or commit that
// fails (a full disk, a size limit) loses every change since the last flush: from then on every write, flush and
// commit of that handle fails, and the file holds what was last flushed. A file is open in one handle at a time
// (of any process) for writing, or in any number of handles for reading only.

// Operation codes of RecordKeyedOperation.
enum RecordOperation : int {
    RECORD_INSERT = 1,   // the key text with the record number and the data
    RECORD_UPDATE = 2,   // the data of the record at the position
    RECORD_FIRST = 3,    // positioning: the first, previous, next or last key text; previous and next are relative
    RECORD_PREVIOUS = 4, // to the text in the key buffer, which need not exist any more
    RECORD_NEXT = 5,
    RECORD_LAST = 6,
    RECORD_READ = 7,          // the data of the record at the position (with a null buffer only its length)
    RECORD_FIND = 8,          // positioning: the key text exactly
    RECORD_DELETE = 9,        // the record at the position
    RECORD_NEW_NUMBER = 10,   // a new record number, into the record number; precedes an insert
    RECORD_COUNT = 11,        // the number of entries under the key, into the record number
    RECORD_READ_HEADER = 12,  // the file's header block (key number 0)
    RECORD_WRITE_HEADER = 13, // replaces it
};

// Access and kind of RecordFileOpen.
enum : int { RECORD_ACCESS_READ_WRITE = 1, RECORD_ACCESS_READ_ONLY = 3 };
enum : int { RECORD_OPEN_EXISTING = 1, RECORD_OPEN_CREATE = 2 };

// The fixed key numbers; tables take numbers from RecordFileNewKeyNumber, which starts above them.
enum : int { RECORD_KEY_HEADER = 0, RECORD_KEY_DIRECTORY = 1, RECORD_KEY_TYPED = 2, RECORD_KEY_RESERVED = 3 };

enum : uint32_t {
    RECORD_KEY_TEXT_MAX = 219,
    RECORD_KEY_BUFFER_SIZE = RECORD_KEY_TEXT_MAX + 1,
    RECORD_DATA_MAX = 29998,
    RECORD_HEADER_MAX = 29999,
};

// One keyed operation; nonzero on success. `key` is a buffer of RECORD_KEY_BUFFER_SIZE bytes holding a
// NUL-terminated key text: positioning operations leave the key text reached there and its record number in
// `recordNumber`; the operations at the position (update, read, delete) act on the record of that key text and
// record number. `length` is the data's length for writes and the buffer's size for reads; a read (also one that
// comes with a positioning operation) leaves the record's full length there, and fails without copying anything
// when the record does not fit the buffer.
int RecordKeyedOperation(int operation, int handle, int keyNumber, char* key, int32_t& recordNumber, void* data,
                         uint32_t& length);

// Opens the file at the path (the operating system's form); `reserved` is 0. A handle, 0 on failure: a missing file
// of kind RECORD_OPEN_EXISTING, a file that is not a record file, one that cannot be opened with the access, or one
// open elsewhere for writing (or, for writing, open elsewhere at all).
int RecordFileOpen(const char* path, int reserved, int access, int kind);
// Deletes every record under the key.
int RecordFileClearKey(int handle, int keyNumber);
// The number of keys the file can hold.
int RecordFileCapacity(int handle);
// Writes the pending changes: afterwards the file on disk is complete and may be copied. 0 when they could not be
// written, or when an earlier failure lost changes since the last flush.
int RecordFileFlush(int handle);
int RecordFileCommit(int handle);
void RecordFileClose(int handle);
// A key number for a new table; never one handed out before in the file. 0 on failure.
int RecordFileNewKeyNumber(int handle);
// Prepare, release and take up a key: the file keeps no per-key state, so these check the key number only.
int RecordFilePrepareKey(int handle, int keyNumber);
int RecordFileReleaseKey(int handle, int keyNumber);
int RecordFileTakeUpKey(int handle, int keyNumber);
// The version of the file format; its low 24 bits go into a store's version record.
int RecordFileLibraryVersion();
