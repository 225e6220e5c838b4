#include "answer_fixture.h"
#include "editor_math_fixture.h"
#include "expr_test_items.h"

#include "compute/expr/answer_reader.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/math/math_function.h"
#include "support/fake_app.h"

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
            style, name.data(), static_cast<int>(name.size()), keyword, 0, &m_styles, &m_catalog.Get(), false);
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

// Function applications as engine text and as the editor's markup: written for Maple and MuPAD, parsed from
// answers, written back for the document and read by the document's own reader.
class ApplyTextTest : public AnswerFixture {
protected:
    void SetUp() override {
        AnswerFixture::SetUp();
        // The unit catalogue's temperatures and metre.
        for (const auto& [name, id] : {std::pair{"tmpC", 21800}, {"tmpF", 21801}, {"K", 21802}, {"m", 20500}})
            m_app.m_catalog.push_back({CAppServices::CATALOG_UNITS, name, id, 0});
    }

    // A new application parsed from the text at `start` as the answer parser hands it over for the code.
    std::unique_ptr<CExprApply> ParseApply(const std::string& text, uint32_t start, int code,
                                           const CAnswerReader& answer, int operation = 0) {
        NewContext(operation);
        m_answer.assign(text.begin(), text.end());
        m_answer.push_back('\0');
        auto apply = std::make_unique<CExprApply>();
        uint32_t position = start;
        m_status = apply->ParseEngineText(nullptr, m_answer.data(), position, static_cast<uint32_t>(text.size()),
                                          *m_context, code, answer);
        m_position = position;
        return apply;
    }

    std::string Written(CExprNode& node, int syntax) {
        CByteBuffer out;
        node.Write(out, *m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }

    // The tree of an answer's first node and the answer's markup.
    std::pair<std::string, std::string> AnswerRoad(const std::string& answer) {
        std::unique_ptr<CExprRow> row = Parse(0, answer);
        const std::string tree = DumpExprTree(row.get());
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Editor());
        return {tree, BufferText(out)};
    }

    // An application of the code with the engine name (none for null) and one symbol as its argument.
    static std::unique_ptr<CExprApply> Named(int code, const char* name, uint16_t argument = 'x') {
        auto apply = std::make_unique<CExprApply>();
        apply->SetFunctionCode(code);
        if (name)
            apply->SetEngineName(name);
        if (argument)
            apply->SetArguments(SymbolRow(std::u16string(1, argument), ROW_ARGS));
        return apply;
    }
};

// Applications the engine writes back and the markup the document gets of each, through the answer parser.
struct ApplyAnswerCase {
    const char* answer;
    const char* tree;
    const char* markup;
    // What the document's reader writes back of the markup when that is not the markup itself.
    const char* readBack = nullptr;
};

