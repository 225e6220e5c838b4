#include "answer_fixture.h"

#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_writer.h"
#include "document/math/display.h"

#include <gtest/gtest.h>

namespace {

// Fences, roots, ranges and scripts on compound bases: read from the editor, parsed from answers, written for the
// engines and back into the editor's markup.
class FenceRootScriptTest : public AnswerFixture {
protected:
    // The node written in the syntax in the current pass.
    std::string Written(CExprNode& node, int syntax) {
        CByteBuffer out;
        node.Write(out, *m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }

    // The math read as a row of the role (from item 1) in a fresh pass of the operation.
    std::unique_ptr<CExprRow> ReadRow(const std::string& latex, int role, int operation = 0) {
        NewContext(operation);
        m_math = Math(latex);
        auto row = std::make_unique<CExprRow>(role);
        int position = 1;
        row->ReadEditorList(nullptr, *m_math, position, *m_context, 0);
        return row;
    }

    std::unique_ptr<CObjectList> m_math;
};

// Whether every "(", "[" and "{" of the text is closed by its own partner, in order.
bool FenceTestBalanced(const std::string& text) {
    std::string open;
    for (const char c : text) {
        if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            const char expected = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != expected)
                return false;
            open.pop_back();
        }
    }
    return open.empty();
}

// The editor's math and the tree the row reader builds of it.
struct FenceTreeCase {
    const char* latex;
    const char* tree;
};

constexpr FenceTreeCase kFenceTrees[] = {
    {"\\left|x\\right|", "(row 40 (node 6 57478,57478 keep (row 37 (sym 120))))"},
    {"|x|", "(row 40 (node 6 57478,57478 keep (row 37 (sym 120))))"},
    {"\\left\\lfloor x\\right\\rfloor", "(row 40 (node 6 57476,57490 keep (row 37 (sym 120))))"},
    {"\\lceil x\\rceil", "(row 40 (node 6 57477,57489 keep (row 37 (sym 120))))"},
    {"\\left(a+b\\right)", "(row 40 (node 6 (row 37 (sym 97) (sym 43) (sym 98))))"},
    {"[a+b]", "(row 40 (node 6 57473,57493 (row 37 (sym 97) (sym 43) (sym 98))))"},
    {"\\left\\{a\\right\\}", "(row 40 (node 6 57474,57492 (row 37 (sym 97))))"},
    {"\\sqrt{x}", "(row 40 (node 5 nil (row 32 (sym 120))))"},
    {"\\root{3}\\of{x}", "(row 40 (node 5 (row 33 (num 3)) (row 32 (sym 120))))"},
    {"\\left(a+b\\right)^{2}",
     "(row 40 (node 9 nil (row 29 (num 2)) (node 6 explicit (row 37 (sym 97) (sym 43) (sym 98)))))"},
    {"\\sqrt{x}_{1}", "(row 40 (node 9 (row 28 (num 1)) nil (node 5 nil (row 32 (sym 120)))))"},
    {"\\left(a\\right)^{\\prime }", "(row 40 (node 9 '1 nil nil (node 6 explicit (row 37 (sym 97)))))"},
};

// Maple answer text and the tree it is parsed into.
constexpr FenceTreeCase kFenceAnswerTrees[] = {
    {"abs(1,x)", "(row 40 (node 6 57478,57478 keep abs' (row 37 (sym 120))))"},
    {"{a}", "(row 40 (node 6 57474,57492 keep (row 37 (sym 97))))"},
    {"(x)^(n)", "(row 40 (node 9 nil (row 29 (sym 110)) (node 6 explicit (row 37 (sym 120)))))"},
    {"q3x[(1)]", "(row 40 (node 9 (row 28 (num 1)) nil (sym 120)))"},
    {"(a+b)/(c)", "(row 40 (node 4 (row 26 (sym 97) (sym 43) (sym 98)) (row 27 (sym 99))))"},
    {"x**2", "(row 40 (node 9 nil (row 29 (num 2)) (sym 120)))"},
};

