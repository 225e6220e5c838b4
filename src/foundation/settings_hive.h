#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <vector>

// One settings file holding a tree of keys with named text values, the way a registry hive holds them. Key paths use
// "\" between their names; key and value names compare ignoring ASCII case. Keys and values keep the order in which
// they were first written.
//
// The file is plain text, one entry per line (LF or CR LF):
//   [tesvik/Fonts.0003]     a key, its path with "/" between the names
//   Size.0003=12            a value of the key above: the name, "=", and everything after it as the text
//   # or ;                  a comment line; blank lines are skipped
// Names and texts escape "\\", "\n", "\r", "\t" and other control bytes as "\xHH"; "=" in a name and "/" in a key
// name are written as "\x3D" and "\x2F". Nothing else is trimmed or changed. Comments are not kept when the program
// rewrites the file.
//
// Every access first re-reads the file when it changed on disk. A writable hive rewrites the whole file after each
// change (or once at the end of a batch) through a temporary file in the same folder that is flushed to the disk and
// then renamed over the old one, so the file is always either the old or the new version. The rewrite holds the lock
// file beside the settings file: under it, a file that another writer changed in the meantime is read again and this
// hive's changes are made again on top of it, so that writers in several processes keep each other's values. A file
// that exists but cannot be read is never overwritten: the hive then refuses changes; and a change that would make
// the file larger than the reader takes is refused.
class CSettingsHive {
public:
    CSettingsHive(const CCharString& path, bool writable);
    CSettingsHive(const CSettingsHive&) = delete;
    CSettingsHive& operator=(const CSettingsHive&) = delete;

    const CCharString& GetPath() const { return m_path; }
    // Whether changes can be made: a writable hive whose file was readable or absent.
    bool CanWrite();

    bool KeyExists(const CCharString& keyPath);
    // Creates the key and its missing ancestors; true also when it existed.
    bool CreateKey(const CCharString& keyPath);
    // Deletes the key with its values and every key below it; false when it does not exist or cannot be written.
    bool DeleteKey(const CCharString& keyPath);

    bool QueryValue(const CCharString& keyPath, const CCharString& name, CCharString& data);
    // Sets a value of an existing key; a value the file holds already leaves the file as it is.
    bool SetValue(const CCharString& keyPath, const CCharString& name, const CCharString& data);
    bool DeleteValue(const CCharString& keyPath, const CCharString& name);

    // The name of the index-th key directly below the key (from 0); false past the last.
    bool EnumSubKey(const CCharString& keyPath, int index, CCharString& name);
    // The name and text of the index-th value of the key (from 0); false past the last.
    bool EnumValue(const CCharString& keyPath, int index, CCharString& name, CCharString& data);

    // Between the outermost BeginBatch and its EndBatch changes stay in memory and are written once; EndBatch answers
    // whether that write succeeded (true when nothing changed).
    void BeginBatch() { ++m_batchDepth; }
    bool EndBatch();

private:
    struct Value {
        CCharString name;
        CCharString data;
    };
    struct Key {
        CCharString path;
        std::vector<Value> values;
    };
    // A change not yet written, kept to be made again on a version of the file that another writer wrote meanwhile.
    struct Change {
        enum Kind { CREATE_KEY, DELETE_KEY, SET_VALUE, DELETE_VALUE } kind;
        CCharString path, name, data;
    };
    // What identifies one version of the file on disk.
    struct FileStamp {
        bool exists = false;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void Refresh();
    // The file's identity now; false when it cannot be asked for (a missing file is not an error).
    bool ReadStamp(FileStamp& stamp) const;
    bool Load();
    void Apply(const Change& change);
    // Makes the change in memory and writes it now or at the end of the batch; a failed write drops the change.
    bool Commit(const Change& change);
    // Writes the pending changes under the lock, on top of what another writer wrote meanwhile.
    bool Save();
    // Forgets the pending changes and reads the file again.
    void DropChanges();
    // The file's text for the keys in memory.
    std::string Serialize() const;
    void AddKey(const CCharString& keyPath);
    Key* FindKey(const CCharString& keyPath);
    static Value* FindValue(Key& key, const CCharString& name);

    CCharString m_path;
    bool m_writable;
    bool m_loaded = false;
    bool m_readable = false;
    FileStamp m_stamp;
    std::vector<Key> m_keys;
    std::vector<Change> m_pending;
    // The text size of the keys in memory when last read or written, plus at most what the pending changes add.
    size_t m_sizeBound = 0;
    int m_batchDepth = 0;
};
