/*
 * Follows a CSpecChar through its uses: built, typed next to, decorated, measured, drawn, written
 * as markup, searched and exported. Most tests make the object from a character, an atom class and
 * a mode, act on it, and compare the stored character with what is shown or written, because the
 * two can differ. The editing tests send it a CCommandMessage together with a CEditContext, which
 * holds pending input and notes that something changed. The layout tests measure first, since
 * drawing and the cached width rest on what Measure worked out. The line-break test needs no
 * fixture and builds its lists from resource data.
 */
#include "markup_fixture.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/penalties.h"
#include "document/objects/spec_char.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/line_break_chars.h"
#include "foundation/resource_module.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Carries the typed character as a string in value 1 and its number of units in value 2, the same
// layout that the decoration message below uses for longer strings.
CCommandMessage TypedSpecial(char16_t c) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(8, 1));
    message.SetWideString(1, &c, 1);
    message.SetUnsigned(2, 1);
    return message;
}

// Carries the typed character as the first half of the pair in value 0, with neither a string nor
// a count. The quote tests send this form, the hyphen tests the other one.
CCommandMessage TypedCharacter(char16_t c) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(c, 13));
    return message;
}

using SpecCharTest = MarkupFixture;

// The constructor does the replacement, so a straight quote is already typographic before any
// command arrives: 0x0022 turns into 0x201D at once.
TEST_F(SpecCharTest, StraightQuotesBecomeTypographicPunctuation) {
    const struct {
        char16_t given;
        char16_t stored;
    } cases[] = {{0x0022, 0x201D}, {0x0027, 0x2019}, {0x0060, 0x2018}};
    for (const auto& c : cases) {
        // Class 2 is passed but 6 is expected back, so for these characters the class follows the
        // character and not the argument.
        const CSpecChar quote(c.given, 2, MODE_TEXT);
        EXPECT_EQ(quote.GetChar(), c.stored);
        EXPECT_EQ(quote.GetMathClass(), 6);
        // A copy keeps what it holds.
        const CSpecChar copy(quote, nullptr);
        EXPECT_EQ(copy.GetChar(), c.stored);
    }
    // An ideograph's class 8 is stored as ordinary.
    EXPECT_EQ(CSpecChar(0x4E00, 8, MODE_TEXT).GetMathClass(), 0);
}

// Each hyphen typed next to the dash takes it one step further: a hyphen becomes 0x2013, then
// 0x2014. A result of 0 means that the object did not take the command.
TEST_F(SpecCharTest, TypingNextToItJoinsDashesAndQuotes) {
    CSpecChar dash(u'-', 2, MODE_TEXT);
    CCommandMessage hyphen = TypedSpecial(u'-');
    CEditContext context;
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(dash.GetChar(), 0x2013);
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(dash.GetChar(), 0x2014);
    // An em dash is the end of the chain, so the third hyphen is refused.
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), 0);
    // Two commands were handled and one refused, yet the value is 1: it marks that something
    // changed and does not count the changes.
    EXPECT_EQ(context.changed, 1);

    // A grave after an exclamation or question mark gives the inverted mark, and two equal quotes
    // give a double one. The existing 0x60 and 0x27 are held as 0x2018 and 0x2019 by the time the
    // second quote comes, so the joining has to work from those.
    const struct {
        char16_t existing;
        char16_t typed;
        char16_t result;
    } pairs[] = {{u'!', 0x60, 0xA1}, {u'?', 0x60, 0xBF}, {0x60, 0x60, 0x201C}, {0x27, 0x27, 0x201D}};
    for (const auto& p : pairs) {
        CSpecChar existing(p.existing, 6, MODE_TEXT);
        CCommandMessage typed = TypedCharacter(p.typed);
        EXPECT_EQ(existing.HandleCommand(typed, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED)
            << static_cast<int>(p.existing);
        EXPECT_EQ(existing.GetChar(), p.result);
    }

    // In math only an opening quote combines; pending input of another kind refuses.
    CSpecChar minus(u'-', 2, MATH_TEXT_STYLE);
    EXPECT_EQ(minus.HandleCommand(hyphen, 2, nullptr, MATH_TEXT_STYLE, context), 0);
    CSpecChar quote(0x60, 6, MODE_TEXT);
    CCommandMessage grave = TypedCharacter(0x60);
    CEditContext pending;
    pending.pendingFlags = PENDING_MATH;
    EXPECT_EQ(quote.HandleCommand(grave, 2, nullptr, MODE_TEXT, pending), 0);
    // The refusal left the quote as it was, so the same object and message can be tried again with
    // only the pending flag changed.
    pending.pendingFlags = PENDING_TEXT;
    EXPECT_EQ(quote.HandleCommand(grave, 2, nullptr, MODE_TEXT, pending), EDIT_HANDLED);
}

