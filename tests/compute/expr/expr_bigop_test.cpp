#include "answer_fixture.h"

#include <gtest/gtest.h>

namespace {

using BigOperatorTest = AnswerFixture;

// The document writes an operator's limits straight after its command.
std::string WithoutOperatorBlanks(std::string markup) {
    for (size_t at = markup.find(" _{"); at != std::string::npos; at = markup.find(" _{", at))
        markup.erase(at, 1);
    return markup;
}

// The editor's math of an operation and the exact command text in each engine syntax.
struct BigOperatorCommandCase {
    int operation;
    const char* latex;
    const char* maple;
    const char* mupad;
};

constexpr BigOperatorCommandCase kCases[] = {
    // Maple quotes a sum's operand and variable; MuPAD does not.
    {0, "\\sum_{k}k^{2}", "vmrsum('q3k^(2)','q3k')", "vmrsum(q3k^(2),q3k)"},
    {0, "\\sum_{k}f(k)", "vmrsum('q3f*(q3k)','q3k')", "vmrsum(q3f*(q3k),q3k)"},
    {0, "\\sum_{k=1}^{n}a_{k}", "vmrsum('q3a[q3k]','q3k',1,q3n)", "vmrsum(q3a[q3k],q3k,1,q3n)"},
    {0, "\\int x\\,dx", "vmrint(q3x,q3x)", "vmrint(q3x,q3x)"},
    // The operation that integrates names the engine's own integral; without a differential the first free variable
    // of the integrand is the variable.
    {20002, "\\int_{0}^{1}x\\,dx", "int(q3x,q3x=0..1)", "int(q3x,q3x=0..1)"},
    {20002, "\\int y^{2}", "int(q3y^(2),q3y)", "int(q3y^(2),q3y)"},
    // A limit from either side, the sign as a script or after the point.
    {0, "\\lim_{x\\rightarrow 0^{+}}\\frac{1}{x}", "limit((1/q3x),q3x=0, right)", "limit((1/q3x),q3x=0, Right)"},
    {0, "\\lim_{x\\rightarrow 0+}\\frac{1}{x}", "limit((1/q3x),q3x=0, right)", "limit((1/q3x),q3x=0, Right)"},
    {0, "\\lim_{x\\rightarrow a-}f", "limit(q3f,q3x=q3a, left)", "limit(q3f,q3x=q3a, Left)"},
    {0, "\\lim_{x\\rightarrow \\infty }f", "limit(q3f,q3x=infinity)", "limit(q3f,q3x=infinity)"},
    {20090, "\\int_{0}^{1}x\\,dx", "needint", "needint"},
};

} // namespace

TEST_F(BigOperatorTest, SumsProductsIntegralsAndLimitsAreWrittenForBothEngines) {
    for (const BigOperatorCommandCase& c : kCases) {
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MAPLE), c.maple) << c.operation << " " << c.latex;
        EXPECT_FALSE(m_context->Failed) << c.latex;
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MUPAD), c.mupad) << c.operation << " " << c.latex;
        EXPECT_FALSE(m_context->Failed) << c.latex;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BigOperatorTest, OperatorsWithoutAnEngineFormAndIntegralsWithoutAVariableAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\bigcup_{k}A_{k}", "not computable"},
        {"\\oint x\\,dx", "not computable"},
    };
    for (const auto& [latex, message] : cases) {
        m_presenter.m_shown.clear();
        EXPECT_EQ(Command(0, latex, SYNTAX_MAPLE), "") << latex;
        EXPECT_TRUE(m_context->Failed) << latex;
        EXPECT_EQ(Shown(), std::vector<std::string>{message}) << latex;
    }
    m_presenter.m_shown.clear();
    EXPECT_EQ(Command(20002, "\\int 2", SYNTAX_MAPLE), "");
    EXPECT_TRUE(m_context->Failed);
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
