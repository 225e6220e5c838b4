/*
 * Checks how symbols, numbers and unit names pass between the editor's markup, expression nodes
 * and the text of Maple, MuPAD and Mathematica. The symbol cases write or parse against one
 * context whose reader, writer, nested and ODE settings they change as they go, so the
 * expectations within a case depend on the statements before them. Number cases parse first and
 * write second, both through the fixture's current context. The unit name cases rewrite raw
 * character buffers in place and test the capacity limit as well as the resulting text.
 */
#include "editor_math_fixture.h"
#include "expr_test_items.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/unit_names.h"
#include "foundation/char_string.h"
#include "support/built_keyword_catalog.h"
#include "support/expr_tree_dump.h"
#include "support/scripted_cas_session.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// A symbol written in document 3, the context set up by the case.
class SymbolWriterTest : public ::testing::Test {
protected:
    // Symbol and buffer are new on every call, so when the same arguments give different text, the
    // cause lies in m_context or m_session.
    std::string Written(uint16_t code, int syntax) {
        CExprSymbol symbol(code);
        CByteBuffer out;
        symbol.Write(out, m_context, CExprWriter::ForEngine(syntax));
        return BufferText(out);
    }

    CBuiltKeywordCatalog m_keywords;
    CScriptedCasSession m_session;
    // Holds the address of m_session, so it has to be declared after it. The DocumentId of 3 is
    // the digit seen in names such as "q3x".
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
    // The number after v is the decimal character code: 'N' is 78, just as 'D' is 68 in the Maple
    // name above. Mathematica names carry no document prefix in either spelling.
    EXPECT_EQ(Written('N', SYNTAX_MATHEMATICA), "v78");
    EXPECT_EQ(Written(945, SYNTAX_MAPLE), "q3v945");
    EXPECT_EQ(Written(945, SYNTAX_MUPAD), "q3v945");
    EXPECT_EQ(Written(945, SYNTAX_MATHEMATICA), "v945");
    // This operation drops the document prefix only. The spelling by code stays, so 945 goes from
    // q3v945 to v945.
    m_context.SetOperationId(20132);
    EXPECT_EQ(Written('x', SYNTAX_MAPLE), "x");
    EXPECT_EQ(Written(945, SYNTAX_MAPLE), "v945");
}

TEST_F(SymbolWriterTest, ConstantsAreWrittenByTheEnginesNames) {
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "exp(1)");
    EXPECT_EQ(Written('e', SYNTAX_MATHEMATICA), "E");
    // In this role e is a plain letter, and it is written without the q3 prefix that x gets.
    m_context.Writer().WritingRole = ROW_SUB;
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "e");
    // The role is put back first, so that the next two results depend on EIsEuler alone.
    m_context.Writer().WritingRole = ROW_INPUT;
    m_context.Reader().EIsEuler = false;
    EXPECT_EQ(Written('e', SYNTAX_MAPLE), "e");
    EXPECT_EQ(Written('e', SYNTAX_MATHEMATICA), "e");

    // The session's engine is switched together with the syntax asked for. The Mathematica names
    // further down are expected while the session still says MuPAD.
    m_session.m_engine = CCasSession::ENGINE_MAPLE;
    EXPECT_EQ(Written(960, SYNTAX_MAPLE), "Pi");
    EXPECT_EQ(Written(8734, SYNTAX_MAPLE), "infinity");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(960, SYNTAX_MUPAD), "PI");
    EXPECT_EQ(Written(8734, SYNTAX_MUPAD), "infinity");
    EXPECT_EQ(Written(960, SYNTAX_MATHEMATICA), "Pi");
    EXPECT_EQ(Written(8734, SYNTAX_MATHEMATICA), "Infinity");

    // Unlike e, which is a constant until its flag is cleared, i is an ordinary prefixed variable
    // until IIsImaginary is set.
    EXPECT_EQ(Written('i', SYNTAX_MAPLE), "q3i");
    m_context.Reader().IIsImaginary = true;
    EXPECT_EQ(Written('i', SYNTAX_MAPLE), "I");
    EXPECT_EQ(Written('i', SYNTAX_MATHEMATICA), "I");
}

