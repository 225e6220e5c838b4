#include "filter_fixture.h"
#include "filter_writing.h"
#include "math_object_case.h"
#include "typesetting.h"

#include <filesystem>
#include <regex>
#include <string>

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

std::string Defining(const std::string& preamble, const std::string& body) {
    return "\\documentclass{article}\n" + preamble + "\n\\begin{document}\n" + body + "\n\\end{document}\n";
}

// Words in math whose arguments hold math: the word, its star, options and the braces of its groups raw, the math
// in them objects.
INSTANTIATE_TEST_SUITE_P(
    ArgumentWords, MathObjects,
    ::testing::Values(
        MathObjectCase{"APairedDelimitersArgument",
                       Defining("\\usepackage{mathtools}\\DeclarePairedDelimiter{\\abs}{\\lvert}{\\rvert}",
                                "$\\abs*{x^2}+\\abs[\\big]{y}$"),
                       "$\\RAWTEX{6}{\\abs*{}x^{2}\\RAWTEX{1}{}}+\\RAWTEX{11}{\\abs[\\big]{}y\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD SCRIPT TEXBUTTON SPECCHAR:43 TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\abs*{x^{2}}+\\abs[\\big]{y}$"},
        // A parameter the body sets as text or a key keeps its argument raw.
        MathObjectCase{
            "AParameterInTextOrAKeyStaysRaw",
            Defining("\\usepackage{amsmath}\\newcommand{\\note}[2]{#1\\text{ #2}}\\newcommand{\\lab}[1]{\\label{#1}}",
                     "$\\note{a+b}{if}\\lab{k}$"),
            "$\\RAWTEX{6}{\\note{}a+b\\RAWTEX{5}{}{if}}\\RAWTEX{7}{\\lab{k}}$",
            "MATH(TEXBUTTON WORD SPECCHAR:43 WORD TEXBUTTON TEXBUTTON) SPACE", "$\\note{a+b}{if}\\lab{k}$"},
        // A parameter after a word that could take it unbraced, or in a word's option, stays raw.
        MathObjectCase{
            "AParameterAWordCouldTakeStaysRaw",
            Defining("\\newcommand{\\bb}[1]{\\mathbb#1}\\newcommand{\\sq}[2][2]{\\sqrt[#1]{#2}}",
                     "$\\bb{R}+\\sq[3]{x}+\\sq{y}$"),
            "$\\RAWTEX{6}{\\bb{R}}+\\RAWTEX{7}{\\sq[3]{}x\\RAWTEX{1}{}}+\\RAWTEX{4}{\\sq{}y\\RAWTEX{1}{}}$",
            "MATH(TEXBUTTON SPECCHAR:43 TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON WORD TEXBUTTON) SPACE",
            "$\\bb{R}+\\sq[3]{x}+\\sq{y}$"},
        // A definition whose body goes on over lines.
        MathObjectCase{"ADefinitionOverLines",
                       Defining("\\newcommand{\\abs}[1]{% bars\n  \\left|#1\\right|}", "$\\abs{x}$"),
                       "$\\RAWTEX{5}{\\abs{}x\\RAWTEX{1}{}}$", "MATH(TEXBUTTON WORD TEXBUTTON) SPACE", "$\\abs{x}$"},
        // An optional first argument that the body sets as math is math.
        MathObjectCase{
            "AnOptionalArgumentOfMath", Defining("\\newcommand{\\pw}[2][n]{{#2}^{#1}}", "$\\pw[k]{a}\\pw{b}$"),
            "$\\RAWTEX{4}{\\pw[}k\\RAWTEX{2}{]{}a\\RAWTEX{1}{}}\\RAWTEX{4}{\\pw{}b\\RAWTEX{1}{}}$",
            "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON) SPACE", "$\\pw[k]{a}\\pw{b}$"},
        // What the math reader stops at keeps the whole word raw, and dots at an argument's end, which choose by the
        // body after it.
        MathObjectCase{
            "AnArgumentThatDoesNotReadStaysRaw",
            Defining("\\usepackage{amsmath}\n\\newcommand\\abs[1]{|#1|}", "$\\abs{x\\right.}+\\abs{1,\\dots}$"),
            "$\\RAWTEX{14}{\\abs{x\\right.}}+\\RAWTEX{5}{\\abs{}1,\\RAWTEX{5}{\\dots}\\RAWTEX{1}{}}$",
            "MATH(TEXBUTTON SPECCHAR:43 TEXBUTTON WORD SPECCHAR:44 TEXBUTTON TEXBUTTON) SPACE",
            "$\\abs{x\\right.}+\\abs{1,\\dots}$"},
        MathObjectCase{
            "ProofTreesOfMath",
            Defining("\\usepackage{prftree}", "$\\prftree[r]{\\text{mp}}{A}{A\\to B}{B}+\\prfbyaxiom{refl}{x=x}$"),
            "$\\RAWTEX{23}{\\prftree[r]{\\text{mp}}{}A\\RAWTEX{2}{}{}A\\rightarrow B\\RAWTEX{2}{}{}B\\RAWTEX{1}{}}+"
            "\\RAWTEX{18}{\\prfbyaxiom{refl}{}x=x\\RAWTEX{1}{}}$",
            "MATH(TEXBUTTON WORD TEXBUTTON WORD SPECCHAR:8594 WORD TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON WORD "
            "SPECCHAR:61 WORD TEXBUTTON) SPACE",
            "$\\prftree[r]{\\text{mp}}{A}{A\\rightarrow B}{B}+\\prfbyaxiom{refl}{x=x}$"},
        // The rules prftree's options make; a discharging rule's reference and an assumption's are keys.
        MathObjectCase{
            "ProofRulesOfPackageOptions",
            Defining("\\usepackage[ND,ML]{prftree}",
                     "$\\NDOREL{a}{\\NDA{A\\vee B}}{\\NDDL{[l]a}{A}}{C}\\MLScomp{\\prfStackPremises{x}{y}}{z}$"),
            "$\\RAWTEX{11}{\\NDOREL{a}{}\\RAWTEX{5}{\\NDA{}A\\vee B\\RAWTEX{1}{}}\\RAWTEX{2}{}{}"
            "\\RAWTEX{12}{\\NDDL{[l]a}{}A\\RAWTEX{1}{}}\\RAWTEX{2}{}{}C\\RAWTEX{1}{}}\\RAWTEX{9}{\\MLScomp{}"
            "\\RAWTEX{18}{\\prfStackPremises{}x\\RAWTEX{2}{}{}y\\RAWTEX{1}{}}\\RAWTEX{2}{}{}z\\RAWTEX{1}{}}$",
            "MATH(TEXBUTTON TEXBUTTON WORD SPECCHAR:8744 WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON "
            "WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON) SPACE",
            "$\\NDOREL{a}{\\NDA{A\\vee B}}{\\NDDL{[l]a}{A}}{C}\\MLScomp{\\prfStackPremises{x}{y}}{z}$"},
        // natded's proofs: a line's formula is math, its annotation text around math; a block's guard is an option.
        MathObjectCase{
            "NaturalDeductionProofs",
            Defining("\\usepackage{natded}",
                     "\\[\\Jproof{ \\cablk[u]{\\proofline{p}{Premise}}{\\proofline{p\\to q}{1, $\\to$I}} }\\]"),
            "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{8}{\\Jproof{}\\RAWTEX{10}{\\cablk[u]{}"
            "\\RAWTEX{11}{\\proofline{}p\\RAWTEX{10}{}{Premise}}\\RAWTEX{2}{}{}\\RAWTEX{11}{\\proofline{}p\\rightarrow "
            "q"
            "\\RAWTEX{6}{}{1, $}\\rightarrow \\RAWTEX{3}{$I}}\\RAWTEX{1}{}}\\RAWTEX{1}{}}}}{1}{}{}{}}",
            "DISPLAY SPACE",
            "\\Jproof{\\cablk[u]{\\proofline{p}{Premise}}{\\proofline{p\\rightarrow q}{1, $\\rightarrow $I}}}"},
        // Text that a word holds (a rule's label, an arrow's comment) stays raw around the content of its inline math;
        // a reference in angle brackets is a key.
        MathObjectCase{"ProofLabelsHoldingMath",
                       Defining("\\usepackage{prftree}",
                                "$\\prftree[r,l]{$\\to\\mathrm{I}_{\\prfref<a:not_A>}$}{by \\(x_1\\)}"
                                "{\\prfboundedassumption<a:not_A>{\\neg A}}{B}$"),
                       "$\\RAWTEX{15}{\\prftree[r,l]{$}\\rightarrow \\QTR{mathrm}{I}_{\\RAWTEX{16}{\\prfref<a:not_A>}}"
                       "\\RAWTEX{8}{$}{by \\(}x_{1}\\RAWTEX{4}{\\)}{}"
                       "\\RAWTEX{31}{\\prfboundedassumption<a:not_A>{}\\neg A\\RAWTEX{1}{}}\\RAWTEX{2}{}{}B"
                       "\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON SPECCHAR:8594 TAGDRUN(WORD) SCRIPT TEXBUTTON WORD SCRIPT TEXBUTTON TEXBUTTON "
                       "WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\prftree[r,l]{$\\rightarrow \\mathrm{I}_{\\prfref<a:not_A>}$}{by "
                       "\\(x_{1}\\)}{\\prfboundedassumption<a:not_A>{\\neg A}}{B}$"},
        MathObjectCase{
            "ArrowCommentsHoldingMath",
            Defining("\\usepackage{witharrows}",
                     "\\[\\begin{WithArrows} A & = B \\Arrow[jump=2]{as \\(x\\to 0\\) and $y_1$ \\\\ $2$} \\\\ "
                     "& = C \\end{WithArrows}\\]"),
            "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{18}{\\begin{WithArrows}}A\\RAWTEX{1}{&}=B"
            "\\RAWTEX{20}{\\Arrow[jump=2]{as \\(}x\\rightarrow 0\\RAWTEX{8}{\\) and $}y_{1}\\RAWTEX{6}{$ "
            "\\\\ $}2\\RAWTEX{2}{$}}\\RAWTEX{2}{\\\\}\\RAWTEX{1}{&}=C"
            "\\RAWTEX{16}{\\end{WithArrows}}}}{1}{}{}{}}",
            "DISPLAY SPACE",
            "\\begin{WithArrows}A&=B\\Arrow[jump=2]{as \\(x\\rightarrow 0\\) and $y_{1}$ \\\\ "
            "$2$}\\\\&=C\\end{WithArrows}"},
        // Boxes of text in math: their inline math and the proof trees in them (a rule of prftree's sequents) are math,
        // the rest raw; an alignment of plain TeX stays raw whole.
        MathObjectCase{
            "BoxesOfTextHoldingMath",
            Defining("\\usepackage{graphicx}\\usepackage[SEQ]{prftree}",
                     "$\\fbox{$x^2$ is \\SEQLW{A}{B}}+\\rotatebox[origin=c]{15}{\\$ $y$}"
                     "+\\vcenter{\\hbox{is $\\equiv$}}+\\hbox to 1cm{$z$}+\\vcenter{\\halign{$#$\\cr a\\cr}}$"),
            "$\\RAWTEX{7}{\\fbox{$}x^{2}\\RAWTEX{5}{$ is }\\RAWTEX{7}{\\SEQLW{}A\\RAWTEX{2}{}{}B"
            "\\RAWTEX{1}{}}\\RAWTEX{1}{}}+\\RAWTEX{29}{\\rotatebox[origin=c]{15}{\\$ $}y\\RAWTEX{2}{$}}+"
            "\\RAWTEX{19}{\\vcenter{\\hbox{is $}\\equiv \\RAWTEX{3}{$}}}+\\RAWTEX{14}{\\hbox to 1cm{$}z"
            "\\RAWTEX{2}{$}}+\\RAWTEX{30}{\\vcenter{\\halign{$#$\\cr a\\cr}}}$",
            "MATH(TEXBUTTON WORD SCRIPT TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON "
            "SPECCHAR:43 TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON SPECCHAR:8801 TEXBUTTON "
            "SPECCHAR:43 TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON) SPACE",
            "$\\fbox{$x^{2}$ is \\SEQLW{A}{B}}+\\rotatebox[origin=c]{15}{\\$ $y$}+\\vcenter{\\hbox{is "
            "$\\equiv $}}+\\hbox to 1cm{$z$}"},
        // Text the objects' text run cannot hold (a box in a script, which keeps its size) and overlaps of text.
        MathObjectCase{
            "TextInAScriptHoldingMath", "$x_{\\mbox{if $n>0$}}+\\rlap{$\\bar a$}$",
            "$x_{\\RAWTEX{10}{\\mbox{if $}n>0\\RAWTEX{2}{$}}}+\\RAWTEX{7}{\\rlap{$}\\bar{a{}}\\RAWTEX{2}{$}}$",
            "MATH(WORD SCRIPT SPECCHAR:43 TEXBUTTON DECOR TEXBUTTON) SPACE",
            "$x_{\\mbox{if $n>0$}}+\\rlap{$\\bar{a}$}$"},
        // turnstile's signs, named by the kinds of their lines: their labels below and above are math.
        MathObjectCase{
            "TurnstileSigns",
            Defining("\\usepackage{turnstile}",
                     "$\\Gamma\\sststile[ss]{\\mathrm{L}}{x,y}P\\nsdtstile{}{}Q\\ntstile{a}{b}$"),
            "$\\Gamma \\RAWTEX{14}{\\sststile[ss]{}\\QTR{mathrm}{L}\\RAWTEX{2}{}{}x,y\\RAWTEX{1}{}}P"
            "\\RAWTEX{14}{\\nsdtstile{}{}}Q\\RAWTEX{14}{\\ntstile{a}{b}}$",
            "MATH(WORD TEXBUTTON TAGDRUN(WORD) TEXBUTTON WORD SPECCHAR:44 WORD TEXBUTTON WORD TEXBUTTON WORD "
            "TEXBUTTON) SPACE",
            "$\\Gamma \\sststile[ss]{\\mathrm{L}}{x,y}P\\nsdtstile{}{}Q\\ntstile{a}{b}$"},
        MathObjectCase{"PhysicsDerivatives", Defining("\\usepackage{physics}", "$\\pdv[2]{f}{x}=\\abs{\\vb{v}}$"),
                       "$\\RAWTEX{8}{\\pdv[2]{}f\\RAWTEX{2}{}{}x\\RAWTEX{1}{}}=\\RAWTEX{5}{\\abs{}\\RAWTEX{4}{\\vb{}"
                       "v\\RAWTEX{1}{}}\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON SPECCHAR:61 TEXBUTTON TEXBUTTON WORD TEXBUTTON "
                       "TEXBUTTON) SPACE",
                       "$\\pdv[2]{f}{x}=\\abs{\\vb{v}}$"},
        // Words of packages whose documentation sets their groups as math: thermodynamics' derivatives with a star,
        // begriff's conditionals, hepparticles' particles, built accents, the sets of rec-thy, perfectcut's brackets.
        MathObjectCase{"ThermodynamicsBegriffParticlesAccentsSets",
                       Defining("\\usepackage{thermodynamics,begriff,hepparticles,accents,rec-thy,perfectcut}",
                                "$\\Partial*{U}{S}{V,n}=\\PartialMixSecond{G}{T}{P}{n}+"
                                "\\BGconditional{p}{\\BGbracket{q}}\\HepParticle{B}{d}{0}\\accentset{\\star}{d}"
                                "\\set{x}{x>0}\\perfectcase{a}{b}$"),
                       "$\\RAWTEX{10}{\\Partial*{}U\\RAWTEX{2}{}{}S\\RAWTEX{2}{}{}V,n\\RAWTEX{1}{}}="
                       "\\RAWTEX{18}{\\PartialMixSecond{}G\\RAWTEX{2}{}{}T\\RAWTEX{2}{}{}P\\RAWTEX{2}{}{}n"
                       "\\RAWTEX{1}{}}+\\RAWTEX{15}{\\BGconditional{}p\\RAWTEX{2}{}{}\\RAWTEX{11}{\\BGbracket{}q"
                       "\\RAWTEX{1}{}}\\RAWTEX{1}{}}\\RAWTEX{13}{\\HepParticle{}B\\RAWTEX{2}{}{}d\\RAWTEX{2}{}{}0"
                       "\\RAWTEX{1}{}}\\RAWTEX{11}{\\accentset{}\\star \\RAWTEX{2}{}{}d\\RAWTEX{1}{}}\\RAWTEX{5}{"
                       "\\set{}x\\RAWTEX{2}{}{}x>0\\RAWTEX{1}{}}\\RAWTEX{13}{\\perfectcase{}a\\RAWTEX{2}{}{}b"
                       "\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON WORD SPECCHAR:44 WORD TEXBUTTON SPECCHAR:61 "
                       "TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON "
                       "WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON WORD "
                       "TEXBUTTON TEXBUTTON SPECCHAR:8902 TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD "
                       "SPECCHAR:62 WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\Partial*{U}{S}{V,n}=\\PartialMixSecond{G}{T}{P}{n}+\\BGconditional{p}{\\BGbracket{q}}"
                       "\\HepParticle{B}{d}{0}\\accentset{\\star }{d}\\set{x}{x>0}\\perfectcase{a}{b}$"},
        // The colour command keeps the mode it stands in: in math its last group is math. The text a raised box
        // holds, its inline math math; unicode-math's alphabets, which the class loads.
        MathObjectCase{"ColouredMathRaisedTextAndAlphabetsOfAClassPackage",
                       "\\documentclass{shtthesis}\n\\begin{document}\n$\\textcolor[rgb]{1,0,0}{x^2}+"
                       "\\symup{{kg \\cdot m}}\\raisebox{-1ex}[2ex]{$\\sum$ is}$\n\\end{document}\n",
                       "$\\RAWTEX{23}{\\textcolor[rgb]{1,0,0}{}x^{2}\\RAWTEX{1}{}}+\\RAWTEX{7}{\\symup{}\\RAWTEX{1}{{}"
                       "kg\\cdot m\\RAWTEX{1}{}}\\RAWTEX{1}{}}\\RAWTEX{22}{\\raisebox{-1ex}[2ex]{$}\\sum "
                       "\\RAWTEX{5}{$ is}}$",
                       "MATH(TEXBUTTON WORD SCRIPT TEXBUTTON SPECCHAR:43 TEXBUTTON TEXBUTTON WORD SPECCHAR:8901 WORD "
                       "TEXBUTTON TEXBUTTON TEXBUTTON OPERATOR TEXBUTTON) SPACE",
                       "$\\textcolor[rgb]{1,0,0}{x^{2}}+\\symup{{kg\\cdot m}}\\raisebox{-1ex}[2ex]{$\\sum $ is}$"}),
    MathObjectName);

