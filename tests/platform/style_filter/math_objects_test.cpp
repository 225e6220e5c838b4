#include "filter_fixture.h"
#include "filter_writing.h"
#include "math_object_case.h"
#include "source_case.h"
#include "typesetting.h"

#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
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
        "$\\bar{x}\\ge 0$ $\\hat w+\\tilde{A}$ $\\hat{i}+\\vec j_1$ $\\hat{xy} + \\vec v + \\tilde{\\alpha}$ "
        "$\\lim_{h\\to 0} f$ $p \\iff q$\n"
        "$A\\backslash B \\not\\in C$ $a\\,b\\:c\\;d\\!e\\quad f\\hspace{1em}g$ $\\sum\\limits_{i} x_i "
        "\\operatorname{rank} A$\n"
        "$\\mathcal{F}\\subset\\mathbb{R}$ $x \\text{ if } y$ $x_{\\textrm{max}} = \\textbf{b}$ $\\sqrt[3]{8}$ "
        "$y\\sqrt[]{x}z$\n"
        "$\\Gamma\\vdash_\\mathrm{L}^\\mathcal A T_\\text{eff}$ $a\\\nb$\n"
        "$\\left\\langle x \\middle| y\\right\\rangle\\left\\{a\\right.$ $\\left\\lvert x\\right\\rVert$ $\\left< "
        "x\\right>$ $y\\mbox{ for } z\\ w$ $\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}$\n"
        "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$\n"
        "$\\genfrac{(}{|}{}{1}{x}{y}\\genfrac{}{}{2pt}{0}{a}{b}\\genfrac{\\langle}{\\}}{0pt}{}{c}{d}$ ${\\cal "
        "A}+x_{\\rm max}$ "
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
        "$\\genfrac{[}{]}{0pt}{}{n}{k}\\phantom{q}|$ $\\cfrac[l]{1}{2+x} \\sum_{\\substack{i<n\\\\ j}} \\boxed{a} "
        "\\xrightarrow[T]{n} \\mathnormal{v} \\mathop{x}\\nolimits^2$\n"
        "$E = m c^2$, $a=~b\\raisebox{1pt}{b c}\\rule{1pt}{2pt}$, $\\overset{\\circ}\\to W$ $f^\\prime a^\\dagger$\n"
        "$x+\\begin{pmatrix} a & b \\\\ \\hdotsfor{2} \\end{pmatrix}$ $a\\hbox to 3em{b = c}d \\hskip 1em plus 1pt e$ "
        "$x^\\relax 2$\n"
        "\\[ \\begin{gathered} u \\\\ v+w \\end{gathered} \\quad \\begin{alignedat}{2} p &= q & r &= s "
        "\\end{alignedat} \\]\n"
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
                       "MATH(DECOR SPECCHAR:43 DECOR SPECCHAR:43 DECOR) SPACE",
                       "$\\hat{xy}+\\vec{v}+\\tilde{\\alpha}$"},
        MathObjectCase{"WideDecorationsAboveAndBelow",
                       "$\\overline{AB}\\widehat{xyz}\\overbrace{a+b}^{n}\\underline{u}$",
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
        MathObjectCase{
            "SymbolsOfAmssymbAndDelimitersByTheirNames",
            "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow\\lgroup d\\rgroup\\nsubseteq e\\restriction_x$",
            "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow \\lgroup d\\rgroup \\nsubseteq e\\upharpoonright "
            "_{x}$",
            "MATH(WORD SPECCHAR:8862 WORD SPECCHAR:8882 WORD SPECCHAR:8608 SPECCHAR:10222 WORD SPECCHAR:10223 "
            "SPECCHAR:8840 WORD SPECCHAR:8638 SCRIPT) SPACE",
            "$a\\boxplus b\\vartriangleleft c\\twoheadrightarrow \\lgroup d\\rgroup \\nsubseteq e\\upharpoonright "
            "_{x}$"},
        MathObjectCase{"FractionsBinomialsAndLabels", "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$",
                       "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$",
                       "MATH(FRACTION FRACTION LABEL LABEL) SPACE",
                       "$\\dfrac{a}{b}\\tbinom{n}{k}\\overset{!}{=}\\underset{i}{x}$"},
        MathObjectCase{"UnbracedArgumentsAreBraced", "$\\frac12+x^*\\sqrt2\\mathbf A$",
                       "$\\frac{1}{2}+x^{*}\\sqrt{2}\\QTR{mathbf}{A}$",
                       "MATH(FRACTION SPECCHAR:43 WORD SCRIPT RADICAL TAGDRUN(WORD)) SPACE",
                       "$\\frac{1}{2}+x^{*}\\sqrt{2}\\mathbf{A}$"},
        MathObjectCase{"OperatorLimitsAndOperatorNames", "$\\sum\\limits_{i} x_i \\operatorname{rank} A$",
                       "$\\sum\\limits_{i}x_{i}\\func{rank}A$", "MATH(OPERATOR WORD SCRIPT FUNCTION WORD) SPACE",
                       "$\\sum\\limits_{i}x_{i}\\operatorname{rank}A$"},
        MathObjectCase{"AlphabetsAreTaggedRuns", "$\\mathcal{F}\\subset\\mathbb{R}$",
                       "$\\QTR{mathcal}{F}\\subset \\QTR{mathbb}{R}$",
                       "MATH(TAGDRUN(WORD) SPECCHAR:8834 TAGDRUN(WORD)) SPACE", "$\\mathcal{F}\\subset \\mathbb{R}$"},
        MathObjectCase{"TextInMathKeepsItsSpaces", "$x \\text{ if } y$", "$x\\text{ if }y$",
                       "MATH(WORD TEXT(SPACE WORD SPACE) WORD) SPACE", "$x\\text{ if }y$"},
        // With amsmath a text command typesets in math as "\\text" holding it.
        MathObjectCase{"TextCommandsWithAmsmath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x_{\\textrm{max}} = "
                       "\\textbf{b}$\n\\end{document}\n",
                       "$x_{\\text{\\QTR{textrm}{max}}}=\\text{\\QTR{textbf}{b}}$",
                       "MATH(WORD SCRIPT SPECCHAR:61 TEXT(TAGDRUN(WORD))) SPACE", "$x_{\\textrm{max}}=\\textbf{b}$"},
        // "\\mbox" is "\\text" where the style is the math's own; in a script it keeps its size, and stays raw.
        MathObjectCase{"BoxAtTheMathsOwnLevelWithAmsmath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x \\mbox{ if } y$\n"
                       "\\end{document}\n",
                       "$x\\text{ if }y$", "MATH(WORD TEXT(SPACE WORD SPACE) WORD) SPACE", "$x\\text{ if }y$"},
        // amsmath's interjection between the lines of an alignment opens its line as text, written back there.
        MathObjectCase{
            "InterjectionOpensItsLineAsText",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
            "\\begin{align*}a&=b\\\\ \\intertext{so $c$ \\endgraf is} c&={\\mbox{d}}\\end{align*}\n\\end{document}\n",
            "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{\\text{\\QTR{intertext}{so "
            "$c$ "
            "\\RAWTEX{8}{\\endgraf} is}}c&=\\RAWTEX{1}{{}\\text{d}\\RAWTEX{1}{}}}}{1}{}{}{}}",
            "DISPLAY SPACE", "a&=b \\\\\n\\intertext{so $c$ \\endgraf is}c&={\\text{d}}"},
        // What the objects cannot hold of text in math is a raw field of the math, which is objects around it.
        MathObjectCase{"BoxInAScriptIsARawFieldOfTheMath",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n$x_{\\mbox{a}}$\n"
                       "\\end{document}\n",
                       "$x_{\\RAWTEX{8}{\\mbox{a}}}$", "MATH(WORD SCRIPT) SPACE", "$x_{\\mbox{a}}$"},
        // Without amsmath a text command or box keeps its size in a script, where the text run shrinks; at the math's
        // own level it is a text run holding its tagged run, which is written back as it was.
        MathObjectCase{"TextCommandsWithoutAmsmathAreRawFieldsOfTheMath", "$x_{\\textbf{b}}$",
                       "$x_{\\RAWTEX{10}{\\textbf{b}}}$", "MATH(WORD SCRIPT) SPACE", "$x_{\\textbf{b}}$"},
        MathObjectCase{
            "TextCommandsAndBoxesWithoutAmsmathAtTheMathsOwnLevel",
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
        MathObjectCase{"AmsmathDotsWithoutAmsmathAreARawFieldOfTheMath", "$a,\\dotsc,b$", "$a,\\RAWTEX{6}{\\dotsc},b$",
                       "MATH(WORD SPECCHAR:44 TEXBUTTON SPECCHAR:44 WORD) SPACE", "$a,\\dotsc,b$"},
        // The bm package's bold is a run of its own tag, written back as it was read.
        MathObjectCase{"BoldOfTheBmPackage",
                       "\\documentclass{article}\n\\usepackage{bm}\n\\begin{document}\n$\\bm{x}+\\bm {\\alpha}$\n"
                       "\\end{document}\n",
                       "$\\QTR{bm}{x}+\\QTR{bm}{\\alpha }$", "MATH(TAGDRUN(WORD) SPECCHAR:43 TAGDRUN(WORD)) SPACE",
                       "$\\bm{x}+\\bm{\\alpha }$"},
        MathObjectCase{"BoldOfTheBmPackageWithoutItStaysRaw", "$\\bm{x}$", "\\RAWTEX{8}{$\\bm{x}$}", "TEXBUTTON SPACE",
                       "$\\bm{x}$"},
        // A class that loads bm itself gives its bold.
        MathObjectCase{"BoldOfTheBmPackageThatTheClassLoads",
                       "\\documentclass[final]{asmejour}\n\\begin{document}\n$\\bm{x}$\n\\end{document}\n",
                       "$\\QTR{bm}{x}$", "MATH(TAGDRUN(WORD)) SPACE", "$\\bm{x}$"},
        // A command the document defines keeps its own meaning.
        // A command the document defines is a raw field with the arguments its definition takes; the math around
        // it is objects. After a word without arguments the blank stays in the field, before the letter it parts.
        // A word the document defines keeps its name and the braces of its arguments raw; the arguments its definition
        // sets as math are math.
        MathObjectCase{
            "CommandsTheDocumentDefinesKeepTheirNamesRaw",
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
                       "$\\RAWTEX{5}{\\abs{}z\\RAWTEX{1}{}}>1$",
                       "MATH(TEXBUTTON WORD TEXBUTTON SPECCHAR:62 WORD) SPACE", "$\\abs{z}>1$"},
        // A line break's space after its line is the line's.
        MathObjectCase{
            "SpacedLineBreaksBetweenDisplayLines", "\\begin{align*} a&=b \\\\[2pt] c&=d \\\\[3mm] e&=f \\end{align*}",
            "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{[2pt]}\\DISPLAYLINE{\\CELL{c&=d}}{1}{}{}{[3mm]}"
            "\\DISPLAYLINE{\\CELL{e&=f}}{1}{}{}{}}",
            "DISPLAY SPACE", "a&=b \\\\[2pt]\nc&=d \\\\[3mm]\ne&=f"},
        // An alignment of several column pairs has a cell for each pair; a line of fewer pairs ends in empty cells,
        // which are written as the marks they stand for. The keys of any cell are its line's.
        MathObjectCase{"AlignmentOfSeveralColumnPairs",
                       "\\begin{align} a&=b & c&=d \\label{k} \\\\ e&=f \\end{align}",
                       "\\DISPLAY{2}{2}{}{}{\\DISPLAYLINE{\\CELL{a&=b}\\CELL{c&=d}}{1}{}{k}{}"
                       "\\DISPLAYLINE{\\CELL{e&=f}\\CELL{&}}{1}{}{}{}}",
                       "DISPLAY SPACE",
                       "\\begin{align}\na&=b & c&=d\\label{k} \\\\\ne&=f & &\n\\end{align}",
                       {"7 k"}},
        MathObjectCase{"FullWidthAlignmentWithTextInItsSecondPair",
                       "\\begin{flalign*} x&=1 && \\text{by } y \\end{flalign*}",
                       "\\DISPLAY{9}{2}{}{}{\\DISPLAYLINE{\\CELL{x&=1}\\CELL{&\\text{by }y}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{flalign*}\nx&=1 & &\\text{by }y\n\\end{flalign*}"},
        // An unnumbered alignat holds its count of column pairs as the display's columns.
        MathObjectCase{
            "AlignmentOfCountedColumnPairs", "\\begin{alignat*}{3} a&=b &\\quad c&=d \\\\ e&=f \\end{alignat*}",
            "\\DISPLAY{12}{3}{}{}{\\DISPLAYLINE{\\CELL{a&=b}\\CELL{\\quad c&=d}\\CELL{&}}{1}{}{}{}"
            "\\DISPLAYLINE{\\CELL{e&=f}\\CELL{&}\\CELL{&}}{1}{}{}{}}",
            "DISPLAY SPACE", "\\begin{alignat*}{3}\na&=b & \\quad c&=d & & \\\\\ne&=f & & & &\n\\end{alignat*}"},
        // Primes are the objects' superscript of primes, as typing an apostrophe in math makes it and as they write
        // it, however the source writes them: apostrophes (with a superscript right after them, which TeX takes into
        // theirs), "\\prime" unbraced or in a group, apostrophes in a group. A save writes a superscript of primes
        // alone as apostrophes, the primes that open another as LaTeX's.
        MathObjectCase{"PrimeWordsInASuperscript", "$y^{\\prime }=y^\\prime+y^{\\prime\\prime}$",
                       "$y^{'}=y^{'}+y^{''}$",
                       "MATH(WORD SCRIPT SPECCHAR:61 WORD SCRIPT SPECCHAR:43 WORD SCRIPT) SPACE", "$y'=y'+y''$"},
        MathObjectCase{
            "ApostrophesAreASuperscriptOfPrimes", "$y'=y$ $y''+f'(x)+g'^2_1+\\left( a\\right)'$",
            "$y^{'}=y$ $y^{''}+f^{'}(x)+g^{'2}_{1}+\\left(a\\right)^{'}$",
            "MATH(WORD SCRIPT SPECCHAR:61 WORD) SPACE MATH(WORD SCRIPT SPECCHAR:43 WORD SCRIPT SPECCHAR:40 WORD "
            "SPECCHAR:41 SPECCHAR:43 WORD SCRIPT SPECCHAR:43 FENCE SCRIPT) SPACE",
            "$y'=y$ $y''+f'(x)+g^{\\prime 2}_{1}+\\left(a\\right)'$"},
        MathObjectCase{"PrimesOpeningASuperscriptGroup", "$y^{ \\prime ' x}+y^{'}+z^{\\prime 2}$",
                       "$y^{''x}+y^{'}+z^{'2}$",
                       "MATH(WORD SCRIPT SPECCHAR:43 WORD SCRIPT SPECCHAR:43 WORD SCRIPT) SPACE",
                       "$y^{\\prime \\prime x}+y'+z^{\\prime 2}$"},
        MathObjectCase{
            "MathSpaces", "$a\\,b\\:c\\;d\\!e\\quad f\\hspace{1em}g\\ h$",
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
        MathObjectCase{"CasesInADisplay", "\\[ |x| = \\begin{cases} x & x \\ge 0 \\\\ -x & x < 0 \\end{cases} \\]",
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
        MathObjectCase{
            "ArrayWithTextsBeforeItsColumnsAWidthAndARowSpace",
            "$\\begin{array}{@{}r@{.}l|p{2cm}} 3 & 14 & x \\\\[2pt] 2 & 7 & y \\end{array}$",
            "$\\MATRIX{3,2}{c}\\VR{,@{},r,,,}{,@{.},l,,,}{1,,,p{2cm},,}{,,,,,}\\HR{,[2pt],}\\CELL{3}\\CELL{14}"
            "\\CELL{x}\\CELL{2}\\CELL{7}\\CELL{y}$",
            "MATH(MATRIX) SPACE", "$\\begin{array}{@{}r@{.}l|p{2cm}}3 & 14 & x \\\\[2pt] 2 & 7 & y\\end{array}$"},
        MathObjectCase{"ArrayWithColumnsTheObjectsCannotHoldIsAFrame", "$\\begin{array}{c@{}}x\\end{array}$",
                       "$\\RAWTEX{19}{\\begin{array}{c@{}}}x\\RAWTEX{11}{\\end{array}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON) SPACE", "$\\begin{array}{c@{}}x\\end{array}$"},
        MathObjectCase{"MathEnvironmentIsAMathRun", "\\begin{math} x^2 \\end{math}", "$x^{2}$",
                       "MATH(WORD SCRIPT) SPACE", "$x^{2}$"},
        // "displaymath" is what "\[" begins: the save writes it so.
        MathObjectCase{"DisplaymathIsTheUnnumberedEquation", "\\begin{displaymath} x^2 \\end{displaymath}",
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x^{2}}}{1}{}{}{}}", "DISPLAY SPACE",
                       "\\[\nx^{2}\n\\]"},
        MathObjectCase{"AmsmathArrowsBetweenThickSpaces", "$p \\iff q$", "$p\\;\\Longleftrightarrow \\;q$",
                       "MATH(WORD SPACE SPECCHAR:10234 SPACE WORD) SPACE", "$p\\;\\Longleftrightarrow \\;q$"},
        // What no object holds but whose arguments are known is a raw field of the math, which stays objects.
        MathObjectCase{
            "SplitInAnEquationKeepsItsFrameRaw",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n\\begin{equation}\n"
            "\\begin{split} a &= b+c \\\\\n  &= d\n\\end{split}\\label{s}\n\\end{equation}\n\\end{document}\n",
            "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b+c\\RAWTEX{2}{\\\\}"
            "\\RAWTEX{1}{&}=d\\RAWTEX{11}{\\end{split}}}}{1}{}{s}{}}",
            "DISPLAY SPACE",
            "\\begin{split}a&=b+c\\\\&=d\\end{split}\\label{s}",
            {"7 s"}},
        MathObjectCase{"ALabelInASplitIsTheLinesKey",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n\\begin{equation}"
                       "\\begin{split} a &= b \\label{t}\\end{split}\\end{equation}\n\\end{document}\n",
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b"
                       "\\RAWTEX{11}{\\end{split}}}}{1}{}{t}{}}",
                       "DISPLAY SPACE",
                       "\\begin{split}a&=b\\end{split}\\label{t}",
                       {"7 t"}},
        MathObjectCase{
            "AlignedWithItsOptionAndASpacedLineBreak",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
            "$\\left\\{\\begin{aligned}[t] x &= 1 \\\\[2pt] y &= 2\\end{aligned}\\right.$\n\\end{document}\n",
            "$\\left\\{\\RAWTEX{18}{\\begin{aligned}[t]}x\\RAWTEX{1}{&}=1\\RAWTEX{7}{\\\\[2pt]}y\\RAWTEX{1}{&}=2"
            "\\RAWTEX{13}{\\end{aligned}}\\right.$",
            "MATH(FENCE) SPACE", "$\\left\\{\\begin{aligned}[t]x&=1\\\\[2pt]y&=2\\end{aligned}\\right.$"},
        MathObjectCase{
            "SizedDelimitersStyleSwitchesAndColon",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
            "$f\\colon A\\to B, \\Bigl(\\displaystyle\\sum_i x_i\\Bigr)^2 \\bigl\\{ y \\bigr\\}$\n"
            "\\end{document}\n",
            "$f\\RAWTEX{7}{\\colon }A\\rightarrow B,\\RAWTEX{6}{\\Bigl(}\\MATHSTYLE{1}{\\displaystyle}\\sum_{i}x_{i}"
            "\\RAWTEX{6}{\\Bigr)}^{2}\\RAWTEX{7}{\\bigl\\{}y\\RAWTEX{7}{\\bigr\\}}$",
            "MATH(WORD TEXBUTTON WORD SPECCHAR:8594 WORD SPECCHAR:44 TEXBUTTON STYLESWITCH OPERATOR WORD SCRIPT "
            "TEXBUTTON "
            "SCRIPT TEXBUTTON WORD TEXBUTTON) SPACE",
            "$f\\colon A\\rightarrow B,\\Bigl(\\displaystyle\\sum_{i}x_{i}\\Bigr)^{2}\\bigl\\{y\\bigr\\}$"},
        // An old font switch that opens a group or argument sets the rest of it in its math alphabet, as the run of
        // that alphabet does; elsewhere it is a raw field.
        MathObjectCase{
            "GroupsAndOldFontSwitches", "${\\cal A}+{}^{14}C+{ x }+x_{\\rm max}+{a\\bf b}$",
            "$\\QTR{mathcal}{A}+\\RAWTEX{2}{{}}^{14}C+\\RAWTEX{1}{{}x\\RAWTEX{1}{}}+x_{\\QTR{mathrm}{max}}+"
            "\\RAWTEX{1}{{}a\\RAWTEX{4}{\\bf }b\\RAWTEX{1}{}}$",
            "MATH(TAGDRUN(WORD) SPECCHAR:43 TEXBUTTON SCRIPT WORD SPECCHAR:43 TEXBUTTON WORD TEXBUTTON SPECCHAR:43 "
            "WORD SCRIPT SPECCHAR:43 TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON) SPACE",
            "$\\mathcal{A}+{}^{14}C+{x}+x_{\\mathrm{max}}+{a\\bf b}$"},
        // Text in math holds math and raw fields of its own; a word whose arguments are math keeps itself and what
        // stands between its arguments raw, and the math in them is objects.
        MathObjectCase{
            "TextHoldingMathAndWordsOfMathArguments",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
            "$x\\text{ for $y>0$ \\ensuremath{z}} = \\cfrac{1}{1+\\cfrac[l]{1}{z}} + \\phantom{q} + "
            "\\sum_{\\substack{i<n\\\\ j}} \\boxed{ a } \\xrightarrow[T]{n} \\mathnormal{v}$\n\\end{document}\n",
            "$x\\text{ for $y>0$ \\RAWTEX{14}{\\ensuremath{z}}}=\\RAWTEX{7}{\\cfrac{}1\\RAWTEX{2}{}{}1+"
            "\\RAWTEX{10}{\\cfrac[l]{}1\\RAWTEX{2}{}{}z\\RAWTEX{1}{}}\\RAWTEX{1}{}}+\\RAWTEX{9}{\\phantom{}q"
            "\\RAWTEX{1}{}}+\\sum_{\\RAWTEX{10}{\\substack{}i<n\\RAWTEX{2}{\\\\}j\\RAWTEX{1}{}}}"
            "\\RAWTEX{7}{\\boxed{}a\\RAWTEX{1}{}}\\RAWTEX{16}{\\xrightarrow[T]{}n\\RAWTEX{1}{}}\\QTR{mathnormal}{v}$",
            "MATH(WORD TEXT(SPACE WORD SPACE MATH(WORD SPECCHAR:62 WORD) SPACE TEXBUTTON) SPECCHAR:61 TEXBUTTON "
            "WORD TEXBUTTON WORD SPECCHAR:43 TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON SPECCHAR:43 "
            "TEXBUTTON WORD TEXBUTTON SPECCHAR:43 OPERATOR TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON "
            "TAGDRUN(WORD)) "
            "SPACE",
            "$x\\text{ for $y>0$ \\ensuremath{z}}=\\cfrac{1}{1+\\cfrac[l]{1}{z}}+\\phantom{q}+"
            "\\sum_{\\substack{i<n\\\\j}}\\boxed{a}\\xrightarrow[T]{n}\\mathnormal{v}$"},
        // amsmath's general fraction is the objects' fraction of its bar, delimiters and size, written back as it;
        // in a script style, or as LaTeX's plain fraction, which the objects would write otherwise, it is none.
        MathObjectCase{
            "GeneralFractions",
            "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
            "$\\genfrac{[}{]}{0pt}{}{n}{k} \\genfrac{}{}{2pt}{0}{a}{b} \\genfrac{(}{|}{}{1}xy "
            "\\genfrac{\\langle}{\\}}{}{}{c}{d} "
            "\\genfrac{}{}{}{}{p}{q} \\genfrac{}{}{}{2}{u}{v}$\n\\end{document}\n",
            "$\\ATOPWITHDELIMS{[}{]}{n}{k}\\DISPLAYABOVE{2pt}{a}{b}\\TEXTOVERWITHDELIMS{(}{|}{x}{y}"
            "\\OVERWITHDELIMS{\\langle }{\\}}{c}{d}\\RAWTEX{17}{\\genfrac{}{}{}{}{}p\\RAWTEX{2}{}{}q\\RAWTEX{1}{}}"
            "\\RAWTEX{18}{\\genfrac{}{}{}{2}{}u\\RAWTEX{2}{}{}v\\RAWTEX{1}{}}$",
            "MATH(FRACTION FRACTION FRACTION FRACTION TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON "
            "WORD TEXBUTTON) SPACE",
            "$\\genfrac{[}{]}{0pt}{}{n}{k}\\genfrac{}{}{2pt}{0}{a}{b}\\genfrac{(}{|}{}{1}{x}{y}"
            "\\genfrac{\\langle}{\\}}{}{}{c}{d}\\genfrac{}{}{}{}{p}{q}\\genfrac{}{}{}{2}{u}{v}$"}),
    MathObjectName);

