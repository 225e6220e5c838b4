/*
 * An open reads the whole file into memory, and lookups then go through an index of section
 * headers to the lines below them. Public operations follow one path: a nested open, the choice of
 * a current section and key, a read or an edit of the bytes in memory, and a close. Edits go
 * through Splice, which marks the text changed and rebuilds the index, and the outermost close
 * writes the result. The current names are shared state that outlasts an operation, while the
 * bytes are dropped at the last close.
 */
#include "foundation/profile_file.h"

#include "foundation/atomic_file.h"
#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_store.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <strings.h>

namespace {

// A larger file is not read.
constexpr int64_t MAX_PROFILE_FILE_SIZE = 64 << 20;
constexpr int BUCKETS = 31;
// Flags of the opens: read or write, line ends kept.
constexpr int OPEN_FOR_READING = CDiskFile::OPEN_READ | 8;
constexpr int OPEN_FOR_WRITING = CDiskFile::OPEN_WRITE | 8;

// The hash is only compared with others made by the same process and is not stored in the file.
size_t HashOf(const std::string& text) {
    return std::hash<std::string_view>()(text);
}

// Closes a nested open at the end of an operation.
class COpenScope {
public:
    // A refused open leaves m_open false, so the destructor does not take away an open that
    // belongs to an outer caller.
    COpenScope(CProfileFile& file, int mode) : m_file(file), m_open(file.Open(mode)) {}
    ~COpenScope() { Close(); }
    COpenScope(const COpenScope&) = delete;
    COpenScope& operator=(const COpenScope&) = delete;
    bool IsOpen() const { return m_open; }
    // Ends the operation's open early, to learn whether its changes were written.
    bool Close() {
        // The flag is cleared first so that the destructor does not close a second time.
        const bool open = m_open;
        m_open = false;
        return open && m_file.Close();
    }

private:
    CProfileFile& m_file;
    bool m_open;
};

} // namespace

bool HoldsLineEnd(const CCharString& text) {
    return text.Find('\r') >= 0 || text.Find('\n') >= 0;
}

CProfileFile::CProfileFile(const CPathName& path, bool exactCase, const CResourceModule* resources)
    : m_exactCase(exactCase), m_resources(resources), m_path(path) {}

// Opens still outstanding are closed here, so pending changes are written even though nobody
// learns the result.
CProfileFile::~CProfileFile() {
    while (m_openCount > 0)
        Close();
}

// A read nested in a write open is allowed and sees the edits made so far. A write nested in a
// read open is refused.
bool CProfileFile::Open(int mode) {
    if (mode != MODE_READ && mode != MODE_WRITE)
        return false;
    if (m_openCount > 0) {
        if (mode == MODE_WRITE && m_openMode != MODE_WRITE)
            return false;
        ++m_openCount;
        return true;
    }
    CDiskFile file(m_path, mode == MODE_READ ? OPEN_FOR_READING : OPEN_FOR_WRITING, 4096);
    const int64_t size = file.GetSize();
    // The limit is checked before the buffer is allocated, and it also keeps the size within the
    // int that Read takes.
    if (!file.IsOpen() || size < 0 || size > MAX_PROFILE_FILE_SIZE)
        return false;
    std::string text(static_cast<size_t>(size), '\0');
    int count = 0;
    // A short read fails the open. The members are untouched up to here, so a failed open leaves
    // the index and its stamps as they were.
    if (size > 0 && (file.Read(text.data(), static_cast<int>(size), count) != CDiskFile::FILE_OK || count != size))
        return false;
    const int64_t time = file.GetTime().GetSeconds();
    file.Close();

    m_text = std::move(text);
    // The index holds offsets into the text, so it may be kept only while the bytes are the same.
    // It is null at the first open and after a failed write.
    if (m_index == nullptr || time != m_fileTime || m_text.size() != m_fileSize || HashOf(m_text) != m_fileHash)
        RebuildIndex();
    m_openCount = 1;
    m_openMode = mode;
    m_changed = false;
    return true;
}

