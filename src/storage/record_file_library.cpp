#include "storage/record_file_library.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Marks a database as a record file ("TsRf"), and the layout version of its tables.
constexpr int kApplicationId = 0x54735266;
constexpr int kFormatVersion = 1;
constexpr int kCapacity = 4095;

// Record numbers are the rows' ids, so that a number names one record of the file whatever its key. The two
// counters hand out record and key numbers upwards and are never lowered, so no number comes back after a delete.
constexpr const char* kSchema = "CREATE TABLE records(number INTEGER PRIMARY KEY, key INTEGER NOT NULL,"
                                " text BLOB NOT NULL, data BLOB NOT NULL);"
                                "CREATE UNIQUE INDEX records_by_key ON records(key, text);"
                                "CREATE TABLE header(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
                                "CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                "INSERT INTO counters VALUES('record', 1), ('key', 4);";

// The statements of the keyed operations, prepared once per file.
enum Statement : int {
    STMT_FIND,
    STMT_FIRST,
    STMT_LAST,
    STMT_NEXT,
    STMT_PREVIOUS,
    STMT_READ,
    STMT_INSERT,
    STMT_UPDATE,
    STMT_DELETE,
    STMT_COUNT,
    STMT_CLEAR,
    STMT_READ_HEADER,
    STMT_WRITE_HEADER,
    STMT_SET_COUNTER,
    STMT_COUNT_OF_STATEMENTS
};

constexpr const char* kStatementTexts[STMT_COUNT_OF_STATEMENTS] = {
    "SELECT text, number FROM records WHERE key = ?1 AND text = ?2",
    "SELECT text, number FROM records WHERE key = ?1 ORDER BY text LIMIT 1",
    "SELECT text, number FROM records WHERE key = ?1 ORDER BY text DESC LIMIT 1",
    "SELECT text, number FROM records WHERE key = ?1 AND text > ?2 ORDER BY text LIMIT 1",
    "SELECT text, number FROM records WHERE key = ?1 AND text < ?2 ORDER BY text DESC LIMIT 1",
    "SELECT data FROM records WHERE number = ?3 AND key = ?1 AND text = ?2",
    "INSERT INTO records(number, key, text, data) VALUES(?3, ?1, ?2, ?4)",
    "UPDATE records SET data = ?4 WHERE number = ?3 AND key = ?1 AND text = ?2",
    "DELETE FROM records WHERE number = ?3 AND key = ?1 AND text = ?2",
    "SELECT count(*) FROM records WHERE key = ?1",
    "DELETE FROM records WHERE key = ?1",
    "SELECT data FROM header WHERE id = 0",
    "INSERT OR REPLACE INTO header(id, data) VALUES(0, ?4)",
    "UPDATE counters SET value = ?2 WHERE name = ?1",
};

class COpenRecordFile;

// Resets a statement and clears its bindings on every way out, so that no statement keeps a read open; its steps go
// through the file, which notes a failure that cost the pending changes.
class CStatementUse {
public:
    CStatementUse(COpenRecordFile& file, sqlite3_stmt* statement) : m_file(file), m_statement(statement) {}
    ~CStatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    CStatementUse(const CStatementUse&) = delete;
    CStatementUse& operator=(const CStatementUse&) = delete;

    sqlite3_stmt* Get() const { return m_statement; }
    bool Step();
    bool Done();

private:
    COpenRecordFile& m_file;
    sqlite3_stmt* m_statement;
};

