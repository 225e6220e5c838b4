/*
 * Checks the state one conversion pass carries, then the character, item and name helpers around
 * it, using small lists and nodes built in memory. A test sets the operation number first, because
 * the rules for line breaks and differential-equation variables depend on it, then feeds symbols
 * in and reads back flags, counts and trees. Trees are compared as DumpExprTree text, where a
 * symbol appears by its decimal code, so x is 120. Positions in lists and operand sets count from
 * 1, and a lookup that finds nothing gives 0. Refusals are seen twice, as the context's failed
 * flag and as the message text the fixture collected.
 */
#include "expr_test_items.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/math/big_operator.h"
#include "document/math/fence.h"
#include "document/math/math_function.h"
#include "document/math/script.h"
#include "document/objects/space.h"
#include "support/built_keyword_catalog.h"
#include "support/expr_tree_dump.h"
#include "support/message_fixture.h"
#include "support/scripted_cas_session.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(ConversionContextTest, AFreshContextHoldsItsInitialValues) {
    CConversionContext context(nullptr);
    EXPECT_TRUE(context.Reader().EIsEuler);
    EXPECT_TRUE(context.Reader().PlainFunctions);
    EXPECT_TRUE(context.Reader().UnitConversion);
    EXPECT_EQ(context.CountNeededPackages(), 0);
    EXPECT_FALSE(context.IsFailed());
    EXPECT_EQ(context.GetOperationId(), 0);
    EXPECT_EQ(context.Nested().DefinitionMode, 0);
    EXPECT_EQ(context.GetGenericOperands(), nullptr);
    // Position 0 means not found, so a caller must test for it before using the result as an
    // index.
    EXPECT_EQ(context.FindGenericOperand(CExprSymbol('x')), 0u);
}

// Operands are matched by value, not by node: the second x is a different object but adds nothing,
// so y lands at position 2. Positions follow the order of first adding, and later numbering relies
// on that.
TEST(ConversionContextTest, GenericOperandsAreKeptOncePerValue) {
    CConversionContext context(nullptr);
    context.AddGenericOperand(Sym('x'));
    context.AddGenericOperand(Sym('x'));
    context.AddGenericOperand(Sym('y'));
    EXPECT_EQ(DumpExprTree(context.GetGenericOperands()), "(row 25 (sym 120) (sym 121))");
    EXPECT_EQ(context.FindGenericOperand(CExprSymbol('x')), 1u);
    EXPECT_EQ(context.FindGenericOperand(CExprSymbol('y')), 2u);
    EXPECT_EQ(context.FindGenericOperand(CExprSymbol('z')), 0u);
}

// The distance since the last break must exceed 30 leaves. From 0, 30 leaves write nothing and 31
// write a break; from 31, 61 is a distance of 30 and writes nothing, while 62 is 31 and breaks. A
// cell row at 40 leaves breaks under operation 20085 but not under 0.
TEST(ConversionContextTest, LineBreaksAreAllowedAfterThirtyLeaves) {
    struct Case {
        int role;
        int operation;
        unsigned leaves;
        unsigned lastBreak;
        const char* written;
        unsigned lastAfter;
    };
    const Case cases[] = {
        {ROW_INPUT, 0, 30, 0, "", 0},   {ROW_INPUT, 0, 31, 0, "\\allowbreak ", 31},
        {ROW_INPUT, 0, 61, 31, "", 31}, {ROW_INPUT, 0, 62, 31, "\\allowbreak ", 62},
        {ROW_CELL, 0, 40, 0, "", 0},    {ROW_CELL, 20085, 40, 0, "\\allowbreak ", 40},
    };
    for (const Case& c : cases) {
        CConversionContext context(nullptr);
        context.SetOperationId(c.operation);
        CByteBuffer out;
        // The counter is passed in and out: it moves to the current leaf count when a break is
        // written and keeps its value otherwise. A copy is needed because the case table is const.
        unsigned lastBreak = c.lastBreak;
        context.AllowBreak(c.role, out, c.leaves, lastBreak);
        EXPECT_EQ(BufferText(out), c.written) << c.leaves;
        EXPECT_EQ(lastBreak, c.lastAfter) << c.leaves;
    }
}

