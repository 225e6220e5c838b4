#include "document/math/script_placement.h"
#include "document/objects/math_font.h"
#include "document/objects/object_list.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The test device's 10pt parameters (see tests/support/test_output_device.cpp) in hundredths of a point: x-height
// 431, script space 50, least superscript raise 413 (display) and 363, least subscript drop 150 and, beside a
// superscript outside display styles, 247; rule thickness 40; limit gaps 111 and 167, limit rise 200 and drop 600.
// Scripts of text style are set at 7pt, where the drops read 270 (superscript) and 35 (subscript).
constexpr uint16_t kText = MakeMode(STYLE_TEXT, MODE_MATH);
constexpr uint16_t kDisplay = MakeMode(STYLE_DISPLAY, MODE_MATH);

class ScriptPlacement : public ::testing::Test {
protected:
    ScriptPlacement() : m_state(m_device, m_styles, &m_view) {}

    // A measured script list with the box for the test's layout.
    std::unique_ptr<CObjectList> Script(int32_t kind, const CBox& box) {
        auto list = std::make_unique<CObjectList>(kind, MODE_MATH);
        list->GetOrCreateBox(&m_view)->SetBox(box, 1);
        return list;
    }
    // The box of a glyph in the 7pt script font.
    static CBox ScriptGlyph(char16_t c) { return CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 7), c); }
    void SelectNucleusFont(uint16_t mode) { SelectMathFont(nullptr, m_state, mode, false); }

    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

TEST_F(ScriptPlacement, SubscriptOfACharacterDropsByTheLeastDrop) {
    SelectNucleusFont(kText);
    const CBox x = CTestOutputDevice::GlyphBox(0, u'x');
    ASSERT_EQ(x, (CBox{431, 0, 528}));
    const auto sub = Script(SUB, ScriptGlyph(u'i'));
    ASSERT_EQ(sub->GetCachedBox(&m_view), (CBox{460, 0, 195}));

    CBox nucleus = x;
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, true);
    // drop = max(0, 150, 460 - 4 × 431 / 5) = 150; the script stands one script space after the nucleus.
    EXPECT_EQ(offset, (DevicePoint{528 + 50, -150}));
    EXPECT_EQ(nucleus, (CBox{431, 150, 528 + 195 + 2 * 50}));
    // The nucleus's font is in force again.
    EXPECT_EQ(m_state.GetCurrentFont(), CTestOutputDevice::MakeFont(2, 10));
}

TEST_F(ScriptPlacement, TallSubscriptOfACharacterKeepsItsTopBelowFourFifthsOfTheXHeight) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {800, 100, 300});
    CBox nucleus = {200, 0, 400};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, true);
    // drop = 800 - 344; the combined height is at least the x-height.
    EXPECT_EQ(offset.y, -456);
    EXPECT_EQ(nucleus, (CBox{431, 556, 400 + 300 + 100}));
}

TEST_F(ScriptPlacement, SubscriptOfAStructureHangsFromItsBottomInTheScriptFont) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 300});
    CBox nucleus = {700, 200, 1000};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, false);
    EXPECT_EQ(offset.y, -(200 + 35));
    EXPECT_EQ(nucleus.depth, 235);
}

TEST_F(ScriptPlacement, ItalicCorrectionMovesTheSubscriptLeftAndNarrowsTheResult) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 300});
    CBox nucleus = {683, 0, 600};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 70, true);
    EXPECT_EQ(offset.x, 600 - 70 + 50);
    EXPECT_EQ(nucleus.width, 600 + 300 + 100 - 70);
}

TEST_F(ScriptPlacement, SuperscriptRaiseDependsOnTheStyle) {
    struct Case {
        uint16_t mode;
        int32_t raise;
    };
    for (const Case& c : {Case{kDisplay, 413}, Case{MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH), 413}, Case{kText, 363},
                          Case{MakeMode(STYLE_SCRIPT, MODE_MATH), 254}}) {
        SelectNucleusFont(c.mode);
        const auto sup = Script(SUPER, {300, 0, 300});
        CBox nucleus = {431, 0, 528};
        DevicePoint offset;
        PlaceUpperPart(offset, false, nucleus, *sup, m_state, c.mode, true);
        EXPECT_EQ(offset.y, c.raise) << c.mode;
    }
}

TEST_F(ScriptPlacement, SuperscriptAloneFollowsTexRules) {
    SelectNucleusFont(kText);
    const auto two = Script(SUPER, ScriptGlyph(u'2'));
    ASSERT_EQ(two->GetCachedBox(&m_view), (CBox{466, 0, 350}));
    CBox nucleus = {431, 0, 528};
    DevicePoint offset;
    PlaceUpperPart(offset, false, nucleus, *two, m_state, kText, true);
    EXPECT_EQ(offset, (DevicePoint{578, 363}));
    EXPECT_EQ(nucleus, (CBox{363 + 466, 0, 528 + 350 + 100}));

    // A deep descender lifts the script until its bottom is a quarter x-height above the baseline.
    const auto deep = Script(SUPER, {300, 400, 300});
    nucleus = {431, 0, 528};
    PlaceUpperPart(offset, false, nucleus, *deep, m_state, kText, true);
    EXPECT_EQ(offset.y, 400 + 431 / 4);

    // A structure's top pulls the script up by its height less the drop of the 7pt script font.
    nucleus = {700, 200, 1000};
    PlaceUpperPart(offset, false, nucleus, *two, m_state, kText, false);
    EXPECT_EQ(offset.y, 700 - 270);
}

