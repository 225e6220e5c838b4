#include "filter_fixture.h"
#include "filter_writing.h"
#include "source_case.h"
#include "typesetting.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Saving through the filter: what was read, written back and read again, gives the same records, preamble and
// front matter; a second save gives the same bytes; a source already in the form the filter writes comes back
// byte for byte.
class LatexWriting : public StyleFilterTest {
protected:
    std::string Save(const CFilterOutput& read, const std::string& name = "saved.tex") {
        EXPECT_GT(SaveThroughFilter(m_library, Path(name), kStyles, read), 0);
        return FileBytes(Path(name));
    }
    CFilterOutput ReadSaved(const std::string& name = "saved.tex") {
        return ReadThroughFilter(m_library, Path(name), kStyles);
    }
    // The source read, saved, read again and saved again; the first save's bytes.
    std::string ExpectStableRoundTrip(const std::string& source) {
        const CFilterOutput first = Read(source);
        EXPECT_GT(first.open, 0);
        const std::string saved = Save(first);
        const CFilterOutput second = ReadSaved();
        EXPECT_EQ(second.records, first.records) << saved;
        EXPECT_EQ(second.slots, first.slots) << saved;
        EXPECT_EQ(second.definitions, first.definitions) << saved;
        EXPECT_EQ(second.front.size(), first.front.size()) << saved;
        for (size_t i = 0; i < std::min(first.front.size(), second.front.size()); ++i) {
            EXPECT_EQ(second.front[i].kind, first.front[i].kind) << saved;
            EXPECT_EQ(second.front[i].text, first.front[i].text) << saved;
        }
        EXPECT_EQ(Save(second, "saved-again.tex"), saved);
        return saved;
    }

    static constexpr const char* kStyles = TESVIK_RESOURCE_DIR "/ENU/styles";
};

struct CanonicalCase {
    const char* name;
    std::string latex;
};

class CanonicalSources : public LatexWriting, public ::testing::WithParamInterface<CanonicalCase> {};

TEST_P(CanonicalSources, ComeBackByteForByte) {
    EXPECT_EQ(ExpectStableRoundTrip(GetParam().latex), GetParam().latex);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CanonicalSources,
    ::testing::Values(
        CanonicalCase{"Paragraphs",
                      "\\documentclass{article}\n\\begin{document}\nOne paragraph.\n\nAnother one.\n\\end{document}\n"},
        CanonicalCase{"PreambleFrontMatterAndAbstract",
                      "\\documentclass[12pt]{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amsmath,amssymb}\n"
                      "\\newcommand{\\mymacro}[1]{\\textbf{#1}}\n\\title{A Small Article}\n"
                      "\\author{Ann Writer \\and Bo Reader}\n\\date{1 May 2024}\n\\begin{document}\n\\maketitle\n"
                      "\\begin{abstract}\nWe study things.\n\nAnd more things.\n\\end{abstract}\n\n"
                      "\\section{Introduction}\nPlain text with \\emph{emphasis} and \\mymacro{x}.\n"
                      "\\end{document}\n"},
        CanonicalCase{"AuthorBeforeTitleAndALineBreakInTheAbstract",
                      "\\documentclass{article}\n\\author{A}\n\\title{T}\n\\begin{document}\n\\maketitle\n"
                      "\\begin{abstract}\nFirst line\\\\ second line.\n\nNext paragraph.\n\\end{abstract}\n\n"
                      "Text.\n\\end{document}\n"},
        CanonicalCase{"FrontMatterAmongOtherLines",
                      "\\documentclass{amsart}\n\\title{T}\n\\newcommand{\\x}{y}\n\\author{A}\n\\address{Here}\n"
                      "\\author{B \\and C}\n\\keywords{k}\n% end of the title block\n\\begin{document}\nText.\n"
                      "\\end{document}\n"},
        // An item of a kind no command writes stays in a comment line of ours, any byte kept.
        CanonicalCase{"FrontMatterItemsOfTheUsersKinds",
                      "\\documentclass{article}\n\\title{T}\n%tesvik-front-item 120=Funding\tGrant ^^e9 7\\\\second\n"
                      "%tesvik-front-item 121=^^09\t\n\\begin{document}\nx\n\\end{document}\n"},
        // Line breaks that the abstract's lines would not give back keep it an environment of the body.
        CanonicalCase{"AbstractWithARawLineBreak", "\\begin{abstract}\n{a\\\\b}\n\\end{abstract}"},
        CanonicalCase{"AbstractOpeningWithALineBreak", "\\begin{abstract}\n\\\\r\n\\end{abstract}"},
        // Only a backslash makes a command: "Xauthor" is a line of text.
        CanonicalCase{"WordsLikeFrontMatterCommands",
                      "\\documentclass{article}\nXauthor{A}\n\\begin{document}\nx\n\\end{document}\n"},
        CanonicalCase{"SlotCommentsAndTrailer",
                      "\\documentclass{article}\n%tesvik-slot 10=A summary\n\\begin{document}\nx\n\\end{document}\n\n"
                      "trailing words\n"},
        CanonicalCase{"NestedLists",
                      "\\begin{itemize}\n\\item First\n\\item[Mine] Labelled\n\\begin{enumerate}\n\\item Inner one\n"
                      "\\end{enumerate}\n\\end{itemize}\n\nAfter."},
        CanonicalCase{"Description", "\\begin{description}\n\\item[Term] Meaning\n\\item Plain\n\\end{description}"},
        CanonicalCase{"TheoremsWithTitlesOneAfterAnother",
                      "\\begin{theorem}[A]\nOne.\n\nTwo.\n\\end{theorem}\n\n\\begin{theorem}[B]\nThree.\n"
                      "\\end{theorem}"},
        CanonicalCase{"UntitledAndEmptyTheoremsOneAfterAnother",
                      "\\begin{theorem}\nOne.\n\\end{theorem}\n\n\\begin{theorem}\nTwo.\n\\end{theorem}\n\n"
                      "\\begin{lemma}\nThree.\n\\end{lemma}\n\n\\begin{proof}\n\n\\end{proof}\n\n"
                      "\\begin{proof}\nFour.\n\\end{proof}"},
        CanonicalCase{"ListsOneAfterAnother",
                      "\\begin{itemize}\n\\item A\n\\end{itemize}\n\n\\begin{itemize}\n\\item[L] B\n\\end{itemize}\n\n"
                      "\\begin{description}\n\\item[T] C\n\\end{description}\n\n\\begin{description}\n\\item D\n"
                      "\\end{description}"},
        CanonicalCase{"NestedListsOneAfterAnother",
                      "\\begin{enumerate}\n\\item A\n\\begin{itemize}\n\\item x\n\\end{itemize}\n\\begin{itemize}\n"
                      "\\item y\n\\end{itemize}\n\\end{enumerate}"},
        CanonicalCase{"EnvironmentsOfOneNameOneAfterAnother",
                      "\\begin{quote}\nOne.\n\\end{quote}\n\n\\begin{quote}\nTwo.\n\\end{quote}\n\n"
                      "\\begin{center} Three. \\end{center}\n\n\\begin{center}\n\n\\end{center}"},
        CanonicalCase{"EmptyLists",
                      "A.\n\n\\begin{itemize}\n\\end{itemize}\n\n\\begin{enumerate}\n\\begin{itemize}\n\\end{itemize}\n"
                      "\\end{enumerate}\n\nB."},
        CanonicalCase{"Verbatim", "Before.\n\n\\begin{verbatim}\n  raw  & $ stuff {\n\\end{verbatim}\n\nAfter."},
        CanonicalCase{"Headings", "\\section{One}\nText.\n\n\\subsection*{Unnumbered}\nMore."},
        CanonicalCase{"EquationWithLabel", "Before\n\\begin{equation}\nx=1\\label{eq:one}\n\\end{equation}\nafter."},
        CanonicalCase{"AlignWithNumbersAndTags",
                      "\\begin{align}\na&=b\\label{k}\\nonumber \\\\\nc&=d\\tag{T} \\\\\ne&=f\\tag*{U}\n\\end{align}"},
        CanonicalCase{"UnnumberedDisplays", "\\begin{align*}\na&=b \\\\\nc&=d\n\\end{align*}\n\\[\nx^{2}\n\\]"},
        CanonicalCase{"MathRunsAndMatrices",
                      "Let $\\alpha +x^{2}$ be $\\begin{pmatrix}a & b \\\\ c & \\begin{matrix}d\\end{matrix}"
                      "\\end{pmatrix}$."},
        CanonicalCase{"TableWithRules",
                      "\\begin{tabular}[t]{|l|r|}\n\\hline a & b \\\\\n\\hline \\hline $x$ & \\foo \\\\ \\hline \n"
                      "\\end{tabular}"},
        CanonicalCase{"KeysAndCitations",
                      "See \\ref{sec:a}, \\pageref{p} and \\cite[p.~3]{knuth,lamport} or \\cite{x}.\\label{here}"},
        CanonicalCase{"DefinedEnvironments",
                      "\\documentclass{article}\n\\newtheorem{thm}{Theorem}\\newtheorem{lem}[thm]{Lemma}\n"
                      "\\newenvironment{steps}{\\begin{enumerate}}{\\end{enumerate}}\n"
                      "\\DefineVerbatimEnvironment{code}{Verbatim}{}\n\\begin{document}\n"
                      "\\begin{lem}[Key]\nBy \\eqref{e} and \\nocite{k}.\n\\end{lem}\n\n"
                      "\\begin{steps}\n\\item One\n\\end{steps}\n\n\\begin{code}\n  x & y\n\\end{code}\n\n"
                      "Tick \\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"a\" VALUE=\"\" CHECKED>}.\n\\end{document}\n"},
        CanonicalCase{"CommentsAndRawCommands", "Text % note 7\nmore \\foo{bar} and {\\bf bold}."},
        // A comment that ends a paragraph or an item takes its line end with it: no line more is written.
        CanonicalCase{"CommentsEndingParagraphs",
                      "\\begin{itemize}\n\\item a % c\n\\item b\n\\end{itemize}\n\nText % d\n\nMore."},
        // Front-matter commands stay in a line whose rest would read otherwise on a line of its own, and a line
        // like ours of an item that a command writes is the user's.
        CanonicalCase{"FrontMatterCommandsBeforeAPackage",
                      "\\documentclass{article}\n\\title{A}\\usepackage{x}\n\\author{B} %tesvik-slot 10=s\n"
                      "%tesvik-front-item 101=Title\tX\n\\begin{document}\nx\n\\end{document}\n"},
        // Lines like ours of slots that are never written so (the save stamp, the class line, the flags word, a
        // number) are the user's.
        CanonicalCase{"CommentLinesOfSlotsNotWrittenSo",
                      "\\documentclass{article}\n%tesvik-slot 11=Sun Dec 13\n%tesvik-slot 3=x\n%tesvik-slot 16=abc\n"
                      "%tesvik-slot 39=150\n\\begin{document}\nx\n"
                      "\\end{document}\n"},
        // The bibliography mode comes back where it was read; a number it never is stays the user's line.
        CanonicalCase{"BibliographyMode",
                      "\\documentclass{article}\n%tesvik-slot 8=2\n\\begin{document}\nx\n\\end{document}\n"},
        CanonicalCase{"BibliographyModeOfAnotherNumber",
                      "\\documentclass{article}\n%tesvik-slot 8=7\n\\begin{document}\nx\n\\end{document}\n"},
        CanonicalCase{"Utf8Text", "\\documentclass{article}\n\\begin{document}\nCaf\xc3\xa9 na\xc3\xafve.\n"
                                  "\\end{document}\n"}),
    [](const ::testing::TestParamInfo<CanonicalCase>& info) { return info.param.name; });

