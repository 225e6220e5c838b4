#include "expr_test_items.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "support/built_keyword_catalog.h"
#include "support/expr_tree_dump.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>

namespace {

// A symbol written in document 3, the context set up by the case.
class SymbolWriterTest : public ::testing::Test {
protected:
    std::string Written(uint16_t code, int syntax) {
        CExprSymbol symbol(code);
        CByteBuffer out;
        symbol.Write(out, m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }

    CBuiltKeywordCatalog m_keywords;
    CScriptedCasSession m_session;
    CConversionContext m_context{nullptr, ConversionOptions{.Session = &m_session, .DocumentId = 3}};
};

} // namespace

TEST_F(SymbolWriterTest, VariablesReachTheEngineUnderTheDocumentsPrefix) {
    EXPECT_EQ(Written('x', SYNTAX_MAPLE), "q3x");
    EXPECT_EQ(Written('x', SYNTAX_MUPAD), "q3x");
    EXPECT_EQ(Written('x', SYNTAX_MATHEMATICA), "x");
    EXPECT_EQ(Written('x', SYNTAX_EDITOR), "x");
    // Letters the engines reserve are written by code; a non-ASCII letter always is.
    EXPECT_EQ(Written('D', SYNTAX_MAPLE), "q3v68");
    EXPECT_EQ(Written('N', SYNTAX_MATHEMATICA), "v78");
    EXPECT_EQ(Written(945, SYNTAX_MAPLE), "q3v945");
    EXPECT_EQ(Written(945, SYNTAX_MUPAD), "q3v945");
    EXPECT_EQ(Written(945, SYNTAX_MATHEMATICA), "v945");
    m_context.SetOperationId(20132);
    EXPECT_EQ(Written('x', SYNTAX_MAPLE), "x");
    EXPECT_EQ(Written(945, SYNTAX_MAPLE), "v945");
}

TEST_F(SymbolWriterTest, ConstantsAreWrittenByTheEnginesNames) {
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "exp(1)");
    EXPECT_EQ(Written('e', SYNTAX_MATHEMATICA), "E");
    m_context.Writer().WritingRole = ROW_SUB;
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "e");
    m_context.Writer().WritingRole = ROW_INPUT;
    m_context.Reader().EIsEuler = false;
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "e");
    EXPECT_EQ(Written('e', SYNTAX_MATHEMATICA), "e");

    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    EXPECT_EQ(Written(960, SYNTAX_MAPLE), "Pi");
    EXPECT_EQ(Written(8734, SYNTAX_MAPLE), "infinity");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(960, SYNTAX_MUPAD), "PI");
    EXPECT_EQ(Written(8734, SYNTAX_MUPAD), "infinity");
    EXPECT_EQ(Written(960, SYNTAX_MATHEMATICA), "Pi");
    EXPECT_EQ(Written(8734, SYNTAX_MATHEMATICA), "Infinity");

    EXPECT_EQ(Written('i', SYNTAX_MAPLE), "q3i");
    m_context.Reader().IIsImaginary = true;
    EXPECT_EQ(Written('i', SYNTAX_MAPLE), "I");
    EXPECT_EQ(Written('i', SYNTAX_MATHEMATICA), "I");
}