TEST_F(ScriptPlacement, ScriptPairKeepsItsScriptsApart) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, ScriptGlyph(u'i'));
    const auto sup = Script(SUPER, ScriptGlyph(u'2'));
    CBox nucleus = {431, 0, 528};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 0, lower, upper, true);
    // Outside display styles the subscript drops by 247 beside a superscript; the gap 363 - (460 - 247) exceeds
    // twice the rule thickness, so neither moves.
    EXPECT_EQ(upper, (DevicePoint{578, 363}));
    EXPECT_EQ(lower, (DevicePoint{578, -247}));
    EXPECT_EQ(nucleus, (CBox{363 + 466, 247, 528 + 350 + 100}));
    EXPECT_EQ(m_state.GetCurrentFont(), CTestOutputDevice::MakeFont(2, 10));

    // In display style the least drop beside a superscript is 150 and the least raise 413.
    SelectNucleusFont(kDisplay);
    nucleus = {431, 0, 528};
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kDisplay, 0, lower, upper, true);
    EXPECT_EQ(upper.y, 413);
    EXPECT_EQ(lower.y, -150);
}

TEST_F(ScriptPlacement, ScriptsTooCloseMoveApartAndUp) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {600, 0, 300});
    const auto sup = Script(SUPER, {300, 200, 300});
    CBox nucleus = {431, 0, 528};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 0, lower, upper, true);
    // Gap (363 - 200) - (600 - 247) = -190: the subscript moves down by 80 + 190 = 270; the superscript's bottom (163)
    // lies 181 below four fifths of the x-height (344), so both move up by 181.
    EXPECT_EQ(upper.y, 363 + 181);
    EXPECT_EQ(lower.y, -(247 + 270 - 181));
    EXPECT_EQ(nucleus.depth, 336);
    EXPECT_EQ(nucleus.height, 544 + 300);
}

TEST_F(ScriptPlacement, PairWithItalicCorrectionTakesTheWiderScript) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 500});
    const auto sup = Script(SUPER, {300, 0, 300});
    CBox nucleus = {683, 0, 600};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 60, lower, upper, true);
    EXPECT_EQ(lower.x, 600 - 60 + 50);
    EXPECT_EQ(upper.x, 600 + 50);
    EXPECT_EQ(nucleus.width, 600 + 500 + 100 - 60);
}

TEST_F(ScriptPlacement, LimitsAreCentredWithTexClearances) {
    SelectNucleusFont(kDisplay);
    const auto sub = Script(SUB, {460, 0, 195});
    const auto sup = Script(SUPER, {466, 0, 350});
    CBox nucleus = {750, 250, 1056};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(true, nucleus, *sub, *sup, m_state, kDisplay, 0, lower, upper, false);
    // Upper: gap max(111, 200 - 0); lower: gap max(167, 600 - 460).
    EXPECT_EQ(upper, (DevicePoint{(1056 - 350) / 2, 750 + 200}));
    EXPECT_EQ(lower, (DevicePoint{(1056 - 195) / 2, -(250 + 167 + 460)}));
    EXPECT_EQ(nucleus, (CBox{750 + 200 + 466, 250 + 167 + 460, 1056}));

    // Each limit alone gives the same.
    CBox alone = {750, 250, 1056};
    DevicePoint offset;
    PlaceUpperPart(offset, true, alone, *sup, m_state, kDisplay, false);
    EXPECT_EQ(offset, upper);
    PlaceLowerPart(offset, true, alone, *sub, m_state, kDisplay, 0, false);
    EXPECT_EQ(offset, lower);
    EXPECT_EQ(alone, nucleus);
}

TEST_F(ScriptPlacement, LimitWiderThanTheNucleusWidensIt) {
    SelectNucleusFont(kDisplay);
    const auto wide = Script(SUB, {200, 100, 1500});
    CBox nucleus = {750, 250, 1056};
    DevicePoint offset;
    PlaceLowerPart(offset, true, nucleus, *wide, m_state, kDisplay, 0, false);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(nucleus.width, 1500);
    // A deep upper limit clears the nucleus by the gap alone.
    const auto deep = Script(SUPER, {300, 150, 1800});
    PlaceUpperPart(offset, true, nucleus, *deep, m_state, kDisplay, false);
    EXPECT_EQ(offset, (DevicePoint{0, 750 + 150 + 111}));
    EXPECT_EQ(nucleus.width, 1800);

    // Both: every part is centred on the widest.
    const auto sup = Script(SUPER, {300, 0, 400});
    nucleus = {750, 250, 1056};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(true, nucleus, *wide, *sup, m_state, kDisplay, 0, lower, upper, false);
    EXPECT_EQ(nucleus.width, 1500);
    EXPECT_EQ(lower.x, 0);
    EXPECT_EQ(upper.x, (1500 - 400) / 2);
}

} // namespace