// Math in the objects: inline math as math runs, displays as display objects of the type of their environment, and
// what has no form there kept raw.
INSTANTIATE_TEST_SUITE_P(
    Math, SourceCases,
    ::testing::Values(
        SourceCase{"InlineMathLosesItsBlanks", "a $x + y_i^2$ b", {kPlain + "a $x+y_{i}^{2}$ b"}},
        SourceCase{"ParenthesisMathIsAMathRun", "\\(a=b\\)", {kPlain + "$a=b$"}},
        SourceCase{"CharacterWordsEndInOneBlank",
                   "$\\alpha+\\beta\\leq\\gamma$",
                   {kPlain + "$\\alpha +\\beta \\leq \\gamma $"}},
        SourceCase{"SpacingAndScriptsKeepTheirForm",
                   "$a\\,b^{\\alpha}_{x+1}\\quad c$",
                   {kPlain + "$a\\,b^{\\alpha }_{x+1}\\quad c$"}},
        // The dialect's own one-letter words, a document's definitions and unknown words are kept as written.
        SourceCase{"DocumentWordsAreKeptRaw",
                   "$T(\\B)$ and $\\D x$ and $\\mymacro$",
                   {kPlain + "$T(\\RAWTEX{2}{\\B})$ and $\\RAWTEX{3}{\\D }x$ and $\\RAWTEX{8}{\\mymacro}$"}},
        // LaTeX gives no control symbol of a digit: one is a package's word, kept as written.
        SourceCase{"ControlSymbolsOfDigitsAreKeptRaw",
                   "$\\1_A+\\2 x$",
                   {kPlain + "$\\RAWTEX{2}{\\1}_{A}+\\RAWTEX{3}{\\2 }x$"}},
        // A word the document defines keeps its own meaning, even where the objects have one of that name.
        SourceCase{"WordsTheDocumentDefinesAreKeptRaw",
                   "\\newcommand{\\alpha}{a}\\def\\beta{b}\n\\begin{document}$\\alpha+\\beta+\\gamma$\\end{document}",
                   {kPlain + "$\\RAWTEX{6}{\\alpha}+\\RAWTEX{5}{\\beta}+\\gamma $"}},
        SourceCase{"CharactersThatMathShowsAsAsciiAreKeptRaw", "$\\ast$", {kPlain + "$\\RAWTEX{4}{\\ast}$"}},
        // A character beyond ASCII that the objects hold no form for is a raw field of its bytes in the math.
        SourceCase{"CharactersWithoutAFormAreRawFields",
                   "$a₀=⟦b⟧$",
                   {kPlain + "$a\\RAWTEX{3}{₀}=\\RAWTEX{3}{⟦}b\\RAWTEX{3}{⟧}$"}},
        // The objects' own code of a private symbol, as they write it, is no LaTeX: it comes back raw, not as the
        // symbol.
        SourceCase{"APrivateSymbolsOwnCodeIsKeptRaw", "$\\U{e000} $", {kPlain + "$\\RAWTEX{8}{\\U{e000}}$"}},
        // A bracket after a word, which the objects would write as a word of its own, is a raw field.
        SourceCase{"ABracketAfterAWordIsARawField", "$x\\in[0,1]$", {kPlain + "$x\\in \\RAWTEX{1}{[}0,1]$"}},
        // So is a star after a word, which they would write braced, so that it makes no starred form: the word's star
        // where a package gives it one.
        SourceCase{"AStarAfterAWordIsARawField",
                   "$a\\subset* b + c \\exists *$",
                   {kPlain + "$a\\subset \\RAWTEX{1}{*}b+c\\exists \\RAWTEX{1}{*}$"}},
        SourceCase{"AnUnclosedDollarIsKeptRaw", "a $ b", {kPlain + "a \\RAWTEX{1}{$} b"}},
        SourceCase{"MathInAGroupOfADisplayIsTheGroups",
                   "$$a\\hbox{ $b$ }$$ then text",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{a\\RAWTEX{8}{\\hbox{ $}b\\RAWTEX{3}{$ "
                             "}}}}{1}{}{}{}} then text"}},
        SourceCase{"AnUnclosedDisplayOpensNoInlineMath", "a $$ b $c$", {kPlain + "a \\RAWTEX{2}{$$} b $c$"}},
        // The break the program writes into its answers is the objects' own.
        SourceCase{"AnAllowedBreakIsTheObjects", "$\\det A =\\allowbreak -2$", {kPlain + "$\\det A=\\allowbreak -2$"}},
        // A character of the file's encoding is the character the objects hold: by its code, or by its word where
        // they write that in math.
        SourceCase{"CharactersBeyondAsciiInMathAreTheirCharacters",
                   "$x≤y$, $α→β$, $a×b±c$, $μ°$",
                   {kPlain + "$x\\leq y$, $\\alpha \\rightarrow \\beta $, $a\\times b\\pm c$, $\\mu \\U{b0}$"}},
        // A tie is a raw field of the math; the math around it stays objects.
        SourceCase{"TiesInMathAreRawFields", "$a=~b~~c$", {kPlain + "$a=\\RAWTEX{1}{~}b\\RAWTEX{2}{~~}c$"}},
        SourceCase{"TiesApartByBlanksAreOneField",
                   "\\[~ ~\\]",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{3}{~ ~}}}{1}{}{}{}}"}},
        // A package's word keeps its star, options and braced groups (which may hold text) in its raw field, and
        // what follows it keeps its tokens; the math around it is objects.
        SourceCase{"UnbracedSymbolsTheObjectsDoNotHoldAreRawFieldsInBraces",
                   "$f^\\ast + a^ \\dagger_x$",
                   {kPlain + "$f^{\\RAWTEX{4}{\\ast}}+a^{\\RAWTEX{7}{\\dagger}}_{x}$"}},
        SourceCase{"UnbracedSymbolsOfAmsmathAreRawFieldsInBraces",
                   "$\\boldsymbol\\varOmega+x^\\lbrack$",
                   {kPlain + "$\\QTR{boldsymbol}{\\RAWTEX{9}{\\varOmega}}+x^{\\RAWTEX{7}{\\lbrack}}$"}},
        // A word TeX takes unbraced as a script, which braces could change, is a raw field with the script's mark.
        SourceCase{"UnbracedWordsAsScriptsAreRawFieldsWithTheirMark",
                   "\\newcommand\\std{\\circ}\n\\begin{document}$H^\\std_i + x_ \\foo{a} y$\\end{document}",
                   {kPlain + "$H\\RAWTEX{5}{^\\std}_{i}+x\\RAWTEX{9}{_ \\foo{a}}y$"}},
        // TeX takes a letter, digit or word unbraced as a document word's argument: its field holds it, and the
        // blanks after a word there.
        SourceCase{"UnbracedArgumentsOfADocumentWordAreInItsField",
                   "\\newcommand{\\Cw}[1]{{\\hat C_#1}}\\def\\kb#1#2{#1#2}\n"
                   "\\begin{document}$\\Cw1=\\Cw\\alpha x+\\kb 0 1$\\end{document}",
                   {kPlain + "$\\RAWTEX{4}{\\Cw1}=\\RAWTEX{10}{\\Cw\\alpha }x+\\RAWTEX{7}{\\kb 0 1}$"}},
        // A package's environment whose cells are math is a frame of raw fields around them; one whose content is
        // no math is a raw field of the math around it.
        SourceCase{"PackageEnvironmentsInMathAreFramesAroundTheirCells",
                   "$\\left(\\begin{NiceMatrix}a & b\\end{NiceMatrix}\\right)+x$",
                   {kPlain + "$\\left(\\RAWTEX{18}{\\begin{NiceMatrix}}a\\RAWTEX{1}{&}b\\RAWTEX{16}{\\end{NiceMatrix}}"
                             "\\right)+x$"}},
        SourceCase{"EnvironmentsInMathOfOtherContentAreRawFieldsOfTheirOwn",
                   "$x+\\begin{tikzpicture}\\draw (0,0) -- (1,1);\\end{tikzpicture}$",
                   {kPlain + "$x+\\RAWTEX{57}{\\begin{tikzpicture}\\draw (0,0) -- (1,1);\\end{tikzpicture}}$"}},
        // Text in math holds text's characters, and is written so.
        SourceCase{"AccentedLettersInTextInMath", "$x\\text{contrário}$", {kPlain + "$x\\text{contr\\U{e1}rio}$"}},
        SourceCase{"PackageWordsInMathAreRawFieldsOfTheirOwn",
                   "$\\pdv[order={2}]{f}{x} + \\unit[5]{cm} = \\diffp Fx + \\verb|\\x|$",
                   {kPlain +
                    "$\\RAWTEX{21}{\\pdv[order={2}]{f}{x}}+\\RAWTEX{12}{\\unit[5]{cm}}=\\RAWTEX{7}{\\diffp }Fx+"
                    "\\RAWTEX{9}{\\verb|\\x|}$"}},
        SourceCase{"ABoxInMathIsARawFieldWithItsText",
                   "$a\\hbox to 3em{b = c}d$",
                   {kPlain + "$a\\RAWTEX{19}{\\hbox to 3em{b = c}}d$"}},
        SourceCase{"MathEndsBeforeABlankLine", "a $ b\n\nc $d$", {kPlain + "a \\RAWTEX{1}{$} b", kPlain + "c $d$"}},
        SourceCase{"OperatorsTakeTheirLimitsDirectly",
                   "$\\sum_{i=1}^n x_i + \\int f + \\sin x + \\log_2 n$",
                   {kPlain + "$\\sum_{i=1}^{n}x_{i}+\\int f+\\sin x+\\log_{2}n$"}},
        // An argument TeX takes as one token is the same argument braced.
        SourceCase{"UnbracedArgumentsAreBraced",
                   "$\\frac\\pi 2+x^* y_- \\sqrt 3\\mathbf A$",
                   {kPlain + "$\\frac{\\pi }{2}+x^{*}y_{-}\\sqrt{3}\\QTR{mathbf}{A}$"}},
        SourceCase{"AnUnbracedArgumentOfAnUnknownWordIsKeptRaw",
                   "$\\frac\\foo2 + x^'$",
                   {kPlain + "\\RAWTEX{18}{$\\frac\\foo2 + x^'$}"}},
        // A comment in math is a raw field with its line end; the math around it is objects, and a line break in
        // it breaks no display line.
        SourceCase{"CommentsInMathAreRawFields",
                   "$a+% note $\nb$\n\\begin{align}\na &= b % first \\\\ not a break\n\\\\\nc &= d\n\\end{align}",
                   {kPlain + "$a+\\RAWTEX{9}{% note $\n}b$ \\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b\\RAWTEX{23}{% "
                             "first \\\\ not a break\n}}}{1}{}{}{}\\DISPLAYLINE{\\CELL{c&=d}}{1}{}{}{}}"}},
        SourceCase{"BracedFractionsAndRootsAreObjects",
                   "$\\frac{a+1}{\\alpha} \\sqrt{x}$",
                   {kPlain + "$\\frac{a+1}{\\alpha }\\sqrt{x}$"}},
        // "\\[" and "$$" are the unnumbered equation: no alignment at a relation, no number.
        SourceCase{"BracketDisplayIsTheUnnumberedEquation",
                   "\\[ x^2 \\]",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x^{2}}}{1}{}{}{}}"}},
        SourceCase{"DoubleDollarDisplayIsTheUnnumberedEquation",
                   "$$x$$",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}{}{}}"}},
        SourceCase{"EquationIsNumberedWithItsKey",
                   "a\n\\begin{equation}\\label{eq:a} x = 1\\end{equation}\nb",
                   {kPlain + "a \\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x=1}}{1}{}{eq:a}{}} b"}},
        SourceCase{"StarredEquationIsUnnumbered",
                   "\\begin{equation*}x\\end{equation*}",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{1}{}{}{}}"}},
        SourceCase{"AlignLinesKeepTheirMarksNumbersAndTags",
                   "\\begin{align}\na &= b \\nonumber\\\\\nc &= d \\tag{A1}\\\\\ne &= f\n\\end{align}",
                   {kPlain +
                    "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{0}{}{}{}\\DISPLAYLINE{\\CELL{c&=d}}{2}{A1}{}{}"
                    "\\DISPLAYLINE{\\CELL{e&=f}}{1}{}{}{}}"}},
        SourceCase{"EqnarrayHasTwoMarksALine",
                   "\\begin{eqnarray*}a&=&b\\\\c&<&d\\end{eqnarray*}",
                   {kPlain +
                    "\\DISPLAY{7}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=&b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{c&<&d}}{1}{}{}{}}"}},
        SourceCase{
            "GatherAndMultlineHaveTypesOfTheirOwn",
            "\\begin{gather}a\\\\b\\end{gather}\n\n\\begin{multline*}a\\\\b\\end{multline*}",
            {kPlain + "\\DISPLAY{4}{1}{}{}{\\DISPLAYLINE{\\CELL{a}}{1}{}{}{}\\DISPLAYLINE{\\CELL{b}}{1}{}{}{}}",
             kPlain + "\\DISPLAY{11}{1}{}{}{\\DISPLAYLINE{\\CELL{a}}{1}{}{}{}\\DISPLAYLINE{\\CELL{b}}{1}{}{}{}}"}},
        SourceCase{"TabularIsATableWithItsRulesAndPosition",
                   "\\begin{tabular}[t]{|l|r|}\\hline a & b\\\\ \\hline\\hline $x$ & \\foo \\\\ \\hline\\end{tabular}",
                   {kPlain + "\\TABLE{2,2}{t}\\VR{1,,l,,,}{1,,r,,,}{1,,,,,}\\HR{\\hline ,\\hline \\hline ,\\hline }"
                             "\\CELL{a}\\CELL{b}\\CELL{$x$}\\CELL{\\RAWTEX{4}{\\foo}}"}},
        SourceCase{"MatricesAreMatricesWithTheirDelimiters",
                   "$\\begin{pmatrix} a & \\alpha \\\\ 1 & 2 \\end{pmatrix} \\begin{matrix} x \\end{matrix}$",
                   {kPlain + "$\\MATRIX[p]{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{\\alpha }\\CELL{1}"
                             "\\CELL{2}\\MATRIX[m]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{x}$"}},
        SourceCase{"TabularColumnsWithTextsAndWidthsAndRowSpaces",
                   "\\begin{tabular}{>{\\bfseries}l|p{2cm}}a & b\\\\[1ex]\\hline c & d\\\\[-2pt]\\end{tabular}",
                   {kPlain + "\\TABLE{2,2}{c}\\VR{,>{\\bfseries},l,,,}{1,,,p{2cm},,}{,,,,,}\\HR{,[1ex]\\hline ,[-2pt]}"
                             "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}"}},
        // A grid the objects cannot hold as it stands is a frame of raw fields around its cells' text: a text after
        // the last column or after a column or before a rule has no place in the column groups, a repeat without a
        // plain count has no columns, and a partial rule or rows of different lengths no form in the grid.
        SourceCase{"ColumnsTheGroupsCannotHoldAreRawFrames",
                   "\\begin{tabular}{c@{}}a\\end{tabular}\n\n\\begin{tabular}{c<{x}}a\\end{tabular}\n\n"
                   "\\begin{tabular}{>{x}|c}a\\end{tabular}\n\n\\begin{tabular}{*{\\n}{c}}a&b\\end{tabular}",
                   {kPlain + "\\RAWTEX{21}{\\begin{tabular}{c@{}}}a\\RAWTEX{13}{\\end{tabular}}",
                    kPlain + "\\RAWTEX{22}{\\begin{tabular}{c<{x}}}a\\RAWTEX{13}{\\end{tabular}}",
                    kPlain + "\\RAWTEX{23}{\\begin{tabular}{>{x}|c}}a\\RAWTEX{13}{\\end{tabular}}",
                    kPlain + "\\RAWTEX{25}{\\begin{tabular}{*{\\n}{c}}}a\\RAWTEX{1}{&}b\\RAWTEX{13}{\\end{tabular}}"}},
        SourceCase{
            "ATableWithPartialRulesIsARawFrame",
            "\\begin{tabular}{c}a\\\\\\cline{1-1}b\\end{tabular}",
            {kPlain + "\\RAWTEX{18}{\\begin{tabular}{c}}a\\RAWTEX{13}{\\\\\\cline{1-1}}b\\RAWTEX{13}{\\end{tabular}}"}},
        SourceCase{
            "RowsOfDifferentLengthsAreARawFrame",
            "\\begin{tabular}{cc}a&b\\\\c\\end{tabular}",
            {kPlain +
             "\\RAWTEX{19}{\\begin{tabular}{cc}}a\\RAWTEX{1}{&}b\\RAWTEX{2}{\\\\}c\\RAWTEX{13}{\\end{tabular}}"}},
        // What a display's type cannot hold keeps the whole environment raw.
        SourceCase{"AKeyInAnUnnumberedDisplayIsKeptRaw",
                   "\\begin{align*}a\\label{k}\\end{align*}",
                   {kPlain + "\\RAWTEX{36}{\\begin{align*}a\\label{k}\\end{align*}}"}},
        SourceCase{"AMarkInADisplayWithoutMarksIsKeptRaw",
                   "\\begin{gather}a&b\\end{gather}",
                   {kPlain + "\\RAWTEX{29}{\\begin{gather}a&b\\end{gather}}"}},
        // A numbered alignat of several column pairs has no display type; a line of more pairs than the count is
        // LaTeX's error; the objects write a full width alignment of one column as an align.
        SourceCase{"AlignmentsTheTypesCannotHoldAreKeptRaw",
                   "\\begin{alignat}{2}a&=b\\end{alignat}\n\n\\begin{alignat*}{1}a&=b&c\\end{alignat*}\n\n"
                   "\\begin{alignat*}{2}a&=b&c&=d&e&=f\\end{alignat*}\n\n\\begin{flalign}a&=b\\end{flalign}",
                   {kPlain + "\\RAWTEX{35}{\\begin{alignat}{2}a&=b\\end{alignat}}",
                    kPlain + "\\RAWTEX{39}{\\begin{alignat*}{1}a&=b&c\\end{alignat*}}",
                    kPlain + "\\RAWTEX{47}{\\begin{alignat*}{2}a&=b&c&=d&e&=f\\end{alignat*}}",
                    kPlain + "\\RAWTEX{32}{\\begin{flalign}a&=b\\end{flalign}}"}},
        // An empty line holds the marks of its type, as the objects write it.
        SourceCase{
            "AnEmptyAlignedLineHoldsTheMarksOfItsType",
            "\\begin{align*}a&=b\\\\\\end{align*}\n\n\\begin{eqnarray}\\\\a&=&b\\end{eqnarray}",
            {kPlain + "\\DISPLAY{8}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=b}}{1}{}{}{}\\DISPLAYLINE{\\CELL{&}}{1}{}{}{}}",
             kPlain + "\\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{&&}}{1}{}{}{}\\DISPLAYLINE{\\CELL{a&=&b}}{1}{}{}{}}"}}),
    SourceCaseName);