// A statement prepared for one use and finalized afterwards.
class CQuery {
public:
    CQuery(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~CQuery() { sqlite3_finalize(m_statement); }
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    bool Step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    int Int(int column) const { return sqlite3_column_int(m_statement, column); }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// One open record file. Every statement runs inside a transaction that stays open until the next flush: reads then
// take the file's lock and check its change counter once per transaction instead of once per statement, and the
// writes of the transaction become durable together at the flush. A write, commit or rollback that fails loses the
// pending changes (SQLite may already have rolled them back), so the file then refuses every further write and flush
// until it is opened again; what was flushed before stays as it was.
class COpenRecordFile {
public:
    ~COpenRecordFile() {
        if (m_db && !m_failed)
            Commit();
        for (sqlite3_stmt* statement : m_statements)
            sqlite3_finalize(statement);
        // Closing rolls back what a failure left open.
        sqlite3_close(m_db);
        if (m_lock >= 0)
            close(m_lock);
    }

    bool Open(const char* path, int access, int kind);

    // Positions on a key text; with a data buffer also reads the record's data.
    int Position(int operation, int keyNumber, char* key, int32_t& recordNumber, void* data, uint32_t& length);
    int ReadData(int keyNumber, const char* key, int32_t recordNumber, void* data, uint32_t& length);
    int Insert(int keyNumber, const char* key, int32_t recordNumber, const void* data, uint32_t length);
    int ChangeAt(Statement statement, int keyNumber, const char* key, int32_t recordNumber, const void* data,
                 uint32_t length);
    int NewRecordNumber(int32_t& recordNumber);
    int Count(int keyNumber, int32_t& count);
    int ReadHeader(void* data, uint32_t& length);
    int WriteHeader(const void* data, uint32_t length);
    int ClearKey(int keyNumber);
    int NewKeyNumber();
    bool IsKeyNumber(int keyNumber) const { return keyNumber > 0 && keyNumber < m_nextKey; }
    int Commit();
    // One step of a statement in use; a failure that may have cost the pending changes fails the file.
    int Step(sqlite3_stmt* statement);

private:
    bool Execute(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Takes the file for this store alone: shared for reading, exclusive for writing; false when another store of
    // any process holds it in a way that excludes this one.
    bool Lock(const char* path);
    bool IsRecordFile();
    bool ReadCounters();
    bool BeginWrite();
    // Drops the pending changes after a failure; the file takes no further writes.
    void Fail();
    // SQLite's own answer: a failed write or commit may have rolled the transaction back already.
    bool InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }
    bool TakeNumber(const char* counter, int64_t& next, int32_t& number);
    // The statement, inside the open transaction (begun when none is).
    sqlite3_stmt* Use(Statement statement);
    // The same with the key number, key text, record number and data bound as ?1 to ?4 (those it has).
    sqlite3_stmt* Bind(Statement statement, int keyNumber, const char* key, int32_t recordNumber, const void* data,
                       uint32_t length);
    static int CopyOut(sqlite3_stmt* statement, int column, void* data, uint32_t& length);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statements[STMT_COUNT_OF_STATEMENTS] = {};
    int m_lock = -1;
    bool m_readOnly = false;
    // Changes made since the last commit, and whether a failure cost them.
    bool m_pending = false;
    bool m_failed = false;
    int64_t m_nextRecord = 1;
    int64_t m_nextKey = 4;
    // Record counts by key number as last counted: counting walks the key's whole index, and the editor asks at
    // every keystroke. A key's count is forgotten when a record of it is inserted or deleted, and every count when
    // a failure rolls the pending changes back; no other store writes the file while it is open.
    std::map<int, int32_t> m_counts;
};

bool CStatementUse::Step() {
    return m_file.Step(m_statement) == SQLITE_ROW;
}

bool CStatementUse::Done() {
    return m_file.Step(m_statement) == SQLITE_DONE;
}

bool COpenRecordFile::Open(const char* path, int access, int kind) {
    m_readOnly = access == RECORD_ACCESS_READ_ONLY;
    int flags = m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (kind == RECORD_OPEN_CREATE && !m_readOnly)
        flags |= SQLITE_OPEN_CREATE;
    else if (kind != RECORD_OPEN_EXISTING && kind != RECORD_OPEN_CREATE)
        return false;
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path, &m_db, flags, nullptr) != SQLITE_OK || !Lock(path))
        return false;
    // A record file may come from anywhere: nothing stored in its schema may call functions of its own choosing.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(m_db, 0);
    // The journal lives only while a transaction does: after a commit the file stands alone.
    if (!m_readOnly && (!Execute("PRAGMA journal_mode = DELETE") || !Execute("PRAGMA synchronous = FULL")))
        return false;

