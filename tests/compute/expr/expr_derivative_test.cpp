#include "answer_fixture.h"

#include "compute/expr/editor_items.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_writer.h"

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

} // namespace

namespace {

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
