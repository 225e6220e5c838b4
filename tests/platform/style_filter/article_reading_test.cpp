#include "filter_fixture.h"
#include "filter_writing.h"
#include "opened_document_fixture.h"

#include "document/objects/tex_command_field.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "support/file_size_limit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kArticle = R"(\documentclass[12pt]{article}
\usepackage[utf8]{inputenc}
\usepackage{amsmath,amssymb}
\newcommand{\mymacro}[1]{\textbf{#1}}
\title{A Small Article}
\author{Ann Writer \and Bo Reader\thanks{Supported by 42.}}
\date{1 May 2024}
\begin{document}
\maketitle
\begin{abstract}
We study things.

And more things.
\end{abstract}

\section{Introduction}
Plain text with \emph{emphasis} and \mymacro{x}.
% a comment with words 7
Second line.

\subsection*{Unnumbered}
\begin{itemize}
\item First
\item[Mine] Labelled
\begin{enumerate}
\item Inner one
\end{enumerate}
\end{itemize}

\begin{theorem}[Main]
Every thing holds.
\end{theorem}

\begin{verbatim}
  raw  & $ stuff {
\end{verbatim}

\begin{equation}
x = 1
\end{equation}

\begin{align*}
a &= b \\
c &= d
\end{align*}

\begin{tabular}{cc}
1 & 2
\end{tabular}

\begin{mystery}
odd $ stuff
\end{mystery}
\end{document}
)";

class ArticleReading : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        m_output = Read(kArticle);
        ASSERT_GT(m_output.open, 0);
    }
    // The bodies of the records whose header, after its three digits, is the given one.
    std::vector<std::string> BodiesUnder(const std::string& header) const {
        std::vector<std::string> bodies;
        for (const std::string& record : m_output.records) {
            if (Header(record).substr(3) == header)
                bodies.push_back(Body(record));
        }
        return bodies;
    }

    CFilterOutput m_output;
};

TEST_F(ArticleReading, EveryBodyReadsWholeAndWritesBackByteForByte) {
    ExpectRecordsRoundTrip(m_output);
}

TEST_F(ArticleReading, HeadingsAreRecordsOfTheirTags) {
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" tag=\"section\" >"), std::vector<std::string>{"Introduction"});
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" tag=\"subsection*\" >"), std::vector<std::string>{"Unnumbered"});
}

TEST_F(ArticleReading, ListItemsCarryTheirEnvironmentsOutermostFirst) {
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" et=\"itemize\" >"),
              (std::vector<std::string>{"\\QIT{\\QLD{}}First", "\\QIT{\\QLS{Mine}}Labelled"}));
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" et=\"itemize\" et=\"enumerate\" >"),
              std::vector<std::string>{"\\QIT{\\QLE\\QLD{}}Inner one"});
}

TEST_F(ArticleReading, TheoremsKeepTheirTitles) {
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" et=\"theorem\" >"),
              std::vector<std::string>{"\\QIT{\\QLC{Main}}Every thing holds."});
}

TEST_F(ArticleReading, VerbatimIsKeptByteForByte) {
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" tag=\"verbatim\" >"),
              std::vector<std::string>{"\\VERBATIM{20}{\n  raw  & $ stuff {\n}"});
}

TEST_F(ArticleReading, EquationAndStarredAlignAreNumberedAndUnnumberedDisplays) {
    const std::vector<std::string> plain = BodiesUnder("<p type=\"texpara\" >");
    EXPECT_NE(std::find(plain.begin(), plain.end(), "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x=1}}{1}{}{}{}}"),
              plain.end());
    EXPECT_NE(
        std::find(plain.begin(), plain.end(),
                  "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{c&=d}}{1}{}{}{}}"),
        plain.end());
}

TEST_F(ArticleReading, TabularIsATable) {
    const std::vector<std::string> plain = BodiesUnder("<p type=\"texpara\" >");
    EXPECT_NE(
        std::find(plain.begin(), plain.end(), "\\TABLE{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL{2}"),
        plain.end());
}

