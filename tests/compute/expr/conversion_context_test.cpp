#include "expr_test_items.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "document/math/big_operator.h"
#include "document/math/fence.h"
#include "document/math/math_function.h"
#include "document/math/script.h"
#include "support/expr_tree_dump.h"
#include "support/message_fixture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(context.FindGenericOperand(CExprSymbol('x')), 0u);
}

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
        unsigned lastBreak = c.lastBreak;
        context.AllowBreak(c.role, out, c.leaves, lastBreak);
        EXPECT_EQ(BufferText(out), c.written) << c.leaves;
        EXPECT_EQ(lastBreak, c.lastAfter) << c.leaves;
    }
}

TEST(ConversionContextTest, PackagesAreCountedOnceAndOutOfRangeNumbersIgnored) {
    CConversionContext context(nullptr);
    for (const int n : {2, 2, 22, -1, 37})
        context.NeedPackage(n);
    EXPECT_EQ(context.CountNeededPackages(), 2);
    EXPECT_TRUE(context.IsPackageNeeded(22));
    EXPECT_FALSE(context.IsPackageNeeded(4));
    EXPECT_FALSE(context.IsPackageNeeded(37));
}

TEST(ConversionContextTest, OdeOperationsAreTheFourDifferentialEquationOnes) {
    CConversionContext context(nullptr);
    for (const int operation : {20068, 20069, 20070, 20071, 20072, 20073}) {
        context.SetOperationId(operation);
        EXPECT_EQ(context.IsOdeOperation(), operation >= 20069 && operation <= 20072) << operation;
    }
}

class OdeVariablesTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_module.SetString(5104, "not a variable");
        m_module.SetString(5105, "different variables");
        m_module.SetString(5106, "not computable");
        m_context.Ode().Unknowns = &m_unknowns;
        m_context.Ode().Independents = &m_independents;
    }

    CExprRow m_unknowns{ROW_TOP};
    CExprRow m_independents{ROW_TOP};
    CMessageService m_messages{&m_presenter, &m_module};
    CConversionContext m_context{nullptr, ConversionOptions{.Messages = &m_messages}};
};

TEST_F(OdeVariablesTest, WithoutADerivativeTIsTheIndependentVariable) {
    m_context.SetOperationId(20071);
    m_context.AddUnknown(CExprSymbol('y'));
    EXPECT_FALSE(m_context.CheckOdeVariables());
    EXPECT_EQ(DumpExprTree(m_context.GetIndependentVariable()), "(sym 116)");
    EXPECT_FALSE(m_context.IsFailed());
}

TEST_F(OdeVariablesTest, AnUnknownNamedTLeavesNoIndependentVariable) {
    m_context.SetOperationId(20071);
    m_context.AddUnknown(CExprSymbol('t'));
    EXPECT_TRUE(m_context.CheckOdeVariables());
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
}

TEST_F(OdeVariablesTest, UnknownsAreDistinctAndNeverTheIndependentVariable) {
    m_context.SetOperationId(20069);
    m_context.Ode().IndependentOpen = true;
    m_context.SetIndependentVariable(CExprSymbol('x'));
    m_context.AddUnknown(CExprSymbol('y'));
    m_context.AddUnknown(CExprSymbol('y'));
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
    m_context.SetIndependentVariable(CExprSymbol('x'));
    EXPECT_FALSE(m_context.IsFailed());
    m_context.SetIndependentVariable(CExprSymbol('y'));
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"different variables"});

    CExprRow independents(ROW_TOP);
    CConversionContext system(nullptr);
    system.Ode().Independents = &independents;
    system.Ode().Unknowns = &m_unknowns;
    system.SetOperationId(20073);
    system.Ode().IndependentOpen = true;
    system.SetIndependentVariable(CExprSymbol('x'));
    system.SetIndependentVariable(CExprSymbol('y'));
    system.SetIndependentVariable(CExprSymbol('x'));
    EXPECT_FALSE(system.IsFailed());
    EXPECT_EQ(DumpExprTree(&independents), "(row 25 (sym 120) (sym 121))");
}

TEST_F(OdeVariablesTest, APartialSignIsPassedOverAndARowRefused) {
    m_context.SetOperationId(20069);
    m_context.Ode().IndependentOpen = true;
    m_context.SetIndependentVariable(CExprSymbol(0x2202));
    EXPECT_TRUE(m_context.Ode().IndependentOpen);
    m_context.SetIndependentVariable(CExprRow(ROW_DENOMINATOR));
    EXPECT_TRUE(m_context.IsFailed());
    EXPECT_EQ(Shown(), std::vector<std::string>{"not a variable"});
}

TEST(ConversionContextItemsTest, SpecialFunctionLettersAndArgumentEnds) {
    CObjectList list(MATH, MODE_MATH);
    AppendItem(list, MathWord(u"J"));
    AppendItem(list, std::make_unique<CScript>(MODE_MATH, true));
    AppendItem(list, MathWord(u"x"));
    AppendItem(list, std::make_unique<CFunction>(63000u, MODE_MATH));
    AppendItem(list, MathChar('-'));
    AppendItem(list, MathChar('-'));

    CConversionContext context(nullptr);
    EXPECT_TRUE(context.IsSpecialFunctionLetter(0x0393, list, 3));
    EXPECT_TRUE(context.IsSpecialFunctionLetter(0x03B6, list, 3));
    EXPECT_FALSE(context.IsSpecialFunctionLetter('J', list, 1));
    CConversionContext bessel(nullptr, ConversionOptions{.BesselNames = true});
    EXPECT_TRUE(bessel.IsSpecialFunctionLetter('J', list, 1));
    EXPECT_FALSE(bessel.IsSpecialFunctionLetter('J', list, 3));
    EXPECT_FALSE(bessel.IsSpecialFunctionLetter('x', list, 1));

    EXPECT_FALSE(context.EndsSpecialArgument(list, 1));
    EXPECT_FALSE(context.EndsSpecialArgument(list, 3));
    EXPECT_TRUE(context.EndsSpecialArgument(list, 5));
    EXPECT_FALSE(context.EndsSpecialArgument(list, 6));
    EXPECT_TRUE(context.EndsSpecialArgument(list, 4));

    // A big operator ends the argument, unless it follows a function name (with or without its script).
    CObjectList operators(MATH, MODE_MATH);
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
    EXPECT_FALSE(context.EndsSpecialArgument(operators, 8));
}
