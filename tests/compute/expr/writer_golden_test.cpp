/*
 * Runs trees and answer texts through the expression writers and parsers and compares every
 * resulting row with stored tables, so a change in written text shows up as a differing row. One
 * test builds function applications by hand, one reads editor math into trees, and one parses
 * answer texts; each collects its rows in a vector and hands it to the same comparison at the end.
 * The writing passes share the fixture's session and context, and the session's engine decides
 * which names are looked up, so code that switches the engine sets it back to Maple afterwards.
 * Rows are matched by position, which makes the order of cases, codes, operations and syntaxes
 * part of the stored format.
 */
#include "answer_fixture.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// Golden tables of what the writers and the answer parsers make today, one row per case and a column per target:
// Maple, MuPAD, the bracket syntax and the editor's markup for trees; the tree, the markup and the status for
// answers. A change of any written text shows as the rows that differ; the whole table the run made is left in the
// test's temporary folder as "<table>.actual", to be compared with the golden one under golden/.

namespace {

// One input and the operation it is handled under. The same text may stand under several
// operations, as "x" does under 20009 and 20130, so a row's key needs both fields to be
// unambiguous.
struct GoldenCase {
    int operation;
    // Not owned: it points at a literal in the constant tables, or into a string that must outlive
    // the case, as with the calls collected in the answers test.
    const char* text;
};

// The editor math of every node kind, as the operation reads it.
const GoldenCase kMathCases[] = {
    {0, ""},
    {0, "(a+b)*c"},
    {0, "(a+b)^2"},
    {0, "(x)"},
    {0, "*x"},
    {0, "-Pi+infinity"},
    {0, ".5"},
    {0, "/"},
    {0, "/x"},
    {0, "1*x"},
    {0, "1,2,3"},
    {0, "1..3"},
    {0, "1.5e20"},
    {0, "12.5x"},
    {0, "2"},
    {0, "2 3"},
    {0, "2.5x"},
    {0, "2\\frac{1}{2}x"},
    {0, "2\\left(1,2\\right)"},
    {0, "2^(n+1)"},
    {0, "2^{3}"},
    {0, "2x"},
    {0, "3.25"},
    {0, "C+D+E+I+N+O"},
    {0, "D_{2}"},
    {0, "D_{x}f"},
    {0, "PI+1"},
    {0, "[a, b]"},
    {0, "\\Gamma (x)"},
    {0, "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{x}\\CELL{3}\\CELL{4}"},
    {0, "\\MATRIX{3,1}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL{2}\\CELL{3}"},
    {0, "\\UNIT{k\\U{3a9}}"},
    {0, "\\Vert f(x)+1\\Vert "},
    {0, "\\Vert v\\Vert "},
    {0, "\\alpha ^{(5)}"},
    {0, "\\arcsin x"},
    {0, "\\bigcup_{k}A_{k}"},
    {0, "\\binom{1}{2}"},
    {0, "\\binom{n}{k}"},
    {0, "\\cos (x+1)"},
    {0, "\\cos x"},
    {0, "\\cos^{-1}x"},
    {0, "\\cos^{2}x"},
    {0, "\\dfrac{a}{b}"},
    {0, "\\exp (x+1)"},
    {0, "\\frac{1}{2}"},
    {0, "\\frac{1}{x}"},
    {0, "\\frac{3}{4}"},
    {0, "\\frac{\\partial ^{2}f}{\\partial x\\partial y}"},
    {0, "\\frac{a+b}{c}"},
    {0, "\\frac{d^{2}y}{dx^{2}}"},
    {0, "\\frac{dy}{dx}"},
    {0, "\\frac{dy}{dx}=y"},
    {0, "\\frac{dy}{x}"},
    {0, "\\frac{d}{dx}x^{2}+1"},
    {0, "\\frac{x+1}{2y}"},
    {0, "\\func{f}(x)"},
    {0, "\\func{f}^{(3)}(x)"},
    {0, "\\func{f}^{\\prime \\prime }(x)"},
    {0, "\\func{f}^{\\prime }(x)"},
    {0, "\\iiint f"},
    {0, "\\infty "},
    {0, "\\int x\\,dx"},
    {0, "\\int_{0}^{1}x\\,dx"},
    {0, "\\lceil x\\rceil"},
    {0, "\\left(1,2\\right)+\\left(3,4\\right)"},
    {0, "\\left(1,2\\right)-x\\left(3,4\\right)=\\left(5,6\\right)"},
    {0, "\\left(1,2\\right)^{2}"},
    {0, "\\left(1,2\\right)^{H}"},
    {0, "\\left(1,2\\right)^{T}"},
    {0, "\\left(1,2\\right)^{T}+\\left(1,2\\right)^{H}+\\left(1,2\\right)^{2}"},
    {0, "\\left(a+b\\right)"},
    {0, "\\left(a+b\\right)^{*}"},
    {0, "\\left(a+b\\right)^{2}"},
    {0, "\\left(a+b\\right)^{n+1}"},
    {0, "\\left(a+b\\right)^{n+1}\\left(c\\right)^{2}"},
    {0, "\\left(a+b\\right)c"},
    {0, "\\left(a+b\\right]"},
    {0, "\\left(a\\right)^{\\prime }"},
    {0, "\\left[ 1,x\\right] "},
    {0, "\\left[a+b\\right]c"},
    {0, "\\left[a,b\\right)"},
    {0, "\\left\\Vert v\\right\\Vert _{F}"},
    {0, "\\left\\Vert v\\right\\Vert _{\\infty }"},
    {0, "\\left\\lceil x\\right\\rceil"},
    {0, "\\left\\lfloor x\\right\\rfloor"},
    {0, "\\left\\lfloor x\\right\\rfloor +\\left\\lceil y\\right\\rceil"},
    {0, "\\left\\{ "},
    {0, "\\left\\{\\left(1,2\\right)\\right."},
    {0, "\\left\\{a\\right\\}"},
    {0, "\\left\\{x,y\\right\\}"},
    {0, "\\left|\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\right|"},
    {0, "\\left|\\left(1,2\\right)\\right|"},
    {0, "\\left|x\\right|"},
    {0, "\\lfloor x\\rfloor"},
    {0, "\\lim_{x\\rightarrow 0+}\\frac{1}{x}"},
    {0, "\\lim_{x\\rightarrow 0^{+}}\\frac{1}{x}"},
    {0, "\\lim_{x\\rightarrow 0^{-}}x"},
    {0, "\\lim_{x\\rightarrow \\infty }f"},
    {0, "\\lim_{x\\rightarrow a-}f"},
    {0, "\\ln x"},
    {0, "\\log _{2}8"},
    {0, "\\log _{2}x"},
    {0, "\\max_{0\\leq t\\leq 1}t"},
    {0, "\\min_{k\\in [1,4]}k^{2}"},
    {0, "\\nabla \\cdot F"},
    {0, "\\nabla \\times F"},
    {0, "\\nabla \\times f(x)^{2}+1"},
    {0, "\\nabla ^{2}f"},
    {0, "\\nabla f"},
    {0, "\\nabla f(x)+g"},
    {0, "\\oint x\\,dx"},
    {0, "\\pi "},
    {0, "\\prod_{k=1}^{n}k"},
    {0, "\\root{3}\\of{x}"},
    {0, "\\root{n}\\of{x}"},
    {0, "\\sin ^{2}x"},
    {0, "\\sin x"},
    {0, "\\sin x+\\cos y+\\tan z"},
    {0, "\\sinh x"},
    {0, "\\sqrt{x}"},
    {0, "\\sqrt{x}+\\root{3}\\of{y}+\\root{n}\\of{z}"},
    {0, "\\sqrt{x}^{3}"},
    {0, "\\sqrt{x}_{1}"},
    {0, "\\sqrt{x}_{i}^{2}"},
    {0, "\\sum_{k=1}^{n}a_{k}"},
    {0, "\\sum_{k=1}^{n}k"},
    {0, "\\sum_{k}f(k)"},
    {0, "\\sum_{k}k^{2}"},
    {0, "\\tbinom{n}{k}"},
    {0, "\\zeta (s)"},
    {0, "a--b"},
    {0, "a/b+1"},
    {0, "a/b/c"},
    {0, "a<x<b"},
    {0, "aREC(n)"},
    {0, "a\\FORMULA{x}{y}{simplify}b"},
    {0, "a\\cdot b"},
    {0, "a\\times b"},
    {0, "a\\vee b"},
    {0, "abc"},
    {0, "abs(1,q3x)"},
    {0, "abs(q3x)"},
    {0, "array(1..2, 1..2, (1, 1) = 1, (1, 2) = x, (2, 1) = 3, (2, 2) = 4)"},
    {0, "binomial(q3n,q3k)"},
    {0, "diff(f,x$2)"},
    {0, "diff(f,x,y)"},
    {0, "diff(q3y,q3x)"},
    {0, "e+\\pi +\\infty "},
    {0, "e^{x}"},
    {0, "f=2"},
    {0, "f=\\left(1,2\\right)"},
    {0, "f=x"},
    {0, "f\\circ g"},
    {0, "floor(x)+ceil(y)"},
    {0, "i+j"},
    {0, "int(x, x = 0..1)"},
    {0, "limit(1/x, x = 0, Right)"},
    {0, "n!"},
    {0, "nothing known"},
    {0, "q3x+1"},
    {0, "q3x^2+1/2"},
    {0, "root(x,2)"},
    {0, "root(x,3)"},
    {0, "sum(k, k = 1..n)"},
    {0, "v945"},
    {0, "v945p5"},
    {0, "x is assumed to be: y"},
    {0, "x**2"},
    {0, "x**n-y[1]"},
    {0, "x**y"},
    {0, "x++y"},
    {0, "x+y"},
    {0, "x12+1"},
    {0, "x<=y"},
    {0, "x<>y"},
    {0, "x=y"},
    {0, "xQSUB1ESUB"},
    {0, "x\\ y"},
    {0, "x\\,y"},
    {0, "x\\func{mod}5"},
    {0, "x\\in \\left[ 0,1\\right] "},
    {0, "x\\leq y"},
    {0, "x\\neq y"},
    {0, "x\\times -y"},
    {0, "x^(1/2)"},
    {0, "x^(1/3)"},
    {0, "x^{*}"},
    {0, "x^{2}"},
    {0, "x^{2}|_{0}^{1}"},
    {0, "x^{\\circ }"},
    {0, "x_{1}+x_{1}^{2}"},
    {0, "x_{i}"},
    {0, "yODE"},
    {0, "y^{(n)}"},
    {0, "y^{\\prime \\prime }=x"},
    {0, "y^{\\prime }=x"},
    {0, "{a,b}"},
    {0, "{}"},
    {0, "|x|+1"},
    {20002, "\\int y^{2}"},
    {20002, "\\int_{0}^{1}x\\,dx"},
    {20002, "\\sum_{k=1}^{n}k"},
    {20003, "\\root{3}\\of{x}"},
    {20004, "\\frac{3}{4}"},
    {20004, "x+1"},
    {20005, "x\\func{mod}5"},
    {20009, "x"},
    {20029, "x"},
    {20033, "x\\,y"},
    {20053, "x"},
    {20060, "\\frac{x+1}{x}"},
    {20066, "NoSol"},
    {20066, "\\left[x\\right]=1"},
    {20066, "\\left|x\\right|=1"},
    {20066, "x = 1"},
    {20066, "x=1"},
    {20069, "\\frac{dy}{dx}=y"},
    {20069, "y^{\\prime \\prime }+y=0,y(0)=1,y^{\\prime }(0)=0"},
    {20069, "y^{\\prime }=y"},
    {20070, "y^{\\prime }=y,y(0)=1"},
    {20071, "y^{\\prime }=y,y(0)=1"},
    {20072, "y^{\\prime \\prime }+y=0,y(0)=1,y^{\\prime }(0)=0"},
    {20072, "y^{\\prime }=y,y(0)=1"},
    {20078, "a=2"},
    {20078, "f(x)=x^{2}"},
    {20090, "\\int_{0}^{1}x\\,dx"},
    {20090, "x+1"},
    {20111, "x+y"},
    {20130, "0"},
    {20130, "x"},
    {20142, "\\left[ 1,2,3,4\\right] "},
    {20143, "\\left[ 1,2,3,4,5,6\\right] "},
    {20146, "\\left[ 1,x\\right] "},
    {20157, "\\left[ 1,x\\right] "},
};

// Answer texts, each read by the parser of every dialect.
const GoldenCase kGoldenAnswerCases[] = {
    {0, ""},
    {0, "(a+b)*c"},
    {0, "(a+b)^2"},
    {0, "(n+1)!"},
    {0, "(x)"},
    {0, "-Pi*infinity"},
    {0, "-Pi+infinity"},
    {0, "1**2"},
    {0, "1*x"},
    {0, "12345"},
    {0, "2"},
    {0, "2 3"},
    {0, "2*a[1]^2"},
    {0, "2*x^2"},
    {0, "2.50e-3+.5"},
    {0, "2^(n+1)"},
    {0, "Abs[x]"},
    {0, "BesselJ(0,x)*n!"},
    {0, "BesselJ(n,x)"},
    {0, "BesselJ[n,x]"},
    {0, "Binomial[n, k]"},
    {0, "D(f)(x)"},
    {0, "D_{2}"},
    {0, "D_{x}f"},
    {0, "D_{x}y=y"},
    {0, "D_{}f"},
    {0, "E+I"},
    {0, "Integrate[x, x]"},
    {0, "Limit[f, x -> 0, Direction -> -1]"},
    {0, "Limit[f, x -> 0, Direction -> 1]"},
    {0, "PI"},
    {0, "PI+1"},
    {0, "Pi"},
    {0, "Pi + Infinity"},
    {0, "PiQSUB1ESUB+EQQ[2]"},
    {0, "Sum[k, {k, 1, n}]"},
    {0, "[a, b]"},
    {0, "`@@`(D,2)(f)(x)"},
    {0, "`@@`(D,3)(g)(t)+1"},
    {0, "a and b"},
    {0, "a..b"},
    {0, "a.b"},
    {0, "a/b"},
    {0, "a/b*c"},
    {0, "a/b/c"},
    {0, "aREC(n)"},
    {0, "abs(1,q3x)"},
    {0, "abs(q3x)"},
    {0, "a|b"},
    {0, "b*c"},
    {0, "b^2/c"},
    {0, "binomial(q3n,q3k)"},
    {0, "diff(f,x$2)"},
    {0, "diff(f,x,y)"},
    {0, "diff(q3y,q3x)"},
    {0, "digamma(x)"},
    {0, "digamma(x,y)"},
    {0, "digamma[x]"},
    {0, "evil(x)"},
    {0, "exp(1)"},
    {0, "exp(2)^3"},
    {0, "exp(x)"},
    {0, "f(x)+1"},
    {0, "f(x)=x^{2}"},
    {0, "f[x]"},
    {0, "floor(x)+ceil(y)"},
    {0, "foo(x)"},
    {0, "foo[x,y]+1"},
    {0, "g(s,t)=s+t"},
    {0, "g+1"},
    {0, "gamma3(q3x)+1"},
    {0, "gamma3(x)^2"},
    {0, "gamma3[x]"},
    {0, "int(x, x = 0..1)"},
    {0, "int(x^2, x)"},
    {0, "laplace(f(t),t,s)"},
    {0, "limit(1/x, x = 0, Right)"},
    {0, "limit(f, x = 0, Left)"},
    {0, "limit(f, x = 0, Right)"},
    {0, "limit(f,x = a,left)"},
    {0, "limit(f,x = a,right)"},
    {0, "limit(f,x = infinity,left)"},
    {0, "limit(x+1, x = 0)"},
    {0, "lost(x)"},
    {0, "n!"},
    {0, "not a or R_"},
    {0, "nothing known"},
    {0, "pow[2, 3]"},
    {0, "pow[7, 1]+x"},
    {0, "pow[x, 2]"},
    {0, "product(k, k = 1..n)"},
    {0, "q3"},
    {0, "q3D+1"},
    {0, "q3fQVF(x)"},
    {0, "q3gQLF(x)"},
    {0, "q3x"},
    {0, "q3x+1"},
    {0, "root(x,2)"},
    {0, "root(x,3)"},
    {0, "sin(x)^2"},
    {0, "sin(x+1)"},
    {0, "sum(f(k), k = 1 .. n)"},
    {0, "sum(k, k = 1..n)"},
    {0, "v945"},
    {0, "v945123456789012"},
    {0, "v945p"},
    {0, "v945p2ODE"},
    {0, "v945p2ODE(t)"},
    {0, "v945p2ODE[t]^2"},
    {0, "v945p5"},
    {0, "x -> 1"},
    {0, "x ... y"},
    {0, "x == 1"},
    {0, "x DIM(3)+1"},
    {0, "x in Z_"},
    {0, "x is assumed to be: y"},
    {0, "x$2"},
    {0, "x$y%z#"},
    {0, "x)+y"},
    {0, "x**2"},
    {0, "x**n+1"},
    {0, "x*pow[10, -3]"},
    {0, "x+1*"},
    {0, "x+y"},
    {0, "x, y"},
    {0, "x,y"},
    {0, "x1"},
    {0, "x12"},
    {0, "x12+1"},
    {0, "x:All numeric"},
    {0, "x<=y"},
    {0, "x<=y>=z"},
    {0, "x<>y"},
    {0, "xQQ[1]"},
    {0, "xQSUB1ESUB"},
    {0, "x]SUB+y"},
    {0, "x^(1/2)"},
    {0, "x^(1/3)"},
    {0, "x^2"},
    {0, "x^{2}"},
    {0, "x^{2}-1"},
    {0, "x^{2}|_{0}^{1}"},
    {0, "y(x)+sin(x)"},
    {0, "yODE"},
    {0, "yODE(x)"},
    {0, "yODE[t]"},
    {0, "y^{(5)}+x_{1}^{2}"},
    {0, "{1, 2}"},
    {0, "{a,b}"},
    {0, "{{1, 2}, {3, 4}}"},
    {0, "{}"},
    {20009, "x"},
    {20022, "x, y"},
    {20059, "x == 1 || x == 2"},
    {20066, "NoSol"},
    {20066, "x = 1"},
    {20066, "x^{2}=-4"},
    {20066, "x^{2}=4"},
    {20085, "{a, b, c}"},
    {20130, "0"},
    {20130, "x"},
};

// Control characters written visibly, so that a row stays one line of the table.
std::string Visible(const std::string& text) {
    std::string out;
    // The loop runs over the string's full length, so an embedded NUL is reached and written out
    // instead of ending the text.
    for (const char c : text) {
        // Tab separates the columns and a line feed ends a row, so either one left raw would shift
        // or split the table. Other codes below 0x20 appear as decimal numbers, for example byte 1
        // as "<1>". The comparison is made on an unsigned char so that bytes from 0x80 up,
        // negative where char is signed, pass through unchanged.
        if (c == '\t')
            out += "<TAB>";
        else if (c == '\n')
            out += "<LF>";
        else if (c == '\0')
            out += "<NUL>";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += "<" + std::to_string(static_cast<int>(c)) + ">";
        else
            out += c;
    }
    return out;
}

// A file that can't be opened gives an empty vector and no error here; ExpectGolden turns that
// into a failure. Line ends are stripped, and a line feed at the very end of the file adds no
// empty row.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Adds to the fixture the steps that turn a tree into a table row. A test that reads its trees
// from editor math parks the reading context in m_findings before writing; the others leave it
// null and write with plain new contexts.
class WriterGoldenTest : public AnswerFixture {
protected:
    // The tree written by a fresh pass of the operation in the syntax, with the engine whose catalogue names it;
    // a failed pass is marked.
    std::string WriteTree(CExprNode& tree, int operation, int syntax) {
        // Each syntax starts with its own context, so a failure while writing Maple can't mark the
        // MuPAD column as failed too. This replaces m_context, so a caller that still needs the
        // old one must move it away first.
        NewContext(operation);
        // The findings are copied before anything is written, since the writers take them from the
        // context they are given.
        if (m_findings)
            TakeFindings(*m_findings, *m_context);
        // Only the MuPAD syntax selects the MuPAD engine; the Mathematica and editor columns are
        // written with Maple as the session's engine.
        m_session.m_engine = syntax == SYNTAX_MUPAD ? CCasSession::ENGINE_MUPAD : CCasSession::ENGINE_MAPLE;
        CByteBuffer out;
        tree.Write(out, *m_context, CExprWriter::ForEngine(syntax));
        // Whatever was written before a failure stays in the column, with the mark after it, so a
        // change in partial output is noticed as well.
        std::string text = Visible(BufferText(out));
        if (m_context->IsFailed())
            text += " [failed]";
        // Later lookups and readings use the same session, so leaving MuPAD selected here would
        // change the names they see.
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        return text;
    }