// Not closed, the abstract holds the rest of the body, as it does for LaTeX; it is written back closed, in the
// document environment that front matter brings.
TEST_F(LatexWriting, AnUnclosedAbstractIsWrittenClosed) {
    EXPECT_EQ(ExpectStableRoundTrip("\\begin{abstract}\nOne.\n\nTwo $x$."),
              "\\begin{document}\n\\begin{abstract}\nOne.\n\nTwo $x$.\n\\end{abstract}\n\\end{document}");
    // Around another, it stays an environment of the body.
    for (const char* source : {"\\begin{abstract}\\begin{abstract}", "\\begin{abstract}p\\begin{abstract}",
                               "\\begin{abstract}p\\begin{abstract}q\\end{abstract}\\end{abstract}"})
        ExpectStableRoundTrip(source);
}

// Files that LaTeX rejects still read back as they were read after a save that has no old file to keep bytes from.
TEST_F(LatexWriting, FilesLatexRejectsReadBackAsTheyWereRead) {
    for (const char* source : {
             // A "\\verb" that its line end stops, whose delimiter stands on a later line.
             "Letand |\\verb\\begin{verbatim}egbular}{|l|rbatim}\n raw\n\\tim}\n",
             // The same at the end of an environment left open, which the save closes.
             "\\begin{theorem}\nand |\\verb\\beginend{quote}\n",
             // Inline math that a blank line stops, before a heading in a list, and its closing "$".
             "\\begin{itemize}\n\\item $a\n\n\\section{B} c$\n\\end{itemize}",
             "\\begin{itemize}\\begin{itemize}\n\\item $a\n\n\\end{itemize}\n\nc$\\end{itemize}",
             // An environment within four others left open, whose name an outer one has.
             "\\begin{itemize}\n\\item A\n\\begin{enumerate}\n\\item B\n"
             "\\begin{quote}\nQ\n\\begin{quote}\n\\begin{quote}\n",
             // A "\\verb" that the end of a table's cell cuts short, which a save writes with a blank after it.
             "x \\begin{tabular}{|l|}\n\\verb|ne a\\\\ b\n\\end{tabular}",
             // A table whose last cell ends in a backslash of its own, right before the table's end.
             "x \\begin{tabular}{|l|}\na \\\\\nb\\\\end{tabular} y",
             // An abstract opening a file without a document environment, with an end of the document after it.
             "\\begin{abstract}\nA.\n\\end{abstract}\n\nB \\end{document} C",
             // A "\\verb" that the end of the body cuts short.
             "\\documentclass{article}\n\\begin{document}\nUntil now \\verb=\\end{docu",
             // An example of a whole file left open, the body's end closing it.
             "\\documentclass{article}\n\\begin{document}\n\\begin{lstlisting}\n\\begin{document}\n"
             "\\end{lstlisting}\n\\end{document}\n",
             // A "$" that math holding an item does not close, then "$$" and inline math.
             "$\\item$$$s$$$",
             // A table whose end is commented out.
             "\\begin{tabular}{lr}&%\\end{tabular}\n",
             // An abstract after a "\\par" that makes no paragraph, in a file without a document environment.
             "\\par\\begin{abstract}",
             // A front-matter command after a class line with no class.
             "\\documentclass\\title{}\\begin{document}",
             // A document environment opened twice, with no class line before it.
             "\\begin{document}\\begin{document}",
             // A comment in the braces after "\\begin", in a heading.
             "\\section{\\begin{%}\n~}}",
             // A line break in a group of a front-matter command, which the program cuts into lines there too.
             "\\title{\\emph{\\\\}}\\begin{document}",
             // A display after a comment.
             "%\n $$$$",
             // A "\\verb" in a front-matter command, whose end depends on where its line breaks.
             "\\author{\\verb\\n}\\\\begin{document}",
             "\\author{\\verb|d}\\verb|\\begin{document}",
             "\\author{\\verb|\n\nn}\\begin{document}",
             // A paragraph's end in one, between a "$" and another.
             "\\author{$\n\nc$}\\begin{document}",
             // A line break at the start of an abstract, after a "\\par".
             "\\begin{abstract}\\par\\\\\na",
             // A package line in a group that an earlier line of the preamble opened.
             "\\begin{\n\\usepackage{}\\begin{document}}",
             // A line like our mark of front-matter commands in such a group.
             "{\n%tesvik-front 1\n\\begin{document}}",
             // A table whose last cell ends in a control symbol of a line end, in a text command.
             "L\\textbf{\\begin{tabular}{rl}&1\\\n\\end{tabular}}",
             // A line of ours of a front-matter item, and a last preamble line with no line end.
             "%tesvik-front-item 1=\t\nx\\begin{document}",
         })
        ExpectStableRoundTrip(source);
}