TEST_F(ArticleReading, TextRunsAndUnknownCommandsInAParagraph) {
    EXPECT_EQ(BodiesUnder("<p type=\"texpara\" >").at(1),
              "Plain text with \\QTR{emph}{emphasis} and \\RAWTEX{11}{\\mymacro{x}}. "
              "\\RAWTEX{25}{% a comment with words 7\n}Second line.");
}

TEST_F(ArticleReading, UnknownEnvironmentsAreKeptByteForByte) {
    const std::vector<std::string> plain = BodiesUnder("<p type=\"texpara\" >");
    EXPECT_EQ(plain.back(), "\\RAWTEX{41}{\\begin{mystery}\nodd $ stuff\n\\end{mystery}}");
}

TEST_F(ArticleReading, PreambleBlockHoldsTheClassLineAndPackages) {
    ASSERT_EQ(m_output.slots.size(), 64u);
    EXPECT_EQ(m_output.slots[3], "\\documentclass[12pt]{article}");
    EXPECT_EQ(m_output.slots[4], "[utf8]{inputenc};{amsmath,amssymb}");
    // The front-matter commands leave marks of where they stood, with the number of items of each.
    EXPECT_EQ(m_output.slots[2], "\\newcommand{\\mymacro}[1]{\\textbf{#1}}\n%tesvik-front 1\n%tesvik-front 2\n"
                                 "%tesvik-front 1\n");
    EXPECT_EQ(m_output.lengths[16] & 0x400, 0x400);
    EXPECT_EQ(m_output.lengths[29], -1);
    EXPECT_EQ(m_output.lengths[60], 32);
}

// The program cuts a front-matter text into lines at every "\\": a raw field never holds one, so that every line
// is whole markup.
TEST_F(StyleFilterTest, FrontMatterLinesAreCutOutsideRawFields) {
    const CFilterOutput output = Read("\\title{A\\\\B}\\author{X\\thanks{a\\\\b}}\\begin{document}\\end{document}");
    ASSERT_EQ(output.front.size(), 2u);
    EXPECT_EQ(output.front[0].text, "A\\\\B");
    EXPECT_EQ(output.front[1].text, "X\\RAWTEX{9}{\\thanks{a}\\\\\\RAWTEX{2}{b}}");
}

TEST_F(ArticleReading, TitleAuthorsDateAndAbstractAreFrontMatter) {
    ASSERT_EQ(m_output.front.size(), 5u);
    const std::pair<int, std::string> expected[] = {{101, "A Small Article"},
                                                    {102, "Ann Writer"},
                                                    {102, "Bo Reader\\RAWTEX{25}{\\thanks{Supported by 42.}}"},
                                                    {103, "1 May 2024"},
                                                    {105, "We study things.\\\\And more things."}};
    for (size_t i = 0; i < m_output.front.size(); ++i) {
        EXPECT_EQ(m_output.front[i].kind, expected[i].first);
        EXPECT_EQ(m_output.front[i].text, expected[i].second);
    }
    EXPECT_EQ(m_output.front[0].caption, "Title");
}

// Every word of the source is somewhere in what the filter hands out, but for the words of the structure that the
// records' headers and the preamble block stand for.
TEST_F(ArticleReading, NoWordOfTheSourceIsLost) {
    ExpectNoWordLost(kArticle, m_output,
                     {"begin",   "end",      "document", "usepackage", "title",   "author",  "and",
                      "date",    "abstract", "section",  "subsection", "itemize", "item",    "enumerate",
                      "theorem", "verbatim", "emph",     "equation",   "align",   "tabular", "cc"});
}

