/*
 * Turns the text of a catalogue table into checked rows, and rows into the binary image.
 * ParseCatalogTable cuts the text into lines and fields, decodes each name to single bytes and
 * stops at the first bad row. BuildCatalogImage hashes the rows into two tables, one probed by key
 * and one by name, whose slots hold the offsets of the records that follow. The two steps share no
 * state but the rows, so both put them through RowProblem: rows may also be built without a table.
 */
#include "catalog_compiler/catalog_table.h"

#include "foundation/code_pages.h"
#include "foundation/hex_bytes.h"
#include "foundation/resource_catalog.h"

#include <climits>
#include <cstdio>
#include <map>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The byte of a code point in the system's 8-bit code page (windows-1252), through that code page's own table.
bool ToAnsiByte(char32_t codePoint, unsigned char& byte) {
    // Built once, on the first call, by decoding each byte from 1 to 255. Bytes that decode to
    // U+FFFD are left out, and emplace keeps the lowest byte if two decode alike. U+20AC, for
    // instance, maps back to 0x80.
    static const std::map<char32_t, unsigned char> bytes = [] {
        std::map<char32_t, unsigned char> map;
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            char16_t unit = 0;
            if (AnsiToWide(&c, 1, &unit, 1, GetAnsiCodePage()) == 1 && unit != 0xFFFD)
                map.emplace(unit, static_cast<unsigned char>(b));
        }
        return map;
    }();
    const auto it = bytes.find(codePoint);
    if (it == bytes.end())
        return false;
    byte = it->second;
    return true;
}

