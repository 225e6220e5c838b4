/*
 * Parses catalogue lines into option groups and keeps their chosen marks in step with a
 * comma-separated options text. Preselect carries the text into the marks; Select carries a list
 * selection into the marks and then into the text. Both work by keyword, so an option without one
 * can be marked by Select but never reaches the text.
 */
#include "typeset/option_catalog.h"

#include "typeset/option_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

COptionCatalog::COptionCatalog(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        const int number = std::atoi(line.substr(0, equals).c_str());
        const std::string text = line.substr(equals + 1);
        const size_t comma = text.find(',');
        auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.number == number; });
        if (group == m_groups.end()) {
            // The first line of a number only opens its group: "1=Size,x" gives the title "Size"
            // and several = true, and the part after the comma is not kept. A later "1=Small,sm"
            // becomes an option with the keyword "sm".
            m_groups.push_back({number, text.substr(0, comma), comma != std::string::npos, {}});
            continue;
        }
        Option option;
        option.description = text.substr(0, comma);
        if (comma != std::string::npos)
            option.keyword = text.substr(comma + 1);
        group->options.push_back(option);
    }
}

void COptionCatalog::Preselect(const std::string& options) {
    const std::vector<std::string> items = SplitCommaList(options);
    for (Group& group : m_groups)
        for (Option& option : group.options)
            option.chosen =
                !option.keyword.empty() && std::find(items.begin(), items.end(), option.keyword) != items.end();
}

bool COptionCatalog::Select(int g, const std::vector<int>& rows, std::string& options) {
    if (g < 0 || g >= static_cast<int>(m_groups.size()))
        return false;
    Group& group = m_groups[static_cast<size_t>(g)];
    std::vector<bool> marks(group.options.size(), false);
    // Rows outside the group are ignored.
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(marks.size()))
            marks[static_cast<size_t>(row)] = true;
    if (!group.several) {
        // The option chosen now keeps its mark alone.
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i] && !group.options[i].chosen) {
                std::fill(marks.begin(), marks.end(), false);
                marks[i] = true;
                break;
            }
    }
    bool changed = false;
    for (size_t i = 0; i < marks.size(); ++i) {
        changed = changed || group.options[i].chosen != marks[i];
        group.options[i].chosen = marks[i];
    }
    if (!changed)
        return false;
    std::vector<std::string> items = SplitCommaList(options);
    // Only this group's keywords are touched: other items keep their order and new keywords go to
    // the end. Changing "a" to "b" in "x,,a" gives "x,b", as the rebuild below also drops empty
    // items.
    for (const Option& option : group.options) {
        if (option.keyword.empty())
            continue;
        const auto found = std::find(items.begin(), items.end(), option.keyword);
        if (found != items.end() && !option.chosen)
            items.erase(std::remove(items.begin(), items.end(), option.keyword), items.end());
        else if (found == items.end() && option.chosen)
            items.push_back(option.keyword);
    }
    options.clear();
    for (const std::string& item : items) {
        if (item.empty())
            continue;
        if (!options.empty())
            options += ',';
        options += item;
    }
    return true;
}
