#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include <filesystem>

namespace {

// A document as people write it, in a form other than the one the filter writes: indented lines, comments, text on
// the lines of "\begin" and "\end", several blank lines, labels, references, theorems with a shared counter, lists,
// displays, a table and the front matter. It typesets with the packages of a base TeX installation.
const char* const kDocument = R"(\documentclass{article}
\usepackage{amsmath}
\newtheorem{thm}{Theorem}[section]
\newtheorem{lem}[thm]{Lemma}
\title{Typesetting Check}   % the title
\author{Ann Writer \and Bo Reader}
\date{}
\begin{document}
\maketitle
\begin{abstract}
  We check that a saved document
  typesets as its original.
\end{abstract}
\section{Introduction}\label{sec:intro}
Some text with $x^{2}+y^{2}=z^{2}$ and a reference to Section~\ref{sec:intro},
to equation \eqref{eq:one} and to page \pageref{lem:a}.   % a comment


   A second paragraph, indented in the source.
\begin{lem}[Key]\label{lem:a}
  Every even number greater than two is a sum of two primes.
\end{lem}
\begin{thm} A theorem without a title. \end{thm}
\begin{itemize}
  \item First item
  \item[Mine] Labelled item
  \begin{enumerate}
    \item Inner one \label{it:inner}
    \item Inner two
  \end{enumerate}
\end{itemize}
\begin{description}
\item[Term] Its meaning.
\end{description}
\begin{equation}
  \int_0^1 x^{2}\, dx = \frac{1}{3} \label{eq:one}
\end{equation}
\begin{align}
  a &= b + c \label{eq:two} \\
  d &= e \nonumber
\end{align}
\[ \sum_{k=1}^{n} k = \frac{n(n+1)}{2} \]
\begin{verbatim}
  verbatim   text & $ stuff
\end{verbatim}
\begin{tabular}{|l|r|}
\hline a & b \\
\hline
\end{tabular}

\subsection*{Closing}
The end.
\end{document}
)";

class Typesetting : public StyleFilterTest {
protected:
    int Pages(const std::string& name) { return TypesetPages(Path(""), name); }
};

// The saved document typesets to as many pages as the original, and so does a document made longer than a page.
TEST_F(Typesetting, ASavedDocumentTypesetsToAsManyPagesAsItsOriginal) {
    if (!CanTypeset())
        GTEST_SKIP() << "pdflatex is not installed";
    std::string longer = kDocument;
    std::string body;
    for (int i = 0; i < 8; ++i)
        body += "\\section{More " + std::to_string(i) + "}\nWords and $\\alpha_{" + std::to_string(i) +
                "}$ over a line or two, to fill the page with text that runs on.\n\n"
                "\\begin{equation*}\n  e^{i\\pi}+1=0\n\\end{equation*}\n";
    longer.insert(longer.find("\\subsection*{Closing}"), body);
    for (const std::string& source : {std::string(kDocument), longer}) {
        WriteFile("original.tex", source);
        const int pages = Pages("original");
        ASSERT_GT(pages, 0) << "the original does not typeset";
        const CFilterOutput read =
            ReadThroughFilter(m_library, Path("original.tex"), TESVIK_RESOURCE_DIR "/ENU/styles");
        ASSERT_GT(WriteThroughFilter(m_library, Path("saved.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
        EXPECT_NE(FileBytes(Path("saved.tex")), source) << "the check needs a saved file other than its source";
        EXPECT_EQ(Pages("saved"), pages) << FileBytes(Path("saved.tex"));
    }
}

} // namespace