// Math that reads with the objects' meaning though its words are not written as they are: a blank in math is
// nothing, between letters too ("$a x$" is "$ax$"), and a word "\\let" to one the objects know means that one (a
// style switch keeps its own name). Each body reads back whole, and a save over the file keeps its bytes.
TEST_F(StyleFilterTest, MathWrittenOtherwiseReadsWithItsMeaning) {
    const struct {
        std::string latex;
        std::string body;
    } cases[] = {
        {"$E = m c^2$ and $a \\alpha b$ and $1 \n 2$ and $f(x) = a x + b$, $2 x$",
         "$E=mc^{2}$ and $a\\alpha b$ and $12$ and $f(x)=ax+b$, $2x$"},
        {"\\let\\ds\\displaystyle\\let\\eps=\\varepsilon\n\\begin{document}$\\ds\\frac{a}{b}+\\eps$\\end{document}",
         "$\\MATHSTYLE{1}{\\ds}\\frac{a}{b}+\\varepsilon $"},
        // Defined again otherwise, the word is the document's own, of a meaning that cannot be told.
        {"\\let\\eps=\\varepsilon\n\\renewcommand{\\eps}{e}\n\\begin{document}$\\eps$\\end{document}",
         "\\RAWTEX{6}{$\\eps$}"},
    };
    for (const auto& c : cases) {
        const CFilterOutput read = Read(c.latex);
        ASSERT_EQ(read.records.size(), 1u) << c.latex;
        EXPECT_EQ(Body(read.records[0]), c.body) << c.latex;
        ExpectRecordsRoundTrip(read);
        ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
        EXPECT_EQ(FileBytes(Path("doc.tex")), c.latex);
    }
}

