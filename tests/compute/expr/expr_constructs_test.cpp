#include "answer_fixture.h"

#include "compute/expr/editor_items.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/math/display.h"

#include <gtest/gtest.h>

namespace {

// Fractions, derivatives and scripted names on the whole road: the editor's math, the engine command, the answer,
// the markup and the document's objects read again.
class DerivativeTest : public AnswerFixture {
protected:
    // A fresh pass of a differential-equation operation with lists of unknowns and independent variables; the
    // independent variable, when given, is known before reading.
    CConversionContext& NewOdeContext(int operation, uint16_t independent = 0) {
        NewContext(operation);
        m_unknowns = std::make_unique<CExprRow>(ROW_TOP);
        m_independents = std::make_unique<CExprRow>(ROW_TOP);
        m_context->Ode().Unknowns = m_unknowns.get();
        m_context->Ode().Independents = m_independents.get();
        m_context->Ode().IndependentOpen = independent == 0;
        if (independent != 0) {
            m_independents->InsertChild(Sym(independent), 1, nullptr);
            m_context->Ode().IndependentCount = 1;
        }
        return *m_context;
    }

    // The first node of the math read in the current pass, written in the syntax.
    std::string FirstNodeText(const std::string& latex, int syntax) {
        std::unique_ptr<CObjectList> math = Math(latex);
        m_row = ReadEditorMath(nullptr, *math, *m_context);
        CByteBuffer out;
        if (CExprNode* first = m_row->Child(1))
            first->Write(out, *m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }

    std::unique_ptr<CExprRow> m_unknowns;
    std::unique_ptr<CExprRow> m_independents;
    std::unique_ptr<CExprRow> m_row;
};

// An answer, the markup it is inserted as, and the Maple text of that markup read back from the document's objects,
// which is the Maple text of the answer itself.
struct DerivativeAnswerCase {
    const char* answer;
    const char* markup;
    const char* maple;
};

constexpr DerivativeAnswerCase kDerivativeAnswers[] = {
    {"binomial(q3n,q3k)", "\\binom{n}{k}", "binomial(q3n,q3k)"},
    {"diff(q3y,q3x)", "\\frac{\\partial y}{\\partial x}", "vmrdiff(q3y,q3x)"},
    {"diff(f,x,y)", "\\frac{\\partial ^{2}f}{\\partial x\\partial y}", "vmrdiff(q3f,q3x,q3y)"},
    {"diff(f,x$2)", "\\frac{\\partial ^{2}f}{\\partial x^{2}}", "vmrdiff(q3f,q3x$2)"},
    {"yODE", "y", "q3y"},
    {"v945p2ODE", "\\alpha ^{\\prime \\prime }", "q3v945p2"},
    {"v945p5", "\\alpha ^{(5)}", "q3v945p5"},
    {"aREC(n)", "a_{n}", "q3aQSUBq3nESUB"},
    {"x12", "x_{12}", "q3xQSUB12ESUB"},
};

// The editor's math and the tree it is read into.
constexpr std::pair<const char*, const char*> kDerivativeTrees[] = {
    {"\\frac{dy}{dx}", "(row 40 (node 4 s63014 (row 26 (sym 100) (sym 121)) (row 27 (sym 100) (sym 120))))"},
    // d/dx keeps its mark first and reads the operand after the fraction into the numerator.
    {"\\frac{d}{dx}x^{2}+1",
     "(row 40 (node 4 s63014 (row 42 (sym 100) (node 18 120 nil (row 29 (num 2)))) (row 27 (sym 100) (sym 120))) "
     "(sym 43) (num 1))"},
    {"\\frac{d^{2}y}{dx^{2}}", "(row 40 (node 4 s63014 (row 26 (node 18 100 nil (row 29 (num 2))) (sym 121)) "
                               "(row 27 (sym 100) (node 18 120 nil (row 29 (num 2))))))"},
    {"D_{x}f", "(row 40 (node 4 s63251 (row 42 (sym 102)) (row 27 (sym 120))))"},
    // D with a subscript that is no variable is a subscripted name.
    {"D_{2}", "(row 40 (node 18 68 (row 28 (num 2)) nil))"},
    {"D_{}f", "(row 40 (node 18 68 nil nil) (sym 102))"},
    {"\\binom{n}{k}", "(row 40 (node 4 s63001 (row 26 (sym 110)) (row 27 (sym 107))))"},
    {"\\frac{dy}{x}", "(row 40 (node 4 (row 26 (sym 100) (sym 121)) (row 27 (sym 120))))"},
    {"y^{(5)}+x_{1}^{2}", "(row 40 (node 18 121 '5 nil nil) (sym 43) (node 18 120 (row 28 (num 1)) (row 29 (num 2))))"},
};

} // namespace

TEST_F(DerivativeTest, TheEditorsMathIsReadIntoFractionsAndScriptedNames) {
    for (const auto& [latex, tree] : kDerivativeTrees) {
        EXPECT_EQ(Read(latex), tree) << latex;
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DerivativeTest, AnswersComeBackAsTheObjectsTheyWereWrittenFrom) {
    for (const DerivativeAnswerCase& c : kDerivativeAnswers) {
        std::unique_ptr<CExprRow> parsed = Parse(0, c.answer);
        ASSERT_EQ(m_status, 0) << c.answer;
        CByteBuffer markup;
        parsed->Write(markup, *m_context, CExprWriter::Editor());
        EXPECT_EQ(BufferText(markup), std::string(" : $") + c.markup + " $") << c.answer;
        parsed->SetKind(ROW_CELL);
        CByteBuffer answerText;
        parsed->Write(answerText, *m_context, CExprWriter::Maple());
        EXPECT_EQ(BufferText(answerText), c.maple) << c.answer;
        // The document's reader makes objects of the markup that the tree reader takes to the same engine text.
        NewContext(0);
        EXPECT_EQ(Command(0, c.markup, SYNTAX_MAPLE), c.maple) << c.markup;
        EXPECT_FALSE(m_context->IsFailed()) << c.markup;
    }
    // The primes of an order come back as a script whose superscript is two primes.
    std::unique_ptr<CObjectList> math = Math("\\alpha ^{\\prime \\prime }");
    ASSERT_EQ(math->GetChildCount(), 2);
    ASSERT_NE(math->GetChild(2)->GetSuperscriptList(), nullptr);
    EXPECT_EQ(DerivativeOrderOf(*math->GetChild(2)->GetSuperscriptList()), 2);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DerivativeTest, PrimesOfAnUnknownFunctionAreDerivativesInItsVariable) {
    // Outside the solve operation the derivative function takes the variable and the order.
    NewOdeContext(20069, 'x');
    m_context->Ode().Unknowns = nullptr;
    EXPECT_EQ(FirstNodeText("y^{\\prime \\prime }+y=0", SYNTAX_MAPLE), "vmrdiff(q3y,q3x$2)");
    EXPECT_EQ(DumpExprTree(m_row->Child(1)), "(node 4 s63251 '2 (row 42 (sym 121)) (row 27))");
    // As an unknown it is written as the function at its variable.
    NewOdeContext(20069, 'x');
    EXPECT_EQ(FirstNodeText("y^{\\prime \\prime }+y=0", SYNTAX_MAPLE), "vmrdiff(q3yODE(q3x),q3x$2)");
    EXPECT_EQ(DumpExprTree(m_unknowns.get()), "(row 25 (sym 121))");
    NewOdeContext(20069, 'x');
    EXPECT_EQ(FirstNodeText("y^{\\prime \\prime }+y=0", SYNTAX_MATHEMATICA), "yODE''[x]");
    // Primes on a bracketed sum differentiate it; its sign is no unknown.
    for (const auto& [syntax, text] :
         {std::pair{SYNTAX_MAPLE, "vmrdiff((q3yODE(q3x)+1),q3x$2)"}, {SYNTAX_MATHEMATICA, "D[(yODE[x]+1),{x,2}]"}}) {
        NewOdeContext(20069, 'x');
        EXPECT_EQ(FirstNodeText("\\left(y+1\\right)^{\\prime \\prime }=0", syntax), text);
        EXPECT_EQ(DumpExprTree(m_unknowns.get()), "(row 25 (sym 121))");
    }
    // MuPAD solves for the unknown's name with primes at the independent variables.
    const std::pair<const char*, const char*> mupad[] = {
        {"y^{\\prime \\prime }=x", "q3yODE''(q3x)"},
        {"y^{\\prime }=x", "q3yODE'(q3x)"},
        {"\\frac{dy}{dx}=y", "q3yODE'(q3x)"},
        {"D_{x}y=y", "q3yODE'(q3x)"},
    };
    for (const auto& [latex, text] : mupad) {
        NewOdeContext(20071);
        EXPECT_EQ(FirstNodeText(latex, SYNTAX_MUPAD), text) << latex;
        EXPECT_EQ(DumpExprTree(m_independents.get()), "(row 25 (sym 120))") << latex;
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
    // A Leibniz quotient names the independent variable and the unknown.
    NewOdeContext(20069);
    EXPECT_EQ(FirstNodeText("\\frac{d}{dx}y=x", SYNTAX_MAPLE), "vmrdiff(q3yODE(q3x),q3x)");
    EXPECT_EQ(DumpExprTree(m_unknowns.get()), "(row 25 (sym 121))");
    EXPECT_EQ(DumpExprTree(m_independents.get()), "(row 25 (sym 120))");
    EXPECT_TRUE(Shown().empty());
}

// A derivative read from primes or from D with the variable as its subscript is written in the editor's markup as
// the row holds it, which the reader takes to the same derivative again.
TEST_F(DerivativeTest, PrimedDerivativesAreWrittenBackAsTheRowHoldsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"y^{\\prime }=y", "y^{\\prime }"},
        {"y^{\\prime \\prime }+y=0", "y^{\\prime \\prime }"},
        {"y^{(5)}=y", "y^{(5)}"},
        {"D_{x}y=y", "D_{x}y"},
    };
    for (const auto& [latex, markup] : cases) {
        NewOdeContext(20069, 'x');
        EXPECT_EQ(FirstNodeText(latex, SYNTAX_EDITOR), markup) << latex;
        const std::string tree = DumpExprTree(m_row->Child(1));
        NewOdeContext(20069, 'x');
        EXPECT_EQ(FirstNodeText(markup, SYNTAX_EDITOR), markup) << latex;
        EXPECT_EQ(DumpExprTree(m_row->Child(1)), tree) << latex;
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
}

TEST_F(DerivativeTest, ReadingPrimesLeavesTheDocumentsMathAsItWas) {
    std::unique_ptr<CObjectList> math = Math("y^{\\prime \\prime }+y=0");
    const std::string before = Latex(*math);
    NewOdeContext(20069, 'x');
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_EQ(DumpExprTree(row->Child(1)), "(node 4 s63251 '2 (row 42 (sym 121)) (row 27))");
    EXPECT_EQ(Latex(*math), before);
}

TEST_F(DerivativeTest, ScriptedNamesInTheirEngineForms) {
    // y' of an unknown function in a differential equation is the derivative operator on its name.
    NewContext(0);
    CExprRow unknowns(ROW_TOP);
    unknowns.InsertChild(Sym('y'), 1, nullptr);
    std::unique_ptr<CObjectList> math = Math("y^{\\prime }");
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    ASSERT_EQ(DumpExprTree(row.get()), "(row 40 (node 18 121 '1 nil nil))");
    m_context->Ode().Unknowns = &unknowns;
    m_context->Ode().UnknownCount = 1;
    CByteBuffer out;
    row->Child(1)->Write(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "D(q3yODE)");
    out.SetLength(0);
    row->Child(1)->Write(out, *m_context, CExprWriter::Editor());
    EXPECT_EQ(BufferText(out), "y^{\\prime }");

    // A subscript that is an argument of the application just read indexes the name.
    NewContext(0);
    CExprRow arguments(ROW_ARGS);
    arguments.InsertChild(Sym('i'), 1, nullptr);
    m_context->Reader().ApplyArguments = &arguments;
    EXPECT_EQ(FirstNodeText("x_{i}", SYNTAX_MAPLE), "q3x[q3i]");
    NewContext(0);
    EXPECT_EQ(FirstNodeText("x_{i}", SYNTAX_MAPLE), "q3xQSUBq3iESUB");
    // A name the session keeps as indexed takes its subscript in brackets.
    m_session.m_definitionKinds["q3a"] = 2;
    NewContext(0);
    EXPECT_EQ(FirstNodeText("a_{1}", SYNTAX_MAPLE), "q3a[1]");
    // The unknown-function name of a subscripted unknown carries its subscript between markers.
    NewContext(0);
    FirstNodeText("y_{1}", SYNTAX_MAPLE);
    out.SetLength(0);
    m_row->Child(1)->WriteDefinitionName(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3yQSUB1ESUB");
    NewContext(20071);
    out.SetLength(0);
    m_row->Child(1)->WriteDefinitionName(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3yQS1ES");
}

TEST_F(DerivativeTest, NumericFractionsAreQuotientsOfIntegers) {
    const std::pair<const char*, bool> cases[] = {
        {"\\frac{1}{2}", true},   {"\\dfrac{1}{2}", true},
        {"\\binom{1}{2}", false}, {"\\OVERWITHDELIMS(){1}{2}", false},
        {"\\frac{1}{x}", false},  {"\\frac{1.5}{2}", false},
    };
    for (const auto& [latex, numeric] : cases) {
        NewContext(0);
        std::unique_ptr<CObjectList> math = Math(latex);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
        ASSERT_NE(row->Child(1), nullptr) << latex;
        ASSERT_EQ(row->Child(1)->GetKind(), EXPR_FRACTION) << latex;
        EXPECT_EQ(static_cast<CExprFraction*>(row->Child(1))->IsNumericFraction(), numeric) << latex;
    }
}

TEST_F(DerivativeTest, WhatCannotBeComputedIsRefused) {
    const char* const cases[] = {
        // Two parts without a bar are no quotient.
        "\\ATOP{a}{b}",
        // d/dx with nothing after it.
        "\\frac{d}{dx}",
        "x+\\frac{d}{dx}",
    };
    for (const char* latex : cases) {
        m_presenter.m_shown.clear();
        Command(0, latex, SYNTAX_MAPLE);
        EXPECT_TRUE(m_context->IsFailed()) << latex;
        EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"}) << latex;
    }
}

TEST_F(DerivativeTest, ScriptedNamesAsDefinedNamesAndChosenVariables) {
    // A subscripted name is defined under its engine name.
    Read("x_{1}=2", 20078);
    EXPECT_FALSE(m_context->IsFailed());
    ASSERT_NE(m_session.GetLastDefinitionName(), nullptr);
    EXPECT_STREQ(m_session.GetLastDefinitionName(), "q3xQSUB1ESUB");
    // A derivative cannot be defined as a function.
    Read("y^{\\prime }\\left( x\\right) =2", 20078);
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"definition form"});

    // The chosen variable of an operation is its own name, not an application, whether it is x_1 or x.
    m_presenter.m_shown.clear();
    for (const auto& [chosen, latex] : {std::pair<const char*, const char*>{"x_{1}", "x_{1}"}, {"x", "x^{2}"}}) {
        NewContext(0);
        std::unique_ptr<CObjectList> chosenMath = Math(chosen);
        std::unique_ptr<CExprRow> chosenRow = ReadEditorMath(nullptr, *chosenMath, *m_context);
        m_options.ChosenVariable = chosenRow->Child(1);
        NewContext(20095);
        m_options.ChosenVariable = nullptr;
        std::unique_ptr<CObjectList> math = Math(latex);
        ReadEditorMath(nullptr, *math, *m_context);
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DerivativeTest, ASeriesSolutionsConditionsAreRulesInTheBracketSyntax) {
    // A column of the equation and its initial conditions: the conditions on the unknown function are a set of rules
    // after the set of the equation, then the unknown, its variable, the point and the order.
    NewOdeContext(20072, 'x');
    std::unique_ptr<CObjectList> math =
        Math("\\MATRIX{1,3}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,,}\\CELL{y^{\\prime \\prime }+y=0}"
             "\\CELL{y(0)=1}\\CELL{y^{\\prime }(0)=0}");
    m_row = ReadEditorMath(nullptr, *math, *m_context);
    CByteBuffer out;
    m_row->Write(out, *m_context, CExprWriter::Mathematica());
    EXPECT_EQ(BufferText(out), "{yODE''[x]+yODE[x]==0},{yODE[0]->1,yODE'[0]->0},yODE[x],x,0,0");
    EXPECT_FALSE(m_context->IsFailed());
}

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

using BigOperatorTest = AnswerFixture;

// The document writes an operator's limits straight after its command.
std::string WithoutOperatorBlanks(std::string markup) {
    for (size_t at = markup.find(" _{"); at != std::string::npos; at = markup.find(" _{", at))
        markup.erase(at, 1);
    return markup;
}

} // namespace

TEST_F(BigOperatorTest, OperatorsWithoutAnEngineFormAndIntegralsWithoutAVariableAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\bigcup_{k}A_{k}", "not computable"},
        {"\\oint x\\,dx", "not computable"},
    };
    for (const auto& [latex, message] : cases) {
        m_presenter.m_shown.clear();
        EXPECT_EQ(Command(0, latex, SYNTAX_MAPLE), "") << latex;
        EXPECT_TRUE(m_context->IsFailed()) << latex;
        EXPECT_EQ(Shown(), std::vector<std::string>{message}) << latex;
    }
    m_presenter.m_shown.clear();
    EXPECT_EQ(Command(20002, "\\int 2", SYNTAX_MAPLE), "");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"no integration variable"});
}

