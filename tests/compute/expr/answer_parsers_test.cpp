#include "answer_fixture.h"

#include "compute/engines/maple/maple_kernel_api.h"
#include "compute/expr/expr_writer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using MapleParserTest = AnswerFixture;

// An answer text (document 3) and the tree it is read into.
struct ParsedCase {
    int operation;
    const char* answer;
    const char* tree;
};

constexpr ParsedCase kParsedCases[] = {
    {0, "1*x", "(row 40 (sym 120))"},
    {0, "1**2", "(row 40 (node 9 nil (row 29 (num 2)) (num 1)))"},
    {0, "x<>y", "(row 40 (sym 120) (sym 8800) (sym 121))"},
    {0, "x<=y>=z", "(row 40 (sym 120) (sym 8804) (sym 121) (sym 8805) (sym 122))"},
    {0, "{}", "(row 40 (sym 8709))"},
    {0, "a..b", "(row 40 (sym 97) (sym 9004) (sym 98))"},
    {0, "q3x", "(row 40 (sym 120))"},
    {0, "-Pi*infinity", "(row 40 (sym 45) (sym 960) (sym 8734))"},
    {0, "E+I", "(row 40 (sym 101) (sym 43) (sym 105))"},
    {0, "2.50e-3+.5", "(row 40 (num 250,-5) (sym 43) (num 5,-1))"},
    {0, "v945", "(row 40 (sym 945))"},
    {0, "a/b*c", "(row 40 (node 4 (row 26 (sym 97)) (row 27 (sym 98))) (sym 99))"},
    {0, "a/b/c", "(row 40 (node 4 (row 26 (sym 97)) (row 27 (sym 98) (sym 99))))"},
    {0, "x^2", "(row 40 (node 9 nil (row 29 (num 2)) (sym 120)))"},
    {0, "x**n+1", "(row 40 (node 9 nil (row 29 (sym 110)) (sym 120)) (sym 43) (num 1))"},
    {0, "2*a[1]^2", "(row 40 (num 2) (node 9 (row 28 (num 1)) (row 29 (num 2)) (sym 97)))"},
    {0, "x, y", "(row 40 (sym 120) (sym 44) (sym 121))"},
    {20022, "x, y", "(row 40 (sym 120) (sym 121))"},
    {0, "x DIM(3)+1", "(row 40 (sym 120) (sym 43) (num 1))"},
    {0, "x:All numeric", "(row 40 (sym 120))"},
    {0, "x is assumed to be: y", "(row 40 (sym 121))"},
    // Binomials and derivatives: the variables of a derivative begin with a partial sign, their total order counted.
    {0, "binomial(q3n,q3k)", "(row 40 (node 4 s63001 (row 26 (sym 110)) (row 43 (sym 107))))"},
    {0, "diff(q3y,q3x)", "(row 40 (node 4 s63014 p1 (row 26 (sym 121)) (row 27 (sym 8706) (sym 120))))"},
    {0, "diff(f,x,y)",
     "(row 40 (node 4 s63014 p2 (row 26 (sym 102)) (row 27 (sym 8706) (sym 120) (sym 8706) (sym 121))))"},
    {0, "diff(f,x$2)",
     "(row 40 (node 4 s63014 p2 (row 26 (sym 102)) (row 27 (sym 8706) (node 9 nil (row 29 (num 2)) (sym 120)))))"},
    // Scripted names: a numbered name, the subscript markers, the double-Q form, an order after "p", the suffixes
    // of an unknown function and of a recurrence.
    {0, "x12+1", "(row 40 (node 18 120 (row 28 (num 12)) nil) (sym 43) (num 1))"},
    {0, "q3", "(row 40 (node 18 113 (row 28 (num 3)) nil))"},
    // A code too long for its work area is no coded name: the letter v with a numbered subscript.
    {0, "v945123456789012", "(row 40 (node 18 118 (row 28 (num 945123456789012)) nil))"},
    {0, "xQSUB1ESUB", "(row 40 (node 18 120 (row 28 (num 1)) nil))"},
    {0, "xQQ[1]", "(row 40 (node 18 120 (row 28 (num 1)) nil))"},
    {0, "PiQSUB1ESUB+EQQ[2]",
     "(row 40 (node 18 960 (row 28 (num 1)) nil) (sym 43) (node 18 101 (row 28 (num 2)) nil))"},
    {0, "v945p5", "(row 40 (node 18 945 '5 nil nil))"},
    {0, "v945p", "(row 40 (node 18 945 nil nil))"},
    {0, "yODE", "(row 40 (node 18 121 nil nil))"},
    {0, "v945p2ODE", "(row 40 (node 18 945 '2 nil nil))"},
    {0, "aREC(n)", "(row 40 (node 18 97 (row 28 (sym 110)) nil))"},
};

} // namespace