// Style switches, read with the math layer's classes installed as start-up installs them.
class StyleSwitches : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= TEXT; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        StyleFilterTest::TearDown();
    }
};

// The style switch objects anywhere in the object's tree, the structures' lists too.
int SwitchesIn(CDocObject& object) {
    std::set<CDocObject*> children;
    for (int i = 1; i <= object.GetChildCount(); ++i)
        children.insert(object.GetChildAt(i));
    for (int i = object.NextChildIndex(0, true); i; i = object.NextChildIndex(i, true))
        children.insert(object.GetChild(i));
    int count = object.GetKind() == STYLESWITCH ? 1 : 0;
    for (CDocObject* child : children) {
        if (child && child != &object)
            count += SwitchesIn(*child);
    }
    return count;
}

// A style switch is an object that keeps the word it was written as and the blanks after it (but those that end the
// math): each of the four, one made with "\\let", at the start and end of a formula, in a group, a script and a
// fraction. Each formula holds no raw field, its objects write it back whole, and a save over the file keeps its bytes.
TEST_F(StyleSwitches, AreObjectsThatKeepTheirWords) {
    const std::string preamble = "\\documentclass{article}\n\\let\\ds\\displaystyle\n\\begin{document}\n";
    const struct {
        std::string math;
        std::string body;
    } cases[] = {
        {"$\\displaystyle x$", "$\\MATHSTYLE{1}{\\displaystyle }x$"},
        {"$a\\textstyle\\frac{1}{2}$", "$a\\MATHSTYLE{3}{\\textstyle}\\frac{1}{2}$"},
        {"$x^{\\scriptstyle 2}$", "$x^{\\MATHSTYLE{5}{\\scriptstyle }2}$"},
        {"$\\frac{\\scriptscriptstyle a}{b}$", "$\\frac{\\MATHSTYLE{7}{\\scriptscriptstyle }a}{b}$"},
        {"$y+x\\displaystyle $", "$y+x\\MATHSTYLE{1}{\\displaystyle}$"},
        {"${\\displaystyle\\sum_i x_i}+y$",
         "$\\RAWTEX{1}{{}\\MATHSTYLE{1}{\\displaystyle}\\sum_{i}x_{i}\\RAWTEX{1}{}}+y$"},
        {"$x = \\ds\\frac{1}{2}$", "$x=\\MATHSTYLE{1}{\\ds}\\frac{1}{2}$"},
        {"$\\ds  \n x$", "$\\MATHSTYLE{1}{\\ds  \n }x$"},
    };
    for (const auto& c : cases) {
        const std::string latex = preamble + c.math + "\n\\end{document}\n";
        const CFilterOutput read = Read(latex);
        ASSERT_EQ(read.records.size(), 1u) << c.math;
        EXPECT_EQ(Body(read.records[0]), c.body) << c.math;
        EXPECT_EQ(SwitchesIn(*Load(read.records[0])->GetContentRoot()), 1) << c.math;
        ExpectRecordsRoundTrip(read);
        ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
        EXPECT_EQ(FileBytes(Path("doc.tex")), latex) << c.math;
    }
}