    CQuery content(m_db, "SELECT (SELECT application_id FROM pragma_application_id),"
                         " (SELECT count(*) FROM sqlite_schema)");
    if (!content.Step())
        return false;
    if (content.Int(0) == 0 && content.Int(1) == 0 && kind == RECORD_OPEN_CREATE && !m_readOnly) {
        // A new (empty) file gets its tables at once and committed, so that it is a record file from now on.
        char setup[160];
        snprintf(setup, sizeof setup, "PRAGMA application_id = %d; PRAGMA user_version = %d;", kApplicationId,
                 kFormatVersion);
        if (!Execute("BEGIN IMMEDIATE"))
            return false;
        if (!Execute(setup) || !Execute(kSchema) || !Execute("COMMIT")) {
            Execute("ROLLBACK");
            return false;
        }
    } else if (!IsRecordFile()) {
        return false;
    }
    for (int index = 0; index < STMT_COUNT_OF_STATEMENTS; ++index) {
        if (sqlite3_prepare_v3(m_db, kStatementTexts[index], -1, SQLITE_PREPARE_PERSISTENT, &m_statements[index],
                               nullptr) != SQLITE_OK)
            return false;
    }
    return ReadCounters();
}

bool COpenRecordFile::Lock(const char* path) {
    // A lock of its own beside SQLite's, which guards single statements and transactions only: two stores on one
    // file would each hand out numbers from what they read at opening.
    m_lock = open(path, O_RDONLY | O_CLOEXEC);
    if (m_lock < 0)
        return false;
    // A file system without such locks leaves the file usable, as SQLite's own locking does.
    return flock(m_lock, (m_readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool COpenRecordFile::IsRecordFile() {
    // Ours by its mark and version, and without triggers or views that a foreign file could bring along.
    CQuery query(m_db, "SELECT (SELECT application_id FROM pragma_application_id),"
                       " (SELECT user_version FROM pragma_user_version),"
                       " (SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index'))");
    return query.Step() && query.Int(0) == kApplicationId && query.Int(1) == kFormatVersion && query.Int(2) == 0;
}

bool COpenRecordFile::ReadCounters() {
    CQuery query(m_db, "SELECT name, value FROM counters");
    int found = 0;
    while (query.Step()) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
        const int64_t value = sqlite3_column_int64(query.Get(), 1);
        if (name && strcmp(name, "record") == 0 && value >= 1) {
            m_nextRecord = value;
            found |= 1;
        } else if (name && strcmp(name, "key") == 0 && value >= 4) {
            m_nextKey = value;
            found |= 2;
        }
    }
    return found == 3;
}

int COpenRecordFile::Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW || result == SQLITE_DONE) {
        if (!sqlite3_stmt_readonly(statement))
            m_pending = true;
        return result;
    }
    // A write refused by a constraint (a key text or number already taken) is undone alone; any other failure of a
    // write, and a failure that ended the transaction, may have undone every pending change.
    const bool refused = (result & 0xFF) == SQLITE_CONSTRAINT;
    if ((!refused && !sqlite3_stmt_readonly(statement)) || (m_pending && !InTransaction()))
        Fail();
    return result;
}

void COpenRecordFile::Fail() {
    m_failed = true;
    m_pending = false;
    m_counts.clear();
    if (InTransaction())
        Execute("ROLLBACK");
}

