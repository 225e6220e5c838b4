/*
 * Tests rows of expression nodes as containers, as the result of reading editor math, and as the
 * source of engine commands and document markup. Typed LaTeX runs through the reader into a tree
 * and from there through a writer; answers run the other way, from engine text through the parser
 * to markup that the document's reader must accept. The session, the conversion context and the
 * shown messages carry state between these steps, so the tests prepare the session before a pass
 * and look at flags and messages after it. Large tables pair each input with its exact expected
 * text.
 */
#include "answer_fixture.h"
#include "editor_math_fixture.h"
#include "expr_test_items.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/math/big_operator.h"
#include "document/math/matrix.h"
#include "foundation/setting_ids.h"
#include "support/expr_tree_dump.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>

TEST(ExprRowTest, AnEmptyRowHasNoChildAndWritesNothing) {
    CExprRow row(ROW_INPUT);
    EXPECT_EQ(row.ChildCount(), 0u);
    EXPECT_EQ(row.Child(1), nullptr);
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_FALSE(row.StartsWithNumber());
    EXPECT_EQ(row.CountLeaves(), 0u);
    CConversionContext context(nullptr);
    for (const int syntax : {SYNTAX_MAPLE, SYNTAX_MUPAD}) {
        CByteBuffer out;
        row.Write(out, context, CExprWriter::ForEngine(syntax));
        EXPECT_EQ(out.GetLength(), 0u) << syntax;
    }
    // In the editor's form only an input row says that the answer was empty.
    CExprRow inner(ROW_CELL);
    CByteBuffer out;
    // An empty input row does write something in the editor's form: the answer table expects TeX
    // after the dollar sign for the empty answer. A cell row must stay silent, or each empty cell
    // would print it.
    inner.Write(out, context, CExprWriter::Editor());
    EXPECT_EQ(out.GetLength(), 0u);
}

// Positions count from 1 and name the place that the new node takes, pushing the rest back: z at 2
// in ab gives a, z, b. A position past the end appends, so 3 and 7 give the same row. Position 0
// works just for an empty row, so a caller must not use it to mean the front.
TEST(ExprRowTest, InsertingPlacesTheNodeByPosition) {
    struct Case {
        const char16_t* start;
        unsigned position;
        // In a dump a symbol is its character code in decimal, so z is 122, and the number after
        // row is the row's role, 40 for an input row.
        const char* dump;
    };
    const Case cases[] = {
        {u"", 0, "(row 40 (sym 122))"},
        {u"", 5, "(row 40 (sym 122))"},
        {u"ab", 7, "(row 40 (sym 97) (sym 98) (sym 122))"},
        {u"ab", 3, "(row 40 (sym 97) (sym 98) (sym 122))"},
        {u"ab", 1, "(row 40 (sym 122) (sym 97) (sym 98))"},
        {u"ab", 2, "(row 40 (sym 97) (sym 122) (sym 98))"},
        // At position 0 of a row with children the node is destroyed.
        {u"ab", 0, "(row 40 (sym 97) (sym 98))"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CExprRow> row = SymbolRow(c.start);
        row->InsertChild(Sym('z'), c.position, nullptr);
        EXPECT_EQ(DumpExprTree(row.get()), c.dump) << c.position;
    }
    CExprRow row(ROW_INPUT);
    row.InsertChild(nullptr, 1, nullptr);
    EXPECT_TRUE(row.IsEmpty());
}

TEST(ExprRowTest, RemovingDetachesOrDestroysOneChild) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"x");
    std::unique_ptr<CExprNode> detached;
    ASSERT_TRUE(row->RemoveChild(1, &detached));
    EXPECT_TRUE(row->IsEmpty());
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(DumpExprTree(detached.get()), "(sym 120)");

    row = SymbolRow(u"ab");
    // Neither a number past the end nor 0 removes anything; the last dump, with just b left, shows
    // that these two calls changed nothing.
    EXPECT_FALSE(row->RemoveChild(3));
    EXPECT_FALSE(row->RemoveChild(0));
    EXPECT_TRUE(row->RemoveChild(1));
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (sym 98))");
}

TEST(ExprRowTest, ReplacingHandsThePreviousChildBack) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"ab");
    std::unique_ptr<CExprNode> node = Sym('c');
    // The pointer serves both ways: it gives c to the row and comes back holding b, which the
    // caller then owns.
    ASSERT_TRUE(row->ReplaceChild(node, 2));
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (sym 97) (sym 99))");
    EXPECT_EQ(DumpExprTree(node.get()), "(sym 98)");
    // On failure the pointer keeps its node, so nothing is lost when the position does not exist.
    EXPECT_FALSE(row->ReplaceChild(node, 3));
    EXPECT_EQ(DumpExprTree(node.get()), "(sym 98)");
    CExprRow empty(ROW_INPUT);
    EXPECT_FALSE(empty.ReplaceChild(node, 1));
}

TEST(ExprRowTest, EqualityComparesRoleAndEveryChildOfTheFirst) {
    EXPECT_TRUE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+y")));
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+y", ROW_CELL)));
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+z")));
    // A longer row against a shorter one: the missing child makes them differ; the shorter one looks no further.
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+")));
    // Equals is not symmetric: it compares as many children as the row on the left has, so x+
    // equals x+y while x+y does not equal x+. Code that needs true equality has to ask from the
    // longer row or in both directions.
    EXPECT_TRUE(SymbolRow(u"x+")->Equals(*SymbolRow(u"x+y")));
}

TEST(ExprRowTest, FindSearchesFromTheLastChildAndSkipsExclusions) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"x+y");
    // The search runs y, +, x and stops at the first variable, which is y at position 3.
    EXPECT_EQ(row->Find(nullptr, nullptr, 65535), row->Child(3));
    CExprCell excluded(Sym('y'));
    // With y excluded the search goes on past the plus sign, which is no variable, and ends at x.
    EXPECT_EQ(row->Find(nullptr, &excluded, 65535), row->Child(1));
    // The limit leaves the children behind it out.
    EXPECT_EQ(row->Find(nullptr, nullptr, 2), row->Child(1));
    // e and pi are constants, not variables.
    EXPECT_EQ(SymbolRow(u"e+\u03c0")->Find(nullptr, nullptr, 65535), nullptr);
}