TEST_F(SymbolWriterTest, OperatorsAndRelationsHaveTheirEngineForms) {
    struct Case {
        uint16_t code;
        const char* maple;
        const char* mathematica;
    };
    const Case cases[] = {
        {8800, "<>", "<>"},
        {8804, "<=", "<="},
        {8805, ">=", ">="},
        {177, "+", "+"},
        {215, "*", "*"},
        {183, "*", "*"},
        {8901, "*", "*"},
        {247, "/", "/"},
        {8745, "  intersect ", "~Intersection~"},
        {8915, "  union ", "~Union~"},
        {9004, "..", ".."},
        {8728, "@", "v8728"},
        {8723, "-", "-"},
        {8709, "{}", "{}"},
        {915, "GAMMA", "GAMMA"},
        {950, "Zeta", "Zeta"},
        {'+', "+", "+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(c.code, SYNTAX_MAPLE), c.maple) << c.code;
        EXPECT_EQ(Written(c.code, SYNTAX_MUPAD), c.maple) << c.code;
        EXPECT_EQ(Written(c.code, SYNTAX_MATHEMATICA), c.mathematica) << c.code;
    }
}

TEST_F(SymbolWriterTest, TheEqualsSignOfADefinition) {
    m_context.SetOperationId(20078);
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), "=");
    m_context.Nested().DefinitionMode = 1;
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), "");
    EXPECT_FALSE(m_context.Writer().AssignWritten);
    m_context.Nested().DefinitionMode = 2;
    m_context.Reader().DefineAssign = true;
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), ":=");
    EXPECT_TRUE(m_context.Writer().AssignWritten);
    m_context.Reader().DefineAssign = false;
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), ":=vmrassign(");
    // Outside definitions, and in Mathematica's equation operations.
    m_context.SetOperationId(20071);
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), "=");
    EXPECT_EQ(Written('=', SYNTAX_MATHEMATICA), "==");
    m_context.Writer().ArrowForEquals = true;
    EXPECT_EQ(Written('=', SYNTAX_MATHEMATICA), "->");
    m_context.Reader().DefineAssign = true;
    EXPECT_EQ(Written('=', SYNTAX_EDITOR), ":=");
    m_context.Nested().DefinitionMode = 1;
    EXPECT_EQ(Written(',', SYNTAX_MATHEMATICA), "_,");
}

TEST_F(SymbolWriterTest, TheTransformsImplicitArgumentFollowsOtherLetters) {
    m_context.Nested().TransformCode = 8514;
    CExprSymbol y('y');
    y.ForEachB(true);
    CByteBuffer out;
    y.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3y(q3t)");

    CExprSymbol t('t');
    t.ForEachB(true);
    out.SetLength(0);
    t.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3t");
    EXPECT_FALSE(t.TakesArgument());

    CExprSymbol plus('+');
    EXPECT_FALSE(plus.ForEachB(true));
    EXPECT_FALSE(plus.TakesArgument());

    CExprSymbol s('s');
    m_context.Nested().TransformVariable = &s;
    CExprSymbol u('u');
    u.ForEachB(true);
    u.SetNoArgument(true);
    out.SetLength(0);
    u.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3u");
    u.SetNoArgument(false);
    out.SetLength(0);
    u.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3u(q3s)");
}

