#include "filter_fixture.h"

namespace {

using PreambleReading = StyleFilterTest;

// The preamble block: the class line in slot 3 (what follows it on its line is kept with the other lines),
// package lines as option and name groups in slot 4, the other lines in order in slot 2, what follows the end of
// the document in slot 47, and the slots of ours from their comment lines.
TEST_F(PreambleReading, KeepsEveryLineInItsSlot) {
    const CFilterOutput output = Read("% a leading comment\n"
                                      "\\documentstyle[11pt]{report} % old style\n"
                                      "%tesvik-slot 10=A summary\n"
                                      "  \\usepackage[a,b]{pkg}\n"
                                      "\\usepackage{x} \\usepackage{y}\n"
                                      "\\def\\x{1}\n"
                                      "\\begin{document}\nbody\n\\end{document}\ntrailing words\n");
    ASSERT_GT(output.open, 0);
    ASSERT_EQ(output.slots.size(), 64u);
    EXPECT_EQ(output.slots[3], "\\documentstyle[11pt]{report}");
    EXPECT_EQ(output.slots[2], "% a leading comment\n"
                               " % old style\n"
                               "\\usepackage{x} \\usepackage{y}\n"
                               "\\def\\x{1}\n");
    EXPECT_EQ(output.slots[4], "[a,b]{pkg}");
    EXPECT_EQ(output.slots[10], "A summary");
    EXPECT_EQ(output.slots[47], "\ntrailing words\n");
    EXPECT_EQ(output.lengths[16] & 0x400, 0);
    EXPECT_EQ(output.records, std::vector<std::string>{"022<p type=\"texpara\" >body"});
}

// Lines in a group or environment that a line kept as it stands opens are its text, kept as they stand: a file that
// filecontents writes keeps its class and package lines, and so does a group over several lines.
TEST_F(PreambleReading, LinesInsideWhatAKeptLineOpensAreItsText) {
    const std::string file = "\\begin{filecontents*}{child.tex}\n\\documentclass{book}\n\\usepackage{a}\n"
                             "\\title{Child} %{\n\\end{filecontents*}\n";
    const std::string group = "\\newcommand{\\setup}{%\n\\usepackage{b}\n}\n";
    const CFilterOutput output = Read(file + group +
                                      "\\documentclass{article}\n\\usepackage{c}\n\\begin{document}\nx\n"
                                      "\\end{document}\n");
    ASSERT_EQ(output.slots.size(), 64u);
    EXPECT_EQ(output.slots[3], "\\documentclass{article}");
    EXPECT_EQ(output.slots[4], "{c}");
    EXPECT_EQ(output.slots[2], file + group);
    EXPECT_TRUE(output.front.empty());
}

// Bytes outside ASCII are kept as they are; the block tells the writer which encoding the file has.
TEST_F(PreambleReading, TellsTheEncodingOfTheFile) {
    const struct {
        std::string latex;
        std::optional<std::string> encoding;
    } cases[] = {{"plain", std::nullopt},
                 {"caf\xc3\xa9 \xe2\x82\xac", "utf-8"},
                 {"caf\xe9", "latin-1"},
                 {"cut \xc3", "latin-1"},
                 {"overlong \xc0\xaf", "latin-1"}};
    for (const auto& item : cases) {
        const CFilterOutput output = Read(item.latex);
        ASSERT_EQ(output.slots.size(), 64u);
        EXPECT_EQ(output.slots[48], item.encoding) << item.latex;
    }
}

TEST_F(PreambleReading, AnOldStyleClassLineHasNoClassFlag) {
    const CFilterOutput output = Read("\\documentstyle{report}\n\\begin{document}x\\end{document}");
    ASSERT_EQ(output.slots.size(), 64u);
    EXPECT_EQ(output.slots[3], "\\documentstyle{report}");
    EXPECT_EQ(output.lengths[16] & 0x400, 0);
}

TEST_F(PreambleReading, AFileWithoutAPreambleHasAnEmptyBlock) {
    const CFilterOutput output = Read("just text");
    ASSERT_EQ(output.slots.size(), 64u);
    for (int slot : {2, 3, 4, 47})
        EXPECT_EQ(output.slots[static_cast<size_t>(slot)], std::nullopt) << slot;
    EXPECT_EQ(output.lengths[29], -1);
    EXPECT_EQ(output.lengths[60], 32);
}

// An empty file is an empty document, as a document of blanks saves to one; a missing file is an error.
TEST_F(PreambleReading, EmptyAndMissingFiles) {
    for (const char* source : {"", " \n"}) {
        const CFilterOutput output = Read(source);
        EXPECT_GT(output.open, 0) << source;
        EXPECT_TRUE(output.records.empty()) << source;
    }
    StyleFilterState state{};
    EXPECT_LT(m_library.Get<StyleFilterOpenEntry>(1)(Path("none.tex").c_str(), "", STYLE_FILTER_READ, "", "", &state),
              0);
    EXPECT_EQ(m_library.Get<StyleFilterNextRecordEntry>(2)(), nullptr);
    EXPECT_EQ(m_library.Get<StyleFilterFrontMatterEntry>(8)(), nullptr);
}

} // namespace

namespace {

using DocumentDefinitions = StyleFilterTest;

// A theorem environment the document defines is read as a theorem and handed to the style table as a definition.
TEST_F(DocumentDefinitions, NewTheoremsAreTheoremsAndDefinitions) {
    const CFilterOutput output = Read("\\newtheorem{thm}{Theorem}[section]\n\\newtheorem*{note}{Note}\n"
                                      "\\begin{document}\\begin{thm}[Fermat] Holds.\\end{thm}\\end{document}");
    EXPECT_EQ(output.records,
              std::vector<std::string>{"031<p type=\"texpara\" et=\"thm\" >\\QIT{\\QLC{Fermat}}Holds."});
    ExpectRecordsRoundTrip(output);
    EXPECT_EQ(output.flags & STYLE_FILTER_HAS_DEFINITIONS, STYLE_FILTER_HAS_DEFINITIONS);
    const std::vector<CFilterOutput::Definition> expected = {{"thm", "\\newtheorem{thm}{Theorem}[section]", 1},
                                                             {"note", "\\newtheorem*{note}{Note}", 1}};
    EXPECT_EQ(output.definitions, expected);
}

TEST_F(DocumentDefinitions, WithoutDefinitionsTheFlagIsClear) {
    const CFilterOutput output = Read("\\begin{document}x\\end{document}");
    EXPECT_EQ(output.flags & STYLE_FILTER_HAS_DEFINITIONS, 0);
    EXPECT_TRUE(output.definitions.empty());
}

} // namespace

namespace {

using FrontMatterReading = StyleFilterTest;

// Front-matter commands of the preamble: several on a line, one over several lines, text after them; each item once,
// and among the other lines only the marks of where they stood.
TEST_F(FrontMatterReading, CommandsOnOneLineAndOverSeveralLines) {
    const CFilterOutput output =
        Read("\\title{One}\\date{Two} % note\n\\author{Ann\n  Bo}\n\\begin{document}\\end{document}");
    ASSERT_EQ(output.front.size(), 3u);
    EXPECT_EQ(output.front[0].text, "One");
    EXPECT_EQ(output.front[1].text, "Two");
    EXPECT_EQ(output.front[2].text, "Ann Bo");
    ASSERT_EQ(output.slots.size(), 64u);
    EXPECT_EQ(output.slots[2], "%tesvik-front 1,1\n% note\n%tesvik-front 1\n");
}

} // namespace
