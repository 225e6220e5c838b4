#include "answer_fixture.h"

#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_writer.h"

#include <gtest/gtest.h>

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