bool COpenRecordFile::BeginWrite() {
    if (m_readOnly || m_failed)
        return false;
    if (m_pending)
        return true;
    // A read transaction already open becomes a write transaction at its first change. The counters are taken as
    // stored when a transaction starts writing, so that numbers handed out elsewhere since are never handed out
    // again and the stored counters never go down.
    return (InTransaction() || Execute("BEGIN IMMEDIATE")) && ReadCounters();
}

int COpenRecordFile::Commit() {
    if (m_failed)
        return 0;
    if (!InTransaction()) {
        // Changes without a transaction to commit them were rolled back behind our back.
        if (m_pending)
            Fail();
        return !m_failed;
    }
    if (!Execute("COMMIT")) {
        Fail();
        return 0;
    }
    m_pending = false;
    return 1;
}

sqlite3_stmt* COpenRecordFile::Use(Statement which) {
    // A deferred transaction takes the file's lock only at its first read.
    if (!InTransaction())
        Execute("BEGIN");
    return m_statements[which];
}

sqlite3_stmt* COpenRecordFile::Bind(Statement which, int keyNumber, const char* key, int32_t recordNumber,
                                    const void* data, uint32_t length) {
    sqlite3_stmt* statement = Use(which);
    // Each statement uses some of ?1 to ?4, and its parameter count is the highest it uses.
    const int parameters = sqlite3_bind_parameter_count(statement);
    if (parameters >= 1)
        sqlite3_bind_int(statement, 1, keyNumber);
    if (parameters >= 2)
        // A copy: positioning writes the key text reached into this very buffer.
        sqlite3_bind_blob(statement, 2, key ? key : "", key ? static_cast<int>(strlen(key)) : 0, SQLITE_TRANSIENT);
    if (parameters >= 3)
        sqlite3_bind_int(statement, 3, recordNumber);
    if (parameters >= 4)
        sqlite3_bind_blob(statement, 4, data ? data : "", static_cast<int>(length), SQLITE_STATIC);
    return statement;
}

int COpenRecordFile::CopyOut(sqlite3_stmt* statement, int column, void* data, uint32_t& length) {
    const void* bytes = sqlite3_column_blob(statement, column);
    const uint32_t size = static_cast<uint32_t>(sqlite3_column_bytes(statement, column));
    const uint32_t room = length;
    length = size;
    if (!data)
        return 1;
    // Never the leading bytes as if they were the whole record.
    if (size > room)
        return 0;
    if (size > 0)
        memcpy(data, bytes, size);
    return 1;
}

int COpenRecordFile::Position(int operation, int keyNumber, char* key, int32_t& recordNumber, void* data,
                              uint32_t& length) {
    Statement which = STMT_FIND;
    switch (operation) {
    case RECORD_FIRST:
        which = STMT_FIRST;
        break;
    case RECORD_LAST:
        which = STMT_LAST;
        break;
    case RECORD_NEXT:
        which = STMT_NEXT;
        break;
    case RECORD_PREVIOUS:
        which = STMT_PREVIOUS;
        break;
    default:
        break;
    }
    {
        CStatementUse use(*this, Bind(which, keyNumber, key, 0, nullptr, 0));
        if (!use.Step())
            return 0;
        const uint32_t size = static_cast<uint32_t>(sqlite3_column_bytes(use.Get(), 0));
        const void* text = sqlite3_column_blob(use.Get(), 0);
        // A key text that no caller could have written is not handed out.
        if (size == 0 || size > RECORD_KEY_TEXT_MAX || memchr(text, 0, size))
            return 0;
        memcpy(key, text, size);
        key[size] = 0;
        const int64_t number = sqlite3_column_int64(use.Get(), 1);
        if (number <= 0 || number > INT32_MAX)
            return 0;
        recordNumber = static_cast<int32_t>(number);
    }
    if (!data)
        return 1;
    return ReadData(keyNumber, key, recordNumber, data, length);
}

int COpenRecordFile::ReadData(int keyNumber, const char* key, int32_t recordNumber, void* data, uint32_t& length) {
    CStatementUse use(*this, Bind(STMT_READ, keyNumber, key, recordNumber, nullptr, 0));
    if (!use.Step())
        return 0;
    return CopyOut(use.Get(), 0, data, length);
}