TEST_F(SymbolWriterTest, EngineTextIsTakenOneCharacterAtATime) {
    const char text[] = "_xEI==";
    const int end = static_cast<int>(sizeof text - 1);
    int position = 1;
    CExprSymbol x;
    EXPECT_EQ(x.ParseMaple(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(x.GetCode(), 'x');
    EXPECT_TRUE(x.HasUnderscore());
    CByteBuffer out;
    x.WriteEditorForm(out, m_context);
    EXPECT_EQ(BufferText(out), "\\hat{x}");

    CExprSymbol e;
    EXPECT_EQ(e.ParseMupad(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(e.GetCode(), 'e');
    EXPECT_FALSE(e.HasUnderscore());
    CExprSymbol i;
    EXPECT_EQ(i.ParseMaple(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(i.GetCode(), 'i');
    m_session.m_userSettings[CCasSession::OPTION_IMAGINARY_J] = 1;
    position = 3;
    EXPECT_EQ(i.ParseMaple(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(i.GetCode(), 'j');

    CExprSymbol equals;
    EXPECT_EQ(equals.ParseMathematica(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(equals.GetCode(), '=');
    EXPECT_EQ(position, end);
    EXPECT_EQ(equals.ParseMaple(nullptr, text, position, end, m_context, 0), 1);
    EXPECT_EQ(position, end);
}

TEST_F(SymbolWriterTest, DefinitionsAreLookedUpUnderTheDocumentsNames) {
    m_session.m_definitionKinds["q3f"] = 10;
    CExprSymbol f('f');
    EXPECT_EQ(f.FindDefinition(m_context, nullptr), 10);
    EXPECT_EQ(CExprSymbol('g').FindDefinition(m_context, nullptr), 0);
    m_context.Reader().DefiningName = 1;
    EXPECT_EQ(f.FindDefinition(m_context, "q3f"), 13);
    EXPECT_EQ(f.FindDefinition(m_context, "q3g"), 10);

    CByteBuffer out;
    f.WriteDefinitionName(out, m_context, CExprWriter::Maple());
    CExprSymbol(945).WriteDefinitionName(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3fODEq3v945ODE");
}

TEST_F(SymbolWriterTest, ReadingAnEditorItemTakesItsCharacter) {
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"x"));
    AppendItem(list, MathChar(0x2212));
    AppendItem(list, MathChar(0xE0A2));
    AppendItem(list, MathWord(u"i"));
    AppendItem(list, std::make_unique<CObjectList>(MATH, MODE_MATH));
    CExprRow row(ROW_INPUT);
    int position = 1;
    for (int n = 0; n < 4; ++n) {
        auto symbol = std::make_unique<CExprSymbol>();
        EXPECT_EQ(symbol->ReadEditorList(nullptr, list, position, m_context, 0), 0);
        row.InsertChild(std::move(symbol), row.ChildCount() + 1, nullptr);
    }
    EXPECT_EQ(DumpExprTree(&row), "(row 40 (sym 120) (sym 45) (sym 40) (sym 105))");
    EXPECT_TRUE(m_context.Reader().IMet);
    EXPECT_FALSE(m_context.Reader().JMet);
    CExprSymbol other;
    EXPECT_EQ(other.ReadEditorList(nullptr, list, position, m_context, 0), 1);
    EXPECT_EQ(other.ReadEditorList(nullptr, list, position, m_context, 0), 1);
    EXPECT_EQ(position, 7);
}

TEST_F(SymbolWriterTest, UndefinedLettersOfAnOdeBecomeIndependentVariables) {
    CExprRow unknowns(ROW_TOP);
    CExprRow independents(ROW_TOP);
    m_context.Ode().Unknowns = &unknowns;
    m_context.Ode().Independents = &independents;
    m_context.SetOperationId(20071);
    m_context.Ode().IndependentOpen = true;
    m_session.m_definitionKinds["q3y"] = 11;
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"y"));
    AppendItem(list, MathWord(u"x"));
    AppendItem(list, MathChar('+'));
    int position = 1;
    for (int n = 0; n < 3; ++n)
        CExprSymbol().ReadEditorList(nullptr, list, position, m_context, 0);
    EXPECT_EQ(DumpExprTree(&independents), "(row 25 (sym 120))");
}

TEST(ExprSymbolTest, ClassesOfTheSymbolsCodes) {
    struct Case {
        uint16_t code;
        int grouping;
        int operatorClass;
    };
    const Case cases[] = {
        {'(', 0, 3}, {9001, 0, 3}, {')', 1, 3}, {'!', 1, 3},  {'+', 3, 1}, {177, 3, 1}, {'-', 3, 2},
        {'=', 3, 3}, {8804, 3, 3}, {'^', 3, 0}, {9004, 3, 0}, {';', 2, 3}, {'x', 2, 0}, {945, 2, 0},
    };
    for (const Case& c : cases) {
        CExprSymbol symbol(c.code);
        EXPECT_EQ(symbol.GroupingClass(), c.grouping) << c.code;
        EXPECT_EQ(symbol.OperatorClass(), c.operatorClass) << c.code;
    }
    CConversionContext context(nullptr);
    EXPECT_TRUE(CExprSymbol('x').IsVariable(context));
    EXPECT_FALSE(CExprSymbol('e').IsVariable(context));
    EXPECT_FALSE(CExprSymbol('1').IsVariable(context));
    EXPECT_TRUE(CExprSymbol('j').IsVariable(context));
    context.Reader().JIsImaginary = true;
    EXPECT_FALSE(CExprSymbol('j').IsVariable(context));
    EXPECT_TRUE(CExprSymbol(945).IsVariable(context));
    EXPECT_FALSE(CExprSymbol(960).IsVariable(context));
    EXPECT_FALSE(CExprSymbol(8709).IsVariable(context));
}

TEST(ExprSymbolTest, CloneAndPlainCopyKeepTheCodeAndMarks) {
    CExprSymbol symbol('y');
    symbol.SetNumberLike(true);
    std::unique_ptr<CExprNode> copy(symbol.Clone(nullptr));
    EXPECT_TRUE(copy->Equals(symbol));
    EXPECT_TRUE(copy->IsNumberLike());
    EXPECT_TRUE(symbol.PlainCopy()->IsNumberLike());
    EXPECT_FALSE(CExprSymbol('y').Equals(CExprSymbol('z')));
    EXPECT_FALSE(CExprSymbol('y').Equals(CExprRow(EXPR_SYMBOL + 100)));
}