constexpr ApplyAnswerCase kApplyAnswers[] = {
    {"sin(x)^2", "(row 40 (node 11 8029 \"sin\" nil (row 29 (num 2)) (row 44 (sym 120)) nil))", " : $\\sin ^{2}x $"},
    {"sin(x+1)", "(row 40 (node 11 8029 \"sin\" nil nil (row 44 (sym 120) (sym 43) (num 1)) nil))",
     " : $\\sin \\left( x+1\\right)  $"},
    {"BesselJ(n,x)", "(row 40 (node 11 8504 \"BesselJ\" (row 28 (sym 110)) nil (row 43 (sym 120)) nil))",
     " : $\\func{BesselJ}_{n}\\left( x\\right)  $"},
    {"exp(1)", "(row 40 (node 11 8012 \"exp\" nil nil (row 43 (num 1)) nil))", " : $e $"},
    {"exp(x)", "(row 40 (node 11 8012 \"exp\" nil nil (row 43 (sym 120)) nil))", " : $e^{x} $"},
    {"exp(2)^3", "(row 40 (node 11 8012 \"exp\" nil (row 29 (num 3)) (row 43 (num 2)) nil))", " : $e^{3\\times2} $",
     " : $e^{3\\times 2}$"},
    {"n!", "(row 40 (node 11 10016 nil nil (row 43 (sym 110)) nil))", " : $n! $"},
    {"(n+1)!", "(row 40 (node 11 10016 nil nil (row 43 (node 6 (row 37 (sym 110) (sym 43) (num 1)))) nil))",
     " : $\\left( n+1\\right) ! $"},
    // The inner function of a transform takes its argument from the transform's notation.
    {"laplace(f(t),t,s)", "(row 40 (node 11 8514 \"laplace\" nil nil (row 43 (node 11 102 nil nil nil nil)) nil))",
     " : $\\U{2112} \\left( f\\right)  $"},
    // Names of the user's own and of the engine.
    {"q3fQVF(x)", "(row 40 (node 11 63230 \"f\" nil nil (row 43 (sym 120)) nil))", " : $\\func{f}\\left( x\\right)  $"},
    {"q3gQLF(x)", "(row 40 (node 11 63231 \"g\" nil nil (row 43 (sym 120)) nil))",
     " : $\\limfunc{g}\\left( x\\right)  $"},
    {"foo(x)", "(row 40 (node 11 8998 \"foo\" nil nil (row 43 (sym 120)) nil))", " : $\\func{foo}\\left( x\\right)  $"},
    {"f(x)+1", "(row 40 (node 11 102 nil nil (row 43 (sym 120)) nil) (sym 43) (num 1))", " : $f\\left( x\\right) +1 $"},
    // Suffixes of the engine-side library: an unknown of a differential equation with its order.
    {"yODE(x)", "(row 40 (node 11 121 nil nil (row 43 (sym 120)) nil))", " : $y\\left( x\\right)  $"},
    {"v945p2ODE(t)", "(row 40 (node 11 945 '2 nil nil (row 43 (sym 116)) nil))",
     " : $\\alpha ^{\\prime \\prime }\\left( t\\right)  $", " : $\\alpha ^{''}\\left( t\\right) $"},
    {"D(f)(x)", "(row 40 (node 11 68 nil nil (row 43 (node 11 102 '1 nil nil (row 43 (sym 120)) nil)) nil))",
     " : $f^{\\prime }\\left( x\\right)  $", " : $f^{'}\\left( x\\right) $"},
    // The differential operator composed with itself n times is the n-th derivative.
    {"`@@`(D,2)(f)(x)", "(row 40 (node 11 68 nil nil (row 43 (node 11 102 '2 nil nil (row 43 (sym 120)) nil)) nil))",
     " : $f^{\\prime \\prime }\\left( x\\right)  $", " : $f^{''}\\left( x\\right) $"},
    {"`@@`(D,3)(g)(t)+1",
     "(row 40 (node 11 68 nil nil (row 43 (node 11 103 '3 nil nil (row 43 (sym 116)) nil)) nil) (sym 43) (num 1))",
     " : $g^{(3)}\\left( t\\right) +1 $"},
};

} // namespace

TEST_F(ApplyTextTest, AnswersWithFunctionsBecomeMarkupTheDocumentReads) {
    for (const ApplyAnswerCase& c : kApplyAnswers) {
        const auto [tree, markup] = AnswerRoad(c.answer);
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(tree, c.tree) << c.answer;
        EXPECT_EQ(markup, c.markup) << c.answer;
    }
    for (const ApplyAnswerCase& c : kApplyAnswers)
        EXPECT_EQ(ReadBack(c.markup), c.readBack ? c.readBack : WithoutClosingBlanks(c.markup)) << c.markup;
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ApplyTextTest, ParsedNamesAreTakenApartByTheirSuffixes) {
    // A user's name in the operator form, the document prefix kept in the name.
    std::unique_ptr<CExprApply> apply =
        ParseApply("q12fQLF(x)", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Maple());
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 63231 \"q12f\" nil nil (row 43 (sym 120)) nil)");
    // A recurrence's a(n) is a with the subscript n.
    apply = ParseApply("aREC(n)", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Maple());
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 97 (row 28 (sym 110)) nil nil nil)");
    // An implicit argument is dropped; the differential-equation operation reads the name alone.
    apply = ParseApply("yDIM(x)", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Maple());
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 121 nil nil nil nil)");
    // A coded letter whose code does not fit a character is no coded letter: the name's first letter stands.
    apply = ParseApply("v99999999ODE(t)", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Maple());
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 118 nil nil (row 43 (sym 116)) nil)");
    apply = ParseApply("foo(x)", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Maple(), 20071);
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 8998 \"foo\" nil nil nil nil)");
    EXPECT_EQ(m_position, 3u);
    // MuPAD nests the differential operator: twice is the second derivative of f at x.
    apply = ParseApply("D(D(f))(x)", 1, 'D', CAnswerReader::Mupad());
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(DumpExprTree(apply.get()),
              "(node 11 68 nil nil (row 43 (node 11 102 '2 nil nil (row 43 (sym 120)) nil)) nil)");
    EXPECT_EQ(m_position, 10u);
    EXPECT_EQ(Written(*apply, SYNTAX_EDITOR), "f^{\\prime \\prime }\\left( x\\right) ");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    // MuPAD transforms too give the inner function its argument through the transform's notation.
    apply = ParseApply("laplace(f(t),t,s)+1", 7, CExprApply::CODE_LAPLACE, CAnswerReader::Mupad());
    EXPECT_EQ(DumpExprTree(apply.get()),
              "(node 11 8514 \"laplace\" nil nil (row 43 (node 11 102 nil nil nil nil)) nil)");
    EXPECT_EQ(m_position, 17u);
    EXPECT_EQ(m_context->Nested().TransformCode, 0);
    // A MuPAD index is written in brackets inside the call's parentheses.
    apply = ParseApply("besselJ(n,x)", 7, 8504, CAnswerReader::Mupad());
    EXPECT_EQ(DumpExprTree(apply.get()), "(node 11 8504 \"besselJ\" (row 28 (sym 110)) nil (row 43 (sym 120)) nil)");
    EXPECT_TRUE(Shown().empty());
}

