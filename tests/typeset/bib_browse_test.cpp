/*
 * Writes small BibTeX databases into a temporary folder, lets a BibBrowseState search them and
 * checks what it reports. The text becomes a file, the types and the value become the search, and
 * Open and Scan run before a test asks for pages, counts, the sort flag or the problem. A display
 * line also carries the position of its entry, which leads from a page to the entry viewer. The
 * tests use one state per fixture, so a new scan replaces the results of the one before.
 */
#include "support/temp_folder.h"
#include "typeset/bib_browse_state.h"

#include <gtest/gtest.h>

namespace {

class BibBrowseTest : public TempFolderTest {
protected:
    // Scans the database text with the search; the folder holds it as "refs.bib".
    BibBrowseState& Scanned(const std::string& text, const std::string& types, const std::string& value) {
        // The file has to be there before Open, and the search has to be filled before Scan uses
        // it.
        WriteFile("refs.bib", text);
        // A fresh search for each call: the loops below scan many cases with one state, and the
        // types or value of one case must not reach the next.
        m_state.Search() = BibSearch();
        m_state.Search().ReadTypes(types);
        m_state.Search().ReadValue(value);
        // ASSERT_TRUE cannot stand here because it returns void from a function that returns a
        // reference. After a failed Open the test is marked as failed, but Scan still runs.
        EXPECT_TRUE(m_state.Open(PathName(""), "refs.bib"));
        m_state.Scan();
        return m_state;
    }
    // Copies the texts in page order, so that one comparison also catches a missing or an extra
    // line.
    static std::vector<std::string> Texts(const BibBrowseState::Page& page) {
        std::vector<std::string> texts;
        for (const auto& line : page.lines)
            texts.push_back(line.text);
        return texts;
    }
    // Gives one entry per line with keys counted from k0: a count of 2 gives k0 with title T0 and
    // k1 with title T1. A count of 0 gives an empty database.
    static std::string Numbered(int count, const std::string& type = "article") {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "@" + type + "{k" + std::to_string(i) + ", title = {T" + std::to_string(i) + "}}\n";
        return text;
    }