TEST(ExprRowTest, CloneKeepsRoleFlagAndOrder) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"a=b", ROW_ARGS);
    row->SetDefinitionFlag(true);
    // Clone returns a bare pointer that the caller owns, so it is put into a smart pointer at
    // once.
    std::unique_ptr<CExprNode> copy(row->Clone(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(DumpExprTree(copy.get()), "(row 43 (sym 97) (sym 61) (sym 98))");
    EXPECT_TRUE(static_cast<CExprRow&>(*copy).GetDefinitionFlag());
    // Different addresses show that the children are copied with the row; shared ones would be
    // destroyed twice.
    EXPECT_NE(copy->Child(1), row->Child(1));
    EXPECT_TRUE(copy->Equals(*row));
}

TEST(ExprRowTest, RowQueriesLookAtTheTopLevelSymbols) {
    EXPECT_TRUE(SymbolRow(u"xy")->HasNoTopLevelOperator());
    for (const char16_t* text : {u"x+y", u"x,y", u"x-y", u"x:y", u"x<y", u"x=y", u"x>y"})
        EXPECT_FALSE(SymbolRow(text)->HasNoTopLevelOperator()) << static_cast<char>(text[1]);
    EXPECT_TRUE(SymbolRow(u"f\u2218g")->ContainsCompose());
    EXPECT_FALSE(SymbolRow(u"fg")->ContainsCompose());
    EXPECT_TRUE(SymbolRow(u"a,b")->ContainsComma());
    EXPECT_TRUE(SymbolRow(u"a,b")->HasNoFunctionApplication());
    // Operators count as leaves too: a, + and b make three.
    EXPECT_EQ(SymbolRow(u"a+b")->CountLeaves(), 3u);
    EXPECT_TRUE(SymbolRow(u"a+b")->ContainsChar('+'));
    EXPECT_FALSE(SymbolRow(u"a+b")->ContainsChar('-'));
}

TEST(ExprRowTest, ALongRowIsDestroyedWithoutDeepRecursion) {
    // What is tested happens at the closing brace, where the row is destroyed. A destruction that
    // went from child to child by recursion would nest 200000 calls deep and could exhaust the
    // stack, which would end the program instead of failing a check.
    CExprRow row(ROW_INPUT);
    for (unsigned i = 0; i < 200000; ++i)
        row.InsertChild(Sym('x'), 1, nullptr);
    EXPECT_EQ(row.CountLeaves(), 200000u);
}

namespace {

using RowReaderTest = EditorMathFixture;

// The object kinds of a list's items, separated by blanks.
std::string ReaderItemKinds(CObjectList& list) {
    std::string kinds;
    for (int i = 1; i <= list.GetChildCount(); ++i)
        kinds += std::string(i > 1 ? " " : "") + GetDocObjectKindName(list.GetChild(i)->GetKind());
    return kinds;
}

} // namespace

TEST_F(RowReaderTest, WordsSplitBlanksGoAndDoubledSignsCombine) {
    const std::pair<const char*, const char*> cases[] = {
        {"2x", "(row 40 (num 2) (sym 120))"},
        {"x\\ y", "(row 40 (sym 120) (sym 121))"},
        {"x\\,y", "(row 40 (sym 120) (sym 121))"},
        {"abc", "(row 40 (sym 97) (sym 98) (sym 99))"},
        {"a--b", "(row 40 (sym 97) (sym 43) (sym 98))"},
        {"x++y", "(row 40 (sym 120) (sym 43) (sym 121))"},
        {"12.5x", "(row 40 (num 12.5) (sym 120))"},
        {".5", "(row 40 (num 0.5))"},
        {"1..3", "(row 40 (num 1) (sym 9004) (num 3))"},
        {"a\\FORMULA{x}{y}{simplify}b", "(row 40 (sym 97) (sym 121) (sym 98))"},
    };
    for (const auto& [body, tree] : cases) {
        EXPECT_EQ(Read(body), tree) << body;
        EXPECT_FALSE(m_context->IsFailed()) << body;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowReaderTest, OperatorsWithoutOperandsAreRefusedWithOneMessage) {
    // A sign alone is told apart from a sign before an operand. Two product signs are refused here
    // although an engine's answer may write a power as x**2; that reading belongs to the answer
    // parser, not to typed math.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "not computable"},
        {"/x", "operator first"},
        {"*x", "operator first"},
        {"x**y", "operators in a row"},
    };
    for (const auto& [body, message] : cases) {
        m_presenter.m_shown.clear();
        Read(body);
        EXPECT_TRUE(m_context->IsFailed()) << body;
        EXPECT_EQ(Shown(), std::vector<std::string>{message}) << body;
    }
}

TEST_F(RowReaderTest, DefinitionsNameTheirHead) {
    EXPECT_EQ(Read("f:=2", 20078), "(row 40 (sym 102) (sym 61) (num 2))");
    EXPECT_TRUE(m_context->Reader().DefineAssign);
    EXPECT_EQ(m_context->Nested().DefinitionMode, 0);
    ASSERT_NE(m_session.GetLastDefinitionName(), nullptr);
    EXPECT_STREQ(m_session.GetLastDefinitionName(), "q3f");
    EXPECT_TRUE(m_session.m_lastValid);
    // After the read the kind stands at 3. The test of definition values further down finds 10
    // once f=2 has been written as a command, so the kind is not to be relied on before the
    // writing.
    EXPECT_EQ(m_session.GetPendingDefinitionKind(), 3);
    EXPECT_TRUE(Shown().empty());

    Read("f=2", 20078);
    EXPECT_FALSE(m_context->Reader().DefineAssign);

    // A special function's letter cannot be defined.
    Read("\\Gamma =2", 20078);
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"special function"});

    // A name being defined cannot stand in its own value.
    m_presenter.m_shown.clear();
    m_session.SetLastDefinitionName("q3g");
    // The session is set as if g were just being defined, with the kind 13 on record; reading g
    // inside a value then meets its own definition. Both entries use the engine's name, q3g, and
    // not the letter typed.
    m_session.m_definitionKinds["q3g"] = 13;
    Read("2g");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"own definition"});
    EXPECT_EQ(m_session.GetLastDefinitionName(), nullptr);
}

TEST_F(RowReaderTest, BracketsMakeListsThatRememberTheirShape) {
    EXPECT_EQ(Read("[1,2]"), "(row 40 (node 20 (row 31 (num 1)) (row 31 (num 2))))");
    EXPECT_EQ(m_session.GetVectorShape(), 3);
    EXPECT_EQ(Read("(1,2)"), "(row 40 (node 20 (row 31 (num 1)) (row 31 (num 2))))");
    EXPECT_EQ(m_session.GetVectorShape(), 2);
    EXPECT_EQ(Read("\\left[ 1,x\\right] "), "(row 40 (node 20 (row 31 (num 1)) (row 31 (sym 120))))");
    EXPECT_EQ(m_session.GetVectorShape(), 3);
    EXPECT_FALSE(m_context->IsFailed());
}

TEST_F(RowReaderTest, ANameDefinedAsAListStandsForIt) {
    m_session.m_definitionKinds["q3L"] = 9;
    NewContext(0);
    std::unique_ptr<CObjectList> math = Math("L");
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    ASSERT_EQ(DumpExprTree(row.get()), "(row 40 (node 20))");
    CByteBuffer out;
    row->Child(1)->Write(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "eval(q3L)");
    EXPECT_TRUE(m_context->IsPackageNeeded(2));
    EXPECT_TRUE(m_context->Reader().BareFunctionName);
}

TEST_F(RowReaderTest, MultipleIntegralsGainTheSignsOfNestedIntegrals) {
    for (const auto& [body, symbols] : {std::pair<const char*, std::vector<unsigned>>{"\\iint f", {0x222C, 0x222B}},
                                        {"\\iiint f", {0x222D, 0x222C, 0x222B}}}) {
        std::unique_ptr<CObjectList> math = Math(body);
        NewContext(0);
        CExprRow row(ROW_INPUT);
        int position = 1;
        // ReadEditorList is called on the list itself because ReadEditorMath works on a copy, and
        // the added signs would not be seen here.
        row.ReadEditorList(nullptr, *math, position, *m_context, 0);
        ASSERT_EQ(math->GetChildCount(), static_cast<int>(symbols.size()) + 1) << body;
        for (size_t i = 0; i < symbols.size(); ++i) {
            ASSERT_EQ(math->GetChild(static_cast<int>(i) + 1)->GetKind(), OPERATOR) << body;
            EXPECT_EQ(static_cast<COperator*>(math->GetChild(static_cast<int>(i) + 1))->GetSymbol(), symbols[i])
                << body;
        }
    }
}

