/*
 * Exercises named functions such as "\sin", "\lim" and "\func{foo}", from reading through typing,
 * layout, deletion and the properties dialog. ReadFirst returns an object inside m_paragraph, so
 * writing m_paragraph after a command shows what the command did to the object. Layout tests
 * measure first, because measuring decides between limits and side scripts and fills the boxes
 * that are then looked up or drawn. Commands go to HandleCommand directly, with a position path
 * when the cursor is inside a child list and a null path when it stands at the function itself.
 */
#include "structure_fixture.h"

#include "document/math/math_function.h"
#include "document/objects/edit_context.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>

namespace {

class FunctionTest : public StructureFixture {
protected:
    // Types one character at the function's end.
    int Type(CFunction& function, char16_t c, unsigned pendingFlags = 0) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        // Each character gets a new context, so what one keystroke leaves for the next, such as a
        // blank already taken, has to be held by the function itself.
        CEditContext context;
        context.pendingFlags = pendingFlags;
        return function.HandleCommand(message, 2, nullptr, TEXT_MATH, context);
    }
    static std::u16string Name(const CFunction& function) {
        return std::u16string(function.GetName().GetUnits(), static_cast<size_t>(function.GetName().GetUnitCount()));
    }
};

TEST_F(FunctionTest, EveryVariantRoundTrips) {
    // Each body is compared with itself after the trip, so it has to be spelled the way the writer
    // spells it, braces included.
    for (const char* body : {
             "\\sin x",
             "\\det A",
             "\\lim_{x}f",
             "\\lim\\limits_{n}",
             "\\max\\nolimits_{i}^{k}",
             "\\sup^{n}",
             "\\injlim_{n}",
             "\\liminf_{n}",
             "\\varlimsup x",
             "\\func{foo}x",
             "\\limfunc{bar}_{x}",
             "\\limfunc{bar}\\limits^{y}",
             "\\UNIT{km}",
             "\\lim\\MLSUB{\\CELL{i}\\CELL{j}}",
             "\\lim_{}",
         }) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(FunctionTest, NamesComeFromTheKeywordTheMarkupOrTheStringResources) {
    CFunction* sine = ReadFirst<CFunction>("\\sin x");
    ASSERT_TRUE(sine);
    EXPECT_EQ(Name(*sine), u"sin");
    EXPECT_EQ(sine->GetKeywordId(), static_cast<int16_t>(KEYWORD_SIN));
    EXPECT_FALSE(sine->LimitsAllowed());

    CFunction* generic = ReadFirst<CFunction>("\\func{foo}");
    ASSERT_TRUE(generic);
    EXPECT_EQ(Name(*generic), u"foo");

    // A name without braces is the letters that follow.
    CFunction* bare = ReadFirst<CFunction>("\\func ab");
    ASSERT_TRUE(bare);
    EXPECT_EQ(Name(*bare), u"ab");
    EXPECT_EQ(Write(*m_paragraph), "\\func{ab}");

    CFunction* limit = ReadFirst<CFunction>("\\lim_{n}");
    ASSERT_TRUE(limit);
    EXPECT_TRUE(limit->LimitsAllowed());
    EXPECT_TRUE(limit->GetSubscriptList());
}

TEST_F(FunctionTest, GenericNameWithoutTextIsDroppedAndWhatFollowsKept) {
    // "\sum" is a keyword, not letters, so it cannot serve as the name: the function disappears
    // and the operator is read as usual.
    EXPECT_EQ(RoundTrip("\\func\\sum x", TEXT_MATH), "\\sum x");
}

TEST_F(FunctionTest, ScriptsAfterNamesWithoutLimitsStaySeparate) {
    m_paragraph = Read("\\sin_{a}", TEXT_MATH);
    ASSERT_EQ(m_paragraph->GetChildCount(), 2);
    // Children are counted from 1, so 2 is the last of the two; the subscript is an object beside
    // the function, not a child of it.
    EXPECT_EQ(m_paragraph->GetChild(2)->GetKind(), SCRIPT);
    EXPECT_EQ(Write(*m_paragraph), "\\sin _{a}");
}

TEST_F(FunctionTest, TypingHTurnsTheTrigonometricNamesHyperbolic) {
    struct Case {
        const char* body;
        unsigned hyperbolic;
        const char16_t* name;
    };
    for (const Case& c : {Case{"\\cos ", KEYWORD_COSH, u"cosh"}, Case{"\\cot ", KEYWORD_COTH, u"coth"},
                          Case{"\\sin ", KEYWORD_SINH, u"sinh"}, Case{"\\tan ", KEYWORD_TANH, u"tanh"}}) {
        CFunction* function = ReadFirst<CFunction>(c.body);
        ASSERT_TRUE(function);
        // The keyword id and the displayed name change together: "\cos" becomes KEYWORD_COSH with
        // the name "cosh".
        EXPECT_EQ(Type(*function, u'h'), EDIT_HANDLED) << c.body;
        EXPECT_EQ(function->GetKeywordId(), static_cast<int16_t>(c.hyperbolic));
        EXPECT_EQ(Name(*function), c.name);
        // A second "h" is an ordinary letter.
        EXPECT_EQ(Type(*function, u'h'), 0);
        EXPECT_EQ(Name(*function), c.name);
    }
    CFunction* sine = ReadFirst<CFunction>("\\sin ");
    ASSERT_TRUE(sine);
    EXPECT_EQ(Write(*m_paragraph), "\\sin ");
    Type(*sine, u'h');
    EXPECT_EQ(Write(*m_paragraph), "\\sinh ");

    // Other names take no "h"; a blank right after the name is taken once, and then the name stays.
    CFunction* log = ReadFirst<CFunction>("\\log ");
    ASSERT_TRUE(log);
    EXPECT_EQ(Type(*log, u'h'), 0);
    CFunction* cos = ReadFirst<CFunction>("\\cos ");
    ASSERT_TRUE(cos);
    // The order matters: a blank under PENDING_MATH is refused and leaves the function as it was,
    // the next plain blank is taken, and from then on neither a blank nor "h" is.
    EXPECT_EQ(Type(*cos, u' ', PENDING_MATH), 0);
    EXPECT_EQ(Type(*cos, u' '), EDIT_HANDLED);
    EXPECT_EQ(Type(*cos, u' '), 0);
    EXPECT_EQ(Type(*cos, u'h'), 0);
    EXPECT_EQ(Name(*cos), u"cos");
}

TEST_F(FunctionTest, DisplayLimitTakesItsListBelowAndTextStyleAtTheSide) {
    CFunction* limit = ReadFirst<CFunction>("\\lim_{n\\rightarrow\\infty}");
    ASSERT_TRUE(limit);
    const CBox display = Measure(*limit, DISPLAY_MATH);
    EXPECT_TRUE(limit->UsesLimits());
    // Copied here, before the text style measurement below can change the cached box.
    const CBox sub = limit->GetSubscriptList()->GetCachedBox(KEY);
    const auto& draws = Draw(*limit);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, u"lim");
    // The subscript is wider than the name, which is centred over it.
    EXPECT_EQ(display.width, sub.width);
    EXPECT_GT(draws[0].position.x, 0);
    EXPECT_LT(draws[1].position.y, 0);

    const CBox text = Measure(*limit, TEXT_MATH);
    EXPECT_FALSE(limit->UsesLimits());
    EXPECT_GT(text.width, sub.width);
    const auto& side = Draw(*limit);
    EXPECT_EQ(side[0].position.x, 0);
    EXPECT_GT(side[1].position.x, side[0].position.x);
}