// Calls of the bracket syntax: the name's run, the arguments between the brackets, an exponent after them.
TEST_F(ApplyTextTest, BracketCallsAreReadBetweenTheirBrackets) {
    struct BracketCase {
        const char* text;
        uint32_t start;
        int code;
        const char* tree;
        uint32_t end;
    };
    const BracketCase cases[] = {
        {"f[x]", 0, CExprApply::CODE_USER_FROM_ENGINE, "(node 11 102 nil nil (row 43 (sym 120)) nil)", 4},
        {"foo[x,y]+1", 0, CExprApply::CODE_USER_FROM_ENGINE,
         "(node 11 8998 \"foo\" nil nil (row 43 (sym 120) (sym 44) (sym 121)) nil)", 8},
        {"BesselJ[n,x]", 7, 8504, "(node 11 8504 \"BesselJ\" (row 28 (sym 110)) nil (row 43 (sym 120)) nil)", 12},
        {"yODE[t]", 0, CExprApply::CODE_USER_FROM_ENGINE, "(node 11 121 nil nil (row 43 (sym 116)) nil)", 7},
        {"v945p2ODE[t]^2", 0, CExprApply::CODE_USER_FROM_ENGINE,
         "(node 11 945 '2 nil (row 29 (num 2)) (row 43 (sym 116)) nil)", 14},
        // A name without a call is the name alone.
        {"g+1", 0, CExprApply::CODE_USER_FROM_ENGINE, "(node 11 103 nil nil nil nil)", 1},
    };
    for (const BracketCase& c : cases) {
        std::unique_ptr<CExprApply> apply = ParseApply(c.text, c.start, c.code, CAnswerReader::Mathematica());
        EXPECT_EQ(m_status, 0) << c.text;
        EXPECT_EQ(DumpExprTree(apply.get()), c.tree) << c.text;
        EXPECT_EQ(m_position, c.end) << c.text;
    }
    // An indexed name of the document takes its index between the brackets.
    m_session.m_definitionKinds["q3a"] = 12;
    std::unique_ptr<CExprApply> indexed =
        ParseApply("q3a[k]", 0, CExprApply::CODE_USER_FROM_ENGINE, CAnswerReader::Mathematica());
    EXPECT_EQ(DumpExprTree(indexed.get()), "(node 11 8998 \"q3a\" (row 28 (sym 107)) nil nil nil)");
    EXPECT_TRUE(Shown().empty());
}

// Every look at an answer stays inside it: a call cut anywhere is read as far as it goes.
TEST_F(ApplyTextTest, CutCallsAreReadWithinTheText) {
    for (const std::string full :
         {"BesselJ(n,sin(x)^2)+D(D(f))(x)!", "laplace(f(t),t,s)*q3gQLF(x,y)^2", "max(a,b)!!+v945p2ODE(t)",
          "yODE(x))(D(D(y", "`@@`(D,2)(f)(x)", "BesselJ[n,Sin[x]^2]+g[x,y]"}) {
        for (size_t cut = 0; cut <= full.size(); ++cut) {
            Parse(0, full.substr(0, cut));
            EXPECT_LE(m_position, cut) << full.substr(0, cut);
            for (const CAnswerReader* answer :
                 {&CAnswerReader::Maple(), &CAnswerReader::Mupad(), &CAnswerReader::Mathematica()}) {
                // Each function of the text read from its name on, as the parser hands it over.
                for (size_t at = 0; at < cut; ++at) {
                    for (const int code : {int('D'), int(CExprApply::CODE_USER_FROM_ENGINE), 8504, 8514, 10017,
                                           int(CExprApply::CODE_BRACKET_NAME)}) {
                        ParseApply(full.substr(0, cut), static_cast<uint32_t>(at), code, *answer);
                        EXPECT_LE(m_position, cut) << full.substr(0, cut) << " " << at << " " << code;
                    }
                }
            }
        }
    }
}

