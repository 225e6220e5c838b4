#include "filter_fixture.h"
#include "filter_writing.h"

#include <algorithm>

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

} // namespace
