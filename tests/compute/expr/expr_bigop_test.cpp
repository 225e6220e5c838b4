/*
 * Checks big operators in both directions: editor LaTeX is read into an expression tree and
 * written as a Maple command, and Maple answers are parsed and written as editor markup. The
 * shared fixture carries the state of the last pass, so failure flag, status and shown messages
 * are checked right after the call that set them.
 */
#include "answer_fixture.h"

#include "compute/expr/expr_writer.h"

#include <gtest/gtest.h>

namespace {

using BigOperatorTest = AnswerFixture;

// The document writes an operator's limits straight after its command.
std::string WithoutOperatorBlanks(std::string markup) {
    // Each pass drops one blank, so "\sum _{k=1}" becomes "\sum_{k=1}"; the search can resume at
    // the same index because "_{" now stands there.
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
        // Shown() is compared as a whole list, so a message left from the previous case would
        // break the match.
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
    // The first differential binds innermost: the outer node holds y (121) and its operand row
    // holds the integral over x (120).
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
        // The document's own form lacks these blanks, so they are stripped from the expected
        // markup only.
        EXPECT_EQ(ReadBack(markup), WithoutOperatorBlanks(WithoutClosingBlanks(markup))) << markup;
    }
    // The dump shows the variable, the point a and the operand f but not the side, which the
    // markup "a-" above covers.
    EXPECT_EQ(DumpExprTree(Parse(0, "limit(f,x = a,left)").get()),
              "(row 40 (node 10 63185 (sym 120) (row 28 (sym 97)) nil (row 42 (sym 102))))");
    EXPECT_TRUE(Shown().empty());
}
