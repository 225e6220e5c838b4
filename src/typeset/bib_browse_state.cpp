/*
 * Filters a BibTeX database through one reader and lays the matches out in pages for display. The
 * settings strings fill a BibSearch; Scan then walks the file once, puts each entry through
 * Accepts and Matches, and notes the file position where each page begins. ShowPage and
 * ReadEntryLines later jump back to such positions. For pages this works as long as the search and
 * the file are still those the scan saw. Scanning, paging and reading an entry all move the same
 * reader, so each of them seeks first.
 */
#include "typeset/bib_browse_state.h"

#include <algorithm>
#include <cctype>

namespace {

// Empty items are kept: "a,,b" gives three items and an empty text gives one empty item, so the
// result has at least one element.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the text lies wholly inside the value, exactly or with each character matching its upper- or lower-case
// form.
bool ValueHolds(std::string_view value, std::string_view text, bool matchCase) {
    if (text.size() > value.size())
        return false;
    if (matchCase)
        return value.find(text) != std::string_view::npos;
    for (size_t at = 0; at + text.size() <= value.size(); ++at) {
        size_t i = 0;
        for (; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const char v = value[at + i];
            if (v != static_cast<char>(std::toupper(c)) && v != static_cast<char>(std::tolower(c)))
                break;
        }
        if (i == text.size())
            return true;
    }
    return false;
}

} // namespace

void BibSearch::ReadTypes(const std::string& setting) {
    std::vector<std::string> read;
    for (std::string& name : SplitCommas(setting))
        if (!name.empty())
            read.push_back(std::move(name));
    // A setting such as ",," holds only empty names and so counts as nothing read.
    if (!read.empty())
        types = std::move(read);
}

void BibSearch::ReadValue(const std::string& setting) {
    const std::vector<std::string> items = SplitCommas(setting);
    // "title,graph,1" looks for graph in title with its case. A comma cannot be part of the search
    // text: "title,a,b" looks for a and takes b as the case item, which is not '1' and so ignores
    // case.
    field = setting.empty() ? std::string() : items[0];
    text = items.size() > 1 ? items[1] : std::string();
    matchCase = items.size() > 2 && !items[2].empty() && items[2][0] == '1';
}

bool BibSearch::Accepts(const CBibEntry& entry) const {
    return std::any_of(types.begin(), types.end(),
                       [&](const std::string& type) { return SameNoCase(type, entry.typeText); });
}

bool BibSearch::Matches(const CBibEntry& entry, std::string& line) const {
    const CBibField* found = field.empty() ? nullptr : entry.Find(field);
    // With a search text but no field chosen, no entry matches. The line is left untouched on this
    // path.
    if (!text.empty() && (!found || !ValueHolds(found->value, text, matchCase)))
        return false;
    line = entry.key + '\t';
    if (found)
        line += found->value;
    // The key and the tab count towards the limit, so a long key leaves less room for the value.
    if (line.size() > static_cast<size_t>(BibBrowseState::LINE_CHARS))
        line.resize(BibBrowseState::LINE_CHARS);
    return true;
}

bool BibBrowseState::Open(const CPathName& folder, const std::string& name) {
    if (m_reader.IsOpen() && name == m_name)
        return true;
    m_reader.Close();
    // The name is stored even if opening fails below. A later call with the same name still tries
    // again, because the test above also asks for an open reader.
    m_name = name;
    m_path = folder;
    m_path.AddTrailingSeparator();
    m_path = CPathName::FromNative(m_path.GetOsText() + CCharString(name.c_str()));
    return m_reader.Open(m_path);
}

void BibBrowseState::NoteInitial(const std::string& key) {
    if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0])))
        return;
    // Only initials are compared, in upper case: Knuth followed by Kant still counts as sorted,
    // Knuth followed by adams does not.
    const char initial = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (initial < m_lastInitial)
        m_sorted = false;
    m_lastInitial = initial;
}

void BibBrowseState::Scan() {
    m_matches = 0;
    m_sorted = true;
    // '@' comes just before 'A' in ASCII, so the first initial cannot break the order.
    m_lastInitial = '@';
    m_problem = CBibProblem();
    m_pageStarts.clear();
    m_slots = {};
    if (!m_reader.Seek(0, 1))
        return;
    CBibEntry entry;
    std::string line;
    while (m_reader.Next(entry)) {
        if (!m_search.Accepts(entry) || !m_search.Matches(entry, line))
            continue;
        // Tested before the count goes up: matches 0, 17 and 34 open pages 0, 1 and 2, and the
        // position stored is that of the page's first matching entry.
        if (m_matches % LINES_PER_PAGE == 0)
            m_pageStarts.push_back(entry.position);
        NoteInitial(entry.key);
        const int page = m_matches / LINES_PER_PAGE;
        if (page < PAGE_SLOTS) {
            m_slots[page].number = page;
            m_slots[page].lines.push_back({line, entry.position});
        }
        ++m_matches;
    }
    // Copied because the next Seek, for a page or an entry, clears the reader's own problem.
    m_problem = m_reader.GetProblem();
}

const BibBrowseState::Page& BibBrowseState::ShowPage(int page) {
    auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const Page& held) { return held.number == page; });
    if (slot == m_slots.end()) {
        // A slot not shown since the scan has stamp -1, below the stamps given out here, so it is
        // replaced before a page that was shown.
        slot = std::min_element(m_slots.begin(), m_slots.end(),
                                [](const Page& a, const Page& b) { return a.stamp < b.stamp; });
        if (page >= 0 && page < static_cast<int>(m_pageStarts.size())) {
            slot->lines.clear();
            slot->number = page;
            m_reader.Seek(m_pageStarts[static_cast<size_t>(page)], 0);
            CBibEntry entry;
            std::string line;
            // The same filter as in Scan runs again from the page's first match; a changed search
            // would give lines that no longer fit the stored page starts.
            while (static_cast<int>(slot->lines.size()) < LINES_PER_PAGE && m_reader.Next(entry))
                if (m_search.Accepts(entry) && m_search.Matches(entry, line))
                    slot->lines.push_back({line, entry.position});
        }
    }
    slot->stamp = ++m_useCounter;
    return *slot;
}

bool BibBrowseState::ReadEntryLines(int64_t position, std::vector<std::string>& lines) {
    lines.clear();
    if (!m_reader.Seek(position, 0))
        return false;
    // An entry that does not read to its end is shown up to the end of the file.
    CBibEntry entry;
    // Next passes over text that is no keyed entry, so it may return a later one; comparing
    // positions keeps that entry's end from being used here.
    const int64_t end = m_reader.Next(entry) && entry.position == position ? entry.end : -1;
    std::string text;
    if (!m_reader.ReadThroughLine(position, end, text))
        return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos)
            stop = text.size();
        std::string one = text.substr(start, stop - start);
        // Lines are split at '\n', so a file with CR LF line ends would otherwise show a '\r' at
        // the end of each line.
        if (!one.empty() && one.back() == '\r')
            one.pop_back();
        lines.push_back(std::move(one));
        start = stop + 1;
    }
    return !lines.empty();
}