TEST_F(SpecCharTest, MinusInMathIsMeasuredAndDrawnAsTheMinusSignAndWrittenAsAHyphen) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    CSpecChar minus(u'-', 2, MATH_TEXT_STYLE);
    CMeasureResult result;
    // Both neighbours must be set before measuring, because the space around an operator depends
    // on the atoms on its two sides.
    result.prevClass = ATOM_ORD;
    result.nextClass = ATOM_ORD;
    minus.Measure(0, state, MATH_TEXT_STYLE, &result, nullptr, nullptr);
    // Only what is shown is the minus sign: the stored character stays.
    EXPECT_EQ(minus.GetChar(), u'-');
    EXPECT_EQ(Write(minus), "-");

    // A binary operator between two ordinary atoms in text style has a medium space on each side.
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(ATOM_ORD, ATOM_BIN, ATOM_ORD, before, after, MATH_TEXT_STYLE, state);
    EXPECT_GT(before, 0);
    // The expected box is that of 0x2212, although the object stores a hyphen: the width has to
    // match the glyph that is shown.
    const CBox glyph = CTestOutputDevice::GlyphBox(state.GetCurrentFont(), 0x2212);
    EXPECT_EQ(minus.GetCachedWidth(&device), glyph.width + before + after);
    // Measure leaves the class of the atom it has just measured in prevClass, ready for the next
    // atom in the row.
    EXPECT_EQ(result.prevClass, ATOM_BIN);

    DevicePoint position{1000, 0};
    int32_t skip = 0;
    int32_t remaining = 0;
    // Draw moves the position past the whole atom. The glyph lands at 1000 + before, while the
    // position ends at 1000 + before + glyph width + after, where the next atom begins.
    minus.Draw(state, position, nullptr, skip, remaining);
    ASSERT_EQ(device.m_draws.size(), 1u);
    EXPECT_EQ(device.m_draws[0].kind, CDrawCall::UNITS);
    EXPECT_EQ(device.m_draws[0].text, u"\u2212");
    EXPECT_EQ(device.m_draws[0].position.x, 1000 + before);
    EXPECT_EQ(position.x, 1000 + glyph.width + before + after);

    // Measured in text it is a hyphen again.
    minus.Measure(0, state, MODE_TEXT, &result, nullptr, nullptr);
    EXPECT_EQ(minus.ShownUnits(MODE_TEXT), u"-");
    // In script style no space is added.
    minus.Measure(0, state, MakeMode(STYLE_SCRIPT, MODE_MATH), &result, nullptr, nullptr);
    // The cached width is replaced by each Measure and now equals the bare glyph, so neither side
    // has added any space.
    EXPECT_EQ(minus.GetCachedWidth(&device), CTestOutputDevice::GlyphBox(state.GetCurrentFont(), 0x2212).width);
}

TEST_F(SpecCharTest, WhatIsWrittenDoesNotDependOnLayout) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    const struct {
        char16_t c;
        uint16_t mode;
        const char* written;
    } cases[] = {
        // A minus sign in text keeps its code; an en dash in math is shown as a minus sign and written as one.
        {0x2212, MODE_TEXT, "\\U{2212}"}, {0x2013, MATH_TEXT_STYLE, "-"}, {0x2014, MATH_TEXT_STYLE, "-"},
        {0x2013, MODE_TEXT, "--"},        {0x2019, MATH_TEXT_STYLE, "'"}, {u'(', MATH_TEXT_STYLE, "("},
    };
    // Each case is written both before and after Measure. Measuring picks the form that is shown,
    // and that choice must reach neither the markup nor the stored character.
    for (const auto& c : cases) {
        CSpecChar special(c.c, 2, c.mode);
        EXPECT_EQ(Write(special), c.written) << static_cast<unsigned>(c.c);
        CMeasureResult result;
        special.Measure(0, state, c.mode, &result, nullptr, nullptr);
        EXPECT_EQ(Write(special), c.written) << static_cast<unsigned>(c.c);
        EXPECT_EQ(special.GetChar(), c.c);
    }
}