TEST_F(BigOperatorTest, MultipleIntegralsAreNestedSingleIntegrals) {
    EXPECT_EQ(Read("\\iint x\\,dx\\,dy"), "(row 40 (node 10 8747 (sym 121) nil nil (row 45 (node 10 8747 (sym 120) nil "
                                          "nil (row 45 (sym 120))))))");
    EXPECT_EQ(Command(0, "\\iint x\\,dx\\,dy", SYNTAX_MAPLE), "vmrint(vmrint(q3x,q3x),q3y)");
}

TEST_F(BigOperatorTest, AnswersParseIntoBigOperatorsAndWriteBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"sum(f(k), k = 1 .. n)", " : $\\sum _{k=1}^{n}f\\left( k\\right)  $"},
        {"product(k, k = 1..n)", " : $\\prod _{k=1}^{n}k $"},
        {"int(x^2, x)", " : $\\int x^{2}\\,dx $"},
        {"int(x, x = 0..1)", " : $\\int _{0}^{1}x\\,dx $"},
        {"limit(f,x = a,left)", " : $\\lim _{x\\rightarrow a-}f $"},
        {"limit(f,x = a,right)", " : $\\lim _{x\\rightarrow a+}f $"},
        // A point at infinity has no side.
        {"limit(f,x = infinity,left)", " : $\\lim _{x\\rightarrow \\infty }f $"},
        {"limit(x+1, x = 0)", " : $\\lim _{x\\rightarrow 0}\\left( x+1\\right)  $"},
    };
    for (const auto& [answer, markup] : cases) {
        EXPECT_EQ(Answer(0, answer), markup) << answer;
        EXPECT_EQ(m_status, 0) << answer;
        EXPECT_EQ(ReadBack(markup), WithoutOperatorBlanks(WithoutClosingBlanks(markup))) << markup;
    }
    EXPECT_EQ(DumpExprTree(Parse(0, "limit(f,x = a,left)").get()),
              "(row 40 (node 10 63185 (sym 120) (row 28 (sym 97)) nil (row 42 (sym 102))))");
    EXPECT_TRUE(Shown().empty());
}

