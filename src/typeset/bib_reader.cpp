/*
 * Scans BibTeX text byte by byte through a refillable buffer, without loading the whole file.
 * Bytes are taken through Get, which keeps the line count and the reading position right, while
 * Peek looks one byte ahead. Next hunts for an "@", reads the type and hands the rest to
 * ReadEntryBody, which calls ReadValue for each field. A failure at any depth is recorded by Fail
 * and passed up as false, and Next then refuses to go on until Seek clears the problem.
 */
#include "typeset/bib_reader.h"

#include <cctype>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The characters BibTeX takes in entry types, keys, field and string names.
bool IsNameChar(int c) {
    // The end mark -1 falls under this test too, so loops over name characters stop at the end of
    // the file. Bytes from 0x80 up pass as name characters. So does '@', which is why callers that
    // must not take it test for it themselves.
    if (c < 0x21 || c == 0x7f)
        return false;
    switch (c) {
    case '"':
    case '#':
    case '%':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '=':
    case '{':
    case '}':
        return false;
    default:
        return true;
    }
}

} // namespace

const CBibField* CBibEntry::Find(std::string_view name) const {
    for (const CBibField& field : fields)
        if (EqualNoCase(field.name, name))
            return &field;
    return nullptr;
}

bool CBibReader::Open(const CPathName& path) {
    m_file = std::make_unique<CDiskFile>(path, CDiskFile::OPEN_READ, 4096);
    if (!m_file->IsOpen()) {
        m_file.reset();
        return false;
    }
    return Seek(0, 1);
}

// Emptying the buffer makes the next Peek read from the new position. Because m_filled is 0, that
// Refill adds nothing to m_bufferStart, and Position() starts out equal to the position given.
bool CBibReader::Seek(int64_t position, int line) {
    m_problem = CBibProblem();
    m_at = m_filled = 0;
    m_bufferStart = position;
    m_line = line;
    return IsOpen() && m_file->Seek(position) == CDiskFile::FILE_OK;
}

bool CBibReader::Refill() {
    if (!IsOpen())
        return false;
    // The start moves on by the bytes just used up: after a full first buffer of 65536 bytes the
    // next one starts at 65536. At the end of the file m_filled stays 0, so repeated calls leave
    // the position where it is.
    m_bufferStart += static_cast<int64_t>(m_filled);
    m_at = m_filled = 0;
    int count = 0;
    m_file->Read(m_buffer.data(), static_cast<int>(m_buffer.size()), count);
    m_filled = count > 0 ? static_cast<size_t>(count) : 0;
    return m_filled > 0;
}

int CBibReader::Get() {
    const int c = Peek();
    if (c < 0)
        return c;
    ++m_at;
    // The line goes up once the '\n' is taken, so m_line is the line of the next byte to be read.
    if (c == '\n')
        ++m_line;
    return c;
}

void CBibReader::SkipBlanks() {
    while (IsBlank(Peek()))
        Get();
}

std::string CBibReader::ReadName() {
    std::string name;
    while (IsNameChar(Peek()))
        name += static_cast<char>(Get());
    return name;
}

// Returns false so that callers can record the problem and leave in one statement. Callers give
// the entry's first line for NOT_CLOSED and mostly the current line for MALFORMED.
bool CBibReader::Fail(CBibProblem::Kind kind, int line, const std::string& entry) {
    m_problem.kind = kind;
    m_problem.line = line;
    m_problem.entry = entry;
    return false;
}

bool CBibReader::SkipGroup(int open, int close) {
    // The caller has already taken the opening delimiter, hence 1. Only the given pair is counted;
    // quotes and backslashes have no special meaning here.
    int depth = 1;
    for (int c = Get(); c >= 0; c = Get()) {
        if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            return true;
    }
    return false;
}

bool CBibReader::Next(CBibEntry& entry) {
    // A false answer with the problem still NONE means the end of the file.
    if (m_problem.kind != CBibProblem::NONE)
        return false;
    for (int c = Get(); c >= 0; c = Get()) {
        if (c != '@')
            continue;
        entry = CBibEntry();
        // The "@" has already been taken, so the entry starts one byte back.
        entry.position = Position() - 1;
        entry.line = m_line;
        // The type as written, up to the opening delimiter; an "@" not followed by a type and a delimiter is
        // comment text.
        std::string typeText;
        // The loop stops before another "@" without taking it, so giving up on this one loses
        // nothing: the outer loop meets the next "@" as a fresh start.
        while (Peek() >= 0 && Peek() != '{' && Peek() != '(' && (IsNameChar(Peek()) || IsBlank(Peek())) &&
               Peek() != '@')
            typeText += static_cast<char>(Get());
        size_t first = typeText.find_first_not_of(" \t\r\n\f\v");
        const int open = Peek();
        if (first == std::string::npos || (open != '{' && open != '('))
            continue;
        std::string type = typeText.substr(first);
        type.erase(type.find_last_not_of(" \t\r\n\f\v") + 1);
        // Blanks around the type are allowed, blanks inside it are not: "@ article {" opens an
        // entry, while "@see also {" is passed over as text.
        if (type.find_first_of(" \t\r\n\f\v") != std::string::npos)
            continue;
        Get();
        const int close = open == '{' ? '}' : ')';
        entry.typeText = typeText;
        if (EqualNoCase(type, "comment")) {
            if (!SkipGroup(open, close))
                return Fail(CBibProblem::NOT_CLOSED, entry.line, "@" + type);
            continue;
        }
        if (EqualNoCase(type, "preamble")) {
            std::string value;
            // There is no real key here; this one gives ReadValue a name to report if the value
            // fails.
            entry.key = "@" + type;
            SkipBlanks();
            if (!ReadValue(value, entry))
                return false;
            SkipBlanks();
            if (Get() != close)
                return Fail(CBibProblem::MALFORMED, m_line, entry.key);
            continue;
        }
        if (EqualNoCase(type, "string")) {
            // The leading "@" in the key also tells ReadEntryBody that a field comes first, with
            // no comma before it.
            entry.key = "@" + type;
            if (!ReadEntryBody(entry, close))
                return false;
            continue;
        }
        SkipBlanks();
        entry.key = ReadName();
        if (entry.key.empty())
            return Fail(CBibProblem::MALFORMED, m_line, "@" + type);
        return ReadEntryBody(entry, close);
    }
    return false;
}