// Saved through the writing entries and read again, the article gives the same records, preamble and front matter,
// and a second save the same bytes.
TEST_F(ArticleReading, SavedAndReadAgainGivesWhatWasRead) {
    const std::string styles = TESVIK_RESOURCE_DIR "/ENU/styles";
    ASSERT_GT(WriteThroughFilter(m_library, Path("saved.tex"), styles, m_output), 0);
    const CFilterOutput again = ReadThroughFilter(m_library, Path("saved.tex"), styles);
    EXPECT_EQ(again.records, m_output.records);
    EXPECT_EQ(again.slots, m_output.slots);
    EXPECT_EQ(again.definitions, m_output.definitions);
    ASSERT_EQ(again.front.size(), m_output.front.size());
    for (size_t i = 0; i < again.front.size(); ++i)
        EXPECT_EQ(again.front[i].text, m_output.front[i].text);
    ASSERT_GT(WriteThroughFilter(m_library, Path("again.tex"), styles, again), 0);
    EXPECT_EQ(FileBytes(Path("again.tex")), FileBytes(Path("saved.tex")));
}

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

// A LaTeX document opened as the program opens it: the article filter library loaded from the program's folder,
// the document read into a new working file with real paragraphs.
class LatexOpenTest : public OpenedDocumentTest {
protected:
    void SetUp() override {
        OpenedDocumentTest::SetUp();
        UseLibrary(TESVIK_STYLE_FILTER);
    }
    bool Open(const std::string& latex) {
        return OpenWith("article", latex, [](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CTexParagraphImpl>(id, owner);
        });
    }
};

TEST_F(LatexOpenTest, AnArticleOpensWithItsRecordsKeysOutlineAndPreamble) {
    ASSERT_TRUE(Open("\\documentclass[12pt]{article}\n"
                     "\\usepackage{amsmath}\n"
                     "\\title{On Things}\n"
                     "\\begin{document}\n"
                     "\\maketitle\n"
                     "\\section{Introduction}\n"
                     "Some text with $x^2$.\n"
                     "\n"
                     "More text.\n"
                     "\\end{document}\n"))
        << ::testing::PrintToString(Shown());
    EXPECT_TRUE(m_opened->IsUpToDate());
    EXPECT_FALSE(m_opened->IsReadOnly());
    const std::vector<std::string> main = Records("MAIN");
    ASSERT_GE(main.size(), 3u);
    const auto heading = std::find_if(main.begin(), main.end(), [](const std::string& record) {
        return record.find("tag=\"section\"") != std::string::npos;
    });
    ASSERT_NE(heading, main.end());
    EXPECT_NE(heading->find("Introduction"), std::string::npos);
    EXPECT_EQ(m_opened->GetOutlineList().GetCount(), 1);
    EXPECT_EQ(m_opened->GetOutlineList().GetText(0), "Introduction");
    const std::vector<std::string> front = Records("Abstract");
    ASSERT_FALSE(front.empty());
    EXPECT_NE(front[0].find("On Things"), std::string::npos);
    EXPECT_NE(front[0].find("\\QIT{\\QLS{"), std::string::npos);
    EXPECT_TRUE(m_opened->GetPreamble().GetClassRecord() != nullptr);
    EXPECT_FALSE(m_opened->IsModified(nullptr)) << "a document just read is not modified";
}

TEST_F(LatexOpenTest, AStyleNameThatIsNotABareFileNameLoadsNothing) {
    for (const char* name : {"../article", "/tmp/article", "", ".."}) {
        CStyleFilterDll filter{&m_app, CCharString(name)};
        EXPECT_FALSE(filter.IsLoaded()) << name;
    }
    CStyleFilterDll missing(&m_app, CCharString("no-such-style"));
    EXPECT_FALSE(missing.IsLoaded());
}