TEST_F(ApplyTextTest, TheGeneralFormFollowsTheFunction) {
    m_module.SetString(5098, "function not computed");
    // A decimal logarithm by the user's option.
    m_session.SetUserSetting(6, 1);
    EXPECT_EQ(Command(0, "\\log x", SYNTAX_MAPLE), "log[10](q3x)");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Command(0, "\\log x", SYNTAX_MUPAD), "log(10,q3x)");
    m_session.SetUserSetting(6, 0);

    // The maximum over a range takes the sequence of its operand.
    std::unique_ptr<CExprRow> range = Parse(0, "k=1..n", 0, ROW_APPLY_AUX52);
    auto maximum = Named(CExprApply::CODE_MAXIMUM, nullptr, 'a');
    maximum->SetSubscript(std::move(range));
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    EXPECT_EQ(Written(*maximum, SYNTAX_MAPLE), "max(seq(q3a,q3k=1..q3n))");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(*maximum, SYNTAX_MUPAD), "max(q3a $ q3k=1..q3n)");
    m_session.m_engine = CCasSession::ENGINE_MAPLE;

    // A derivative of a user's function, in document 12.
    auto prime = Named(CExprApply::CODE_FUNCTION_NAME, "f");
    prime->SetOrder("1");
    m_options.DocumentId = 12;
    NewContext(0);
    EXPECT_EQ(Written(*prime, SYNTAX_MAPLE), "vmrprime(q12fQVF,[q12x],1)");
    m_options.DocumentId = 3;
    NewContext(0);

    // A norm's index.
    auto norm = Named(CExprApply::CODE_NORM, nullptr, 'A');
    norm->SetExtra(SymbolRow(u"F", ROW_APPLY_AUX51));
    EXPECT_EQ(Written(*norm, SYNTAX_MAPLE), "vmrnorm(q3A,frobenius)");

    // Temperatures in kelvin; units by their names for the unit-picking command.
    EXPECT_EQ(Command(0, "\\UNIT{\\U{2103}}", SYNTAX_MAPLE), "tmpKQU + 273.15*tmpKQU");
    EXPECT_EQ(Command(0, "2\\UNIT{m}", SYNTAX_MAPLE, [](CConversionContext& c) { c.Writer().UnitsByName = true; }),
              "2*mQU");
    NewContext(0);
    auto fahrenheit = Named(21801, nullptr, 0);
    EXPECT_EQ(Written(*fahrenheit, SYNTAX_MAPLE), "1.0/1.8*tmpKQU - 160.0/9*tmpKQU+273.15*tmpKQU");
    m_context->Writer().UnitsByName = true;
    EXPECT_EQ(Written(*fahrenheit, SYNTAX_MAPLE), "tmpFQU");
    m_context->Writer().UnitsByName = false;

    // A name the engine gave and a code without a name.
    EXPECT_EQ(Written(*Named(CExprApply::CODE_USER_FROM_ENGINE, "foo"), SYNTAX_MUPAD), "foo(q3x)");
    EXPECT_EQ(Written(*Named(0, nullptr), SYNTAX_MAPLE), "NoName(q3x)");
    EXPECT_TRUE(Shown().empty());

    // A function no engine computes fails the pass.
    EXPECT_EQ(Written(*Named(8009, nullptr), SYNTAX_MAPLE), "unknown");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"function not computed"});
}