// Decodes one UTF-8 character at text[p], moving p past it; false for a malformed sequence.
bool DecodeUtf8(const std::string& text, size_t& p, char32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[p]);
    int extra;
    char32_t minimum;
    // Leads 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms,
    // and those above 0xF4 lie beyond U+10FFFF, so all of them fail.
    if (lead < 0x80) {
        codePoint = lead;
        ++p;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return false;
    }
    // p + extra is the index of the last continuation byte, so it has to lie inside the text.
    if (p + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[p + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    // The minimum catches overlong forms the lead byte cannot reveal: E0 80 80 decodes to 0, below
    // 0x800. On failure p stays where it was.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
    p += extra + 1;
    return true;
}

// The bytes of a name field; false with what is wrong.
bool DecodeName(const std::string& field, std::string& name, std::string& problem) {
    name.clear();
    for (size_t p = 0; p < field.size();) {
        if (field[p] == '\\') {
            // A backslash at the very end gives kind 0, which falls through to the unknown escape
            // error.
            const char kind = p + 1 < field.size() ? field[p + 1] : 0;
            if (kind == '\\' || kind == 's' || kind == 't') {
                name += kind == '\\' ? '\\' : kind == 's' ? ' ' : '\t';
                p += 2;
                continue;
            }
            // A missing digit counts as -1, like an invalid one. \x41 gives 4 * 16 + 1 = 65. The
            // byte goes in as it is, past the code page and the control character check, so \x00
            // is left for RowProblem to refuse.
            const int high = p + 2 < field.size() ? HexDigitValue(field[p + 2]) : -1;
            const int low = p + 3 < field.size() ? HexDigitValue(field[p + 3]) : -1;
            if (kind != 'x' || high < 0 || low < 0) {
                problem = "the name has an unknown escape (use \\\\, \\s, \\t or \\xHH)";
                return false;
            }
            name += static_cast<char>(high * 16 + low);
            p += 4;
            continue;
        }
        char32_t codePoint = 0;
        if (!DecodeUtf8(field, p, codePoint)) {
            problem = "the name is not valid UTF-8";
            return false;
        }
        if (codePoint < 0x20 || codePoint == 0x7F) {
            problem = "the name holds a control character (write it as \\xHH)";
            return false;
        }
        unsigned char byte = 0;
        if (!ToAnsiByte(codePoint, byte)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
            problem = std::string("the name's character ") + hex + " has no windows-1252 byte";
            return false;
        }
        name += static_cast<char>(byte);
    }
    return true;
}

// A decimal field into `number` (a number too large for it becomes UINT_MAX, which no range holds); false when the
// field is not a decimal number.
bool ParseNumber(const std::string& field, unsigned& number) {
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Nine digits make at most 999999999, which fits a 32-bit unsigned, so stoul cannot throw
    // here.
    number = field.size() > 9 ? UINT_MAX : static_cast<unsigned>(std::stoul(field));
    return true;
}

// What is wrong with a row's values, or empty. The id and class are named as written when their texts are given.
std::string RowProblem(const CatalogRow& row, const std::string& idText = {}, const std::string& classText = {}) {
    // EMPTY_KEY marks a free slot, so a row with that key would look like no row at all to Place.
    if (row.key == 0 || row.key >= CResourceCatalog::EMPTY_KEY)
        return "the id " + (idText.empty() ? std::to_string(row.key) : idText) + " is out of range (1 to 65534)";
    if (row.name.empty())
        return "the name is empty";
    if (row.name.size() > CResourceCatalog::MAX_NAME_LENGTH)
        return "the name is " + std::to_string(row.name.size()) + " bytes long (at most 126)";
    // BuildCatalogImage appends the name as a C string but advances the offset by its full size; a
    // zero byte inside would shift the offsets of the records after it.
    if (row.name.find('\0') != std::string::npos)
        return "the name holds a zero byte";
    if (row.value > 255)
        return "the class " + (classText.empty() ? std::to_string(row.value) : classText) +
               " is out of range (0 to 255)";
    return {};
}

// 79 is prime, so a count that is not a multiple of it shares no factor with it, and a walk in
// steps of 79 meets all slots before it comes back to its start. With 158 slots it would meet just
// two. The upper bound is there because the count is written as a 16-bit word.
bool UsableSlotCount(unsigned slots) {
    return slots > CResourceCatalog::PROBE_STEP && slots <= 0xFFFF && slots % CResourceCatalog::PROBE_STEP != 0;
}

// Most significant byte first: 0x1234 becomes 12 34. Higher bits are dropped, so callers check the
// range beforehand.
void PutWord(CByteBuffer& image, unsigned word) {
    image.AppendByte(static_cast<unsigned char>(word >> 8));
    image.AppendByte(static_cast<unsigned char>(word));
}

// A default slot is a free one. Free slots are written to the image as well, with an offset of 0.
struct Slot {
    unsigned key = CResourceCatalog::EMPTY_KEY;
    unsigned recordOffset = 0;
};

// Puts the slot into the first empty slot of the probe from `home`; false when the table is full.
bool Place(std::vector<Slot>& table, unsigned home, const Slot& slot) {
    // `home` must be below the table's size. Keys are not compared, so a repeated key would just
    // take a later slot; it is ParseCatalogTable that refuses repeats.
    unsigned s = home;
    while (table[s].key != CResourceCatalog::EMPTY_KEY) {
        s = CResourceCatalog::NextSlot(s, static_cast<unsigned>(table.size()));
        if (s == home)
            return false;
    }
    table[s] = slot;
    return true;
}

} // namespace

bool ParseCatalogTable(const std::string& text, const std::string& fileName, std::vector<CatalogRow>& rows,
                       std::string& error) {
    std::map<unsigned, int> keyLines;
    std::map<std::string, int> nameLines;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first field.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a last line without a newline this passes text.size() and ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        std::vector<std::string> fields;
        size_t p = 0;
        while (true) {
            while (p < line.size() && IsBlank(line[p]))
                ++p;
            // A # starts a comment except where the name is due, so a name may begin with one: "12
            // #tag 3 # note" has the fields 12, #tag and 3.
            if (p >= line.size() || (line[p] == '#' && fields.size() != 1))
                break;
            const size_t fieldStart = p;
            while (p < line.size() && !IsBlank(line[p]))
                ++p;
            fields.push_back(line.substr(fieldStart, p - fieldStart));
        }
        if (fields.empty())
            continue;

        const auto fail = [&](const std::string& problem) {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        };
        if (fields.size() != 3)
            return fail("expected three fields: id, name and class (found " + std::to_string(fields.size()) + ")");
        CatalogRow row;
        row.line = number;
        std::string problem;
        if (!ParseNumber(fields[0], row.key))
            return fail("the id '" + fields[0] + "' is not a decimal number");
        if (!DecodeName(fields[1], row.name, problem))
            return fail(problem);
        if (!ParseNumber(fields[2], row.value))
            return fail("the class '" + fields[2] + "' is not a decimal number");
        // The texts go along so that an id cut to UINT_MAX is reported as it was written.
        problem = RowProblem(row, fields[0], fields[2]);
        if (!problem.empty())
            return fail(problem);
        if (const auto [it, added] = keyLines.emplace(row.key, number); !added)
            return fail("the id " + std::to_string(row.key) + " comes twice (first on line " +
                        std::to_string(it->second) + ")");
        // Names are compared as decoded bytes, so "ab" and "a\x62" count as the same name.
        if (const auto [it, added] = nameLines.emplace(row.name, number); !added)
            return fail("the name '" + fields[1] + "' comes twice (first on line " + std::to_string(it->second) + ")");
        rows.push_back(std::move(row));
    }
    return true;
}

