#pragma once

#include "typeset/bib_reader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the database browser looks for: the entry types to include (any number of them), the field to show and
// search, the search text (empty: none) and whether its case must match.
struct BibSearch {
    std::vector<std::string> types;
    std::string field;
    std::string text;
    bool matchCase = false;

    // From the settings: the comma-separated types (nothing read leaves the types as they were) and the value
    // "field,text,case" (nothing read: no field and no text).
    void ReadTypes(const std::string& setting);
    void ReadValue(const std::string& setting);
    // The type written between "@" and the opening delimiter must be one of the types, ignoring case; a blank
    // before the delimiter makes it none of them.
    bool Accepts(const CBibEntry& entry) const;
    // Whether an accepted entry matches, and its display line: the key, a tab and the field's value as written (cut
    // to the line's room), or the key and the tab alone without the field. With a search text the field must hold
    // it inside its value.
    bool Matches(const CBibEntry& entry, std::string& line) const;
};

// The browser's working record: the open database, the counts of the last scan, where each page of matches starts
// and the three pages kept in memory, the least recently shown of which gives way to a page read again from its
// stored start.
class BibBrowseState {
public:
    enum : int { LINES_PER_PAGE = 17, PAGE_SLOTS = 3, LINE_CHARS = 511 };
    struct Line {
        std::string text;
        int64_t position = 0;
    };
    struct Page {
        int number = -1;
        int64_t stamp = -1;
        std::vector<Line> lines;
    };

    BibSearch& Search() { return m_search; }
    const BibSearch& Search() const { return m_search; }

    // Opens the database of that name in the folder unless it is the one open; false when it cannot be opened.
    bool Open(const CPathName& folder, const std::string& name);
    bool IsOpen() const { return m_reader.IsOpen(); }
    const std::string& GetName() const { return m_name; }
    const CPathName& GetPath() const { return m_path; }

    // Reads the whole database once: counts the matches, records where each page starts and fills the first three
    // pages. A database that does not read to its end keeps the matches before the problem.
    void Scan();
    int GetMatchCount() const { return m_matches; }
    int GetPageCount() const { return (m_matches + LINES_PER_PAGE - 1) / LINES_PER_PAGE; }
    // Whether the keys' initial letters came in alphabetical order.
    bool IsSorted() const { return m_sorted; }
    const CBibProblem& GetProblem() const { return m_problem; }

    // Page `page` (from 0) of the last scan, read again from its start when no slot holds it.
    const Page& ShowPage(int page);
    // The lines of the entry that starts at the position, up to the line that closes its braces or the end of the
    // file; false when nothing can be read there.
    bool ReadEntryLines(int64_t position, std::vector<std::string>& lines);

private:
    void NoteInitial(const std::string& key);

    BibSearch m_search;
    CBibReader m_reader;
    std::string m_name;
    CPathName m_path;
    int m_matches = 0;
    bool m_sorted = true;
    char m_lastInitial = '@';
    CBibProblem m_problem;
    std::vector<int64_t> m_pageStarts;
    std::array<Page, PAGE_SLOTS> m_slots;
    int64_t m_useCounter = 0;
};
