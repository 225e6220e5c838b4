/*
 * Compiles two kinds of text table, character metrics and character codes, into binary data with
 * the most significant byte first. SplitRows drops what carries no data; a compiler class then
 * goes through the rows in order, chooses a handler by the first field and takes a row without a
 * known keyword as a glyph or code row. The order of rows matters, since each handler checks what
 * came before it and adds to the face or table that is open. Both compilers store repeated extents
 * once through CTriples and report the first problem with file and line. Counts and lengths are
 * written ahead of their data, so variable parts are collected before they are output.
 */
#include "charmap_compiler/charmap_table.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The error texts spell these limits out as numbers and have to change with them. The face count
// and the length of a metrics face name are each written as one byte, so neither limit can go
// above 255.
constexpr size_t DIMENSION_COUNT = 23;
constexpr size_t MAX_FACES = 10;
constexpr size_t CODE_TABLE_COUNT = 5;
constexpr size_t MAX_NAME_LENGTH = 255;
constexpr size_t MAX_RECORD_LENGTH = 0xFFFF;

using Triple = std::array<int16_t, 3>;

// Appends numbers most significant byte first.
void Put16(std::string& bytes, uint32_t value) {
    // Only the low 16 bits are written, so callers bound their values first: 0x1234 becomes 12 34.
    bytes += static_cast<char>(value >> 8 & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}

void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

// A row: its fields and, for rows that end in a name, the text after a number of leading fields.
struct Row {
    // Split at whitespace, which loses the spacing inside names; `line` keeps the text for Rest.
    std::vector<std::string> fields;
    std::string line;
    int number = 0;

    // The text after `count` fields, blanks around it dropped.
    std::string Rest(size_t count) const {
        // Each round skips blanks and then one field. For "face  My  Font " and a count of 1, p
        // stops at 4 behind "face" and the result is "My  Font", inner blanks kept. A line with
        // too few fields gives an empty string.
        size_t p = 0;
        for (size_t i = 0; i < count; ++i) {
            p = line.find_first_not_of(" \t", p);
            p = line.find_first_of(" \t", p);
        }
        const size_t start = line.find_first_not_of(" \t", p);
        if (p == std::string::npos || start == std::string::npos)
            return {};
        return line.substr(start, line.find_last_not_of(" \t") + 1 - start);
    }
};

// The rows of a table, without comments, blank lines and font rows.
std::vector<Row> SplitRows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so that messages name the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Row row{{}, line, number};
        std::istringstream fields(line);
        std::string field;
        while (fields >> field)
            row.fields.push_back(field);
        // Rows that pass have at least one field, which lets the compilers read fields[0]
        // unchecked. A # matters only at the start of a line: later on it is data, so a face name
        // may contain one, and a glyph row with a trailing comment fails its field count.
        if (row.fields.empty() || row.fields[0][0] == '#' || row.fields[0] == "font")
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Decimal numbers may have a leading "-"; hexadecimal ones are bare digits.
bool ParseNumber(const std::string& field, int base, int64_t minimum, int64_t maximum, int64_t& value) {
    const bool negative = base == 10 && !field.empty() && field[0] == '-';
    const size_t first = negative ? 1 : 0;
    // Refuses an empty field and a lone "-". Ten digits are enough for 4294967295, the largest
    // maximum in use, and even ten hexadecimal digits stay below 2^40, so the sum cannot overflow.
    if (field.size() <= first || field.size() - first > 10)
        return false;
    value = 0;
    for (size_t i = first; i < field.size(); ++i) {
        const char c = field[i];
        // 99 is above both bases, so one test refuses stray characters as well as letters in a
        // decimal number.
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : 99;
        if (digit >= base)
            return false;
        value = value * base + digit;
    }
    if (negative)
        value = -value;
    // `value` is set even when it is out of range; callers must go by the result.
    return value >= minimum && value <= maximum;
}

// Zero is not a code. Leading zeros make no difference: "41" and "0041" are both 0x41, and the
// checks for repeats compare the number.
bool ParseCode(const std::string& field, uint16_t& code) {
    int64_t value = 0;
    if (!ParseNumber(field, 16, 1, 0xFFFF, value))
        return false;
    code = static_cast<uint16_t>(value);
    return true;
}

// Reads three fields from `first` on without a bounds check; callers test the field count earlier
// in the same condition.
bool ParseTriple(const std::vector<std::string>& fields, size_t first, Triple& triple) {
    for (size_t i = 0; i < 3; ++i) {
        int64_t value = 0;
        if (!ParseNumber(fields[first + i], 10, std::numeric_limits<int16_t>::min(),
                         std::numeric_limits<int16_t>::max(), value))
            return false;
        triple[i] = static_cast<int16_t>(value);
    }
    return true;
}

// Extents triples, each stored once, numbered in order of first use.
class CTriples {
public:
    uint16_t Index(const Triple& triple) {
        // emplace leaves a known triple alone and returns its old number; a new one gets the
        // current count. A, B, A are numbered 0, 1, 0. Callers add at most one triple for each
        // distinct code from 1 to FFFF, so numbers and count fit into 16 bits.
        const auto [at, added] = m_index.emplace(triple, static_cast<uint16_t>(m_triples.size()));
        if (added)
            m_triples.push_back(triple);
        return at->second;
    }
    // The count comes first, then three words for each triple, so a number from Index is a
    // position in this list. Negative extents are written in two's complement: -1 becomes FF FF.
    void Write(std::string& bytes) const {
        Put16(bytes, static_cast<uint32_t>(m_triples.size()));
        for (const Triple& triple : m_triples)
            for (int16_t value : triple)
                Put16(bytes, static_cast<uint16_t>(value));
    }

private:
    std::map<Triple, uint16_t> m_index;
    std::vector<Triple> m_triples;
};

class CCompiler {
public:
    CCompiler(const std::string& fileName, std::string& error) : m_fileName(fileName), m_error(error) {}

protected:
    // Always returns false, so that a handler can report and leave in one statement.
    bool Fail(int line, const std::string& problem) {
        m_error = m_fileName + ":" + std::to_string(line) + ": " + problem;
        return false;
    }

    // References to the caller's strings, which must outlive the compiler.
    const std::string& m_fileName;
    std::string& m_error;
};

// Takes the rows in a fixed order: units, dimensions, then for each face its name, its ascent and
// its glyphs. The flags record how far the table has come, and the last element of m_faces is the
// face still open.
class CMetricsCompiler : public CCompiler {
public:
    using CCompiler::CCompiler;

    bool Compile(const std::vector<Row>& rows, std::string& bytes);

private:
    struct Face {
        std::string name;
        uint16_t ascent = 0;
        uint16_t descent = 0;
        bool hasAscent = false;
        // Code and triple number, in table order, as they are written; `seen` only serves to find
        // repeats.
        std::vector<std::pair<uint16_t, uint16_t>> codes;
        std::set<uint16_t> seen;
        CTriples triples;
        // Kept for WriteFace, which finds problems when the face's row is long past.
        int line = 0;
    };

    bool FaceRow(const Row& row);
    bool AscentRow(const Row& row);
    bool GlyphRow(const Row& row);
    bool WriteFace(const Face& face, std::string& bytes);

    std::vector<Face> m_faces;
    bool m_hasUnits = false;
    bool m_hasDimensions = false;
    uint16_t m_units = 0;
    std::array<uint16_t, DIMENSION_COUNT> m_dimensions = {};
};

bool CMetricsCompiler::Compile(const std::vector<Row>& rows, std::string& bytes) {
    for (const Row& row : rows) {
        // Keywords are matched before codes and in lower case only, so a glyph with the code FACE
        // has to be written in capitals or with a leading zero.
        const std::string& kind = row.fields[0];
        int64_t value = 0;
        if (kind == "units") {
            if (m_hasUnits || m_hasDimensions || row.fields.size() != 2 ||
                !ParseNumber(row.fields[1], 10, 0, 0xFFFF, value))
                return Fail(row.number, "\"units U\" must come once, first, with a number 0-65535");
            m_units = static_cast<uint16_t>(value);
            m_hasUnits = true;
        } else if (kind == "dimensions") {
            if (!m_hasUnits || m_hasDimensions || !m_faces.empty() || row.fields.size() != DIMENSION_COUNT + 1)
                return Fail(row.number, "\"dimensions\" must come once, after the units, with 23 numbers");
            for (size_t i = 0; i < DIMENSION_COUNT; ++i) {
                if (!ParseNumber(row.fields[i + 1], 10, 0, 0xFFFF, value))
                    return Fail(row.number, "a dimension must be a number 0-65535");
                m_dimensions[i] = static_cast<uint16_t>(value);
            }
            m_hasDimensions = true;
        } else if (kind == "face") {
            if (!FaceRow(row))
                return false;
        } else if (kind == "ascent") {
            if (!AscentRow(row))
                return false;
        } else if (!GlyphRow(row)) {
            return false;
        }
    }
    if (!m_hasDimensions)
        return Fail(rows.empty() ? 1 : rows.back().number, "the table needs its \"units\" and \"dimensions\" rows");
    Put16(bytes, 0);
    Put16(bytes, m_units);
    for (uint16_t dimension : m_dimensions)
        Put16(bytes, dimension);
    // Faces are optional: without one the output ends here, after 2 + 2 + 23 * 2 + 1 = 51 bytes.
    bytes += static_cast<char>(m_faces.size());
    for (const Face& face : m_faces)
        if (!WriteFace(face, bytes))
            return false;
    return true;
}

bool CMetricsCompiler::FaceRow(const Row& row) {
    if (!m_hasDimensions)
        return Fail(row.number, "a face must follow the \"units\" and \"dimensions\" rows");
    // Checks the face that ends here. The last face has no face row after it, so WriteFace repeats
    // the check.
    if (!m_faces.empty() && !m_faces.back().hasAscent)
        return Fail(row.number, "the face before has no \"ascent A descent D\" row");
    if (m_faces.size() == MAX_FACES)
        return Fail(row.number, "the table can hold at most 10 faces");
    const std::string name = row.Rest(1);
    if (name.empty() || name.size() > MAX_NAME_LENGTH)
        return Fail(row.number, "a face name must have 1 to 255 bytes");
    for (const Face& face : m_faces)
        if (face.name == name)
            return Fail(row.number, "the face \"" + name + "\" is given twice");
    m_faces.emplace_back();
    m_faces.back().name = name;
    m_faces.back().line = row.number;
    return true;
}

bool CMetricsCompiler::AscentRow(const Row& row) {
    int64_t ascent = 0;
    int64_t descent = 0;
    if (m_faces.empty() || m_faces.back().hasAscent || !m_faces.back().codes.empty())
        return Fail(row.number, "\"ascent A descent D\" must come right after its face row");
    if (row.fields.size() != 4 || row.fields[2] != "descent" || !ParseNumber(row.fields[1], 10, 0, 0xFFFF, ascent) ||
        !ParseNumber(row.fields[3], 10, 0, 0xFFFF, descent))
        return Fail(row.number, "the row must be \"ascent A descent D\" with numbers 0-65535");
    Face& face = m_faces.back();
    face.ascent = static_cast<uint16_t>(ascent);
    face.descent = static_cast<uint16_t>(descent);
    face.hasAscent = true;
    return true;
}

bool CMetricsCompiler::GlyphRow(const Row& row) {
    uint16_t code = 0;
    Triple triple;
    if (row.fields.size() != 4 || !ParseCode(row.fields[0], code) || !ParseTriple(row.fields, 1, triple))
        return Fail(row.number, "a glyph row must be \"CODE HEIGHT DEPTH THIRD\" (code 1-FFFF, extents 16-bit)");
    if (m_faces.empty() || !m_faces.back().hasAscent)
        return Fail(row.number, "a glyph row must follow a face and its ascent");
    Face& face = m_faces.back();
    // Comes before Index, so a repeated code adds no triple.
    if (!face.seen.insert(code).second)
        return Fail(row.number, "the code " + row.fields[0] + " is given twice in this face");
    face.codes.emplace_back(code, face.triples.Index(triple));
    return true;
}

bool CMetricsCompiler::WriteFace(const Face& face, std::string& bytes) {
    if (!face.hasAscent)
        return Fail(face.line, "the face has no \"ascent A descent D\" row");
    // Built apart because its length goes in front. It takes 11 bytes, the name, 4 for each code
    // and 6 for each distinct triple: a three-letter name with two codes sharing one triple makes
    // 11 + 3 + 8 + 6 = 28.
    std::string record;
    Put16(record, 0);
    Put16(record, face.ascent);
    Put16(record, face.descent);
    record += static_cast<char>(face.name.size());
    record += face.name;
    Put16(record, static_cast<uint32_t>(face.codes.size()));
    for (const auto& [code, index] : face.codes) {
        Put16(record, code);
        Put16(record, index);
    }
    face.triples.Write(record);
    if (record.size() > MAX_RECORD_LENGTH)
        return Fail(face.line, "the face's record would exceed 65535 bytes");
    // This length does not count its own four bytes, unlike the one CCodesCompiler writes.
    Put32(bytes, static_cast<uint32_t>(record.size()));
    bytes += record;
    return true;
}

class CCodesCompiler : public CCompiler {
public:
    using CCompiler::CCompiler;

    bool Compile(const std::vector<Row>& rows, std::string& bytes);

private:
    // Four words, written in this order; `triple` is a number given by the table's CTriples.
    struct Entry {
        uint16_t code;
        uint16_t face;
        uint16_t glyph;
        uint16_t triple;
    };
    // `faces` holds the face records already encoded. They vary in length, so their number is
    // counted separately.
    struct Table {
        std::string faces;
        size_t faceCount = 0;
        std::set<uint16_t> faceIds;
        std::vector<Entry> entries;
        std::set<uint16_t> seen;
        CTriples triples;
    };

    bool FaceRow(const Row& row, Table& table);
    bool CodeRow(const Row& row, Table& table);

    std::array<Table, CODE_TABLE_COUNT> m_tables;
};

bool CCodesCompiler::Compile(const std::vector<Row>& rows, std::string& bytes) {
    // -1 means that no table row has come yet. Table numbers must rise but may leave gaps.
    int current = -1;
    for (const Row& row : rows) {
        const std::string& kind = row.fields[0];
        int64_t value = 0;
        if (kind == "table") {
            if (row.fields.size() != 2 || !ParseNumber(row.fields[1], 10, 0, CODE_TABLE_COUNT - 1, value) ||
                value <= current)
                return Fail(row.number, "\"table N\" needs a table number 0-4 above the one before");
            current = static_cast<int>(value);
        } else if (current < 0) {
            return Fail(row.number, "the row must follow a \"table N\" row");
        } else if (kind == "face") {
            if (!FaceRow(row, m_tables[current]))
                return false;
        } else if (!CodeRow(row, m_tables[current])) {
            return false;
        }
    }
    Put16(bytes, 0);
    // All five tables are written whether they had rows or not, as they are told apart by position
    // alone.
    for (const Table& table : m_tables) {
        std::string body;
        Put16(body, static_cast<uint32_t>(table.faceCount));
        body += table.faces;
        Put16(body, static_cast<uint32_t>(table.entries.size()));
        // Without codes the triple list is left out entirely, its count included.
        if (!table.entries.empty()) {
            for (const Entry& entry : table.entries)
                for (uint16_t word : {entry.code, entry.face, entry.glyph, entry.triple})
                    Put16(body, word);
            table.triples.Write(body);
        }
        // The size includes these four bytes. An empty table has a body of two zero counts and is
        // written as 00 00 00 08 00 00 00 00, so a file without rows gives 2 + 5 * 8 = 42 bytes.
        Put32(bytes, static_cast<uint32_t>(body.size() + 4));
        bytes += body;
    }
    return true;
}

bool CCodesCompiler::FaceRow(const Row& row, Table& table) {
    int64_t values[5] = {};
    const int64_t maxima[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFF, 0xFFFFFFFF};
    // Seven fields are the keyword, five numbers and at least one word of the name. `good` also
    // stops the loop from reading fields that are not there.
    bool good = row.fields.size() >= 7;
    for (size_t i = 0; good && i < 5; ++i)
        good = ParseNumber(row.fields[i + 1], 10, i == 0 ? 1 : 0, maxima[i], values[i]);
    const std::string name = row.Rest(6);
    if (!good || name.empty())
        return Fail(row.number, "a face row must be \"face ID ASCENT DESCENT CHARSET FLAGS NAME\" (id 1-65535)");
    if (!table.entries.empty())
        return Fail(row.number, "a table's faces must come before its codes");
    if (!table.faceIds.insert(static_cast<uint16_t>(values[0])).second)
        return Fail(row.number, "the face id " + row.fields[1] + " is given twice in this table");
    if (table.faceCount == 0xFFFF)
        return Fail(row.number, "a table can hold at most 65535 faces");
    // The name ends in a zero byte instead of having a length in front, so a record takes 13 bytes
    // plus the name. The charset is limited to 255 yet takes a whole word, while the flags take
    // four bytes.
    Put16(table.faces, static_cast<uint32_t>(values[0]));
    table.faces += name;
    table.faces += '\0';
    Put16(table.faces, static_cast<uint32_t>(values[1]));
    Put16(table.faces, static_cast<uint32_t>(values[2]));
    Put16(table.faces, static_cast<uint32_t>(values[3]));
    Put32(table.faces, static_cast<uint32_t>(values[4]));
    ++table.faceCount;
    return true;
}

bool CCodesCompiler::CodeRow(const Row& row, Table& table) {
    uint16_t code = 0;
    uint16_t glyph = 0;
    int64_t face = 0;
    Triple triple;
    // Code and glyph are hexadecimal, the face id and the extents decimal. The field count is
    // tested first because the parsers after it index the fields directly.
    if (row.fields.size() != 6 || !ParseCode(row.fields[0], code) || !ParseNumber(row.fields[1], 10, 0, 0xFFFF, face) ||
        !ParseCode(row.fields[2], glyph) || !ParseTriple(row.fields, 3, triple))
        return Fail(row.number, "a code row must be \"CODE FACE GLYPH HEIGHT DEPTH THIRD\" (codes 1-FFFF)");
    if (!table.seen.insert(code).second)
        return Fail(row.number, "the code " + row.fields[0] + " is given twice in this table");
    if (table.entries.size() == 0xFFFF)
        return Fail(row.number, "a table can hold at most 65535 codes");
    table.entries.push_back({code, static_cast<uint16_t>(face), glyph, table.triples.Index(triple)});
    return true;
}

} // namespace

// Use `bytes` only on true: a face that fails in WriteFace leaves the header and the faces before
// it behind. `error` is written only on failure.
bool CompileCharMetrics(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error) {
    bytes.clear();
    return CMetricsCompiler(fileName, error).Compile(SplitRows(text), bytes);
}

// The output is assembled after the last row has been accepted, so a bad row leaves `bytes` empty.
bool CompileCharCodes(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error) {
    bytes.clear();
    return CCodesCompiler(fileName, error).Compile(SplitRows(text), bytes);
}