TEST_F(FenceRootScriptTest, TheEditorsMathIsReadIntoFencesRootsAndScripts) {
    for (const FenceTreeCase& c : kFenceTrees) {
        EXPECT_EQ(Read(c.latex), c.tree) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
    }
    // Grouping parentheses of an answer that only held a script, a numerator or a denominator are dropped.
    for (const FenceTreeCase& c : kFenceAnswerTrees) {
        std::unique_ptr<CExprRow> row = Parse(0, c.latex);
        EXPECT_EQ(m_status, 0) << c.latex;
        EXPECT_EQ(DumpExprTree(row.get()), c.tree) << c.latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FenceRootScriptTest, NoCommandWithUnbalancedBracketsIsSent) {
    // Every node kind of fences, roots, ranges and scripts, in each engine syntax: either the text pairs every
    // bracket, or the pass is refused with nothing to send.
    const std::pair<int, const char*> inputs[] = {
        {0, "\\left|x\\right|"},
        {0, "\\left|\\left(1,2\\right)\\right|"},
        {0, "\\left\\lfloor x\\right\\rfloor +\\left\\lceil y\\right\\rceil"},
        {0, "\\left\\{x,y\\right\\}"},
        {0, "\\left[a+b\\right]c"},
        {0, "\\left[a,b\\right)"},
        {0, "\\left(a+b\\right]"},
        {0, "\\left\\{\\left(1,2\\right)\\right."},
        {20066, "\\left[x\\right]=1"},
        {0, "\\sqrt{x}+\\root{3}\\of{y}+\\root{n}\\of{z}"},
        {20003, "\\root{3}\\of{x}"},
        {0, "\\left(a+b\\right)^{n+1}\\left(c\\right)^{2}"},
        {0, "\\left(1,2\\right)^{T}+\\left(1,2\\right)^{H}+\\left(1,2\\right)^{2}"},
        {0, "\\left(a+b\\right)^{*}"},
        {0, "\\sqrt{x}_{i}^{2}"},
    };
    for (const int syntax : {SYNTAX_MAPLE, SYNTAX_MUPAD, SYNTAX_MATHEMATICA}) {
        m_session.m_engine = syntax == SYNTAX_MUPAD ? CCasSession::ENGINE_MUPAD : CCasSession::ENGINE_MAPLE;
        for (const auto& [operation, latex] : inputs) {
            const std::string command = Command(operation, latex, syntax);
            EXPECT_TRUE(FenceTestBalanced(command)) << latex << " -> " << command;
            EXPECT_EQ(m_context->IsFailed(), command.empty()) << latex << " -> " << command;
        }
        // Ranges, and a MuPAD matrix power under a modulus, which has no text that closes both functions.
        std::unique_ptr<CExprRow> range = ReadRow("0\\leq t\\leq 1", ROW_APPLY_AUX52);
        ASSERT_EQ(range->ChildCount(), 1u);
        EXPECT_TRUE(FenceTestBalanced(Written(*range, syntax)));
        std::unique_ptr<CExprRow> power = Parse(0, "(a+b)^2");
        ASSERT_EQ(m_status, 0);
        power->SetKind(ROW_CELL);
        CExprSymbol modulus('p');
        m_context->Writer().Modulus = &modulus;
        const std::string modular = Written(*power, syntax);
        EXPECT_TRUE(FenceTestBalanced(modular)) << modular;
        m_context->Writer().Modulus = nullptr;
    }
    // What is refused: sides of two kinds (the half-open interval among them) and the piecewise brace around no
    // piecewise matrix; matched sides are written.
    for (const char* latex : {"\\left[a,b\\right)", "\\left(a+b\\right]", "\\left\\{\\left(1,2\\right)\\right."}) {
        EXPECT_EQ(Command(0, latex, SYNTAX_MAPLE), "") << latex;
        EXPECT_TRUE(m_context->IsFailed()) << latex;
    }
    EXPECT_EQ(Command(0, "\\left[a+b\\right]c", SYNTAX_MAPLE), "[q3a+q3b]*q3c");
}

TEST_F(FenceRootScriptTest, AModularPowerOfAMatrixIsRefusedForMupad) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    for (const char* latex : {"\\left(1,2\\right)^{2}", "\\left(a+b\\right)^{2}"}) {
        NewContext(0);
        m_math = Math(latex);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *m_math, *m_context);
        row->SetKind(ROW_CELL);
        CExprSymbol modulus('p');
        m_context->Writer().Modulus = &modulus;
        const std::string text = Written(*row, SYNTAX_MUPAD);
        m_context->Writer().Modulus = nullptr;
        if (std::string(latex).find("1,2") != std::string::npos) {
            EXPECT_EQ(text, "") << latex;
            EXPECT_TRUE(m_context->IsFailed());
            EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
        } else {
            EXPECT_EQ(text, "powermod((q3a+q3b),2,q3p)");
            EXPECT_FALSE(m_context->IsFailed());
        }
    }
}

