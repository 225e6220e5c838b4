#include "filter_fixture.h"
#include "filter_writing.h"

#include <random>
#include <vector>

namespace {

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

} // namespace
