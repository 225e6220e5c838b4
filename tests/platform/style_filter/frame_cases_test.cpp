/*
 * Checks that math environments are split into raw LaTeX fields around editable math, and that the
 * pieces join again into equivalent LaTeX. Each table row carries a source through its expected
 * record, the outline of objects loaded from it and the LaTeX written back. The number in a RAWTEX
 * field is the length of its text, blanks and newlines included: "\\begin{pmatrix}" gives 15, "&"
 * gives 1, so changing a raw piece means recounting it. Blanks between pieces may vanish on
 * writing, while those inside a raw field stay. The typesetting test then compares pages instead
 * of strings, since the rewritten LaTeX need not match its source.
 */
#include "math_object_case.h"

#include <regex>
#include <string>

namespace {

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
        MathObjectCase{"ColumnsOfAPackagesArray",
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
        MathObjectCase{"BlocksOfCells",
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
    // The document loads what its formulas need: amsmath for the matrices and split, amscd for the
    // CD diagram, delarray for the parentheses around an array's columns. An empty page style
    // keeps the page number off the page. The newline after "% c" must stay, as it ends the TeX
    // comment; without it "{2}" and the rest of that line would be swallowed. Settings made inside
    // a formula end with it, so "\\arraycolsep=9pt" widens the first array on its line and not the
    // second. A formula added here must have each "\\end{" directly after a field's opening brace:
    // the pattern below also matches one preceded by a blank, as after "\\CodeAfter".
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