// An inner close only counts down and answers true, which does not mean that the changes are on
// disk. Closing a file that is not open also answers true.
bool CProfileFile::Close() {
    if (m_openCount == 0 || --m_openCount > 0)
        return true;
    const CCharString path = m_path.GetOsText();
    const bool written =
        m_openMode != MODE_WRITE || !m_changed || ReplaceFileContents(path, m_text.data(), m_text.size(), 0666);
    if (!written)
        m_index.reset(); // the changes are lost: the next open reads the file afresh
    // The time is taken after the write, so that the file's own change does not make the next open
    // rebuild the index.
    m_fileTime = GetFileTimeOf(m_path).GetSeconds();
    m_fileSize = m_text.size();
    m_fileHash = HashOf(m_text);
    m_text.clear();
    m_text.shrink_to_fit();
    m_openMode = MODE_CLOSED;
    m_changed = false;
    return written;
}

bool CProfileFile::GetValue(int sectionId, int sectionIndex, int keyId, int keyIndex, int field, CCharString& value) {
    COpenScope scope(*this, MODE_READ);
    if (!scope.IsOpen() || !MakeCurrent(m_section, sectionId, sectionIndex) || !MakeCurrent(m_key, keyId, keyIndex) ||
        !ReadCurrentValue(field, value))
        return false;
    // Trimming comes after the field was picked, so blanks at the end of a middle field go too.
    value.TrimRight();
    return true;
}

// The value is not trimmed here, unlike in GetValue. A longer one is cut: "abcdef" with capacity 4
// gives "abc" and length 3. With a null buffer the result only tells whether the value exists, and
// the length stays 0.
bool CProfileFile::GetValueByName(const char* section, const char* key, char* buffer, int capacity, int& length) {
    length = 0;
    if (buffer != nullptr && capacity > 0)
        buffer[0] = 0;
    SetCurrentName(NAME_SECTION, section);
    SetCurrentName(NAME_KEY, key);
    COpenScope scope(*this, MODE_READ);
    CCharString value;
    if (!scope.IsOpen() || !ReadCurrentValue(WHOLE_VALUE, value))
        return false;
    if (buffer != nullptr && capacity > 0) {
        length = value.GetLength() < capacity - 1 ? value.GetLength() : capacity - 1;
        std::memcpy(buffer, value.GetString(), static_cast<size_t>(length));
        buffer[length] = 0;
    }
    return true;
}

// Close stands last in the chain, so the answer includes the write to disk. When the caller
// already holds the file open, it only counts down, and the caller's own Close tells whether the
// write worked.
bool CProfileFile::SetValue(int sectionId, int sectionIndex, int keyId, int keyIndex, int field,
                            const CCharString& value) {
    COpenScope scope(*this, MODE_WRITE);
    return scope.IsOpen() && MakeCurrent(m_section, sectionId, sectionIndex) && MakeCurrent(m_key, keyId, keyIndex) &&
           WriteCurrentValue(field, value) && scope.Close();
}

bool CProfileFile::SetValueByName(const char* section, const char* key, const CCharString& value) {
    if (key == nullptr)
        return DeleteSection(section);
    SetCurrentName(NAME_SECTION, section);
    SetCurrentName(NAME_KEY, key);
    COpenScope scope(*this, MODE_WRITE);
    return scope.IsOpen() && WriteCurrentValue(WHOLE_VALUE, value) && scope.Close();
}

// A key that is not there counts as deleted, and the file stays unchanged.
bool CProfileFile::DeleteValue(int sectionId, int sectionIndex, int keyId, int keyIndex) {
    return SetValue(sectionId, sectionIndex, keyId, keyIndex, WHOLE_VALUE, CCharString());
}

bool CProfileFile::DeleteSection(const char* name) {
    SetCurrentName(NAME_SECTION, name);
    COpenScope scope(*this, MODE_WRITE);
    return scope.IsOpen() && DeleteCurrentSection() && scope.Close();
}

// A section that is not found still puts an empty list into the buffer, while a failed open or an
// unknown id leaves the buffer alone.
bool CProfileFile::ReadSection(int sectionId, int sectionIndex, CByteBuffer& buffer) {
    COpenScope scope(*this, MODE_READ);
    if (!scope.IsOpen() || !MakeCurrent(m_section, sectionId, sectionIndex))
        return false;
    size_t header = 0;
    const bool found = FindSectionOffset(m_section.name, header);
    ReadCurrentSection(buffer);
    return found;
}

