#include "filter_writing.h"
#include "source_case.h"

#include "document/math/math_objects.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"

#include <set>

namespace {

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
        // The objects' own code of a private symbol, as they write it, is no LaTeX: it comes back raw, not as the symbol.
        SourceCase{"APrivateSymbolsOwnCodeIsKeptRaw", "$\\U{e000} $", {kPlain + "$\\RAWTEX{8}{\\U{e000}}$"}},
        // A bracket after a word, which the objects would write as a word of its own, is a raw field.
        SourceCase{"ABracketAfterAWordIsARawField", "$x\\in[0,1]$", {kPlain + "$x\\in \\RAWTEX{1}{[}0,1]$"}},
        // So is a star after a word, which they would write braced, so that it makes no starred form: the word's star
        // where a package gives it one.
        SourceCase{"AStarAfterAWordIsARawField", "$a\\subset* b + c \\exists *$",
                   {kPlain + "$a\\subset \\RAWTEX{1}{*}b+c\\exists \\RAWTEX{1}{*}$"}},
        SourceCase{"AnUnclosedDollarIsKeptRaw", "a $ b", {kPlain + "a \\RAWTEX{1}{$} b"}},
        SourceCase{"MathInAGroupOfADisplayIsTheGroups",
                   "$$a\\hbox{ $b$ }$$ then text",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{a\\RAWTEX{8}{\\hbox{ $}b\\RAWTEX{3}{$ }}}}{1}{}{}{}} then text"}},
        SourceCase{"AnUnclosedDisplayOpensNoInlineMath", "a $$ b $c$", {kPlain + "a \\RAWTEX{2}{$$} b $c$"}},
        // The break the program writes into its answers is the objects' own.
        SourceCase{"AnAllowedBreakIsTheObjects", "$\\det A =\\allowbreak -2$",
                   {kPlain + "$\\det A=\\allowbreak -2$"}},
        // A character of the file's encoding is the character the objects hold: by its code, or by its word where
        // they write that in math.
        SourceCase{"CharactersBeyondAsciiInMathAreTheirCharacters",
                   "$x≤y$, $α→β$, $a×b±c$, $μ°$",
                   {kPlain + "$x\\leq y$, $\\alpha \\rightarrow \\beta $, $a\\times b\\pm c$, $\\mu \\U{b0}$"}},
        // A tie is a raw field of the math; the math around it stays objects.
        SourceCase{"TiesInMathAreRawFields", "$a=~b~~c$", {kPlain + "$a=\\RAWTEX{1}{~}b\\RAWTEX{2}{~~}c$"}},
        SourceCase{"TiesApartByBlanksAreOneField", "\\[~ ~\\]",
                   {kPlain + "\\DISPLAY{6}{1}{}{}{\\DISPLAYLINE{\\CELL{\\RAWTEX{3}{~ ~}}}{1}{}{}{}}"}},
        // A package's word keeps its star, options and braced groups (which may hold text) in its raw field, and
        // what follows it keeps its tokens; the math around it is objects.
        SourceCase{"UnbracedSymbolsTheObjectsDoNotHoldAreRawFieldsInBraces", "$f^\\ast + a^ \\dagger_x$",
                   {kPlain + "$f^{\\RAWTEX{4}{\\ast}}+a^{\\RAWTEX{7}{\\dagger}}_{x}$"}},
        SourceCase{"UnbracedSymbolsOfAmsmathAreRawFieldsInBraces", "$\\boldsymbol\\varOmega+x^\\lbrack$",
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
                   {kPlain + "$\\RAWTEX{21}{\\pdv[order={2}]{f}{x}}+\\RAWTEX{12}{\\unit[5]{cm}}=\\RAWTEX{7}{\\diffp }Fx+"
                             "\\RAWTEX{9}{\\verb|\\x|}$"}},
        SourceCase{"ABoxInMathIsARawFieldWithItsText", "$a\\hbox to 3em{b = c}d$",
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
        SourceCase{"ATableWithPartialRulesIsARawFrame",
                   "\\begin{tabular}{c}a\\\\\\cline{1-1}b\\end{tabular}",
                   {kPlain + "\\RAWTEX{18}{\\begin{tabular}{c}}a\\RAWTEX{13}{\\\\\\cline{1-1}}b\\RAWTEX{13}{\\end{tabular}}"}},
        SourceCase{"RowsOfDifferentLengthsAreARawFrame",
                   "\\begin{tabular}{cc}a&b\\\\c\\end{tabular}",
                   {kPlain + "\\RAWTEX{19}{\\begin{tabular}{cc}}a\\RAWTEX{1}{&}b\\RAWTEX{2}{\\\\}c\\RAWTEX{13}{\\end{tabular}}"}},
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
        SourceCase{"AnEmptyAlignedLineHoldsTheMarksOfItsType",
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

} // namespace
