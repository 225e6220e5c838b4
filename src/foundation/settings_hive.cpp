/*
 * Keeps the settings tree in memory as a flat list of full key paths and moves it to and from the
 * file. Reads go through Refresh, which loads the file when its stamp differs from the last one
 * taken. Changes go through Commit, which applies them to the list, queues them, and saves at once
 * or when the outermost batch ends. While the queue holds changes the list is ahead of the file,
 * so Refresh leaves it alone. Save replays the queue on a newer file if it finds one; after a
 * failed save the whole queue is dropped and the file loaded again.
 */
#include "foundation/settings_hive.h"

#include "foundation/atomic_file.h"
#include "foundation/file_operations.h"
#include "foundation/hex_bytes.h"
#include "foundation/path_name.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file larger than this is not read (and so never overwritten).
constexpr off_t MAX_SETTINGS_FILE_SIZE = 64 << 20;

bool SamePath(const CCharString& a, const CCharString& b) {
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b.GetString()) == 0;
}

// Whether path lies directly below parent.
bool IsChildOf(const CCharString& path, const CCharString& parent) {
    // The last search rules out deeper levels. For the parent "tesvik" n is 6: "tesvik\Fonts"
    // passes, while "tesvik\Fonts\A" fails because the search from index 7 finds another backslash
    // at 12.
    const int n = parent.GetLength();
    return path.GetLength() > n + 1 && path[n] == '\\' && path.Left(n).CompareNoCase(parent.GetString()) == 0 &&
           path.Find('\\', n + 1) < 0;
}

// Whether path is parent itself or lies anywhere below it.
bool IsWithin(const CCharString& path, const CCharString& parent) {
    // The backslash test keeps out siblings that merely start alike: deleting "tesvik\Font" must
    // leave "tesvik\Fonts" in place. A path shorter than parent already fails the comparison, so
    // path[n] is not reached for it.
    const int n = parent.GetLength();
    return path.Left(n).CompareNoCase(parent.GetString()) == 0 && (path.GetLength() == n || path[n] == '\\');
}

// How a byte of a name or text is written: as itself (1), as a backslash and a letter (2) or as \xHH (4). Bytes in
// `hexAlso` take \xHH too, and so does a first byte that would make the line read as a header or a comment when
// `guardStart` is set.
int EscapeWidth(unsigned char c, bool first, const char* hexAlso, bool guardStart) {
    if (c == '\\' || c == '\n' || c == '\r' || c == '\t')
        return 2;
    if (c < 32 || c == 127 || std::strchr(hexAlso, c) != nullptr ||
        (guardStart && first && std::strchr("[#;", c) != nullptr))
        return 4;
    return 1;
}

// A value name "a=b" comes out as "a\x3Db", the two digits being the high and low half of the byte
// 0x3D.
void AppendEscaped(std::string& out, const CCharString& text, const char* hexAlso, bool guardStart) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int width = EscapeWidth(c, i == 0, hexAlso, guardStart);
        if (width == 1) {
            out += static_cast<char>(c);
        } else if (width == 2) {
            out += '\\';
            out += c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : '\\';
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
}

// Measures with the same EscapeWidth that AppendEscaped writes with. Commit must pass the same
// hexAlso and guardStart as Serialize does, or its size estimate no longer covers the text
// written.
size_t EscapedLength(const CCharString& text, const char* hexAlso, bool guardStart) {
    size_t length = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        length += EscapeWidth(static_cast<unsigned char>(text[i]), i == 0, hexAlso, guardStart);
    return length;
}

// The reverse of AppendEscaped; an escape it does not know, and "\x00", stay as written.
CCharString Unescape(const std::string& text, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        // A backslash in the last place has no next byte and is kept as it is.
        const char next = i + 1 < end ? text[i + 1] : 0;
        if (c != '\\' || next == 0) {
            out += c;
            continue;
        }
        // Both bytes are consumed together, so an escaped backslash cannot start a second escape:
        // the five bytes \\x41 come back as the four bytes \x41, not as a backslash and "A".
        if (next == '\\' || next == 'n' || next == 'r' || next == 't') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
            // Both digits must lie before end. "\x3D" gives 3 * 16 + 13 = 61, the "=" sign.
            ++i;
        } else if (next == 'x' && i + 3 < end && HexDigitValue(text[i + 2]) >= 0 && HexDigitValue(text[i + 3]) >= 0 &&
                   HexDigitValue(text[i + 2]) + HexDigitValue(text[i + 3]) != 0) {
            out += static_cast<char>(HexDigitValue(text[i + 2]) * 16 + HexDigitValue(text[i + 3]));
            i += 3;
        } else
            out += c;
    }
    return CCharString(out.data(), static_cast<int>(out.size()));
}