// Positions belong to the index as it stands. An edit between two steps rebuilds it, and an old
// position may then not fit. A file that cannot be opened looks like the end of the walk.
bool CProfileFile::NextSection(int& position, CCharString& name, CByteBuffer& buffer) {
    COpenScope scope(*this, MODE_READ);
    int length = 0;
    void* value = nullptr;
    // One step of the index's walk; the name is read where the entry's header stands, after its "[".
    const int next = scope.IsOpen() ? m_index->NthEntry(position, 0, nullptr, &length, nullptr, &value) : 0;
    if (next == 0)
        return false;
    position = next;
    name = CCharString(m_text.data() + reinterpret_cast<uintptr_t>(value) + 1, length);
    SetCurrentName(NAME_SECTION, name);
    ReadCurrentSection(buffer);
    return true;
}

void CProfileFile::SetCurrentName(int which, const CCharString& name) {
    CurrentName& current = which == NAME_SECTION ? m_section : m_key;
    current.name = name;
    // MakeCurrent accepts only positive ids, so -2 matches none and the next call by id loads its
    // name again.
    current.id = -2;
    current.index = -2;
}

// The name is built from the resource string and the index: "Font" with 3 gives "Font3", with -1
// plain "Font". Repeating the last pair skips the resource lookup, and a failure leaves the
// current name as it was.
bool CProfileFile::MakeCurrent(CurrentName& current, int id, int index) {
    if (id >= 0 && current.id == id && current.index == index)
        return true;
    CCharString name;
    if (id <= 0 || !LoadResString(m_resources, name, static_cast<unsigned>(id)))
        return false;
    if (index != -1)
        name += IntToString(index);
    current = {name, id, index};
    return true;
}

// CR LF counts as one line end, a lone CR or LF as one too. In "ab\r\ncd" the line from 0 has its
// text end at 2 and the next line starts at 4; the last line answers 6 for both.
size_t CProfileFile::LineEnd(size_t start, size_t* textEnd) const {
    const size_t found = m_text.find_first_of("\r\n", start);
    const size_t end = found == std::string::npos ? m_text.size() : found;
    if (textEnd != nullptr)
        *textEnd = end;
    if (found == std::string::npos)
        return end;
    return m_text.compare(found, 2, "\r\n") == 0 ? found + 2 : found + 1;
}

void CProfileFile::RebuildIndex() {
    m_index = std::make_unique<CHashDictionary>(BUCKETS, false);
    // The key mode must be set before the first insert, as it governs how names are matched.
    if (!m_exactCase)
        m_index->SetKeyMode(CHashDictionary::KEYS_BYTES_NO_CASE);
    m_lineEnd.Empty();
    CCharString anyLineEnd;
    for (size_t start = 0; start < m_text.size();) {
        size_t textEnd = 0;
        const size_t end = LineEnd(start, &textEnd);
        if (anyLineEnd.IsEmpty() && end > textEnd)
            anyLineEnd = CCharString(m_text.data() + textEnd, static_cast<int>(end - textEnd));
        // A header needs its "[" in the first column and a "]" on the same line. Text after the
        // "]" is not part of the name.
        const size_t close = m_text[start] == '[' ? m_text.find(']', start + 1) : std::string::npos;
        if (close != std::string::npos && close < textEnd) {
            m_index->Insert(m_text.data() + start + 1, static_cast<int>(close - start - 1), 0,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(start)));
            if (m_lineEnd.IsEmpty())
                m_lineEnd = CCharString(m_text.data() + textEnd, static_cast<int>(end - textEnd));
        }
        start = end;
    }
    // A file whose first header ends the file takes its other lines' line end, and a file without any takes LF.
    if (m_lineEnd.IsEmpty())
        m_lineEnd = anyLineEnd.IsEmpty() ? CCharString("\n") : anyLineEnd;
}