    // What the reading found, for the writers of the nodes it made, as the computation hands it on.
    static void TakeFindings(const CConversionContext& found, CConversionContext& context) {
        // The two lists are handed over by pointer, so every writing pass works on the rows owned
        // by the test's loop body, and those rows must live until the last column is written. The
        // counts below are copied by value from the reading context, so each pass starts with the
        // numbers the reading left, whatever an earlier pass did to its own.
        context.Ode().Unknowns = found.Ode().Unknowns;
        context.Ode().Independents = found.Ode().Independents;
        context.Ode().UnknownCount = found.Ode().UnknownCount;
        context.Ode().IndependentCount = found.Ode().IndependentCount;
        context.Ode().IndependentOpen = found.Ode().IndependentOpen;
        context.Ode().OdeDerivativeOrder = found.Ode().OdeDerivativeOrder;
        // These settings belong to one context and don't travel with the tree. A new setting that
        // the reading makes and a writer depends on has to be added to this list, or the writing
        // passes will run with its initial value.
        context.Reader().IIsImaginary = found.Reader().IIsImaginary;
        context.Reader().JIsImaginary = found.Reader().JIsImaginary;
        context.Reader().EIsEuler = found.Reader().EIsEuler;
        context.Writer().PiecewiseMark = found.Writer().PiecewiseMark;
        context.Nested().DefinitionMode = found.Nested().DefinitionMode;
        context.Reader().DefiningName = found.Reader().DefiningName;
        context.Reader().DefineAssign = found.Reader().DefineAssign;
        context.Nested().PowerArgument = found.Nested().PowerArgument;
    }