int COpenRecordFile::Insert(int keyNumber, const char* key, int32_t recordNumber, const void* data, uint32_t length) {
    // Only numbers handed out by RECORD_NEW_NUMBER, so that no later number can meet one already taken.
    const size_t size = strlen(key);
    if (size == 0 || size > RECORD_KEY_TEXT_MAX || recordNumber <= 0 || recordNumber >= m_nextRecord)
        return 0;
    return ChangeAt(STMT_INSERT, keyNumber, key, recordNumber, data, length);
}

int COpenRecordFile::ChangeAt(Statement statement, int keyNumber, const char* key, int32_t recordNumber,
                              const void* data, uint32_t length) {
    if (length > RECORD_DATA_MAX || !BeginWrite())
        return 0;
    if (statement != STMT_UPDATE)
        m_counts.erase(keyNumber);
    CStatementUse use(*this, Bind(statement, keyNumber, key, recordNumber, data, length));
    return use.Done() && sqlite3_changes(m_db) == 1;
}

bool COpenRecordFile::TakeNumber(const char* counter, int64_t& next, int32_t& number) {
    if (!BeginWrite() || next >= INT32_MAX)
        return false;
    CStatementUse use(*this, Use(STMT_SET_COUNTER));
    sqlite3_bind_text(use.Get(), 1, counter, -1, SQLITE_STATIC);
    sqlite3_bind_int64(use.Get(), 2, next + 1);
    if (!use.Done() || sqlite3_changes(m_db) != 1)
        return false;
    number = static_cast<int32_t>(next++);
    return true;
}

int COpenRecordFile::NewRecordNumber(int32_t& recordNumber) {
    return TakeNumber("record", m_nextRecord, recordNumber);
}

int COpenRecordFile::NewKeyNumber() {
    int32_t number = 0;
    return TakeNumber("key", m_nextKey, number) ? number : 0;
}

int COpenRecordFile::Count(int keyNumber, int32_t& count) {
    if (const auto known = m_counts.find(keyNumber); known != m_counts.end()) {
        count = known->second;
        return 1;
    }
    CStatementUse use(*this, Bind(STMT_COUNT, keyNumber, nullptr, 0, nullptr, 0));
    if (!use.Step())
        return 0;
    count = sqlite3_column_int(use.Get(), 0);
    m_counts[keyNumber] = count;
    return 1;
}

int COpenRecordFile::ReadHeader(void* data, uint32_t& length) {
    CStatementUse use(*this, Use(STMT_READ_HEADER));
    if (!use.Step()) {
        // A file whose header block was never written has an empty one.
        length = 0;
        return 1;
    }
    return CopyOut(use.Get(), 0, data, length);
}

int COpenRecordFile::WriteHeader(const void* data, uint32_t length) {
    if (length > RECORD_HEADER_MAX || !BeginWrite())
        return 0;
    CStatementUse use(*this, Bind(STMT_WRITE_HEADER, 0, nullptr, 0, data, length));
    return use.Done();
}

int COpenRecordFile::ClearKey(int keyNumber) {
    if (!IsKeyNumber(keyNumber) || !BeginWrite())
        return 0;
    m_counts.erase(keyNumber);
    CStatementUse use(*this, Bind(STMT_CLEAR, keyNumber, nullptr, 0, nullptr, 0));
    return use.Done();
}

// The open files by handle, as the library hands them out.
struct OpenFiles {
    std::map<int, std::unique_ptr<COpenRecordFile>> files;
    int nextHandle = 1;
};

OpenFiles& Files() {
    // Never destroyed: a store that closes its file while the program ends (the application object goes after the
    // statics made during its start-up) still finds it here.
    static OpenFiles& files = *new OpenFiles;
    return files;
}