// A header on the first byte has offset 0, which is stored as a null pointer, so presence is told
// by the result of Find and not by the value.
bool CProfileFile::FindSectionOffset(const CCharString& name, size_t& offset) const {
    void* value = nullptr;
    if (m_index == nullptr || !m_index->Find(name.GetString(), name.GetLength(), CHashDictionary::TAG_ANY, &value))
        return false;
    offset = static_cast<size_t>(reinterpret_cast<uintptr_t>(value));
    return true;
}

// Walks the section once for both the key and the place of a new one. The first matching line
// wins, yet the walk goes on, since the place depends on the blank lines further down.
CProfileFile::KeyPlace CProfileFile::FindKey() const {
    KeyPlace place;
    size_t header = 0;
    if (!FindSectionOffset(m_section.name, header))
        return place;
    place.sectionFound = true;
    const CCharString& name = m_key.name;
    const size_t length = static_cast<size_t>(name.GetLength());
    size_t insertAt = std::string::npos;
    bool previousHasText = true;
    size_t start = LineEnd(header);
    for (size_t end = 0; start < m_text.size(); start = end) {
        size_t textEnd = 0;
        end = LineEnd(start, &textEnd);
        // A line starting with "[" ends the section even without a "]", although RebuildIndex does
        // not index such a line.
        if (m_text[start] == '[')
            break;
        const bool empty = textEnd == start;
        // Remembers the start of the section's last run of blank lines. In "[A]\nx=1\n\n[B]\n"
        // that is offset 8, so a new key lands right after "x=1" and the blank line still parts
        // the sections.
        if (empty && previousHasText)
            insertAt = start;
        previousHasText = !empty;
        // The name, then "=" or a byte below "!" (the end of the line among them).
        if (!place.keyFound && !empty && start + length <= textEnd &&
            strncasecmp(m_text.data() + start, name.GetString(), length) == 0 &&
            (start + length == textEnd || m_text[start + length] == '=' ||
             static_cast<unsigned char>(m_text[start + length]) < '!')) {
            // The test of the following byte keeps "Size" from matching "SizeX=1". Key names
            // ignore case even when section names are exact.
            place.keyFound = true;
            place.keyStart = start;
            place.keyEnd = end;
        }
    }
    // Without a blank line, the new key goes to the section's end, which is the next header or the
    // end of the text.
    place.insertAt = insertAt != std::string::npos ? insertAt : start;
    return place;
}

bool CProfileFile::ReadCurrentValue(int field, CCharString& value) {
    // An empty name would match a line that starts with "=" or a blank.
    if (m_key.name.IsEmpty())
        return false;
    const KeyPlace place = FindKey();
    if (!place.keyFound)
        return false;
    size_t textEnd = 0;
    LineEnd(place.keyStart, &textEnd);
    // The search may run on into later lines, so a hit at or past the text's end means that this
    // line has no "=" and therefore no value.
    const size_t equals = m_text.find('=', place.keyStart + 1);
    if (equals == std::string::npos || equals >= textEnd)
        return false;
    const CCharString whole(m_text.data() + equals + 1, static_cast<int>(textEnd - equals - 1));
    if (field >= 1)
        CSettingsStore::GetListItem(whole, field, value);
    else
        value = whole;
    return true;
}

