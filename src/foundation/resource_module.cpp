/*
 * Fills a resource library from a language folder and looks its entries up. Loading parses the
 * string table line by line, then takes the data files whose names give type and id, then the
 * readable folders, where folder and extension decide the type and the name gives the id.
 * Everything gathers in local maps that are merged into the members only after the last file is
 * read, so a reported failure changes nothing in the module. Files whose names do not fit are
 * passed over without an error.
 */
#include "foundation/resource_module.h"

#include "foundation/constant_name.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads a whole file; false when it cannot be opened.
bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
    // Binary mode keeps the bytes as stored; text mode would translate line ends on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A data file's bytes; the error names the file that cannot be read.
bool ReadData(const std::filesystem::path& path, CByteBuffer& buffer, CCharString& error) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        error = ("cannot read " + path.string()).c_str();
        return false;
    }
    buffer.Put(bytes.data(), static_cast<int>(bytes.size()), CByteBuffer::PUT_REPLACE);
    return true;
}

// One line of strings.txt into (id, text), passing over the name the code knows the string by; the error says what
// is wrong with it.
bool ParseStringLine(const std::string& line, unsigned& id, CCharString& text, std::string& error) {
    size_t p = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9')
        ++p;
    // p now counts the leading digits. At most five keeps the value below 100000, so the
    // conversion cannot overflow before the range test.
    if (p == 0 || p > 5) {
        error = "expected a numeric id of up to five digits";
        return false;
    }
    id = static_cast<unsigned>(std::strtoul(line.c_str(), nullptr, 10));
    if (id > 65535) {
        error = "the id is larger than 65535";
        return false;
    }
    if (p >= line.size() || line[p] != '\t') {
        error = "expected a tab after the id";
        return false;
    }
    // A name for the code stands between the id and the text, which holds no tab of its own (it writes "\t").
    const size_t nameEnd = line.find('\t', p + 1);
    // In "12<TAB>OK_TEXT<TAB>Hello" p is 2 and nameEnd is 10, so the name is the 7 characters from
    // 3 on, and p moves to the second tab. With a single tab p stays on it.
    if (nameEnd != std::string::npos) {
        const std::string name = line.substr(p + 1, nameEnd - p - 1);
        if (!IsConstantName(name)) {
            error = "expected a name of capitals, digits and \"_\" between the id and the text";
            return false;
        }
        p = nameEnd;
    }
    std::string value;
    // p stands on the tab before the text, so the loop starts one past it. Nothing after the tab
    // gives an empty text, which is accepted.
    for (++p; p < line.size(); ++p) {
        if (line[p] != '\\') {
            value += line[p];
            continue;
        }
        const char next = p + 1 < line.size() ? line[++p] : 0;
        switch (next) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case '\\':
            value += '\\';
            break;
        case 'x': {
            // A byte of the interface language's code page that the table, kept in ASCII, cannot hold itself.
            const std::string digits = line.substr(p + 1, 2);
            // Near the end of the line substr returns fewer than two characters, which the size
            // test catches before the digits are indexed. The casts matter because isxdigit is
            // undefined for negative char values.
            if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
                error = "expected two hexadecimal digits after \\x";
                return false;
            }
            // "\xE9" becomes 233, stored as one byte. p then moves from the x to the second digit,
            // and the loop's own step goes past it.
            value += static_cast<char>(std::stoi(digits, nullptr, 16));
            p += 2;
            break;
        }
        default:
            error = "unknown escape (use \\n, \\t, \\\\ or \\x and two hexadecimal digits)";
            return false;
        }
    }
    text = CCharString(value.data(), static_cast<int>(value.size()));
    return true;
}

// "<type>_<id>.bin" into its two numbers.
bool ParseDataFileName(const std::filesystem::path& path, unsigned& type, unsigned& id) {
    const std::string stem = path.stem().string();
    // The split is at the first underscore; a second one, as in "10_3_1.bin", falls into the id
    // part and fails the digit test.
    const size_t underscore = stem.find('_');
    if (path.extension() != ".bin" || underscore == std::string::npos)
        return false;
    const std::string typeText = stem.substr(0, underscore), idText = stem.substr(underscore + 1);
    const auto isNumber = [](const std::string& s) {
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!isNumber(typeText) || !isNumber(idText))
        return false;
    type = static_cast<unsigned>(std::stoul(typeText));
    id = static_cast<unsigned>(std::stoul(idText));
    return true;
}