// Words whose arguments are math, written again from the objects' markup, give the page the source gives.
TEST_F(TypesetComparisons, WordsWithMathArgumentsWrittenFromTheObjectsTypesetAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{amsmath}\n\\pagestyle{empty}\n"
        "\\newcommand{\\envert}[1]{\\left\\lvert#1\\right\\rvert}\n\\let\\abs=\\envert\n"
        "\\newcommand{\\pw}[2][n]{{#2}^{#1}}\n\\newcommand{\\interval}[1]{\\mathinner{#1}}\n"
        "\\newcommand{\\note}[2]{#1\\text{ #2}}\n\\newcommand{\\sq}[2][2]{\\sqrt[#1]{#2}}\n"
        "\\begin{document}\n"
        "$\\abs{\\frac12 + x_1}>1$ $\\pw[k]{a}+\\pw{b_i}$ $\\interval{\\left[t,s\\right[}$ $\\note{x^2}{for all}$ "
        "$\\sq[3]{\\tfrac\\pi2}$\n"
        "\\end{document}\n";
    ExpectTypesetAsSource(source, std::regex(R"(\\RAWTEX\{\d+\}\{\$)"));
}

// Boxes of text in math written again from the objects' markup, their inline math among the raw text, give the page
// the source gives.
TEST_F(TypesetComparisons, BoxesOfTextWrittenFromTheObjectsTypesetAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n\\begin{document}\n"
        "$a\\fbox{$x\\to y$ if \\(\\frac12<x\\)}+\\rotatebox{15}{$\\frac\\pi2$ and}"
        "-\\vcenter{\\hbox{is $\\equiv$}\\hbox{$\\to$}}$\n"
        "\\end{document}\n";
    ExpectTypesetAsSource(source, std::regex(R"(\\to\b|\\frac12|\\frac\\pi)"));
}