namespace {

using MatrixTest = AnswerFixture;

// The editor's markup of a matrix of the size with the cells in row order; `delimiters` the letter of its form.
std::string MatrixMarkup(int rows, int columns, const std::vector<std::string>& cells, const char* delimiters = "") {
    std::string markup =
        std::string("\\MATRIX") + delimiters + "{" + std::to_string(columns) + "," + std::to_string(rows) + "}{c}\\VR";
    for (int i = 0; i < columns; ++i)
        markup += "{,,c,,,}";
    markup += "{,,,,,}\\HR{" + std::string(static_cast<size_t>(rows), ',') + "}";
    for (const std::string& cell : cells)
        markup += "\\CELL{" + cell + "}";
    return markup;
}

const std::string kSquare = MatrixMarkup(2, 2, {"1", "2", "3", "4"});
const std::string kRow = MatrixMarkup(1, 3, {"1", "2", "3"});
const std::string kColumn = MatrixMarkup(3, 1, {"1", "2", "3"});
const std::string kPiecewise =
    MatrixMarkup(3, 3, {"a", "\\text{if}", "P", "b", "\\text{if}", "Q", "c", "\\text{if}", "R"}, "[c]");

// The editor's math of an operation and the exact command text in each engine syntax.
struct MatrixCommandCase {
    int operation;
    std::string latex;
    const char* maple;
    const char* mupad;
    const char* mathematica;
};

} // namespace