TEST_F(RowReaderTest, ComputingLeavesTheSelectedMathAsItWas) {
    const char* body = "ab\\ c+\\FORMULA{x}{y}{simplify}\\left. a\\right/ b";
    std::unique_ptr<CObjectList> math = Math(body);
    // The text alone would not prove the list unchanged, since ab split into two words can give
    // the same LaTeX; the item kinds are compared as well.
    const std::string before = Latex(*math);
    ASSERT_EQ(ReaderItemKinds(*math), "WORD SPACE WORD SPECCHAR FORMULA FENCE WORD");
    NewContext(0);
    ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_EQ(Latex(*math), before);
    EXPECT_EQ(ReaderItemKinds(*math), "WORD SPACE WORD SPECCHAR FORMULA FENCE WORD");

    // The reader itself normalises the list it is given, which is why it is given a copy.
    CExprRow row(ROW_INPUT);
    int position = 1;
    NewContext(0);
    row.ReadEditorList(nullptr, *math, position, *m_context, 0);
    EXPECT_EQ(ReaderItemKinds(*math), "WORD WORD WORD SPECCHAR WORD WORD SPECCHAR WORD");
}

namespace {

// The row reader with the settings store of the English schema as the pass's user settings.
class RowReaderSettingsTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterMathObjects();
        m_context = std::make_unique<CConversionContext>(
            nullptr, ConversionOptions{.Session = &m_session, .UserSettings = &Settings(), .Messages = &m_messages});
        m_context->SetOperationId(20045);
    }
    void TearDown() override {
        m_context.reset();
        OwnSettingsTest::TearDown();
    }

    std::unique_ptr<CObjectList> MathOf(const std::string& body) {
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(LIST, style);
        list->ReadLatex(nullptr, style, scanner);
        return list;
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    CScriptedCasSession m_session;
    CMessageService m_messages{&m_presenter, &m_module};
    // Declared last, so it is also destroyed before the session and the message service whose
    // addresses it was given.
    std::unique_ptr<CConversionContext> m_context;
};

// A matrix of one column, as the document writes it: its columns and rows, the column rules, the row rules, the cells.
std::string ColumnMatrix(int rows) {
    // For two rows this gives one column, two row rule commas and two cells that each hold 1.
    std::string body = "\\MATRIX{1," + std::to_string(rows) + "}{c}\\VR{,,c,,,}{,,,,,}\\HR{" +
                       std::string(static_cast<size_t>(rows), ',') + "}";
    for (int i = 0; i < rows; ++i)
        body += "\\CELL{1}";
    return body;
}

} // namespace

TEST_F(RowReaderSettingsTest, AMatrixOverTheRowLimitIsRefused) {
    int limit = 0;
    ASSERT_TRUE(Settings().GetInt(682, 687, limit, 6));
    ASSERT_EQ(limit, 10);
    std::unique_ptr<CObjectList> math = MathOf(ColumnMatrix(11));
    ASSERT_NE(dynamic_cast<const CMatrix*>(math->GetChild(1)), nullptr);
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_TRUE(m_context->IsFailed());
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(m_presenter.m_shown[0].m_text.GetString()),
              "The matrix has more rows or columns than the limits set for this computation.");
}

