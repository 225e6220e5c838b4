#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/hash_dictionary.h"
#include "foundation/path_name.h"

#include <cstdint>
#include <memory>
#include <string>

class CResourceModule;

// Whether a name or value holds a line end: such text has no written form in a profile or settings file, where it
// would read back as other lines (another key, another section).
bool HoldsLineEnd(const CCharString& text);

// Reads and edits a sectioned text file of "[section]" headers and "key=value" lines in place. An index from section
// name to the offset of its header line spares rescanning the file; it survives closing and is rebuilt at an open
// only when the file changed in between. Sections and keys are named by string-resource ids with an optional numeric
// suffix (the section Font with index 3 is "Font3") or by plain names.
//
// While open, the file's bytes are held in memory; changes are made there and reach the disk when the last nested
// open closes, through a temporary file that replaces the file whole (ReplaceFileContents); a change made by an
// operation that opened the file itself answers false when it could not be written. Lines keep their own line ends;
// new lines get the line end of the file's first section header. A name or value holding a line end is refused, as it
// would read back as other lines.
class CProfileFile {
public:
    enum : int { MODE_CLOSED = 0, MODE_READ = 1, MODE_WRITE = 2 };
    // Which name SetCurrentName sets.
    enum : int { NAME_SECTION = 2, NAME_KEY = 3 };
    static constexpr int WHOLE_VALUE = -1;

    // With `exactCase` false, section names are looked up ignoring case. Names given by id are strings of the resource
    // library.
    CProfileFile(const CPathName& path, bool exactCase, const CResourceModule* resources);
    CProfileFile(const CProfileFile&) = delete;
    CProfileFile& operator=(const CProfileFile&) = delete;
    ~CProfileFile();

    // Opens for reading or writing; nested opens of a kind the file allows count up. False when the file cannot be
    // opened so, or a write is asked of a file open for reading.
    bool Open(int mode);
    // Closes at the last nested close, writing the changes; false when they could not be written (they are then
    // lost, and the file is as it was).
    bool Close();

    // The value (or its n-th comma-separated field, from 1), right-trimmed.
    bool GetValue(int sectionId, int sectionIndex, int keyId, int keyIndex, int field, CCharString& value);
    // At most capacity - 1 characters of the value, terminated; its length in `length`.
    bool GetValueByName(const char* section, const char* key, char* buffer, int capacity, int& length);
    // Writes the value (or one field of it); an empty whole value removes the key's line.
    bool SetValue(int sectionId, int sectionIndex, int keyId, int keyIndex, int field, const CCharString& value);
    // Writes the value; without a key name deletes the whole section.
    bool SetValueByName(const char* section, const char* key, const CCharString& value);
    bool DeleteValue(int sectionId, int sectionIndex, int keyId, int keyIndex);
    bool DeleteSection(const char* name);
    // The section's lines without its header and comment lines, trimmed, each with its NUL, then one more NUL (and
    // a further one when there was no line).
    bool ReadSection(int sectionId, int sectionIndex, CByteBuffer& buffer);
    // The next section of the index after `position` (0 to start), made current and read as ReadSection does.
    bool NextSection(int& position, CCharString& name, CByteBuffer& buffer);
    void SetCurrentName(int which, const CCharString& name);

private:
    // The current section or key: its name and the (id, index) that made it; -2 when set by name.
    struct CurrentName {
        CCharString name;
        int id = -1;
        int index = -1;
    };
    // Where a key stands in its section, and where a new key would go.
    struct KeyPlace {
        bool sectionFound = false;
        bool keyFound = false;
        size_t keyStart = 0, keyEnd = 0;
        size_t insertAt = 0;
    };

    bool MakeCurrent(CurrentName& current, int id, int index);
    // The line from `start`: its end with the line end, and the end of its text.
    size_t LineEnd(size_t start, size_t* textEnd = nullptr) const;
    void RebuildIndex();
    bool FindSectionOffset(const CCharString& name, size_t& offset) const;
    KeyPlace FindKey() const;
    bool ReadCurrentValue(int field, CCharString& value);
    bool WriteCurrentValue(int field, const CCharString& value);
    // Replaces bytes [start, end) by the text and moves every index offset after the place.
    void Splice(size_t start, size_t end, const std::string& text);
    bool DeleteCurrentSection();
    void ReadCurrentSection(CByteBuffer& buffer);

    bool m_exactCase;
    const CResourceModule* m_resources;
    CPathName m_path;
    std::string m_text; // the file's bytes while open
    bool m_changed = false;
    int m_openCount = 0;
    int m_openMode = MODE_CLOSED;
    CCharString m_lineEnd;
    // The file as it was at the last close: its time, and its size and hash of its bytes, which also tell an edit
    // made within the same second.
    int64_t m_fileTime = -1;
    size_t m_fileSize = 0;
    size_t m_fileHash = 0;
    std::unique_ptr<CHashDictionary> m_index;
    CurrentName m_section;
    CurrentName m_key;
};
