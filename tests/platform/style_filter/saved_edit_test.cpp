#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include <string>

namespace {

constexpr const char* kEditStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// A file as the program saves it over itself after a word was typed at the start of one paragraph: the file as it
// was with that word, nothing else; it reads back as edited and typesets where the original did.
struct SavedEditCase {
    const char* name;
    std::string latex;
    // The first words of the paragraph the word goes before.
    std::string paragraph;
    friend void PrintTo(const SavedEditCase& test, std::ostream* out) { *out << test.name; }
};

class SavedEdits : public StyleFilterTest, public ::testing::WithParamInterface<SavedEditCase> {};

TEST_P(SavedEdits, ChangeTheFileByTheEditAlone) {
    const SavedEditCase& edit = GetParam();
    const CFilterOutput read = Read(edit.latex);
    ASSERT_GT(read.open, 0);
    CFilterOutput changed = KeptByTheProgram(read);
    bool edited = false;
    for (std::string& record : changed.records) {
        if (!edited && Body(record).find(edit.paragraph) != std::string::npos) {
            record = Header(record) + "Zq " + Body(record);
            edited = true;
        }
    }
    ASSERT_TRUE(edited) << "no record holds " << edit.paragraph;
    std::string expected = edit.latex;
    expected.insert(expected.find(edit.paragraph), "Zq ");
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kEditStyles, changed), 0);
    const std::string saved = FileBytes(Path("doc.tex"));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(ReadThroughFilter(m_library, Path("doc.tex"), kEditStyles).records, changed.records) << saved;
    if (!CanTypeset())
        return;
    WriteFile("original.tex", edit.latex);
    EXPECT_EQ(TypesetPages(Path(""), "doc") > 0, TypesetPages(Path(""), "original") > 0) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedEdits,
    ::testing::Values(
        SavedEditCase{"ClassLineOverSeveralLines",
                      "\\documentclass[%\n  a4paper%\n]{article}\n\\usepackage{amsmath}\n\\usepackage[T1]{fontenc}\n"
                      "\\begin{document}\nFirst paragraph\nof words.\n\nSecond paragraph.\n\\end{document}\n",
                      "First paragraph"},
        // The program keeps the class line in a form of its own, without comments or empty options.
        SavedEditCase{"ClassLineWithCommentsAndAnEmptyOption",
                      "% a first comment\n\\documentclass\n%   [twocolumn]\n   [a4paper,]{article}% the class\n"
                      "\\usepackage{amsmath}\n\\begin{document}\nSome text.\n\\end{document}\n",
                      "Some text"},
        SavedEditCase{"PackagesWithoutAClassLine",
                      "\\usepackage{amsmath}\n\\usepackage[T1]{fontenc}\n\\begin{document}\nSome text.\n"
                      "\\end{document}\n",
                      "Some text"},
        SavedEditCase{"ByteOrderMark",
                      "\xEF\xBB\xBF\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\nSome text.\n"
                      "\\end{document}\n",
                      "Some text"},
        SavedEditCase{"ByteOrderMarkOfAFragment", "\xEF\xBB\xBFSome text.\n\nMore.\n", "More"},
        SavedEditCase{"FragmentWithoutAPreamble",
                      "\\section{Results}\nThe fragment's text\nover two lines.\n\nMore text.\n", "The fragment's"},
        // The abstract after the title stays there.
        SavedEditCase{"TextTypedBeforeTheTitle",
                      "\\documentclass{article}\n\\title{T}\n\\author{A}\n\\begin{document}\n\\maketitle\n"
                      "\\begin{abstract}\nShort.\n\\end{abstract}\n\nText.\n\\end{document}\n",
                      "\\maketitle"},
        // An abstract before the title is an environment of the body, and stays before it.
        SavedEditCase{"TextTypedAfterAnAbstractBeforeTheTitle",
                      "\\documentclass{article}\n\\title{T}\n\\begin{document}\n\n\\begin{abstract}\n\\noindent Short.\n"
                      "\\end{abstract}\n\n\\maketitle\n\nText.\n\\end{document}\n",
                      "\\maketitle"},
        // An abstract right after the title, with text going on after it: the title's paragraph ends at the
        // abstract, which stays after it.
        SavedEditCase{"TextTypedBeforeTheTitleOfAParagraphGoingOnAfterTheAbstract",
                      "\\documentclass{article}\n\\title{T}\n\\begin{document}\n\\maketitle\n\\begin{abstract}\\noindent\n"
                      "Short.\n\nMore.\n\\end{abstract}\n\\tableofcontents\n\nText.\n\\end{document}\n",
                      "\\maketitle"},
        SavedEditCase{"TextTypedAfterTheAbstractInTheTitleParagraph",
                      "\\documentclass{article}\n\\title{T}\n\\begin{document}\n\\maketitle\n\\begin{abstract}\\noindent\n"
                      "Short.\n\nMore.\n\\end{abstract}\n\\tableofcontents\n\nText.\n\\end{document}\n",
                      "\\tableofcontents"},
        // A title in a comment ends no paragraph: the abstract after it stays where it was.
        SavedEditCase{"AbstractAfterATitleInAComment",
                      "\\documentclass{article}\n\\title{T}\n\\begin{document}\n{\\sf \\maketitle}\n%\\maketitle\n\n"
                      "\\begin{abstract}\nShort.\n\\end{abstract}\n\nText.\n\\end{document}\n",
                      "Text."},
        // A fragment of comments, then an environment of a package over several paragraphs up to its last line: the
        // blank line before that paragraph and the file's last line end stay.
        SavedEditCase{"LastParagraphOfAFragmentAfterItsComments",
                      "%\n% A header of comments.\n%\n\n\\begin{License}\n  \\section*{Terms}\n\n  Text of the\n"
                      "  terms.\n\n\\end{License}\n\\endinput\n",
                      "\\begin{License}"},
        SavedEditCase{"DeeplyNestedBraces",
                      "\\documentclass{article}\n\\begin{document}\nStart text " + std::string(20000, '{') + "x" +
                          std::string(20000, '}') + " end.\n\\end{document}\n",
                      "Start text"},
        SavedEditCase{"LineBreaksOfAParagraph",
                      "\\documentclass{report}\n\\begin{document}\nText before the chapter,\nover two lines.\n"
                      "\\chapter{Next}\nThe chapter's text\ngoes on here,\n\\[ x = 1 \\]\nafter the display.\n"
                      "\\end{document}\n",
                      "Text before"},
        SavedEditCase{"LabelAfterAHeading",
                      "\\documentclass{article}\n\\begin{document}\n\\section{Introduction}\\label{sec:intro}\n"
                      "Some text on Section~\\ref{sec:intro}.\n\\end{document}\n",
                      "Some text"},
        // A "\\par" in a command's option ends the paragraph there, as the empty line a save writes for it does.
        SavedEditCase{"ParInAnOption",
                      "\\documentclass{article}\n\\begin{document}\n\\twocolumn[\\vspace*{20pt} \\centering \\huge "
                      "\\filename.idx \\par\n\\vspace*{20pt}]\nText.\n\\end{document}\n",
                      "\\twocolumn"},
        // Math read as objects (a decoration over a letter, a symbol's alias) keeps its bytes beside the edit.
        SavedEditCase{"MathReadAsObjectsBesideTheEdit",
                      "\\documentclass{article}\n\\begin{document}\nFirst $\\bar{x}\\ge 0$ and $\\hat y$.\n\n"
                      "Second $\\tilde{\\alpha}\\leq 1$.\n\\end{document}\n",
                      "Second"}),
    [](const ::testing::TestParamInfo<SavedEditCase>& info) { return std::string(info.param.name); });

} // namespace

