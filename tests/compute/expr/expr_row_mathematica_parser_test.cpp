/*
 * Parses Mathematica answer text into expression rows and compares a text dump of each tree with
 * the expected one. Each parse leaves its status and end position in the fixture, so they have to
 * be checked before the next parse replaces them, while the presenter's messages are compared as a
 * list. Malformed and cut-off answers are covered as well, and the last test follows a row through
 * the editor's markup and back into a document.
 */
#include "answer_fixture.h"

#include "compute/expr/expr_writer.h"

#include <gtest/gtest.h>

namespace {

class MathematicaParserTest : public AnswerFixture {
protected:
    // The row lives only until the dump is made; the returned string is a separate copy. A test
    // that needs the nodes themselves calls Parse directly.
    std::string Tree(int operation, const std::string& answer, int stop = 0, int role = ROW_INPUT) {
        return DumpExprTree(Parse(operation, answer, stop, role, SYNTAX_MATHEMATICA).get());
    }
};

} // namespace

TEST_F(MathematicaParserTest, TheBracketSyntaxMakesItsNodes) {
    struct Case {
        int operation;
        const char* answer;
        const char* tree;
    };
    // Symbols are dumped as character codes, so "x -> 1" gives 120, 61 and the number 1, which is
    // x=1. For 20059 the "||" turns into code 44, a comma between the two equations. In the big
    // operators the variable comes first, then the lower and upper bounds and the body; nil marks
    // a bound that was not given, as both are in "Integrate[x, x]".
    const Case cases[] = {
        // A rule is an equation; "==" is one sign.
        {0, "x -> 1", "(row 40 (sym 120) (sym 61) (num 1))"},
        {0, "x == 1", "(row 40 (sym 120) (sym 61) (num 1))"},
        // Nested braces are a matrix, single ones a fence.
        {0, "{{1, 2}, {3, 4}}",
         "(row 40 (node 7 2x2 (row 31 (num 1)) (row 31 (num 2)) (row 31 (num 3)) (row 31 (num 4))))"},
        {0, "{1, 2}", "(row 40 (node 6 57474,57492 (row 37 (num 1) (sym 44) (num 2))))"},
        // One digit after a letter is its subscript; a lone "." (a matrix product) is dropped.
        {0, "x1", "(row 40 (node 18 120 (row 28 (num 1)) nil))"},
        {0, "a.b", "(row 40 (sym 97) (sym 98))"},
        {0, "2*x^2", "(row 40 (num 2) (node 9 nil (row 29 (num 2)) (sym 120)))"},
        {0, "Pi + Infinity", "(row 40 (sym 960) (sym 43) (sym 8734))"},
        {0, "Abs[x]", "(row 40 (node 6 57478,57478 keep (row 37 (sym 120))))"},
        {0, "a/b", "(row 40 (node 4 (row 26 (sym 97)) (row 27 (sym 98))))"},
        {0, "Binomial[n, k]", "(row 40 (node 4 s63001 (row 26 (sym 110)) (row 43 (sym 107))))"},
        {0, "{}", "(row 40 (sym 8709))"},
        // Operations that rewrite the list before reading it: a sum of its items, alternatives as answers.
        {20085, "{a, b, c}", "(row 40 (sym 97) (sym 43) (sym 98) (sym 43) (sym 99))"},
        {20059, "x == 1 || x == 2", "(row 40 (sym 120) (sym 61) (num 1) (sym 44) (sym 120) (sym 61) (num 2))"},
        // Direction -1 is from above, 1 from below.
        {0, "Limit[f, x -> 0, Direction -> -1]",
         "(row 40 (node 10 63184 (sym 120) (row 28 (num 0)) nil (row 42 (sym 102))))"},
        {0, "Limit[f, x -> 0, Direction -> 1]",
         "(row 40 (node 10 63185 (sym 120) (row 28 (num 0)) nil (row 42 (sym 102))))"},
        {0, "Sum[k, {k, 1, n}]",
         "(row 40 (node 10 8721 (sym 107) (row 28 (num 1)) (row 29 (sym 110)) (row 42 (sym 107))))"},
        {0, "Integrate[x, x]", "(row 40 (node 10 8747 (sym 120) nil nil (row 42 (sym 120))))"},
        {0, "xQSUB1ESUB", "(row 40 (node 18 120 (row 28 (num 1)) nil))"},
        // A number's power by name: a script on the number, none for the power one.
        {0, "pow[2, 3]", "(row 40 (node 9 nil (row 29 (num 3)) (num 2)))"},
        {0, "x*pow[10, -3]", "(row 40 (sym 120) (node 9 nil (row 29 (sym 45) (num 3)) (num 10)))"},
        {0, "pow[7, 1]+x", "(row 40 (num 7) (sym 43) (sym 120))"},
        // Not of a number, the name is a user's function.
        {0, "pow[x, 2]", "(row 40 (node 11 8998 \"pow\" nil nil (row 43 (sym 120) (sym 44) (num 2)) nil))"},
    };
    for (const Case& c : cases) {
        // Tree has to run first, because the status compared after it is the one this parse leaves
        // behind.
        EXPECT_EQ(Tree(c.operation, c.answer), c.tree) << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
    }
    EXPECT_TRUE(Shown().empty());
}

