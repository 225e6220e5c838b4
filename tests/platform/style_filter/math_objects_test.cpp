#include "filter_fixture.h"
#include "filter_writing.h"
#include "math_object_case.h"
#include "source_case.h"
#include "typesetting.h"

#include <regex>
#include <string>
#include <vector>

namespace {

TEST_P(MathObjects, ReadAsObjectsAndWrittenBack) {
    const MathObjectCase& math = GetParam();
    const CFilterOutput read = Read(math.latex);
    ASSERT_GT(read.open, 0);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(Body(read.records[0]), math.body);
    EXPECT_EQ(LoadAndWrite(read.records[0]), math.body);
    EXPECT_EQ(LoadedObjects(read.records[0]), math.objects);
    ASSERT_EQ(read.keys.size(), 1u);
    EXPECT_EQ(read.keys[0], math.keys);
    ASSERT_GT(WriteThroughFilter(m_library, Path("written.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
    const std::string written = FileBytes(Path("written.tex"));
    EXPECT_NE(written.find(math.written), std::string::npos) << written;
    EXPECT_EQ(ReadThroughFilter(m_library, Path("written.tex"), TESVIK_RESOURCE_DIR "/ENU/styles").records,
              read.records)
        << written;
}

// Every construct read as objects, written again from the objects' markup, gives the page the source gives.
TEST_F(TypesetComparisons, MathWrittenFromTheObjectsTypesetsAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{amsmath,amssymb,bm}\n\\pagestyle{empty}\n\\begin{document}\n"
        "$\\bar{x}\\ge 0$ $\\hat w+\\tilde{A}$ $\\hat{i}+\\vec j_1$ $\\hat{xy} + \\vec v + \\tilde{\\alpha}$ $\\lim_{h\\to 0} f$ $p \\iff q$\n"
        "$A\\backslash B \\not\\in C$ $a\\,b\\:c\\;d\\!e\\quad f\\hspace{1em}g$ $\\sum\\limits_{i} x_i \\operatorname{rank} A$\n"
        "$\\mathcal{F}\\subset\\mathbb{R}$ $x \\text{ if } y$ $x_{\\textrm{max}} = \\textbf{b}$ $\\sqrt[3]{8}$ $y\\sqrt[]{x}z$\n"
        "$\\Gamma\\vdash_\\mathrm{L}^\\mathcal A T_\\text{eff}$ $a\\\nb$\n"
        "$\\left\\langle x \\middle| y\\right\\rangle\\left\\{a\\right.$ $\\left\\lvert x\\right\\rVert$ $\\left< x\\right>$ $y\\mbox{ for } z\\ w$ $\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}$\n"
        "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$\n"
        "$\\genfrac{(}{|}{}{1}{x}{y}\\genfrac{}{}{2pt}{0}{a}{b}\\genfrac{\\langle}{\\}}{0pt}{}{c}{d}$ ${\\cal A}+x_{\\rm max}$ "
        "$x\\text{ for $y>0$}$\n"
        "$\\frac12+\\tfrac\\pi2 x^*_- \\sqrt2\\mathbf A$\n"
        "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow\\lgroup d\\rgroup\\nsubseteq e\\restriction_x$\n"
        "$a+\\dots+b$ $x_1,\\dots,x_n$ $f(1,\\dots)$ $\\left(1,\\dots\\right)$ $1,2,\\dots$ $x\\dotsc; \\dotso, "
        "\\dotsi y$ $\\bm{x}+\\bm{\\alpha}$\n"
        "$$ 1,\\dots $$\n"
        "$\\left(\\begin{array}[t]{l|r} a & b \\\\ \\hline 1 & \\begin{matrix} 2 & 3 \\end{matrix} "
        "\\end{array}\\right)$ "
        "$\\begin{array}{|c|}\\hline x\\\\ \\hline\\end{array}$\n"
        "\\begin{equation}\\mathbf{A}=\\left(\\begin{smallmatrix}1&2\\\\3&4\\end{smallmatrix}\\right)\\label{e}"
        "\\end{equation}\n"
        "\\[ |x| = \\begin{cases} x & x \\ge 0 \\\\ -x & x < 0 \\end{cases} \\]\n"
        "\\begin{displaymath} y_1 \\end{displaymath} \\begin{math} z_2 \\end{math}\n"
        "\\begin{align*} a&=b \\\\[2pt] c&=d \\\\[-1.5ex] e&=f \\end{align*}\n"
        "\\begin{align*} a&=b & c&=d \\\\ e&=f \\end{align*}\n"
        "\\begin{alignat*}{2} a&=b &\\quad c&=d \\\\ e&=f \\end{alignat*}\n"
        "\\begin{alignat*}2 a&=b & cd&=e+f \\end{alignat*}\n"
        "\\begin{align} a&=b \\\\ \\end{align}\n\\end{document}\n";
    ExpectTypesetAsSource(source, std::regex("RAWTEX"));
}

// Math holding raw fields for what no object holds, written again from the objects' markup, gives the page the source
// gives: the raw fields keep the constructs, the objects the math between them.
TEST_F(TypesetComparisons, MathAroundRawFieldsTypesetsAsTheSource) {
    const std::string source =
        "\\documentclass{article}\n\\usepackage{amsmath}\n\\pagestyle{empty}\n\\begin{document}\n"
        "\\begin{equation}\n\\begin{split} a &= b+c \\\\\n  &= d\n\\end{split}\\label{s}\n\\end{equation}\n"
        "$\\left\\{\\begin{aligned}[t] x &= 1 \\\\[2pt] y &= 2\\end{aligned}\\right.$\n"
        "$f\\colon A\\to B, \\Bigl(\\displaystyle\\sum_i x_i\\Bigr)^2 \\bigl\\{ y \\bigr\\}$\n"
        "${\\cal A}+{}^{14}C+{ x }$ $x\\text{ for $y>0$} = \\cfrac{1}{1+\\cfrac{1}{z}}$\n"
        "$\\genfrac{[}{]}{0pt}{}{n}{k}\\phantom{q}|$ $\\cfrac[l]{1}{2+x} \\sum_{\\substack{i<n\\\\ j}} \\boxed{a} \\xrightarrow[T]{n} \\mathnormal{v} \\mathop{x}\\nolimits^2$\n"
        "$E = m c^2$, $a=~b\\raisebox{1pt}{b c}\\rule{1pt}{2pt}$, $\\overset{\\circ}\\to W$ $f^\\prime a^\\dagger$\n"
        "$x+\\begin{pmatrix} a & b \\\\ \\hdotsfor{2} \\end{pmatrix}$ $a\\hbox to 3em{b = c}d \\hskip 1em plus 1pt e$ $x^\\relax 2$\n"
        "\\[ \\begin{gathered} u \\\\ v+w \\end{gathered} \\quad \\begin{alignedat}{2} p &= q & r &= s \\end{alignedat} \\]\n"
        "\\begin{equation}\\begin{split} a &= b \\label{t}\\\\ &= c\\end{split}\\end{equation}\n"
        "\\begin{subequations}\\label{g}\n\\begin{equation} x \\end{equation}\n\\begin{equation} y \\end{equation}\n"
        "\\end{subequations}\n\\end{document}\n";
    // No math is kept raw whole.
    ExpectTypesetAsSource(source, std::regex(R"(\\RAWTEX\{\d+\}\{(\$|\\\[|\\begin\{equation))"));
    // Without amsmath, text commands and boxes at the math's own level are text runs written back as themselves.
    ExpectTypesetAsSource("\\documentclass{article}\n\\pagestyle{empty}\n\\begin{document}\n"
                          "$x\\mbox{ if $y$} = \\textbf{b}\\textrm{ c}$\n\\end{document}\n",
                          std::regex("RAWTEX"));
}

INSTANTIATE_TEST_SUITE_P(
    Math, MathObjects,
    ::testing::Values(
        // An accent over one letter is a decoration over that letter, as over more; the empty group after the letter
        // keeps it one, and is not written to LaTeX.
        MathObjectCase{"AccentAndAliasSymbol", "$\\bar{x}\\ge 0$", "$\\bar{x{}}\\geq 0$",
                       "MATH(DECOR SPECCHAR:8805 WORD) SPACE", "$\\bar{x}\\geq 0$"},
        // A letter with a precomposed form too, and an i or j, which keeps its dot under the accent.
        MathObjectCase{"AccentOverALetterWithAPrecomposedForm", "$\\hat w+\\tilde{A}$", "$\\hat{w{}}+\\tilde{A{}}$",
                       "MATH(DECOR SPECCHAR:43 DECOR) SPACE", "$\\hat{w}+\\tilde{A}$"},
        MathObjectCase{"AccentOverIOrJ", "$\\hat{i}+\\vec j_1$", "$\\hat{i{}}+\\vec{j{}}_{1}$",
                       "MATH(DECOR SPECCHAR:43 DECOR SCRIPT) SPACE", "$\\hat{i}+\\vec{j}_{1}$"},
        MathObjectCase{"AccentOverAGroupIsADecoration", "$\\hat{xy} + \\vec v + \\tilde{\\alpha}$",
                       "$\\hat{xy}+\\vec{v{}}+\\tilde{\\alpha {}}$",
                       "MATH(DECOR SPECCHAR:43 DECOR SPECCHAR:43 DECOR) SPACE", "$\\hat{xy}+\\vec{v}+\\tilde{\\alpha}$"},
        MathObjectCase{"WideDecorationsAboveAndBelow", "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$",
                       "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$",
                       "MATH(DECOR DECOR DECOR SCRIPT DECOR) SPACE",
                       "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$"},
        MathObjectCase{"DisplayWithTaggedRunFenceAndMatrix",
                       "\\begin{equation}\\mathbf{A}=\\left(\\begin{smallmatrix}1&2\\\\3&4\\end{smallmatrix}\\right)"
                       "\\label{e}\\end{equation}",
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\QTR{mathbf}{A}=\\left(\\MATRIX[s]{2,2}{c}"
                       "\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}\\right)}}{1}{}{e}{}}",
                       "DISPLAY SPACE",
                       "\\mathbf{A}=\\left(\\begin{smallmatrix}1 & 2 \\\\ 3 & 4\\end{smallmatrix}\\right)\\label{e}",
                       {"7 e"}},
        MathObjectCase{"RootWithAnIndex", "$\\sqrt[3]{8}+\\sqrt [n]{x+1}$", "$\\root{3}\\of{8}+\\root{n}\\of{x+1}$",
                       "MATH(RADICAL SPECCHAR:43 RADICAL) SPACE", "$\\sqrt[3]{8}+\\sqrt[n]{x+1}$"},
        // An empty index sets the sign as an index does, apart from what precedes it: a root of an empty index.
        MathObjectCase{"RootWithAnEmptyIndex", "$y\\sqrt[]{x}z$", "$y\\root{}\\of{x}z$",
                       "MATH(WORD RADICAL WORD) SPACE", "$y\\sqrt[]{x}z$"},
        // A backslash that ends a line is TeX's control space.
        MathObjectCase{"ABackslashEndingALineIsAControlSpace", "$a\\\nb$", "$a\\ b$", "MATH(WORD SPACE WORD) SPACE",
                       "$a\\ b$"},
        // LaTeX's alphabets and amsmath's text, which TeX takes unbraced as a script, are the script's run.
        MathObjectCase{"AlphabetsAndTextAsUnbracedScripts",
                       WithAmsmath("$\\Gamma\\vdash_\\mathrm{L}^\\mathcal A T_\\text{eff}$"),
                       "$\\Gamma \\vdash _{\\QTR{mathrm}{L}}^{\\QTR{mathcal}{A}}T_{\\text{eff}}$",
                       "MATH(WORD SPECCHAR:8866 SCRIPT WORD SCRIPT) SPACE",
                       "$\\Gamma \\vdash _{\\mathrm{L}}^{\\mathcal{A}}T_{\\text{eff}}$"},
        MathObjectCase{"FencesWithMiddleAndWords", "$\\left\\langle x \\middle| y\\right\\rangle\\left\\{a\\right.$",
                       "$\\left\\langle x\\middle|y\\right\\rangle \\left\\{a\\right.$", "MATH(FENCE FENCE) SPACE",
                       "$\\left\\langle x\\middle|y\\right\\rangle \\left\\{a\\right.$"},
        // After "\\left" and "\\right" amsmath's opening and closing bars are the bars.
        MathObjectCase{"AmsmathBarsInFences",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "$\\left\\lvert x\\right\\rvert+\\left\\lVert y\\right\\rVert$\n\\end{document}\n",
                       "$\\left|x\\right|+\\left\\Vert y\\right\\Vert $", "MATH(FENCE SPECCHAR:43 FENCE) SPACE",
                       "$\\left|x\\right|+\\left\\Vert y\\right\\Vert $"},
        MathObjectCase{"LimitsUnderAFunctionWithAnArrowAlias", "$\\lim_{h\\to 0} f$", "$\\lim_{h\\rightarrow 0}f$",
                       "MATH(FUNCTION WORD) SPACE", "$\\lim_{h\\rightarrow 0}f$"},
        // An argument that TeX takes without braces may be an alias, written as the word it stands for.
        MathObjectCase{"LabelOverAnUnbracedAlias", "$\\overset{\\circ}\\to W$", "$\\overset{\\circ }{\\rightarrow }W$",
                       "MATH(LABEL WORD) SPACE", "$\\overset{\\circ}{\\rightarrow}W$"},
        // Symbols of amssymb and LaTeX's own delimiters are their characters, written back by their names; amssymb's
        // other names of a symbol by the one it writes.
        MathObjectCase{"SymbolsOfAmssymbAndDelimitersByTheirNames",
                       "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow\\lgroup d\\rgroup\\nsubseteq e\\restriction_x$",
                       "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow \\lgroup d\\rgroup \\nsubseteq e\\upharpoonright _{x}$",
                       "MATH(WORD SPECCHAR:8862 WORD SPECCHAR:8882 WORD SPECCHAR:8608 SPECCHAR:10222 WORD SPECCHAR:10223 "
                       "SPECCHAR:8840 WORD SPECCHAR:8638 SCRIPT) SPACE",
                       "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow \\lgroup d\\rgroup \\nsubseteq e\\upharpoonright _{x}$"},
        MathObjectCase{"FractionsBinomialsAndLabels",
                       "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$",
                       "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$",
                       "MATH(FRACTION FRACTION LABEL LABEL) SPACE",
                       "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$"},
        MathObjectCase{"UnbracedArgumentsAreBraced", "$\\frac12+x^*\\sqrt2\\mathbf A$",
                       "$\\frac{1}{2}+x^{*}\\sqrt{2}\\QTR{mathbf}{A}$",
                       "MATH(FRACTION SPECCHAR:43 WORD SCRIPT RADICAL TAGDRUN(WORD)) SPACE",
                       "$\\frac{1}{2}+x^{*}\\sqrt{2}\\mathbf{A}$"},
        MathObjectCase{"OperatorLimitsAndOperatorNames",
                       "$\\sum\\limits_{i} x_i \\operatorname{rank} A$",
                       "$\\sum\\limits_{i}x_{i}\\func{rank}A$", "MATH(OPERATOR WORD SCRIPT FUNCTION WORD) SPACE",
                       "$\\sum\\limits_{i}x_{i}\\operatorname{rank}A$"},
        MathObjectCase{"AlphabetsAreTaggedRuns", "$\\mathcal{F}\\subset\\mathbb{R}$",
                       "$\\QTR{mathcal}{F}\\subset \\QTR{mathbb}{R}$",
                       "MATH(TAGDRUN(WORD) SPECCHAR:8834 TAGDRUN(WORD)) SPACE",
                       "$\\mathcal{F}\\subset \\mathbb{R}$"},
        MathObjectCase{"TextInMathKeepsItsSpaces", "$x \\text{ if } y$", "$x\\text{ if }y$",
                       "MATH(WORD TEXT(SPACE WORD SPACE) WORD) SPACE", "$x\\text{ if }y$"},
        // With amsmath a text command typesets in math as "\\text" holding it.
        MathObjectCase{"TextCommandsWithAmsmath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x_{\\textrm{max}} = "
                       "\\textbf{b}$\n\\end{document}\n",
                       "$x_{\\text{\\QTR{textrm}{max}}}=\\text{\\QTR{textbf}{b}}$",
                       "MATH(WORD SCRIPT SPECCHAR:61 TEXT(TAGDRUN(WORD))) SPACE",
                       "$x_{\\textrm{max}}=\\textbf{b}$"},
        // "\\mbox" is "\\text" where the style is the math's own; in a script it keeps its size, and stays raw.
        MathObjectCase{"BoxAtTheMathsOwnLevelWithAmsmath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x \\mbox{ if } y$\n"
                       "\\end{document}\n",
                       "$x\\text{ if }y$", "MATH(WORD TEXT(SPACE WORD SPACE) WORD) SPACE", "$x\\text{ if }y$"},
        // amsmath's interjection between the lines of an alignment opens its line as text, written back there.
        MathObjectCase{"InterjectionOpensItsLineAsText",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "\\begin{align*}a&=b\\\\ \\intertext{so $c$ \\endgraf is} c&={\\mbox{d}}\\end{align*}\n\\end{document}\n",
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{\\text{\\QTR{intertext}{so $c$ "
                       "\\RAWTEX{8}{\\endgraf} is}}c&=\\RAWTEX{1}{{}\\text{d}\\RAWTEX{1}{}}}}{1}{}{}{}}",
                       "DISPLAY SPACE",
                       "a&=b \\\\\n\\intertext{so $c$ \\endgraf is}c&={\\text{d}}"},
        // What the objects cannot hold of text in math is a raw field of the math, which is objects around it.
        MathObjectCase{"BoxInAScriptIsARawFieldOfTheMath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x_{\\mbox{a}}$\n"
                       "\\end{document}\n",
                       "$x_{\\RAWTEX{8}{\\mbox{a}}}$", "MATH(WORD SCRIPT) SPACE", "$x_{\\mbox{a}}$"},
        // Without amsmath a text command or box keeps its size in a script, where the text run shrinks; at the math's
        // own level it is a text run holding its tagged run, which is written back as it was.
        MathObjectCase{"TextCommandsWithoutAmsmathAreRawFieldsOfTheMath", "$x_{\\textbf{b}}$",
                       "$x_{\\RAWTEX{10}{\\textbf{b}}}$", "MATH(WORD SCRIPT) SPACE", "$x_{\\textbf{b}}$"},
        MathObjectCase{"TextCommandsAndBoxesWithoutAmsmathAtTheMathsOwnLevel",
                       "$\\textbf{b}\\mbox{ if $x>0$}+\\begin{array}{l}\\mbox{c}\\end{array}$",
                       "$\\text{\\QTR{textbf}{b}}\\text{\\QTR{mbox}{ if $x>0$}}+\\MATRIX{1,1}{c}\\VR{,,l,,,}{,,,,,}\\HR{,}"
                       "\\CELL{\\text{\\QTR{mbox}{c}}}$",
                       "MATH(TEXT(TAGDRUN(WORD)) TEXT(TAGDRUN(SPACE WORD SPACE MATH(WORD SPECCHAR:62 WORD))) SPECCHAR:43 "
                       "MATRIX) SPACE",
                       "$\\textbf{b}\\mbox{ if $x>0$}+\\begin{array}{l}\\mbox{c}\\end{array}$"},
        MathObjectCase{"BackslashNegationAndDots", "$A\\backslash B \\not\\in C, \\dots$",
                       "$A\\backslash B\\not\\in C,\\ldots $",
                       "MATH(WORD SPECCHAR:92 WORD SPECCHAR:8712 WORD SPECCHAR:44 SPECCHAR:8230) SPACE",
                       "$A\\backslash B\\not\\in C,\\ldots $"},
        // amsmath chooses the dots by what follows them: centred before a binary operator or relation, low else,
        // with a thin space before a closing delimiter or the end of the math.
        MathObjectCase{"AmsmathDotsByWhatFollows",
                       "\\documentclass{amsart}\n\\begin{document}\n$a+\\dots+b, x_1,\\dots,x_n, f(1,\\dots) "
                       "\\{1,\\dots\\} 1,\\dots$\n\\end{document}\n",
                       "$a+\\cdots +b,x_{1},\\ldots ,x_{n},f(1,\\ldots \\,)\\{1,\\ldots \\,\\}1,\\ldots \\,$",
                       "MATH(WORD SPECCHAR:43 SPECCHAR:8943 SPECCHAR:43 WORD SPECCHAR:44 WORD SCRIPT SPECCHAR:44 "
                       "SPECCHAR:8230 SPECCHAR:44 WORD SCRIPT SPECCHAR:44 WORD SPECCHAR:40 WORD SPECCHAR:44 "
                       "SPECCHAR:8230 UBSPACE SPECCHAR:41 SPECCHAR:123 WORD SPECCHAR:44 SPECCHAR:8230 UBSPACE "
                       "SPECCHAR:125 WORD SPECCHAR:44 SPECCHAR:8230 UBSPACE) SPACE",
                       "$a+\\cdots +b,x_{1},\\ldots ,x_{n},f(1,\\ldots \\,)\\{1,\\ldots \\,\\}1,\\ldots \\,$"},
        MathObjectCase{"AmsmathDotsOfEachKind",
                       "\\documentclass{amsart}\n\\begin{document}\n$x\\dotsc; \\dotso, \\dotsc, \\dotsi y$\n"
                       "\\end{document}\n",
                       "$x\\ldots \\,;\\ldots \\,,\\ldots ,\\!\\cdots y$",
                       "MATH(WORD SPECCHAR:8230 UBSPACE SPECCHAR:59 SPECCHAR:8230 UBSPACE SPECCHAR:44 SPECCHAR:8230 "
                       "SPECCHAR:44 UBSPACE SPECCHAR:8943 WORD) SPACE",
                       "$x\\ldots \\,;\\ldots \\,,\\ldots ,\\!\\cdots y$"},
        // Before a command whose meaning amsmath's dots test, they are kept as written; so are amsmath's dots
        // without amsmath.
        MathObjectCase{"AmsmathDotsBeforeACommandAreARawFieldOfTheMath",
                       "\\documentclass{amsart}\n\\begin{document}\n$a\\dots\\cong b$\n\\end{document}\n",
                       "$a\\RAWTEX{5}{\\dots}\\cong b$", "MATH(WORD TEXBUTTON SPECCHAR:8773 WORD) SPACE",
                       "$a\\dots\\cong b$"},
        // At the end of an alignment's cell TeX's cell template follows them, which they are not told to see.
        MathObjectCase{"AmsmathDotsEndingAnAlignmentAreARawFieldOfTheMath",
                       "\\documentclass{amsart}\n\\begin{document}\n\\begin{align*}a&=b,\\dots\\end{align*}\n"
                       "\\end{document}\n",
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b,\\RAWTEX{5}{\\dots}}}{1}{}{}{}}", "DISPLAY SPACE",
                       "a&=b,\\dots"},
        MathObjectCase{"AmsmathDotsWithoutAmsmathAreARawFieldOfTheMath", "$a,\\dotsc,b$",
                       "$a,\\RAWTEX{6}{\\dotsc},b$", "MATH(WORD SPECCHAR:44 TEXBUTTON SPECCHAR:44 WORD) SPACE",
                       "$a,\\dotsc,b$"},
        // The bm package's bold is a run of its own tag, written back as it was read.
        MathObjectCase{"BoldOfTheBmPackage",
                       "\\documentclass{article}\n\\usepackage{bm}\n\\begin{document}\n$\\bm{x}+\\bm {\\alpha}$\n"
                       "\\end{document}\n",
                       "$\\QTR{bm}{x}+\\QTR{bm}{\\alpha }$", "MATH(TAGDRUN(WORD) SPECCHAR:43 TAGDRUN(WORD)) SPACE",
                       "$\\bm{x}+\\bm{\\alpha }$"},
        MathObjectCase{"BoldOfTheBmPackageWithoutItStaysRaw", "$\\bm{x}$", "\\RAWTEX{8}{$\\bm{x}$}",
                       "TEXBUTTON SPACE", "$\\bm{x}$"},
        // A class that loads bm itself gives its bold.
        MathObjectCase{"BoldOfTheBmPackageThatTheClassLoads",
                       "\\documentclass[final]{asmejour}\n\\begin{document}\n$\\bm{x}$\n\\end{document}\n",
                       "$\\QTR{bm}{x}$", "MATH(TAGDRUN(WORD)) SPACE", "$\\bm{x}$"},
        // A command the document defines keeps its own meaning.
        // A command the document defines is a raw field with the arguments its definition takes; the math around
        // it is objects. After a word without arguments the blank stays in the field, before the letter it parts.
        // A word the document defines keeps its name and the braces of its arguments raw; the arguments its definition
        // sets as math are math.
        MathObjectCase{"CommandsTheDocumentDefinesKeepTheirNamesRaw",
                       "\\documentclass{article}\n\\renewcommand{\\mathbf}[1]{#1}\n\\newcommand\\abs[1]{|#1|}\n"
                       "\\def\\R{\\mathbb{R}}\n\\DeclareMathOperator{\\rank}{rank}\n\\begin{document}\n"
                       "$\\mathbf{A}=\\abs {x_1}+\\frac{\\rank A}{\\R}$\n\\end{document}\n",
                       "$\\RAWTEX{8}{\\mathbf{}A\\RAWTEX{1}{}}=\\RAWTEX{6}{\\abs {}x_{1}\\RAWTEX{1}{}}+"
                       "\\frac{\\RAWTEX{6}{\\rank }A}{\\RAWTEX{2}{\\R}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON SPECCHAR:61 TEXBUTTON WORD SCRIPT TEXBUTTON SPECCHAR:43 FRACTION) SPACE",
                       "$\\mathbf{A}=\\abs {x_{1}}+\\frac{\\rank A}{\\R}$"},
        // Where the arguments cannot be told (delimited parameters), the math stays raw whole; an optional first
        // argument is read when it is there.
        MathObjectCase{"CommandsOfUntoldArgumentsKeepTheirMathRaw",
                       "\\documentclass{article}\n\\newcommand{\\norm}[2][2]{\\|#2\\|_{#1}}\n"
                       "\\def\\pair(#1,#2){(#1;#2)}\n\\begin{document}\n$\\norm{x}+1$ $\\pair(a,b)$\n\\end{document}\n",
                       "$\\RAWTEX{6}{\\norm{}x\\RAWTEX{1}{}}+1$ \\RAWTEX{12}{$\\pair(a,b)$}",
                       "MATH(TEXBUTTON WORD TEXBUTTON SPECCHAR:43 WORD) SPACE TEXBUTTON SPACE",
                       "$\\norm{x}+1$ $\\pair(a,b)$"},
        // "\\let" makes a word the document's own with the arguments of the word it copies.
        MathObjectCase{"WordsTheDocumentLetsAsItsOwnTakeItsArguments",
                       "\\documentclass{article}\n\\newcommand{\\envert}[1]{|#1|}\n\\let\\abs=\\envert\n"
                       "\\begin{document}\n$\\abs{z}>1$\n\\end{document}\n",
                       "$\\RAWTEX{5}{\\abs{}z\\RAWTEX{1}{}}>1$", "MATH(TEXBUTTON WORD TEXBUTTON SPECCHAR:62 WORD) SPACE",
                       "$\\abs{z}>1$"},
        // A line break's space after its line is the line's.
        MathObjectCase{"SpacedLineBreaksBetweenDisplayLines",
                       "\\begin{align*} a&=b \\\\[2pt] c&=d \\\\[3mm] e&=f \\end{align*}",
                       "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{[2pt]}\\DISPLAYLINE{\\CELL{c&=d}}{1}{}{}{[3mm]}"
                       "\\DISPLAYLINE{\\CELL{e&=f}}{1}{}{}{}}",
                       "DISPLAY SPACE", "a&=b \\\\[2pt]\nc&=d \\\\[3mm]\ne&=f"},
        // An alignment of several column pairs has a cell for each pair; a line of fewer pairs ends in empty cells,
        // which are written as the marks they stand for. The keys of any cell are its line's.
        MathObjectCase{"AlignmentOfSeveralColumnPairs",
                       "\\begin{align} a&=b & c&=d \\label{k} \\\\ e&=f \\end{align}",
                       "\\DISPLAY{2}{2}{}{}{\\DISPLAYLINE{\\CELL{a&=b}\\CELL{c&=d}}{1}{}{k}{}"
                       "\\DISPLAYLINE{\\CELL{e&=f}\\CELL{&}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align}\na&=b & c&=d\\label{k} \\\\\ne&=f & &\n\\end{align}", {"7 k"}},
        MathObjectCase{"FullWidthAlignmentWithTextInItsSecondPair",
                       "\\begin{flalign*} x&=1 && \\text{by } y \\end{flalign*}",
                       "\\DISPLAY{9}{2}{}{}{\\DISPLAYLINE{\\CELL{x&=1}\\CELL{&\\text{by }y}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{flalign*}\nx&=1 & &\\text{by }y\n\\end{flalign*}"},
        // An unnumbered alignat holds its count of column pairs as the display's columns.
        MathObjectCase{"AlignmentOfCountedColumnPairs",
                       "\\begin{alignat*}{3} a&=b &\\quad c&=d \\\\ e&=f \\end{alignat*}",
                       "\\DISPLAY{12}{3}{}{}{\\DISPLAYLINE{\\CELL{a&=b}\\CELL{\\quad c&=d}\\CELL{&}}{1}{}{}{}"
                       "\\DISPLAYLINE{\\CELL{e&=f}\\CELL{&}\\CELL{&}}{1}{}{}{}}",
                       "DISPLAY SPACE",
                       "\\begin{alignat*}{3}\na&=b & \\quad c&=d & & \\\\\ne&=f & & & &\n\\end{alignat*}"},
        // Primes are the objects' superscript of primes, as typing an apostrophe in math makes it and as they write
        // it, however the source writes them: apostrophes (with a superscript right after them, which TeX takes into
        // theirs), "\\prime" unbraced or in a group, apostrophes in a group. A save writes a superscript of primes
        // alone as apostrophes, the primes that open another as LaTeX's.
        MathObjectCase{"PrimeWordsInASuperscript", "$y^{\\prime }=y^\\prime+y^{\\prime\\prime}$",
                       "$y^{'}=y^{'}+y^{''}$", "MATH(WORD SCRIPT SPECCHAR:61 WORD SCRIPT SPECCHAR:43 WORD SCRIPT) SPACE",
                       "$y'=y'+y''$"},
        MathObjectCase{"ApostrophesAreASuperscriptOfPrimes", "$y'=y$ $y''+f'(x)+g'^2_1+\\left( a\\right)'$",
                       "$y^{'}=y$ $y^{''}+f^{'}(x)+g^{'2}_{1}+\\left(a\\right)^{'}$",
                       "MATH(WORD SCRIPT SPECCHAR:61 WORD) SPACE MATH(WORD SCRIPT SPECCHAR:43 WORD SCRIPT SPECCHAR:40 WORD "
                       "SPECCHAR:41 SPECCHAR:43 WORD SCRIPT SPECCHAR:43 FENCE SCRIPT) SPACE",
                       "$y'=y$ $y''+f'(x)+g^{\\prime 2}_{1}+\\left(a\\right)'$"},
        MathObjectCase{"PrimesOpeningASuperscriptGroup", "$y^{ \\prime ' x}+y^{'}+z^{\\prime 2}$",
                       "$y^{''x}+y^{'}+z^{'2}$", "MATH(WORD SCRIPT SPECCHAR:43 WORD SCRIPT SPECCHAR:43 WORD SCRIPT) SPACE",
                       "$y^{\\prime \\prime x}+y'+z^{\\prime 2}$"},
        MathObjectCase{"MathSpaces", "$a\\,b\\:c\\;d\\!e\\quad f\\hspace{1em}g\\ h$",
                       "$a\\,b\\>c\\;d\\!e\\quad f\\hspace{1em}g\\ h$",
                       "MATH(WORD UBSPACE WORD SPACE WORD SPACE WORD UBSPACE WORD SPACE WORD SPACE WORD SPACE WORD) SPACE",
                       "$a\\,b\\>c\\;d\\!e\\quad f\\hspace{1em}g\\ h$"},
        // A width the objects would write otherwise keeps its space a raw field.
        MathObjectCase{"SpacesOfAWidthWrittenOtherwise",
                       "$a\\hspace{-.4em}b\\hspace{1.50em}c\\hspace{-0.4em}d\\hspace{1.23456em}$",
                       "$a\\RAWTEX{14}{\\hspace{-.4em}}b\\RAWTEX{15}{\\hspace{1.50em}}c\\hspace{-0.4em}d"
                       "\\RAWTEX{18}{\\hspace{1.23456em}}$",
                       "MATH(WORD TEXBUTTON WORD TEXBUTTON WORD SPACE WORD TEXBUTTON) SPACE",
                       "$a\\hspace{-.4em}b\\hspace{1.50em}c\\hspace{-0.4em}d\\hspace{1.23456em}$"},
        MathObjectCase{"CasesInADisplay",
                       "\\[ |x| = \\begin{cases} x & x \\ge 0 \\\\ -x & x < 0 \\end{cases} \\]",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{|x|=\\MATRIX[c]{2,2}{c}\\VR{,,l,,,}{,,l,,,}{,,,,,}"
                       "\\HR{,,}\\CELL{x}\\CELL{x\\geq 0}\\CELL{-x}\\CELL{x<0}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{cases}x & x\\geq 0 \\\\ -x & x<0\\end{cases}"},
        // An array is a matrix without delimiters that holds its columns' alignments and rules, the rules between
        // its rows and its vertical position; amsmath's matrix has a delimiter letter of its own.
        MathObjectCase{"ArrayWithItsColumnsRulesAndPosition",
                       "$\\left(\\begin{array} [t]{l|r} a & b \\\\ \\hline 1 & \\begin{matrix} 2 \\end{matrix} "
                       "\\end{array}\\right)$",
                       "$\\left(\\MATRIX{2,2}{t}\\VR{,,l,,,}{1,,r,,,}{,,,,,}\\HR{,\\hline ,}\\CELL{a}\\CELL{b}"
                       "\\CELL{1}\\CELL{\\MATRIX[m]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{2}}\\right)$",
                       "MATH(FENCE) SPACE",
                       "$\\left(\\begin{array}[t]{l|r}a & b \\\\ \\hline 1 & \\begin{matrix}2\\end{matrix}"
                       "\\end{array}\\right)$"},
        // A column's group holds the texts before the column and its width, a row boundary the space of the line
        // break above it; a text after the last column has no place in them.
        MathObjectCase{"ArrayWithTextsBeforeItsColumnsAWidthAndARowSpace",
                       "$\\begin{array}{@{}r@{.}l|p{2cm}} 3 & 14 & x \\\\[2pt] 2 & 7 & y \\end{array}$",
                       "$\\MATRIX{3,2}{c}\\VR{,@{},r,,,}{,@{.},l,,,}{1,,,p{2cm},,}{,,,,,}\\HR{,[2pt],}\\CELL{3}\\CELL{14}"
                       "\\CELL{x}\\CELL{2}\\CELL{7}\\CELL{y}$",
                       "MATH(MATRIX) SPACE",
                       "$\\begin{array}{@{}r@{.}l|p{2cm}}3 & 14 & x \\\\[2pt] 2 & 7 & y\\end{array}$"},
        MathObjectCase{"ArrayWithColumnsTheObjectsCannotHoldIsAFrame", "$\\begin{array}{c@{}}x\\end{array}$",
                       "$\\RAWTEX{19}{\\begin{array}{c@{}}}x\\RAWTEX{11}{\\end{array}}$", "MATH(TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\begin{array}{c@{}}x\\end{array}$"},
        MathObjectCase{"MathEnvironmentIsAMathRun", "\\begin{math} x^2 \\end{math}", "$x^{2}$", "MATH(WORD SCRIPT) SPACE",
                       "$x^{2}$"},
        // "displaymath" is what "\[" begins: the save writes it so.
        MathObjectCase{"DisplaymathIsTheUnnumberedEquation", "\\begin{displaymath} x^2 \\end{displaymath}",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x^{2}}}{1}{}{}{}}", "DISPLAY SPACE", "\\[\nx^{2}\n\\]"},
        MathObjectCase{"AmsmathArrowsBetweenThickSpaces", "$p \\iff q$", "$p\\;\\Longleftrightarrow \\;q$",
                       "MATH(WORD SPACE SPECCHAR:10234 SPACE WORD) SPACE", "$p\\;\\Longleftrightarrow \\;q$"},
        // What no object holds but whose arguments are known is a raw field of the math, which stays objects.
        MathObjectCase{"SplitInAnEquationKeepsItsFrameRaw",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n\\begin{equation}\n"
                       "\\begin{split} a &= b+c \\\\\n  &= d\n\\end{split}\\label{s}\n\\end{equation}\n\\end{document}\n",
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b+c\\RAWTEX{2}{\\\\}"
                       "\\RAWTEX{1}{&}=d\\RAWTEX{11}{\\end{split}}}}{1}{}{s}{}}",
                       "DISPLAY SPACE", "\\begin{split}a&=b+c\\\\&=d\\end{split}\\label{s}", {"7 s"}},
        MathObjectCase{"ALabelInASplitIsTheLinesKey",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n\\begin{equation}"
                       "\\begin{split} a &= b \\label{t}\\end{split}\\end{equation}\n\\end{document}\n",
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b"
                       "\\RAWTEX{11}{\\end{split}}}}{1}{}{t}{}}",
                       "DISPLAY SPACE", "\\begin{split}a&=b\\end{split}\\label{t}", {"7 t"}},
        MathObjectCase{"AlignedWithItsOptionAndASpacedLineBreak",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "$\\left\\{\\begin{aligned}[t] x &= 1 \\\\[2pt] y &= 2\\end{aligned}\\right.$\n\\end{document}\n",
                       "$\\left\\{\\RAWTEX{18}{\\begin{aligned}[t]}x\\RAWTEX{1}{&}=1\\RAWTEX{7}{\\\\[2pt]}y\\RAWTEX{1}{&}=2"
                       "\\RAWTEX{13}{\\end{aligned}}\\right.$",
                       "MATH(FENCE) SPACE", "$\\left\\{\\begin{aligned}[t]x&=1\\\\[2pt]y&=2\\end{aligned}\\right.$"},
        MathObjectCase{"SizedDelimitersStyleSwitchesAndColon",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "$f\\colon A\\to B, \\Bigl(\\displaystyle\\sum_i x_i\\Bigr)^2 \\bigl\\{ y \\bigr\\}$\n"
                       "\\end{document}\n",
                       "$f\\RAWTEX{7}{\\colon }A\\rightarrow B,\\RAWTEX{6}{\\Bigl(}\\MATHSTYLE{1}{\\displaystyle}\\sum_{i}x_{i}"
                       "\\RAWTEX{6}{\\Bigr)}^{2}\\RAWTEX{7}{\\bigl\\{}y\\RAWTEX{7}{\\bigr\\}}$",
                       "MATH(WORD TEXBUTTON WORD SPECCHAR:8594 WORD SPECCHAR:44 TEXBUTTON STYLESWITCH OPERATOR WORD SCRIPT TEXBUTTON "
                       "SCRIPT TEXBUTTON WORD TEXBUTTON) SPACE", "$f\\colon A\\rightarrow B,\\Bigl(\\displaystyle\\sum_{i}x_{i}\\Bigr)^{2}\\bigl\\{y\\bigr\\}$"},
        // An old font switch that opens a group or argument sets the rest of it in its math alphabet, as the run of
        // that alphabet does; elsewhere it is a raw field.
        MathObjectCase{"GroupsAndOldFontSwitches", "${\\cal A}+{}^{14}C+{ x }+x_{\\rm max}+{a\\bf b}$",
                       "$\\QTR{mathcal}{A}+\\RAWTEX{2}{{}}^{14}C+\\RAWTEX{1}{{}x\\RAWTEX{1}{}}+x_{\\QTR{mathrm}{max}}+"
                       "\\RAWTEX{1}{{}a\\RAWTEX{4}{\\bf }b\\RAWTEX{1}{}}$",
                       "MATH(TAGDRUN(WORD) SPECCHAR:43 TEXBUTTON SCRIPT WORD SPECCHAR:43 TEXBUTTON WORD TEXBUTTON SPECCHAR:43 "
                       "WORD SCRIPT SPECCHAR:43 TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\mathcal{A}+{}^{14}C+{x}+x_{\\mathrm{max}}+{a\\bf b}$"},
        // Text in math holds math and raw fields of its own; a word whose arguments are math keeps itself and what
        // stands between its arguments raw, and the math in them is objects.
        MathObjectCase{"TextHoldingMathAndWordsOfMathArguments",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "$x\\text{ for $y>0$ \\ensuremath{z}} = \\cfrac{1}{1+\\cfrac[l]{1}{z}} + \\phantom{q} + "
                       "\\sum_{\\substack{i<n\\\\ j}} \\boxed{ a } \\xrightarrow[T]{n} \\mathnormal{v}$\n\\end{document}\n",
                       "$x\\text{ for $y>0$ \\RAWTEX{14}{\\ensuremath{z}}}=\\RAWTEX{7}{\\cfrac{}1\\RAWTEX{2}{}{}1+"
                       "\\RAWTEX{10}{\\cfrac[l]{}1\\RAWTEX{2}{}{}z\\RAWTEX{1}{}}\\RAWTEX{1}{}}+\\RAWTEX{9}{\\phantom{}q"
                       "\\RAWTEX{1}{}}+\\sum_{\\RAWTEX{10}{\\substack{}i<n\\RAWTEX{2}{\\\\}j\\RAWTEX{1}{}}}"
                       "\\RAWTEX{7}{\\boxed{}a\\RAWTEX{1}{}}\\RAWTEX{16}{\\xrightarrow[T]{}n\\RAWTEX{1}{}}\\QTR{mathnormal}{v}$",
                       "MATH(WORD TEXT(SPACE WORD SPACE MATH(WORD SPECCHAR:62 WORD) SPACE TEXBUTTON) SPECCHAR:61 TEXBUTTON "
                       "WORD TEXBUTTON WORD SPECCHAR:43 TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON SPECCHAR:43 "
                       "TEXBUTTON WORD TEXBUTTON SPECCHAR:43 OPERATOR TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON TAGDRUN(WORD)) "
                       "SPACE",
                       "$x\\text{ for $y>0$ \\ensuremath{z}}=\\cfrac{1}{1+\\cfrac[l]{1}{z}}+\\phantom{q}+"
                       "\\sum_{\\substack{i<n\\\\j}}\\boxed{a}\\xrightarrow[T]{n}\\mathnormal{v}$"},
        // amsmath's general fraction is the objects' fraction of its bar, delimiters and size, written back as it;
        // in a script style, or as LaTeX's plain fraction, which the objects would write otherwise, it is none.
        MathObjectCase{"GeneralFractions",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
                       "$\\genfrac{[}{]}{0pt}{}{n}{k} \\genfrac{}{}{2pt}{0}{a}{b} \\genfrac{(}{|}{}{1}xy \\genfrac{\\langle}{\\}}{}{}{c}{d} "
                       "\\genfrac{}{}{}{}{p}{q} \\genfrac{}{}{}{2}{u}{v}$\n\\end{document}\n",
                       "$\\ATOPWITHDELIMS{[}{]}{n}{k}\\DISPLAYABOVE{2pt}{a}{b}\\TEXTOVERWITHDELIMS{(}{|}{x}{y}"
                       "\\OVERWITHDELIMS{\\langle }{\\}}{c}{d}\\RAWTEX{17}{\\genfrac{}{}{}{}{}p\\RAWTEX{2}{}{}q\\RAWTEX{1}{}}"
                       "\\RAWTEX{18}{\\genfrac{}{}{}{2}{}u\\RAWTEX{2}{}{}v\\RAWTEX{1}{}}$",
                       "MATH(FRACTION FRACTION FRACTION FRACTION TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON "
                       "WORD TEXBUTTON) SPACE",
                       "$\\genfrac{[}{]}{0pt}{}{n}{k}\\genfrac{}{}{2pt}{0}{a}{b}\\genfrac{(}{|}{}{1}{x}{y}"
                       "\\genfrac{\\langle}{\\}}{}{}{c}{d}\\genfrac{}{}{}{}{p}{q}\\genfrac{}{}{}{2}{u}{v}$"}),
    MathObjectName);

} // namespace