TEST_F(MapleParserTest, AnswersAreReadIntoRows) {
    for (const ParsedCase& c : kParsedCases) {
        EXPECT_EQ(DumpExprTree(Parse(c.operation, c.answer).get()), c.tree) << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(m_position, std::string(c.answer).size()) << c.answer;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MapleParserTest, SpecialAnswersSetTheirMarks) {
    EXPECT_EQ(DumpExprTree(Parse(20066, "x NoSol").get()), "(row 40)");
    EXPECT_TRUE(m_context->Reader().NoSolution);
    EXPECT_EQ(DumpExprTree(Parse(0, "x: nothing known").get()), "(row 40)");
    EXPECT_EQ(m_context->GetOperationId(), 20165);
    Parse(0, "is assumed to be x");
    EXPECT_EQ(m_context->GetOperationId(), 20164);
    // Within a longer name they are no answers of their own.
    for (const char* answer : {"q3NoSol(x)", "NoSolx", "xnothing known", "x*All numericy:2"}) {
        Parse(0, answer);
        EXPECT_FALSE(m_context->Reader().NoSolution) << answer;
        EXPECT_EQ(m_context->GetOperationId(), 0) << answer;
    }
    m_presenter.m_shown.clear();
}

TEST_F(MapleParserTest, StopModesEndTheRowWhereTheirNodeEnds) {
    const struct {
        const char* answer;
        int stop;
        int role;
        const char* tree;
        uint32_t position;
    } cases[] = {
        {"x,y", 5, ROW_CELL, "(row 31 (sym 120))", 1},
        {"x+y", 7, ROW_CELL, "(row 31 (sym 120))", 1},
        {"a..b", 12, ROW_RANGE_BOUND, "(row 19 (sym 97))", 1},
        {"b*c", 13, ROW_DENOMINATOR, "(row 27 (sym 98))", 1},
        {"b^2/c", 13, ROW_DENOMINATOR, "(row 27 (node 9 nil (row 29 (num 2)) (sym 98)) (sym 99))", 5},
        {"x$2", 16, ROW_DENOMINATOR, "(row 27 (sym 8706) (node 9 nil (row 29 (num 2)) (sym 120)))", 3},
        {"x,y", 16, ROW_DENOMINATOR, "(row 27 (sym 8706) (sym 120) (sym 8706) (sym 121))", 3},
        {"x)+y", 0, ROW_CELL, "(row 31 (sym 120))", 1},
        {"x]SUB+y", 0, ROW_CELL, "(row 31 (sym 120))", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DumpExprTree(Parse(0, c.answer, c.stop, c.role).get()), c.tree) << c.answer << " " << c.stop;
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(m_position, c.position) << c.answer << " " << c.stop;
    }
}

TEST_F(MapleParserTest, ACutOrUnreadableAnswerFailsWithOneMessage) {
    const char* const cases[] = {
        "!x",
        "/x",
        "^2",
        "x+(!y)",
        "a/!b",
        "2*x[!y]",
        // Cut within a binomial, a derivative, a subscript or a recurrence's call.
        "binomial(n",
        "binomial(n,k",
        "diff(f",
        "diff(f,x",
        "xQSUB1",
        "x[SUB1",
        "aREC(n",
        // A number too long to hold exactly.
        "1."
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
    };
    for (const char* answer : cases) {
        m_presenter.m_shown.clear();
        Parse(0, answer);
        EXPECT_NE(m_status, 0) << answer;
        const std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty()) << answer;
        EXPECT_EQ(shown.back(), "answer unreadable") << answer;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "answer unreadable"), 1) << answer;
    }
    EXPECT_EQ(DumpExprTree(Parse(0, "!x").get()), "(row 40)");
    // A coded name whose name would not fit its work area is an ordinary name: one the engine made up.
    m_presenter.m_shown.clear();
    EXPECT_EQ(DumpExprTree(Parse(0, "v7pabcdefghijkl").get()),
              "(row 40 (node 11 8998 \"v7pabcdefghijkl\" nil nil nil nil))");
    EXPECT_EQ(m_status, 0);
    EXPECT_TRUE(Shown().empty());

    // Subscripts nested deeper than any answer are refused without exhausting the stack.
    std::string nested = "x";
    for (int i = 0; i < 100000; ++i)
        nested += "*x[";
    m_presenter.m_shown.clear();
    Parse(0, nested);
    EXPECT_NE(m_status, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"answer unreadable"});
}