TEST_F(RowReaderSettingsTest, TheMatrixLimitsAreTheOnesOfThePassSettings) {
    for (const int key : {KEY_APPLICATION_MAX_MATRIX_ROWS, KEY_APPLICATION_MAX_MATRIX_COLUMNS})
        ASSERT_TRUE(Settings().SetInt(SECTION_APPLICATION, key, 12, SETTINGS_LEVEL_USER));
    // The reshape keeps the one column.
    m_session.SetReshapeColumns(1);
    std::unique_ptr<CObjectList> math = MathOf(ColumnMatrix(11));
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_FALSE(m_context->IsFailed());
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

namespace {

using RowWritersTest = AnswerFixture;

// The editor's math of an operation and the exact command text in each engine syntax.
struct CommandCase {
    // Operation 0 writes the expression itself; another number may wrap, split or extend it, as
    // 20060 turns a fraction into its numerator and denominator, x+1 and x.
    int operation;
    const char* latex;
    // In this form a typed name gets the prefix q3, so that x is q3x, and a letter such as alpha
    // is spelt by its code, as q3v945.
    const char* maple;
    // Differs from the Maple column where the engine names or orders things otherwise: PI for Pi,
    // KZRmatrix(1,2,[1,2]) for vector([1,2]), and subs with the expression first.
    const char* mupad;
    // The bracket syntax, which names functions as the active engine's catalogue does.
    const char* mathematica;
};

// Typed math often has no product sign, so the writer puts it in: 2x gives 2*q3x. A fraction is
// bracketed as a whole and its parts as needed, so x+1 over 2y becomes ((q3x+1)/(2*q3y)). Matrix
// sums are calls with a list of arguments, and a minus before a matrix term becomes a factor of
// its product, vmrmatprod(-1,q3x,vector([3,4])). Some operations give a fragment and not a whole
// command, such as the bare arguments q3x,2 for 20029.
constexpr CommandCase kCommandCases[] = {
    {0, "2x", "2*q3x", "2*q3x", "2*x"},
    {0, "x+y", "q3x+q3y", "q3x+q3y", "x+y"},
    {0, "x=y", "q3x=q3y", "q3x=q3y", "x=y"},
    {0, "2.5x", "2.5*q3x", "2.5*q3x", "2.5*x"},
    {20004, "x+1", "vmrexpand(q3x+1)", "vmrexpand(q3x+1)", "Expand[x+1, Trig->True]"},
    {20004, "\\frac{3}{4}", "vmrmixnum((3/4))", "vmrmixnum((3/4))", "vmrmixnum[(3/4)]"},
    {0, "2\\frac{1}{2}x", "(2+(1/2))*q3x", "(2+(1/2))*q3x", "(2+(1/2))*x"},
    {0, "\\frac{x+1}{2y}", "((q3x+1)/(2*q3y))", "((q3x+1)/(2*q3y))", "((x+1)/(2*y))"},
    {20060, "\\frac{x+1}{x}", "q3x+1,q3x", "q3x+1,q3x", "x+1,x"},
    {20090, "x+1", "needarea", "needarea", "needarea"},
    {20029, "x", "q3x,2", "q3x,2", "x"},
    {20053, "x", "q3x,0", "q3x,0", "x"},
    {20111, "x+y", "q3x+q3y);vmrstatplot(q3x+q3y", "q3x+q3y);vmrstatplot(q3x+q3y", "x+y"},
    {20066, "x=1", "{q3x=1}", "{q3x=1}", "{x==1}"},
    {20033, "x\\,y", "q3x,q3y", "q3x,q3y", "x,y"},
    // Matrix algebra through the engine library's sum and product.
    {0, "\\left(1,2\\right)+\\left(3,4\\right)", "vmrmatsum(vector([1,2]),vector([3,4]))",
     "vmrmatsum(KZRmatrix(1,2,[1,2]),KZRmatrix(1,2,[3,4]))", "{1,2}+{3,4}"},
    {0, "2\\left(1,2\\right)", "vmrmatprod(2,vector([1,2]))", "vmrmatprod(2,KZRmatrix(1,2,[1,2]))", "2*{1,2}"},
    {0, "\\left(1,2\\right)-x\\left(3,4\\right)=\\left(5,6\\right)",
     "vmrmatsum(vector([1,2]),vmrmatprod(-1,q3x,vector([3,4])))=vector([5,6])",
     "vmrmatsum(KZRmatrix(1,2,[1,2]),vmrmatprod(-1,q3x,KZRmatrix(1,2,[3,4])))=KZRmatrix(1,2,[5,6])",
     "{1,2}-x*{3,4}={5,6}"},
    // Quotients, binomials and derivatives.
    {0, "\\frac{a+b}{c}", "((q3a+q3b)/q3c)", "((q3a+q3b)/q3c)", "((a+b)/c)"},
    {0, "a/b+1", "(q3a/q3b)+1", "(q3a/q3b)+1", "(a/b)+1"},
    {0, "\\dfrac{a}{b}", "(q3a/q3b)", "(q3a/q3b)", "(a/b)"},
    // A style switch, which sets the math after it bigger or smaller, is no part of what is computed.
    {0, "\\MATHSTYLE{1}{\\displaystyle }x^{2}+1", "q3x^(2)+1", "q3x^(2)+1", "x^(2)+1"},
    {0, "x=\\MATHSTYLE{1}{\\ds}\\frac{a}{b}\\MATHSTYLE{5}{\\scriptstyle}", "q3x=(q3a/q3b)", "q3x=(q3a/q3b)", "x=(a/b)"},
    {0, "\\binom{n}{k}", "binomial(q3n,q3k)", "binomial(q3n,q3k)", "Binomial[n,k]"},
    {0, "\\tbinom{n}{k}", "binomial(q3n,q3k)", "binomial(q3n,q3k)", "Binomial[n,k]"},
    {0, "\\frac{dy}{dx}", "vmrdiff(q3y,q3x)", "vmrdiff(q3y,q3x)", "D[y,x]"},
    {0, "\\frac{d}{dx}x^{2}+1", "vmrdiff(q3x^(2),q3x)+1", "vmrdiff(q3x^(2),q3x)+1", "D[x^(2),x]+1"},
    {0, "\\frac{d^{2}y}{dx^{2}}", "vmrdiff(q3y,q3x$2)", "vmrdiff(q3y,q3x$2)", "D[y,{x,2}]"},
    {0, "\\frac{\\partial ^{2}f}{\\partial x\\partial y}", "vmrdiff(q3f,q3x,q3y)", "vmrdiff(q3f,q3x,q3y)", "D[f,x,y]"},
    {0, "D_{x}f", "vmrdiff(q3f,q3x)", "vmrdiff(q3f,q3x)", "D[f,x]"},
    // Scripted names: powers, a degree ring, a conjugate, the exponential function, subscripts of a name.
    {0, "x^{2}", "q3x^(2)", "q3x^(2)", "x^(2)"},
    {0, "x^{\\circ }", "(q3x*Pi/180)", "(q3x*PI/180)", "(x*Pi/180)"},
    {0, "x^{*}", "conjugate(q3x)", "conjugate(q3x)", "Conjugate[x]"},
    {0, "e^{x}", "exp(q3x)", "exp(q3x)", "Exp[x]"},
    {0, "x_{1}+x_{1}^{2}", "q3xQSUB1ESUB+q3xQSUB1ESUB^(2)", "q3xQSUB1ESUB+q3xQSUB1ESUB^(2)",
     "xQSUB1ESUB+xQSUB1ESUB^(2)"},
    {0, "x_{i}", "q3xQSUBq3iESUB", "q3xQSUBq3iESUB", "xQSUBiESUB"},
    {0, "D_{2}", "q3v68QSUB2ESUB", "q3v68QSUB2ESUB", "v68QSUB2ESUB"},
    {0, "\\alpha ^{(5)}", "q3v945p5", "q3v945p5", "v945p5"},
    {0, "y^{(n)}", "q3v121pq3n", "q3v121pq3n", "v121pq3n"},
    // Fences: grouping, absolute values and determinants, floors and ceilings, sets.
    {0, "\\left(a+b\\right)c", "(q3a+q3b)*q3c", "(q3a+q3b)*q3c", "(a+b)*c"},
    {0, "\\left|x\\right|", "abs(q3x)", "abs(q3x)", "Abs[x]"},
    {0, "|x|+1", "abs(q3x)+1", "abs(q3x)+1", "Abs[x]+1"},
    {0, "\\left|\\left(1,2\\right)\\right|", "det(vector([1,2]))", "linalg::det(KZRmatrix(1,2,[1,2]))", "Det[{1,2}]"},
    {0, "\\left\\lfloor x\\right\\rfloor", "floor(q3x)", "floor(q3x)", "Floor[x]"},
    {0, "\\lfloor x\\rfloor", "floor(q3x)", "floor(q3x)", "Floor[x]"},
    {0, "\\left\\lceil x\\right\\rceil", "ceil(q3x)", "ceil(q3x)", "Ceiling[x]"},
    {0, "\\left\\{x,y\\right\\}", "{q3x,q3y}", "{q3x,q3y}", "{x,y}"},
    {20066, "\\left|x\\right|=1", "{abs(q3x)=1}", "{abs(q3x)=1}", "{Sqrt[(x)^2]==1}"},
    // Roots: square roots, numeric and symbolic indexes, the power form of one operation.
    {0, "\\sqrt{x}", "sqrt(q3x)", "sqrt(q3x)", "Sqrt[x]"},
    {0, "\\root{3}\\of{x}", "surd(q3x,3)", "surd(q3x,3)", "((x)^(1/3))"},
    {20003, "\\root{3}\\of{x}", "(q3x)^(1/(3))", "(q3x)^(1/(3))", "((x)^(1/3))"},
    {0, "\\root{n}\\of{x}", "(q3x)^(1/(q3n))", "(q3x)^(1/(q3n))", "((x)^(1/n))"},
    // Scripts on compound bases: powers, transposes, conjugates.
    {0, "\\left(a+b\\right)^{2}", "(q3a+q3b)^2", "(q3a+q3b)^2", "(a+b)^2"},
    {0, "\\left(a+b\\right)^{n+1}", "(q3a+q3b)^(q3n+1)", "(q3a+q3b)^(q3n+1)", "(a+b)^(n+1)"},
    {0, "\\left(1,2\\right)^{T}", "transpose(vector([1,2]))", "linalg::transpose(KZRmatrix(1,2,[1,2]))",
     "Transpose[{1,2}]"},
    {0, "\\left(1,2\\right)^{H}", "htranspose(vector([1,2]))", "vmrhtranspose(KZRmatrix(1,2,[1,2]))",
     "ComplexExpand[Conjugate[Transpose[{1,2}]]]"},
    {0, "\\left(a+b\\right)^{*}", "conjugate((q3a+q3b))", "conjugate((q3a+q3b))", "ComplexExpand[Conjugate[(a+b)]]"},
    {0, "\\left(1,2\\right)^{2}", "vmrmatpow(vector([1,2]),2)", "vmrmatpow(KZRmatrix(1,2,[1,2]),2)", "vmrpwr[{1,2},2]"},
    {0, "\\sqrt{x}^{3}", "sqrt(q3x)^3", "sqrt(q3x)^3", "Sqrt[x]^3"},
    {0, "x\\times -y", "q3x*(-q3y)", "q3x*(-q3y)", "x*(-y)"},
    {0, "2^{3}", "2^3", "2^3", "2^3"},
    // Function applications: the trigonometric functions count radians as 1, a logarithm's base, the infix signs
    // that stand for functions, an evaluation bar, a norm.
    {0, "\\sin ^{2}x", "subs(radQU=1,sin(q3x)^(2))", "subs(sin(q3x)^(2),radQU=1)", "sin[x]^(2)"},
    {0, "\\cos x", "subs(radQU=1,cos(q3x))", "subs(cos(q3x),radQU=1)", "cos[x]"},
    {0, "\\log _{2}x", "vmrsimplifylog(log[2](q3x))", "vmrsimplifylog(log(2,q3x))", "log[2,x]"},
    {0, "\\log _{2}8", "log[2](8)", "log(2,8)", "log[2,8]"},
    {0, "\\ln x", "ln(q3x)", "ln(q3x)", "ln[x]"},
    {0, "\\exp (x+1)", "exp(q3x+1)", "exp(q3x+1)", "exp[x+1]"},
    {0, "n!", "q3n!", "q3n!", "n!"},
    {0, "f\\circ g", "(q3f@q3g)", "(q3f@q3g)", "Composition[f,g]"},
    {0, "a\\vee b", "max(q3a,q3b)", "max(q3a,q3b)", "max[a,b]"},
    {0, "x\\func{mod}5", "vmrmod(q3x,5)", "vmrmod(q3x,5)", "PolynomialMod[x,5]"},
    {20005, "x\\func{mod}5", "q3x,5", "q3x,5", "x,5"},
    {0, "x^{2}|_{0}^{1}", "(subs(q3x=1,q3x^(2))-subs(q3x=0,q3x^(2)))", "(subs(q3x^(2),q3x=1)-subs(q3x^(2),q3x=0))",
     "(x^(2) /. {x->1})-(x^(2) /. {x->0})"},
    {0, "\\Vert v\\Vert ", "vmrnorm(q3v,2)", "vmrnorm(q3v,2)", "vmrnorm[v]"},
    // A maximum over a range: the range as the engine's own range, or as the iterator of a table.
    {0, "\\max_{0\\leq t\\leq 1}t", "max(seq(q3t,q3t=0..1))", "max(q3t $ q3t=0..1)", "max[Table[t,{t,0,1}]]"},
    {0, "\\min_{k\\in [1,4]}k^{2}", "min(seq(q3k^(2),q3k=1..4))", "min(q3k^(2) $ q3k=1..4)",
     "min[Table[k^(2),{k,1,4}]]"},
    // Matrices: the constructor with the size, the cells in rows; matrix algebra and determinants over them.
    {0, "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{x}\\CELL{3}\\CELL{4}",
     "matrix(2,2,[1,q3x,3,4])", "matrix(2,2,[[1,q3x],[3,4]])", "{{1,x},{3,4}}"},
    {0, "\\MATRIX{3,1}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL{2}\\CELL{3}", "vector([1,2,3])",
     "matrix(1,3,[[1,2,3]])", "{1,2,3}"},
    {0, "\\left|\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\right|",
     "det(matrix(2,2,[q3a,q3b,q3c,q3d]))", "linalg::det(matrix(2,2,[[q3a,q3b],[q3c,q3d]]))", "Det[{{a,b},{c,d}}]"},
    // Sums, products, integrals and limits. Maple quotes a sum's operand and variable; MuPAD does not.
    {0, "\\sum_{k=1}^{n}k", "vmrsum('q3k','q3k',1,q3n)", "vmrsum(q3k,q3k,1,q3n)", "vmrsum[k,k,{1,n}]"},
    {0, "\\prod_{k=1}^{n}k", "vmrprod(q3k,q3k,1,q3n)", "vmrprod(q3k,q3k,1,q3n)", "vmrprod[k,k,{1,n}]"},
    {0, "\\int_{0}^{1}x\\,dx", "vmrint(q3x,q3x,0,1)", "vmrint(q3x,q3x,0,1)", "vmrint[x,x,{0,1}]"},
    {0, "\\lim_{x\\rightarrow 0^{-}}x", "limit(q3x,q3x=0, left)", "limit(q3x,q3x=0, Left)",
     "Limit[x,x->0, Direction -> 1]"},
    {0, "\\sum_{k}k^{2}", "vmrsum('q3k^(2)','q3k')", "vmrsum(q3k^(2),q3k)", "vmrsum[k^(2),k]"},
    {0, "\\sum_{k}f(k)", "vmrsum('q3f*(q3k)','q3k')", "vmrsum(q3f*(q3k),q3k)", "vmrsum[f*(k),k]"},
    {0, "\\sum_{k=1}^{n}a_{k}", "vmrsum('q3a[q3k]','q3k',1,q3n)", "vmrsum(q3a[q3k],q3k,1,q3n)", "vmrsum[a[k],k,{1,n}]"},
    {0, "\\int x\\,dx", "vmrint(q3x,q3x)", "vmrint(q3x,q3x)", "vmrint[x,x]"},
    // The operation that integrates names the engine's own integral; without a differential the first free variable
    // of the integrand is the variable.
    {20002, "\\int_{0}^{1}x\\,dx", "int(q3x,q3x=0..1)", "int(q3x,q3x=0..1)", "Integrate[x,{x,0,1}]"},
    {20002, "\\int y^{2}", "int(q3y^(2),q3y)", "int(q3y^(2),q3y)", "Integrate[y^(2),y]"},
    // A limit from either side, the sign as a script or after the point.
    {0, "\\lim_{x\\rightarrow 0^{+}}\\frac{1}{x}", "limit((1/q3x),q3x=0, right)", "limit((1/q3x),q3x=0, Right)",
     "Limit[(1/x),x->0, Direction -> -1]"},
    {0, "\\lim_{x\\rightarrow 0+}\\frac{1}{x}", "limit((1/q3x),q3x=0, right)", "limit((1/q3x),q3x=0, Right)",
     "Limit[(1/x),x->0, Direction -> -1]"},
    {0, "\\lim_{x\\rightarrow a-}f", "limit(q3f,q3x=q3a, left)", "limit(q3f,q3x=q3a, Left)",
     "Limit[f,x->a, Direction -> 1]"},
    {0, "\\lim_{x\\rightarrow \\infty }f", "limit(q3f,q3x=infinity)", "limit(q3f,q3x=infinity)",
     "Limit[f,x->Infinity]"},
    {20090, "\\int_{0}^{1}x\\,dx", "needint", "needint", "needint"},
    // Lists: vectors for the engine library, the bare points of plots, grouped in pairs or triples for two plots.
    {0, "\\left[ 1,x\\right] ", "vector([1,q3x])", "KZRmatrix(1,2,[1,q3x])", "{1,x}"},
    {20146, "\\left[ 1,x\\right] ", "[1,q3x]", "[1,q3x]", "{1,x}"},
    {20157, "\\left[ 1,x\\right] ", "1,q3x", "[1,q3x]", "{1,x}"},
    {20142, "\\left[ 1,2,3,4\\right] ", "[[1,2],[3,4]]", "[[1,2],[3,4]]", "{1,2,3,4}"},
    {20143, "\\left[ 1,2,3,4,5,6\\right] ", "[[1,2,3],[4,5,6]]", "[[1,2,3],[4,5,6]]", "{1,2,3,4,5,6}"},
};

} // namespace

TEST_F(RowWritersTest, InputRowsAreWrittenAsEngineCommands) {
    // Each column is written with its engine active, whose catalogue names the constants and functions.
    for (const CommandCase& c : kCommandCases) {
        // Setting the engine at the head of each round also undoes the switch to MuPAD made by the
        // round before.
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MAPLE), c.maple) << c.operation << " " << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        m_session.m_engine = CCasSession::ENGINE_MUPAD;
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MUPAD), c.mupad) << c.operation << " " << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
        // There is no third engine setting: MuPAD is still active for this column. That is why
        // functions from the catalogue stand in small letters, as in cos[x] and ln[x], beside the
        // syntax's own forms such as Sqrt[x].
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MATHEMATICA), c.mathematica) << c.operation << " " << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
    }
    EXPECT_TRUE(Shown().empty());
}

