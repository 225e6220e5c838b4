/*
 * Turns the text of a name table into a run of byte records, and tells such a table apart from
 * other ones by its first row. Both entry points walk the text through ForEachRow, which removes
 * comments and blank rows and stops as soon as its callback answers false. CompileNameTable
 * appends each record as its row is accepted, so after a failure the output holds the records
 * before the bad row.
 */
#include "code_table_compiler/name_table.h"

#include "code_table_compiler/table_lines.h"

#include <algorithm>
#include <set>

namespace {

constexpr unsigned long kLargestId = 65535;

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Calls `row(content, line)` with each row's text before its comment, trimmed, skipping empty ones, until it answers
// false; answers whether every row was taken.
template <typename Row>
bool ForEachRow(const std::string& text, Row row) {
    int count = 0;
    return ForEachTableLine(
        text,
        [&](const std::string& line, int number) {
            // The comment is cut at the first # wherever it stands, so a name cannot contain that
            // character.
            const std::string content = Trimmed(line.substr(0, line.find('#')));
            return content.empty() || row(content, number);
        },
        count);
}

} // namespace

bool IsNameTable(const std::string& text) {
    bool names = false;
    ForEachRow(text, [&](const std::string& row, int) {
        names = row == "names";
        // Answering false ends the walk after the first row; a text without rows leaves the result
        // false.
        return false;
    });
    return names;
}

bool CompileNameTable(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error) {
    bytes.clear();
    bool header = false;
    std::set<unsigned long> ids;
    std::set<std::string> names;
    const auto fail = [&](int line, const std::string& problem) {
        error = fileName + ":" + std::to_string(line) + ": " + problem;
        return false;
    };
    const bool read = ForEachRow(text, [&](const std::string& row, int line) {
        if (!header) {
            header = true;
            return row == "names" || fail(line, "the first row must be \"names\"");
        }
        const size_t digits = row.find_first_not_of("0123456789");
        // The row is already trimmed, so a blank after the digits means that a name follows. No
        // name is therefore empty, which matters because an empty name marks the end of the data.
        if (digits == 0 || digits == std::string::npos || (row[digits] != ' ' && row[digits] != '\t'))
            return fail(line, "a row must be an id and a name");
        // Six digits are enough to see that an id is too long, and they keep std::stoul from
        // throwing on a huge number.
        const unsigned long id = std::stoul(row.substr(0, std::min<size_t>(digits, 6)));
        if (digits > 5 || id == 0 || id > kLargestId)
            return fail(line, "the id " + row.substr(0, digits) + " lies outside 1-65535");
        const std::string name = Trimmed(row.substr(digits));
        if (!ids.insert(id).second)
            return fail(line, "the id " + std::to_string(id) + " is given twice");
        if (!names.insert(name).second)
            return fail(line, "the name " + name + " is given twice");
        bytes += name;
        bytes += '\0';
        // The row "258 Ab" becomes the bytes 41 62 00 02 01.
        bytes += static_cast<char>(id & 0xFF);
        bytes += static_cast<char>(id >> 8);
        return true;
    });
    if (!read)
        return false;
    if (!header)
        return fail(1, "the table has no \"names\" row");
    bytes += '\0';
    return true;
}