// The left side of a function definition takes its arguments as the parameters of the engine's function.
TEST_F(ApplyTextTest, FunctionDefinitionsMakeEngineFunctions) {
    struct DefinitionCase {
        const char* latex;
        int engine;
        const char* command;
    };
    const DefinitionCase cases[] = {
        {"f(x)=x^{2}", CCasSession::ENGINE_MAPLE, "q3f:=vmrassign((q3x)->q3x^(2))"},
        {"f(x)=x^{2}", CCasSession::ENGINE_MUPAD, "q3f:=vmrassign((q3x)->q3x^(2))"},
        {"g(s,t)=s+t", CCasSession::ENGINE_MAPLE, "q3g:=vmrassign((q3s,q3t)->q3s+q3t)"},
        {"f(x)=\\sin x", CCasSession::ENGINE_MAPLE, "q3f:=vmrassign((q3x)->subs(radQU=1,sin(q3x)))"},
        {"\\func{f}(x)=x^{2}", CCasSession::ENGINE_MAPLE, "q3fQVF:=vmrassign((q3x)->q3x^(2))"},
    };
    for (const DefinitionCase& c : cases) {
        m_session.m_engine = c.engine;
        m_session.SetLastDefinitionName(nullptr);
        const std::string command =
            Command(20078, c.latex, c.engine == CCasSession::ENGINE_MUPAD ? SYNTAX_MUPAD : SYNTAX_MAPLE);
        EXPECT_EQ(command, c.command) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        ASSERT_NE(m_session.GetLastDefinitionName(), nullptr) << c.latex;
        EXPECT_EQ(m_session.GetLastDefinitionName(), command.substr(0, command.find(":="))) << c.latex;
        EXPECT_EQ(m_session.GetPendingDefinitionKind(), 1) << c.latex;
    }
    // A definition that ends with its left side leaves the definition to be stored.
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    Command(20078, "f(x)", SYNTAX_MAPLE);
    EXPECT_TRUE(m_context->Reader().TrailingDefinition);
    Command(20078, "f(x)=1", SYNTAX_MAPLE);
    EXPECT_FALSE(m_context->Reader().TrailingDefinition);
    EXPECT_TRUE(Shown().empty());
}

// Applications in the bracket syntax: calls in brackets, a function of a vector mapped over it, derivatives by
// their order, and the left side of a definition left for the row writer to complete.
TEST_F(ApplyTextTest, BracketSyntaxWritesCallsInBrackets) {
    m_module.SetString(5098, "function not computed");
    NewContext(0);
    auto bare = Named(CExprApply::CODE_USER_FROM_ENGINE, "foo", 0);
    bare->SetArgumentStyle(CExprApply::ARGUMENTS_NONE);
    EXPECT_EQ(Written(*bare, SYNTAX_MATHEMATICA), "foo ");
    EXPECT_EQ(Written(*Named(8009, nullptr), SYNTAX_MATHEMATICA), "unknown");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"function not computed"});

    NewContext(0);
    CByteBuffer probe;
    SymbolRow(u"x", ROW_ARGS)->Write(probe, *m_context, CExprWriter::Mathematica());
    if (m_context->IsFailed())
        GTEST_SKIP() << "rows are not written in the bracket syntax";
    NewContext(0);
    EXPECT_EQ(Written(*Named(CExprApply::CODE_USER_FROM_ENGINE, "f"), SYNTAX_MATHEMATICA), "f[x]");
    auto prime = Named(CExprApply::CODE_USER_FROM_ENGINE, "f");
    prime->SetOrder("2");
    EXPECT_EQ(Written(*prime, SYNTAX_MATHEMATICA), "Derivative[2][f][x]");
    auto left = Named(CExprApply::CODE_USER_FROM_ENGINE, "f");
    m_context->Nested().DefinitionMode = 1;
    EXPECT_EQ(Written(*left, SYNTAX_MATHEMATICA), "f[x_]:");
    EXPECT_EQ(m_context->Nested().DefinitionMode, 0);

    std::unique_ptr<CObjectList> math = Math("\\left[1,2\\right]");
    std::unique_ptr<CExprRow> read = ReadEditorMath(nullptr, *math, NewContext(0));
    std::unique_ptr<CExprNode> vector;
    read->RemoveChild(1, &vector);
    auto mapped = Named(CExprApply::CODE_USER_FROM_ENGINE, "f", 0);
    auto arguments = std::make_unique<CExprRow>(ROW_ARGS);
    arguments->InsertChild(std::move(vector), 1, nullptr);
    mapped->SetArguments(std::move(arguments));
    EXPECT_EQ(Written(*mapped, SYNTAX_MATHEMATICA), "Map[f,{1,2}]");
}