bool CProfileFile::WriteCurrentValue(int field, const CCharString& value) {
    if (m_openMode != MODE_WRITE || m_section.name.IsEmpty() || m_key.name.IsEmpty() || HoldsLineEnd(m_section.name) ||
        HoldsLineEnd(m_key.name) || HoldsLineEnd(value))
        return false;
    // A file that the next open would refuse as too large is not written: at most a header, the key line and their
    // line ends are added.
    const int64_t added = int64_t{m_section.name.GetLength()} + m_key.name.GetLength() + value.GetLength() +
                          (field > 1 ? field : 0) + 4 + 3 * int64_t{m_lineEnd.GetLength() + 2};
    // The sum is an upper bound. Section "Font", key "Size", value "12" as field 3 with LF gives
    // 26, while the text added for a new section takes 18 bytes.
    if (static_cast<int64_t>(m_text.size()) + added > MAX_PROFILE_FILE_SIZE)
        return false;
    KeyPlace place = FindKey();
    CCharString newValue = value;
    CCharString lineEnd = m_lineEnd;
    if (place.keyFound) {
        size_t textEnd = 0;
        LineEnd(place.keyStart, &textEnd);
        // A replaced line keeps its own line end.
        lineEnd = CCharString(m_text.data() + textEnd, static_cast<int>(place.keyEnd - textEnd));
        if (field >= 1) {
            const size_t equals = m_text.find('=', place.keyStart + 1);
            // This also covers a line without any "=", as npos is larger than every offset; the
            // list then starts out empty.
            newValue = equals < textEnd
                           ? CCharString(m_text.data() + equals + 1, static_cast<int>(textEnd - equals - 1))
                           : CCharString();
            CSettingsStore::SetListItem(newValue, field, value);
        }
    } else {
        // Removing a missing key must not create its section or mark the file changed.
        if (value.IsEmpty())
            return true;
        if (!place.sectionFound) {
            // The leading line end finishes a last line that has none, or else leaves a blank line
            // before the new header.
            const std::string header =
                std::string(m_lineEnd.GetString()) + "[" + m_section.name.GetString() + "]" + m_lineEnd.GetString();
            Splice(m_text.size(), m_text.size(), header);
            // The splice has moved the end of the text, so the place found earlier no longer
            // holds.
            place.insertAt = m_text.size();
        }
        // The skipped fields are left empty: "x" as field 3 becomes ",,x".
        if (field >= 2)
            newValue = CCharString(',', field - 1) + value;
    }

    // An empty value leaves the line empty, and the splice below then removes the key's old line
    // with its line end.
    std::string line;
    if (!newValue.IsEmpty())
        line = std::string(m_key.name.GetString()) + "=" + newValue.GetString() + lineEnd.GetString();
    if (place.keyFound) {
        Splice(place.keyStart, place.keyEnd, line);
    } else {
        // A last line without a line end gets one, so that the new line is not joined to it.
        const size_t at = place.insertAt;
        if (at == m_text.size() && at > 0 && m_text[at - 1] != '\n' && m_text[at - 1] != '\r')
            line = m_lineEnd.GetString() + line;
        Splice(at, at, line);
    }
    return true;
}

// Offsets taken before this call may be wrong after it and have to be found again.
void CProfileFile::Splice(size_t start, size_t end, const std::string& text) {
    m_text.replace(start, end - start, text);
    m_changed = true;
    // The offsets after the change move; rebuilding the index from the bytes in memory keeps it exact.
    RebuildIndex();
}

// Everything up to the next line starting with "[" goes, comments and blank lines included. A
// missing section answers false, unlike a missing key.
bool CProfileFile::DeleteCurrentSection() {
    size_t header = 0;
    if (m_openMode != MODE_WRITE || !FindSectionOffset(m_section.name, header))
        return false;
    size_t end = LineEnd(header);
    while (end < m_text.size() && m_text[end] != '[')
        end = LineEnd(end);
    Splice(header, end, std::string());
    return true;
}

// The list is appended to what the buffer already holds. Lines "a=1" and "b=2" give "a=1", NUL,
// "b=2", NUL, NUL; a section without lines gives two NULs.
void CProfileFile::ReadCurrentSection(CByteBuffer& buffer) {
    bool any = false;
    size_t header = 0;
    if (FindSectionOffset(m_section.name, header)) {
        for (size_t start = LineEnd(header), end = 0; start < m_text.size() && m_text[start] != '['; start = end) {
            size_t textEnd = 0;
            end = LineEnd(start, &textEnd);
            // Only a ";" in the first column marks a comment, as the test runs before the
            // trimming; an indented one is kept as a line.
            if (m_text[start] == ';')
                continue;
            CCharString line(m_text.data() + start, static_cast<int>(textEnd - start));
            line.TrimLeft();
            line.TrimRight();
            // A blank line would end the list for its readers; it holds nothing, so it is left out.
            if (line.IsEmpty())
                continue;
            buffer.AppendSz(line.GetString());
            any = true;
        }
    }
    buffer.AppendByte(0);
    if (!any)
        buffer.AppendByte(0);
}