TEST_F(FenceRootScriptTest, TheEditorFormHidesOnlyGroupingParentheses) {
    const std::tuple<int, const char*, const char*> cases[] = {
        // A parenthesised letter under a power keeps its parentheses only for the engines.
        {0, "(x)^2", "x^{2}"},
        {0, "(a+b)^2", "\\left( a+b\\right) ^{2}"},
        // Without grouping parentheses in one operation, except braces, empty fences and the meaningful delimiters.
        {20071, "(a+b)*c", "a+bc"},
        {20071, "{a,b}+()+abs(x)", "\\left\\{ a,b\\right\\} +\\left( \\right) +\\left| x\\right| "},
        {0, "abs(1,q3x)", "\\frac{\\left| x\\right| }{x}"},
        // A power of a derivative puts the derivative in parentheses.
        {0, "v121p1^2", "(y^{\\prime })^{2}"},
    };
    for (const auto& [operation, answer, markup] : cases) {
        std::unique_ptr<CExprRow> row = Parse(0, answer);
        ASSERT_EQ(m_status, 0) << answer;
        row->SetKind(ROW_CELL);
        m_context->SetOperationId(operation);
        EXPECT_EQ(Written(*row, SYNTAX_EDITOR), markup) << answer;
    }
    // The fence parsed from "(x)" is plain; a parenthesised letter under a power has explicit parentheses.
    std::unique_ptr<CExprRow> power = Parse(0, "(x)^2");
    const CExprNode* base = power->Child(1)->Child(3);
    ASSERT_TRUE(base && base->GetKind() == EXPR_FENCE);
    EXPECT_TRUE(static_cast<const CExprFence*>(base)->HasExplicitParens());
    EXPECT_EQ(Written(*power->Child(1), SYNTAX_MAPLE), "(q3x)^2");
}

TEST_F(FenceRootScriptTest, APiecewiseBraceAddsNoDelimitersOfItsOwn) {
    const char* latex = "\\left\\{\\left(1,2\\right)\\right.";
    const std::string marked =
        Command(0, latex, SYNTAX_MAPLE, [](CConversionContext& c) { c.Writer().PiecewiseMark = true; });
    EXPECT_EQ(marked, "vector([1,2])");
    EXPECT_FALSE(m_context->IsFailed());
    // Unmarked, the brace would open a set that nothing closes.
    EXPECT_EQ(Command(0, latex, SYNTAX_MUPAD), "");
    EXPECT_TRUE(m_context->IsFailed());
}

TEST_F(FenceRootScriptTest, RootsInEveryForm) {
    // Maple's root with index 2 is a square root without an index row.
    std::unique_ptr<CExprRow> square = Parse(0, "root(x,2)");
    EXPECT_EQ(DumpExprTree(square.get()), "(row 40 (node 5 nil (row 32 (sym 120))))");
    std::unique_ptr<CExprRow> cube = Parse(0, "root(x+1,3)");
    EXPECT_EQ(DumpExprTree(cube.get()), "(row 40 (node 5 (row 33 (num 3)) (row 32 (sym 120) (sym 43) (num 1))))");

    // A MuPAD root is kept as the equivalent power.
    const std::tuple<const char*, const char*, const char*> powers[] = {
        {"(x,3)", "(q3x)^((1/3))", "\\root{3}\\of{x}"},
        {"(x,2)", "(q3x)^((1/2))", "\\sqrt{x}"},
        {"(x+1,n)", "(q3x+1)^((1/q3n))", "\\left( x+1\\right) ^{\\frac{1}{n}}"},
    };
    for (const auto& [text, mupad, markup] : powers) {
        NewContext(0);
        std::string answer = text;
        uint32_t position = 0;
        CExprRoot root;
        ASSERT_EQ(
            root.ParseEngineText(nullptr, answer.data(), position, static_cast<uint32_t>(answer.size()), *m_context), 0)
            << text;
        EXPECT_EQ(position, answer.size()) << text;
        std::unique_ptr<CExprScript> power = root.TakeAsPower(nullptr, *m_context);
        EXPECT_EQ(Written(*power, SYNTAX_MUPAD), mupad) << text;
        EXPECT_EQ(Written(*power, SYNTAX_EDITOR), markup) << text;
    }
}