// Both calls use the same text and the same stop value; only the role differs. In a superscript
// row the minus takes the 2 along, while an input row ends right after the sign, which would cut
// an exponent such as the -3 in "pow[10, -3]" down to a bare minus.
TEST_F(MathematicaParserTest, ASignedExponentKeepsItsNumber) {
    EXPECT_EQ(Tree(0, "-2", 7, ROW_SUPER), "(row 29 (sym 45) (num 2))");
    EXPECT_EQ(Tree(0, "-2", 7), "(row 40 (sym 45))");
}

TEST_F(MathematicaParserTest, OnlyACutAnswerIsAnnounced) {
    // The text opens with a division sign that has no numerator before it. The parse must return a
    // nonzero status and show exactly one message.
    Tree(0, "/x");
    EXPECT_NE(m_status, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"answer unreadable"});
}

// The inputs break off after an opening bracket, a separator, an operator, part of a name or an
// unclosed subscript marker. Neither status nor tree is compared, so a cut answer may be refused
// or partly read; what counts is that parsing does not run past the end.
TEST_F(MathematicaParserTest, CutAnswersEndWithinTheirText) {
    for (const char* answer : {"{{",        "{{1,",         "{{1, 2}, {", "Limit[",  "Limit[f, x -> 0, D",
                               "Sum[k, {k", "Sum[k, {k, 1", "Integrate[", "Abs[",    "Binomial[n",
                               "x ->",      "mix",          "mix1, 2",    "x^",      "a/",
                               "{",         "[x",           "xQSUB1",     "QSUB",    "pow[",
                               "pow[2",     "pow[2, ",      "pow[2, 3",   "pow[2, 1"}) {
        Tree(0, answer);
        // A position equal to the length is allowed: it means that the whole text was consumed.
        EXPECT_LE(m_position, std::string(answer).size()) << answer;
    }
}

TEST_F(MathematicaParserTest, ANumbersPowerByNameIsInsertedAsAPower) {
    // Only the first item names std::pair; it fixes the element type of the list, and the second
    // is converted to it. A power of one leaves the plain number, so "pow[7, 1]" is written as 7.
    for (const auto& [answer, markup] : {std::pair{"pow[10, -3]*x", " : $10^{-3}x $"}, {"pow[7, 1]", " : $7 $"}}) {
        std::unique_ptr<CExprRow> row = Parse(0, answer, 0, ROW_INPUT, SYNTAX_MATHEMATICA);
        EXPECT_EQ(m_status, 0) << answer;
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Editor());
        EXPECT_EQ(BufferText(out), markup) << answer;
        // The document gives the markup back without its closing blanks, so they are taken off the
        // expected text before comparing.
        EXPECT_EQ(ReadBack(markup), WithoutClosingBlanks(markup)) << markup;
    }
    EXPECT_TRUE(Shown().empty());
}
