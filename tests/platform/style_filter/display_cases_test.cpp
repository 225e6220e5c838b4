#include "math_object_case.h"

#include <regex>
#include <string>

namespace {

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
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=y}}{1}{}{k}{}}", "DISPLAY SPACE",
                       "\\begin{align}\nx&=y\\label{k}\n\\end{align}", {"7 k"}},
        // A file without a preamble (a chapter that another includes) that uses amsmath's alignments has amsmath.
        MathObjectCase{"SplitInAFileWithoutPreamble",
                       "\\begin{equation}\\begin{split} a &= b\\\\ &= c\\end{split}\\end{equation}",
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
        MathObjectCase{"CommentLinesAndAngleFences",
                       WithAmsmath("\\begin{gather*}\n% one\n  a = 1 \\\\\n% two\n  b % c\n  = \\left< x \\right>\n"
                                   "\\end{gather*}"),
                       "\\DISPLAY{10}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{6}{% one\n}a=1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{"
                       "\\RAWTEX{6}{% two\n}b\\RAWTEX{4}{% c\n}=\\left\\langle x\\right\\rangle }}{1}{}{}{}}",
                       "DISPLAY SPACE",
                       "\\begin{gather*}\n% one\na=1 \\\\\n% two\nb% c\n=\\left\\langle x\\right\\rangle \n\\end{gather*}"},
        // TeX passes over the blank between a defined word's name and its body: the word takes no arguments.
        MathObjectCase{"WordDefinedWithABlankBeforeItsBody",
                       "\\documentclass{article}\n\\usepackage{amsmath}\n\\def\\ddx {\\frac{d}{dx}}\n\\begin{document}\n"
                       "\\begin{alignat*}{2}\n\\ddx&\\;& x^n &= nx^{n-1}\n\\end{alignat*}\n\\end{document}\n",
                       "\\DISPLAY{12}{2}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{4}{\\ddx}&\\;}\\CELL{x^{n}&=nx^{n-1}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{alignat*}{2}\n\\ddx&\\; & x^{n}&=nx^{n-1}\n\\end{alignat*}"},
        // A tag is text, which may hold math and commands of its own.
        MathObjectCase{"ATagHoldingMath", WithAmsmath("\\begin{align} x&=1 \\tag{2.6$'$} \\\\ y&=2 \\end{align}"),
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=1}}{2}{2.6$^{'}$}{}{}\\DISPLAYLINE{\\CELL{y&=2}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align}\nx&=1\\tag{2.6$'$} \\\\\ny&=2\n\\end{align}"},
        MathObjectCase{"AStarredTagHoldingCommands",
                       WithAmsmath("\\begin{equation} x \\tag*{\\textbf{A}$\\ast$ \\ref{k}}\\label{b}\\end{equation}"),
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{3}{\\QTR{textbf}{A}$\\RAWTEX{4}{\\ast}$ "
                       "\\KEYFIELD{ref}{k}}{b}{}}",
                       "DISPLAY SPACE", "\\begin{equation}\nx\\label{b}\\tag*{\\textbf{A}$\\ast$ \\ref{k}}\n\\end{equation}",
                       {"7 b"}},
        // An unnumbered display with a tag is the numbered one whose other lines have no number.
        MathObjectCase{"ATagInAnUnnumberedAlignment",
                       WithAmsmath("\\begin{align*} x&=1 \\tag{T} \\\\ y&=2 \\end{align*}"),
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=1}}{2}{T}{}{}\\DISPLAYLINE{\\CELL{y&=2}}{0}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{align}\nx&=1\\tag{T} \\\\\ny&=2\\nonumber\n\\end{align}"},
        MathObjectCase{"ATagInAnUnnumberedEquation", WithAmsmath("\\[ x \\tag*{[a]}\\label{k} \\]"),
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{x}}{3}{[a]}{k}{}}", "DISPLAY SPACE",
                       "\\begin{equation}\nx\\label{k}\\tag*{[a]}\n\\end{equation}", {"7 k"}},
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
        MathObjectCase{"ALineSpaceAfterABlankInAnEqnarray",
                       "\\begin{eqnarray*} a&=&b \\\\ [3pt] c&<&d \\end{eqnarray*}",
                       "\\DISPLAY{7}{1}{}{}{\\DISPLAYLINE{\\CELL{a&=&b}}{1}{}{}{[3pt]}\\DISPLAYLINE{\\CELL{c&<&d}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{eqnarray*}\na&=&b \\\\[3pt]\nc&<&d\n\\end{eqnarray*}"},
        MathObjectCase{"ABracketAfterABlankInAnAlignIsMath", WithAmsmath("\\begin{align*} a&=b \\\\ [c]&=d \\end{align*}"),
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
        MathObjectCase{"ABracketAfterABlankInAMatrixIsItsCells", WithAmsmath("$\\begin{pmatrix} a \\\\ [2] \\end{pmatrix}$"),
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

} // namespace
