/*
 * Reads LaTeX bodies, as the editor holds them, into expression rows and compares the trees, the
 * refusals and what the session learns. Reading leaves its flags in m_context and its messages in
 * the presenter, where the tests look afterwards. Two tests call ReadEditorList directly to see
 * how it rewrites the list in place. The settings fixture builds a context of its own over a
 * settings store, so that the matrix limits can be raised or left as they are before a matrix is
 * read.
 */
#include "editor_math_fixture.h"

#include "compute/expr/expr_writer.h"
#include "document/math/big_operator.h"
#include "document/math/matrix.h"
#include "foundation/setting_ids.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>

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
    // Two minus signs give one plus, code 43, and two dots give the range sign, 9004, so the 1 of
    // 1..3 must not take the first dot as its decimal point. A FORMULA counts with its second
    // argument: here y, code 121, stands between a and b.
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
    const std::pair<const char*, const char*> cases[] = {
        {"/", "not computable"},
        {"/x", "operator first"},
        {"*x", "operator first"},
        {"x**y", "operators in a row"},
    };
    for (const auto& [body, message] : cases) {
        // The messages are compared as a whole list, so those of the case before must be gone.
        m_presenter.m_shown.clear();
        Read(body);
        EXPECT_TRUE(m_context->IsFailed()) << body;
        EXPECT_EQ(Shown(), std::vector<std::string>{message}) << body;
    }
}

TEST_F(RowReaderTest, DefinitionsNameTheirHead) {
    EXPECT_EQ(Read("f:=2", 20078), "(row 40 (sym 102) (sym 61) (num 2))");
    // The tree holds := as a plain equals sign, code 61; this flag keeps the difference.
    EXPECT_TRUE(m_context->Reader().DefineAssign);
    EXPECT_EQ(m_context->Nested().DefinitionMode, 0);
    ASSERT_NE(m_session.GetLastDefinitionName(), nullptr);
    // The session records the name as the engine sees it, with the prefix q3 that eval(q3L)
    // further down has too.
    EXPECT_STREQ(m_session.GetLastDefinitionName(), "q3f");
    EXPECT_TRUE(m_session.m_lastValid);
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
    m_session.m_definitionKinds["q3g"] = 13;
    Read("2g");
    EXPECT_TRUE(m_context->IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"own definition"});
    // The refusal also drops the name, so the session no longer holds a definition in progress.
    EXPECT_EQ(m_session.GetLastDefinitionName(), nullptr);
}

TEST_F(RowReaderTest, BracketsMakeListsThatRememberTheirShape) {
    EXPECT_EQ(Read("[1,2]"), "(row 40 (node 20 (row 31 (num 1)) (row 31 (num 2))))");
    // The tree is the same for both kinds of bracket; the session's shape, 3 for square and 2 for
    // round, is what keeps them apart.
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
    // The list node has no children to write, so the name it stands for is written, wrapped in
    // eval.
    row->Child(1)->Write(out, *m_context, CExprWriter::Maple());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "eval(q3L)");
    EXPECT_TRUE(m_context->IsPackageNeeded(2));
    EXPECT_TRUE(m_context->Reader().BareFunctionName);
}

TEST_F(RowReaderTest, MultipleIntegralsGainTheSignsOfNestedIntegrals) {
    // The list grows while it is read: \iint f ends with three items, the double sign, an added
    // single sign and f.
    for (const auto& [body, symbols] : {std::pair<const char*, std::vector<unsigned>>{"\\iint f", {0x222C, 0x222B}},
                                        {"\\iiint f", {0x222D, 0x222C, 0x222B}}}) {
        std::unique_ptr<CObjectList> math = Math(body);
        NewContext(0);
        CExprRow row(ROW_INPUT);
        int position = 1;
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
    // The word ab has become a and b, the blank is gone, the FORMULA is now y, and the fence is
    // opened into a and its slash: a, b, c, +, y, a, /, b.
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
        // The context holds the address of the settings store, so it goes before the base class
        // tears its part down.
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
    std::unique_ptr<CConversionContext> m_context;
};

// A matrix of one column, as the document writes it: its columns and rows, the column rules, the row rules, the cells.
std::string ColumnMatrix(int rows) {
    // The header gives columns before rows, and the row rules need one more field than there are
    // rows: 11 rows give 11 commas and so 12 fields.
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
    // Eleven rows are then one over the limit, the smallest matrix that must be refused.
    ASSERT_EQ(limit, 10);
    std::unique_ptr<CObjectList> math = MathOf(ColumnMatrix(11));
    // Without a matrix in the list the refusal below could come from something else.
    ASSERT_NE(dynamic_cast<const CMatrix*>(math->GetChild(1)), nullptr);
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_TRUE(m_context->IsFailed());
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(m_presenter.m_shown[0].m_text.GetString()),
              "The matrix has more rows or columns than the limits set for this computation.");
}

TEST_F(RowReaderSettingsTest, TheMatrixLimitsAreTheOnesOfThePassSettings) {
    // With both limits at 12 the same 11 rows pass, which shows that the values are taken from the
    // store given to the context.
    for (const int key : {KEY_APPLICATION_MAX_MATRIX_ROWS, KEY_APPLICATION_MAX_MATRIX_COLUMNS})
        ASSERT_TRUE(Settings().SetInt(SECTION_APPLICATION, key, 12, SETTINGS_LEVEL_USER));
    // The reshape keeps the one column.
    m_session.SetReshapeColumns(1);
    std::unique_ptr<CObjectList> math = MathOf(ColumnMatrix(11));
    std::unique_ptr<CExprRow> row = ReadEditorMath(nullptr, *math, *m_context);
    EXPECT_FALSE(m_context->IsFailed());
    EXPECT_TRUE(m_presenter.m_shown.empty());
}