TEST_F(FunctionTest, DeletingInAnEmptySubscriptRemovesIt) {
    CFunction* limit = ReadFirst<CFunction>("\\lim_{}^{a}");
    ASSERT_TRUE(limit);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    // Child 2 is the subscript; the deeper path puts the cursor at position 0 of that empty list,
    // where there is nothing left to delete but the list.
    CPositionPath path(limit, 2);
    path.SetDeeper(std::make_unique<CPositionPath>(limit->GetSubscriptList(), 0));
    CEditContext context;
    EXPECT_EQ(limit->HandleCommand(message, 3, &path, TEXT_MATH, context), 5);
    EXPECT_FALSE(limit->GetSubscriptList());
    EXPECT_EQ(Write(*m_paragraph), "\\lim^{a}");
}

TEST_F(FunctionTest, PropertiesCarryNameIdAndPlacement) {
    CFunction* limit = ReadFirst<CFunction>("\\limfunc{ess}\\nolimits_{x}");
    ASSERT_TRUE(limit);
    std::unique_ptr<CCommandMessage> request = limit->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetCode(), CMD_FUNCTION_PROPERTIES);
    CCharString name;
    ASSERT_TRUE(request->GetString(1, name));
    EXPECT_STREQ(name.GetString(), "ess");
    unsigned value = 0;
    EXPECT_TRUE(request->GetUnsigned(2, value));
    // 63231 does not fit a signed 16-bit id, where it would read -2305, so the message has to
    // carry it unsigned.
    EXPECT_EQ(value, 63231u);
    EXPECT_TRUE(request->GetUnsigned(3, value));
    EXPECT_EQ(value, 2u);

    // The dialog's answer renames the function and drops its limits.
    CCommandMessage answer(CMD_DECORATE, nullptr);
    // The answer uses slots 1 and 2 as the request did, for name and keyword id. KEYWORD_FUNC has
    // no limits, so the subscript goes along with the old placement.
    answer.SetPair(0, CValuePair(7, 1));
    answer.SetString(1, CCharString("max"));
    answer.SetUnsigned(2, KEYWORD_FUNC);
    CEditContext context;
    EXPECT_EQ(limit->HandleCommand(answer, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED | EDIT_NEW_PATH);
    EXPECT_EQ(Write(*m_paragraph), "\\func{max}");
}

} // namespace