bool CBibReader::ReadEntryBody(CBibEntry& entry, int close) {
    // An @string holds its one field without a key before it.
    bool expectField = entry.key.front() == '@';
    for (;;) {
        SkipBlanks();
        const int c = Peek();
        // An "@" where a comma, a field or the closing delimiter is due is taken as the start of
        // the next entry, so this one is reported as not closed.
        if (c < 0 || c == '@')
            return Fail(CBibProblem::NOT_CLOSED, entry.line, entry.key);
        // Tested whether or not a field is due, so a comma after the last field is accepted, as in
        // "{key, year = 1999,}".
        if (c == close) {
            Get();
            entry.end = Position();
            return true;
        }
        if (!expectField) {
            if (c != ',')
                return Fail(CBibProblem::MALFORMED, m_line, entry.key);
            Get();
            expectField = true;
            continue;
        }
        CBibField field;
        field.name = ReadName();
        if (field.name.empty())
            return Fail(CBibProblem::MALFORMED, m_line, entry.key);
        SkipBlanks();
        // Checked before Get so that a file ending after the field name is reported as not closed
        // rather than malformed.
        if (Peek() < 0)
            return Fail(CBibProblem::NOT_CLOSED, entry.line, entry.key);
        if (Get() != '=')
            return Fail(CBibProblem::MALFORMED, m_line, entry.key);
        SkipBlanks();
        if (!ReadValue(field.value, entry))
            return false;
        entry.fields.push_back(std::move(field));
        expectField = false;
    }
}

bool CBibReader::ReadValue(std::string& value, const CBibEntry& entry) {
    // The value as written: its pieces and what joins them, up to the end of its last piece.
    for (;;) {
        const int c = Peek();
        if (c < 0 || c == '@')
            return Fail(CBibProblem::NOT_CLOSED, entry.line, entry.key);
        if (c == '{' || c == '"') {
            // A braced piece ends at the brace that closes it, a quoted one at the next quote outside braces that
            // no backslash precedes; braces after a backslash are not counted.
            value += static_cast<char>(Get());
            int depth = c == '{' ? 1 : 0;
            int previous = 0;
            for (;;) {
                const int d = Get();
                if (d < 0)
                    return Fail(CBibProblem::NOT_CLOSED, entry.line, entry.key);
                value += static_cast<char>(d);
                const bool escaped = previous == '\\';
                // An escaped character does not escape the one after it: after two backslashes in
                // a row, a following quote or brace counts again.
                previous = escaped ? 0 : d;
                if (escaped)
                    continue;
                if (d == '{') {
                    ++depth;
                } else if (d == '}') {
                    if (--depth == 0 && c == '{')
                        break;
                    // Reached with a negative depth only in a quoted piece, where a closing brace
                    // had no opening one, as in "a}b".
                    if (depth < 0)
                        return Fail(CBibProblem::MALFORMED, m_line, entry.key);
                } else if (d == '"' && c == '"' && depth == 0) {
                    break;
                }
            }
        } else {
            const std::string bare = ReadName();
            // ReadName stops at once on a comma or a closing brace, so a missing value, or a "#"
            // with nothing after it, ends here.
            if (bare.empty() || bare.find('@') != std::string::npos)
                return Fail(CBibProblem::MALFORMED, m_line, entry.key);
            value += bare;
        }
        // Whether the blanks after a piece belong to the value depends on a "#" following them, so
        // they are added first and cut off again if none does: "{a} # b ," gives "{a} # b".
        const size_t pieceEnd = value.size();
        while (IsBlank(Peek()))
            value += static_cast<char>(Get());
        if (Peek() != '#') {
            value.resize(pieceEnd);
            return true;
        }
        value += static_cast<char>(Get());
        while (IsBlank(Peek()))
            value += static_cast<char>(Get());
    }
}

bool CBibReader::ReadThroughLine(int64_t from, int64_t to, std::string& text) {
    text.clear();
    if (!IsOpen() || !Seek(from, 0))
        return false;
    for (int c = Get(); c >= 0; c = Get()) {
        // Position() is already past c. With to = 30, a line end at byte 30 makes it 31 and stops
        // the reading, while one at byte 29 is still kept. Text after the closing delimiter on the
        // same line is included. Stopping at '\r' as well keeps it out of the last line.
        if ((c == '\n' || c == '\r') && to >= 0 && Position() > to)
            break;
        text += static_cast<char>(c);
    }
    return !text.empty();
}