TEST_F(MapleParserTest, TheTextIsReadOnlyUpToItsEnd) {
    // The caller's end lies beyond the terminator: the parse stops at the terminator.
    char text[] = "x+y\0+z+w+v";
    CExprRow row(ROW_INPUT);
    uint32_t position = 0;
    NewContext(0);
    EXPECT_EQ(row.ParseMapleText(nullptr, text, position, sizeof text + 100, *m_context, 0), 0);
    EXPECT_EQ(DumpExprTree(&row), "(row 40 (sym 120) (sym 43) (sym 121))");
    EXPECT_EQ(position, 3u);
    // An end within the text cuts a name, a number and an operator pair.
    const struct {
        const char* answer;
        uint32_t end;
        const char* tree;
    } cases[] = {
        {"x<=y", 2, "(row 40 (sym 120) (sym 60))"},
        {"12345", 2, "(row 40 (num 12))"},
        {"Pi", 1, "(row 40 (sym 80))"},
        {"x+1*", 4, "(row 40 (sym 120) (sym 43))"},
    };
    for (const auto& c : cases) {
        std::string copy = c.answer;
        CExprRow cut(ROW_INPUT);
        position = 0;
        NewContext(0);
        cut.ParseMapleText(nullptr, copy.data(), position, c.end, *m_context, 0);
        EXPECT_EQ(DumpExprTree(&cut), c.tree) << c.answer;
        EXPECT_EQ(position, c.end) << c.answer;
    }
}

TEST_F(MapleParserTest, SubscriptMarkersAreRewrittenInTheAnswersOwnCopy) {
    Parse(0, "xQSUB1ESUB+yQSUB2ESUB");
    EXPECT_STREQ(m_answer.data(), "x[SUB1]SUB+y[SUB2]SUB");
    m_presenter.m_shown.clear();
}