// Displays and the alignments in them as display objects, written back as LaTeX that sets them as the source does.
INSTANTIATE_TEST_SUITE_P(
    Displays, MathObjects,
    ::testing::Values(
        // An alignat of one column pair sets its lines as an align of one column.
        MathObjectCase{"AlignatOfOnePairIsAnAlign", WithAmsmath("\\begin{alignat*}{1} a&=b\\\\ &=c \\end{alignat*}"),
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{&=c}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align*}\na&=b \\\\\n&=c\n\\end{align*}"},
        MathObjectCase{"NumberedAlignatOfOnePairIsAnAlign",
                       WithAmsmath("\\begin{alignat}{1} x&=y \\label{k}\\end{alignat}"),
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=y}}{1}{}{k}{}}",
                       "DISPLAY SPACE",
                       "\\begin{align}\nx&=y\\label{k}\n\\end{align}",
                       {"7 k"}},
        // A file without a preamble (a chapter that another includes) that uses amsmath's alignments has amsmath.
        MathObjectCase{
            "SplitInAFileWithoutPreamble", "\\begin{equation}\\begin{split} a &= b\\\\ &= c\\end{split}\\end{equation}",
            "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b\\RAWTEX{2}{\\\\}"
            "\\RAWTEX{1}{&}=c\\RAWTEX{11}{\\end{split}}}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{equation}\n\\begin{split}a&=b\\\\&=c\\end{split}\n\\end{equation}"},
        // A split that the document defines is its own: a raw field in the display.
        MathObjectCase{"SplitTheDocumentDefinesStaysRaw",
                       "\\documentclass{article}\n\\newenvironment{split}{}{}\n\\begin{document}\n"
                       "\\[\\begin{split}a\\end{split}\\]\n\\end{document}\n",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{25}{\\begin{split}a\\end{split}}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{split}a\\end{split}"},
        // Comment lines between a display's lines are raw fields in them; "<" and ">" after "\\left" and "\\right"
        // are the angle brackets.
        MathObjectCase{
            "CommentLinesAndAngleFences",
            WithAmsmath("\\begin{gather*}\n% one\n  a = 1 \\\\\n% two\n  b % c\n  = \\left< x \\right>\n"
                        "\\end{gather*}"),
            "\\DISPLAY{10}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{6}{% one\n}a=1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{"
            "\\RAWTEX{6}{% two\n}b\\RAWTEX{4}{% c\n}=\\left\\langle x\\right\\rangle }}{1}{}{}{}}",
            "DISPLAY SPACE",
            "\\begin{gather*}\n% one\na=1 \\\\\n% two\nb% c\n=\\left\\langle x\\right\\rangle \n\\end{gather*}"},
        // TeX passes over the blank between a defined word's name and its body: the word takes no arguments.
        MathObjectCase{
            "WordDefinedWithABlankBeforeItsBody",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\def\\ddx {\\frac{d}{dx}}\n\\begin{document}\n"
            "\\begin{alignat*}{2}\n\\ddx&\\;& x^n &= nx^{n-1}\n\\end{alignat*}\n\\end{document}\n",
            "\\DISPLAY{12}{2}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{4}{\\ddx}&\\;}\\CELL{x^{n}&=nx^{n-1}}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{alignat*}{2}\n\\ddx&\\; & x^{n}&=nx^{n-1}\n\\end{alignat*}"},
        // A tag is text, which may hold math and commands of its own.
        MathObjectCase{
            "ATagHoldingMath", WithAmsmath("\\begin{align} x&=1 \\tag{2.6$'$} \\\\ y&=2 \\end{align}"),
            "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=1}}{2}{2.6$^{'}$}{}{}\\DISPLAYLINE{\\CELL{y&=2}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{align}\nx&=1\\tag{2.6$'$} \\\\\ny&=2\n\\end{align}"},
        MathObjectCase{"AStarredTagHoldingCommands",
                       WithAmsmath("\\begin{equation} x \\tag*{\\textbf{A}$\\ast$ \\ref{k}}\\label{b}\\end{equation}"),
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{3}{\\QTR{textbf}{A}$\\RAWTEX{4}{\\ast}$ "
                       "\\KEYFIELD{ref}{k}}{b}{}}",
                       "DISPLAY SPACE",
                       "\\begin{equation}\nx\\label{b}\\tag*{\\textbf{A}$\\ast$ \\ref{k}}\n\\end{equation}",
                       {"7 b"}},
        // An unnumbered display with a tag is the numbered one whose other lines have no number.
        MathObjectCase{"ATagInAnUnnumberedAlignment",
                       WithAmsmath("\\begin{align*} x&=1 \\tag{T} \\\\ y&=2 \\end{align*}"),
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=1}}{2}{T}{}{}\\DISPLAYLINE{\\CELL{y&=2}}{0}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align}\nx&=1\\tag{T} \\\\\ny&=2\\nonumber\n\\end{align}"},
        MathObjectCase{"ATagInAnUnnumberedEquation",
                       WithAmsmath("\\[ x \\tag*{[a]}\\label{k} \\]"),
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{3}{[a]}{k}{}}",
                       "DISPLAY SPACE",
                       "\\begin{equation}\nx\\label{k}\\tag*{[a]}\n\\end{equation}",
                       {"7 k"}},
        // aligned takes a bracket after blanks as its position argument, as amsmath does.
        MathObjectCase{"APositionAfterABlankInAligned", WithAmsmath("\\[\\begin{aligned}\n [a]&=b\\end{aligned}\\]"),
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{20}{\\begin{aligned}\n [a]}\\RAWTEX{1}{&}=b"
                       "\\RAWTEX{13}{\\end{aligned}}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\[\n\\begin{aligned}\n [a]&=b\\end{aligned}\n\\]"},
        // amsmath's interjection after a line's content ends that line first.
        MathObjectCase{"AnInterjectionEndsItsLine",
                       WithAmsmath("\\begin{alignat*}{1} a&=b \\intertext{so} c&=d \\end{alignat*}"),
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}"
                       "\\DISPLAYLINE{\\CELL{\\text{\\QTR{intertext}{so}}c&=d}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align*}\na&=b \\\\\n\\intertext{so}c&=d\n\\end{align*}"},
        MathObjectCase{"AShortInterjectionEndsItsLine",
                       "\\documentclass{article}\n\\usepackage{mathtools}\n\\begin{document}\n"
                       "\\begin{align*} a&=b \\shortintertext{so} c&=d \\end{align*}\n\\end{document}\n",
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}"
                       "\\DISPLAYLINE{\\CELL{\\text{\\QTR{shortintertext}{so}}c&=d}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align*}\na&=b \\\\\n\\shortintertext{so}c&=d\n\\end{align*}"},
        // A repeat in a column spec is the columns it gives, which set as it does.
        MathObjectCase{"RepeatedColumnsAreTheirColumns", "$\\begin{array}{|*{2}{c|}l}a&b&c\\end{array}$",
                       "$\\MATRIX{3,1}{c}\\VR{1,,c,,,}{1,,c,,,}{1,,l,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}\\CELL{c}$",
                       "MATH(MATRIX) SPACE", "$\\begin{array}{|c|c|l}a & b & c\\end{array}$"},
        MathObjectCase{"NestedRepeatsInATable", "\\begin{tabular}{*{2}{r*{1}{l}}}a&b&c&d\\end{tabular}",
                       "\\TABLE{4,1}{c}\\VR{,,r,,,}{,,l,,,}{,,r,,,}{,,l,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}\\CELL{c}"
                       "\\CELL{d}",
                       "TABLE SPACE", "\\begin{tabular}{rlrl}\na & b & c & d\n\\end{tabular}"},
        // LaTeX's own eqnarray takes a bracket after blanks as the space after its line; amsmath's alignments take
        // it as math.
        MathObjectCase{
            "ALineSpaceAfterABlankInAnEqnarray", "\\begin{eqnarray*} a&=&b \\\\ [3pt] c&<&d \\end{eqnarray*}",
            "\\DISPLAY{7}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=&b}}{1}{}{}{[3pt]}\\DISPLAYLINE{\\CELL{c&<&d}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{eqnarray*}\na&=&b \\\\[3pt]\nc&<&d\n\\end{eqnarray*}"},
        MathObjectCase{
            "ABracketAfterABlankInAnAlignIsMath", WithAmsmath("\\begin{align*} a&=b \\\\ [c]&=d \\end{align*}"),
            "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{[c]&=d}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{align*}\na&=b \\\\\n[c]&=d\n\\end{align*}"},
        // LaTeX's own line break in an array or tabular takes a bracket after blanks as the space after its row;
        // amsmath's matrices take only one right after it, and one after a blank is their cell's.
        MathObjectCase{"ARowSpaceAfterABlankInAnArray", "$\\begin{array}{c} a \\\\ [2pt] b\\end{array}$",
                       "$\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,[2pt],}\\CELL{a}\\CELL{b}$", "MATH(MATRIX) SPACE",
                       "$\\begin{array}{c}a \\\\[2pt] b\\end{array}$"},
        MathObjectCase{"ARowSpaceAfterABlankInATabular", "\\begin{tabular}{c} a \\\\\n [2pt] b\\end{tabular}",
                       "\\TABLE{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,[2pt],}\\CELL{a}\\CELL{b}", "TABLE SPACE",
                       "\\begin{tabular}{c}\na \\\\[2pt]\nb\n\\end{tabular}"},
        MathObjectCase{"ABracketAfterABlankInAMatrixIsItsCells",
                       WithAmsmath("$\\begin{pmatrix} a \\\\ [2] \\end{pmatrix}$"),
                       "$\\MATRIX[p]{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{[2]}$", "MATH(MATRIX) SPACE",
                       "$\\begin{pmatrix}a \\\\ [2]\\end{pmatrix}$"}),
    MathObjectName);