TEST_F(FenceRootScriptTest, RangesRunBetweenTheirBounds) {
    std::unique_ptr<CExprRow> row = ReadRow("0\\leq t\\leq 1", ROW_APPLY_AUX52);
    EXPECT_EQ(DumpExprTree(row.get()), "(row 52 (node 19 (row 19 (num 0)) (row 19 (num 1)) (sym 116) nil))");
    EXPECT_EQ(Written(*row, SYNTAX_MAPLE), "q3t=0..1");
    EXPECT_EQ(Written(*row, SYNTAX_MUPAD), "q3t=0..1");
    EXPECT_EQ(Written(*row, SYNTAX_MATHEMATICA), "t,0,1");
    EXPECT_EQ(Written(*row, SYNTAX_EDITOR), "t\\in(0,1)");

    // The strict relations of 0 < t < 1 bound the range the same way.
    NewContext(0);
    m_math = Math("0<t_{1}<1");
    CExprRange between;
    int position = 1;
    between.ReadBetween(nullptr, *m_math, position, *m_context);
    EXPECT_EQ(Written(between, SYNTAX_MAPLE), "q3tQSUB1ESUB=0..1");
    EXPECT_EQ(Written(between, SYNTAX_MATHEMATICA), "tQSUB1ESUB,0,1");
    EXPECT_EQ(Written(between, SYNTAX_EDITOR), "t_{1}\\in(0,1)");

    // A variable and an interval after the element sign.
    for (const char* latex : {"x\\in\\left[a,b+1\\right]", "x\\in[a,b+1]"}) {
        std::unique_ptr<CExprRow> interval = ReadRow(latex, ROW_APPLY_AUX52);
        EXPECT_EQ(Written(*interval, SYNTAX_MAPLE), "q3x=q3a..q3b+1") << latex;
        EXPECT_EQ(Written(*interval, SYNTAX_MATHEMATICA), "x,a,b+1") << latex;
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FenceRootScriptTest, PrimesOnABracketAreADerivativeOnlyInADifferentialEquation) {
    CExprRow independents(ROW_TOP);
    independents.InsertChild(Sym('x'), 1, nullptr);
    CExprRow unknowns(ROW_TOP);
    NewContext(20069);
    m_context->Ode().Independents = &independents;
    m_context->Ode().IndependentCount = 1;
    m_context->Ode().Unknowns = &unknowns;
    m_math = Math("\\left(y\\right)^{\\prime \\prime }");
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *m_math, *m_context);
    ASSERT_FALSE(m_context->IsFailed());
    ASSERT_EQ(row->ChildCount(), 1u);
    // The letter in the bracket is the unknown function.
    EXPECT_EQ(m_context->Ode().UnknownCount, 1);
    m_context->Ode().Unknowns = nullptr;
    m_context->Ode().UnknownCount = 0;
    EXPECT_EQ(Written(*row->Child(1), SYNTAX_MAPLE), "vmrdiff((q3y),q3x$2)");

    // Elsewhere the primes have no engine text: the pass is refused rather than the derivative dropped.
    EXPECT_EQ(Command(0, "\\left(a+b\\right)^{\\prime }", SYNTAX_MAPLE), "");
    EXPECT_TRUE(m_context->IsFailed());
}

TEST_F(FenceRootScriptTest, ADisplayInTheSelectionIsLeftOut) {
    m_math = Math("x+1");
    auto display = std::make_unique<CDisplay>(MODE_MATH);
    std::unique_ptr<CDocObject> item = std::move(display);
    m_math->InsertChild(item, 3, nullptr);
    ASSERT_EQ(m_math->GetChildCount(), 4);
    NewContext(0);
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *m_math, *m_context);
    EXPECT_FALSE(m_context->IsFailed());
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (sym 120) (sym 43) (num 1))");
    // The display node on its own writes its contents only, and nothing without them.
    CExprDisplay empty;
    EXPECT_EQ(Written(empty, SYNTAX_EDITOR), "");
    EXPECT_EQ(empty.CountLeaves(), 10u);
}

} // namespace