// Just the bracket syntax can be held to this rule. For operation 20111 the other two columns have
// q3x+q3y);vmrstatplot(q3x+q3y, which closes a bracket before it opens one.
TEST_F(RowWritersTest, EveryBracketCommandClosesWhatItOpens) {
    // Whatever the bracket syntax writes pairs its brackets and names every function.
    for (const CommandCase& c : kCommandCases) {
        const std::string text = Command(c.operation, c.latex, SYNTAX_MATHEMATICA);
        // An empty text would pass the pairing check below, so it is ruled out first.
        EXPECT_FALSE(text.empty()) << c.latex;
        EXPECT_EQ(text.find("NoName"), std::string::npos) << c.latex << " -> " << text;
        // A stack of the brackets not yet closed. For D[y,{x,2}] it holds [ and then [{, the }
        // takes off the {, the ] takes off the [, and nothing is left.
        std::string open;
        bool paired = true;
        for (const char ch : text) {
            if (ch == '(' || ch == '[' || ch == '{') {
                open.push_back(ch);
            } else if (ch == ')' || ch == ']' || ch == '}') {
                const char expected = ch == ')' ? '(' : ch == ']' ? '[' : '{';
                paired = paired && !open.empty() && open.back() == expected;
                // A closing bracket may come with nothing open, and taking a character from an
                // empty string is undefined.
                if (!open.empty())
                    open.pop_back();
            }
        }
        EXPECT_TRUE(paired && open.empty()) << c.latex << " -> " << text;
    }
}