// A control word kept as it stands keeps its letters apart from the letters written after it: joined, they would be
// another word ("\\langleu"), which LaTeX does not know.
TEST_F(LatexWriting, AControlWordKeptAsItStandsStaysApartFromTheLettersAfterIt) {
    for (const char* source : {
             "$\\Bigg\\langle u, v\\Bigg\\rangle$",
             "$\\bigl\\lfloor x\\bigr\\rfloor y$",
             "$\\big\\| a\\big\\Vert b$",
             "$\\displaystyle x\\textstyle y$",
             "$a\\colon b\\dots c\\dotsb d$",
             "$\\rm d\\bf x$",
             "$f\\enspace g\\negmedspace h$",
             "\\[ \\Big\\langle u \\Big\\rangle \\]",
             "\\begin{equation}\\Biggl\\lceil x\\Biggr\\rceil\\end{equation}",
             "\\begin{align}a&=\\bigg\\langle b\\\\ c&=d\\bigg\\rangle\\end{align}",
         }) {
        const std::string saved = ExpectStableRoundTrip(source);
        for (const char* joined : {"langleu", "rfloory", "Vertb", "displaystylex", "textstyley", "colonb", "dotsc",
                                   "dotsbd", "rmd", "bfx", "enspaceg", "negmedspaceh", "langleb", "lceilx"})
            EXPECT_EQ(saved.find(joined), std::string::npos) << source << "\n" << saved;
        // The objects write each body back as it was read, and with a word typed before it the paragraph is saved
        // and read back as edited.
        CFilterOutput edited = Read(source);
        ExpectRecordsRoundTrip(edited);
        ASSERT_FALSE(edited.records.empty()) << source;
        edited.records[0] = Header(edited.records[0]) + "Zq " + LoadAndWrite(edited.records[0]);
        const std::string savedEdit = Save(edited, "doc.tex");
        EXPECT_EQ(ReadSaved("doc.tex").records, edited.records) << savedEdit;
    }
}

// What follows front-matter commands on their line is written on a line of its own, where a command it defines is
// still the document's own.
TEST_F(LatexWriting, WhatFollowsFrontMatterCommandsReadsTheSameOnALineOfItsOwn) {
    const std::string saved = ExpectStableRoundTrip("\\documentclass{article}\n\\title{A} \\newcommand{\\alpha}{x}\n"
                                                    "\\begin{document}\n$\\alpha$\n\\end{document}\n");
    EXPECT_NE(saved.find("\\title{A}\n\\newcommand{\\alpha}{x}\n"), std::string::npos) << saved;
}

// Environments within four others keep their items and stay apart from one of their name before them.
TEST_F(LatexWriting, EnvironmentsWithinFourOthersKeepTheirItemsAndStayApart) {
    const std::string outer = "\\begin{quote}\\begin{quote}\\begin{quote}\\begin{quote}";
    const std::string inner = "\\begin{quote}x\\end{quote}\\begin{quote}y\\end{quote}"
                              "\\begin{itemize}\n\\item one\n\\item two\n\\end{itemize}";
    const std::string saved = ExpectStableRoundTrip(outer + inner + "\\end{quote}\\end{quote}\\end{quote}\\end{quote}");
    EXPECT_NE(saved.find(inner), std::string::npos) << saved;
}

