// The equation numbers of the records before a paragraph, read from their written form, so that a display's
// numbers follow those before it whether the paragraphs that hold them are loaded or not.
#include "document/objects/equation_numbers.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string ControlWord(const CResourceCatalog* keywords, unsigned id) {
    char name[32] = {};
    KeywordIdToText(keywords, id, name, sizeof name);
    return std::string("\\") + name;
}

// The position after the braced group that starts at `at`; npos when no group starts there or it does not end.
size_t GroupEnd(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '{')
        return std::string_view::npos;
    int depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// The numberings of a display's lines, from its lines group (from `at` to `end`): each line's cells are followed by
// its numbering group, empty read as an automatic number.
std::vector<uint16_t> LineNumberings(std::string_view text, size_t at, size_t end, const std::string& lineWord) {
    std::vector<uint16_t> numberings;
    for (size_t i = text.find(lineWord, at); i < end; i = text.find(lineWord, i)) {
        i = GroupEnd(text, i + lineWord.size());
        const size_t numbering = GroupEnd(text, i);
        if (numbering == std::string_view::npos || numbering > end)
            break;
        const std::string digits(text.substr(i + 1, numbering - i - 2));
        numberings.push_back(static_cast<uint16_t>(digits.empty() ? LINE_NUMBER_AUTO : std::atoi(digits.c_str())));
        i = numbering;
    }
    return numberings;
}

// The automatic numbers that the displays of one written record give out.
int CountAutoNumbers(std::string_view text, const std::string& displayWord, const std::string& lineWord) {
    int count = 0;
    for (size_t at = text.find(displayWord); at != std::string_view::npos; at = text.find(displayWord, at + 1)) {
        size_t i = at + displayWord.size();
        if (i >= text.size() || text[i] != '{')
            continue;
        const int type = std::atoi(std::string(text.substr(i + 1, 3)).c_str());
        // The type, the column count, the key and the second key text, then the lines.
        for (int group = 0; group < 4 && i != std::string_view::npos; ++group)
            i = GroupEnd(text, i);
        const size_t end = GroupEnd(text, i);
        if (end == std::string_view::npos)
            continue;
        count += CountDisplayAutoNumbers(type, LineNumberings(text, i, end, lineWord));
        at = end - 1;
    }
    return count;
}

} // namespace

namespace {

// Where a record's count is kept: its table and order key; a record of an undo companion is not kept.
std::optional<std::pair<const CRecordTable*, std::string>> CountKey(const CRecordRef& reference) {
    if (!reference.IsValid() || reference.IsUndoHandle() || !*reference.GetKey())
        return std::nullopt;
    return std::make_pair(static_cast<const CRecordTable*>(reference.GetTable()), std::string(reference.GetKey()));
}

} // namespace

void CDocContent::CheckEquationNumberKeys(const CRecordTable& table) {
    if (m_equationNumbersTable == &table && m_equationNumbersKeys == table.GetKeyRenumberings())
        return;
    m_equationNumbersBefore.clear();
    m_equationNumbersTable = &table;
    m_equationNumbersKeys = table.GetKeyRenumberings();
}

int CDocContent::CountEquationNumbersBefore(CParagraph& paragraph) {
    CRecordRef reference;
    if (!m_cache.FindReference(&paragraph, reference))
        return 0;
    CheckEquationNumberKeys(*reference.GetTable());
    const auto key = CountKey(reference);
    if (key) {
        if (const auto kept = m_equationNumbersBefore.find(*key); kept != m_equationNumbersBefore.end())
            return kept->second;
    }
    const CResourceCatalog* keywords = KeywordCatalogOf(GetAppServices());
    const std::string displayWord = ControlWord(keywords, KEYWORD_DISPLAY);
    const std::string lineWord = ControlWord(keywords, KEYWORD_DISPLAYLINE);
    int count = 0;
    bool keep = key.has_value();
    CByteBuffer record;
    // Back to the first record, or to one whose count is kept.
    while (reference.MovePrevious()) {
        if (ReadCurrentText(reference, record) == 0) {
            keep = false;
            break;
        }
        const CParaRecord header(record);
        const uint16_t start = header.HeaderLength();
        if (record.GetLength() > start) {
            const std::string_view body(reinterpret_cast<const char*>(record.GetData()) + start,
                                        record.GetLength() - start);
            if (body.find(displayWord) != std::string_view::npos)
                count += CountAutoNumbers(body, displayWord, lineWord);
        }
        const auto previous = CountKey(reference);
        keep = keep && previous.has_value();
        if (previous) {
            if (const auto kept = m_equationNumbersBefore.find(*previous); kept != m_equationNumbersBefore.end()) {
                count += kept->second;
                break;
            }
        }
    }
    if (keep)
        m_equationNumbersBefore[*key] = count;
    return count;
}

void CDocContent::ForgetEquationNumbersAfter(CParagraph& paragraph) {
    CRecordRef reference;
    if (!m_cache.FindReference(&paragraph, reference)) {
        m_equationNumbersBefore.clear();
        return;
    }
    CheckEquationNumberKeys(*reference.GetTable());
    const auto key = CountKey(reference);
    if (!key) {
        m_equationNumbersBefore.clear();
        return;
    }
    auto from = m_equationNumbersBefore.upper_bound(*key);
    auto to = from;
    while (to != m_equationNumbersBefore.end() && to->first.first == key->first)
        ++to;
    m_equationNumbersBefore.erase(from, to);
}