COpenRecordFile* FileOf(int handle) {
    const auto found = Files().files.find(handle);
    return found == Files().files.end() ? nullptr : found->second.get();
}

bool IsKeyText(const char* key) {
    return key && memchr(key, 0, RECORD_KEY_BUFFER_SIZE) != nullptr;
}

} // namespace

int RecordKeyedOperation(int operation, int handle, int keyNumber, char* key, int32_t& recordNumber, void* data,
                         uint32_t& length) {
    COpenRecordFile* file = FileOf(handle);
    if (!file)
        return 0;
    if (operation == RECORD_READ_HEADER || operation == RECORD_WRITE_HEADER) {
        if (keyNumber != RECORD_KEY_HEADER)
            return 0;
        return operation == RECORD_READ_HEADER ? file->ReadHeader(data, length) : file->WriteHeader(data, length);
    }
    if (!file->IsKeyNumber(keyNumber))
        return 0;
    switch (operation) {
    case RECORD_NEW_NUMBER:
        return file->NewRecordNumber(recordNumber);
    case RECORD_COUNT:
        return file->Count(keyNumber, recordNumber);
    case RECORD_FIRST:
    case RECORD_LAST:
        return key ? file->Position(operation, keyNumber, key, recordNumber, data, length) : 0;
    default:
        break;
    }
    if (!IsKeyText(key))
        return 0;
    switch (operation) {
    case RECORD_INSERT:
        return file->Insert(keyNumber, key, recordNumber, data, length);
    case RECORD_UPDATE:
        return file->ChangeAt(STMT_UPDATE, keyNumber, key, recordNumber, data, length);
    case RECORD_DELETE:
        return file->ChangeAt(STMT_DELETE, keyNumber, key, recordNumber, nullptr, 0);
    case RECORD_READ:
        return file->ReadData(keyNumber, key, recordNumber, data, length);
    case RECORD_PREVIOUS:
    case RECORD_NEXT:
    case RECORD_FIND:
        return file->Position(operation, keyNumber, key, recordNumber, data, length);
    default:
        return 0;
    }
}

int RecordFileOpen(const char* path, int reserved, int access, int kind) {
    if (!path || !*path || reserved != 0)
        return 0;
    auto file = std::make_unique<COpenRecordFile>();
    if (!file->Open(path, access, kind))
        return 0;
    OpenFiles& files = Files();
    int handle = 0;
    do {
        handle = files.nextHandle;
        files.nextHandle = files.nextHandle == INT32_MAX ? 1 : files.nextHandle + 1;
    } while (files.files.count(handle) != 0);
    files.files[handle] = std::move(file);
    return handle;
}

int RecordFileClearKey(int handle, int keyNumber) {
    COpenRecordFile* file = FileOf(handle);
    return file ? file->ClearKey(keyNumber) : 0;
}

int RecordFileCapacity(int handle) {
    return FileOf(handle) ? kCapacity : 0;
}

int RecordFileFlush(int handle) {
    COpenRecordFile* file = FileOf(handle);
    return file ? file->Commit() : 0;
}

int RecordFileCommit(int handle) {
    return RecordFileFlush(handle);
}

void RecordFileClose(int handle) {
    Files().files.erase(handle);
}

int RecordFileNewKeyNumber(int handle) {
    COpenRecordFile* file = FileOf(handle);
    return file ? file->NewKeyNumber() : 0;
}

int RecordFilePrepareKey(int handle, int keyNumber) {
    COpenRecordFile* file = FileOf(handle);
    return file && file->IsKeyNumber(keyNumber);
}

int RecordFileReleaseKey(int handle, int keyNumber) {
    return RecordFilePrepareKey(handle, keyNumber);
}

int RecordFileTakeUpKey(int handle, int keyNumber) {
    return RecordFilePrepareKey(handle, keyNumber);
}

int RecordFileLibraryVersion() {
    return kFormatVersion;
}