TEST_F(MatrixTest, MatricesAreWrittenForBothEngines) {
    const MatrixCommandCase cases[] = {
        {0, kSquare, "matrix(2,2,[1,2,3,4])", "matrix(2,2,[[1,2],[3,4]])", "{{1,2},{3,4}}"},
        {0, kRow, "vector([1,2,3])", "matrix(1,3,[[1,2,3]])", "{1,2,3}"},
        {0, kColumn, "vector([1,2,3])", "matrix(3,1,[[1],[2],[3]])", "{1,2,3}"},
        {0, kPiecewise, "piecewise(q3P,q3a,q3Q,q3b,q3c)", "piecewise([q3P,q3a],[q3Q,q3b],[q3R,q3c])",
         "Which[P,a,Q,b,R,c]"},
        // The brace of cases written around the matrix says the same.
        {0, "\\left\\{ " + MatrixMarkup(2, 3, {"a", "\\text{if}", "P", "b", "\\text{if}", "Q"}) + "\\right. ",
         "piecewise(q3P,q3a,q3b)", "piecewise([q3P,q3a],[q3Q,q3b])", "Which[P,a,Q,b]"},
        // Points of a plot: pairs of a two-column matrix; the cells alone for the operation that takes them so.
        {20142, MatrixMarkup(2, 2, {"x_{1}", "y_{1}", "x_{2}", "y_{2}"}),
         "[[q3xQSUB1ESUB,q3yQSUB1ESUB],[q3xQSUB2ESUB,q3yQSUB2ESUB]]", nullptr,
         "{{xQSUB1ESUB,yQSUB1ESUB},{xQSUB2ESUB,yQSUB2ESUB}}"},
        {20157, kSquare, "1,2,3,4", nullptr, "{{1,2},{3,4}}"},
        // A system to solve: the cells are the set of its equations.
        {20066, MatrixMarkup(2, 1, {"x+y=1", "x-y=0"}), "{q3x+q3y=1,q3x-q3y=0}", "{q3x+q3y=1,q3x-q3y=0}",
         "{x+y==1,x-y==0}"},
    };
    for (const MatrixCommandCase& c : cases) {
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MAPLE), c.maple) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MATHEMATICA), c.mathematica) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        if (!c.mupad)
            continue;
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MUPAD), c.mupad) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        ExpectMupadEngineReads(c.mupad);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MatrixTest, AMatrixValuedNameIsWrittenInItsPowerForm) {
    m_session.m_definitionKinds["q3A"] = 2;
    const std::pair<const char*, const char*> cases[] = {
        {"A^{T}", "transpose(eval(q3A))"},
        {"A^{H}", "htranspose(eval(q3A))"},
        {"A^{3}", "vmrpwr(eval(q3A),3)"},
    };
    for (const auto& [latex, maple] : cases) {
        EXPECT_EQ(Command(0, latex, SYNTAX_MAPLE), maple) << latex;
        EXPECT_FALSE(m_context->IsFailed()) << latex;
    }
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Command(0, "A^{T}", SYNTAX_MUPAD), "linalg::transpose(eval(q3A))");
    for (const auto& [latex, text] :
         {std::pair{"A^{T}", "vmrpwr[A,T]"}, {"A^{H}", "vmrpwr[A,H]"}, {"A^{2}", "vmrpwr[A,2]"}})
        EXPECT_EQ(Command(0, latex, SYNTAX_MATHEMATICA), text) << latex;
}