// An edit elsewhere in a formula keeps its style switches, their words and the blanks after them: only the edited
// text changes; a formula that has no source writes its switches as their words.
TEST_F(StyleSwitches, AFormulaEditedBesideOneKeepsIt) {
    const std::string latex = "\\documentclass{article}\n\\let\\ds=\\displaystyle\n\\begin{document}\n"
                              "Half $x=\\ds \\frac{1}{2}+\\textstyle\\frac{a}{b}$ here.\n\\end{document}\n";
    CFilterOutput read = Read(latex);
    ASSERT_EQ(read.records.size(), 1u);
    std::string body = Body(read.records[0]);
    const size_t one = body.find("{1}{2}");
    ASSERT_NE(one, std::string::npos) << body;
    body.replace(one + 1, 1, "3");
    // A formula pasted after the sentence has no source: its switches are written as their words, apart from a
    // letter after them.
    const size_t stop = body.rfind("here.");
    ASSERT_NE(stop, std::string::npos) << body;
    body.insert(stop + 5, " $\\MATHSTYLE{1}{\\ds}x+\\MATHSTYLE{3}{\\textstyle }y$");
    read.records[0] = Header(read.records[0]) + LoadAndWrite(Header(read.records[0]) + body);
    EXPECT_EQ(Body(read.records[0]), body);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
    std::string expected = latex;
    expected.replace(expected.find("{1}{2}") + 1, 1, "3");
    expected.replace(expected.find("here.") + 5, 0, " $\\ds x+\\textstyle y$");
    EXPECT_EQ(FileBytes(Path("doc.tex")), expected);
}

