/*
 * Turns the text of a code table into 16-bit words. CompileCodeTable walks the text line by line,
 * splits each line into fields and hands the non-empty ones to a CTableCompiler, whose first row
 * settles the form and with it how the later rows are read. The compiler object writes straight
 * into the caller's vector, which also serves as its memory of the list so far, so the vector must
 * be empty at the start. Finish has to run once, after the last row. The first failing row stops
 * the walk and leaves its message in the caller's error string.
 */
#include "code_table_compiler/code_table.h"

#include "code_table_compiler/table_lines.h"

#include <set>

namespace {

constexpr uint32_t LIST_END = 0xFFFF;

// The fields of a line before its comment.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t p = 0;
    while (true) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
            ++p;
        // A # opens a comment only where a field would start: "0041 #x" gives the one field 0041,
        // while "0041#x" stays whole and then fails in ParseCode.
        if (p >= line.size() || line[p] == '#')
            return fields;
        const size_t start = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t')
            ++p;
        fields.push_back(line.substr(start, p - start));
    }
}

// A code of one to four hexadecimal digits.
bool ParseCode(const std::string& field, uint32_t& code) {
    // The digits are checked before std::stoul, which would otherwise accept "0x41" and throw on
    // "zz". At most four digits keep the code within 16 bits.
    if (field.empty() || field.size() > 4 || field.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    code = static_cast<uint32_t>(std::stoul(field, nullptr, 16));
    return true;
}

class CTableCompiler {
public:
    CTableCompiler(const std::string& fileName, std::vector<uint16_t>& words, std::string& error)
        : m_fileName(fileName), m_words(words), m_error(error) {}

    bool Row(const std::vector<std::string>& fields, int line);
    bool Finish(int line);

private:
    enum class Form { NONE, RANGE, LIST };

    bool Fail(int line, const std::string& problem) {
        m_error = m_fileName + ":" + std::to_string(line) + ": " + problem;
        return false;
    }
    bool Header(const std::vector<std::string>& fields, int line);
    bool RangeRow(const std::vector<std::string>& fields, int line);
    bool ListRow(const std::vector<std::string>& fields, int line);

    const std::string& m_fileName;
    std::vector<uint16_t>& m_words;
    std::string& m_error;
    Form m_form = Form::NONE;
    uint32_t m_first = 0;
    uint32_t m_last = 0;
    std::set<uint32_t> m_seen;
};

bool CTableCompiler::Row(const std::vector<std::string>& fields, int line) {
    switch (m_form) {
    case Form::NONE:
        return Header(fields, line);
    case Form::RANGE:
        return RangeRow(fields, line);
    case Form::LIST:
        return ListRow(fields, line);
    }
    return false;
}

bool CTableCompiler::Header(const std::vector<std::string>& fields, int line) {
    if (fields.size() == 1 && fields[0] == "list") {
        m_form = Form::LIST;
        return true;
    }
    if (fields.size() != 3 || fields[0] != "range")
        return Fail(line, "the first row must be \"range FIRST LAST\" or \"list\"");
    if (!ParseCode(fields[1], m_first) || !ParseCode(fields[2], m_last) || m_last < m_first)
        return Fail(line, "the range needs two hexadecimal codes, the first not above the second");
    m_form = Form::RANGE;
    // Codes that no row names keep the 0 set here. The range 0041 to 005A gives 26 words; 0 to
    // FFFF gives 65536, a count that needs the 32-bit arithmetic.
    m_words.assign(m_last - m_first + 1, 0);
    return true;
}

bool CTableCompiler::RangeRow(const std::vector<std::string>& fields, int line) {
    uint32_t code = 0;
    uint32_t replacement = 0;
    if (fields.size() != 2 || !ParseCode(fields[0], code) || !ParseCode(fields[1], replacement))
        return Fail(line, "a row must be two hexadecimal codes: the code and its replacement");
    if (code < m_first || code > m_last)
        return Fail(line, "the code " + fields[0] + " lies outside the table's range");
    // The words alone cannot show a repeat, because a 0 may be an unfilled slot or a replacement
    // that a row gave.
    if (!m_seen.insert(code).second)
        return Fail(line, "the code " + fields[0] + " is given twice");
    // With a first code of 0041, the code 0043 fills word 2.
    m_words[code - m_first] = static_cast<uint16_t>(replacement);
    return true;
}

bool CTableCompiler::ListRow(const std::vector<std::string>& fields, int line) {
    uint32_t code = 0;
    if (fields.size() != 1 || !ParseCode(fields[0], code))
        return Fail(line, "a row must be one hexadecimal code");
    if (code >= LIST_END)
        return Fail(line, "the code FFFF is the list's end mark");
    // The last word stored is the previous code, since the end mark is not added before Finish; an
    // equal code fails here as well as a lower one.
    if (!m_words.empty() && code <= m_words.back())
        return Fail(line, "the code " + fields[0] + " does not follow the one before it in ascending order");
    m_words.push_back(static_cast<uint16_t>(code));
    return true;
}

bool CTableCompiler::Finish(int line) {
    if (m_form == Form::NONE)
        return Fail(line, "the table has no \"range\" or \"list\" row");
    if (m_form == Form::LIST)
        m_words.push_back(static_cast<uint16_t>(LIST_END));
    return true;
}

} // namespace

bool CompileCodeTable(const std::string& text, const std::string& fileName, std::vector<uint16_t>& words,
                      std::string& error) {
    words.clear();
    CTableCompiler compiler(fileName, words, error);
    int number = 0;
    const bool read = ForEachTableLine(
        text,
        [&](const std::string& line, int row) {
            const std::vector<std::string> fields = SplitFields(line);
            return fields.empty() || compiler.Row(fields, row);
        },
        number);
    return read && compiler.Finish(number > 0 ? number : 1);
}
