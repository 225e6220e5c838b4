#include "math_object_case.h"

namespace {

std::string WithAmsmath(const std::string& body) {
    return "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n" + body + "\n\\end{document}\n";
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
                       "\\DISPLAY{2}{1}{}{}{\\DISPLAYLINE{\\CELL{x&=y}}{1}{}{k}{}}", "DISPLAY SPACE",
                       "\\begin{align}\nx&=y\\label{k}\n\\end{align}", {"7 k"}},
        // A file without a preamble (a chapter that another includes) that uses amsmath's alignments has amsmath.
        MathObjectCase{"SplitInAFileWithoutPreamble",
                       "\\begin{equation}\\begin{split} a &= b\\\\ &= c\\end{split}\\end{equation}",
                       "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{13}{\\begin{split}}a\\RAWTEX{1}{&}=b\\RAWTEX{2}{\\\\}"
                       "\\RAWTEX{1}{&}=c\\RAWTEX{11}{\\end{split}}}}{1}{}{}{}}",
                       "DISPLAY SPACE", "\\begin{equation}\n\\begin{split}a&=b\\\\&=c\\end{split}\n\\end{equation}"},
        // A split that the document defines is its own.
        MathObjectCase{"SplitTheDocumentDefinesStaysRaw",
                       "\\documentclass{article}\n\\newenvironment{split}{}{}\n\\begin{document}\n"
                       "\\[\\begin{split}a\\end{split}\\]\n\\end{document}\n",
                       "\\RAWTEX{29}{\\[\\begin{split}a\\end{split}\\]}", "TEXBUTTON SPACE",
                       "\\[\\begin{split}a\\end{split}\\]"}),
    MathObjectName);

} // namespace