// Lists in answers: a vector keyword after a list was sent (vector shape 2 or 3), an opening "[" under the
// correspondence operation, in each syntax; elsewhere a bracket is a fence and a vector a matrix.
TEST_F(MapleParserTest, ListsAreReadWhereTheAnswerHasThem) {
    const struct {
        int syntax;
        int operation;
        int shape;
        const char* answer;
        const char* tree;
    } cases[] = {
        {SYNTAX_MAPLE, 0, 3, "vector([1, q3x])", "(row 40 (node 20 (row 31 (num 1)) (row 31 (sym 120))))"},
        {SYNTAX_MAPLE, 0, 2, "vector([1, 2])+1",
         "(row 40 (node 20 (row 31 (num 1)) (row 31 (num 2))) (sym 43) (num 1))"},
        {SYNTAX_MAPLE, 0, 0, "vector([1, 2])", "(row 40 (node 7 2x1 (row 31 (num 1)) (row 31 (num 2))))"},
        // Vectors of the operations that answer vectors of their own stay matrices.
        {SYNTAX_MAPLE, 20017, 3, "vector([1, 2])", "(row 40 (node 7 2x1 (row 31 (num 1)) (row 31 (num 2))))"},
        {SYNTAX_MAPLE, 0, 3, "[1, 2]", "(row 40 (node 6 57473,57493 keep (row 37 (num 1) (sym 44) (num 2))))"},
        {SYNTAX_MAPLE, 20012, 3, "[2, 1, {vector([1, 1])}], [0, 1, {}]",
         "(row 40 (node 20 (row 31 (num 2)) (row 31 (num 1)) (row 31 (node 6 57474,57492 keep (row 37 (node 7 2x1 "
         "(row 31 (num 1)) (row 31 (num 1))))))) (sym 44) (node 20 (row 31 (num 0)) (row 31 (num 1)) (row 31 (sym "
         "8709))))"},
        {SYNTAX_MUPAD, 20012, 3, "[a, b]", "(row 40 (node 20 (row 31 (sym 97)) (row 31 (sym 98))))"},
        {SYNTAX_MATHEMATICA, 20012, 3, "[a, b]", "(row 40 (node 20 (row 31 (sym 97)) (row 31 (sym 98))))"},
        // What the engine library marks for dropping ends the list.
        {SYNTAX_MAPLE, 20012, 3, "[a, killme]", "(row 40 (node 20 (row 31 (sym 97))))"},
    };
    for (const auto& c : cases) {
        m_session.m_vectorShape = c.shape;
        EXPECT_EQ(DumpExprTree(Parse(c.operation, c.answer, 0, ROW_INPUT, c.syntax).get()), c.tree) << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
        EXPECT_EQ(m_position, std::string(c.answer).size()) << c.answer;
    }
    EXPECT_TRUE(Shown().empty());
    // A list cut before its end is read up to the end of the text.
    m_session.m_vectorShape = 3;
    EXPECT_EQ(DumpExprTree(Parse(20012, "[a, b").get()), "(row 40 (node 20 (row 31 (sym 97)) (row 31 (sym 98))))");
    EXPECT_EQ(m_position, 5u);
}

namespace {

class MathematicaParserTest : public AnswerFixture {
protected:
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
        EXPECT_EQ(Tree(c.operation, c.answer), c.tree) << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MathematicaParserTest, ASignedExponentKeepsItsNumber) {
    EXPECT_EQ(Tree(0, "-2", 7, ROW_SUPER), "(row 29 (sym 45) (num 2))");
    EXPECT_EQ(Tree(0, "-2", 7), "(row 40 (sym 45))");
}

TEST_F(MathematicaParserTest, OnlyACutAnswerIsAnnounced) {
    Tree(0, "/x");
    EXPECT_NE(m_status, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"answer unreadable"});
}

TEST_F(MathematicaParserTest, CutAnswersEndWithinTheirText) {
    for (const char* answer : {"{{",        "{{1,",         "{{1, 2}, {", "Limit[",  "Limit[f, x -> 0, D",
                               "Sum[k, {k", "Sum[k, {k, 1", "Integrate[", "Abs[",    "Binomial[n",
                               "x ->",      "mix",          "mix1, 2",    "x^",      "a/",
                               "{",         "[x",           "xQSUB1",     "QSUB",    "pow[",
                               "pow[2",     "pow[2, ",      "pow[2, 3",   "pow[2, 1"}) {
        Tree(0, answer);
        EXPECT_LE(m_position, std::string(answer).size()) << answer;
    }
}

TEST_F(MathematicaParserTest, ANumbersPowerByNameIsInsertedAsAPower) {
    for (const auto& [answer, markup] : {std::pair{"pow[10, -3]*x", " : $10^{-3}x $"}, {"pow[7, 1]", " : $7 $"}}) {
        std::unique_ptr<CExprRow> row = Parse(0, answer, 0, ROW_INPUT, SYNTAX_MATHEMATICA);
        EXPECT_EQ(m_status, 0) << answer;
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Editor());
        EXPECT_EQ(BufferText(out), markup) << answer;
        EXPECT_EQ(ReadBack(markup), WithoutClosingBlanks(markup)) << markup;
    }
    EXPECT_TRUE(Shown().empty());
}