// Appends to bytes, which may hold part of the file when the answer is false; Load then discards
// them.
bool ReadWholeFile(const char* path, std::string& bytes) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MAX_SETTINGS_FILE_SIZE;
    char block[16384];
    while (ok) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A read interrupted by a signal is repeated; otherwise only a result of 0, the end of the
        // file, counts as success.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(block, static_cast<size_t>(n));
        // The limit is tested again here because the file can grow after fstat reported its size.
        ok = bytes.size() <= static_cast<size_t>(MAX_SETTINGS_FILE_SIZE);
    }
    ::close(fd);
    return ok;
}

} // namespace

// Nothing is read yet: m_loaded is false, so the first access loads the file.
CSettingsHive::CSettingsHive(const CCharString& path, bool writable) : m_path(path), m_writable(writable) {}

bool CSettingsHive::CanWrite() {
    Refresh();
    return m_writable && m_readable;
}

bool CSettingsHive::KeyExists(const CCharString& keyPath) {
    Refresh();
    return FindKey(keyPath) != nullptr;
}

bool CSettingsHive::CreateKey(const CCharString& keyPath) {
    if (!CanWrite() || keyPath.IsEmpty())
        return false;
    if (FindKey(keyPath) != nullptr)
        return true;
    return Commit({Change::CREATE_KEY, keyPath, {}, {}});
}

bool CSettingsHive::DeleteKey(const CCharString& keyPath) {
    if (!CanWrite() || FindKey(keyPath) == nullptr)
        return false;
    return Commit({Change::DELETE_KEY, keyPath, {}, {}});
}

bool CSettingsHive::QueryValue(const CCharString& keyPath, const CCharString& name, CCharString& data) {
    Refresh();
    Key* key = FindKey(keyPath);
    const Value* value = key != nullptr ? FindValue(*key, name) : nullptr;
    if (value == nullptr)
        return false;
    data = value->data;
    return true;
}

bool CSettingsHive::SetValue(const CCharString& keyPath, const CCharString& name, const CCharString& data) {
    if (!CanWrite())
        return false;
    // A missing key is refused here although Apply would add it, so callers create the key first.
    Key* key = FindKey(keyPath);
    if (key == nullptr)
        return false;
    // Without changes waiting, the keys are the file as it is now: a value it holds already costs no rewrite.
    const Value* value = FindValue(*key, name);
    if (m_pending.empty() && value != nullptr && value->data == data)
        return true;
    return Commit({Change::SET_VALUE, keyPath, name, data});
}

bool CSettingsHive::DeleteValue(const CCharString& keyPath, const CCharString& name) {
    if (!CanWrite())
        return false;
    Key* key = FindKey(keyPath);
    if (key == nullptr || FindValue(*key, name) == nullptr)
        return false;
    return Commit({Change::DELETE_VALUE, keyPath, name, {}});
}

bool CSettingsHive::EnumSubKey(const CCharString& keyPath, int index, CCharString& name) {
    Refresh();
    for (const Key& key : m_keys) {
        // The index counts down only on direct children, so a negative one never reaches 0 and
        // ends in false. Deleting a child moves the later ones down by one index.
        if (IsChildOf(key.path, keyPath) && index-- == 0) {
            name = key.path.Mid(keyPath.GetLength() + 1);
            return true;
        }
    }
    return false;
}

bool CSettingsHive::EnumValue(const CCharString& keyPath, int index, CCharString& name, CCharString& data) {
    Refresh();
    const Key* key = FindKey(keyPath);
    if (key == nullptr || index < 0 || index >= static_cast<int>(key->values.size()))
        return false;
    name = key->values[index].name;
    data = key->values[index].data;
    return true;
}

bool CSettingsHive::EndBatch() {
    // Only the outermost call goes on to save; an inner one answers true before anything is
    // written. A call without an open batch leaves the depth at 0.
    if (m_batchDepth == 0 || --m_batchDepth > 0 || m_pending.empty())
        return true;
    if (Save())
        return true;
    // The batch fails as a whole: none of its changes stays in memory.
    DropChanges();
    return false;
}