TEST_F(MatrixTest, TheEditorFormNamesColumnsFirstAndReadsBack) {
    const std::string markup = Answer(0, "matrix([[1, 2, 3], [4, 5, 6]])");
    EXPECT_EQ(m_status, 0);
    // An answer's matrix is set in parentheses.
    EXPECT_EQ(markup, " : $\\left( \\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{1}\\CELL{2}"
                      "\\CELL{3}\\CELL{4}\\CELL{5}\\CELL{6}\\right)  $");
    // The document reads it as a matrix of two rows and three columns.
    const std::string back = ReadBack(markup);
    EXPECT_NE(back.find("\\MATRIX{3,2}"), std::string::npos) << back;
    EXPECT_NE(back.find("\\CELL{6}"), std::string::npos) << back;
    // A piecewise answer is a brace of cases with "if" between value and condition.
    EXPECT_EQ(Answer(0, "piecewise([a,P],[b,Q])"),
              " : $\\left\\{ \\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{a}\\CELL{\\text{if}}"
              "\\CELL{P}\\CELL{b}\\CELL{\\text{if}}\\CELL{Q}\\right.  $");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MatrixTest, ReshapingFillsTheLastRowAndRefusesNoColumns) {
    m_session.m_reshapeColumns = 2;
    EXPECT_EQ(Read("1,2,3,4,5", 20045),
              "(row 40 (node 7 3x2 (row 31 (num 1)) (row 31 (num 2)) (row 31 (num 3)) (row 31 (num 4)) "
              "(row 31 (num 5)) (row 31)))");
    EXPECT_FALSE(m_context->IsFailed());
    // A matrix of the editor is laid out again in the same way.
    EXPECT_EQ(Read(kRow, 20045), "(row 40 (node 7 2x2 (row 31 (num 1)) (row 31 (num 2)) (row 31 (num 3)) (row 31)))");
    EXPECT_TRUE(Shown().empty());
    m_session.m_reshapeColumns = 0;
    for (const std::string& latex : {std::string("1,2,3,4,5"), kRow}) {
        m_presenter.m_shown.clear();
        Read(latex, 20045);
        EXPECT_TRUE(m_context->IsFailed()) << latex;
        EXPECT_EQ(Shown(), std::vector<std::string>{"matrix too large"}) << latex;
    }
}