namespace {

class MupadParserTest : public AnswerFixture {
protected:
    void SetUp() override {
        AnswerFixture::SetUp();
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
    }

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
    Parse(0, "!x");
    EXPECT_EQ(Shown(), std::vector<std::string>{"answer unreadable"});
}

namespace {

// The Maple engine's real kernel library over Giac, loaded as the engine loads it, one kernel for the suite.
class GiacAnswerRoadTest : public AnswerFixture {
protected:
    static void SetUpTestSuite() {
        s_module = ::dlopen(TESVIK_KERNEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_module, nullptr) << ::dlerror();
        auto initialize = reinterpret_cast<MapleInitializeFn>(::dlsym(s_module, "MapleInitialize"));
        s_evaluate = reinterpret_cast<MapleEvaluateFn>(::dlsym(s_module, "MapleEvaluate"));
        ASSERT_TRUE(initialize && s_evaluate);
        char name[] = "maple";
        char flag[] = "-b";
        char folder[] = TESVIK_PROGRAM_DIR;
        char* arguments[] = {name, flag, folder, nullptr};
        char error[MAPLE_KERNEL_ERROR_SIZE] = {};
        s_kernel = initialize(3, arguments, error);
        ASSERT_GE(s_kernel, 1) << error;
    }
    static void TearDownTestSuite() {
        if (auto quit = reinterpret_cast<MapleQuitFn>(::dlsym(s_module, "MapleQuit")))
            quit(s_kernel);
        ::dlclose(s_module);
    }

    // The engine's answer to the command, shown; an error's text after "error: ".
    static std::string EngineAnswer(const std::string& command) {
        std::string answer;
        MapleKernelCallbacks callbacks{};
        callbacks.text = [](void* user, int tag, const char* text) {
            if (tag == 2 || tag == 3)
                *static_cast<std::string*>(user) += text;
        };
        callbacks.error = [](void* user, int, const char* text) {
            *static_cast<std::string*>(user) += std::string("error: ") + text;
        };
        EXPECT_EQ(s_evaluate(s_kernel, (command + ";").c_str(), &callbacks, &answer), 0) << command;
        return answer;
    }

    static inline void* s_module = nullptr;
    static inline MapleEvaluateFn s_evaluate = nullptr;
    static inline int s_kernel = 0;
};

// The editor's math of an operation, the engine function the operation applies to its command, the engine's answer
// and the markup inserted for it.
struct GiacRoadCase {
    int operation;
    const char* latex;
    const char* before;
    const char* after;
    const char* answer;
    const char* markup;
};

constexpr GiacRoadCase kGiacRoadCases[] = {
    {0, "\\left(x+1\\right)^{2}", "expand(", ")", "q3x^2+2*q3x+1", " : $x^{2}+2x+1 $"},
    {0, "x^{2}-1", "factor(", ")", "(q3x-1)*(q3x+1)", " : $\\left( x-1\\right) \\left( x+1\\right)  $"},
    {20066, "x^{2}=4", "solve(", ",q3x)", "{-2, 2}", ", solution: $\\left\\{ -2,2\\right\\}  $"},
    {20066, "x^{2}=-4", "solve(", ",q3x)", "NoSol", ", no solution found."},
    {0, "x^{2}", "int(", ",q3x=0..1)", "1/3", " : $\\frac{1}{3} $"},
    {0, "\\left\\{x,y\\right\\}", "", "", "{q3x, q3y}", " : $\\left\\{ x,y\\right\\}  $"},
    // An inequation stays one, its sides computed.
    {0, "\\left(x+1\\right)^{2}\\neq y", "expand(", ")", "q3x^2+2*q3x+1 <> q3y", " : $x^{2}+2x+1\\neq y $"},
    {0, "\\left|-3\\right|+\\sqrt{4}", "", "", "5", " : $5 $"},
};

} // namespace

// LaTeX in, the command written in Maple's syntax, Giac's answer in Maple's print, the exact markup out, which the
// document's reader takes back without a message.
TEST_F(GiacAnswerRoadTest, RealEngineAnswersBecomeTheDocumentsMath) {
    for (const GiacRoadCase& c : kGiacRoadCases) {
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        const std::string command = c.before + Command(c.operation, c.latex, SYNTAX_MAPLE) + c.after;
        ASSERT_FALSE(m_context->IsFailed()) << c.latex;
        const std::string answer = EngineAnswer(command);
        EXPECT_EQ(answer, c.answer) << command;
        const std::string markup = Answer(c.operation, answer);
        EXPECT_EQ(m_status, 0) << answer;
        EXPECT_EQ(markup, c.markup) << answer;
        ReadBack(markup);
    }
    EXPECT_TRUE(Shown().empty());
}