TEST(ConversionContextTest, PackagesAreCountedOnceAndOutOfRangeNumbersIgnored) {
    CConversionContext context(nullptr);
    // The repeated 2 counts once and 22 once, giving 2. Both -1 and 37 fall outside the accepted
    // numbers and are dropped without failing, and asking about 37 later is answered with false.
    for (const int n : {2, 2, 22, -1, 37})
        context.NeedPackage(n);
    EXPECT_EQ(context.CountNeededPackages(), 2);
    EXPECT_TRUE(context.IsPackageNeeded(22));
    EXPECT_FALSE(context.IsPackageNeeded(4));
    EXPECT_FALSE(context.IsPackageNeeded(37));
}

TEST(ConversionContextTest, OdeOperationsAreTheFourDifferentialEquationOnes) {
    CConversionContext context(nullptr);
    // The list takes one number on either side of the range, so an off-by-one at 20069 or 20072
    // shows up.
    for (const int operation : {20068, 20069, 20070, 20071, 20072, 20073}) {
        context.SetOperationId(operation);
        EXPECT_EQ(context.IsOdeOperation(), operation >= 20069 && operation <= 20072) << operation;
    }
}

// Gives the context the two rows it collects variables in and a distinct text for each refusal, so
// a test can tell from the shown message which rule was broken.
class OdeVariablesTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(5104, "not a variable");
        m_module.SetString(5105, "different variables");
        m_module.SetString(5106, "not computable");
        // The context works on rows that belong to the fixture, so a test can inspect what was
        // collected directly in m_unknowns.
        m_context.Ode().Unknowns = &m_unknowns;
        m_context.Ode().Independents = &m_independents;
    }

    // The rows and the message service are declared ahead of the context, which is given their
    // addresses, so they are constructed before it and destroyed after it. Keep this order.
    CExprRow m_unknowns{ROW_TOP};
    CExprRow m_independents{ROW_TOP};
    CMessageService m_messages{&m_presenter, &m_module};
    CConversionContext m_context{nullptr, ConversionOptions{.Messages = &m_messages}};
};

TEST_F(OdeVariablesTest, WithoutADerivativeTIsTheIndependentVariable) {
    m_context.SetOperationId(20071);
    m_context.AddUnknown(CExprSymbol('y'));
    // A false result means the variables are acceptable; the check reports trouble with true. It
    // also has a side effect: with no independent variable set, it supplies t, code 116.
    EXPECT_FALSE(m_context.CheckOdeVariables());
    EXPECT_EQ(DumpExprTree(m_context.GetIndependentVariable()), "(sym 116)");
    EXPECT_FALSE(m_context.IsFailed());
}

TEST_F(OdeVariablesTest, AnUnknownNamedTLeavesNoIndependentVariable) {
    m_context.SetOperationId(20071);
    m_context.AddUnknown(CExprSymbol('t'));
    // The default t is already taken as an unknown, so no independent variable can be supplied and
    // the check fails the pass.
    EXPECT_TRUE(m_context.CheckOdeVariables());
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
}

TEST_F(OdeVariablesTest, UnknownsAreDistinctAndNeverTheIndependentVariable) {
    m_context.SetOperationId(20069);
    // The flag is raised before a variable is offered, as in the other tests that call
    // SetIndependentVariable.
    m_context.Ode().IndependentOpen = true;
    m_context.SetIndependentVariable(CExprSymbol('x'));
    m_context.AddUnknown(CExprSymbol('y'));
    m_context.AddUnknown(CExprSymbol('y'));
    // x is already the independent variable, so it is left out of the unknowns and the count stays
    // at 1, just as the repeated y did not raise it.
    m_context.AddUnknown(CExprSymbol('x'));
    EXPECT_EQ(m_context.Ode().UnknownCount, 1);
    EXPECT_EQ(DumpExprTree(&m_unknowns), "(row 25 (sym 121))");
    EXPECT_TRUE(m_context.IsUnknown(CExprSymbol('y')));
    EXPECT_FALSE(m_context.IsUnknown(CExprSymbol('x')));
    // A number-like node or a row is no unknown.
    m_context.AddUnknown(CExprRow(ROW_FENCED));
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
}