TEST_F(SymbolWriterTest, OperatorsAndRelationsHaveTheirEngineForms) {
    struct Case {
        uint16_t code;
        // Serves for MuPAD too; the loop compares both engines with this text.
        const char* maple;
        const char* mathematica;
    };
    // The blanks around the set operators belong to the expected text. A double sign is reduced to
    // its upper sign: 177 gives "+", 8723 gives "-". Code 8728 has an operator in Maple, while
    // Mathematica gets the spelling by code, v8728.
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
    // Mode 1 swallows the sign and leaves AssignWritten clear, so the check after the mode 2 write
    // shows that writing ":=" is what sets it.
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), "");
    EXPECT_FALSE(m_context.Writer().AssignWritten);
    m_context.Nested().DefinitionMode = 2;
    m_context.Reader().DefineAssign = true;
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), ":=");
    EXPECT_TRUE(m_context.Writer().AssignWritten);
    m_context.Reader().DefineAssign = false;
    // Without DefineAssign the text also opens a call. The symbol writes no closing parenthesis,
    // so that has to come from elsewhere.
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), ":=vmrassign(");
    // Outside definitions, and in Mathematica's equation operations.
    m_context.SetOperationId(20071);
    // DefinitionMode is still 2 here, yet the sign is a plain "=" again, so the mode counts only
    // together with the operation id.
    EXPECT_EQ(Written('=', SYNTAX_MAPLE), "=");
    EXPECT_EQ(Written('=', SYNTAX_MATHEMATICA), "==");
    m_context.Writer().ArrowForEquals = true;
    EXPECT_EQ(Written('=', SYNTAX_MATHEMATICA), "->");
    m_context.Reader().DefineAssign = true;
    EXPECT_EQ(Written('=', SYNTAX_EDITOR), ":=");
    // In Mathematica a trailing underscore makes a parameter a pattern, as in f[x_, y_]. The comma
    // therefore brings the underscore for the parameter written just before it.
    m_context.Nested().DefinitionMode = 1;
    EXPECT_EQ(Written(',', SYNTAX_MATHEMATICA), "_,");
}