// Displays and grids written from the objects in the forms they are read into give the page the source gives.
TEST_F(TypesetComparisons, DisplaysWrittenFromTheObjectsTypesetAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{amsmath}\n\\pagestyle{empty}\n\\begin{document}\n"
        "\\begin{alignat*}{1} a+b &= c \\\\ &= d+e+f \\intertext{and so} x &\\leq y \\end{alignat*}\n"
        "\\begin{alignat}{1} u &= v \\label{k} \\\\ w+u &= 2 \\end{alignat}\n"
        "\\begin{align*} a &= b \\tag{T} \\\\ c &= d \\end{align*} \\[ e \\tag*{[a]} \\]\n"
        "\\begin{align} p &= q \\tag{2.6$'$} \\\\ r &= s \\tag*{\\textbf{A}$\\ast$} \\end{align}\n"
        "$\\begin{array}{|*{2}{c|}r}1&22&333\\\\ 4444&5&6\\end{array}$\n"
        "\\begin{tabular}{*{2}{l*{1}{|r}}}a&b&c&d\\end{tabular} $\\begin{array}{c} 1 \\\\ [9pt] 2\\end{array}$\n"
        "\\end{document}\n";
    // No display or grid is kept raw whole.
    ExpectTypesetAsSource(source, std::regex(R"(\\RAWTEX\{\d+\}\{(\$|\\begin))"));
}