    // Each column brings its own leading tab, so the result can be appended directly to a row's
    // key: a key and four targets make five fields. The same tree is written four times, in the
    // order listed, and that order must match the stored tables.
    std::string TargetColumns(CExprNode& tree, int operation) {
        std::string row;
        for (const int syntax : {SYNTAX_MAPLE, SYNTAX_MUPAD, SYNTAX_MATHEMATICA, SYNTAX_EDITOR})
            row += "\t" + WriteTree(tree, operation, syntax);
        return row;
    }

    // Compares the table with the golden file of the name and leaves the table made beside the test program.
    void ExpectGolden(const std::string& name, const std::vector<std::string>& table) {
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before any comparison. Writing it first also means it is there when the golden
        // file is missing, ready to be used as a new one.
        std::ofstream(::testing::TempDir() + name + ".actual") << [&] {
            std::ostringstream text;
            for (const std::string& line : table)
                text << line << '\n';
            return text.str();
        }();
        const std::vector<std::string> golden = ReadLines(std::string(TESVIK_EXPR_GOLDEN_DIR "/") + name);
        // Without this stop a missing or empty golden file would show only as a size mismatch,
        // with no rows compared.
        ASSERT_FALSE(golden.empty()) << name;
        // A different size doesn't end the check, so the rows both tables have are still compared
        // and the first difference can be found.
        EXPECT_EQ(table.size(), golden.size()) << name;
        // The shorter table sets the limit: with 3 rows made and 2 stored, rows 1 and 2 are
        // compared and the size check reports the rest. One row inserted in the middle shifts all
        // those after it, so the first reported row is the one to look at. Rows are numbered from
        // 1, like lines in the file.
        for (size_t i = 0; i < std::min(table.size(), golden.size()); ++i)
            EXPECT_EQ(table[i], golden[i]) << name << " row " << i + 1;
    }

