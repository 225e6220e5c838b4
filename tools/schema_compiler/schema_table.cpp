/*
 * Turns a schema table into a flat run of 16-bit words, and such words into the bytes of the
 * resource. CompileSchemaTable cuts comments, skips blank lines and passes each remaining line to
 * ParseRecord, which appends one record. The section ids, the key ids and the current section type
 * live in CompileSchemaTable and carry over from line to line, so a key belongs to the nearest
 * section row above it. BuildSchemaResource then puts the byte length in front of the finished
 * words.
 */
#include "schema_compiler/schema_table.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// Stored when a row gives no index. The largest index a row may give is 9998, so the two cannot be
// confused.
constexpr int NO_INDEX = 9999;
constexpr uint16_t EXPORTED = 2;

enum RecordType : uint16_t { LIST_SECTION = 1, SECTION = 2, KEY = 3, INT_KEY = 4, STRING_KEY = 6 };

// Each kind named here also needs an entry in g_attributes, because ParseRecord looks it up there
// with at(), which throws when the key is missing.
const std::map<std::string, RecordType> g_kinds = {
    {"list-section", LIST_SECTION}, {"section", SECTION}, {"key", KEY}, {"int", INT_KEY}, {"string", STRING_KEY}};

// The attributes each kind accepts.
const std::map<RecordType, std::set<std::string>> g_attributes = {
    {LIST_SECTION, {"check"}},
    {SECTION, {"check", "index"}},
    {KEY, {"check", "index", "default"}},
    {INT_KEY, {"check", "index", "default", "min", "max", "export"}},
    {STRING_KEY, {"check", "index", "default", "export"}},
};

bool ParseNumber(const std::string& text, long minimum, long maximum, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The number must take up the whole text, so "12x" fails. A number too large for a long is
    // clamped by strtol and then falls outside the limits.
    return *end == 0 && value >= minimum && value <= maximum;
}

// One line's record; false with the problem.
bool ParseRecord(const std::string& line, std::set<long>& sections, std::set<long>& keys, int& sectionType,
                 std::vector<uint16_t>& words, std::string& problem) {
    std::istringstream fields(line);
    std::string kindName, idText, field;
    fields >> kindName >> idText;
    const auto kind = g_kinds.find(kindName);
    if (kind == g_kinds.end()) {
        problem = "unknown record \"" + kindName + "\" (section, list-section, key, int or string)";
        return false;
    }
    const RecordType type = kind->second;
    long id = 0;
    if (!ParseNumber(idText, 1, 65535, id)) {
        problem = "expected an id of 1-65535 after \"" + kindName + "\"";
        return false;
    }

    std::map<std::string, std::string> attributes;
    while (fields >> field) {
        const size_t equals = field.find('=');
        const std::string name = field.substr(0, equals);
        // The second test ties the form to the name: export must stand without an equals sign and
        // every other attribute must have one, so both "export=1" and a bare "check" are refused.
        if (!g_attributes.at(type).count(name) || (name == "export") != (equals == std::string::npos)) {
            problem = "\"" + field + "\" is not an attribute of " + kindName;
            return false;
        }
        if (!attributes.emplace(name, equals == std::string::npos ? "" : field.substr(equals + 1)).second) {
            problem = "\"" + name + "\" is given twice";
            return false;
        }
    }
    // Leaves the fallback in value when the row lacks the attribute, and fails with a problem text
    // only when a given value is malformed or out of range.
    const auto number = [&](const char* name, long minimum, long maximum, long fallback, long& value) {
        const auto it = attributes.find(name);
        if (it == attributes.end()) {
            value = fallback;
            return true;
        }
        if (ParseNumber(it->second, minimum, maximum, value))
            return true;
        problem =
            std::string(name) + " must be a number of " + std::to_string(minimum) + " to " + std::to_string(maximum);
        return false;
    };
    long check = 0, index = NO_INDEX, fallback = 0, minimum = 0, maximum = -1;
    if (!number("check", 0, 65535, 0, check) || !number("index", 0, NO_INDEX - 1, NO_INDEX, index))
        return false;

    if (type == LIST_SECTION || type == SECTION) {
        // Plain sections and list sections share one set of ids, so a section 5 and a list-section
        // 5 cannot both appear.
        if (!sections.insert(id).second) {
            problem = "the section " + std::to_string(id) + " comes twice";
            return false;
        }
        // Key ids need to be unique only within their section, so the set starts afresh with each
        // one.
        keys.clear();
        sectionType = type;
        if (type == LIST_SECTION)
            words.insert(words.end(), {LIST_SECTION, uint16_t(id), 0, uint16_t(check), 0, 0});
        else
            words.insert(words.end(), {SECTION, uint16_t(id), 0, uint16_t(check), uint16_t(index)});
        return true;
    }

    if (sectionType == 0) {
        problem = "a key before any section";
        return false;
    }
    if (!keys.insert(id).second) {
        problem = "the key " + std::to_string(id) + " comes twice in its section";
        return false;
    }
    const bool exported = attributes.count("export") != 0;
    if (exported && sectionType != SECTION) {
        problem = "only keys of a \"section\" can be exported";
        return false;
    }
    const uint16_t flags = exported ? EXPORTED : 0;
    if (type == INT_KEY) {
        if (!attributes.count("default")) {
            problem = "an int key needs default=N";
            return false;
        }
        if (attributes.count("min") != attributes.count("max")) {
            problem = "min and max come together";
            return false;
        }
        // Without min and max the record holds 0 and -1. No row can give that pair itself, because
        // a min above the max is refused below.
        if (!number("default", -32768, 32767, 0, fallback) || !number("min", -32768, 32767, 0, minimum) ||
            !number("max", -32768, 32767, -1, maximum))
            return false;
        if (attributes.count("min") && minimum > maximum) {
            problem = "min must not lie above max";
            return false;
        }
        // Negative values are stored as their 16-bit two's complement, so a min of -1 becomes the
        // word FFFF.
        words.insert(words.end(), {INT_KEY, uint16_t(id), flags, uint16_t(check), uint16_t(index), uint16_t(fallback),
                                   uint16_t(minimum), uint16_t(maximum)});
        return true;
    }
    // A plain key takes signed and unsigned 16-bit values alike: -1 and 65535 both give the word
    // FFFF. A string key takes no negative default.
    if (!number("default", type == KEY ? -32768 : 0, 65535, 0, fallback))
        return false;
    words.insert(words.end(),
                 {uint16_t(type), uint16_t(id), flags, uint16_t(check), uint16_t(index), uint16_t(fallback)});
    return true;
}

} // namespace

bool CompileSchemaTable(const std::string& text, const std::string& fileName, std::vector<uint16_t>& words,
                        std::string& error) {
    words.clear();
    std::set<long> sections, keys;
    int sectionType = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        // A carriage return counts as blank here, and the field extraction in ParseRecord skips it
        // too, so both kinds of line end work.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string problem;
        if (!ParseRecord(line, sections, keys, sectionType, words, problem)) {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // No record type is 0, so a 0 where a type would stand marks the end of the records.
    words.push_back(0);
    return true;
}

bool BuildSchemaResource(const std::vector<uint16_t>& words, std::string& bytes) {
    // The length counts the bytes of the words but not its own two. One plain section and the end
    // mark make 6 words, so the resource starts with 0C 00. The largest schema that fits has 32767
    // words.
    const size_t length = 2 * words.size();
    if (length > 0xFFFF)
        return false;
    bytes.clear();
    bytes += static_cast<char>(length & 0xFF);
    bytes += static_cast<char>(length >> 8);
    for (uint16_t word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return true;
}