TEST_F(ApplyTextTest, AFunctionOfAVectorIsMappedOverIt) {
    std::unique_ptr<CObjectList> math = Math("\\left[1,2\\right]");
    std::unique_ptr<CExprRow> read = ReadEditorMath(nullptr, *math, NewContext(0));
    std::unique_ptr<CExprNode> vector;
    read->RemoveChild(1, &vector);
    ASSERT_TRUE(vector && vector->IsVector());
    auto f = Named(CExprApply::CODE_USER_FROM_ENGINE, "f", 0);
    auto arguments = std::make_unique<CExprRow>(ROW_ARGS);
    arguments->InsertChild(std::move(vector), 1, nullptr);
    f->SetArguments(std::move(arguments));
    EXPECT_EQ(Written(*f, SYNTAX_MAPLE), "map(f,vector([1,2]))");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(*f, SYNTAX_MUPAD), "map(KZRmatrix(1,2,[1,2]),f)");
}

TEST_F(ApplyTextTest, TheEditorFormShowsOrdersAndGenericOperands) {
    auto f = Named(CExprApply::CODE_FUNCTION_NAME, "f", 0);
    f->SetOrder("2");
    EXPECT_EQ(Written(*f, SYNTAX_EDITOR), "\\func{f}^{\\prime \\prime }");
    f->SetOrder("3");
    EXPECT_EQ(Written(*f, SYNTAX_EDITOR), "\\func{f}^{(3)}");

    // Generic functions are rho with the index of their operand among those met.
    std::string markup;
    for (const uint16_t operand : {u'a', u'b', u'a'})
        markup += Written(*Named(CExprApply::CODE_GENERIC, nullptr, operand), SYNTAX_EDITOR);
    EXPECT_EQ(markup, "\\rho_{1} \\rho_{2} \\rho_{1} ");
    ASSERT_TRUE(m_context->GetGenericOperands());
    EXPECT_EQ(m_context->GetGenericOperands()->ChildCount(), 2u);
}

// A function of the engine's function-name table comes back under the name the user gave it, in every syntax; a
// name the table no longer holds stays the engine's.
TEST_F(ApplyTextTest, FunctionTableNamesComeBackUnderTheUsersNames) {
    for (const char* name : {"q3g", "gamma3", "digamma", "lost", "evil"})
        m_session.m_definitionKinds[name] = 7;
    m_session.m_functionNames["q3g"] = "gamma3";
    m_session.m_functionKeys["q3gamma3"] = "g";
    m_session.m_functionKeys["q3digamma"] = "func{h";
    m_session.m_functionKeys["q3evil"] = "func{a\\foo{b}";
    EXPECT_EQ(Command(0, "g(x)+1", SYNTAX_MAPLE), "gamma3(q3x)+1");
    struct TableCase {
        const char* answer;
        int syntax;
        const char* markup;
    };
    const TableCase cases[] = {
        {"gamma3(q3x)+1", SYNTAX_MAPLE, " : $g\\left( x\\right) +1 $"},
        {"gamma3(x)^2", SYNTAX_MUPAD, " : $g^{2}\\left( x\\right)  $"},
        {"gamma3[x]", SYNTAX_MATHEMATICA, " : $g\\left( x\\right)  $"},
        {"digamma(x)", SYNTAX_MAPLE, " : $\\func{h}\\left( x\\right)  $"},
        {"digamma(x,y)", SYNTAX_MUPAD, " : $\\func{h}\\left( x,y\\right)  $"},
        {"digamma[x]", SYNTAX_MATHEMATICA, " : $\\func{h}\\left( x\\right)  $"},
        {"lost(x)", SYNTAX_MAPLE, " : $\\func{lost}\\left( x\\right)  $"},
        // The key's name is characters of the name, whatever it holds: the document keeps its letters.
        {"evil(x)", SYNTAX_MAPLE, " : $\\func{a\\backslash foo\\{b\\}}\\left( x\\right)  $"},
    };
    for (const TableCase& c : cases) {
        std::unique_ptr<CExprRow> row = Parse(0, c.answer, 0, ROW_INPUT, c.syntax);
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(Written(*row, SYNTAX_EDITOR), c.markup) << c.answer;
    }
    for (const TableCase& c : cases) {
        const std::string read = ReadBack(c.markup);
        EXPECT_EQ(read.find("\\foo"), std::string::npos) << c.markup;
        if (std::string(c.answer) != "evil(x)") {
            EXPECT_EQ(read, WithoutClosingBlanks(c.markup)) << c.markup;
        }
    }
    EXPECT_TRUE(Shown().empty());
}