// With a transform code set and no TransformVariable, y is written as applied to t, giving
// q3y(q3t). The letter t does not become an argument of itself, and an operator such as plus takes
// none.
TEST_F(SymbolWriterTest, TheTransformsImplicitArgumentFollowsOtherLetters) {
    m_context.Nested().TransformCode = 8514;
    CExprSymbol y('y');
    y.ForEachB(true);
    CByteBuffer out;
    y.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3y(q3t)");

    CExprSymbol t('t');
    t.ForEachB(true);
    // The buffer is reused, so it is emptied to let the comparison see this symbol's text alone.
    out.SetLength(0);
    t.Write(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3t");
    EXPECT_FALSE(t.TakesArgument());

    CExprSymbol plus('+');
    EXPECT_FALSE(plus.ForEachB(true));
    EXPECT_FALSE(plus.TakesArgument());

    CExprSymbol s('s');
    // The context is given the address of the local s, which must outlive both writes below. From
    // here on the implicit argument is s instead of t.
    m_context.Nested().TransformVariable = &s;
    CExprSymbol u('u');
    u.ForEachB(true);
    // Holds back the argument without erasing what ForEachB set: once the flag is cleared, u is
    // written with (q3s) and ForEachB is not called again.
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
    // One past the last character: sizeof counts the closing zero, so 7 - 1 = 6.
    const int end = static_cast<int>(sizeof text - 1);
    // Starts on the x at index 1, not on the underscore. HasUnderscore is still true afterwards,
    // so the parser looks back at the character before its position.
    int position = 1;
    CExprSymbol x;
    EXPECT_EQ(x.ParseMaple(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(x.GetCode(), 'x');
    EXPECT_TRUE(x.HasUnderscore());
    CByteBuffer out;
    // The editor form shows the underscore mark as a hat over the letter.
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
    // Steps back to the same I, which now reads as 'j' because of the user setting. This also
    // shows that a symbol can be parsed into again.
    position = 3;
    EXPECT_EQ(i.ParseMaple(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(i.GetCode(), 'j');

    CExprSymbol equals;
    // Both characters of "==" are taken as one equals sign, moving the position from 4 to 6, the
    // end.
    EXPECT_EQ(equals.ParseMathematica(nullptr, text, position, end, m_context, 0), 0);
    EXPECT_EQ(equals.GetCode(), '=');
    EXPECT_EQ(position, end);
    // A return of 1 means nothing was read. At the end of the text the position stays where it is.
    EXPECT_EQ(equals.ParseMaple(nullptr, text, position, end, m_context, 0), 1);
    EXPECT_EQ(position, end);
}

TEST_F(SymbolWriterTest, DefinitionsAreLookedUpUnderTheDocumentsNames) {
    // The session's table is keyed by the engine name, prefix included, so f is found as "q3f". A
    // name that is not in the table yields 0.
    m_session.m_definitionKinds["q3f"] = 10;
    CExprSymbol f('f');
    EXPECT_EQ(f.FindDefinition(m_context, nullptr), 10);
    EXPECT_EQ(CExprSymbol('g').FindDefinition(m_context, nullptr), 0);
    m_context.Reader().DefiningName = 1;
    // While a name is being defined, a symbol that matches it reports 13 in place of its stored
    // kind 10. Any other name passed in leaves the stored kind.
    EXPECT_EQ(f.FindDefinition(m_context, "q3f"), 13);
    EXPECT_EQ(f.FindDefinition(m_context, "q3g"), 10);

    CByteBuffer out;
    f.WriteDefinitionName(out, m_context, CExprWriter::Maple());
    // The second name is appended to the first in the same buffer, and each one ends in ODE.
    CExprSymbol(945).WriteDefinitionName(out, m_context, CExprWriter::Maple());
    EXPECT_EQ(BufferText(out), "q3fODEq3v945ODE");
}

TEST_F(SymbolWriterTest, ReadingAnEditorItemTakesItsCharacter) {
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"x"));
    AppendItem(list, MathChar(0x2212));
    AppendItem(list, MathChar(0xE0A2));
    AppendItem(list, MathWord(u"i"));
    // A nested list is no character, so the fifth item is the one the symbol must refuse.
    AppendItem(list, std::make_unique<CObjectList>(MATH, MODE_MATH));
    CExprRow row(ROW_INPUT);
    int position = 1;
    for (int n = 0; n < 4; ++n) {
        auto symbol = std::make_unique<CExprSymbol>();
        EXPECT_EQ(symbol->ReadEditorList(nullptr, list, position, m_context, 0), 0);
        // Child positions count from 1, so ChildCount() + 1 appends. The row takes over the
        // symbol.
        row.InsertChild(std::move(symbol), row.ChildCount() + 1, nullptr);
    }
    // The editor's own codes are normalised on reading: 0x2212 becomes the ASCII minus 45 and
    // 0xE0A2 the parenthesis 40. The 40 after "row" is the kind ROW_INPUT, not a character.
    EXPECT_EQ(DumpExprTree(&row), "(row 40 (sym 120) (sym 45) (sym 40) (sym 105))");
    EXPECT_TRUE(m_context.Reader().IMet);
    EXPECT_FALSE(m_context.Reader().JMet);
    CExprSymbol other;
    EXPECT_EQ(other.ReadEditorList(nullptr, list, position, m_context, 0), 1);
    EXPECT_EQ(other.ReadEditorList(nullptr, list, position, m_context, 0), 1);
    // Six reads starting at 1 end at 7, although the list has five items. A refused read thus
    // moves the position on as well, unlike ParseMaple at the end of its text.
    EXPECT_EQ(position, 7);
}

TEST_F(SymbolWriterTest, UndefinedLettersOfAnOdeBecomeIndependentVariables) {
    CExprRow unknowns(ROW_TOP);
    CExprRow independents(ROW_TOP);
    // The context only points to these two local rows, so they must live until the reads are done.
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
    // Only x, code 120, is collected: y has a definition kind in the session and '+' is no letter.
    // The symbols that did the reading were temporaries, so the row holds a node of its own.
    EXPECT_EQ(DumpExprTree(&independents), "(row 25 (sym 120))");
}

TEST(ExprSymbolTest, ClassesOfTheSymbolsCodes) {
    struct Case {
        uint16_t code;
        // Among the codes listed, 0 marks opening brackets and 1 closing ones, with '!' counted as
        // closing. Operators and relations have 3; letters and the semicolon have 2.
        int grouping;
        // Plus and plus-minus share 1, while minus stands alone with 2. Brackets, relations, '!'
        // and ';' have 3, and 0 is left for letters, '^' and the range sign.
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
    // Made without options, so the answers for e and j start from the default reader flags.
    // Setting JIsImaginary then turns j from a variable into a constant.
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
    // A node of another type is unequal, whatever number it carries.
    EXPECT_FALSE(CExprSymbol('y').Equals(CExprRow(EXPR_SYMBOL + 100)));
}

namespace {

// Numbers parsed from engine text and written back, with the digits the user shows set in the session.
class NumberTest : public EditorMathFixture {
protected:
    // Asks for a new context before each parse, because a refused number marks its context as
    // failed. Written uses whichever context is current, so write a number before parsing the
    // next. On return, position is the index just after the text taken.
    std::unique_ptr<CExprNumber> Parsed(const std::string& text, int& position) {
        NewContext(0);
        auto number = std::make_unique<CExprNumber>();
        position = 0;
        number->ParseMaple(nullptr, text.data(), position, static_cast<int>(text.size()), *m_context, 0);
        return number;
    }
    std::unique_ptr<CExprNumber> Parsed(const std::string& text) {
        int position = 0;
        return Parsed(text, position);
    }
    std::string Written(CExprNumber& number, int syntax) {
        CByteBuffer out;
        number.Write(out, *m_context, CExprWriter::ForEngine(syntax));
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }
    // The settings stay in the session until changed, so set them before writing the number they
    // are meant for.
    void ShowDigits(int digits, int threshold) {
        m_session.m_userSettings[CCasSession::OPTION_DISPLAY_DIGITS] = digits;
        m_session.m_userSettings[CCasSession::OPTION_SCIENTIFIC_THRESHOLD] = threshold;
    }
};

} // namespace

TEST_F(NumberTest, EngineTextIsReadIntoMantissaAndExponentExactly) {
    // A number with a point is stored as its digits without the point, then a comma and a power of
    // ten. "1.5e+20" gives 15 and 20 - 1 = 19. Leading zeros before the point stay, as in the last
    // case. Without a point the text is kept unchanged, exponent included.
    const std::pair<const char*, const char*> cases[] = {
        {"3.14", "314,-2"},
        {"987.", "987,0"},
        {"1.5e+20", "15,19"},
        {"1.5e20", "15,19"},
        {"1.5e-3", "15,-4"},
        {".5", "5,-1"},
        {"2e5", "2e5"},
        {"42", "42"},
        {"0.1000000000000000055511151231257827", "01000000000000000055511151231257827,-34"},
    };
    for (const auto& [text, form] : cases) {
        int position = 0;
        std::unique_ptr<CExprNumber> number = Parsed(text, position);
        ASSERT_NE(number->GetText(), nullptr) << text;
        EXPECT_STREQ(number->GetText(), form) << text;
        EXPECT_EQ(position, static_cast<int>(std::strlen(text))) << text;
        // The absence of a point is what decides, so "2e5" counts as an integer.
        EXPECT_EQ(number->IsInteger(), std::strchr(text, '.') == nullptr) << text;
    }
    // The run stops before range dots and before an 'e' that starts no exponent.
    int position = 0;
    EXPECT_STREQ(Parsed("1..5", position)->GetText(), "1");
    EXPECT_EQ(position, 1);
    EXPECT_STREQ(Parsed("2exp(1)", position)->GetText(), "2");
    EXPECT_EQ(position, 1);
    // The stored pair goes to Maple as it is, 15 times 10^19, so no digits are lost to a binary
    // float.
    EXPECT_EQ(Written(*Parsed("1.5e+20"), SYNTAX_MAPLE), "Float(15,19)");
}

TEST_F(NumberTest, ANumberLongerThanItsWorkAreaIsRefused) {
    int position = 0;
    // One digit over the limit. The last check of this case shows that exactly the limit is still
    // accepted.
    const std::string text(CExprNumber::ENGINE_TEXT_LIMIT + 1, '7');
    std::unique_ptr<CExprNumber> number = Parsed(text, position);
    EXPECT_EQ(number->GetText(), nullptr);
    EXPECT_TRUE(m_context->IsFailed());
    // The whole run is skipped even though it is refused, so a caller does not meet the same
    // digits again.
    EXPECT_EQ(position, static_cast<int>(text.size()));
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
    EXPECT_STREQ(Parsed(std::string(CExprNumber::ENGINE_TEXT_LIMIT, '7'))->GetText(),
                 std::string(CExprNumber::ENGINE_TEXT_LIMIT, '7').c_str());
}

TEST_F(NumberTest, IntegersAreGroupedByThreesInEditorForm) {
    // Four digits stay together and grouping begins at five. In the ten-digit case the first
    // separator alone also allows a line break.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "1234"},
        {"12345", "12\\,345"},
        {"1234567", "1\\,234\\,567"},
        {"1234567890", "1\\,\\allowbreak 234\\,567\\,890"},
    };
    for (const auto& [text, form] : cases)
        EXPECT_EQ(Written(*Parsed(text), SYNTAX_EDITOR), form) << text;
    // A number typed with a point stands as typed.
    std::unique_ptr<CObjectList> math = Math("12345.678");
    CExprRow row(ROW_INPUT);
    int position = 1;
    row.ReadEditorList(nullptr, *math, position, *m_context, 0);
    // Asserted rather than expected, since the cast below relies on the row holding exactly one
    // child, the number.
    ASSERT_EQ(row.ChildCount(), 1u);
    EXPECT_EQ(Written(static_cast<CExprNumber&>(*row.Child(1)), SYNTAX_EDITOR), "12345.678");
}

TEST_F(NumberTest, EngineFloatsAreRoundedToTheDigitsShown) {
    struct Case {
        int digits;
        int threshold;
        const char* text;
        const char* form;
    };
    // With threshold 2, "987." has three digits before the point and turns scientific; two digits
    // shown round 9.87 to 9.9, times 10^2. At four digits 1.234567 becomes 1.235. "2." gains a
    // zero so that it still reads as a float.
    const Case cases[] = {
        {3, 10, "3.14", "3.\\,\\allowbreak 14"},
        {2, 2, "987.", "9.\\,\\allowbreak 9\\times 10^{2}"},
        {10, 10, "1.5e+20", "1.\\,\\allowbreak 5\\times 10^{20}"},
        {10, 10, "123.5", "123.\\,\\allowbreak 5"},
        // A carry out of the first digit adds a digit.
        {3, 10, "9.996", "10.\\,\\allowbreak 00"},
        {10, 10, "0.05", "0.05"},
        {10, 10, "2.", "2.0"},
        {4, 10, "0.0001234567", "1.\\,\\allowbreak 235\\times 10^{-4}"},
    };
    for (const Case& c : cases) {
        ShowDigits(c.digits, c.threshold);
        EXPECT_EQ(Written(*Parsed(c.text), SYNTAX_EDITOR), c.form) << c.text << " D=" << c.digits;
    }
}

TEST_F(NumberTest, AnglesBecomeRadiansForTheEngine) {
    // Degrees and minutes are read as one number node, not as powers. Its text marks the parts
    // with d for degrees, p for minutes and, below, pp for seconds.
    EXPECT_EQ(Read("30^{\\circ}15^{\\prime}"), "(row 40 (num 30d15p))");
    // The apostrophe the objects write for a typed prime.
    EXPECT_EQ(Read("30^{\\circ}15^{'}"), "(row 40 (num 30d15p))");
    std::unique_ptr<CObjectList> math = Math("30^{\\circ}15^{\\prime}20^{\\prime\\prime}");
    NewContext(0);
    CExprRow row(ROW_INPUT);
    int position = 1;
    row.ReadEditorList(nullptr, *math, position, *m_context, 0);
    ASSERT_EQ(row.ChildCount(), 1u);
    auto& angle = static_cast<CExprNumber&>(*row.Child(1));
    EXPECT_STREQ(angle.GetText(), "30d15p20pp");
    // The conversion is left for the engine to compute: minutes are divided by 60, seconds by
    // 60^2, and the sum is multiplied by Pi/180.
    EXPECT_EQ(Written(angle, SYNTAX_MAPLE), "((30+15/60+20/60^2)*Pi/180)");
    EXPECT_EQ(Written(angle, SYNTAX_EDITOR), "30^{\\circ }15^{\\prime }20^{\\prime \\prime }");
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(angle, SYNTAX_MUPAD), "((30+15/60+20/60^2)*PI/180)");
}

namespace {

struct UnitNameCase {
    const char* from;
    const char* to;
};

// Document form to engine form.
constexpr UnitNameCase kUnitsToEngine[] = {
    {"\\U{3bc}m", "microm"},
    {"k\\U{3a9}", "kohm"},
    {"mCi", "mcurie"},
    {"\\U{41}", ""},
    {"\\U{00b0}", "deg"},
    {"\\U{0x2103}", "tmpC"},
    {"\\U{2032}\\U{2033}", "minarcsecarc"},
    {"\\U{00c5}", "angstrom"},
    {"\\U{}kg", "kg"},
    {"m", "m"},
};

// Engine form to document form.
constexpr UnitNameCase kUnitsFromEngine[] = {
    {"angstrom", "\\U{00c5}"},
    {"ft2", "ft"},
    {"microcurie", "\\U{03bc}Ci"},
    {"tmpF", "\\U{2109}"},
    {"kohm", "k\\U{03a9}"},
    {"deg", "\\U{00b0}"},
    {"m3", "m"},
    {"kg", "kg"},
    {"minarc", "\\U{2032}"},
};

// The name in a buffer of at least `capacity` bytes (more when the name itself is longer) of which the conversion
// may use `capacity`.
std::string ToEngine(const std::string& name, int capacity = UNIT_NAME_BUFFER_SIZE) {
    std::string buffer(std::max(static_cast<size_t>(capacity), name.size() + 1), '#');
    // The closing zero is not copied and the rest is filled with '#', so the conversion must go by
    // the length. The zero checked after it can only be its own work.
    std::memcpy(buffer.data(), name.data(), name.size());
    int length = static_cast<int>(name.size());
    if (!UnitNameToEngine(buffer.data(), length, capacity))
        return "refused";
    EXPECT_EQ(buffer[static_cast<size_t>(length)], 0);
    return buffer.substr(0, static_cast<size_t>(length));
}

std::string FromEngine(const std::string& name, int capacity = UNIT_NAME_BUFFER_SIZE) {
    // The capacity must be at least the name's length plus one, because here the closing zero is
    // copied too: UnitNameFromEngine is given no length.
    std::string buffer(static_cast<size_t>(capacity), '#');
    std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
    if (!UnitNameFromEngine(buffer.data(), capacity))
        return "refused";
    return buffer.c_str();
}

// Escapes are matched by value, so leading zeros and a 0x prefix make no difference. An escape
// with no unit name, such as \U{41}, or an empty one vanishes, leaving whatever surrounds it.
TEST(UnitNameTest, DocumentNamesBecomeEngineNames) {
    for (const UnitNameCase& c : kUnitsToEngine)
        EXPECT_EQ(ToEngine(c.from), c.to) << c.from;
}

// Not an exact inverse of the other direction: a trailing power digit is dropped, "ft2" giving
// "ft", and escapes are written with four hex digits, as in \U{03bc}.
TEST(UnitNameTest, EngineNamesBecomeDocumentNames) {
    for (const UnitNameCase& c : kUnitsFromEngine)
        EXPECT_EQ(FromEngine(c.from), c.to) << c.from;
}

// A name that would grow past its buffer is refused whole; the buffer keeps what it held, nothing is written beyond.
TEST(UnitNameTest, GrowthPastTheBufferIsRefused) {
    const std::string longName(200, 'x');
    EXPECT_EQ(ToEngine(longName), "refused");
    // 200 characters and the closing zero fill the 201 bytes exactly, and a name that needs no
    // change passes.
    EXPECT_EQ(FromEngine(longName, 201), longName);
    // "Ci" grows to "curie": 98 characters fill a 100-byte buffer and the growth of 3 would not fit.
    const std::string curies = std::string(96, 'a') + "Ci";
    EXPECT_EQ(ToEngine(curies), "refused");
    // 96 letters plus "curie" make 101 characters, so 102 bytes with the closing zero is the
    // smallest capacity that works.
    EXPECT_EQ(ToEngine(curies, 102), std::string(96, 'a') + "curie");
    // "deg" grows to an escape of 8 characters.
    EXPECT_EQ(FromEngine("deg", 8), "refused");
    // Eight characters and the closing zero need 9 bytes.
    EXPECT_EQ(FromEngine("deg", 9), "\\U{00b0}");

    char guarded[12] = "kCi";
    std::memset(guarded + 4, '#', sizeof guarded - 4);
    int length = 3;
    // "kcurie" would need 7 bytes with its zero, one more than allowed. Length and text must stay
    // as they were, and guarded[6], the first byte beyond the capacity, must keep its filler.
    EXPECT_FALSE(UnitNameToEngine(guarded, length, 6));
    EXPECT_EQ(length, 3);
    EXPECT_STREQ(guarded, "kCi");
    EXPECT_EQ(guarded[6], '#');
}

TEST(UnitNameTest, OnlyLettersAndDigitsAreIdentifiers) {
    for (const char* name : {"m", "kohm", "ft2", "microcurie", "QVF1"})
        EXPECT_TRUE(IsIdentifierName(name, static_cast<int>(std::strlen(name)))) << name;
    // One character other than a letter or digit refuses the whole name, since quotes, semicolons
    // and parentheses have a meaning of their own in engine text. The underscore and the empty
    // name are refused too.
    for (const char* name : {"", "f);system(1", "a'b", "a\"b", "a`b", "a;b", "a:b", "a b", "a(b", "a_b", "\\U{3bc}"})
        EXPECT_FALSE(IsIdentifierName(name, static_cast<int>(std::strlen(name)))) << name;
}

struct MatrixMarkupCase {
    const char* cells;
    // Sets how many cells are written, whatever number of commas the text has.
    int count;
    const char* markup;
};

// The first number of \MATRIX stays 2 and the second is half the count: 2 cells give {2,1}, 4 give
// {2,2}. \HR holds as many commas as that second number.
constexpr MatrixMarkupCase kMatrixMarkups[] = {
    {"a,b", 2, "$\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}$"},
    {"1,2,3,4", 4, "$\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}$"},
    // Cells are taken strictly by comma position: the last one keeps the commas that remain.
    {"1,2,3,4", 2, "$\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL{2,3,4}$"},
};

TEST(UnitNameTest, MatrixMarkupOfCells) {
    for (const MatrixMarkupCase& c : kMatrixMarkups) {
        CCharString cells(c.cells);
        // Replaces the cell list by its markup in the same string.
        BuildMatrixMarkup(cells, c.count);
        EXPECT_STREQ(cells.GetString(), c.markup) << c.cells << " " << c.count;
    }
}

} // namespace
