#pragma once

#include <string>
#include <vector>

// The options of one class or package as its catalogue section lists them, in groups: lines "N=text", the first line
// of each N the group's title (a comma after it lets the group take several options at once), every further line of
// that N an option: a description, a comma and the keyword written into the options text (none without a comma).
// Options texts and selections of any length are taken.
class COptionCatalog {
public:
    struct Option {
        std::string description;
        std::string keyword;
        bool chosen = false;
    };
    struct Group {
        int number = 0;
        std::string title;
        bool several = false;
        std::vector<Option> options;
    };

    explicit COptionCatalog(const std::vector<std::string>& lines);

    const std::vector<Group>& GetGroups() const { return m_groups; }
    // Marks chosen every option whose keyword is an item of the options text (letter case counts).
    void Preselect(const std::string& options);
    // The rows of group g selected in its list: the options' marks follow, and in a group of one option a newly
    // chosen one clears the others. When a mark changed, the options text gets or loses the group's keywords and
    // true is answered (the list shows the marks again).
    bool Select(int g, const std::vector<int>& rows, std::string& options);

private:
    std::vector<Group> m_groups;
};