TEST_F(SpecCharTest, DecorationBringsMarksOrAReplacement) {
    CSpecChar star(u'*', 2, MODE_TEXT);
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(0, 0));
    // A leading zero stands for the character already there: the star stays and 0x0301 is added
    // after it. A string that starts with a real character replaces everything, so the later plus
    // sign removes both the star and its mark.
    const char16_t acute[] = {0, 0x0301};
    message.SetWideString(1, acute, 2);
    message.SetUnsigned(2, 2);
    CEditContext context;
    EXPECT_EQ(star.HandleCommand(message, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(star.GetUnits(), std::u16string(u"*\u0301"));
    const char16_t replacement[] = {u'+'};
    message.SetWideString(1, replacement, 1);
    // The count has to be set along with the string, because the message is reused and still holds
    // 2 from the acute.
    message.SetUnsigned(2, 1);
    EXPECT_EQ(star.HandleCommand(message, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(star.GetUnits(), u"+");
    // The same message that was just handled is refused when the second argument is 0 instead of
    // 2.
    EXPECT_EQ(star.HandleCommand(message, 0, nullptr, MODE_TEXT, context), 0);
}

TEST_F(SpecCharTest, WritesMarksAsAccentCommandsAroundTheBase) {
    // The base comes first and its mark second, as in Unicode, whereas the markup puts the accent
    // command before the braced base.
    const char16_t units[] = {u'o', 0x0308};
    CSpecChar umlaut(units, 2, 0, MODE_TEXT);
    EXPECT_EQ(Write(umlaut), "\\\"{o}");
    CSpecChar dash(0x2013, 0, MODE_TEXT);
    EXPECT_EQ(Write(dash), "--");
    // This code lies in Unicode's private use area, so it has to be mapped to an ordinary
    // parenthesis when written.
    CSpecChar paren(57506, 4, MATH_TEXT_STYLE);
    EXPECT_EQ(Write(paren), "(");
}

TEST_F(SpecCharTest, ModesAndEdgesOfCharacters) {
    // A mode of 0 means that the character can stand in text and in math alike.
    const struct {
        char16_t c;
        int mode;
    } modes[] = {{u'+', 0},           {0x2013, 0},       {0xBF, MODE_TEXT},
                 {0x201E, MODE_TEXT}, {0xB1, MODE_MATH}, {0x2192, MODE_MATH},
                 {0x22C5, MODE_MATH}, {0x4E00, 0},       {u'!', 0}};
    for (const auto& m : modes) {
        // All are built in text mode, so the content mode must come from the character itself:
        // 0xB1 still reports math and refuses to fit into text, while 0xBF refuses math.
        CSpecChar c(m.c, 0, MODE_TEXT);
        EXPECT_EQ(c.GetContentMode(), m.mode) << static_cast<int>(m.c);
        EXPECT_EQ(c.FitToMath(nullptr, nullptr, false), m.mode != MODE_TEXT) << static_cast<int>(m.c);
        EXPECT_EQ(c.FitToText(nullptr, nullptr, false), m.mode != MODE_MATH) << static_cast<int>(m.c);
    }
    // An opening bracket answers 1 and a closing one -1.
    EXPECT_EQ(CSpecChar(u'(', 4, MODE_TEXT).GetBracketAtEdge(nullptr, 1), 1);
    EXPECT_EQ(CSpecChar(57511, 5, MODE_TEXT).GetBracketAtEdge(nullptr, 1), -1);
    EXPECT_TRUE(CSpecChar(u';', 6, MODE_TEXT).IsSeparatorAtEdge(nullptr, 1));
    // The arguments decide whether punctuation belongs to a word: the full stop does for a first
    // argument of 1 but not for 2, and the hyphen does only when the second argument is 1.
    EXPECT_TRUE(CSpecChar(u'.', 6, MODE_TEXT).IsWord(1, 0));
    EXPECT_FALSE(CSpecChar(u'.', 6, MODE_TEXT).IsWord(2, 0));
    EXPECT_TRUE(CSpecChar(u'-', 2, MODE_TEXT).IsWord(1, 1));
    EXPECT_FALSE(CSpecChar(u'-', 2, MODE_TEXT).IsWord(1, 0));
    EXPECT_FALSE(CSpecChar(u'=', 3, MODE_TEXT).IsMathAtEdge(nullptr, 2, 0));
    EXPECT_TRUE(CSpecChar(u'=', 3, MODE_TEXT).IsMathAtEdge(nullptr, 1, 0));
    EXPECT_EQ(CSpecChar(u'=', 3, MODE_TEXT).GetAtomClass(0), 3);
}

TEST_F(SpecCharTest, PlainTextSearchAndRequests) {
    CByteBuffer buffer;
    CPlainTextWalk walk;
    // Each character adds two bytes, high byte first, and the typographic quote goes out as a
    // plain apostrophe. The expected string needs its explicit length of 4 because it contains
    // zero bytes.
    EXPECT_TRUE(CSpecChar(0x2019, 6, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));
    EXPECT_TRUE(CSpecChar(u'.', 6, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()),
              std::string("\0'\0.", 4));
    // The walk is shared by the calls and remembers the full stop that was just appended.
    EXPECT_EQ(walk.m_fullStop, 1);
    const char16_t marked[] = {u'a', 0x0301};
    EXPECT_FALSE(CSpecChar(marked, 2, 0, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));

    CSpecChar minus(0x2212, 2, MATH_TEXT_STYLE);
    CSpecChar hyphen(u'-', 2, MODE_TEXT);
    // A minus sign from math finds a hyphen in text, so the search treats the two as the same
    // character; a plus sign finds nothing.
    EXPECT_EQ(hyphen.FindText(minus, 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(
        hyphen.FindText(*std::make_unique<CSpecChar>(u'+', 2, MODE_TEXT), 0, 0, nullptr, nullptr, nullptr, nullptr), 0);

    CCommandMessage empty(CMD_MODIFY_OBJECT, nullptr);
    EXPECT_TRUE(hyphen.FillMessageValues(empty));
    unsigned value = 0;
    EXPECT_TRUE(empty.GetUnsigned(0, value));
    EXPECT_EQ(value, 8u);
    // Value 0 was filled by the first call, so a second call has nothing to add and says so.
    EXPECT_FALSE(hyphen.FillMessageValues(empty));

    std::unique_ptr<CCommandMessage> request = hyphen.BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_CHARACTER_PROPERTIES);
    EXPECT_TRUE(request->GetUnsigned(2, value));
    EXPECT_EQ(value, 1u);
}

// The line-breaking lists that layout hands over keep an ideographic comma from starting a line and an opening
// bracket from ending one; without lists every ideograph may stand at either end.
TEST(SpecCharLineBreaks, TheListsHoldPunctuationAwayFromTheLineEnds) {
    CResourceModule module;
    CByteBuffer noStart;
    // Units are stored low byte first, and the length is given explicitly.
    noStart.Append("\x01\x30\xFF\xFF", 4); // 3001
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_START_CHARS, noStart);
    CByteBuffer noEnd;
    noEnd.Append("\x08\x30\xFF\xFF", 4); // 3008
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_END_CHARS, noEnd);
    // Both lists are in the module before the object that reads them is built from it.
    const CLineBreakChars chars(module);
    CSpecChar comma(0x3001, 8, MODE_TEXT);
    CSpecChar opening(0x3008, 8, MODE_TEXT);
    CSpecChar ideograph(0x4E00, 8, MODE_TEXT);
    // The rule for line starts shows here as false for the listed comma, and as true for an
    // unlisted ideograph or when no lists are given.
    EXPECT_FALSE(comma.IsSpaceOrDisplay(MODE_TEXT, &chars));
    EXPECT_TRUE(comma.IsSpaceOrDisplay(MODE_TEXT, nullptr));
    EXPECT_TRUE(ideograph.IsSpaceOrDisplay(MODE_TEXT, &chars));
    // The rule for line ends shows as a penalty instead: no break for the listed bracket, and 0
    // otherwise.
    EXPECT_EQ(opening.GetPenaltyBefore(&chars), PENALTY_NO_BREAK);
    EXPECT_EQ(opening.GetPenaltyBefore(nullptr), 0);
    EXPECT_EQ(ideograph.GetPenaltyBefore(&chars), 0);
}

} // namespace