TEST_F(OdeVariablesTest, TwoDerivativeVariablesDifferUnlessTheOperationTakesSeveral) {
    m_context.SetOperationId(20069);
    m_context.Ode().IndependentOpen = true;
    m_context.SetIndependentVariable(CExprSymbol('x'));
    EXPECT_FALSE(m_context.IsFailed());
    // Naming the same variable again is no conflict; a different one is what fails this operation.
    m_context.SetIndependentVariable(CExprSymbol('x'));
    EXPECT_FALSE(m_context.IsFailed());
    m_context.SetIndependentVariable(CExprSymbol('y'));
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"different variables"});

    CExprRow independents(ROW_TOP);
    // The first context has already failed, so the operation that takes several variables gets a
    // fresh one with its own row of independents.
    CConversionContext system(nullptr);
    system.Ode().Independents = &independents;
    system.Ode().Unknowns = &m_unknowns;
    system.SetOperationId(20073);
    system.Ode().IndependentOpen = true;
    system.SetIndependentVariable(CExprSymbol('x'));
    system.SetIndependentVariable(CExprSymbol('y'));
    // x returns after y, so the duplicate test has to look through the whole row, not just at the
    // last entry.
    system.SetIndependentVariable(CExprSymbol('x'));
    EXPECT_FALSE(system.IsFailed());
    EXPECT_EQ(DumpExprTree(&independents), "(row 25 (sym 120) (sym 121))");
}

TEST_F(OdeVariablesTest, APartialSignIsPassedOverAndARowRefused) {
    m_context.SetOperationId(20069);
    m_context.Ode().IndependentOpen = true;
    m_context.SetIndependentVariable(CExprSymbol(0x2202));
    // Code 0x2202 is the partial differential sign, part of the notation and not a variable. The
    // flag staying raised shows that a real variable may still follow it.
    EXPECT_TRUE(m_context.Ode().IndependentOpen);
    m_context.SetIndependentVariable(CExprRow(ROW_DENOMINATOR));
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not a variable"});
}