TEST_F(RowWritersTest, TheBracketSyntaxHasFormsOfItsOwn) {
    constexpr const char* kMatrixA =
        "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}";
    // The header gives columns before rows, so this is a single row of two cells, and it is
    // written as the flat list {5,6} and not as a list of rows.
    constexpr const char* kVectorB = "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{5}\\CELL{6}";
    const std::string adjacent = std::string(kMatrixA) + kMatrixA;
    // The text reads as a matrix times x equals a vector. The command has just the matrix and the
    // right side, without the name of the unknown.
    const std::string solve = std::string(kMatrixA) + "x=" + kVectorB;
    struct Case {
        int operation;
        std::string latex;
        const char* text;
    };
    // A reserved capital is written as v and its character code, C as v67 and E as v69. That
    // leaves the bare E free for the constant, which is typed as a small e.
    const Case table[] = {
        // Letters the syntax reserves, and its constants.
        {0, "C+D+E+I+N+O", "v67+v68+v69+v73+v78+v79"},
        {0, "e+\\pi +\\infty ", "E+Pi+Infinity"},
        // Matrices side by side are a matrix product; a system with a matrix is solved by the linear solver.
        {0, adjacent, "{{1,2},{3,4}} . {{1,2},{3,4}}"},
        {20066, solve, "LinearSolve[{{1,2},{3,4}},{5,6}]"},
        // The operation that evaluates writes the engine's own sum with its iterator.
        {20002, "\\sum_{k=1}^{n}k", "Sum[k,{k,1,n}]"},
    };
    for (const Case& c : table) {
        EXPECT_EQ(Command(c.operation, c.latex, SYNTAX_MATHEMATICA), c.text) << c.latex;
        EXPECT_FALSE(m_context->IsFailed()) << c.latex;
    }
    // A chained condition of a piecewise function is a conjunction.
    EXPECT_EQ(Command(0, "a<x<b", SYNTAX_MATHEMATICA, [](CConversionContext& c) { c.Writer().PiecewiseMark = true; }),
              "a<x && x<b");
    // Bracket and infix signs take no product sign beside them.
    for (const auto& [codes, text] : {std::pair{u"(x)", "(x)"}, {u"a+b", "a+b"}, {u"a(b)", "a*(b)"}}) {
        NewContext(0);
        CByteBuffer out;
        // The third text shows where that rule ends: between a name and an opening bracket the
        // product sign is written, so a(b) gives a*(b).
        SymbolRow(codes, ROW_CELL)->Write(out, *m_context, CExprWriter::Mathematica());
        EXPECT_EQ(BufferText(out), text);
    }
    // Dividing modulo p multiplies by the inverse.
    const std::unique_ptr<CExprNode> modulus = Sym('p');
    // With a modulus set, a over 2 is no longer written as (a/2). The context gets the bare
    // pointer and not the node, so modulus must stay alive until the command is written.
    EXPECT_EQ(Command(0, "\\frac{a}{2}", SYNTAX_MATHEMATICA,
                      [&](CConversionContext& c) { c.Writer().Modulus = modulus.get(); }),
              "(a*PowerMod[2,-1,p])");
}

// The function handed to Command works on the context before the row is written, which is how a
// test sets a mark that belongs to the pass. The middle of a chain is written twice: a<x<b becomes
// a<x and x<b.
TEST_F(RowWritersTest, PassMarksShapeTheCommand) {
    // Chained inequalities of a piecewise definition become a conjunction.
    EXPECT_EQ(Command(0, "a<x<b", SYNTAX_MAPLE, [](CConversionContext& c) { c.Writer().PiecewiseMark = true; }),
              "q3a<q3x and q3x<q3b");
    // A failed pass writes nothing.
    EXPECT_EQ(Command(0, "x+1", SYNTAX_MAPLE, [](CConversionContext& c) { c.SetFailed(true); }), "");
}

