#include "editor_math_fixture.h"
#include "expr_test_items.h"

#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/math/math_function.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Function applications: the node's own rules, and what the row reader builds of functions, norms, nabla forms,
// evaluation bars and the names a document types.
class ApplyTest : public EditorMathFixture {
protected:
    // The first node of the math read as an input row, handed over.
    std::unique_ptr<CExprNode> FirstNode(const std::string& latex) {
        NewContext(0);
        std::unique_ptr<CObjectList> math = Math(latex);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
        std::unique_ptr<CExprNode> first;
        if (!row->IsEmpty())
            row->RemoveChild(1, &first);
        return first;
    }

    // A row holding one symbol.
    static std::unique_ptr<CExprRow> SymbolRow(int role, uint16_t code) {
        auto row = std::make_unique<CExprRow>(role);
        row->InsertChild(std::make_unique<CExprSymbol>(code), 1, nullptr);
        return row;
    }

    // A list holding one function object of the generic keyword with the name as typed, and the tree read of it
    // followed by "(x)".
    std::string ReadGenericName(unsigned keyword, const std::string& name) {
        NewContext(0);
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
        std::unique_ptr<CObjectList> math = Math("(x)");
        std::unique_ptr<CDocObject> function = std::make_unique<CFunction>(
            style, name.data(), static_cast<int>(name.size()), keyword, 0, &m_styles, false, &m_catalog.Get());
        math->InsertChild(function, 1, nullptr);
        m_sentLatex = Latex(*math);
        std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
        return DumpExprTree(row.get());
    }

    // Forgets the boxes shown so far.
    void ClearShown() {
        Shown();
        m_presenter.m_shown.clear();
    }

    std::string m_sentLatex;
};

struct ApplyTreeCase {
    const char* latex;
    const char* tree;
};

constexpr ApplyTreeCase kApplyTrees[] = {
    // The superscript -1 of a function with an inverse names the inverse; any other stays a superscript.
    {"\\cos^{-1}x", "(row 40 (node 11 8000 nil nil (row 44 (sym 120)) nil))"},
    {"\\cos^{2}x", "(row 40 (node 11 8004 nil (row 29 (num 2)) (row 44 (sym 120)) nil))"},
    {"\\sin x", "(row 40 (node 11 8029 nil nil (row 44 (sym 120)) nil))"},
    // A single term in parentheses is the argument itself.
    {"\\cos (x+1)", "(row 40 (node 11 8004 nil nil (row 44 (sym 120) (sym 43) (num 1)) nil))"},
    // Primes and a parenthesised number are derivative orders, of the function of the argument that follows.
    {"\\func{f}^{\\prime \\prime }(x)", "(row 40 (node 11 63230 \"f\" '2 nil nil (row 43 (sym 120)) nil))"},
    {"\\func{f}^{(3)}(x)", "(row 40 (node 11 63230 \"f\" '3 nil nil (row 43 (sym 120)) nil))"},
    // Nabla forms.
    {"\\nabla f", "(row 40 (node 11 11012 nil nil (row 47 (sym 102)) nil))"},
    {"\\nabla \\times F", "(row 40 (node 11 11010 nil nil (row 47 (sym 70)) nil))"},
    {"\\nabla \\cdot F", "(row 40 (node 11 11011 nil nil (row 47 (sym 70)) nil))"},
    {"\\nabla ^{2}f", "(row 40 (node 11 11035 nil nil (row 47 (sym 102)) nil))"},
    {"\\Vert v\\Vert ", "(row 40 (node 11 8061 nil nil (row 47 (sym 118)) nil))"},
    // Evaluation bars: a bare bound gets the variable in front.
    {"x^{2}|_{0}^{1}", "(row 40 (node 11 11006 nil (row 29 (node 18 120 nil nil) (sym 61) (num 1)) "
                       "(row 50 (node 18 120 nil (row 29 (num 2)))) (row 50 (node 18 120 nil nil) (sym 61) (num 0))))"},
    {"x^{2}|_{x=0}^{1}", "(row 40 (node 11 11006 nil (row 29 (node 18 120 nil nil) (sym 61) (num 1)) "
                         "(row 50 (node 18 120 nil (row 29 (num 2)))) (row 50 (sym 120) (sym 61) (num 0))))"},
    // Signs that stand for functions take the operand before them (and the one after).
    {"n!", "(row 40 (node 11 10016 nil nil (row 43 (sym 110)) nil))"},
    {"f\\circ g", "(row 40 (node 11 8519 nil nil (row 43 (sym 102)) (row 51 (sym 103))))"},
    {"a\\vee b", "(row 40 (node 11 8024 nil nil (row 43 (sym 97)) (row 51 (sym 98))))"},
    // A unit name is converted to the engine's form.
    {"\\UNIT{k\\U{3a9}}", "(row 40 (node 11 63232 \"kohm\" unit nil nil nil nil))"},
};

