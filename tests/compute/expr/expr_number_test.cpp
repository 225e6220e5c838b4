/*
 * Parses engine text and editor math into number nodes, then checks the text a node stores and
 * what it writes for the editor and the engines. A float is held as its digits without the point,
 * a comma and a power of ten, so rounding and exact engine output both start from the same stored
 * text. The parsing helper opens a new context for each number and the writing helper uses
 * whichever context is current. Display settings and the chosen engine sit in the session instead,
 * which the tests change before writing.
 */
#include "editor_math_fixture.h"

#include "compute/expr/expr_number.h"
#include "compute/expr/expr_writer.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Numbers parsed from engine text and written back, with the digits the user shows set in the session.
class NumberTest : public EditorMathFixture {
protected:
    // On return `position` is the index just past the last character taken, counted from 0, so a
    // caller can tell where the number ended inside longer text. Whatever value it held before is
    // overwritten.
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
    // The settings go into the session rather than the context, so they still hold after the
    // parsing helper has made a new context.
    void ShowDigits(int digits, int threshold) {
        m_session.m_userSettings[CCasSession::OPTION_DISPLAY_DIGITS] = digits;
        m_session.m_userSettings[CCasSession::OPTION_SCIENTIFIC_THRESHOLD] = threshold;
    }
};

} // namespace

// Fraction digits are subtracted from the written exponent: "1.5e+20" has the digits 15 and one
// fraction digit, so 20 becomes 19. Leading zeros stay in the digits. Text without a point, such
// as "2e5", is stored as it stands.
TEST_F(NumberTest, EngineTextIsReadIntoMantissaAndExponentExactly) {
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
        // The point alone decides: "987." is not an integer though its fraction is empty, while
        // "2e5" counts as one.
        EXPECT_EQ(number->IsInteger(), std::strchr(text, '.') == nullptr) << text;
    }
    // The run stops before range dots and before an 'e' that starts no exponent.
    int position = 0;
    EXPECT_STREQ(Parsed("1..5", position)->GetText(), "1");
    EXPECT_EQ(position, 1);
    EXPECT_STREQ(Parsed("2exp(1)", position)->GetText(), "2");
    EXPECT_EQ(position, 1);
    // Maple's Float(15,19) is 15 times 10^19, the same value as 1.5e+20 without any rounding.
    EXPECT_EQ(Written(*Parsed("1.5e+20"), SYNTAX_MAPLE), "Float(15,19)");
}

// The limit is inclusive: a run of exactly ENGINE_TEXT_LIMIT digits is stored, one more fails the
// pass and leaves the node without text.
TEST_F(NumberTest, ANumberLongerThanItsWorkAreaIsRefused) {
    int position = 0;
    const std::string text(CExprNumber::ENGINE_TEXT_LIMIT + 1, '7');
    std::unique_ptr<CExprNumber> number = Parsed(text, position);
    EXPECT_EQ(number->GetText(), nullptr);
    EXPECT_TRUE(m_context->IsFailed());
    // The refused digits are still passed over, so the position stands at the end of the run and
    // not in its middle.
    EXPECT_EQ(position, static_cast<int>(text.size()));
    EXPECT_EQ(Shown(), std::vector<std::string>{"not computable"});
    EXPECT_STREQ(Parsed(std::string(CExprNumber::ENGINE_TEXT_LIMIT, '7'))->GetText(),
                 std::string(CExprNumber::ENGINE_TEXT_LIMIT, '7').c_str());
}

// Four digits stay together; from five on, groups of three are counted from the right, so 12345
// splits as 12 and 345.
TEST_F(NumberTest, IntegersAreGroupedByThreesInEditorForm) {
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
    ASSERT_EQ(row.ChildCount(), 1u);
    // The cast is unchecked and relies on the row's single child being a number; the assertion
    // above stops the test if the math was split into several nodes.
    EXPECT_EQ(Written(static_cast<CExprNumber&>(*row.Child(1)), SYNTAX_EDITOR), "12345.678");
}

TEST_F(NumberTest, EngineFloatsAreRoundedToTheDigitsShown) {
    struct Case {
        int digits;
        int threshold;
        const char* text;
        const char* form;
    };
    // With two digits, 987 rounds to 99 and is written as 9.9 times 10^2, since its three integer
    // places exceed the threshold of 2. With three digits, 9.996 rounds up to 1000, which is shown
    // as 10.00. Small values change form too: 0.05 stays plain, 0.0001234567 becomes a power of
    // ten.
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

// Degrees, minutes and seconds become one number node, stored with the marks d, p and pp. The
// conversion to radians happens only on writing: 30+15/60+20/60^2 is about 30.2556 degrees, or
// 0.528 after multiplying by Pi/180.
TEST_F(NumberTest, AnglesBecomeRadiansForTheEngine) {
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
    EXPECT_EQ(Written(angle, SYNTAX_MAPLE), "((30+15/60+20/60^2)*Pi/180)");
    EXPECT_EQ(Written(angle, SYNTAX_EDITOR), "30^{\\circ }15^{\\prime }20^{\\prime \\prime }");
    // The same node is written again without a new parse; only the name of the constant differs
    // between the two engines.
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_EQ(Written(angle, SYNTAX_MUPAD), "((30+15/60+20/60^2)*PI/180)");
}
