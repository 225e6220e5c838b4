#pragma once

#include "foundation/disk_file.h"
#include "foundation/path_name.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One field of a database entry: its name and its value exactly as written, delimiters, blanks and "#" joins
// included.
struct CBibField {
    std::string name;
    std::string value;
};

// One entry of a BibTeX database as read: where it starts (its "@"), the type text between "@" and the opening
// delimiter as written (blanks included), the key and the fields in file order.
struct CBibEntry {
    int64_t position = 0;
    int64_t end = 0; // just after the closing delimiter
    int line = 0;
    std::string typeText;
    std::string key;
    std::vector<CBibField> fields;

    // The first field of that name, compared ignoring case; null when the entry has none.
    const CBibField* Find(std::string_view name) const;
};

// Why reading stopped before the end of the file: the line it names and the entry it was in (its key, or "@" and
// its type when it had none yet).
struct CBibProblem {
    enum Kind { NONE, NOT_CLOSED, MALFORMED };
    Kind kind = NONE;
    int line = 0;
    std::string entry;
};

// A reader of BibTeX database files: entries "@type{key, name = value, ...}" (or with parentheses) whose values are
// braced, quoted or bare and may be joined with "#"; @string, @preamble and @comment are read and passed over, and
// text outside entries is a comment. It reads through a buffer, from the start or from an entry's position, and
// stops at the first entry that does not read: the entries before it stand, and the problem says where.
class CBibReader {
public:
    enum : int { BUFFER_BYTES = 65536 };

    CBibReader() = default;
    CBibReader(const CBibReader&) = delete;
    CBibReader& operator=(const CBibReader&) = delete;

    // False when the file cannot be opened for reading.
    bool Open(const CPathName& path);
    bool IsOpen() const { return m_file && m_file->IsOpen(); }
    void Close() { m_file.reset(); }
    // Reading goes on from an entry's position (or 0), whose line is given for the problems found after it.
    bool Seek(int64_t position, int line);
    // The next entry with a key; false at the end of the file or at a problem.
    bool Next(CBibEntry& entry);
    const CBibProblem& GetProblem() const { return m_problem; }
    // The bytes from one position up to another and on to the end of that line (to < 0: to the end of the file);
    // false when nothing can be read.
    bool ReadThroughLine(int64_t from, int64_t to, std::string& text);

private:
    // The byte at the reading position without taking it, or -1 at the end.
    int Peek() {
        if (m_at < m_filled)
            return static_cast<unsigned char>(m_buffer[m_at]);
        return Refill() ? static_cast<unsigned char>(m_buffer[m_at]) : -1;
    }
    int Get();
    bool Refill();
    int64_t Position() const { return m_bufferStart + static_cast<int64_t>(m_at); }
    void SkipBlanks();
    // A name of letters, digits and the other characters BibTeX takes in names.
    std::string ReadName();
    // The entry's body after its opening delimiter; false with the problem set.
    bool ReadEntryBody(CBibEntry& entry, int close);
    bool ReadValue(std::string& value, const CBibEntry& entry);
    // Passes over a balanced group that began with `open`; false at the end of the file.
    bool SkipGroup(int open, int close);
    bool Fail(CBibProblem::Kind kind, int line, const std::string& entry);

    std::unique_ptr<CDiskFile> m_file;
    std::vector<char> m_buffer = std::vector<char>(BUFFER_BYTES);
    size_t m_at = 0;
    size_t m_filled = 0;
    int64_t m_bufferStart = 0;
    int m_line = 1;
    CBibProblem m_problem;
};