// Primes as typing an apostrophe in math makes them, with the math layer's classes installed as start-up installs
// them: the files they are saved to and read from give the same objects back, which write the same markup.
class TypedPrimes : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        StyleFilterTest::TearDown();
    }

    // The first math run of the record's paragraph; null (a failure) when it has none.
    static CDocObject* MathRun(CTexParagraphImpl& paragraph) {
        CDocObject* math = paragraph.GetContentRoot()->GetChildAt(1);
        if (!math || math->GetKind() != MATH) {
            ADD_FAILURE() << "no math run first";
            return nullptr;
        }
        return math;
    }

    // The children of a math run by their kinds, a character by the code it holds and its spacing class, a script
    // with the characters of its superscript: "WORD SCRIPT^(SPECCHAR:8242/0) SPECCHAR:61/3 WORD".
    static std::string Described(CDocObject& math) {
        std::string described;
        for (int i = 1; i <= math.GetChildCount(); ++i) {
            CDocObject* child = math.GetChildAt(i);
            described += (described.empty() ? "" : " ") + std::string(GetDocObjectKindName(child->GetKind()));
            if (const auto* character = dynamic_cast<const CSpecChar*>(child))
                described += Held(*character);
            if (CObjectList* super = child->GetSuperscriptList()) {
                std::string inside;
                for (int j = 1; j <= super->GetChildCount(); ++j) {
                    CDocObject* item = super->GetChild(j);
                    const auto* character = dynamic_cast<const CSpecChar*>(item);
                    inside += (inside.empty() ? "" : " ") + std::string(GetDocObjectKindName(item->GetKind())) +
                              (character ? Held(*character) : "");
                }
                described += "^(" + inside + ")";
            }
        }
        return described;
    }

    static std::string Held(const CSpecChar& character) {
        return ":" + std::to_string(static_cast<int>(character.GetChar())) + "/" +
               std::to_string(character.GetMathClass());
    }

    // "y" followed by `count` primes typed in math, then "=y": an apostrophe typed in math is made the script of a
    // prime, each further one typed at its end adds a prime to it.
    std::unique_ptr<CTexParagraphImpl> Typed(const std::string& header, int count) {
        std::unique_ptr<CTexParagraphImpl> paragraph = Load(header + "$y=y$");
        CDocObject* math = MathRun(*paragraph);
        if (!math)
            return paragraph;
        const uint16_t style = math->GetChildAt(1)->GetMode();
        CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
        typed.SetPair(0, {39, 0});
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> script =
            CreateObjectFromMessage(typed, style, caret, paragraph.get(), nullptr, 0, forced);
        CEditContext context;
        context.paragraph = paragraph.get();
        for (int more = 1; script && more < count; ++more)
            EXPECT_EQ(script->HandleCommand(typed, 2, nullptr, style, context), EDIT_HANDLED);
        EXPECT_TRUE(script && math->InsertChild(script, 2, paragraph.get()));
        return paragraph;
    }

    static constexpr const char* kStyleFolder = TESVIK_RESOURCE_DIR "/ENU/styles";

    static std::string WrittenBody(CTexParagraphImpl& paragraph) {
        CByteBuffer out;
        bool done = false;
        uint16_t written = 0;
        paragraph.WriteBody(done, out, 0, written);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }
};