    // Child positions count from 1, so the symbol goes in at 1 even though the row is empty.
    static std::unique_ptr<CExprRow> OneSymbolRow(int role, uint16_t code) {
        auto row = std::make_unique<CExprRow>(role);
        row->InsertChild(Sym(code), 1, nullptr);
        return row;
    }

    // The application of the code in one of four shapes: f(x); f_2(x)^3; f(x) with y as its extra row; f alone.
    static std::unique_ptr<CExprApply> Application(int code, int shape) {
        auto apply = std::make_unique<CExprApply>();
        apply->SetFunctionCode(code);
        // These two codes stand for names the user chose, so the node itself is given the name to
        // write; other codes are left without one.
        if (code == CExprApply::CODE_FUNCTION_NAME || code == CExprApply::CODE_OPERATOR_NAME)
            apply->SetEngineName("f");
        // The bare form returns before any row is attached, and its argument style is set
        // explicitly to none.
        if (shape == 3) {
            apply->SetArgumentStyle(CExprApply::ARGUMENTS_NONE);
            return apply;
        }
        apply->SetArguments(OneSymbolRow(ROW_ARGS, 'x'));
        // Shape 0 passes through both branches untouched and keeps only the argument x. Shape 1
        // gets the subscript 2 and superscript 3, shape 2 the extra row y.
        if (shape == 1) {
            apply->SetSubscript(OneSymbolRow(ROW_SUB, '2'));
            apply->SetSuperscript(OneSymbolRow(ROW_SUPER, '3'));
        } else if (shape == 2) {
            apply->SetExtra(OneSymbolRow(ROW_ARGS, 'y'));
        }
        return apply;
    }