// Every source case of the reader, the broken ones too: saving keeps its records and every word.
TEST_P(SourceCases, SaveAndReadAgainGiveTheSameRecords) {
    const SourceCase& source = GetParam();
    const CFilterOutput first = Read(source.latex);
    ASSERT_GT(first.open, 0);
    ASSERT_GT(WriteThroughFilter(m_library, Path("saved.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", first), 0);
    const std::string saved = FileBytes(Path("saved.tex"));
    const CFilterOutput second = ReadThroughFilter(m_library, Path("saved.tex"), TESVIK_RESOURCE_DIR "/ENU/styles");
    EXPECT_EQ(second.records, first.records) << saved;
    EXPECT_EQ(second.slots, first.slots) << saved;
    ASSERT_GT(WriteThroughFilter(m_library, Path("again.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", second), 0);
    EXPECT_EQ(FileBytes(Path("again.tex")), saved);
    const std::map<std::string, int> words = Words(saved);
    for (const auto& [word, count] : Words(source.latex)) {
        // "\notag" is written as the "\nonumber" it means, "\par" as a blank line, "equation*" as the "\[" it is;
        // a document environment with nothing before it is not written again.
        if (word == "notag" || word == "par" || word == "begin" || word == "end" || word == "document" ||
            word == "equation")
            continue;
        const auto found = words.find(word);
        EXPECT_GE(found == words.end() ? 0 : found->second, count) << word << "\n" << saved;
    }
}

TEST_F(LatexWriting, ASlotWithoutLatexFormKeepsEveryByte) {
    CFilterOutput read = Read("\\documentclass{article}\n\\begin{document}\nx\n\\end{document}\n");
    const std::string summary = "say \"hi\"\r\nline ^^41 two\x01\xff";
    read.slots[10] = summary;
    read.lengths[10] = static_cast<int32_t>(summary.size());
    const std::string saved = Save(read);
    // One comment line of plain ASCII: the file's encoding stays as it was.
    EXPECT_NE(saved.find("%tesvik-slot 10=say \"hi\"^^0d^^0aline ^^5e^^5e41 two^^01^^ff\n"), std::string::npos)
        << saved;
    const CFilterOutput again = ReadSaved();
    ASSERT_EQ(again.slots.size(), size_t{STYLE_FILTER_PREAMBLE_SLOTS});
    EXPECT_EQ(again.slots[10], summary);
    EXPECT_EQ(again.slots[48], std::nullopt);
    EXPECT_EQ(again.records, read.records);
}

// The program hands the packages back as lines of their commands, as it keeps them: each is written once.
TEST_F(LatexWriting, PackagesComeBackInEitherFormTheyAreHandedIn) {
    const std::string source = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amsmath,amssymb}\n"
                               "\\begin{document}\nx\n\\end{document}\n";
    CFilterOutput read = Read(source);
    ASSERT_EQ(read.slots[4], std::optional<std::string>("[utf8]{inputenc};{amsmath,amssymb}"));
    EXPECT_EQ(Save(read), source);
    const std::string lines = "\\usepackage[utf8]{inputenc}\r\n\\usepackage{amsmath,amssymb}";
    read.slots[4] = lines;
    read.lengths[4] = static_cast<int32_t>(lines.size());
    EXPECT_EQ(Save(read, "lines.tex"), source);
}

TEST_F(LatexWriting, AUtf8FileIsWrittenBackInUtf8) {
    const std::string source = "\\documentclass{article}\n\\title{\xc3\x89t\xc3\xa9}\n\\begin{document}\n"
                               "$\\alpha $ \xe2\x88\x80 x\n\\end{document}\n";
    ExpectStableRoundTrip(source);
    const CFilterOutput again = ReadSaved();
    ASSERT_EQ(again.slots.size(), size_t{STYLE_FILTER_PREAMBLE_SLOTS});
    EXPECT_EQ(again.slots[48], std::optional<std::string>("utf-8"));
}

// A line of ours is written escaped, in ASCII: bytes outside it on such a line do not make the file's encoding.
TEST_F(LatexWriting, BytesOnLinesOfOursDoNotMakeTheEncoding) {
    const CFilterOutput read = Read("\\documentclass{article}\n%tesvik-slot 10=caf\xe9\n"
                                    "%tesvik-front-item 120=F\tna\xc3\xafve\n\\begin{document}\nx\n\\end{document}\n");
    ASSERT_EQ(read.slots.size(), size_t{STYLE_FILTER_PREAMBLE_SLOTS});
    EXPECT_EQ(read.slots[10], std::optional<std::string>("caf\xe9"));
    EXPECT_EQ(read.slots[48], std::nullopt);
    ExpectStableRoundTrip(FileBytes(Path("doc.tex")));
    // Lines like them that are read as text keep their bytes where a save moves them.
    for (const char* source : {"a\n%tesvik-slot 10=caf\xe9\n b",
                               "\\title{A\n%tesvik-slot 10=caf\xe9\n}\n\\begin{document}\nx\n\\end{document}\n"})
        ExpectStableRoundTrip(source);
}

// An empty display is written on one line end: a line of blanks alone in math is rejected by LaTeX.
TEST_F(LatexWriting, AnEmptyDisplayHasNoEmptyLine) {
    const std::string saved = ExpectStableRoundTrip("a \\begin{equation}\\end{equation} b \\[\\] c");
    EXPECT_NE(saved.find("\\begin{equation}\n\\end{equation}"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\\[\n\\]"), std::string::npos) << saved;
    // Nor one whose last line is empty.
    EXPECT_NE(ExpectStableRoundTrip("\\[\\\\\\]").find("\\[\n \\\\\n\\]"), std::string::npos);
}

// An empty table is written without an empty line, which would end the abstract's paragraph around it; an empty
// last row of a table or matrix keeps the line break that makes it a row.
TEST_F(LatexWriting, EmptyTablesAndRowsComeBack) {
    const std::string saved =
        ExpectStableRoundTrip("\\begin{abstract}\\begin{tabular}{r}\\end{tabular}\\end{abstract}");
    EXPECT_NE(saved.find("\\begin{tabular}{r}\n\\end{tabular}"), std::string::npos) << saved;
    for (const char* source :
         {"x \\begin{tabular}{r}a\\\\\\\\\\end{tabular} y", "$\\begin{pmatrix}a\\\\\\\\\\end{pmatrix}$",
          "x \\begin{tabular}{r}\\hline a\\\\\\\\\\hline\\end{tabular} y"}) {
        const CFilterOutput read = Read(source);
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_NE(read.records[0].find("\\CELL{a}\\CELL{}"), std::string::npos) << read.records[0];
        ExpectStableRoundTrip(source);
    }
}

// A "\\par" in the abstract ends a paragraph, as the blank line it is written as.
TEST_F(LatexWriting, AParInTheAbstractEndsItsParagraph) {
    const std::string saved =
        ExpectStableRoundTrip("\\begin{abstract}a\\par b \\par\n\n c\\par\\end{abstract}\n\nBody.");
    EXPECT_NE(saved.find("\\begin{abstract}\na\n\nb\n\nc\n\\end{abstract}"), std::string::npos) << saved;
}

// An abstract right after a title that ends the body's first paragraph is written back there, also where that
// paragraph opens with a title too.
TEST_F(LatexWriting, AnAbstractAfterATitleThatEndsTheFirstParagraphStaysThere) {
    const std::string abstract = "\\begin{abstract}\nShort.\n\\end{abstract}\n";
    for (const std::string first : {"Zq \\maketitle", "\\maketitle X \\maketitle"}) {
        // Saved over a file with an empty line after the title, the abstract reads as it was.
        WriteFile("blank.tex", "\\begin{document}\n" + first + "\n\n" + abstract + "\nText.\n\\end{document}\n");
        EXPECT_EQ(ReadSaved("blank.tex").front.size(), 1u) << first;
        const std::string saved =
            ExpectStableRoundTrip("\\begin{document}\n" + first + "\n" + abstract + "\nText.\n\\end{document}\n");
        EXPECT_NE(saved.find(first + "\n" + abstract), std::string::npos) << saved;
    }
}

TEST_F(LatexWriting, AnAbstractWithoutATitleBeforeItOpensTheBody) {
    // An abstract with no title made before it opens the body.
    const std::string saved = ExpectStableRoundTrip(
        "\\documentclass{article}\n\\begin{document}\n\\begin{abstract}\nShort.\n\\end{abstract}\n\nText.\n"
        "\\end{document}\n");
    EXPECT_NE(saved.find("\\begin{document}\n\\begin{abstract}\nShort.\n\\end{abstract}\n\nText.\n"), std::string::npos)
        << saved;
}

TEST_F(LatexWriting, ARecordOfAnotherParagraphChangesOnlyItsLines) {
    const CFilterOutput read = Read("\\documentclass{article}\n\\begin{document}\nOne.\n\nTwo.\n\nThree.\n"
                                    "\\end{document}\n");
    CFilterOutput changed = read;
    ASSERT_EQ(changed.records.size(), 3u);
    changed.records[1] = Header(changed.records[1]) + "Two and a \\QTR{emph}{half}.";
    EXPECT_EQ(Save(changed), "\\documentclass{article}\n\\begin{document}\nOne.\n\nTwo and a \\emph{half}.\n\nThree.\n"
                             "\\end{document}\n");
}

// A file that opens with its class line and never begins its document is a preamble alone, as LaTeX reads it: it
// has no body, a save keeps its bytes, and a paragraph put into it is written after the preamble, in a document
// environment, never before the class line. The preamble that gets a body is laid out as the program writes one:
// the class line first, then the packages, then every other line.
TEST_F(LatexWriting, AParagraphPutIntoAPreambleAloneIsWrittenAfterIt) {
    const struct {
        const char* source;
        const char* saved;
    } cases[] = {
        {"\\documentclass{article}\n", "\\documentclass{article}\n\\begin{document}\nZq\n\\end{document}"},
        {"% a driver\n\\documentclass[12pt]{article}\n\\usepackage{amsmath}\n\\input{chapter}\n",
         "\\documentclass[12pt]{article}\n\\usepackage{amsmath}\n% a driver\n\\input{chapter}\n\\begin{document}\nZq\n"
         "\\end{document}"},
    };
    for (const auto& c : cases) {
        CFilterOutput read = Read(c.source);
        EXPECT_TRUE(read.records.empty()) << c.source;
        EXPECT_EQ(Save(read, "doc.tex"), c.source);
        read.records.push_back("022<p type=\"texpara\" >Zq");
        EXPECT_EQ(Save(read, "doc.tex"), c.saved);
    }
}

// The lines around a changed heading stay as they were: only the heading's own line changes.
TEST_F(LatexWriting, AChangedHeadingChangesOnlyItsLine) {
    const std::string before =
        "\\documentclass{article}\n\\begin{document}\n\n\\section{Introduction}\n\nSome text.\n\n"
        "\\end{document}\n";
    CFilterOutput read = Read(before);
    ASSERT_EQ(read.records.size(), 2u);
    std::string& heading = read.records[0];
    const size_t at = heading.find("Introduction");
    ASSERT_NE(at, std::string::npos) << heading;
    heading.insert(at, "Zebra");
    std::string expected = before;
    expected.insert(expected.find("Introduction"), "Zebra");
    EXPECT_EQ(Save(read, "doc.tex"), expected);
}

// A changed paragraph's math comes back as people write it: no blank between a control word and a closing brace
// (one before anything else stays), and the save stamp, which changes with every save, never reaches the file.
TEST_F(LatexWriting, AChangedParagraphIsWrittenAsPeopleWriteIt) {
    CFilterOutput read = Read("\\documentclass{article}\n\\begin{document}\nOne.\n\\end{document}\n");
    ASSERT_EQ(read.records.size(), 1u);
    read.records[0] = Header(read.records[0]) + "Euler: $e^{i\\pi }+1=0$ and $\\pi +\\alpha x$.";
    const std::string stamp = "Sun Dec 13 23:37:58 2026";
    read.slots[11] = stamp;
    read.lengths[11] = static_cast<int32_t>(stamp.size());
    EXPECT_EQ(Save(read), "\\documentclass{article}\n\\begin{document}\nEuler: $e^{i\\pi}+1=0$ and $\\pi +\\alpha x$.\n"
                          "\\end{document}\n");
}

// Math that an edit emptied between two raw fields' dollars stays a math run: joined, the dollars would open a
// display. An escaped dollar before a raw field's is no math shift.
TEST_F(LatexWriting, RawDollarsAroundEmptiedMathStayApart) {
    CFilterOutput read = Read("\\documentclass{article}\n\\begin{document}\nOne.\n\\end{document}\n");
    ASSERT_EQ(read.records.size(), 1u);
    read.records[0] =
        Header(read.records[0]) + "$a\\RAWTEX{7}{\\fbox{$}\\RAWTEX{2}{$}}b\\$\\RAWTEX{2}{$}}$ and \\RAWTEX{3}{$x$}.";
    EXPECT_EQ(Save(read), "\\documentclass{article}\n\\begin{document}\n$a\\fbox{${}$}b\\$$}$ and $x$.\n"
                          "\\end{document}\n");
}

// Markup that is not whole (a record damaged or cut) is written as it stands, never read past its end.
TEST_F(LatexWriting, MarkupThatIsNotWholeIsWrittenAsItStands) {
    const std::vector<std::string> bodies = {
        "\\TABLE{1,1}{c}\\VR{99999999999,,c,,,}{,,,,,}\\HR{,}\\CELL{a}",
        "\\TABLE{1,99999999999999999999}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}",
        "\\RAWTEX{5}{ab}",
        "\\RAWTEX{99999999999999999999}{ab}",
        "\\DISPLAY{77}{1}{}{}{}",
        "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}",
        "\\QTR{emph}{unclosed",
        "\\MATRIX[p]{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}",
    };
    CFilterOutput read;
    for (const std::string& body : bodies)
        read.records.push_back("022<p type=\"texpara\" >" + body);
    std::string expected;
    for (const std::string& body : bodies)
        expected += (expected.empty() ? "" : "\n\n") + body;
    EXPECT_EQ(Save(read), expected);
}

// A paragraph longer than a record goes on in the next record and comes back as one paragraph, whether it was cut
// at a blank or inside a piece; a paragraph that ends in a control space is not taken for one that goes on.
TEST_F(LatexWriting, AParagraphOverSeveralRecordsComesBackWhole) {
    std::string words, commands;
    for (int i = 0; i < 9000; ++i) {
        words += i ? " word" : "word";
        commands += "\\foo";
    }
    for (const std::string& paragraph : {words, commands, std::string("Ends in a control space\\ ")}) {
        const std::string source =
            "\\documentclass{article}\n\\begin{document}\n" + paragraph + "\n\nAfter.\n\\end{document}\n";
        const CFilterOutput read = Read(source);
        EXPECT_EQ(read.records.size(), paragraph.size() / STYLE_FILTER_MAX_RECORD + 2) << paragraph.substr(0, 40);
        EXPECT_EQ(ExpectStableRoundTrip(source), source) << paragraph.substr(0, 40);
    }
}

// Paragraphs the user wrote stay paragraphs of their own, whatever they end in: only the reader's mark joins records.
TEST_F(LatexWriting, AParagraphEndingInABlankIsNotJoinedToTheNext) {
    CFilterOutput read;
    read.records = {"022<p type=\"texpara\" >One ", "022<p type=\"texpara\" >Two\\RAWTEX{2}{\\ }",
                    "022<p type=\"texpara\" >Three."};
    EXPECT_EQ(Save(read), "One \n\nTwo\\ \n\nThree.");
}

// The close status tells the typesetting run what the written file needs: BibTeX, MakeIndex, three passes.
TEST_F(LatexWriting, TheCloseStatusSaysWhatTheFileNeedsOfATypesettingRun) {
    struct Case {
        const char* body;
        int32_t status;
    };
    const Case cases[] = {
        {"Plain text.", 0},
        {"See \\ref{a} and \\pageref{b}.", 0x8},
        {"\\tableofcontents\n\nText.", 0x8},
        {"As \\cite{k} shows.\n\n\\bibliography{refs}", 0x48},
        {"\\printindex", 0x80},
        {"A \\reference is no ref.", 0},
        {"50\\% is no comment: \\cite{x}", 0x8},
    };
    for (const Case& test : cases) {
        const std::string source =
            std::string("\\documentclass{article}\n\\begin{document}\n") + test.body + "\n\\end{document}\n";
        const CFilterOutput read = Read(source);
        int32_t status = -1;
        EXPECT_GT(WriteThroughFilter(m_library, Path("needs.tex"), kStyles, read, &status), 0) << test.body;
        EXPECT_EQ(status, test.status) << test.body;
    }
}

TEST_F(LatexWriting, OpeningForWritingFailsWhereNoFileCanBeMade) {
    StyleFilterState state{};
    EXPECT_LT(m_library.Get<StyleFilterOpenEntry>(1)((Path("no-such-folder") + "/x.tex").c_str(),
                                                     TESVIK_STYLE_FILTER_DATA, STYLE_FILTER_WRITE, kStyles, "", &state),
              0);
    // Without an open file nothing is written and the close reports no failure.
    const std::string record = "007<p >x";
    EXPECT_EQ(m_library.Get<StyleFilterWriteRecordEntry>(3)(record.data(), static_cast<uint32_t>(record.size()), 2, 1),
              STYLE_FILTER_STOP);
    int32_t status = -1;
    EXPECT_EQ(m_library.Get<StyleFilterCloseEntry>(4)(0, &status), 1);
}

// Saving over the file that was read changes only what changed: every other byte of the file stays as it was, and
// an edited paragraph keeps its line breaks where its words stayed.
class KeptLayout : public StyleFilterTest {
protected:
    // Saves over the file the fixture read, as the program does.
    std::string SaveOver(const CFilterOutput& read, const std::string& name = "doc.tex") {
        EXPECT_GT(SaveThroughFilter(m_library, Path(name), kStyles, read), 0);
        return FileBytes(Path(name));
    }
    CFilterOutput ReadBack(const std::string& name = "doc.tex") {
        return ReadThroughFilter(m_library, Path(name), kStyles);
    }
    // The record holding the text, with the text replaced.
    static void Edit(CFilterOutput& read, const std::string& text, const std::string& replacement) {
        for (std::string& record : read.records) {
            const size_t at = record.find(text, Header(record).size());
            if (at != std::string::npos) {
                record.replace(at, text.size(), replacement);
                return;
            }
        }
        ADD_FAILURE() << "no record holds " << text;
    }

    static constexpr const char* kStyles = TESVIK_RESOURCE_DIR "/ENU/styles";
};

struct KeptCase {
    const char* name;
    std::string latex;
    friend void PrintTo(const KeptCase& test, std::ostream* out) { *out << test.name; }
};

class UnchangedFiles : public KeptLayout, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(UnchangedFiles, ComeBackByteForByte) {
    const std::string& source = GetParam().latex;
    const CFilterOutput read = Read(source);
    ASSERT_GT(read.open, 0);
    EXPECT_EQ(SaveOver(read), source);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnchangedFiles,
    ::testing::Values(
        KeptCase{"BlankLinesLineBreaksAndComments",
                 "\\documentclass{article}\n\\begin{document}\n\n\\section{Introduction}\n\nSome text\nover   two "
                 "lines. % note\nMore.\n\n\\end{document}\n"},
        KeptCase{"RunsOfBlanksTabsAndPar",
                 "\\documentclass{article}\n\n\\begin{document}\n   Indented  text\twith tabs.\n\n\n\nAfter four line "
                 "ends.\\par Same line.\n% a comment of its own\n\n\\end{document}\n% after the end\n"},
        KeptCase{"PreambleInItsOwnOrderWithFrontMatter",
                 "% first\n\\documentclass[11pt]{article}\n\\newcommand{\\R}{\\mathbb{R}}\n\\usepackage{amsmath}   \n"
                 "\\title{On Things}\n\\author{A \\and B}\n\\begin{document}\n\\maketitle\n\\begin{abstract}\n  "
                 "Short.\n\\end{abstract}\nText.\n\\end{document}"},
        KeptCase{"ListsAndEnvironments",
                 "\\documentclass{article}\n\\newtheorem{theorem}{Theorem}\n\\begin{document}\n\\begin{itemize}\n  "
                 "\\item One\n  \\item[b)]  Two\n    \\begin{enumerate}\n    \\item Inner\n    \\end{enumerate}\n"
                 "\\end{itemize}\n\\begin{quote}\nQuoted\ntext.\n\\end{quote}\n\\begin{theorem}[Euler]\n"
                 "Statement.\n\\end{theorem}\n\\begin{description}\\item[Term] Meaning\\end{description}\n"
                 "\\end{document}\n"},
        KeptCase{"DisplaysTablesAndVerbatim",
                 "\\documentclass{article}\n\\begin{document}\nMath $a+b$ inline\n\\[\n  x^2\n\\]\nand $$y$$.\n\n"
                 "\\begin{equation}\n E = mc^2 \\label{eq}\n\\end{equation}\n\\begin{verbatim}\n  raw   text\n"
                 "\\end{verbatim}\n\\begin{tabular}{cc}\na & b \\\\\n\\end{tabular}\n\\end{document}\n"},
        KeptCase{"NoDocumentEnvironment", "Just text\n\n\n  and more  \n"},
        KeptCase{"AnAbstractAlone", "\\begin{abstract}\n  Short,\n  and alone. \n\\end{abstract}\n"},
        KeptCase{"WindowsLineEnds",
                 "\\documentclass{article}\r\n\\begin{document}\r\nOne\r\ntwo.\r\n\r\nThree.\r\n\\end{document}\r\n"}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

struct EditCase {
    const char* name;
    std::string latex;
    // The text of a record, what it becomes, and the file then.
    std::string text;
    std::string replacement;
    std::string expected;
    friend void PrintTo(const EditCase& test, std::ostream* out) { *out << test.name; }
};

class EditedRecords : public KeptLayout, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditedRecords, ChangeOnlyTheirOwnLines) {
    const EditCase& edit = GetParam();
    CFilterOutput read = Read(edit.latex);
    ASSERT_GT(read.open, 0);
    Edit(read, edit.text, edit.replacement);
    EXPECT_EQ(SaveOver(read), edit.expected);
    EXPECT_EQ(ReadBack().records, read.records);
}

const std::string kNote = "\\documentclass{article}\n\\begin{document}\n\n\\section{Introduction}\n\nSome text\nover   "
                          "two lines. % note\nMore.\n\n\\end{document}\n";
const std::string kParagraphs = "\\documentclass{article}\n\\begin{document}\nOne.\n\n\n\nTwo\n  lines.\n\n\n\n"
                                "Three\n  lines.\n\\end{document}\n";

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedRecords,
    ::testing::Values(
        EditCase{"Heading", kNote, "Introduction", "Zebra",
                 "\\documentclass{article}\n\\begin{document}\n\n\\section{Zebra}\n\nSome text\nover   two lines. % "
                 "note\nMore.\n\n\\end{document}\n"},
        EditCase{
            "ParagraphWithAComment", kNote, "More.", "Less.",
            "\\documentclass{article}\n\\begin{document}\n\n\\section{Introduction}\n\nSome text\nover   two lines. "
            "% note\nLess.\n\n\\end{document}\n"},
        EditCase{"MiddleParagraph", kParagraphs, "lines", "rows",
                 "\\documentclass{article}\n\\begin{document}\nOne.\n\n\n\nTwo\n  rows.\n\n\n\nThree\n  lines.\n"
                 "\\end{document}\n"},
        EditCase{"ListItem",
                 "\\documentclass{article}\n\\begin{document}\n\\begin{itemize}\n  \\item One\n  \\item   Two\n"
                 "  \\item Three\n\\end{itemize}\n\\end{document}\n",
                 "Two", "Deux",
                 "\\documentclass{article}\n\\begin{document}\n\\begin{itemize}\n  \\item One\n  \\item   Deux\n"
                 "  \\item Three\n\\end{itemize}\n\\end{document}\n"},
        EditCase{"LastParagraphBeforeATail",
                 "\\documentclass{article}\n  % kept\n\\begin{document}\nFirst\nline.\n\nLast\nline.\n\n\n"
                 "\\end{document}\n\ntrailing words\n",
                 "Last", "Final",
                 "\\documentclass{article}\n  % kept\n\\begin{document}\nFirst\nline.\n\nFinal\nline.\n\n\n"
                 "\\end{document}\n\ntrailing words\n"},
        EditCase{"NoDocumentEnvironment", "One\ntwo.\n\n\nThree\nfour.\n", "Three", "3", "One\ntwo.\n\n\n3\nfour.\n"},
        // A word typed at the start of a paragraph that a "\\par" ends the line before stays apart from it.
        EditCase{"AfterAParOnItsLine",
                 "\\documentclass{article}\n\\begin{document}\nOne.\\par\\noindent\nTwo.\n\\end{document}\n",
                 "\\RAWTEX{9}{\\noindent}", "Zq \\RAWTEX{9}{\\noindent}",
                 "\\documentclass{article}\n\\begin{document}\nOne.\\par Zq \\noindent\nTwo.\n\\end{document}\n"},
        // New words break where they would run past the paragraph's longest line, at the indentation of its lines.
        EditCase{
            "NewWordsAtTheParagraphsWidth",
            "\\documentclass{article}\n\\begin{document}\nA paragraph of words\n  set on short lines\n"
            "  as its writer did.\n\\end{document}\n",
            "short", "short and rather narrow",
            "\\documentclass{article}\n\\begin{document}\nA paragraph of words\n  set on short and\n  rather narrow "
            "lines\n  as its writer did.\n\\end{document}\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

const std::string kTypedHead = "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
const std::string kTypedTail = "\\end{document}\n";

// A word typed into a paragraph or heading (at its start but for one case) changes the line it goes into alone: the
// formulas, displays and commands the edit did not enter keep their author's form, spacing and line breaks.
INSTANTIATE_TEST_SUITE_P(
    TypedWords, EditedRecords,
    ::testing::Values(
        EditCase{"UnbracedFraction", kTypedHead + "Half is $\\frac12$\n  of one.\n" + kTypedTail, "Half", "Zq Half",
                 kTypedHead + "Zq Half is $\\frac12$\n  of one.\n" + kTypedTail},
        EditCase{"UnbracedScripts", kTypedHead + "Each $\\mu_i$ and\n$a^2$ stays.\n" + kTypedTail, "Each", "Zq Each",
                 kTypedHead + "Zq Each $\\mu_i$ and\n$a^2$ stays.\n" + kTypedTail},
        EditCase{
            "AlignedDisplay",
            kTypedHead +
                "We have\n\\begin{align*}\n  a^2 &= b_i + c \\\\\n      &= \\frac12\n\\end{align*}\nand so on.\n" +
                kTypedTail,
            "We", "Zq We",
            kTypedHead +
                "Zq We have\n\\begin{align*}\n  a^2 &= b_i + c \\\\\n      &= \\frac12\n\\end{align*}\nand so on.\n" +
                kTypedTail},
        EditCase{"GatheredDisplay",
                 kTypedHead + "Both\n\\begin{gather*}\n    x = 1, \\\\\n    y^2 = 2\n\\end{gather*}\nhold.\n" +
                     kTypedTail,
                 "Both", "Zq Both",
                 kTypedHead + "Zq Both\n\\begin{gather*}\n    x = 1, \\\\\n    y^2 = 2\n\\end{gather*}\nhold.\n" +
                     kTypedTail},
        EditCase{"CommandsBeforeALine",
                 kTypedHead + "\\maketitle\\noindent\nFirst line\nand the second.\n\nNext.\n" + kTypedTail, "First",
                 "Zq First",
                 kTypedHead + "\\maketitle\\noindent\nZq First line\nand the second.\n\nNext.\n" + kTypedTail},
        // A word changed between formulas: they and the line breaks around them stay.
        EditCase{"WordBetweenFormulas", kTypedHead + "Half $\\frac12$\n  of one\n  and $a^2$.\n" + kTypedTail, "one",
                 "two", kTypedHead + "Half $\\frac12$\n  of two\n  and $a^2$.\n" + kTypedTail},
        EditCase{"HeadingWithAFormula", kTypedHead + "\\section{On $\\frac12$}\n\nText.\n" + kTypedTail, "On", "Zq On",
                 kTypedHead + "\\section{Zq On $\\frac12$}\n\nText.\n" + kTypedTail},
        // A word typed at the start of an indented first line goes in behind the indentation.
        EditCase{"IndentedFirstLine", kTypedHead + "Before.\n\n  Indented words\n  go on here.\n" + kTypedTail,
                 "Indented", "Zq Indented",
                 kTypedHead + "Before.\n\n  Zq Indented words\n  go on here.\n" + kTypedTail},
        EditCase{"IndentedFirstWordReplaced", kTypedHead + "Before.\n\n\tIndented words\n\tgo on here.\n" + kTypedTail,
                 "Indented words", "Its words", kTypedHead + "Before.\n\n\tIts words\n\tgo on here.\n" + kTypedTail}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A record inserted or deleted changes the lines where it goes or went; the records around keep their bytes.
TEST_F(KeptLayout, AnInsertedOrDeletedRecordChangesOnlyItsPlace) {
    const std::string head = "\\documentclass{article}\n\\begin{document}\n";
    const CFilterOutput read = Read(head + "A\n a.\n\n\n\nB\n b.\n\n\n\nC\n c.\n\\end{document}\n");
    ASSERT_EQ(read.records.size(), 3u);
    CFilterOutput inserted = read;
    inserted.records.insert(inserted.records.begin() + 1, Header(read.records[0]) + "New.");
    EXPECT_EQ(SaveOver(inserted), head + "A\n a.\n\nNew.\n\nB\n b.\n\n\n\nC\n c.\n\\end{document}\n");
    EXPECT_EQ(ReadBack().records, inserted.records);
    WriteFile("doc.tex", head + "A\n a.\n\n\n\nB\n b.\n\n\n\nC\n c.\n\\end{document}\n");
    CFilterOutput deleted = read;
    deleted.records.erase(deleted.records.begin() + 1);
    EXPECT_EQ(SaveOver(deleted), head + "A\n a.\n\nC\n c.\n\\end{document}\n");
    EXPECT_EQ(ReadBack().records, deleted.records);
}

// A change saved and then undone gives the file back byte for byte: the blank a paragraph's moved word left at its
// start, written as the paragraph's own, goes with the paragraph when the word comes back.
TEST_F(KeptLayout, AnUndoneChangeAtAParagraphsStartGivesTheFileBack) {
    const std::string source = "A.\n\nB text.\n";
    const CFilterOutput read = Read(source);
    ASSERT_EQ(read.records.size(), 2u);
    CFilterOutput moved = read;
    moved.records[1] = Header(read.records[1]) + " text.";
    EXPECT_EQ(SaveOver(moved), "A.\n\n text.\n");
    EXPECT_EQ(SaveOver(read), source);
    EXPECT_EQ(ReadBack().records, read.records);
}

// Bodies that begin with blanks or not, each saved, changed at its start, middle or end and saved, then undone and
// saved again: the last save writes the file of the first.
TEST_F(KeptLayout, SavingAnUndoneChangeGivesTheFileOfTheSaveBefore) {
    const std::string source = "A.\n\nStart of words.\n\nZ.\n";
    const CFilterOutput read = Read(source);
    ASSERT_EQ(read.records.size(), 3u);
    const std::string header = Header(read.records[1]);
    const std::vector<std::string> vocabulary = {"B", "text.", "of", "Words", "x,", "long"};
    std::mt19937 random(153);
    const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    const auto words = [&] {
        std::vector<std::string> chosen(1 + pick(4));
        for (std::string& word : chosen)
            word = vocabulary[pick(vocabulary.size())];
        return chosen;
    };
    const auto body = [](size_t blanks, const std::vector<std::string>& chosen) {
        std::string text(blanks, ' ');
        for (size_t k = 0; k < chosen.size(); ++k)
            text += (k == 0 ? "" : " ") + chosen[k];
        return text;
    };
    for (int round = 0; round < 60; ++round) {
        const size_t blanks = pick(4);
        std::vector<std::string> chosen = words();
        const std::string first = body(blanks, chosen);
        size_t changedBlanks = blanks;
        switch (pick(5)) {
        case 0:
            chosen.insert(chosen.begin(), vocabulary[pick(vocabulary.size())]);
            break;
        case 1:
            if (chosen.size() > 1)
                chosen.erase(chosen.begin());
            else
                chosen.push_back("more");
            break;
        case 2:
            chosen[pick(chosen.size())] = "changed";
            break;
        case 3:
            chosen.push_back("end.");
            break;
        default:
            changedBlanks = blanks == 0 ? 1 + pick(3) : 0;
            break;
        }
        const std::string second = body(changedBlanks, chosen);
        WriteFile("doc.tex", source);
        CFilterOutput saved = read;
        saved.records[1] = header + first;
        const std::string firstFile = SaveOver(saved);
        CFilterOutput changed = read;
        changed.records[1] = header + second;
        const std::string secondFile = SaveOver(changed);
        EXPECT_EQ(SaveOver(saved), firstFile) << "\"" << first << "\" then \"" << second << "\" wrote\n" << secondFile;
    }
}

// Without a file to replace, or over an empty file or another document, the file is written as the filter lays it
// out; over a file of no LaTeX it still reads back as saved.
TEST_F(KeptLayout, WithoutAnOldDocumentTheFileIsLaidOutAnew) {
    const CFilterOutput read = Read("\\documentclass{article}\n\\begin{document}\nOne\ntwo.\n\n\n\nThree.\n"
                                    "\\end{document}\n");
    const std::string laidOut = "\\documentclass{article}\n\\begin{document}\nOne two.\n\nThree.\n\\end{document}\n";
    EXPECT_EQ(SaveOver(read, "new.tex"), laidOut);
    for (const std::string& old :
         {std::string(), std::string("\\documentclass{book}\n\\begin{document}\nOther.\n\\end{document}\n")}) {
        WriteFile("old.tex", old);
        EXPECT_EQ(SaveOver(read, "old.tex"), laidOut) << old;
    }
    WriteFile("old.tex", std::string("\x01\x02 binary\xff\n\n\x7f", 13));
    SaveOver(read, "old.tex");
    const CFilterOutput back = ReadBack("old.tex");
    EXPECT_EQ(back.records, read.records);
    EXPECT_EQ(back.slots, read.slots);
}

// Changes whose old surroundings would read otherwise (an item leaving its list, a theorem's new title, a new
// abstract, a new title or definition in the preamble) are written as laid out where they are, and read back as
// saved; what is far from them keeps its bytes.
TEST_F(KeptLayout, ChangesTheOldSurroundingsWouldReadOtherwiseAreLaidOut) {
    const std::string source =
        "\\documentclass{article}\n\\newtheorem{theorem}{Theorem}\n\\title{Old}\n\\begin{document}\n\\maketitle\n"
        "\\begin{abstract}\nSummary.\n\\end{abstract}\n\\begin{itemize}\n\\item Listed\n\\end{itemize}\n"
        "\\begin{theorem}[Euler]\nStatement.\n\\end{theorem}\n\nFar\n   away.\n\\end{document}\n";
    const std::string far = "\n\nFar\n   away.\n\\end{document}\n";
    const CFilterOutput read = Read(source);
    ASSERT_EQ(read.records.size(), 4u);
    ASSERT_EQ(read.front.size(), 2u);
    const auto body = [&read](size_t record, const std::string& text) {
        CFilterOutput changed = read;
        changed.records[record] = text;
        return changed;
    };
    CFilterOutput retitled = read;
    retitled.front[0].text = "New";
    CFilterOutput abstract = read;
    abstract.front[1].text = "Another summary.";
    CFilterOutput defined = read;
    const std::string lines = *read.slots[2] + "\\newcommand{\\x}{y}\n";
    defined.slots[2] = lines;
    defined.lengths[2] = static_cast<int32_t>(lines.size());
    const std::vector<std::pair<const char*, CFilterOutput>> cases = {
        {"item out of its list", body(1, "022<p type=\"texpara\" >Listed")},
        {"theorem's title", body(2, Header(read.records[2]) + "\\QIT{\\QLC{Gauss}}Statement.")},
        {"title", retitled},
        {"abstract", abstract},
        {"definition", defined},
    };
    for (const auto& [name, changed] : cases) {
        WriteFile("doc.tex", source);
        const std::string saved = SaveOver(changed);
        EXPECT_NE(saved, source) << name;
        EXPECT_EQ(saved.substr(saved.size() - std::min(saved.size(), far.size())), far) << name << "\n" << saved;
        const CFilterOutput back = ReadBack();
        EXPECT_EQ(back.records, changed.records) << name << "\n" << saved;
        EXPECT_EQ(back.slots, changed.slots) << name << "\n" << saved;
        ASSERT_EQ(back.front.size(), changed.front.size()) << name << "\n" << saved;
        for (size_t i = 0; i < back.front.size(); ++i)
            EXPECT_EQ(back.front[i].text, changed.front[i].text) << name << "\n" << saved;
    }
}

// Replace All of the word "q" by a display holding "z": the display as the program writes it, and its markup.
const std::string kDisplayLatex = "\\[\nz\n\\]";
const std::string kDisplayMarkup = "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{z}}{1}{}{}{}}";

class DisplaysForWords : public KeptLayout {
protected:
    // Every "q" of the file read replaced by the display, saved over it: the file changes in the places of the
    // words alone, and reads back as edited; the records as read, saved then, give the file back byte for byte.
    void ExpectOnlyTheWordsChange(const std::string& source) {
        WriteFile("doc.tex", source);
        const CFilterOutput read = Read(source);
        ASSERT_GT(read.open, 0);
        CFilterOutput replaced = read;
        for (std::string& record : replaced.records) {
            for (size_t at = record.find('q', Header(record).size()); at != std::string::npos;
                 at = record.find('q', at + kDisplayMarkup.size()))
                record.replace(at, 1, kDisplayMarkup);
        }
        std::string expected = source;
        for (size_t at = expected.find('q'); at != std::string::npos;
             at = expected.find('q', at + kDisplayLatex.size()))
            expected.replace(at, 1, kDisplayLatex);
        const std::string saved = SaveOver(replaced);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(ReadBack().records, replaced.records) << saved;
        EXPECT_EQ(SaveOver(read), source) << "after\n" << saved;
    }
};

// The blanks and line breaks beside each display are the word's, and between two of them in one paragraph the
// author's text stays as it was.
TEST_F(DisplaysForWords, ChangeTheWordsAloneAndComeBackByteForByte) {
    const std::string head = "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n";
    const std::string tail = "\\end{document}\n";
    for (const std::string& body : {
             std::string("Take a q b here.\n"),
             std::string("Take a q b q here.\n"),
             std::string("q a\nb q c q\n"),
             std::string("a q q  b\n\nc q d q\n"),
             std::string("  q\n  b q\n"),
             std::string("A $a+b$ q $y$ q \\textbf{q}.\n"),
             std::string("A q% note\nb q c\n"),
             std::string("\\begin{itemize}\n\\item a q b q c\n\\end{itemize}\n"),
             std::string("\\begin{flushleft}\n  a q b\n  q c\n\\end{flushleft}\n"),
         }) {
        SCOPED_TRACE(body);
        ExpectOnlyTheWordsChange(head + body + tail);
    }
}

// Random paragraphs of words, formulas, text commands and blanks of every kind.
TEST_F(DisplaysForWords, InRandomParagraphsChangeTheWordsAloneAndComeBackByteForByte) {
    const std::vector<std::string> words = {"a",           "bc",        "q", "q", "de,", "$a+b$", "$\\frac{a}{b}$",
                                            "\\textbf{q}", "\\emph{bc}"};
    const std::vector<std::string> gaps = {" ", " ", "\n", "  ", "\n  ", "\t"};
    std::mt19937 random(150);
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    const auto count = [&random](size_t most) { return std::uniform_int_distribution<size_t>(1, most)(random); };
    for (int round = 0; round < 40; ++round) {
        std::string body;
        for (size_t paragraphs = count(3); paragraphs > 0; --paragraphs) {
            body += count(3) == 1 ? "  " : "";
            for (size_t n = count(9); n > 0; --n)
                body += pick(words) + (n > 1 ? pick(gaps) : "");
            body += paragraphs > 1 ? "\n\n" : "\n";
        }
        SCOPED_TRACE(body);
        ExpectOnlyTheWordsChange("\\documentclass{article}\n\\begin{document}\n" + body + "\\end{document}\n");
    }
}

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
        SavedEditCase{
            "TextTypedAfterAnAbstractBeforeTheTitle",
            "\\documentclass{article}\n\\title{T}\n\\begin{document}\n\n\\begin{abstract}\n\\noindent Short.\n"
            "\\end{abstract}\n\n\\maketitle\n\nText.\n\\end{document}\n",
            "\\maketitle"},
        // An abstract right after the title, with text going on after it: the title's paragraph ends at the
        // abstract, which stays after it.
        SavedEditCase{
            "TextTypedBeforeTheTitleOfAParagraphGoingOnAfterTheAbstract",
            "\\documentclass{article}\n\\title{T}\n\\begin{document}\n\\maketitle\n\\begin{abstract}\\noindent\n"
            "Short.\n\nMore.\n\\end{abstract}\n\\tableofcontents\n\nText.\n\\end{document}\n",
            "\\maketitle"},
        SavedEditCase{
            "TextTypedAfterTheAbstractInTheTitleParagraph",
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
    const std::string latex =
        "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\nA formula\n"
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