// The id of a readable resource's file: its name up to the extension, a number of up to five digits.
bool ParseResourceFileName(const std::filesystem::path& path, unsigned& id) {
    const std::string stem = path.stem().string();
    if (stem.empty() || stem.size() > 5 || stem.find_first_not_of("0123456789") != std::string::npos)
        return false;
    id = static_cast<unsigned>(std::stoul(stem));
    return id <= 65535;
}

// The type of a file of a readable resource folder; 0 for a file that is none.
unsigned ReadableResourceType(const std::string& folder, const std::filesystem::path& path) {
    // Every file in images counts as a picture whatever its extension, while menus takes only
    // .txt. In cursors the extension separates two resources with one id: 5.txt is the hot spot,
    // another file named 5 the picture.
    const bool text = path.extension() == ".txt";
    if (folder == "images")
        return CResourceModule::TYPE_BITMAP;
    if (folder == "menus")
        return text ? static_cast<unsigned>(CResourceModule::TYPE_MENU) : 0u;
    if (folder == "cursors")
        return text ? static_cast<unsigned>(CResourceModule::TYPE_CURSOR_HOT_SPOT)
                    : static_cast<unsigned>(CResourceModule::TYPE_CURSOR);
    return 0;
}

} // namespace

const CCharString* CResourceModule::FindString(unsigned id) const {
    const auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

const CByteBuffer* CResourceModule::FindData(unsigned type, unsigned id) const {
    const auto it = m_data.find({type, id});
    return it == m_data.end() ? nullptr : &it->second;
}

bool CResourceModule::LoadFolder(const char* folder, CCharString& error) {
    namespace fs = std::filesystem;
    const fs::path root(folder);
    std::map<unsigned, CCharString> strings;
    std::map<std::pair<unsigned, unsigned>, CByteBuffer> data;

    const fs::path stringsPath = root / "strings.txt";
    std::ifstream in(stringsPath);
    if (!in) {
        error = ("cannot read " + stringsPath.string()).c_str();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        unsigned id = 0;
        CCharString text;
        std::string problem;
        // emplace does not overwrite, so a repeated id is reported instead of the later line
        // winning. It runs only after a successful parse; otherwise problem already holds the
        // reason.
        if (ParseStringLine(line, id, text, problem) && !strings.emplace(id, text).second)
            problem = "the id " + std::to_string(id) + " comes twice";
        if (!problem.empty()) {
            error = (stringsPath.string() + ":" + std::to_string(number) + ": " + problem).c_str();
            return false;
        }
    }

    std::error_code ec;
    // With an error code passed, a folder that cannot be opened gives an empty iteration instead
    // of an exception, so a language folder may lack data or the readable folders.
    for (const auto& entry : fs::directory_iterator(root / "data", ec)) {
        unsigned type = 0, id = 0;
        if (!ParseDataFileName(entry.path(), type, id))
            continue;
        if (!ReadData(entry.path(), data[{type, id}], error))
            return false;
    }

    for (const char* folder : {"images", "menus", "cursors"}) {
        for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
            unsigned id = 0;
            const unsigned type = ReadableResourceType(folder, entry.path());
            if (!type || !ParseResourceFileName(entry.path(), id))
                continue;
            // The key can already exist: images/5.png and data/2_5.bin both give {2, 5}, and the
            // image is read into the same buffer later.
            if (!ReadData(entry.path(), data[{type, id}], error))
                return false;
        }
    }

    // Entries with the same key are replaced and the others stay. Assigning to an existing map
    // entry keeps its address, so pointers handed out by the find methods stay valid and see the
    // new content.
    for (auto& [id, text] : strings)
        m_strings[id] = text;
    for (auto& [key, buffer] : data)
        m_data[key] = buffer;
    return true;
}