// Tables that no TABLE holds, their frames raw around the cells' text and math, written again from the objects give
// the page the source gives: spans, partial rules, row spaces after blanks, starred row ends, columns of fonts,
// verbatim text holding a mark, long tables with their heads and flexible columns.
TEST_F(TypesetComparisons, TableFramesWrittenFromTheObjectsTypesetAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{array,longtable,tabularx}\n\\pagestyle{empty}\n\\begin{document}\n"
        "\\begin{tabular}{@{}l|>{\\ttfamily}r@{}}\\hline $x^2$ & \\multicolumn{1}{c}{$\\frac{a}{b}$ {it}} \\\\\n"
        " [4pt] \\cline{1-1} $\\alpha$ & $y_1$ \\\\* $z$ & \\verb|&| \\end{tabular}\n"
        "\\begin{tabularx}{6cm}{lX} $a+b$ & $\\sqrt{2}$ text \\\\ \\end{tabularx}\n"
        "\\begin{longtable}{lp{3cm}} $A$ & $B$ \\\\\\hline\\endhead $a_1$ & {\\em $b$} \\\\ \\end{longtable}\n"
        "\\end{document}\n";
    // No table is kept raw whole.
    ExpectTypesetAsSource(source, std::regex(R"(\$ *& *\$)"));
}