    // Every function code: the ranges of the functions, constants and the forms the writers know, named by a
    // catalogue or not; the two user-name forms; the units whose value the session's engine names.
    std::vector<int> FunctionCodes() const {
        std::vector<int> codes;
        // Both ends of a range are included, so these give 601 + 21 + 21 + 61 = 704 codes. They
        // are added without asking the catalogue, which keeps the writers' handling of unnamed
        // codes in the table.
        for (const auto& [first, last] : {std::pair{8000, 8600}, {8990, 9010}, {10000, 10020}, {11000, 11060}})
            for (int code = first; code <= last; ++code)
                codes.push_back(code);
        codes.push_back(CExprApply::CODE_FUNCTION_NAME);
        codes.push_back(CExprApply::CODE_OPERATOR_NAME);
        char name[ENGINE_NAME_SIZE];
        // Units are looked up under their code plus 4000 and kept only when the lookup returns a
        // positive result. This part of the list therefore depends on the engine selected in the
        // session at the time of the call; the name itself is not used.
        for (int code = CExprApply::CODE_UNIT_FIRST; code <= CExprApply::CODE_UNIT_LAST; ++code)
            if (LookUpEngineName(&m_session, true, static_cast<unsigned>(code + 4000), name, sizeof name) > 0)
                codes.push_back(code);
        return codes;
    }