    BibBrowseState m_state;
};

// Each case: a database, the types, the search value, and the display lines of page 1.
TEST_F(BibBrowseTest, TypesFieldsAndSearchesGiveTheirDisplayLines) {
    // The search value reads "field,text,flag": flag 0 ignores letter case and flag 1 matches it,
    // while an empty text filters nothing. A display line is the key, a tab and the value as
    // written, delimiters included. The value {ab} therefore matches "b}", but "b}}" would need
    // the brace that closes the entry.
    const struct {
        const char* name;
        const char* bib;
        const char* types;
        const char* value;
        std::vector<std::string> lines;
    } cases[] = {
        {"capital type accepted",
         "@ARTICLE{knuth84, title = {Literate}}\n",
         "article",
         "title,,0",
         {"knuth84\t{Literate}"}},
        {"blank before brace refused", "@article {knuth84, title = {Literate}}\n", "article", "title,,0", {}},
        {"type not chosen", "@book{b1, title = {B}}\n@misc{m1, title={M}}\n", "article,misc", "title,,0", {"m1\t{M}"}},
        {"no type chosen takes nothing", "@book{b1, title = {B}}\n", "", "title,,0", {}},
        {"quoted value goes past an escaped quote",
         "@article{q, title = \"say \\\"hi\\\" now\", year = 1990}\n",
         "article",
         "title,,0",
         {"q\t\"say \\\"hi\\\" now\""}},
        {"escaped brace not counted",
         "@article{b, title = {a \\{ b}, year = 1990}\n",
         "article",
         "title,,0",
         {"b\t{a \\{ b}"}},
        {"bare value and joins as written",
         "@string{pub = \"P\"}\n@article{j, journal = pub # { Press}, year=1984}\n",
         "article",
         "journal,,0",
         {"j\tpub # { Press}"}},
        {"parentheses delimit an entry", "@article(p1, title = {Paren})\n", "article", "title,,0", {"p1\t{Paren}"}},
        {"field absent without search", "@article{n, year = 1990}\n", "article", "title,,0", {"n\t"}},
        {"field absent with search", "@article{n, year = 1990}\n", "article", "title,x,0", {}},
        {"no search value shows keys", "@article{n, title = {T}}\n", "article", "", {"n\t"}},
        {"case ignored finds capitals",
         "@article{k, author = {Knuth, D.}}\n",
         "article",
         "author,knuth,0",
         {"k\t{Knuth, D.}"}},
        {"case matched does not", "@article{k, author = {Knuth, D.}}\n", "article", "author,knuth,1", {}},
        {"case matched finds exact",
         "@article{k, author = {Knuth, D.}}\n",
         "article",
         "author,Knuth,1",
         {"k\t{Knuth, D.}"}},
        {"match may not run past the value", "@article{k, title = {ab}}\n", "article", "title,b}},1", {}},
        {"match ignoring case stays inside too", "@article{k, title = {ab}}\n", "article", "title,B}},0", {}},
        {"match reaching the closing delimiter", "@article{k, title = {ab}}\n", "article", "title,b},1", {"k\t{ab}"}},
        {"field name ignores case", "@article{k, TITLE = {Up}}\n", "article", "title,,0", {"k\t{Up}"}},
        {"comments and preamble passed over",
         "% a note\n@comment{ @article{x, title={no}} }\n@preamble{\"\\newcommand{\\x}{y}\"}\nfree text\n"
         "@article{y, title = {yes}}\n",
         "article",
         "title,,0",
         {"y\t{yes}"}},
    };
    for (const auto& c : cases) {
        BibBrowseState& state = Scanned(c.bib, c.types, c.value);
        EXPECT_EQ(Texts(state.ShowPage(0)), c.lines) << c.name;
        // Refused, skipped and unmatched entries also have to leave no problem behind; an empty
        // page alone would not tell them from a scan that stopped early.
        EXPECT_EQ(state.GetProblem().kind, CBibProblem::NONE) << c.name;
    }
}

TEST_F(BibBrowseTest, EighteenMatchesMakeTwoPagesAndFarPagesAreReadAgain) {
    // A page holds 17 lines, so the keys k0 to k16 fill the first and k17 stands alone on the
    // second. As whole texts k10 would sort before k9, but all these keys share the initial k.
    BibBrowseState& state = Scanned(Numbered(18), "article", "title,,0");
    EXPECT_EQ(state.GetMatchCount(), 18);
    EXPECT_EQ(state.GetPageCount(), 2);
    EXPECT_EQ(state.ShowPage(0).lines.size(), 17u);
    EXPECT_EQ(Texts(state.ShowPage(1)), std::vector<std::string>{"k17\t{T17}"});
    EXPECT_TRUE(state.IsSorted()) << "only the initials count";

    // Tiny entries, many more pages than the file's size gave room for: every page is found again, and a page
    // read back from its start equals what the scan made of it.
    std::string tiny;
    for (int i = 0; i < 3000; ++i)
        tiny += "@a{" + std::to_string(i) + ",}\n";
    // This is the same object as "state" above, which now shows the new database too. 3000 entries
    // at 17 a page fill 176 pages and leave 8 entries, from 2992 on, for page index 176.
    BibBrowseState& many = Scanned(tiny, "a", "");
    EXPECT_EQ(many.GetPageCount(), 177);
    EXPECT_EQ(Texts(many.ShowPage(176)), (std::vector<std::string>{"2992\t", "2993\t", "2994\t", "2995\t", "2996\t",
                                                                   "2997\t", "2998\t", "2999\t"}));
    // Page index times 17 gives the first key: 100 gives 1700 and 50 gives 850. Going backwards
    // from the last page makes the state find pages out of reading order.
    EXPECT_EQ(many.ShowPage(100).lines.front().text, "1700\t");
    EXPECT_EQ(many.ShowPage(50).lines.front().text, "850\t");
    // The scan's pages gave way to those: read back from their starts, they are what the scan made of them.
    EXPECT_EQ(many.ShowPage(1).lines.front().text, "17\t");
    EXPECT_EQ(many.ShowPage(0).lines.front().text, "0\t");
}

TEST_F(BibBrowseTest, SortedFollowsTheInitialsAndManyTypesAreTaken) {
    // Banana between apple and cherry shows that the initials are compared without regard to case,
    // and 1x shows that a digit as initial does not break the order.
    EXPECT_TRUE(Scanned("@a{apple,}\n@a{Banana,}\n@a{1x,}\n@a{cherry,}\n", "a", "").IsSorted());
    EXPECT_FALSE(Scanned("@a{banana,}\n@a{apple,}\n", "a", "").IsSorted());
    std::string types;
    std::string bib;
    // Builds the types t0 to t39 with one entry each, so a count of 40 proves that no type at the
    // end of the long list was dropped.
    for (int i = 0; i < 40; ++i) {
        types += (i ? "," : "") + std::string("t") + std::to_string(i);
        bib += "@t" + std::to_string(i) + "{k" + std::to_string(i) + ",}\n";
    }
    EXPECT_EQ(Scanned(bib, types, "").GetMatchCount(), 40);
}

TEST_F(BibBrowseTest, ABrokenEntryStopsTheScanAndNamesItsLine) {
    const struct {
        const char* name;
        const char* bib;
        CBibProblem::Kind kind;
        int line;
        const char* entry;
        int matches;
    } cases[] = {
        {"unclosed before the next entry",
         "@article{a1, title={A}}\n\n@article{a2, title={B}}\n\n"
         "@article{knuth84, title = {C}\n@article{a3, title={D}}\n",
         CBibProblem::NOT_CLOSED, 5, "knuth84", 2},
        {"unclosed brace to the end", "@article{a1, title={A}}\n@article{b, title = {open\nmore\n",
         CBibProblem::NOT_CLOSED, 2, "b", 1},
        {"field without equals", "@article{a1, title={A}}\n@article{c,\n  title {x}}\n", CBibProblem::MALFORMED, 3, "c",
         1},
        {"entry without key", "@article{, title={A}}\n", CBibProblem::MALFORMED, 1, "@article", 0},
    };
    for (const auto& c : cases) {
        BibBrowseState& state = Scanned(c.bib, "article", "title,,0");
        EXPECT_EQ(state.GetProblem().kind, c.kind) << c.name;
        EXPECT_EQ(state.GetProblem().line, c.line) << c.name;
        EXPECT_EQ(state.GetProblem().entry, c.entry) << c.name;
        EXPECT_EQ(state.GetMatchCount(), c.matches) << c.name;
    }
    EXPECT_FALSE(m_state.Open(PathName(""), "missing.bib"));
}

TEST_F(BibBrowseTest, TheEntryViewerShowsTheEntrysLines) {
    BibBrowseState& state =
        Scanned("junk\n@article{k,\n  title = {T},\n  year = 1990 } % tail\n@misc{m,}\n", "article", "title,,0");
    // The position from the display line is the handle for ReadEntryLines. The call to at() throws
    // on an empty page, where an index would be undefined behaviour.
    const int64_t at = state.ShowPage(0).lines.at(0).position;
    std::vector<std::string> lines;
    ASSERT_TRUE(state.ReadEntryLines(at, lines));
    // Whole lines come back: the text after the closing brace stays, while the junk line before
    // the entry and the @misc entry after it do not appear.
    EXPECT_EQ(lines, (std::vector<std::string>{"@article{k,", "  title = {T},", "  year = 1990 } % tail"}));
}

} // namespace
