/*
 * Covers how a single space is measured, broken at line ends and drawn. Measuring stores a box
 * under the layout key and reports width and glue to a line state; later calls for break kind,
 * hiding and drawing work on that stored record. Several tests therefore depend on the order of
 * calls, and on clearing or invalidating what an earlier call left behind. The device is a test
 * double whose lengths come to 100 units per point.
 */
#include "layout_fixture.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/space_params.h"
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SpaceLayoutTest : public LayoutFixture {
protected:
    int32_t Param(int n) { return m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(1, 10), n); }
    // The line state is optional. The result is read back from the cache, so the tests see what
    // later layout steps would see.
    CBox Measure(CSpace& space, CLineSpacingState* line = nullptr) {
        space.Measure(0, m_state, MODE_TEXT, nullptr, line, nullptr);
        return space.GetCachedBox(KEY);
    }
};

TEST_F(SpaceLayoutTest, AnInterwordSpaceVanishesAtABreakOnlyWhileInvisiblesAreHidden) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    EXPECT_EQ(Measure(space), (CBox{Param(19), Param(20), Param(28)}));
    EXPECT_EQ(space.GetBreakKind(m_state), 1);
    EXPECT_FALSE(space.FindBox(KEY)->GetFlags() & SPACE_RECORD_MARKER);

    // The space is not measured again here. GetBreakKind looks at the display flags in the state
    // and sets the marker bit on the cached record itself, so it has to be called before the
    // record is checked.
    m_state.m_displayFlags = 0;
    EXPECT_EQ(space.GetBreakKind(m_state), 0);
    EXPECT_TRUE(space.FindBox(KEY)->GetFlags() & SPACE_RECORD_MARKER);
}

TEST_F(SpaceLayoutTest, BreakKindsAndPenalties) {
    struct Case {
        int type;
        int breakKind;
        int before;
        int after;
    };
    // As in TeX, a penalty of 10000 keeps a line from breaking and -10000 forces a break. A line
    // break thus has 10000 before it, which holds it on its line, and -10000 after it. The
    // discretionary hyphen is the one type here with break kind 2.
    const Case cases[] = {
        {0, 1, 0, 0},
        {SPACE_TIE, 1, 10000, 0},
        {SPACE_PARAGRAPH_FILL, 0, 10000, 0},
        {SPACE_DISCRETIONARY_HYPHEN, 2, 10000, 0},
        {SPACE_HSPACE, 1, 0, 0},
        {SPACE_HFILL, 1, 10000, 0},
        {SPACE_RULE_FILL, 0, 10000, 0},
        {SPACE_RULE, 0, 0, 0},
        {SPACE_VSPACE, 1, 10000, 0},
        {SPACE_LINE_BREAK_REQUEST, 1, 10000, -10000},
        {SPACE_LINE_BREAK, 1, 10000, -10000},
        {SPACE_NEW_PAGE, 1, 10000, -10000},
        {SPACE_CLEAR_PAGE, 1, 10000, 0},
    };
    for (const Case& c : cases) {
        CSpace space(c.type, MODE_TEXT, nullptr);
        EXPECT_EQ(space.GetBreakKind(m_state), c.breakKind) << c.type;
        EXPECT_EQ(space.GetPenaltyBefore(nullptr), c.before) << c.type;
        EXPECT_EQ(space.GetPenaltyAfter(), c.after) << c.type;
    }
    // A starred fill stays at the end of its line; a stretch with a natural width allows a break before it.
    CSpace starred(SPACE_HFILL, MODE_TEXT, nullptr);
    starred.SetStarFlag(1);
    EXPECT_EQ(starred.GetBreakKind(m_state), 0);
    CSpace sized(SPACE_HSPACE, MODE_TEXT, nullptr);
    // A natural width of one point is what sets this space apart from a pure fill, whose penalty
    // before is 10000.
    sized.GetParams().SetLength(UNIT_PT, FIX_ONE);
    sized.GetParams().SetStretch(UNIT_FIL, FIX_ONE);
    EXPECT_EQ(sized.GetPenaltyBefore(nullptr), 0);
}

TEST_F(SpaceLayoutTest, SkipsTakeTheirPartOfTheBaseSizeAsTrailingGlue) {
    const struct {
        int type;
        int32_t amount;
    } cases[] = {{31, 250}, {32, 500}, {33, 1000}};
    for (const auto& c : cases) {
        CSpace skip(c.type, MODE_TEXT, nullptr);
        CLineSpacingState line;
        Measure(skip, &line);
        EXPECT_EQ(skip.FindBox(KEY)->GetExtra2(), c.amount) << c.type;
        // The amount goes into the glue behind the line and not in front of it, which is why the
        // leading glue must stay at zero.
        EXPECT_EQ(line.trailingGlue.natural.GetDeviceLength(&m_state), c.amount) << c.type;
        EXPECT_EQ(line.leadingGlue.natural.GetValue(), 0) << c.type;
        // Within its line it has no height of its own.
        EXPECT_EQ(skip.GetInnerBox(KEY), (CBox{0, 0, 0})) << c.type;
    }
}

