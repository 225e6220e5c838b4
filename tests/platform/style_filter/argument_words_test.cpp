#include "math_object_case.h"

#include <regex>
#include <string>

namespace {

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
        MathObjectCase{"AParameterInTextOrAKeyStaysRaw",
                       Defining("\\usepackage{amsmath}\\newcommand{\\note}[2]{#1\\text{ #2}}\\newcommand{\\lab}[1]{\\label{#1}}",
                                "$\\note{a+b}{if}\\lab{k}$"),
                       "$\\RAWTEX{6}{\\note{}a+b\\RAWTEX{5}{}{if}}\\RAWTEX{7}{\\lab{k}}$",
                       "MATH(TEXBUTTON WORD SPECCHAR:43 WORD TEXBUTTON TEXBUTTON) SPACE",
                       "$\\note{a+b}{if}\\lab{k}$"},
        // A parameter after a word that could take it unbraced, or in a word's option, stays raw.
        MathObjectCase{"AParameterAWordCouldTakeStaysRaw",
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
        MathObjectCase{"AnOptionalArgumentOfMath",
                       Defining("\\newcommand{\\pw}[2][n]{{#2}^{#1}}", "$\\pw[k]{a}\\pw{b}$"), "$\\RAWTEX{4}{\\pw[}k\\RAWTEX{2}{]{}a\\RAWTEX{1}{}}\\RAWTEX{4}{\\pw{}b\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\pw[k]{a}\\pw{b}$"},
        // What the math reader stops at keeps the whole word raw, and dots at an argument's end, which choose by the
        // body after it.
        MathObjectCase{"AnArgumentThatDoesNotReadStaysRaw",
                       Defining("\\usepackage{amsmath}\n\\newcommand\\abs[1]{|#1|}", "$\\abs{x\\right.}+\\abs{1,\\dots}$"),
                       "$\\RAWTEX{14}{\\abs{x\\right.}}+\\RAWTEX{5}{\\abs{}1,\\RAWTEX{5}{\\dots}\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON SPECCHAR:43 TEXBUTTON WORD SPECCHAR:44 TEXBUTTON TEXBUTTON) SPACE",
                       "$\\abs{x\\right.}+\\abs{1,\\dots}$"},
        MathObjectCase{"ProofTreesOfMath",
                       Defining("\\usepackage{prftree}", "$\\prftree[r]{\\text{mp}}{A}{A\\to B}{B}+\\prfbyaxiom{refl}{x=x}$"),
                       "$\\RAWTEX{23}{\\prftree[r]{\\text{mp}}{}A\\RAWTEX{2}{}{}A\\rightarrow B\\RAWTEX{2}{}{}B\\RAWTEX{1}{}}+"
                       "\\RAWTEX{18}{\\prfbyaxiom{refl}{}x=x\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD SPECCHAR:8594 WORD TEXBUTTON WORD TEXBUTTON SPECCHAR:43 TEXBUTTON WORD "
                       "SPECCHAR:61 WORD TEXBUTTON) SPACE",
                       "$\\prftree[r]{\\text{mp}}{A}{A\\rightarrow B}{B}+\\prfbyaxiom{refl}{x=x}$"},
        // The rules prftree's options make; a discharging rule's reference and an assumption's are keys.
        MathObjectCase{"ProofRulesOfPackageOptions",
                       Defining("\\usepackage[ND,ML]{prftree}",
                                "$\\NDOREL{a}{\\NDA{A\\vee B}}{\\NDDL{[l]a}{A}}{C}\\MLScomp{\\prfStackPremises{x}{y}}{z}$"),
                       "$\\RAWTEX{11}{\\NDOREL{a}{}\\RAWTEX{5}{\\NDA{}A\\vee B\\RAWTEX{1}{}}\\RAWTEX{2}{}{}"
                       "\\RAWTEX{12}{\\NDDL{[l]a}{}A\\RAWTEX{1}{}}\\RAWTEX{2}{}{}C\\RAWTEX{1}{}}\\RAWTEX{9}{\\MLScomp{}"
                       "\\RAWTEX{18}{\\prfStackPremises{}x\\RAWTEX{2}{}{}y\\RAWTEX{1}{}}\\RAWTEX{2}{}{}z\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON TEXBUTTON WORD SPECCHAR:8744 WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON "
                       "WORD TEXBUTTON TEXBUTTON TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON TEXBUTTON WORD TEXBUTTON) SPACE",
                       "$\\NDOREL{a}{\\NDA{A\\vee B}}{\\NDDL{[l]a}{A}}{C}\\MLScomp{\\prfStackPremises{x}{y}}{z}$"},
        // natded's proofs: a line's formula is math, its annotation text around math; a block's guard is an option.
        MathObjectCase{"NaturalDeductionProofs",
                       Defining("\\usepackage{natded}",
                                "\\[\\Jproof{ \\cablk[u]{\\proofline{p}{Premise}}{\\proofline{p\\to q}{1, $\\to$I}} }\\]"),
                       "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{8}{\\Jproof{}\\RAWTEX{10}{\\cablk[u]{}"
                       "\\RAWTEX{11}{\\proofline{}p\\RAWTEX{10}{}{Premise}}\\RAWTEX{2}{}{}\\RAWTEX{11}{\\proofline{}p\\rightarrow q"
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
        MathObjectCase{"ArrowCommentsHoldingMath",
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
        MathObjectCase{"BoxesOfTextHoldingMath",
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
        MathObjectCase{"TextInAScriptHoldingMath", "$x_{\\mbox{if $n>0$}}+\\rlap{$\\bar a$}$",
                       "$x_{\\RAWTEX{10}{\\mbox{if $}n>0\\RAWTEX{2}{$}}}+\\RAWTEX{7}{\\rlap{$}\\bar{a{}}\\RAWTEX{2}{$}}$",
                       "MATH(WORD SCRIPT SPECCHAR:43 TEXBUTTON DECOR TEXBUTTON) SPACE",
                       "$x_{\\mbox{if $n>0$}}+\\rlap{$\\bar{a}$}$"},
        // turnstile's signs, named by the kinds of their lines: their labels below and above are math.
        MathObjectCase{"TurnstileSigns",
                       Defining("\\usepackage{turnstile}",
                                "$\\Gamma\\sststile[ss]{\\mathrm{L}}{x,y}P\\nsdtstile{}{}Q\\ntstile{a}{b}$"),
                       "$\\Gamma \\RAWTEX{14}{\\sststile[ss]{}\\QTR{mathrm}{L}\\RAWTEX{2}{}{}x,y\\RAWTEX{1}{}}P"
                       "\\RAWTEX{14}{\\nsdtstile{}{}}Q\\RAWTEX{14}{\\ntstile{a}{b}}$",
                       "MATH(WORD TEXBUTTON TAGDRUN(WORD) TEXBUTTON WORD SPECCHAR:44 WORD TEXBUTTON WORD TEXBUTTON WORD "
                       "TEXBUTTON) SPACE",
                       "$\\Gamma \\sststile[ss]{\\mathrm{L}}{x,y}P\\nsdtstile{}{}Q\\ntstile{a}{b}$"},
        MathObjectCase{"PhysicsDerivatives",
                       Defining("\\usepackage{physics}", "$\\pdv[2]{f}{x}=\\abs{\\vb{v}}$"), "$\\RAWTEX{8}{\\pdv[2]{}f\\RAWTEX{2}{}{}x\\RAWTEX{1}{}}=\\RAWTEX{5}{\\abs{}\\RAWTEX{4}{\\vb{}v\\RAWTEX{1}{}}\\RAWTEX{1}{}}$",
                       "MATH(TEXBUTTON WORD TEXBUTTON WORD TEXBUTTON SPECCHAR:61 TEXBUTTON TEXBUTTON WORD TEXBUTTON TEXBUTTON) SPACE",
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
    const std::string source = "\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n\\begin{document}\n"
                               "$a\\fbox{$x\\to y$ if \\(\\frac12<x\\)}+\\rotatebox{15}{$\\frac\\pi2$ and}"
                               "-\\vcenter{\\hbox{is $\\equiv$}\\hbox{$\\to$}}$\n"
                               "\\end{document}\n";
    ExpectTypesetAsSource(source, std::regex(R"(\\to\b|\\frac12|\\frac\\pi)"));
}

} // namespace