void CSettingsHive::Refresh() {
    if (!m_pending.empty())
        return;
    FileStamp stamp;
    if (!ReadStamp(stamp)) {
        m_keys.clear();
        m_loaded = false;
        m_readable = false;
        return;
    }
    // m_loaded stays false after a failed load, so the next access tries again even if the stamp
    // is the same.
    if (m_loaded && stamp == m_stamp)
        return;
    // The stamp was taken before the file is read. If the file is replaced in between, the kept
    // stamp is the older one and the next access reads again.
    m_keys.clear();
    m_stamp = stamp;
    m_readable = !stamp.exists || Load();
    m_loaded = m_readable;
    if (!m_readable)
        m_keys.clear();
    // Measured from the text that would be written, not from the file size, since comments and
    // skipped lines are not written back.
    m_sizeBound = Serialize().size();
}

bool CSettingsHive::ReadStamp(FileStamp& stamp) const {
    struct stat info {};
    if (::stat(m_path.GetString(), &info) != 0) {
        stamp = FileStamp{};
        // A missing file leaves the default stamp, which differs from that of any existing file,
        // so its appearance is noticed.
        return errno == ENOENT;
    }
    stamp = {true,
             static_cast<uint64_t>(info.st_dev),
             static_cast<uint64_t>(info.st_ino),
             static_cast<uint64_t>(info.st_size),
             static_cast<int64_t>(info.st_mtim.tv_sec),
             static_cast<int64_t>(info.st_mtim.tv_nsec)};
    return true;
}

// Adds to m_keys without clearing it, so callers empty the list first. Lines it cannot use are
// skipped; only a failed read makes it return false.
bool CSettingsHive::Load() {
    std::string bytes;
    if (!ReadWholeFile(m_path.GetString(), bytes))
        return false;
    CCharString current;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        const std::string line = bytes.substr(start, end - start);
        start = next;
        if (line.find('\0') != std::string::npos || line.find_first_not_of(" \t") == std::string::npos ||
            line[0] == '#' || line[0] == ';')
            continue;
        // The path is split at "/" before its names are unescaped, so a "\x2F" stays inside its
        // name. "[tesvik/Fonts.0003]" is cut at index 7 and at the closing bracket, 18, and
        // becomes "tesvik\Fonts.0003". Empty names are dropped: "[a//b]" reads as "a\b".
        if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
            CCharString path;
            for (size_t p = 1; p < line.size() - 1;) {
                size_t slash = line.find('/', p);
                if (slash == std::string::npos || slash > line.size() - 1)
                    slash = line.size() - 1;
                const CCharString name = Unescape(line, p, slash);
                if (!name.IsEmpty()) {
                    if (!path.IsEmpty())
                        path += '\\';
                    path += name;
                }
                p = slash + 1;
            }
            current = path;
            // After "[]" current is empty, and value lines are ignored until the next header with
            // a name.
            if (!current.IsEmpty())
                AddKey(current);
            continue;
        }
        // The first "=" ends the name, since one inside a name is written as "\x3D"; further ones
        // belong to the text.
        const size_t equals = line.find('=');
        Key* key = current.IsEmpty() ? nullptr : FindKey(current);
        if (equals == std::string::npos || key == nullptr)
            continue;
        const CCharString name = Unescape(line, 0, equals);
        const CCharString data = Unescape(line, equals + 1, line.size());
        // A repeated name keeps its first place and takes the last text.
        if (Value* value = FindValue(*key, name))
            value->data = data;
        else
            key->values.push_back({name, data});
    }
    return true;
}

// Has to work on any base, because Save repeats changes on a file another writer may have altered:
// deleting something absent does nothing, and setting a value brings back a key that has gone.
void CSettingsHive::Apply(const Change& change) {
    switch (change.kind) {
    case Change::CREATE_KEY:
        AddKey(change.path);
        break;
    case Change::DELETE_KEY:
        std::erase_if(m_keys, [&](const Key& key) { return IsWithin(key.path, change.path); });
        break;
    case Change::SET_VALUE: {
        AddKey(change.path);
        // Looked up after AddKey, whose push_back can move the keys in memory.
        Key& key = *FindKey(change.path);
        if (Value* value = FindValue(key, change.name))
            value->data = change.data;
        else
            key.values.push_back({change.name, change.data});
        break;
    }
    case Change::DELETE_VALUE:
        if (Key* key = FindKey(change.path))
            std::erase_if(key->values, [&](const Value& value) { return SamePath(value.name, change.name); });
        break;
    }
}