// The labels right after a heading, on its line or the next, are keys of the heading's record, its target; a
// blank line between them leaves a label to the paragraph after it, and a save keeps that line.
TEST_F(StyleFilterTest, LabelsRightAfterAHeadingAreItsKeys) {
    const CFilterOutput read = Read("\\section{One}\\label{one}\n\n\\section{Two}\n  \\label{two}\\label{deux}\nText."
                                    "\n\n\\section{Three}\n\n\\label{three}Text.");
    ASSERT_EQ(read.records.size(), 5u);
    EXPECT_EQ(Body(read.records[0]), "One\\KEYFIELD{label}{one}");
    EXPECT_EQ(read.keys[0], std::vector<std::string>({"7 one"}));
    EXPECT_EQ(read.keys[1], std::vector<std::string>({"7 two", "7 deux"}));
    EXPECT_EQ(Body(read.records[2]), "Text.");
    EXPECT_EQ(read.keys[4], std::vector<std::string>({"7 three"}));
    ExpectRecordsRoundTrip(read);
    ASSERT_GT(WriteThroughFilter(m_library, Path("saved.tex"), kEditStyles, read), 0);
    EXPECT_EQ(ReadThroughFilter(m_library, Path("saved.tex"), kEditStyles).records, read.records)
        << FileBytes(Path("saved.tex"));
}

// A word typed into a paragraph loaded into the objects changes the saved file by that word alone: the displays the
// paragraph holds, their environments, scripts, accents, blanks and lines, are saved as they were written.
TEST_F(StyleFilterTest, AWordTypedBesideADisplayLeavesTheDisplayAsWritten) {
    const std::string latex = "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\nA formula\n"
                              "\\begin{equation*}\n  a^2 + \\dot a\n    = b_1 \\cdot x\n\\end{equation*}\n"
                              "follows, and one more\n\\[ \\frac12 \\]\nends it, and the paragraph with it.\n\\end{document}\n";
    const CFilterOutput read = Read(latex);
    ASSERT_GT(read.open, 0);
    // Typed at the end of the line before each display: the new word ends that line, whose break before the
    // display stays.
    for (const std::string line : {"A formula", "and one more"}) {
        CFilterOutput changed = KeptByTheProgram(read);
        ASSERT_EQ(changed.records.size(), 1u);
        std::string body = LoadAndWrite(changed.records[0]);
        const size_t at = body.find(line);
        ASSERT_NE(at, std::string::npos) << body;
        body.insert(at + line.size(), " here");
        changed.records[0] = Header(changed.records[0]) + body;
        // Each time over the file as it was.
        WriteFile("doc.tex", latex);
        ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kEditStyles, changed), 0);
        std::string expected = latex;
        expected.insert(expected.find(line) + line.size(), " here");
        EXPECT_EQ(FileBytes(Path("doc.tex")), expected) << line;
    }
}