TEST_F(MatrixTest, VectorAnswersTakeTheShapeOfTheLastVectorSent) {
    Read(kRow);
    EXPECT_EQ(m_session.m_vectorShape, 1);
    const char* const answer = "vector([1, 2, 3])";
    EXPECT_EQ(DumpExprTree(Parse(0, answer).get()),
              "(row 40 (node 7 1x3 (row 31 (num 1)) (row 31 (num 2)) (row 31 (num 3))))");
    Read(kColumn);
    EXPECT_EQ(m_session.m_vectorShape, 0);
    EXPECT_EQ(DumpExprTree(Parse(0, answer).get()),
              "(row 40 (node 7 3x1 (row 31 (num 1)) (row 31 (num 2)) (row 31 (num 3))))");
    // The marker the writer adds for a transform ends the vector.
    EXPECT_EQ(DumpExprTree(Parse(0, "vector([1, 2, killme])+x").get()),
              "(row 40 (node 7 2x1 (row 31 (num 1)) (row 31 (num 2))) (sym 43) (sym 120))");
    EXPECT_EQ(m_status, 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MatrixTest, MupadArraysPlaceEachEntryByItsIndex) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    const auto row =
        Parse(0, "array(1..2, 1..2, (2, 1) = c, (1, 2) = b, (2, 2) = d, (1, 1) = a)", 0, ROW_INPUT, SYNTAX_MUPAD);
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (node 7 2x2 (row 31 (sym 97)) (row 31 (sym 98)) "
                                       "(row 31 (sym 99)) (row 31 (sym 100))))");
    EXPECT_EQ(DumpExprTree(Parse(0, "piecewise([x < 0, -x], [0 < x, x])", 0, ROW_INPUT, SYNTAX_MUPAD).get()),
              "(row 40 (node 7 2x3 piecewise (row 31 (sym 45) (sym 120)) (row 31) "
              "(row 31 (sym 120) (sym 60) (num 0)) (row 31 (sym 120)) (row 31) (row 31 (num 0) (sym 60) (sym 120))))");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MatrixTest, MatrixAnswersOutsideTheirSizeAreRefused) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    const std::pair<const char*, const char*> mupad[] = {
        // An entry outside the declared size has no place.
        {"array(1..2, 1..2, (3, 1) = a)", "MuPAD answer unreadable"},
        {"array(1..2, 1..2, (1, 0) = a)", "MuPAD answer unreadable"},
        // A declared size beyond the largest matrix the settings allow is not made.
        {"array(1..100000, 1..100000, (1, 1) = a)", "matrix too large"},
    };
    for (const auto& [answer, message] : mupad) {
        m_presenter.m_shown.clear();
        Parse(0, answer, 0, ROW_INPUT, SYNTAX_MUPAD);
        EXPECT_NE(m_status, 0) << answer;
        EXPECT_EQ(Shown().front(), message) << answer;
    }
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    std::string tall = "matrix([[1]";
    for (int i = 0; i < 10; ++i)
        tall += ", [1]";
    m_presenter.m_shown.clear();
    Parse(0, tall + "])");
    EXPECT_NE(m_status, 0);
    EXPECT_EQ(Shown().front(), "matrix too large");
    // Rows of different lengths are no matrix.
    Parse(0, "matrix([[1, 2], [3]])");
    EXPECT_NE(m_status, 0);
}