TEST_F(SpaceLayoutTest, RulesTakeTheSpaceWidthWhenTheyHaveNone) {
    CSpace rule(SPACE_RULE, MODE_TEXT, nullptr);
    auto& params = static_cast<CRuleSpaceParams&>(rule.GetParams());
    params.ruleHeight = CDimension(UNIT_PT, 2 * FIX_ONE, 1);
    params.ruleLift = CDimension(UNIT_PT, FIX_ONE, 1);
    // Has to be set before the width is asked for, so that the expected value and the measured one
    // come from the same device state.
    m_device.m_showInvisibles = true;
    const int32_t w = m_device.GetSpaceWidth(KEY, CTestOutputDevice::MakeFont(1, 10), SPACE_RULE, nullptr);
    ASSERT_GT(w, 0);
    // The lift moves the rule up from the baseline: 200 units of height plus 100 of lift put its
    // top at 300, and its lower edge, one point above the baseline, gives a depth of -100.
    EXPECT_EQ(Measure(rule), (CBox{300, -100, w}));
    params.ruleWidth = CDimension(UNIT_PT, 5 * FIX_ONE, 1);
    // The width was written straight into the parameters, so the cached box has to be invalidated
    // before the next measuring can show 500.
    rule.InvalidateLayout(KEY, 0, false);
    EXPECT_EQ(Measure(rule).width, 500);
}

TEST_F(SpaceLayoutTest, AHiddenSpaceHasNoWidthAndTellsItsLineWhenItShowsAgain) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    Measure(space);
    space.SetHiddenAtBreak(KEY, true);
    EXPECT_EQ(space.GetCachedWidth(KEY), 0);
    // Measured again, the hidden state moves to the previous one; shown again, the line learns it changed.
    CLineSpacingState line;
    Measure(space, &line);
    space.SetHiddenAtBreak(KEY, false);
    EXPECT_EQ(space.GetCachedWidth(KEY), Param(28));
    int32_t endMark = 0;
    // Cleared after measuring, so that a true value below can come from AppendBoxTo alone.
    line.changed = false;
    space.AppendBoxTo(KEY, line, endMark, nullptr, nullptr);
    EXPECT_TRUE(line.changed);
    EXPECT_EQ(line.lineBox.width, Param(28));
}

TEST_F(SpaceLayoutTest, ASpaceMeasuredAgainFeedsItsWidthAndGlueToTheLine) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    CLineSpacingState first;
    Measure(space, &first);
    // On the first measuring the width is reported as pending and the line counts as changed.
    // Measured again with display flags of 0, the same width goes to widthBefore, the line is
    // unchanged and the stretch reaches the leading glue.
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(first.pendingFlags, 1);
    EXPECT_EQ(first.pendingWidth, Param(28));

    m_state.m_displayFlags = 0;
    CLineSpacingState again;
    CMeasureResult result;
    result.prevClass = ATOM_REL;
    space.Measure(0, m_state, MODE_TEXT, &result, &again, nullptr);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.widthBefore, Param(28));
    EXPECT_EQ(again.leadingGlue.stretch.GetValue(), 2 * FIX_ONE);
    // Math spacing sees through the space.
    EXPECT_EQ(result.prevClass, ATOM_REL);
}

// A device whose full stops measure 5 units alone and 12 in pairs.
class CDotDevice : public CTestOutputDevice {
public:
    void MeasureNarrowText(CBox& box, LayoutKey, FontHandle, const char*, int length) override {
        // Each further full stop adds 12 - 5 = 7 units. A width of 100 thus holds 14 of them, 5 +
        // 13 * 7 = 96, while a fifteenth would need 103.
        box = CBox{0, 0, length == 1 ? 5 : 12};
    }
};

TEST_F(SpaceLayoutTest, FillsDrawTheirRuleOrFullStopsAndOtherSpacesTheirMarker) {
    CDotDevice device;
    CTestFormatState state(device, m_styles, KEY);
    struct Case {
        int type;
        int32_t width;
        CDrawCall::Kind kind;
        std::u16string text;
    };
    const Case cases[] = {
        {SPACE_DOT_FILL, 100, CDrawCall::GLYPH, u".............."},
        {SPACE_DOT_FILL, 4, CDrawCall::RULE, u""},
        {SPACE_RULE_FILL, 100, CDrawCall::RULE, u""},
        {SPACE_QUAD, 100, CDrawCall::SPACE_MARKER, u""},
        // A space whose marker is hidden draws nothing.
        {SPACE_QUAD, 0, CDrawCall::SPACE_MARKER, u""},
    };
    for (const Case& c : cases) {
        device.m_draws.clear();
        CSpace space(c.type, MODE_TEXT, nullptr);
        CCachedBox* record = space.GetOrCreateBox(KEY);
        // The box is set by hand so that each case has exactly the width it names, without
        // measuring. The marker bit is left out at width 0 to stand for a hidden marker.
        record->SetBox(CBox{0, 0, c.width}, 1);
        if (c.width > 0)
            record->ModifyFlags(SPACE_RECORD_MARKER, 0);
        DevicePoint position{1000, 50};
        int32_t skip = 30;
        int32_t remaining = 500;
        space.Draw(state, position, nullptr, skip, remaining);
        EXPECT_EQ(position.x, 1000 + c.width) << c.type;
        EXPECT_EQ(skip, 0);
        // The skip is used up and added to what remains before the width is taken off: for a width
        // of 100 that is 500 + 30 - 100 = 430. This holds even when nothing is drawn.
        EXPECT_EQ(remaining, 530 - c.width);
        if (c.width < 5) {
            // Too narrow for one full stop, or no marker shown: nothing drawn.
            EXPECT_TRUE(device.m_draws.empty());
            continue;
        }
        ASSERT_EQ(device.m_draws.size(), 1u) << c.type;
        const CDrawCall& call = device.m_draws[0];
        EXPECT_EQ(call.kind, c.kind) << c.type;
        EXPECT_EQ(call.position, (DevicePoint{1000, 50}));
        if (c.kind == CDrawCall::GLYPH) {
            EXPECT_EQ(call.text, c.text);
        }
        if (c.kind == CDrawCall::RULE) {
            // For a rule the second value of the call is its length, which must fill the whole
            // width of the space.
            EXPECT_EQ(call.second, c.width);
        }
    }
}

} // namespace