TEST(ConversionContextItemsTest, SpecialFunctionLettersAndArgumentEnds) {
    // Positions used below: 1 is J, 2 a script, 3 x, 4 a function, 5 and 6 minus signs.
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"J"));
    AppendItem(list, std::make_unique<CScript>(MODE_MATH, true));
    AppendItem(list, MathWord(u"x"));
    AppendItem(list, std::make_unique<CFunction>(63000u, MODE_MATH));
    AppendItem(list, MathChar('-'));
    AppendItem(list, MathChar('-'));

    CConversionContext context(nullptr);
    // Gamma and zeta are accepted whatever stands around them, even at position 3 where no script
    // follows.
    EXPECT_TRUE(context.IsSpecialFunctionLetter(0x0393, list, 3));
    EXPECT_TRUE(context.IsSpecialFunctionLetter(0x03B6, list, 3));
    EXPECT_FALSE(context.IsSpecialFunctionLetter('J', list, 1));
    CConversionContext bessel(nullptr, ConversionOptions{.BesselNames = true});
    // J needs both the option and a script right after it: position 1 has the script at 2, while
    // position 3 is followed by a function and is refused.
    EXPECT_TRUE(bessel.IsSpecialFunctionLetter('J', list, 1));
    EXPECT_FALSE(bessel.IsSpecialFunctionLetter('J', list, 3));
    EXPECT_FALSE(bessel.IsSpecialFunctionLetter('x', list, 1));

    EXPECT_FALSE(context.EndsSpecialArgument(list, 1));
    EXPECT_FALSE(context.EndsSpecialArgument(list, 3));
    // The first minus ends the argument. The second directly follows another sign and does not.
    EXPECT_TRUE(context.EndsSpecialArgument(list, 5));
    EXPECT_FALSE(context.EndsSpecialArgument(list, 6));
    EXPECT_TRUE(context.EndsSpecialArgument(list, 4));

    // A big operator ends the argument, unless it follows a function name (with or without its script).
    CObjectList operators(MATH, MODE_MATH);
    // Positions here: 1 is x, 2 an operator, 3 a function, 4 an operator, 5 a function, 6 its
    // script, 7 an operator, 8 a function with code 0xF700.
    AppendItem(operators, MathWord(u"x"));
    AppendItem(operators, std::make_unique<COperator>(MODE_MATH));
    AppendItem(operators, std::make_unique<CFunction>(63000u, MODE_MATH));
    AppendItem(operators, std::make_unique<COperator>(MODE_MATH));
    AppendItem(operators, std::make_unique<CFunction>(63000u, MODE_MATH));
    AppendItem(operators, std::make_unique<CScript>(MODE_MATH, false));
    AppendItem(operators, std::make_unique<COperator>(MODE_MATH));
    AppendItem(operators, std::make_unique<CFunction>(0xF700u, MODE_MATH));
    EXPECT_TRUE(context.EndsSpecialArgument(operators, 2));
    EXPECT_FALSE(context.EndsSpecialArgument(operators, 4));
    EXPECT_FALSE(context.EndsSpecialArgument(operators, 7));
    // A function does not end the argument in every case: this one, with code 0xF700 after an
    // operator, does not, while the one with code 63000 after x in the first list does.
    EXPECT_FALSE(context.EndsSpecialArgument(operators, 8));
}

// The letter e and pi (0x03C0) are letters by shape but stand for constants, so they must not be
// taken as variables. Alpha (0x03B1) is an ordinary variable.
TEST(CharClassesTest, VariableCharactersAreLettersButNotConstants) {
    EXPECT_TRUE(IsVariableChar('x'));
    EXPECT_TRUE(IsVariableChar('Z'));
    EXPECT_TRUE(IsVariableChar(0x03B1));
    EXPECT_FALSE(IsVariableChar('e'));
    EXPECT_FALSE(IsVariableChar(0x03C0));
    EXPECT_FALSE(IsVariableChar(0x221E));
    EXPECT_FALSE(IsVariableChar('1'));
    EXPECT_FALSE(IsVariableChar('+'));
}

TEST(CharClassesTest, NodeTestsLookAtSymbolCodes) {
    // Code 0x2264 is the less-than-or-equal sign.
    CExprSymbol less(0x2264);
    CExprSymbol comma(',');
    CExprSymbol x('x');
    CExprRow row(ROW_INPUT);
    EXPECT_TRUE(IsRelationNode(&less));
    EXPECT_FALSE(IsRelationNode(&comma));
    EXPECT_TRUE(IsCommaNode(&comma));
    // The groups overlap: a comma counts as an operator without being a relation, so the order in
    // which a caller asks matters.
    EXPECT_TRUE(IsOperatorNode(&comma));
    EXPECT_FALSE(IsOperatorNode(&x));
    EXPECT_TRUE(IsOperandSymbol(&x));
    EXPECT_FALSE(IsOperandSymbol(&less));
    EXPECT_FALSE(IsOperandSymbol(&row));
    EXPECT_FALSE(IsRelationNode(nullptr));
    // The row exists but has no children, and an empty row counts as absent.
    EXPECT_FALSE(IsPresentNode(&row));
    EXPECT_TRUE(IsPresentNode(&x));
    EXPECT_TRUE(IsArithmeticOperator(0x22C5));
    EXPECT_FALSE(IsArithmeticOperator('='));
}