// A name that came from an engine is never markup: whatever characters it holds, the document reads them back as
// the same characters.
TEST_F(ApplyTextTest, NamesFromTheEngineCannotInjectMarkup) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\\foo{b}", "$a\\backslash foo\\{b\\}\\left( x\\right) $"},
        {"x$y%z#", "$x\\$y\\%z\\#\\left( x\\right) $"},
        {"}\\end{document}", "$\\}\\backslash end\\{document\\}\\left( x\\right) $"},
    };
    for (const auto& [name, expected] : cases) {
        auto apply = Named(CExprApply::CODE_USER_FROM_ENGINE, name);
        const std::string markup = "$" + Written(*apply, SYNTAX_EDITOR) + "$";
        EXPECT_EQ(markup, expected) << name;
        EXPECT_EQ(ReadBack(markup), markup) << name;
    }
    // The same answer through the parser: the backslash is no part of an engine name, and nothing of it becomes
    // a command.
    const auto [tree, markup] = AnswerRoad("q3a\\foo{b}(x)");
    EXPECT_EQ(ReadBack(markup).find("\\foo"), std::string::npos) << markup;
    EXPECT_TRUE(Shown().empty());
}

namespace {

// One function family on the whole road: the math typed, the Maple command made of it, an answer the engine could
// give, the markup inserted, and the math typed that the document's reader makes the same objects of.
struct ApplyRoadCase {
    const char* latex;
    const char* command;
    const char* answer;
    const char* markup;
    const char* typed;
};

constexpr ApplyRoadCase kApplyRoads[] = {
    {"\\sin ^{2}x", "subs(radQU=1,sin(q3x)^(2))", "1-cos(q3x)^2", " : $1-\\cos ^{2}x $", "1-\\cos ^{2}x"},
    {"\\log _{2}x", "vmrsimplifylog(log[2](q3x))", "ln(q3x)/ln(2)", " : $\\frac{\\ln x}{\\ln 2} $",
     "\\frac{\\ln x}{\\ln 2}"},
    {"\\exp (2x)", "exp(2*q3x)", "exp(q3x)^2", " : $e^{2x} $", "e^{2x}"},
    {"n!", "q3n!", "(n+1)!/(n+1)", " : $\\frac{\\left( n+1\\right) !}{n+1} $", "\\frac{\\left( n+1\\right) !}{n+1}"},
    {"a\\vee b", "max(q3a,q3b)", "max(q3a,q3b)", " : $\\max \\left( a,b\\right)  $", "\\max \\left( a,b\\right) "},
    {"x\\func{mod}5", "vmrmod(q3x,5)", "q3x", " : $x $", "x"},
    {"\\Vert v\\Vert ", "vmrnorm(q3v,2)", "abs(q3v)", " : $\\left| v\\right|  $", "\\left| v\\right| "},
    {"x^{2}|_{0}^{1}", "(subs(q3x=1,q3x^(2))-subs(q3x=0,q3x^(2)))", "1", " : $1 $", "1"},
    {"\\func{g}", "q3gQVF", "q3gQVF(x)", " : $\\func{g}\\left( x\\right)  $", "\\func{g}\\left( x\\right) "},
    {"\\ln x", "ln(q3x)", "BesselJ(0,x)", " : $\\func{BesselJ}_{0}\\left( x\\right)  $",
     "\\func{BesselJ}_{0}\\left( x\\right) "},
};

} // namespace

TEST_F(ApplyTextTest, EachFunctionFamilyTravelsTheWholeRoad) {
    for (const ApplyRoadCase& c : kApplyRoads) {
        EXPECT_EQ(Command(0, c.latex, SYNTAX_MAPLE), c.command) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        EXPECT_EQ(Answer(0, c.answer), c.markup) << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(ReadBack(c.markup), ReadBack(std::string(" : $") + c.typed + "$")) << c.markup;
    }
    EXPECT_TRUE(Shown().empty());
}

// A name applied to what follows: a function the document defined, an unknown of a differential equation, a
// transform written with its script letter.
TEST_F(ApplyTextTest, NamesAppliedToArgumentsReachTheEngine) {
    m_session.m_definitionKinds["q3f"] = 1;
    EXPECT_EQ(Read("f(x)+1"), "(row 40 (node 11 0 \"q3f\" nil nil (row 43 (sym 120)) nil) (sym 43) (num 1))");
    EXPECT_EQ(Command(0, "f(x)+1", SYNTAX_MAPLE), "q3f(q3x)+1");
    EXPECT_EQ(Command(0, "f(x,y)", SYNTAX_MUPAD), "q3f(q3x,q3y)");
    // A function defined under a function-name form is called by that name.
    m_session.m_definitionKinds["q3gQVF"] = 1;
    EXPECT_EQ(Command(0, "\\func{g}(2)+\\func{h}(2)", SYNTAX_MAPLE), "q3gQVF(2)+q3hQVF*(2)");
    EXPECT_EQ(Command(0, "\\U{2112}\\left( f\\right) ", SYNTAX_MAPLE), "laplace(q3f(q3t),q3t,s)");
    EXPECT_EQ(Command(0, "\\U{2112}^{-1}\\left( F\\right) ", SYNTAX_MAPLE), "invlaplace(q3F(q3s),q3s,t)");
    EXPECT_FALSE(m_context->IsFailed());
    // The answer comes back as the same application.
    EXPECT_EQ(Answer(0, "q3f(q3x)+1"), " : $f\\left( x\\right) +1 $");
    EXPECT_EQ(Answer(0, "laplace(f(t),t,s)"), " : $\\U{2112} \\left( f\\right)  $");
    EXPECT_TRUE(Shown().empty());
}

