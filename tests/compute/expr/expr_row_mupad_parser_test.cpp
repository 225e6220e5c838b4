/*
 * Checks that answer texts in the MuPAD syntax parse into the expected expression trees, compared
 * as dumped text. The fixture sets the session to that engine, Tree parses an answer and dumps the
 * row, and the tests then read the status and the shown messages that the parse left behind.
 */
#include "answer_fixture.h"

#include "compute/expr/expr_writer.h"

#include <gtest/gtest.h>

namespace {

class MupadParserTest : public AnswerFixture {
protected:
    void SetUp() override {
        AnswerFixture::SetUp();
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
    }

    // The parsed row lives just until its dump is made, so a test that needs the row itself must
    // call Parse.
    std::string Tree(const std::string& answer, int stop = 0) {
        return DumpExprTree(Parse(0, answer, stop, ROW_INPUT, SYNTAX_MUPAD).get());
    }
};

} // namespace

TEST_F(MupadParserTest, TheDialectsOwnTextsMakeTheirNodes) {
    const std::pair<const char*, const char*> cases[] = {
        // Three dots are the range sign in every stop mode; two end the lower bound of a range.
        {"x ... y", "(row 40 (sym 120) (sym 9004) (sym 121))"},
        {"a|b", "(row 40 (sym 97) (sym 8739) (sym 98))"},
        {"PI", "(row 40 (sym 960))"},
        {"x12", "(row 40 (node 18 120 (row 28 (num 12)) nil))"},
        {"a and b", "(row 40 (sym 97) (sym 8743) (sym 98))"},
        {"x in Z_", "(row 40 (sym 120) (sym 8712) (sym 8484))"},
        {"not a or R_", "(row 40 (sym 172) (sym 97) (sym 8744) (sym 8477))"},
        {"limit(f, x = 0, Left)", "(row 40 (node 10 63185 (sym 120) (row 28 (num 0)) nil (row 42 (sym 102))))"},
        {"limit(f, x = 0, Right)", "(row 40 (node 10 63184 (sym 120) (row 28 (num 0)) nil (row 42 (sym 102))))"},
    };
    for (const auto& [answer, tree] : cases) {
        EXPECT_EQ(Tree(answer), tree) << answer;
        EXPECT_EQ(m_status, 0) << answer;
    }
    EXPECT_EQ(Tree("x ... y", 12), "(row 40 (sym 120) (sym 9004) (sym 121))");
    // With stop mode 12 the row ends before the two dots, and n is not read into it.
    EXPECT_EQ(Tree("1..n", 12), "(row 40 (num 1))");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MupadParserTest, ALibraryQualifiedNameIsOneName) {
    const std::string tree = Tree("linalg::det(A)");
    EXPECT_EQ(m_status, 0);
    EXPECT_NE(tree.find("\"linalg::det\""), std::string::npos) << tree;
    // The same text is no one name for Maple.
    const std::string maple = DumpExprTree(Parse(0, "linalg::det(A)").get());
    EXPECT_EQ(maple.find("linalg::det"), std::string::npos) << maple;
}

TEST_F(MupadParserTest, AnUnreadableAnswerNamesTheEngine) {
    Tree("!x");
    EXPECT_EQ(Shown(), std::vector<std::string>{"MuPAD answer unreadable"});
    m_presenter.m_shown.clear();
    // The session still has the MuPAD engine here, so the name in the message follows the syntax
    // given to Parse and not the engine.
    Parse(0, "!x");
    EXPECT_EQ(Shown(), std::vector<std::string>{"answer unreadable"});
}