TEST(CharClassesTest, EnginesSyntaxesAndFunctionGroups) {
    // Addresses are compared because ForEngine hands out the shared writer of a syntax, not a new
    // object. Numbers without a writer of their own fall back to the editor's.
    EXPECT_EQ(&CExprWriter::ForEngine(SYNTAX_MAPLE), &CExprWriter::Maple());
    EXPECT_EQ(&CExprWriter::ForEngine(SYNTAX_MATHEMATICA), &CExprWriter::Mathematica());
    EXPECT_EQ(&CExprWriter::ForEngine(SYNTAX_MUPAD), &CExprWriter::Mupad());
    for (const int engine : {0, 3, 5})
        EXPECT_EQ(&CExprWriter::ForEngine(engine), &CExprWriter::Editor());
    EXPECT_EQ(FunctionCodeGroup(8000), 1);
    // 8003 lies between two codes of group 1 and still gives 0, so a group cannot be tested as a
    // simple range.
    EXPECT_EQ(FunctionCodeGroup(8003), 0);
    EXPECT_EQ(FunctionCodeGroup(8053), 1);
    EXPECT_EQ(FunctionCodeGroup(8998), 2);
    EXPECT_EQ(FunctionCodeGroup(9000), 0);
    EXPECT_TRUE(IsSpecialFunctionCode(8016));
    EXPECT_FALSE(IsSpecialFunctionCode(8019));
    EXPECT_TRUE(IsEngineVariableText("v945"));
    EXPECT_TRUE(IsEngineVariableText("abcdefghi"));
    EXPECT_FALSE(IsEngineVariableText("v9"));
    EXPECT_FALSE(IsEngineVariableText("va45"));
}

TEST(CharClassesTest, EditorItemTests) {
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"12"));
    AppendItem(list, MathChar(0x2264));
    AppendItem(list, MathChar(0xE0A3));
    AppendItem(list, MathChar('+'));
    EXPECT_EQ(ItemChar(list.GetChild(1)), '1');
    // The result is the character itself, not a flag: '1' for the word 12, and 0 for an item that
    // is no digit or point.
    EXPECT_EQ(IsDigitOrPoint(list.GetChild(1)), '1');
    EXPECT_EQ(IsDigitOrPoint(list.GetChild(2)), 0);
    EXPECT_TRUE(IsTermEnd(list.GetChild(2)));
    EXPECT_TRUE(IsClosingDelimiter(list.GetChild(3)));
    EXPECT_FALSE(IsOpeningDelimiter(list.GetChild(3)));
    EXPECT_TRUE(IsSign(list.GetChild(4)));
    EXPECT_TRUE(ListHasLessEqual(list));
    EXPECT_TRUE(ItemIsKind(SPECCHAR, list, 2));
    // The list has four items, so position 5 is past its end and is answered with false.
    EXPECT_FALSE(ItemIsKind(SPECCHAR, list, 5));
    EXPECT_EQ(ItemChar(nullptr), 0);
    EXPECT_FALSE(IsPresentItem(nullptr));

    CObjectList last(MATH, MODE_MATH);
    AppendItem(last, MathChar('x'));
    AppendItem(last, MathChar(0x2264));
    // The same sign is present but stands last, with nothing after it, and is then not reported.
    EXPECT_FALSE(ListHasLessEqual(last));
}

namespace {

// The superscript list of the items, the derivative order it writes.
int OrderOf(std::initializer_list<std::u16string> items) {
    CObjectList list(SUPER, MODE_MATH);
    for (const std::u16string& item : items) {
        // A single character that is no digit becomes a character item; digits and longer texts
        // become words. So "4" is a word while "(" is a character.
        if (item.size() == 1 && (item[0] < u'0' || item[0] > u'9'))
            AppendItem(list, MathChar(item[0]));
        else
            AppendItem(list, MathWord(item));
    }
    return DerivativeOrderOf(list);
}

} // namespace