TEST_F(ApplyTest, ReadsApplicationsFromTheEditorsMath) {
    for (const ApplyTreeCase& c : kApplyTrees) {
        EXPECT_EQ(Read(c.latex), c.tree) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
    }
    EXPECT_TRUE(Shown().empty());
}

// An evaluation bar whose bound is a bare value needs a variable to put in front of it.
TEST_F(ApplyTest, EvaluationBarWithoutVariableIsRefused) {
    Read("2|_{0}^{1}");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
}

// Names typed in a document reach the engine's command text: only letters and digits are accepted; anything else
// is refused before a command could be made, and a tree holding an application is never written half.
TEST_F(ApplyTest, NamesThatCouldChangeTheCommandAreRefused) {
    EXPECT_EQ(ReadGenericName(CExprApply::CODE_FUNCTION_NAME, "g2"),
              "(row 40 (node 11 63230 \"g2\" nil nil nil nil) (node 6 (row 37 (sym 120))))");
    EXPECT_TRUE(Shown().empty());

    // The function-name forms keep only the letters of what is typed: the rest never becomes part of the name.
    EXPECT_EQ(ReadGenericName(CExprApply::CODE_FUNCTION_NAME, "f);system(1"),
              "(row 40 (node 11 63230 \"f\" nil nil nil nil) (node 6 (row 37 (sym 120))))");
    EXPECT_EQ(ReadGenericName(CExprApply::CODE_OPERATOR_NAME, "a;b"),
              "(row 40 (node 11 63231 \"a\" nil nil nil nil) (node 6 (row 37 (sym 120))))");
    EXPECT_TRUE(Shown().empty());

    // A unit name keeps every character typed: one outside the identifier alphabet, or one too long for the
    // conversion buffer before or after conversion, refuses the computation.
    const std::string refused[] = {"ab'c", "a\"b", "m);system(1", std::string(200, 'm'), std::string(97, 'a') + "Ci"};
    for (const std::string& name : refused) {
        ClearShown();
        const std::string tree = ReadGenericName(63232, name);
        EXPECT_NE(m_sentLatex.find(name), std::string::npos) << m_sentLatex;
        EXPECT_TRUE(m_context->IsFailed()) << name;
        EXPECT_EQ(tree, "(row 40)") << name;
        EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"}) << name;
    }

    // An accepted name reaches the command whole, with the document prefix and the form's suffix.
    std::unique_ptr<CExprNode> name = FirstNode("\\func{g2}");
    ASSERT_TRUE(name);
    ClearShown();
    CByteBuffer out;
    name->Write(out, *m_context, CExprWriter::Maple());
    EXPECT_FALSE(m_context->IsFailed());
    EXPECT_EQ(BufferText(out), "q3g2QVF");
}

TEST_F(ApplyTest, BesselLettersFollowTheUserOption) {
    std::unique_ptr<CObjectList> math = Math("J");
    for (const auto& [option, code] : {std::pair{0, 74}, {1, 8504}}) {
        m_session.SetUserSetting(7, option);
        CExprApply apply;
        EXPECT_TRUE(apply.ReadFunctionCode(nullptr, *math->GetChild(1), false, NewContext(0)));
        EXPECT_EQ(apply.GetFunctionCode(), code) << option;
    }
}

TEST_F(ApplyTest, EmptyAbsoluteValueHasNoArguments) {
    std::unique_ptr<CObjectList> math = Math("||");
    ASSERT_EQ(math->GetChildCount(), 2);
    CExprApply apply;
    int position = 1;
    apply.ReadEditorList(nullptr, *math, position, NewContext(0), 0);
    EXPECT_EQ(apply.GetFunctionCode(), CExprApply::CODE_ABSOLUTE);
    EXPECT_EQ(apply.GetArguments(), nullptr);
    EXPECT_EQ(position, 3);
}