// However a document writes the primes of y' = y, they are read as the objects of y with typed primes, which write
// back the markup read: a save keeps the formula's own bytes where its paragraph changes elsewhere.
TEST_F(TypedPrimes, PrimesOfTheSourceAreThoseTypingMakes) {
    const struct {
        const char* latex;
        int primes;
    } cases[] = {
        {"$y'=y$", 1},  {"$y^{\\prime }=y$", 1},       {"$y^\\prime=y$", 1}, {"$y^{'}=y$", 1},
        {"$y''=y$", 2}, {"$y^{\\prime\\prime}=y$", 2}, {"$y^{''}=y$", 2},
    };
    for (const auto& c : cases) {
        const CFilterOutput read = Read(c.latex);
        ASSERT_EQ(read.records.size(), 1u) << c.latex;
        std::unique_ptr<CTexParagraphImpl> opened = Load(read.records[0]);
        std::unique_ptr<CTexParagraphImpl> typed = Typed(Header(read.records[0]), c.primes);
        CDocObject* readMath = MathRun(*opened);
        CDocObject* typedMath = MathRun(*typed);
        ASSERT_TRUE(readMath && typedMath) << c.latex;
        EXPECT_EQ(Described(*readMath), Described(*typedMath)) << c.latex;
        EXPECT_EQ(WrittenBody(*opened), Body(read.records[0])) << c.latex;
        EXPECT_EQ(WrittenBody(*typed), Body(read.records[0])) << c.latex;
        EXPECT_EQ(Described(*typedMath), c.primes == 1
                                             ? "WORD SCRIPT^(SPECCHAR:8242/0) SPECCHAR:61/3 WORD"
                                             : "WORD SCRIPT^(SPECCHAR:8242/0 SPECCHAR:8242/0) SPECCHAR:61/3 WORD");
    }
}