// Keeps a table less than half full, which keeps probes short. 100 rows start at 201 and get 211;
// no rows start at 80 and get 83. A prime above 79 is no multiple of it, but for very many rows
// the result can exceed 65535, which UsableSlotCount then refuses.
unsigned DefaultSlotCount(size_t rows) {
    uint64_t n = 2 * static_cast<uint64_t>(rows) + 1;
    if (n <= CResourceCatalog::PROBE_STEP)
        n = CResourceCatalog::PROBE_STEP + 1;
    const auto isPrime = [](uint64_t v) {
        for (uint64_t d = 2; d * d <= v; ++d) {
            if (v % d == 0)
                return false;
        }
        return v >= 2;
    };
    while (!isPrime(n))
        ++n;
    return static_cast<unsigned>(n);
}

// `image` is assigned only after all rows are placed, so a failure leaves the caller's buffer as
// it was.
bool BuildCatalogImage(const std::vector<CatalogRow>& rows, CByteBuffer& image, std::string& error, unsigned keySlots,
                       unsigned nameSlots) {
    if (!keySlots)
        keySlots = DefaultSlotCount(rows.size());
    if (!nameSlots)
        nameSlots = DefaultSlotCount(rows.size());
    for (const unsigned slots : {keySlots, nameSlots}) {
        if (!UsableSlotCount(slots)) {
            error = "a table of " + std::to_string(slots) +
                    " slots cannot be probed (it needs more than 79 slots, at most 65535, and not a multiple of 79)";
            return false;
        }
    }

    std::vector<Slot> keyTable(keySlots), nameTable(nameSlots);
    CByteBuffer records;
    // The first record starts behind the header and both tables. The two sizes must match what is
    // written below: three words, then two words a slot.
    uint64_t offset = CResourceCatalog::HEADER_SIZE + CResourceCatalog::SLOT_SIZE * (uint64_t(keySlots) + nameSlots);
    for (const CatalogRow& row : rows) {
        const std::string where = row.line ? std::to_string(row.line) + ": " : "";
        const std::string problem = RowProblem(row);
        if (!problem.empty()) {
            error = where + problem;
            return false;
        }
        // Only the start of a record has to fit into a 16-bit offset; the last one may run past
        // that limit.
        if (offset > 0xFFFF) {
            error = where + "the catalogue is too large: every record must start within its first 65536 bytes";
            return false;
        }
        const Slot slot{row.key, static_cast<unsigned>(offset)};
        const int length = static_cast<int>(row.name.size());
        if (!Place(keyTable, row.key % keySlots, slot) ||
            !Place(nameTable, CResourceCatalog::NameHash(row.name.data(), length) % nameSlots, slot)) {
            error = where + "the catalogue's tables are full";
            return false;
        }
        records.AppendByte(static_cast<unsigned char>(row.value));
        records.AppendSz(row.name.c_str());
        // The two extra bytes are the value byte and the name's closing zero: "abc" takes 5.
        offset += row.name.size() + 2;
    }

    image = CByteBuffer();
    PutWord(image, keySlots);
    PutWord(image, nameSlots);
    PutWord(image, rows.size() < 0xFFFF ? static_cast<unsigned>(rows.size()) : 0xFFFF); // not read: the row count
    for (const std::vector<Slot>* table : {&keyTable, &nameTable}) {
        for (const Slot& slot : *table) {
            PutWord(image, slot.key);
            PutWord(image, slot.recordOffset);
        }
    }
    image.Append(records);
    return true;
}