    // The reading pass of a case, whose findings the writing passes take.
    std::unique_ptr<CConversionContext> m_findings;
};

// Crosses codes, shapes and operations. A unit that doesn't depend on the operation gives one row,
// any other such code four, and an operation-dependent code that is not a unit 4 shapes times 9
// operations, or 36 rows.
TEST_F(WriterGoldenTest, EveryFunctionCodeIsWrittenAsBefore) {
    // The operations under which the user's names, the modulo and the transforms are written otherwise.
    constexpr int kOperations[] = {0, 20005, 20071, 20074, 20078, 20079, 20143, 20144, 20151};
    std::vector<std::string> table;
    for (const int code : FunctionCodes()) {
        // For the remaining codes the operations other than 0 are skipped, which keeps the table
        // from growing ninefold with rows that are not expected to differ.
        const bool operationDependent = code == CExprApply::CODE_FUNCTION_NAME ||
                                        code == CExprApply::CODE_OPERATOR_NAME || code == CExprApply::CODE_MODULO;
        // A unit is written only in its bare form, shape 3, so the shapes with arguments are
        // skipped for it.
        for (int shape = IsUnitCode(code) ? 3 : 0; shape < 4; ++shape) {
            for (const int operation : kOperations) {
                if (operation != 0 && !operationDependent)
                    continue;
                // A new tree for every operation keeps anything a writer may change in the nodes
                // from reaching the next row; within a row the four columns share one tree.
                std::unique_ptr<CExprApply> apply = Application(code, shape);
                // The key reads code, shape, operation: "8000:1:0" is code 8000 with subscript and
                // superscript under operation 0.
                table.push_back(std::to_string(code) + ":" + std::to_string(shape) + ":" + std::to_string(operation) +
                                TargetColumns(*apply, operation));
            }
        }
    }
    ExpectGolden("function_writers.tsv", table);
}

// Each case goes through one reading pass and then four writing passes. The reading context has to
// survive until the last of them, which is why it changes owner halfway through the loop.
TEST_F(WriterGoldenTest, EveryNodeKindIsWrittenAsBefore) {
    std::vector<std::string> table;
    for (const GoldenCase& c : kMathCases) {
        // As the computation reads: the differential equations' lists kept across the passes; the independent
        // variable of a differential equation is x, as if the user had chosen it.
        CExprRow unknowns(ROW_TOP);
        CExprRow independents(ROW_TOP);
        // The reference stays valid after the context is moved into m_findings, because the move
        // passes on ownership and leaves the object where it is.
        CConversionContext& reading = NewContext(c.operation);
        reading.Ode().Unknowns = &unknowns;
        reading.Ode().Independents = &independents;
        // For a differential equation the independent variable is fixed in advance, so the list is
        // closed to further ones; for other operations it stays open and starts empty.
        reading.Ode().IndependentOpen = !reading.IsOdeOperation();
        if (reading.IsOdeOperation()) {
            independents.InsertChild(Sym('x'), 1, nullptr);
            // Has to agree with the one child just inserted, as the count is kept apart from the
            // list.
            reading.Ode().IndependentCount = 1;
        }
        std::unique_ptr<CObjectList> math = Math(c.text);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, reading);
        const bool failed = reading.IsFailed();
        // Must come after the reading and before TargetColumns, whose first writing pass puts a
        // new context into m_context and would otherwise destroy what the reading found.
        m_findings = std::move(m_context);
        // A row that failed to read is marked in its key and still written in all four syntaxes,
        // so the tree left by a failed reading is held to the golden table too.
        table.push_back(std::to_string(c.operation) + ":" + Visible(c.text) + (failed ? " [unread]" : "") +
                        TargetColumns(*row, c.operation));
        // Let go while the two lists it points to still exist; they end with this turn of the
        // loop.
        m_findings.reset();
    }
    ExpectGolden("node_writers.tsv", table);
}