bool CSettingsHive::Commit(const Change& change) {
    // What the change can add to the file: its key's header and its value line.
    size_t growth = 0;
    // The 4 are the line end and bracket on each side of the path. Setting "Size.0003" to "12" in
    // "tesvik\Fonts.0003" counts 18 + 4 + 9 + 2 + 2 = 35 bytes; 34 are written, as the backslash
    // counts as two but becomes one "/".
    if (change.kind == Change::CREATE_KEY || change.kind == Change::SET_VALUE)
        growth = EscapedLength(change.path, "/", false) + 4;
    if (change.kind == Change::SET_VALUE)
        growth += EscapedLength(change.name, "=", true) + EscapedLength(change.data, "", false) + 2;
    if (m_sizeBound + growth > static_cast<size_t>(MAX_SETTINGS_FILE_SIZE))
        return false;
    Apply(change);
    m_pending.push_back(change);
    m_sizeBound += growth;
    if (m_batchDepth > 0 || Save())
        return true;
    DropChanges();
    return false;
}

bool CSettingsHive::Save() {
    const int slash = m_path.ReverseFind('/');
    if (slash > 0 && !MakeFolderPath(CPathName::FromNative(m_path.Left(slash))))
        return false;
    // The lock is taken before the stamp is compared and held until the new stamp is read, so no
    // other hive can save in between.
    const CFileLock lock(m_path);
    FileStamp now;
    if (!lock.IsLocked() || !ReadStamp(now))
        return false;
    if (!(now == m_stamp)) {
        // Another writer replaced the file since it was read: its version is the base for the changes.
        m_keys.clear();
        m_stamp = now;
        if (now.exists && !Load())
            return false;
        for (const Change& change : m_pending)
            Apply(change);
    }
    const std::string text = Serialize();
    // Commit's estimate did not include what another writer added, so the merged text is measured
    // again.
    if (text.size() > static_cast<size_t>(MAX_SETTINGS_FILE_SIZE) ||
        !ReplaceFileContents(m_path, text.data(), text.size(), 0600))
        return false;
    // Taking the stamp of the file just written spares the next access a reload.
    ReadStamp(m_stamp);
    m_pending.clear();
    m_sizeBound = text.size();
    return true;
}

std::string CSettingsHive::Serialize() const {
    std::string text = "# tesvik settings: [key path] starts a key, name=text lines hold its values.\n";
    for (const Key& key : m_keys) {
        // A key without values is left out when it has a child, because AddKey restores it from
        // the child's path. Without a child it needs its own header or it would be lost.
        const bool hasChild = std::any_of(m_keys.begin(), m_keys.end(),
                                          [&](const Key& other) { return IsChildOf(other.path, key.path); });
        if (key.values.empty() && hasChild)
            continue;
        text += "\n[";
        for (int p = 0; p < key.path.GetLength();) {
            int slash = key.path.Find('\\', p);
            if (slash < 0)
                slash = key.path.GetLength();
            if (p > 0)
                text += '/';
            AppendEscaped(text, key.path.Mid(p, slash - p), "/", false);
            p = slash + 1;
        }
        text += "]\n";
        for (const Value& value : key.values) {
            // The guard is for names only: one starting with "#" would be skipped as a comment by
            // Load, while a text always follows "=".
            AppendEscaped(text, value.name, "=", true);
            text += '=';
            AppendEscaped(text, value.data, "", false);
            text += '\n';
        }
    }
    return text;
}

void CSettingsHive::DropChanges() {
    m_pending.clear();
    // The stamp may be unchanged while the list still holds the dropped changes, so the reload is
    // forced. The queue must be empty by then, or Refresh would return at once.
    m_loaded = false;
    Refresh();
}

// Adds missing ancestors from the top down: "a\b\c" adds "a", "a\b" and then itself. Pointers from
// FindKey must not be used after this call.
void CSettingsHive::AddKey(const CCharString& keyPath) {
    for (int slash = keyPath.Find('\\'); slash > 0; slash = keyPath.Find('\\', slash + 1)) {
        if (FindKey(keyPath.Left(slash)) == nullptr)
            m_keys.push_back({keyPath.Left(slash), {}});
    }
    if (FindKey(keyPath) == nullptr)
        m_keys.push_back({keyPath, {}});
}

CSettingsHive::Key* CSettingsHive::FindKey(const CCharString& keyPath) {
    for (Key& key : m_keys) {
        if (SamePath(key.path, keyPath))
            return &key;
    }
    return nullptr;
}

CSettingsHive::Value* CSettingsHive::FindValue(Key& key, const CCharString& name) {
    for (Value& value : key.values) {
        if (SamePath(value.name, name))
            return &value;
    }
    return nullptr;
}