TEST_F(RowWritersTest, UnknownFunctionsCarryTheirIndependentVariables) {
    NewContext(0);
    CExprRow unknowns(ROW_TOP);
    unknowns.InsertChild(Sym('y'), 1, nullptr);
    CExprRow independents(ROW_TOP);
    independents.InsertChild(Sym('x'), 1, nullptr);
    // The context is given the addresses of the two rows, so both must stay alive while rows are
    // written with it.
    m_context->Ode().Unknowns = &unknowns;
    m_context->Ode().UnknownCount = 1;
    m_context->Ode().Independents = &independents;
    const std::unique_ptr<CExprRow> row = SymbolRow(u"y+x", ROW_CELL);
    CByteBuffer out;
    row->Write(out, *m_context, CExprWriter::Maple());
    // The unknown y gains the suffix ODE and its variable as an argument, while x stays a plain
    // name. The answer table shows the way back, where yODE is shown as y.
    EXPECT_EQ(BufferText(out), "q3yODE(q3x)+q3x");

    // In the input row of an equation the unknowns follow as the set of what is solved for.
    const std::unique_ptr<CExprRow> input = SymbolRow(u"y=x");
    // With operation 20069 an input row appends its unknowns; the cell row above was written for
    // operation 0 and has none.
    m_context->SetOperationId(20069);
    out.SetLength(0);
    input->Write(out, *m_context, CExprWriter::Mupad());
    EXPECT_EQ(BufferText(out), "q3yODE(q3x)=q3x,{q3yODE(q3x)}");
    // The bracket syntax names the unknown and then the independent variable.
    out.SetLength(0);
    input->Write(out, *m_context, CExprWriter::Mathematica());
    EXPECT_EQ(BufferText(out), "yODE[x]==x,yODE[x],x");
}

TEST_F(RowWritersTest, ADefinitionsValueTellsTheSessionItsKind) {
    // The value on the right side decides the kind: 10 for a number, 3 for an expression with a
    // name in it, 18 for a vector. The command's text does not matter here.
    const std::pair<const char*, int> cases[] = {
        {"f=2", 10},
        {"f=x", 3},
        {"f=\\left(1,2\\right)", 18},
    };
    for (const auto& [latex, kind] : cases) {
        Command(20078, latex, SYNTAX_MAPLE);
        EXPECT_FALSE(m_context->IsFailed()) << latex;
        EXPECT_EQ(m_session.GetPendingDefinitionKind(), kind) << latex;
    }
}

TEST_F(RowWritersTest, CommandsThatCannotBeWrittenYetAreRefused) {
    // Undefining needs the session's record of the definition; a plot of a name that holds no stored solution has
    // nothing to plot.
    for (const int operation : {20079, 20144}) {
        // A refusal shows in two ways: the text is empty, so nothing half written is left to send,
        // and the pass is marked as failed, which tells it from a row that is merely empty.
        EXPECT_EQ(Command(operation, "x", SYNTAX_MAPLE), "") << operation;
        EXPECT_TRUE(m_context->IsFailed()) << operation;
    }
    for (const int operation : {20071, 20079}) {
        EXPECT_EQ(Command(operation, "x", SYNTAX_MATHEMATICA), "") << operation;
        EXPECT_TRUE(m_context->IsFailed()) << operation;
    }
    // A definition must name something.
    Command(20078, "2=x", SYNTAX_MAPLE);
    EXPECT_TRUE(m_context->IsFailed());
}

namespace {

// An answer text of an operation and the exact markup it is inserted as.
struct AnswerCase {
    // The operation chooses the words before the answer: 20066 gives solution, 20009 adjugate, and
    // 0 just a colon.
    int operation;
    const char* answer;
    const char* markup;
};

// Names lose what the command writer put on: q3x becomes x, v945 is alpha by its character code,
// and xQSUB1ESUB is x with the subscript 1. Brackets are kept where they matter, as in (a+b)*c,
// and dropped around a single x. Fractional powers turn into roots, x^(1/3) into a cube root and
// x^(1/2) into a plain one. The answer can also choose the phrase: for 20130 the answer 0 says
// that no potential exists, while x is shown as one.
constexpr AnswerCase kAnswerCases[] = {
    {0, "2", " : $2 $"},
    {0, "2 3", " : $2\\times 3 $"},
    {0, "1*x", " : $x $"},
    {0, "q3x+1", " : $x+1 $"},
    {0, "x<>y", " : $x\\neq y $"},
    {0, "x<=y", " : $x\\leq y $"},
    {0, "-Pi+infinity", " : $-\\pi +\\infty  $"},
    {0, "{}", " : $\\emptyset  $"},
    {0, "v945", " : $\\alpha  $"},
    {0, "binomial(q3n,q3k)", " : $\\binom{n}{k} $"},
    {0, "diff(q3y,q3x)", " : $\\frac{\\partial y}{\\partial x} $"},
    {0, "diff(f,x,y)", " : $\\frac{\\partial ^{2}f}{\\partial x\\partial y} $"},
    {0, "diff(f,x$2)", " : $\\frac{\\partial ^{2}f}{\\partial x^{2}} $"},
    {0, "yODE", " : $y $"},
    {0, "v945p5", " : $\\alpha ^{(5)} $"},
    {0, "aREC(n)", " : $a_{n} $"},
    {0, "x12+1", " : $x_{12}+1 $"},
    {0, "xQSUB1ESUB", " : $x_{1} $"},
    {0, "abs(q3x)", " : $\\left| x\\right|  $"},
    {0, "abs(1,q3x)", " : $\\frac{\\left| x\\right| }{x} $"},
    {0, "floor(x)+ceil(y)", " : $\\left\\lfloor x\\right\\rfloor +\\left\\lceil y\\right\\rceil  $"},
    {0, "(a+b)*c", " : $\\left( a+b\\right) c $"},
    {0, "(x)", " : $x $"},
    {0, "{a,b}", " : $\\left\\{ a,b\\right\\}  $"},
    {0, "root(x,2)", " : $\\sqrt{x} $"},
    {0, "root(x,3)", " : $\\root{3}\\of{x} $"},
    {0, "x^(1/3)", " : $\\root{3}\\of{x} $"},
    {0, "x^(1/2)", " : $\\sqrt{x} $"},
    {0, "x**2", " : $x^{2} $"},
    {0, "(a+b)^2", " : $\\left( a+b\\right) ^{2} $"},
    {0, "2^(n+1)", " : $2^{n+1} $"},
    {0, "", " : $TeX"},
    {0, "[a, b]", " : $\\left[ a,b\\right]  $"},
    {20009, "x", ", adjugate: $x $"},
    {20066, "NoSol", ", no solution found."},
    {20066, "x = 1", ", solution: $x=1 $"},
    {20130, "0", ", no scalar potential exists."},
    {20130, "x", ", scalar potential $x $"},
    {0, "nothing known", " : nothing is known about it"},
    {0, "x is assumed to be: y", " : $y $"},
};

} // namespace

// MuPAD answers, the markup they are inserted as and what the document's reader makes of it.
struct MupadAnswerCase {
    const char* answer;
    const char* markup;
    // The document's own spelling of the markup: no blank before the closing dollar or before the
    // script of a sum, and for the matrix an empty rule after the last column.
    const char* document;
};