// Extends the fixed answers with one call per named function and engine, then parses every text in
// all three dialects, including those it was not written for, so that the handling of foreign
// syntax is recorded as well.
TEST_F(WriterGoldenTest, EveryAnswerIsReadAsBefore) {
    std::vector<std::string> table;
    std::vector<GoldenCase> answers(std::begin(kGoldenAnswerCases), std::end(kGoldenAnswerCases));
    // Each function's call as each engine names it.
    std::vector<std::string> calls;
    // All calls are collected before any case is made from them. The cases keep pointers into
    // these strings, and a later push_back could move the strings and leave the pointers dangling.
    for (const int engine : {CCasSession::ENGINE_MAPLE, CCasSession::ENGINE_MUPAD}) {
        m_session.m_engine = engine;
        char name[ENGINE_NAME_SIZE];
        // The list is built after the engine is set, but only its units depend on the engine and
        // they are dropped below. A catalogue name such as "sin" would become the answer "sin(x)".
        // A name both engines share is added twice, and both rows count, since the comparison goes
        // by position.
        for (const int code : FunctionCodes())
            if (!IsUnitCode(code) &&
                LookUpEngineName(&m_session, true, static_cast<unsigned>(code), name, sizeof name) > 0)
                calls.push_back(std::string(name) + "(x)");
    }
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    // From here on the vector of calls must not change, and it has to outlive the answers.
    for (const std::string& call : calls)
        answers.push_back({0, call.c_str()});
    for (const GoldenCase& c : answers) {
        std::string line = std::to_string(c.operation) + ":" + Visible(c.text);
        for (const int syntax : {SYNTAX_MAPLE, SYNTAX_MUPAD, SYNTAX_MATHEMATICA}) {
            // The parser looks names up through the session, so the engine has to be chosen before
            // the parse; Mathematica's dialect is read with Maple selected.
            m_session.m_engine = syntax == SYNTAX_MUPAD ? CCasSession::ENGINE_MUPAD : CCasSession::ENGINE_MAPLE;
            std::unique_ptr<CExprRow> row = Parse(c.operation, c.text, 0, ROW_INPUT, syntax);
            // Taken straight after the parse, so the number in the column belongs to the reading
            // and not to the writing that follows.
            const int status = m_status;
            CByteBuffer markup;
            // The tree goes back to markup with the fixture's current context, without the fresh
            // one that WriteTree would make.
            row->Write(markup, *m_context, CExprWriter::Editor());
            // One column holds three things separated by spaces: the status, the dump of the tree
            // and the markup. A change in parsing thus shows in the dump even when the markup
            // comes out the same.
            line += "\t" + std::to_string(status) + " " + DumpExprTree(row.get()) + " " + Visible(BufferText(markup));
        }
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        table.push_back(line);
    }
    ExpectGolden("answer_parsers.tsv", table);
}

} // namespace