// An order is either a run of primes, counted, or digits inside a pair of delimiters, read as a
// number. Anything mixed, unclosed, empty or bare gives -1, so a plain superscript 2 remains a
// power.
TEST(CharClassesTest, DerivativeOrdersOfSuperscripts) {
    EXPECT_EQ(OrderOf({u"\u2032", u"\u2032", u"\u2032"}), 3);
    EXPECT_EQ(OrderOf({u"(", u"12", u")"}), 12);
    EXPECT_EQ(OrderOf({u"\ue0a2", u"4", u"\ue0a3"}), 4);
    EXPECT_EQ(OrderOf({u"(", u"1a", u")"}), -1);
    EXPECT_EQ(OrderOf({u"(", u"12"}), -1);
    EXPECT_EQ(OrderOf({u"\u2032", u"x"}), -1);
    EXPECT_EQ(OrderOf({u"2"}), -1);
    EXPECT_EQ(OrderOf({}), -1);

    CObjectList fenced(SUPER, MODE_MATH);
    auto fence = std::make_unique<CFence>(MODE_MATH, 57472u, 57494u);
    // The body is written through this pointer on the next step, so the test stops here if there
    // is none. It is filled before the fence is moved into the list, since the local pointer is
    // empty afterwards.
    ASSERT_NE(fence->GetBodyList(), nullptr);
    AppendItem(*fence->GetBodyList(), MathWord(u"5"));
    AppendItem(fenced, std::move(fence));
    EXPECT_EQ(DerivativeOrderOf(fenced), 5);
}

TEST(CharClassesTest, BlanksBetweenPrimesAreRemoved) {
    CObjectList list(SUPER, MODE_MATH);
    AppendItem(list, MathChar(0x2032));
    AppendItem(list, std::make_unique<CSpace>(0, MODE_MATH, nullptr));
    AppendItem(list, MathChar(0x2032));
    EXPECT_EQ(DerivativeOrderOf(list), 2);
    // Reading the order changes the list: the blank is deleted and three items become two.
    // Positions or counts taken before the call are stale after it.
    EXPECT_EQ(list.GetChildCount(), 2);
}

namespace {

struct DecodedVariable {
    bool decoded;
    uint16_t code;
    std::string name;
};

// The starting code is supplied by the caller so that a test can see whether a refused identifier
// overwrote it.
DecodedVariable Decode(const std::string& identifier, uint16_t code = 0) {
    // The identifier stands within longer engine text.
    const std::string text = "(" + identifier + ")";
    std::unique_ptr<char[]> name;
    const bool decoded =
        CExprRow::DecodeEngineVariable(text.c_str(), 1, static_cast<int>(identifier.size()), code, name);
    return {decoded, code, name ? std::string(name.get()) : "<none>"};
}

} // namespace

TEST(CharClassesTest, EngineVariablesAreTakenApartWithinTheirBounds) {
    DecodedVariable v = Decode("v12");
    EXPECT_TRUE(v.decoded);
    EXPECT_EQ(v.code, 12);
    EXPECT_EQ(v.name, "<none>");
    // The digits after v give code 7, p starts the name, and the document prefix q3 is dropped
    // from it, leaving abc.
    v = Decode("v7pq3abc");
    EXPECT_TRUE(v.decoded);
    EXPECT_EQ(v.code, 7);
    EXPECT_EQ(v.name, "abc");
    v = Decode("v945pf");
    EXPECT_EQ(v.code, 945);
    EXPECT_EQ(v.name, "f");
    // The letters ODE and DIM after the digits make the decoder refuse the whole identifier.
    EXPECT_FALSE(Decode("v12ODE").decoded);
    EXPECT_FALSE(Decode("v1DIM").decoded);
    EXPECT_FALSE(Decode("x12").decoded);
    EXPECT_FALSE(Decode("v").decoded);
    EXPECT_FALSE(Decode("vx").decoded);
    // Runs longer than their work areas are refused, not copied, and the code is left alone.
    v = Decode("v" + std::string(40, '7'), 99);
    EXPECT_FALSE(v.decoded);
    EXPECT_EQ(v.code, 99);
    // 70000 does not fit the 16-bit code, whose largest value is 65535, so it is refused instead
    // of wrapping round.
    EXPECT_FALSE(Decode("v70000").decoded);
    EXPECT_FALSE(Decode("v7p" + std::string(12, 'a')).decoded);
    // Eleven letters are the longest name accepted here; twelve were refused just above.
    EXPECT_TRUE(Decode("v7p" + std::string(11, 'a')).decoded);
}