// Labels in text, headings, items, theorems and display lines register their records as keys; a label of a text already
// taken is told once the document is open, and the first one keeps the key.
TEST_F(LatexOpenTest, LabelsAreKeysOfTheirRecordsAndASecondLabelOfATextIsTold) {
    ASSERT_TRUE(Open("\\documentclass{article}\n\\begin{document}\n"
                     "\\section{Introduction}\n\\label{sec:intro}See \\ref{sec:intro} and \\eqref{eq:one}.\n\n"
                     "\\begin{itemize}\n\\item \\label{it:first}First\n\\end{itemize}\n\n"
                     "\\begin{theorem}\\label{thm:main}Holds.\\end{theorem}\n\n"
                     "\\begin{align}\na&=b\\label{eq:one} \\\\\nc&=d\\label{eq:two}\n\\end{align}\n\n"
                     "Again \\label{sec:intro}here.\n\\end{document}\n"));
    const auto recordOf = [&](const char* key) -> std::string {
        const CRecordRef* at = m_opened->GetKeyTable().Find(key, 7);
        if (!at)
            return "(none)";
        CRecordRef copy = *at;
        CByteBuffer buffer;
        copy.ReadInto(buffer);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    };
    // A label right after a heading is the heading's: it is its target.
    const std::pair<const char*, const char*> keys[] = {{"sec:intro", "Introduction\\KEYFIELD{label}{sec:intro}"},
                                                        {"it:first", "\\QIT{\\QLD{}}\\KEYFIELD{label}{it:first}"},
                                                        {"thm:main", "\\KEYFIELD{label}{thm:main}Holds."},
                                                        {"eq:one", "{eq:one}"},
                                                        {"eq:two", "{eq:two}"}};
    for (const auto& [key, held] : keys)
        EXPECT_NE(recordOf(key).find(held), std::string::npos) << key << ": " << recordOf(key);
    // Opening waits on no box: the status line tells of the second key.
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_EQ(std::string(m_app.m_statusTexts.back().text.GetString()), Message(MSG_KEY_IN_USE, "sec:intro"));
}

// A theorem the preamble defines is handed to the style table as a definition, kept as typed record 7, and its
// paragraphs are in its environment.
TEST_F(LatexOpenTest, ADefinedTheoremIsADefinitionAndItsParagraphsAreInIt) {
    ASSERT_TRUE(Open("\\documentclass{article}\n\\newtheorem{conj}{Conjecture}\n\\begin{document}\n"
                     "\\begin{conj}\nEvery even number is a sum.\n\\end{conj}\n\\end{document}\n"));
    CByteBuffer typed;
    ASSERT_TRUE(m_opened->GetRecordStore()->ReadTyped(typed, CRecordStore::TYPED_DEFINITIONS, 0));
    static const char bytes[] = "conj\0\\newtheorem{conj}{Conjecture}\0"
                                "1";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(typed.GetData()), typed.GetLength()),
              std::string(bytes, sizeof bytes));
    const std::vector<std::string> main = Records("MAIN");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_NE(main[0].find(" et=\"conj\" >Every even number is a sum."), std::string::npos) << main[0];
}

// The LaTeX file of a save that meets a full disk is not put in place: the file and its backup stay as they were,
// the message says the document was not saved, nothing says it was, and the document stays changed.
TEST_F(LatexOpenTest, ASaveThatMeetsAFullDiskLeavesTheFileAsItWas) {
    std::string text;
    while (text.size() < 20000)
        text += "Words of a long paragraph. ";
    const std::string original = "\\documentclass{article}\n\\begin{document}\n" + text + "\n\\end{document}\n";
    ASSERT_TRUE(Open(original)) << ::testing::PrintToString(Shown());
    m_opened->GetRecordStore()->SetModified();
    ASSERT_TRUE(m_opened->GetRecordStore()->Flush());
    m_presenter.m_shown.clear();
    m_app.m_statusTexts.clear();
    int status = 0;
    {
        const CFileSizeLimit full(4096);
        EXPECT_FALSE(m_opened->Save(m_styles.get(), CPathName(Path("doc.tex").c_str()), CPathName(""), CPathName(""),
                                    CCharString("article"), true, CDocContent::SAVE_ORDINARY, status));
    }
    EXPECT_EQ(ReadFile("doc.tex"), original);
    EXPECT_FALSE(std::filesystem::exists(Path("doc.bak")));
    EXPECT_EQ(Shown(), std::vector<std::string>{Message(MSG_SAVE_FAILED)});
    for (const auto& shown : m_app.m_statusTexts)
        EXPECT_NE(std::string(shown.text.GetString()), Message(STRING_SAVED));
    EXPECT_TRUE(m_opened->IsModified(nullptr));
}

