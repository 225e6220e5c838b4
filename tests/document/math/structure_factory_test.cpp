/*
 * Checks what the object factory builds from insert requests. Each test fills the numbered slots
 * of a command message, passes it through the fixture to the factory in text-style math, and
 * compares the markup written from the returned object with the expected text. Slot 0 selects the
 * kind of structure, and the meaning of the later slots depends on that kind.
 */
#include "structure_fixture.h"

#include "document/math/formula.h"
#include "document/math/math_function.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>

namespace {

// The structures that insert requests make through the factory, written as markup.
class StructureFactoryTest : public StructureFixture {
protected:
    static CCommandMessage Request(int selector) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        return message;
    }
    // Clears the caret first, so a path found in m_caret afterwards was set by this request and
    // not left by an earlier one in the same test.
    std::unique_ptr<CDocObject> Create(CCommandMessage message) {
        m_caret.reset();
        bool forced = false;
        return CreateObjectFromMessage(message, TEXT_MATH, m_caret, nullptr, nullptr, 0, forced);
    }

    std::unique_ptr<CPositionPath> m_caret;
};

TEST_F(StructureFactoryTest, RequestsMakeTheStructuresTheyName) {
    CCommandMessage sum = Request(SELECT_OPERATOR);
    // 8721 is 0x2211, the Unicode summation sign, hence the \sum expected below.
    sum.SetUnsigned(1, 8721);
    sum.SetUnsigned(2, 1);
    std::unique_ptr<CDocObject> made = Create(sum);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\sum ");

    CCommandMessage decor = Request(SELECT_DECOR);
    decor.SetUnsigned(1, KEYWORD_WIDEHAT);
    decor.SetUnsigned(2, 1);
    made = Create(decor);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\widehat{}");
    // The caret enters the body.
    ASSERT_TRUE(m_caret);
    EXPECT_EQ(m_caret->GetIndex(), 1);

    CCommandMessage label = Request(SELECT_LABEL);
    label.SetUnsigned(1, 1);
    made = Create(label);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\underset{}{}");

    CCommandMessage function = Request(SELECT_FUNCTION);
    function.SetString(1, CCharString("sin"));
    function.SetUnsigned(2, KEYWORD_SIN);
    made = Create(function);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\sin ");

    CCommandMessage generic = Request(SELECT_FUNCTION);
    generic.SetString(1, CCharString("Res"));
    // With this keyword the name from slot 1 is written as the argument of \limfunc, while sin
    // above is written as its own command. The 1 in slot 3 comes back as the limits placement.
    generic.SetUnsigned(2, KEYWORD_LIMFUNC);
    generic.SetUnsigned(3, 1);
    made = Create(generic);
    ASSERT_TRUE(made);
    auto* limits = dynamic_cast<CFunction*>(made.get());
    ASSERT_TRUE(limits);
    EXPECT_TRUE(limits->LimitsAllowed());
    EXPECT_EQ(limits->GetLimitsPlacement(), 1);
    EXPECT_EQ(Write(*made), "\\limfunc{Res}");
}

TEST_F(StructureFactoryTest, FormulaRequestCopiesTheSourceAndComputesAtOnce) {
    auto source = Read("x+1", TEXT_MATH);
    CCommandMessage request = Request(SELECT_FORMULA);
    // The request carries a raw pointer, so source must stay alive until Create returns.
    request.SetPointer(1, source.get());
    request.SetUnsigned(2, 20002);
    std::unique_ptr<CDocObject> made = Create(request);
    ASSERT_TRUE(made);
    auto* formula = dynamic_cast<CFormula*>(made.get());
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->GetOperation(), 20002);
    // Not being dirty here shows the result was already computed during creation, as the test
    // makes no call to compute it.
    EXPECT_FALSE(formula->IsDirty());
    // The message only lent the source: the formula holds a copy of it.
    source.reset();
    EXPECT_EQ(Write(*formula->GetSource()), "x+1");
    EXPECT_EQ(Write(*formula->GetResult()), "x+1");
}

} // namespace