TEST(CharClassesTest, EngineNamesComeFromTheActiveOrDefaultCatalogue) {
    CScriptedCasSession session;
    char name[ENGINE_NAME_SIZE];
    session.m_engine = CCasSession::ENGINE_MUPAD;
    // The flag chooses the active engine's spelling, PI, or the default one, Pi. The return value
    // is the number of characters without the terminator.
    EXPECT_EQ(LookUpEngineName(&session, true, FUNCTION_PI, name, sizeof name), 2);
    EXPECT_STREQ(name, "PI");
    EXPECT_EQ(LookUpEngineName(&session, false, FUNCTION_PI, name, sizeof name), 2);
    EXPECT_STREQ(name, "Pi");
    EXPECT_EQ(LookUpEngineName(&session, true, 1, name, sizeof name), 0);
    // A failed lookup also clears the buffer, so the name found by the previous call does not
    // linger.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(LookUpEngineId(&session, true, "infinity", 8), static_cast<unsigned>(FUNCTION_INFINITY));
    EXPECT_EQ(LookUpEngineId(&session, true, "nothing", 7), 0u);
    // A short buffer takes what fits.
    char shortName[4];
    // The result is what was copied, not the full length: four bytes hold three characters and the
    // terminator. A caller cannot learn from it that the name was cut.
    EXPECT_EQ(LookUpEngineName(&session, true, FUNCTION_INFINITY, shortName, sizeof shortName), 3);
    EXPECT_STREQ(shortName, "inf");

    // With no engine active, the engine lookup falls back to the default spelling Pi. The unknown
    // number 1 adds nothing, so the two names stand directly together.
    session.m_engine = CCasSession::ENGINE_NONE;
    CByteBuffer out;
    AppendEngineName(&session, out, FUNCTION_PI);
    AppendDefaultName(&session, out, FUNCTION_INFINITY);
    AppendEngineName(&session, out, 1);
    EXPECT_EQ(BufferText(out), "Piinfinity");
}

TEST(CharClassesTest, CharacterNamesAndTheIndexedRho) {
    CBuiltKeywordCatalog keywords;
    CByteBuffer out;
    AppendIndexedRho(&keywords.Get(), out, 2);
    EXPECT_EQ(BufferText(out), "rho_{2} ");
}

TEST(CharClassesTest, EngineNamesRefuseWhatWouldNotFit) {
    CEngineName name;
    EXPECT_TRUE(name.AppendUserPrefix(3));
    EXPECT_TRUE(name.AppendCharacter('x'));
    // Alpha has code 945 and is spelled as v and its decimal code, the form the decoder above
    // takes apart; x is written as itself.
    EXPECT_TRUE(name.AppendCharacter(945));
    EXPECT_STREQ(name.GetText(), "q3xv945");
    // Seven characters are already there, and 42 more make 49, the most this name holds.
    EXPECT_TRUE(name.Append(std::string(42, 'a').c_str()));
    EXPECT_EQ(name.GetLength(), 49);
    // A refused append sets the too-long mark but leaves the text as it was, still terminated at
    // 49 characters, so the mark has to be checked to notice the loss.
    EXPECT_FALSE(name.Append("b"));
    EXPECT_TRUE(name.IsTooLong());
    EXPECT_EQ(name.GetLength(), 49);
    EXPECT_EQ(std::strlen(name.GetText()), 49u);
}