// Typed primes, and primes read from a file, are saved as people write them, which TeX sets as primes (the
// apostrophes the objects write in their superscript would be raised there once more), and read back as typed.
TEST_F(TypedPrimes, PrimesAreSavedAsApostrophesAndReadBackAsTyped) {
    const std::string begin = "\\documentclass{article}\n\\begin{document}\n";
    const std::string end = "\n\\end{document}\n";
    CFilterOutput read = Read(begin + "$y=y$" + end);
    ASSERT_EQ(read.records.size(), 1u);
    const std::string header = Header(read.records[0]);
    for (const auto& [count, saved] : {std::pair<int, std::string>{1, "$y'=y$"}, {2, "$y''=y$"}}) {
        std::unique_ptr<CTexParagraphImpl> typed = Typed(header, count);
        CFilterOutput file = Read(begin + saved + end);
        ASSERT_EQ(file.records.size(), 1u);
        std::unique_ptr<CTexParagraphImpl> opened = Load(file.records[0]);
        for (CTexParagraphImpl* paragraph : {typed.get(), opened.get()}) {
            read.records[0] = header + WrittenBody(*paragraph);
            ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kStyleFolder, read), 0);
            EXPECT_EQ(FileBytes(Path("doc.tex")), begin + saved + end);
            const CFilterOutput reopened = ReadThroughFilter(m_library, Path("doc.tex"), kStyleFolder);
            ASSERT_EQ(reopened.records.size(), 1u);
            std::unique_ptr<CTexParagraphImpl> again = Load(reopened.records[0]);
            CDocObject* againMath = MathRun(*again);
            CDocObject* typedMath = MathRun(*typed);
            ASSERT_TRUE(againMath && typedMath);
            EXPECT_EQ(Described(*againMath), Described(*typedMath)) << saved;
        }
    }
}

} // namespace