// In the array each entry carries its row and column, and the cells follow row by row: (1, 2) = x
// comes second and (2, 1) = 3 third.
constexpr MupadAnswerCase kMupadAnswerCases[] = {
    {"PI+1", " : $\\pi +1 $", " : $\\pi +1$"},
    {"x12+1", " : $x_{12}+1 $", " : $x_{12}+1$"},
    {"array(1..2, 1..2, (1, 1) = 1, (1, 2) = x, (2, 1) = 3, (2, 2) = 4)",
     " : $\\left( \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{1}\\CELL{x}\\CELL{3}\\CELL{4}\\right)  $",
     " : $\\left( \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{x}\\CELL{3}\\CELL{4}\\right) $"},
    {"sum(k, k = 1..n)", " : $\\sum _{k=1}^{n}k $", " : $\\sum_{k=1}^{n}k$"},
    {"int(x, x = 0..1)", " : $\\int _{0}^{1}x\\,dx $", " : $\\int_{0}^{1}x\\,dx$"},
    {"limit(1/x, x = 0, Right)", " : $\\lim _{x\\rightarrow 0+}\\frac{1}{x} $",
     " : $\\lim_{x\\rightarrow 0+}\\frac{1}{x}$"},
};

TEST_F(RowWritersTest, AnswersAreWrittenAsInsertableMarkup) {
    for (const AnswerCase& c : kAnswerCases) {
        EXPECT_EQ(Answer(c.operation, c.answer), c.markup) << c.operation << " " << c.answer;
        EXPECT_EQ(m_status, 0) << c.answer;
        // The colon and the phrases belong to answers without this flag; with it set the answer
        // opens with an equals sign inside the math, as the test of the lead-in shows.
        EXPECT_FALSE(m_context->Writer().EquationLeadIn) << c.answer;
    }
    // Every markup reads back through the document's reader without a message, as it stands but for the blank the
    // closing of math drops.
    for (const AnswerCase& c : kAnswerCases)
        EXPECT_EQ(ReadBack(c.markup), WithoutClosingBlanks(c.markup)) << c.markup;
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowWritersTest, MupadAnswersAreWrittenAsInsertableMarkup) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    for (const MupadAnswerCase& c : kMupadAnswerCases) {
        // The row is parsed here directly because the MuPAD syntax has to be given; the editor's
        // writer below is the same one for both engines.
        std::unique_ptr<CExprRow> row = Parse(0, c.answer, 0, ROW_INPUT, SYNTAX_MUPAD);
        EXPECT_EQ(m_status, 0) << c.answer;
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Editor());
        EXPECT_EQ(BufferText(out), c.markup) << c.answer;
        EXPECT_EQ(ReadBack(c.markup), c.document) << c.markup;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowWritersTest, TheLeadInFollowsTheModeAndTheEquationFlag) {
    EXPECT_EQ(Answer(0, "2", [](CConversionContext& c) { c.Writer().EquationLeadIn = true; }), "$ =\\allowbreak 2 $");
    EXPECT_TRUE(m_context->Writer().EquationLeadIn);
    // Modes 1 and 2 both leave out the colon before the math; for this answer they give the same
    // text.
    for (const uint16_t mode : {1, 2}) {
        m_options.LeadInMode = mode;
        EXPECT_EQ(Answer(0, "2"), "$2 $") << mode;
    }
    m_options.LeadInMode = 0;
    EXPECT_FALSE(m_context->Writer().EquationLeadIn);
    // The empty answer of "nothing known" has its phrase only.
    EXPECT_EQ(m_context->GetOperationId(), 0);
    Answer(0, "nothing known");
    // The phrase comes with a change of the operation in the context, from 0 to 20165, so code
    // that looks at the id after an answer may find another one than it asked for.
    EXPECT_EQ(m_context->GetOperationId(), 20165);
}

TEST_F(RowWritersTest, LongInputRowsMayBreakAfterThirtyLeaves) {
    std::string answer;
    // The letters start again after z, so the thirty before the break are a to z and then a to d.
    // Products of single letters are written without a sign, which makes them easy to count in the
    // markup.
    for (int i = 0; i < 40; ++i)
        answer += std::string(i ? "*" : "") + static_cast<char>('a' + i % 26);
    const std::string markup = Answer(0, answer);
    const size_t at = markup.find("\\allowbreak ");
    ASSERT_NE(at, std::string::npos);
    // The ten letters that are left do not call for a second break.
    EXPECT_EQ(markup.find("\\allowbreak ", at + 1), std::string::npos);
    // Thirty letters come before the break.
    EXPECT_EQ(markup.substr(0, at), " : $abcdefghijklmnopqrstuvwxyzabcd");
    ReadBack(markup);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowWritersTest, GenericOperandsAreNamedAfterTheAnswer) {
    const std::string markup = Answer(0, "x", [](CConversionContext& c) {
        c.AddGenericOperand(Sym('a'));
        c.AddGenericOperand(Sym('b'));
    });
    EXPECT_EQ(markup, " : $x$ where $\\rho_{1} $ stands for $a$ and $\\rho_{2} $ for $b $");
    ReadBack(markup);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowWritersTest, AnAnswerTravelsBackIntoTheDocumentsMath) {
    const std::string markup = Answer(0, "q3x^2+1/2", [](CConversionContext& c) { c.Writer().EquationLeadIn = true; });
    EXPECT_EQ(m_status, 0);
    EXPECT_EQ(markup, "$ =\\allowbreak x^{2}+\\frac{1}{2} $");
    // The document's reader makes x squared plus a fraction of it, as it makes them of the same math typed.
    EXPECT_EQ(ReadBack(markup), ReadBack("$=\\allowbreak x^{2}+\\frac{1}{2}$"));
    // The same body is also read as bare math and written out again; the dollars are put on by
    // hand so that the two texts can be compared.
    std::unique_ptr<CObjectList> math = Math("=\\allowbreak x^{2}+\\frac{1}{2}");
    EXPECT_EQ(ReadBack(markup), "$" + Latex(*math) + "$");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowWritersTest, ParsedAnswersAreWrittenBackForTheEngineAsTheyCame) {
    // The value is kept, not the spelling: two divisions in a row are gathered, a/b/c into
    // a/(b*c), ** becomes ^, and a missing product sign is filled in. Bare names gain the prefix
    // q3, while q3x does not get it twice.
    const std::pair<const char*, const char*> cases[] = {
        {"q3x^2+1/2", "q3x^2+(1/2)"},
        {"a/b/c", "(q3a/(q3b*q3c))"},
        {"x**n-y[1]", "q3x^q3n-q3y[1]"},
        {"2 3", "2*3"},
    };
    for (const auto& [answer, command] : cases) {
        std::unique_ptr<CExprRow> row = Parse(0, answer);
        ASSERT_EQ(m_status, 0) << answer;
        // An input row may gain parts that belong to the whole command, as the equation above
        // gains its unknowns. As a cell the row is written for its expression alone.
        row->SetKind(ROW_CELL);
        CByteBuffer out;
        row->Write(out, *m_context, CExprWriter::Maple());
        EXPECT_EQ(BufferText(out), command) << answer;
    }
}

// The MuPAD column is answered by the MuPAD engine's Giac and the answers read into the document's math.
TEST_F(RowWritersTest, MupadCommandsAreAnsweredAndTheAnswersRead) {
    // The same column is what the first test of the writers expects, so each text is checked
    // twice: as what the writer gives and as what the engine can answer. A changed text in the
    // table has to satisfy both.
    for (const CommandCase& c : kCommandCases)
        ExpectMupadEngineReads(c.mupad);
}