namespace {

// The key entries and input-field texts each record hands out: what the document registers for it.
struct KeyCase {
    const char* name;
    std::string latex;
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<std::string>> fields;
};

class RecordKeys : public StyleFilterTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RecordKeys, AreHandedOutWithTheirRecords) {
    const KeyCase& key = GetParam();
    const CFilterOutput output = Read(key.latex);
    ExpectRecordsRoundTrip(output);
    EXPECT_EQ(output.keys, key.keys) << ::testing::PrintToString(output.records);
    EXPECT_EQ(output.fields, key.fields) << ::testing::PrintToString(output.records);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RecordKeys,
    ::testing::Values(
        KeyCase{"LabelsInTextOnly",
                "A\\label{a} \\ref{a} \\eqref{a} \\pageref{a} \\cite[p.~2]{b} \\nocite{c}.\n\nB\\label{d}\\label{e}",
                {{"7 a"}, {"7 d", "7 e"}},
                {{}, {}}},
        KeyCase{"ItemsAndTheorems",
                "\\begin{enumerate}\n\\item\\label{i1} One\n\\item Two\n\\end{enumerate}\n"
                "\\begin{theorem}[T]\\label{t}X\\end{theorem}",
                {{"7 i1"}, {}, {"7 t"}},
                {{}, {}, {}}},
        KeyCase{"DisplayLinesInOrder",
                "\\begin{align}\na&=b\\label{l1} \\\\\nc&=d \\\\\ne&=f\\label{l3}\n\\end{align}",
                {{"7 l1", "7 l3"}},
                {{}}},
        // What raw and verbatim fields hold is the user's text: no key is taken from it.
        KeyCase{"NotInsideRawOrVerbatimText",
                "\\foo{\\label{raw}} \\verb|\\label{v}|\n\n\\begin{verbatim}\n\\label{w}\n\\end{verbatim}",
                {{}, {}},
                {{}, {}}},
        KeyCase{"FormFields",
                "Tick \\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\" CHECKED>} or "
                "\\FORMFIELD{<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">}.",
                {{}},
                {{"<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\" CHECKED>",
                  "<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">"}}},
        // A field whose text is not plain is kept raw, and no field is handed out for it.
        KeyCase{"AFormFieldThatIsNotPlainStaysRaw", "\\FORMFIELD{<INPUT NAME=\\x>}", {{}}, {{}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The environments a preamble defines: their definitions with kinds and texts, and the records of their
// environments.
struct DefinitionCase {
    const char* name;
    std::string preamble;
    std::string body;
    std::vector<CFilterOutput::Definition> definitions;
    std::vector<std::string> records;
};

class PreambleDefinitions : public StyleFilterTest, public ::testing::WithParamInterface<DefinitionCase> {};

TEST_P(PreambleDefinitions, GiveDefinitionsAndTags) {
    const DefinitionCase& definition = GetParam();
    const CFilterOutput output = Read("\\documentclass{article}\n" + definition.preamble + "\\begin{document}\n" +
                                      definition.body + "\n\\end{document}\n");
    EXPECT_EQ(output.flags & STYLE_FILTER_HAS_DEFINITIONS, STYLE_FILTER_HAS_DEFINITIONS);
    EXPECT_EQ(output.definitions, definition.definitions);
    EXPECT_EQ(output.records, definition.records);
    ExpectRecordsRoundTrip(output);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PreambleDefinitions,
    ::testing::Values(
        DefinitionCase{"TheoremsSharingACounterAndStarred",
                       "\\newtheorem{thm}{Theorem}[section]\\newtheorem{lem}[thm]{Lemma}\n"
                       "\\newtheorem*{conj}{Conjecture} % \\newtheorem{no}{No}\n",
                       "\\begin{lem}A\\end{lem}\n\\begin{conj}B\\end{conj}",
                       {{"thm", "\\newtheorem{thm}{Theorem}[section]", 1},
                        {"lem", "\\newtheorem{lem}[thm]{Lemma}", 1},
                        {"conj", "\\newtheorem*{conj}{Conjecture}", 1}},
                       {"031<p type=\"texpara\" et=\"lem\" >A", "032<p type=\"texpara\" et=\"conj\" >B"}},
        DefinitionCase{"AnEnvironmentOverSeveralLines",
                       "\\newenvironment{note}[1][Note]{%\n  \\par\\textbf{#1}}{\\par}\n",
                       "\\begin{note}\nTake care.\n\\end{note}",
                       {{"note", "\\newenvironment{note}[1][Note]{%\n  \\par\\textbf{#1}}{\\par}", 3}},
                       {"032<p type=\"texpara\" et=\"note\" >Take care."}},
        // A comment may stand between the name and the code, as between any two arguments.
        DefinitionCase{"AnEnvironmentWithACommentAfterItsName",
                       "\\newenvironment{centred}% centred text\n  {\\begin{center}}{\\end{center}}\n",
                       "\\begin{centred}\nThe map $x$.\n\\end{centred}",
                       {{"centred", "\\newenvironment{centred}% centred text\n  {\\begin{center}}{\\end{center}}", 3}},
                       {"035<p type=\"texpara\" et=\"centred\" >The map $x$."}},
        DefinitionCase{"ListEnvironments",
                       "\\newenvironment{steps}{\\begin{enumerate}}{\\end{enumerate}}\n"
                       "\\newlist{checks}{itemize}{2}\n",
                       "\\begin{steps}\\item One\\end{steps}\n\\begin{checks}\\item Two\\end{checks}",
                       {{"steps", "\\newenvironment{steps}{\\begin{enumerate}}{\\end{enumerate}}", 5},
                        {"checks", "\\newlist{checks}{itemize}{2}", 4}},
                       {"033<p type=\"texpara\" et=\"steps\" >\\QIT{\\QLD{}}One",
                        "034<p type=\"texpara\" et=\"checks\" >\\QIT{\\QLD{}}Two"}},
        DefinitionCase{"VerbatimEnvironments",
                       "\\DefineVerbatimEnvironment{code}{Verbatim}{fontsize=\\small}\n"
                       "\\newenvironment{raw}{\\verbatim}{\\endverbatim}\n",
                       "\\begin{code}\n  x & y\n\\end{code}",
                       {{"code", "\\DefineVerbatimEnvironment{code}{Verbatim}{fontsize=\\small}", 6},
                        {"raw", "\\newenvironment{raw}{\\verbatim}{\\endverbatim}", 6}},
                       {"033<p type=\"texpara\" tag=\"code\" >\\VERBATIM{9}{\n  x & y\n}"}}),
    [](const ::testing::TestParamInfo<DefinitionCase>& info) { return info.param.name; });

constexpr const char* kFieldStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

const std::string kFieldHead = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n";

// A paragraph command of a field as the program writes it: the record header of a paragraph of body text, then the
// paragraph's text.
std::string FieldParagraph(const std::string& text) {
    return "\\PARA{038<p type=\"texpara\" tag=\"Body Text\" >" + text + "}";
}

// A paragraph of a file holding a TeX command field, and the field the document holds after opening it (kind 0: no
// field, the text is kept as raw TeX): its kind, number, letter, name and the content its properties request carries.
struct CommandFieldCase {
    const char* name;
    std::string text;
    unsigned kind;
    unsigned number;
    std::string letter;
    std::string caption;
    std::string content;
    friend void PrintTo(const CommandFieldCase& test, std::ostream* out) { *out << test.name; }
};

class CommandFields : public StyleFilterTest, public ::testing::WithParamInterface<CommandFieldCase> {
protected:
    static CTexCommandField* FindField(CDocObject& object) {
        for (int i = 1; i <= object.GetChildCount(); ++i) {
            CDocObject* child = object.GetChildAt(i);
            if (!child || child == &object)
                continue;
            if (auto* field = dynamic_cast<CTexCommandField*>(child))
                return field;
            if (CTexCommandField* inner = FindField(*child))
                return inner;
        }
        return nullptr;
    }

    // The records as the program writes them back from the objects they load into.
    CFilterOutput WrittenBack(const CFilterOutput& read) {
        CFilterOutput kept = KeptByTheProgram(read);
        for (std::string& record : kept.records)
            record = Header(record) + LoadAndWrite(record);
        return kept;
    }
};

TEST_P(CommandFields, OpenAsFieldAndSaveAsItWas) {
    const CommandFieldCase& test = GetParam();
    const std::string file = kFieldHead + "\\begin{document}\n" + test.text + "\n\\end{document}\n";
    const CFilterOutput read = Read(file);
    ASSERT_GT(read.open, 0);
    ASSERT_FALSE(read.records.empty());
    ExpectRecordsRoundTrip(read);

    int fields = 0;
    for (const std::string& record : read.records) {
        const std::unique_ptr<CTexParagraphImpl> paragraph = Load(record);
        CTexCommandField* field = FindField(*paragraph->GetContentRoot());
        if (!field)
            continue;
        ++fields;
        const std::unique_ptr<CCommandMessage> request = field->BuildPropertiesMessage(nullptr, nullptr);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->GetCode(), CMD_TEX_COMMAND_FIELD_PROPERTIES);
        EXPECT_EQ(request->GetUnsignedOr(1), test.kind);
        EXPECT_EQ(request->GetUnsignedOr(2), test.number);
        CCharString letter, caption, content;
        request->GetString(3, letter);
        request->GetString(5, caption);
        request->GetString(4, content);
        EXPECT_EQ(std::string(letter.GetString()), test.letter);
        if (test.kind == 11) {
            EXPECT_EQ(std::string(caption.GetString()), test.caption);
        }
        EXPECT_EQ(std::string(content.GetString()), test.content);
        EXPECT_EQ(field->GetParagraphs() != nullptr, !test.content.empty());
        CDocObject* face = nullptr;
        if (request->GetPointer(6, face))
            delete face;
    }
    EXPECT_EQ(fields, test.kind == 0 ? 0 : 1);

    // Saved unchanged, and saved after a word was typed before the field, the file is what it was.
    CFilterOutput kept = WrittenBack(read);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kFieldStyles, kept), 0);
    EXPECT_EQ(FileBytes(Path("doc.tex")), file);
    EXPECT_EQ(ReadThroughFilter(m_library, Path("doc.tex"), kFieldStyles).records, read.records);

    kept.records[0] = Header(kept.records[0]) + "Zq " + Body(kept.records[0]);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kFieldStyles, kept), 0);
    const std::string saved = FileBytes(Path("doc.tex"));
    EXPECT_EQ(saved, kFieldHead + "\\begin{document}\nZq " + test.text + "\n\\end{document}\n");
    const CFilterOutput reopened = ReadThroughFilter(m_library, Path("doc.tex"), kFieldStyles);
    EXPECT_EQ(reopened.records, kept.records) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, CommandFields,
    ::testing::Values(
        CommandFieldCase{"Numbered", "See here.\\NUMBEREDFIELD{b}{" + FieldParagraph("abc") + "}", 9, 0, "b", "",
                         FieldParagraph("abc")},
        CommandFieldCase{"NumberedWithNumberAndTwoParagraphs",
                         "See \\NUMBEREDFIELD[3]{a}{" + FieldParagraph("One.") + FieldParagraph("Two $x^{2}$.") +
                             "} here.",
                         9, 3, "a", "", FieldParagraph("One.") + FieldParagraph("Two $x^{2}$.")},
        CommandFieldCase{"NumberedEmpty", "See \\NUMBEREDFIELD{c}{} here.", 9, 0, "c", "", ""},
        CommandFieldCase{"Text", "Before \\TEXTFIELD{" + FieldParagraph("Some text.") + "} after.", 10, 0, "", "",
                         FieldParagraph("Some text.")},
        CommandFieldCase{"TextWithLetterBeyondAscii",
                         "Before \\TEXTFIELD{" + FieldParagraph(std::string("Es w\xC3\xA4") + "chst.") + "} after.", 10,
                         0, "", "", FieldParagraph("Es w\\U{e4}chst.")},
        CommandFieldCase{"CommandWithFace", "A \\COMMANDFIELD[the face]{Body Text}{" + FieldParagraph("abc") + "} b.",
                         11, 0, "", "Body Text", FieldParagraph("abc")},
        CommandFieldCase{"CommandWithMathFaceAndTwoParagraphs",
                         "A \\COMMANDFIELD[$y$]{Body Text}{" + FieldParagraph("abc") + FieldParagraph("def") + "} b.",
                         11, 0, "", "Body Text", FieldParagraph("abc") + FieldParagraph("def")},
        // A paragraph's text is text as any other: its commands, line ends and comments, a field of its own.
        CommandFieldCase{"TextWithCommandsOverLines",
                         "A \\TEXTFIELD{" + FieldParagraph("abc\ndef \\emph{g} \\label{k}") + "} b.", 10, 0, "", "",
                         FieldParagraph("abc def \\QTR{emph}{g} \\KEYFIELD{label}{k}")},
        CommandFieldCase{"TextWithComment", "A \\TEXTFIELD{" + FieldParagraph("abc % note\ndef") + "} b.", 10, 0, "",
                         "", FieldParagraph("abc \\RAWTEX{7}{% note\n}def")},
        CommandFieldCase{"TextHoldingField",
                         "A \\TEXTFIELD{" + FieldParagraph("abc \\NUMBEREDFIELD{b}{" + FieldParagraph("in") + "}") +
                             "} b.",
                         10, 0, "", "", FieldParagraph("abc \\NUMBEREDFIELD{b}{" + FieldParagraph("in") + "}")},
        // Malformed or truncated: kept as raw TeX, whole.
        CommandFieldCase{"HeaderLongerThanGroup", "See \\NUMBEREDFIELD{b}{\\PARA{099<p >abc}} here.", 0, 0, "", "", ""},
        CommandFieldCase{"ContentNotParagraphs", "See \\TEXTFIELD{plain text} here.", 0, 0, "", "", ""},
        CommandFieldCase{"NumberNotWritten", "See \\NUMBEREDFIELD[07]{b}{" + FieldParagraph("abc") + "} here.", 0, 0,
                         "", "", ""},
        CommandFieldCase{"MissingContent", "See \\COMMANDFIELD{Body Text} here.", 0, 0, "", "", ""},
        CommandFieldCase{"BlankAfterName", "See \\NUMBEREDFIELD {b}{" + FieldParagraph("abc") + "} here.", 0, 0, "", "",
                         ""},
        CommandFieldCase{"Truncated", "See \\NUMBEREDFIELD{b}{\\PARA{038<p type=\"texpara\" tag", 0, 0, "", "", ""}));

} // namespace