TEST_F(ApplyTest, EqualityFollowsNamesAndCodes) {
    std::unique_ptr<CExprNode> a = FirstNode("\\sin x");
    std::unique_ptr<CExprNode> b = FirstNode("\\sin x");
    std::unique_ptr<CExprNode> c = FirstNode("\\sin y");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_FALSE(a->Equals(*c));

    // A user's function name without an engine name is never equal to another, whatever the rows.
    CExprApply user1;
    CExprApply user2;
    user1.SetFunctionCode(CExprApply::CODE_FUNCTION_NAME);
    user2.SetFunctionCode(CExprApply::CODE_FUNCTION_NAME);
    EXPECT_FALSE(user1.Equals(user2));
    // The same engine name makes equal whatever the codes.
    user1.SetEngineName("g");
    user2.SetEngineName("g");
    user2.SetFunctionCode(8998);
    EXPECT_TRUE(user1.Equals(user2));
}

// A name of the engine's function table is called by the table's engine name; a name the table lacks is named by
// no engine name of its own.
TEST_F(ApplyTest, FunctionTableNamesAreCalledByTheirEngineNames) {
    m_session.m_definitionKinds["q3g"] = 7;
    m_session.m_definitionKinds["q3h"] = 7;
    m_session.m_functionNames["q3g"] = "gamma3";
    EXPECT_EQ(Read("g(x+1)+h(y)"), "(row 40 (node 11 0 \"gamma3\" nil nil (row 43 (sym 120) (sym 43) (num 1)) nil) "
                                   "(sym 43) (node 11 0 nil nil (row 43 (sym 121)) nil))");
    EXPECT_FALSE(m_context->IsFailed());
    EXPECT_FALSE(m_context->Reader().BareFunctionName);
    std::unique_ptr<CObjectList> math = Math("g(x)");
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, NewContext(0));
    CByteBuffer out;
    row->Write(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "gamma3(q3x)");
}

// A defined function applied as the operand of a nabla form is the whole operand; a norm runs to its closing bar.
TEST_F(ApplyTest, AnAppliedFunctionIsTheOperandOfANablaForm) {
    m_session.m_definitionKinds["q3f"] = 1;
    const ApplyTreeCase cases[] = {
        {"\\nabla f(x)+g", "(row 40 (node 11 11012 nil nil (row 47 (node 11 0 \"q3f\" nil nil (row 43 (sym 120)) nil)) "
                           "nil) (sym 43) (sym 103))"},
        {"\\nabla \\times f(x)^{2}+1", "(row 40 (node 11 11010 nil nil (row 47 (node 9 nil (row 29 (num 2)) "
                                       "(node 11 0 \"q3f\" nil nil (row 43 (sym 120)) nil))) nil) (sym 43) (num 1))"},
        {"\\Vert f(x)+1\\Vert ", "(row 40 (node 11 8061 nil nil (row 47 (node 11 0 \"q3f\" nil nil "
                                 "(row 43 (sym 120)) nil) (sym 43) (num 1)) nil))"},
    };
    for (const ApplyTreeCase& c : cases) {
        EXPECT_EQ(Read(c.latex), c.tree) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ApplyTest, CopiesOwnTheirPartsAndCountLeaves) {
    auto original = std::make_unique<CExprApply>();
    original->SetFunctionCode(8000);
    EXPECT_EQ(original->CountLeaves(), 6u);
    original->SetArguments(SymbolRow(ROW_ARGS, u'x'));
    original->SetExtra(SymbolRow(ROW_APPLY_AUX51, u'p'));
    original->SetEngineName("gg");
    original->AddToOrder(2, *m_context);
    EXPECT_STREQ(original->GetOrder(), "2");
    original->AddToOrder(1, *m_context);
    EXPECT_STREQ(original->GetOrder(), "3");
    EXPECT_EQ(original->ChildCount(), 3u);
    ASSERT_NE(original->Child(4), nullptr);

    std::unique_ptr<CExprNode> copy(original->Clone(nullptr));
    const std::string before = DumpExprTree(copy.get());
    original.reset();
    EXPECT_EQ(DumpExprTree(copy.get()), before);
    EXPECT_EQ(before, "(node 11 8000 \"gg\" '3 nil nil (row 43 (sym 120)) (row 51 (sym 112)))");
    EXPECT_STREQ(static_cast<CExprApply&>(*copy).GetOrder(), "3");

    CExprApply named;
    named.SetEngineName("ab");
    EXPECT_EQ(named.CountLeaves(), 2u);
    named.SetOrder("1");
    named.AddToOrder(2, *m_context);
    EXPECT_STREQ(named.GetOrder(), "3");
}

} // namespace