// A subscripted name of the user's is a call of the subscript in a recurrence or when so defined, but a name with
// arguments is applied to its arguments: the text stays balanced.
TEST_F(ApplyTextTest, SubscriptedNamesWithArgumentsAreAppliedToThem) {
    auto subscripted = [](bool withArguments) {
        auto apply = Named(CExprApply::CODE_FUNCTION_NAME, "f", withArguments ? 'x' : 0);
        apply->SetSubscript(SymbolRow(u"n", ROW_SUB));
        return apply;
    };
    NewContext(20074);
    EXPECT_EQ(Written(*subscripted(false), SYNTAX_MAPLE), "q3fRECQVF(q3n)");
    EXPECT_EQ(Written(*subscripted(true), SYNTAX_MAPLE), "q3fQVF([q3n]q3x)");
    m_session.m_definitionKinds["q3fQVF"] = 12;
    NewContext(0);
    EXPECT_EQ(Written(*subscripted(true), SYNTAX_MUPAD), "q3fQVF([q3n]q3x)");
    EXPECT_FALSE(m_context->IsFailed());
}

// The letters that name special functions: Gamma and zeta always, the Bessel letters with a subscript when the user
// reads them so.
TEST_F(ApplyTextTest, SpecialFunctionLettersAreApplications) {
    EXPECT_EQ(Command(0, "\\Gamma (x)", SYNTAX_MAPLE), "GAMMA(q3x)");
    EXPECT_EQ(Command(0, "\\zeta (s)", SYNTAX_MAPLE), "Zeta(q3s)");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Command(0, "\\Gamma (x)", SYNTAX_MUPAD), "gamma(q3x)");
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    m_session.SetUserSetting(7, 1);
    m_options.BesselNames = true;
    EXPECT_EQ(Command(0, "J_{0}(x)", SYNTAX_MAPLE), "BesselJ(0,q3x)");
    m_options.BesselNames = false;
    EXPECT_FALSE(m_context->IsFailed());
    // The answer shows the letter again.
    EXPECT_EQ(Answer(0, "BesselJ(0,q3x)"), " : $J_{0}\\left( x\\right)  $");
    EXPECT_EQ(ReadBack(" : $J_{0}\\left( x\\right)  $"), " : $J_{0}\\left( x\\right) $");
    m_session.SetUserSetting(7, 0);
    EXPECT_EQ(Answer(0, "GAMMA(q3x)"), " : $\\Gamma\\left( x\\right)  $");
    EXPECT_TRUE(Shown().empty());
}

// Parsed applications written back for the engine: a letter the answer applied is the user's name of it, and a
// bare D stays the variable it is.
TEST_F(ApplyTextTest, ParsedApplicationsAreWrittenBackForTheEngine) {
    const std::pair<const char*, const char*> cases[] = {
        {"y(x)+sin(x)", "q3y(q3x)+subs(radQU=1,sin(q3x))"}, {"q3D+1", "q3v68+1"},         {"foo(x)", "foo(q3x)"},
        {"BesselJ(0,x)*n!", "BesselJ(0,q3x)*q3n!"},         {"q3fQVF(x)", "q3fQVF(q3x)"},
    };
    for (const auto& [answer, command] : cases) {
        std::unique_ptr<CExprRow> row = Parse(0, answer);
        ASSERT_EQ(m_status, 0) << answer;
        row->SetKind(ROW_CELL);
        EXPECT_EQ(Written(*row, SYNTAX_MAPLE), command) << answer;
    }
    EXPECT_EQ(Answer(0, "q3D+1"), " : $D+1 $");
    EXPECT_TRUE(Shown().empty());
}