// Environments in math that the objects cannot hold, read as frames: their beginning with its arguments, their
// marks, line breaks, the rows' own commands and their end raw fields, the math of their cells objects.
INSTANTIATE_TEST_SUITE_P(
    Frames, MathObjects,
    ::testing::Values(
        MathObjectCase{
            "DotsAcrossARowOfAMatrix",
            WithAmsmath("$\\begin{pmatrix} a & b \\\\ \\hdotsfor[2]{2} \\\\ c & d \\end{pmatrix}$"),
            "$\\RAWTEX{15}{\\begin{pmatrix}}a\\RAWTEX{1}{&}b\\RAWTEX{2}{\\\\}\\RAWTEX{15}{\\hdotsfor[2]{2}}\\RAWTEX{2}{"
            "\\\\}c\\RAWTEX{1}{&}d\\RAWTEX{13}{\\end{pmatrix}}$",
            "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
            "$\\begin{pmatrix}a&b\\\\\\hdotsfor[2]{2}\\\\c&d\\end{pmatrix}$"},
        MathObjectCase{"AMulticolumnHoldsMath",
                       "$\\begin{array}{@{}cc} \\multicolumn{2}{c}{x+y} \\\\ \\hline a & b \\end{array}$",
                       "$\\RAWTEX{20}{\\begin{array}{@{}cc}}\\RAWTEX{19}{\\multicolumn{2}{c}{}x+y\\RAWTEX{1}{}}"
                       "\\RAWTEX{2}{\\\\}\\RAWTEX{7}{\\hline }a\\RAWTEX{1}{&}b\\RAWTEX{11}{\\end{array}}$",
                       "MATH(TEXBUTTON TEXBUTTON WORD SPECCHAR:43 WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON "
                       "WORD TEXBUTTON) SPACE",
                       "$\\begin{array}{@{}cc}\\multicolumn{2}{c}{x+y}\\\\\\hline a&b\\end{array}$"},
        MathObjectCase{"AMulticolumnOfTextIsRaw",
                       "$\\begin{array}{cc} \\multicolumn{2}{p{2cm}}{x y} \\\\ a & b \\end{array}$",
                       "$\\RAWTEX{17}{\\begin{array}{cc}}\\RAWTEX{28}{\\multicolumn{2}{p{2cm}}{x "
                       "y}}\\RAWTEX{2}{\\\\}a\\RAWTEX{1}{&}b\\RAWTEX{11}{\\end{array}}$",
                       "MATH(TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\begin{array}{cc}\\multicolumn{2}{p{2cm}}{x y}\\\\a&b\\end{array}$"},
        // Options past blanks, as the package reads them; code before and after the cells is no math.
        MathObjectCase{
            "APackagesArrayWithOptionsAndCode",
            "$\\begin{bNiceArray}{cc|c}\n  [margin] a & \\Cdots & c \\\\ \\Block{2-2}{x} & & d \\CodeAfter "
            "\\line{1-1}{2-2} \\end{bNiceArray}$",
            "$\\RAWTEX{35}{\\begin{bNiceArray}{cc|c}\n  "
            "[margin]}a\\RAWTEX{1}{&}\\RAWTEX{6}{\\Cdots}\\RAWTEX{1}{&}c\\RAWTEX{2}{\\\\}\\RAWTEX{12}{\\Block{2-2}{}x"
            "\\RAWTEX{1}{}}\\RAWTEX{1}{&}\\RAWTEX{1}{&}d\\RAWTEX{43}{\\CodeAfter \\line{1-1}{2-2} \\end{bNiceArray}}$",
            "MATH(TEXBUTTON WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON "
            "TEXBUTTON WORD TEXBUTTON) SPACE",
            "$\\begin{bNiceArray}{cc|c}\n  [margin]a&\\Cdots&c\\\\\\Block{2-2}{x}&&d\\CodeAfter \\line{1-1}{2-2} "
            "\\end{bNiceArray}$"},
        MathObjectCase{"CodeBeforeTheBody",
                       "$\\begin{pNiceMatrix} \\CodeBefore \\rowcolor{red}{1} \\Body a & b \\end{pNiceMatrix}$",
                       "$\\RAWTEX{56}{\\begin{pNiceMatrix} \\CodeBefore \\rowcolor{red}{1} \\Body "
                       "}a\\RAWTEX{1}{&}b\\RAWTEX{17}{\\end{pNiceMatrix}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\begin{pNiceMatrix} \\CodeBefore \\rowcolor{red}{1} \\Body a&b\\end{pNiceMatrix}$"},
        // Delimiters around columns, rules of sub-matrices its options name, an option past a comment; a column
        // letter no option names is another package's, and keeps the array raw.
        MathObjectCase{
            "ColumnsOfAPackagesArray",
            "$\\begin{pNiceArray}{(c)\\{c\\}}[vlines-in-sub-matrix = I] a & b \\end{pNiceArray} "
            "\\begin{NiceArray}%\n [vlines-in-sub-matrix=I]{rIr} 1 & 2 \\end{NiceArray} "
            "\\begin{NiceArray}{cIc} 3 & 4 \\end{NiceArray}$",
            "$\\RAWTEX{54}{\\begin{pNiceArray}{(c)\\{c\\}}[vlines-in-sub-matrix = I]}a\\RAWTEX{1}{&}b\\RAWTEX{16}{"
            "\\end{pNiceArray}}\\RAWTEX{49}{\\begin{NiceArray}%\n [vlines-in-sub-matrix=I]{rIr}}1\\RAWTEX{1}{&}2"
            "\\RAWTEX{15}{\\end{NiceArray}}\\RAWTEX{44}{\\begin{NiceArray}{cIc} 3 & 4 \\end{NiceArray}}$",
            "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON) SPACE",
            "$\\begin{pNiceArray}{(c)\\{c\\}}[vlines-in-sub-matrix = I]a&b\\end{pNiceArray}\\begin{NiceArray}%\n"
            " [vlines-in-sub-matrix=I]{rIr}1&2\\end{NiceArray}\\begin{NiceArray}{cIc} 3 & 4 \\end{NiceArray}$"},
        // A block's head and closing brace are raw around the math it holds; an empty one is raw whole.
        MathObjectCase{
            "BlocksOfCells",
            "$\\begin{bNiceMatrix} \\Block[draw]{2-2}<\\large>{A \\\\ B} & & 0 \\\\ & & \\Block{}{} \\Vdots "
            "\\end{bNiceMatrix} \\Block{1-1}{x}$",
            "$\\RAWTEX{19}{\\begin{bNiceMatrix}}\\RAWTEX{26}{\\Block[draw]{2-2}<\\large>{}A\\RAWTEX{2}{\\\\}B"
            "\\RAWTEX{1}{}}\\RAWTEX{1}{&}\\RAWTEX{1}{&}0\\RAWTEX{2}{\\\\}\\RAWTEX{1}{&}\\RAWTEX{1}{&}\\RAWTEX{10}{"
            "\\Block{}{}}\\RAWTEX{6}{\\Vdots}\\RAWTEX{17}{\\end{bNiceMatrix}}\\RAWTEX{14}{\\Block{1-1}{x}}$",
            "MATH(TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON "
            "TEXBUTTON TEXBUTTON TEXBUTTON TEXBUTTON TEXBUTTON) SPACE",
            "$\\begin{bNiceMatrix}\\Block[draw]{2-2}<\\large>{A\\\\B}&&0\\\\&&\\Block{}{}\\Vdots"
            "\\end{bNiceMatrix}\\Block{1-1}{x}$"},
        // Cells cut at blanks are kept as written.
        MathObjectCase{"ALightSyntaxMatrixIsRaw", "$\\begin{pNiceMatrix}[light-syntax] a b ; c d \\end{pNiceMatrix}$",
                       "$\\RAWTEX{61}{\\begin{pNiceMatrix}[light-syntax] a b ; c d \\end{pNiceMatrix}}$",
                       "MATH(TEXBUTTON) SPACE", "$\\begin{pNiceMatrix}[light-syntax] a b ; c d \\end{pNiceMatrix}$"},
        MathObjectCase{
            "ArrowsBesideAnAlignment",
            "\\[\\begin{WithArrows} A & = B \\Arrow{by \\(x\\)} \\\\* [2pt] & = C \\end{WithArrows}\\]",
            "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{18}{\\begin{WithArrows}}A\\RAWTEX{1}{&}=B\\RAWTEX{16}{"
            "\\Arrow{by \\(x\\)}}\\RAWTEX{9}{\\\\* [2pt]}\\RAWTEX{1}{&}=C\\RAWTEX{16}{\\end{WithArrows}}}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{WithArrows}A&=B\\Arrow{by \\(x\\)}\\\\* [2pt]&=C\\end{WithArrows}"},
        MathObjectCase{
            "ArrowsOfADiagram", "\\[\\begin{CD} A @>f>> B \\\\ @VVV @VV{\\pi}V \\\\ C @= D \\end{CD}\\]",
            "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{10}{\\begin{CD}}A\\RAWTEX{5}{@>f>>}B\\RAWTEX{2}{\\\\}"
            "\\RAWTEX{4}{@VVV}\\RAWTEX{9}{@VV{\\pi}V}\\RAWTEX{2}{\\\\}C\\RAWTEX{2}{@=}D\\RAWTEX{8}{\\end{CD}}}}{1}{}{}{"
            "}}",
            "DISPLAY SPACE", "\\begin{CD}A@>f>>B\\\\@VVV@VV{\\pi}V\\\\C@=D\\end{CD}"},
        MathObjectCase{"DelimitersAroundTheColumnsOfAnArray", "$\\begin{array}[t]({c}) 1 \\\\ 2 \\end{array}$",
                       "$\\RAWTEX{21}{\\begin{array}[t]({c})}1\\RAWTEX{2}{\\\\}2\\RAWTEX{11}{\\end{array}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\begin{array}[t]({c})1\\\\2\\end{array}$"},
        MathObjectCase{
            "TheRowsOfASubarray", WithAmsmath("$\\sum_{\\begin{subarray}{l} i<m \\\\ j<n \\end{subarray}} x$"),
            "$\\sum_{\\RAWTEX{19}{\\begin{subarray}{l}}i<m\\RAWTEX{2}{\\\\}j<n\\RAWTEX{14}{\\end{subarray}}}x$",
            "MATH(OPERATOR WORD) SPACE", "$\\sum_{\\begin{subarray}{l}i<m\\\\j<n\\end{subarray}}x$"},
        // A cell that has no form in the objects is raw alone.
        MathObjectCase{
            "ACellWithoutAFormIsRawAlone",
            WithAmsmath("\\begin{equation}\\begin{split} a &= \\frac{1}% c\n{2} \\\\ &= b \\end{split}"
                        "\\end{equation}"),
            "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}\\RAWTEX{18}{= "
            "\\frac{1}% c\n{2} }\\RAWTEX{2}{\\\\}\\RAWTEX{1}{&}=b\\RAWTEX{11}{\\end{split}}}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{split}a&= \\frac{1}% c\n{2} \\\\&=b\\end{split}"},
        // What the document defines has its meaning.
        MathObjectCase{"AnEnvironmentTheDocumentDefinesIsRaw",
                       "\\documentclass{article}\n\\newenvironment{pmatrix}{(}{)}\n\\begin{document}\n"
                       "\\[ x+\\begin{pmatrix} a \\\\ \\hdotsfor{1} \\end{pmatrix} \\]\n\\end{document}\n",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x+\\RAWTEX{47}{\\begin{pmatrix} a \\\\ \\hdotsfor{1} "
                       "\\end{pmatrix}}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "x+\\begin{pmatrix} a \\\\ \\hdotsfor{1} \\end{pmatrix}"},
        // A parameter set in math is a raw field; a word whose new meaning the math after it uses keeps it raw.
        MathObjectCase{"ADefinitionOfAParameter",
                       "\\[ \\renewcommand{\\arraystretch}{2} \\begin{array}{c} a \\\\ b \\end{array} \\]",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{31}{\\renewcommand{\\arraystretch}{2}}"
                       "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\renewcommand{\\arraystretch}{2}\\begin{array}{c}a \\\\ b\\end{array}"},
        MathObjectCase{"ParametersSetInMath", "$\\arraycolsep=2pt \\jot = .5\\jot x$",
                       "$\\RAWTEX{17}{\\arraycolsep=2pt }\\RAWTEX{14}{\\jot = .5\\jot }x$",
                       "MATH(TEXBUTTON TEXBUTTON WORD) SPACE", "$\\arraycolsep=2pt \\jot = .5\\jot x$"},
        MathObjectCase{"AMathWordDefinedAnewKeepsTheMathRaw", "\\[ \\renewcommand{\\vec}{\\mathbf} \\vec{x} \\]",
                       "\\RAWTEX{42}{\\[ \\renewcommand{\\vec}{\\mathbf} \\vec{x} \\]}", "TEXBUTTON SPACE",
                       "\\[ \\renewcommand{\\vec}{\\mathbf} \\vec{x} \\]"}),
    MathObjectName);

// Frames written from the objects in the forms they are read into give the page the source gives.
TEST_F(TypesetComparisons, FramesWrittenFromTheObjectsTypesetAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{amsmath,amscd,delarray}\n\\pagestyle{empty}\n\\begin{document}\n"
        "$\\begin{pmatrix} a+b & b \\\\ \\hdotsfor[2]{2} \\\\ c & d \\end{pmatrix}$\n"
        "$\\begin{Vmatrix} 1 & \\dots & 3 \\\\ \\hdotsfor{3} \\end{Vmatrix}$\n"
        "$\\begin{array}{@{}c|c@{\\quad}} \\multicolumn{2}{c}{x+y} \\\\ \\hline a & b \\\\ \\cline{1-1} "
        "\\multicolumn{1}{|r}{c} & d \\end{array}$\n"
        "$\\sum_{\\begin{subarray}{l} i<m \\\\ j<n \\end{subarray}} x_{ij}$\n"
        "\\begin{equation}\\begin{split} a &= \\frac{1}% c\n{2} \\\\ &= b+c \\\\* [c] &= d "
        "\\end{split}\\end{equation}\n"
        "\\[ \\renewcommand{\\arraystretch}{2} \\begin{array}{cc} a & b \\\\ c & d \\end{array} \\]\n"
        "$\\arraycolsep=9pt \\begin{array}{cc} a & b \\end{array}$ $\\begin{array}[t]({c}) 1 \\\\ 2 \\end{array}$\n"
        "\\[ \\begin{CD} A @>f>> B \\\\ @VVV @VV{g}V \\\\ C @= D \\end{CD} \\]\n"
        "\\end{document}\n";
    // No formula is kept raw whole, nor an environment: each "\\end" opens a raw field of its own.
    ExpectTypesetAsSource(source, std::regex(R"(\\RAWTEX\{\d+\}\{(\$|\\\[)|[^{]\\end\{)"));
}

} // namespace
