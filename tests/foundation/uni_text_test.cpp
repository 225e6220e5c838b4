/*
 * Checks CUniText, a text of 16-bit units in which a base and its marks count as one character, by
 * comparing results with exact unit strings. Most texts come from Make, which writes units as code
 * markup, scans it with the built keyword catalog and reads it with FromScanner; Units turns a
 * result back into a plain string. The fixture's m_inputFlag is handed to a text when Make builds
 * it and settles whether it is held composed or decomposed, so SetInputFlag must come before the
 * Make it is meant for. Two further fixtures add a settings store in a temporary folder and a
 * substitution table with its own index.
 */
#include "buffer_bytes.h"

#include "foundation/auto_subst_table.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/uni_text.h"
#include "support/built_keyword_catalog.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

constexpr int TEXT_MODE = CUniText::MODE_TEXT;
constexpr int MATH_MODE = CUniText::MODE_MATH;

// The count, not a terminator, gives the length, and an empty text yields an empty string without
// its unit pointer being read.
std::u16string Units(const CUniText& text) {
    return text.GetUnitCount() ? std::u16string(text.GetUnits(), text.GetUnitCount()) : std::u16string();
}

class UniText : public ::testing::Test {
protected:
    // A text read from markup that names every unit by code, as the object reader builds one, in the form the input
    // flag chooses.
    CUniText Make(const std::u16string& units) {
        std::string markup;
        for (char16_t unit : units) {
            // The longest form, such as \U{ffff}, takes 8 characters and a terminator, so 16 bytes
            // hold the code of any unit.
            char code[16];
            std::snprintf(code, sizeof code, "\\U{%x}", static_cast<unsigned>(unit));
            markup += code;
        }
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        CUniText text(m_inputFlag);
        // Passing true also takes characters that are not letters, such as the digit and the signs
        // the tests use. EXPECT is used because ASSERT needs a function that returns nothing; a
        // failed read is reported and the text is still returned.
        EXPECT_TRUE(text.FromScanner(scanner, true));
        return text;
    }

    // The keyboard's double-byte flag, which makes the texts of Make decomposed.
    void SetInputFlag(bool set) { m_inputFlag = set; }

    CBuiltKeywordCatalog m_catalog;
    bool m_inputFlag = false;
};

TEST_F(UniText, ReserveRoundsUpAndRefusesMoreThanTheMost) {
    CUniText text;
    // A request for 1 unit gives room for 8, while 16 and 30576 are granted exactly as asked.
    EXPECT_TRUE(text.Reserve(1, true));
    EXPECT_EQ(text.GetCapacity(), 8);
    EXPECT_TRUE(text.Reserve(16, true));
    EXPECT_EQ(text.GetCapacity(), 16);

    CUniText word = Make(u"abc");
    EXPECT_TRUE(word.Reserve(30576, true));
    EXPECT_EQ(word.GetCapacity(), 30576);
    EXPECT_EQ(Units(word), u"abc");

    CUniText small = Make(u"abc");
    // 30577 is one more than the largest request granted above. The refusal must come before
    // anything changes, so both the capacity and the units are compared with what they were.
    const int capacity = small.GetCapacity();
    EXPECT_FALSE(small.Reserve(30577, true));
    EXPECT_EQ(small.GetCapacity(), capacity);
    EXPECT_EQ(Units(small), u"abc");
}

TEST_F(UniText, CopiesKeepTheirUnitsWhereverTheyAreStored) {
    // Short texts keep their units in the text itself, longer ones in storage of their own: every copy, assignment
    // and change between the two leaves each text with its own units.
    const std::u16string texts[] = {u"", u"abc", u"abcdefgh", u"abcdefghi", u"abcdefghijklmnopqrstuvwxyz"};
    // All 25 pairs of lengths 0, 3, 8, 9 and 26 are tried, so that assignment meets a shorter, an
    // equal and a longer target. Lengths 8 and 9 lie on either side of the smallest capacity seen
    // in the Reserve test.
    for (const std::u16string& from : texts) {
        for (const std::u16string& to : texts) {
            const CUniText source = Make(from);
            CUniText copy(source);
            CUniText target = Make(to);
            target = copy;
            EXPECT_EQ(Units(target), from) << "assigned over a text of " << to.size();
            // Changing the copy after it was assigned shows whether the two share units: if they
            // did, the z would turn up in target as well.
            EXPECT_TRUE(copy.InsertChars(u'z', 0, TEXT_MODE, false));
            EXPECT_EQ(Units(copy), u"z" + from);
            EXPECT_EQ(Units(target), from) << "the copy's change stays with it";
            // The reference keeps compilers from warning about a plain self-assignment. An
            // assignment that released the target's units before reading the source would lose the
            // text here.
            const CUniText& same = target;
            target = same;
            EXPECT_EQ(Units(target), from) << "assigned to itself";
            EXPECT_TRUE(target.InsertChars(u'y', target.GetCharCount(), TEXT_MODE, false));
            EXPECT_EQ(Units(target), from + u"y");
            EXPECT_EQ(Units(source), from);
        }
    }
}

TEST_F(UniText, ABaseWithItsMarkIsOneCharacter) {
    SetInputFlag(true);
    // The three units form two characters: e with its acute at units 0 and 1, and x at unit 2.
    // Character positions and unit positions therefore differ from the second character on.
    const CUniText text = Make(u"e\u0301x");
    EXPECT_EQ(text.GetCharCount(), 2);
    EXPECT_EQ(text.GetUnitCount(), 3);
    EXPECT_EQ(text.CharAt(0), u'e');
    EXPECT_EQ(text.CharAt(1), u'x');
    // A position past the end gives 0 from CharAt, while CharToUnit below answers 5 with the unit
    // count, 3.
    EXPECT_EQ(text.CharAt(2), 0);
    int count = 0;
    const char16_t* units = text.CharUnits(0, count);
    EXPECT_EQ(std::u16string(units, count), u"e\u0301");
    EXPECT_EQ(text.CharToUnit(1), 2);
    EXPECT_EQ(text.CharToUnit(5), 3);
    int firstUnit = -1;
    int lastUnit = -1;
    // The last unit is inclusive: character 0 covers units 0 to 1, so a mark stays inside the
    // range of its base.
    text.CharRangeToUnits(0, 0, firstUnit, lastUnit);
    EXPECT_EQ(firstUnit, 0);
    EXPECT_EQ(lastUnit, 1);
}

// The same letter goes in once split and once joined, and the flag at the time of Make alone
// decides the form that comes out.
TEST_F(UniText, CanonicalFormFollowsTheInputFlag) {
    EXPECT_EQ(Units(Make(u"e\u0301")), u"\u00e9");
    SetInputFlag(true);
    EXPECT_EQ(Units(Make(u"\u00e9")), u"e\u0301");
}

TEST_F(UniText, FromScannerTakesLettersAndLeavesTheRest) {
    const std::string markup = "ab\\'e+c";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    CUniText text;
    EXPECT_TRUE(text.FromScanner(scanner, false));
    EXPECT_EQ(Units(text), u"ab\u00e9");
    EXPECT_EQ(scanner.NextToken(), TOKEN_CHAR);
    EXPECT_EQ(scanner.Token().m_units[0], u'+');

    CUniText mixed;
    // NextToken has already returned the plus sign, yet this read begins with it: the current
    // token is taken up, not skipped.
    EXPECT_TRUE(mixed.FromScanner(scanner, true));
    EXPECT_EQ(Units(mixed), u"+c");
}

TEST_F(UniText, FromScannerWithSingleItemsTakesOneCharacter) {
    const std::string markup = "abc";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    // This has to be set before the read; with several items allowed, the same call would take all
    // three letters.
    scanner.SetMultiItem(false);
    CUniText text;
    EXPECT_TRUE(text.FromScanner(scanner, false));
    EXPECT_EQ(Units(text), u"a");
}

TEST_F(UniText, InsertingAMarkComposesWhileTheInputFlagIsClear) {
    CUniText text = Make(u"e");
    // Position 1 lies after the only character. The mark joins the e in front of it and the two
    // compose into one unit, so the count stays 1.
    EXPECT_TRUE(text.InsertChars(0x0301, 1, TEXT_MODE, false));
    EXPECT_EQ(Units(text), u"\u00e9");
    EXPECT_EQ(text.GetCharCount(), 1);

    // A text built with the flag set splits the letter as it goes in: two units are stored, but
    // they still count as one character.
    CUniText split(true);
    EXPECT_TRUE(split.InsertChars(0x00e9, 0, TEXT_MODE, false));
    EXPECT_EQ(Units(split), u"e\u0301");
    EXPECT_EQ(split.GetCharCount(), 1);
}

TEST_F(UniText, InsertDeleteAndReplace) {
    CUniText text = Make(u"ac");
    EXPECT_TRUE(text.InsertChars(u'b', 1, TEXT_MODE, false));
    EXPECT_EQ(Units(text), u"abc");
    // U+2211 is a math character, so text mode refuses it; true as the last argument lets it in
    // all the same.
    EXPECT_FALSE(text.InsertChars(0x2211, 0, TEXT_MODE, false));
    EXPECT_TRUE(text.InsertChars(0x2211, 0, TEXT_MODE, true));
    EXPECT_EQ(Units(text), u"\u2211abc");
    EXPECT_TRUE(text.DeleteChar(0));
    // After the deletion the text holds characters 0 to 2, so 3 is just past the end and nothing
    // is removed.
    EXPECT_FALSE(text.DeleteChar(3));
    EXPECT_EQ(Units(text), u"abc");
    EXPECT_TRUE(text.ReplaceChar(u'x', 1, TEXT_MODE));
    EXPECT_EQ(Units(text), u"axc");
    EXPECT_EQ(text.GetCharCount(), 3);
}

// A replacement that removed the old character before checking the new one would lose the x here.
// The first call fails on the mode and the second on the position, since 3 equals the count and a
// replacement does not append.
TEST_F(UniText, ARefusedReplacementKeepsTheCharacter) {
    CUniText text = Make(u"axc");
    EXPECT_FALSE(text.ReplaceChar(0x2211, 1, TEXT_MODE));
    EXPECT_FALSE(text.ReplaceChar(u'y', 3, TEXT_MODE));
    EXPECT_EQ(Units(text), u"axc");
    EXPECT_EQ(text.GetCharCount(), 3);
}

TEST_F(UniText, ModeRules) {
    const struct {
        char16_t unit;
        bool inText;
        bool inMath;
        // Class 0 goes with characters allowed in both modes, 1 with text only and 2 with math
        // only, so the class has to agree with the two flags in every row.
        int modeClass;
    } cases[] = {
        {u'a', true, true, 0},    {0x00DF, true, false, 1}, // sharp s: text only
        {0x03B1, false, true, 2}, {0x2211, false, true, 2}, {0x2013, true, false, 1},
        {0x0327, true, false, 1}, {0xE042, true, true, 0},  {0xE000, false, true, 2},
        {0x2032, false, true, 2}, {0x0100, true, true, 0},  {0x0142, true, false, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUniText::IsCharAllowed(TEXT_MODE, c.unit), c.inText) << std::hex << unsigned(c.unit);
        EXPECT_EQ(CUniText::IsCharAllowed(MATH_MODE, c.unit), c.inMath) << std::hex << unsigned(c.unit);
        EXPECT_EQ(CUniText::CharModeClass(c.unit), c.modeClass) << std::hex << unsigned(c.unit);
    }
    // Letters allowed in both modes do not affect the class of a whole text. Sharp s alone makes
    // it 1, and with an alpha ahead of the sharp s it is 2.
    EXPECT_EQ(Make(u"ab\u03b1\u00df").TextModeClass(), 2);
    EXPECT_EQ(Make(u"ab\u00df").TextModeClass(), 1);
    EXPECT_EQ(Make(u"ab").TextModeClass(), 0);
    SetInputFlag(true);
    // The c by itself is allowed in math, but its cedilla, U+0327, is text only. A character is
    // allowed only if its marks are too, so math refuses the pair.
    const CUniText accented = Make(u"c\u0327");
    EXPECT_TRUE(accented.IsCharAllowedAt(TEXT_MODE, 0));
    EXPECT_FALSE(accented.IsCharAllowedAt(MATH_MODE, 0));
}

TEST_F(UniText, FindDisallowedRun) {
    // Characters 1, 2 and 5 are math only; 0, 3 and 4 go in both modes. Text mode over 0 to 5
    // therefore reports 1 to 2, the first run, and does not go on to the sum sign at 5. A range
    // with nothing disallowed comes back unchanged, as does the reversed range 4 to 2. A last
    // position of 9 is past the end and does no harm: the run that starts at 2 ends at 2.
    const CUniText text = Make(u"a\u03b1\u03b2bc\u2211");
    const struct {
        int mode;
        int first, last;
        bool allowed;
        int runFirst, runLast;
    } cases[] = {
        {MATH_MODE, 0, 5, true, 0, 5}, {TEXT_MODE, 0, 5, false, 1, 2}, {TEXT_MODE, 3, 5, false, 5, 5},
        {TEXT_MODE, 3, 4, true, 3, 4}, {TEXT_MODE, 4, 2, true, 4, 2},  {TEXT_MODE, 2, 9, false, 2, 2},
    };
    for (const auto& c : cases) {
        // The bounds go in as the range to look at and come back as the run found, so each case
        // works on copies.
        int first = c.first;
        int last = c.last;
        EXPECT_EQ(text.FindDisallowedRun(c.mode, first, last), c.allowed) << c.first << "-" << c.last;
        EXPECT_EQ(first, c.runFirst) << c.first << "-" << c.last;
        EXPECT_EQ(last, c.runLast) << c.first << "-" << c.last;
    }
}

TEST_F(UniText, AccentsInTextAndMath) {
    CUniText text = Make(u"ac");
    const char16_t cedilla = 0x0327;
    // The cedilla is refused in math and the text stays as it was. In text mode the same call
    // succeeds, and because this text is held composed, c and cedilla become one unit.
    EXPECT_FALSE(text.AddAccents(1, &cedilla, 1, MATH_MODE, true));
    EXPECT_EQ(Units(text), u"ac");
    EXPECT_TRUE(text.AddAccents(1, &cedilla, 1, TEXT_MODE, true));
    EXPECT_EQ(Units(text), u"a\u00e7");

    const char16_t vector = 0x20D7;
    // The vector arrow is refused in text mode, and position 2 is past the last of the two
    // characters.
    EXPECT_FALSE(text.AddAccents(0, &vector, 1, TEXT_MODE, true));
    EXPECT_FALSE(text.AddAccents(2, &cedilla, 1, TEXT_MODE, true));

    CUniText symbol = Make(u"x");
    // x with a vector arrow has no composed form, so two units remain even in a composed text,
    // still counted as one character.
    EXPECT_TRUE(symbol.AddAccents(0, &vector, 1, MATH_MODE, true));
    EXPECT_EQ(Units(symbol), u"x\u20d7");
    EXPECT_EQ(symbol.GetCharCount(), 1);

    SetInputFlag(true);
    CUniText decomposed = Make(u"ac");
    const char16_t marks[] = {0x0301, 0x0304};
    // Several marks can be added in one call and are stored after the base in the order given; the
    // c moves up behind them and remains the second character.
    EXPECT_TRUE(decomposed.AddAccents(0, marks, 2, TEXT_MODE, true));
    EXPECT_EQ(Units(decomposed), u"a\u0301\u0304c");
    EXPECT_EQ(decomposed.GetCharCount(), 2);
}

// The editing setting under which a new accent replaces the old one, in a settings store of its own.
class UniTextAccentSetting : public TempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first because the paths below are built with its Path.
        TempFolderTest::SetUp();
        // The store is addressed by string ids: 788 names the section and 789 the entry, so the
        // module must hold both names before a setting is written.
        m_module.SetString(788, "Editing");
        m_module.SetString(789, "AccentReplacesAccent");
        SettingsHiveFiles hives{CPathName(Path("machine.conf").c_str()), CPathName(Path("config").c_str()),
                                CPathName()};
        m_settings = std::make_unique<CSettingsStore>(nullptr, &m_module, CPathName(Path("tesvik.ins").c_str()),
                                                      CPathName(""), "root", "1.0", hives);
    }
    void TearDown() override {
        // The store is released before the base class tears down, the reverse of the order in
        // SetUp.
        m_settings.reset();
        TempFolderTest::TearDown();
    }

    CBuiltKeywordCatalog m_catalog;
    CResourceModule m_module;
    std::unique_ptr<CSettingsStore> m_settings;
};

TEST_F(UniTextAccentSetting, ANewAccentReplacesTheOldOneWhenSet) {
    // Without a store the schema's default holds.
    EXPECT_TRUE(AccentReplacesAccent(nullptr));
    const char16_t grave = 0x0300;
    for (const int setting : {1, 0}) {
        ASSERT_TRUE(m_settings->SetInt(788, 789, setting, SETTINGS_LEVEL_USER));
        EXPECT_EQ(AccentReplacesAccent(m_settings.get()), setting != 0);
        CUniText text;
        text.FromCharString("\xe9");
        EXPECT_TRUE(text.AddAccents(0, &grave, 1, TEXT_MODE, AccentReplacesAccent(m_settings.get())));
        EXPECT_EQ(Units(text), setting ? u"\u00e8" : u"\u00e9\u0300") << setting;
    }
}

TEST_F(UniText, AppendBringsTheResultIntoCanonicalForm) {
    CUniText text = Make(u"ba");
    SetInputFlag(true);
    const CUniText mark = Make(u"\u0301");
    SetInputFlag(false);
    EXPECT_TRUE(text.Append(mark));
    EXPECT_EQ(Units(text), u"b\u00e1");
    // Source and target are the same object here, so the units being read must survive the growth
    // of the text that holds them.
    EXPECT_TRUE(text.Append(text));
    EXPECT_EQ(Units(text), u"b\u00e1b\u00e1");
}

TEST_F(UniText, NormalizeSplitsAndJoins) {
    CUniText text = Make(u"\u00e9t\u00e9");
    EXPECT_TRUE(text.Normalize(CUniText::NORMALIZE_DECOMPOSE));
    // The split turns three units into five, while the character count stays at 3.
    EXPECT_EQ(Units(text), u"e\u0301te\u0301");
    EXPECT_EQ(text.GetCharCount(), 3);
    EXPECT_TRUE(text.Normalize(CUniText::NORMALIZE_COMPOSE));
    EXPECT_EQ(Units(text), u"\u00e9t\u00e9");
    // With both bits given the text ends up composed.
    EXPECT_TRUE(text.Normalize(CUniText::NORMALIZE_DECOMPOSE | CUniText::NORMALIZE_COMPOSE));
    EXPECT_EQ(Units(text), u"\u00e9t\u00e9");
}

TEST_F(UniText, SubstringKeepsTheMarks) {
    SetInputFlag(true);
    const CUniText text = Make(u"xe\u0301yz");
    const struct {
        int first, last;
        std::u16string units;
    } cases[] = {{1, 1, u"e\u0301"}, {0, 2, u"xe\u0301y"}, {2, 3, u"yz"}, {4, 4, u""}, {1, 5, u""}, {2, 1, u""}};
    for (const auto& c : cases) {
        CUniText part;
        EXPECT_TRUE(part.Substring(text, c.first, c.last));
        EXPECT_EQ(Units(part), c.units) << c.first << "-" << c.last;
    }
    CUniText self = text;
    // The text is cut out of itself, so the wanted units must not be overwritten before they are
    // read.
    EXPECT_TRUE(self.Substring(self, 1, 2));
    EXPECT_EQ(Units(self), u"e\u0301y");
}

TEST_F(UniText, FlagsByUnit) {
    const struct {
        char16_t unit;
        uint8_t flagsA, flagsB;
    } cases[] = {
        {u'5', 0, 8},    {u'=', 0, 8},     {u'a', 0, 0},     {0x03B1, 2, 0},   {0xE0AC, 2, 0},
        {0x0301, 1, 0},  {0x2013, 4, 0},   {0x2102, 8, 0},   {0x2153, 16, 0},  {0x2192, 32, 0},
        {0x2211, 64, 0}, {0x2460, 128, 0}, {0x25A0, 0, 1},   {0x2605, 0, 2},   {0xE042, 0, 4},
        {0x0180, 0, 16}, {0x00E9, 0, 0},   {0x4E00, 0, 128}, {0xFF01, 0, 128},
    };
    for (const auto& c : cases) {
        CUniText text(false, &m_catalog.Get());
        // Each case starts with a fresh text because flags add up. A unit sets at most one bit
        // over the two bytes: 0x2211 gives 64 in the first, while the plain letter a gives none.
        text.AddCharFlags(c.unit);
        EXPECT_EQ(text.GetFlagsA(), c.flagsA) << std::hex << unsigned(c.unit);
        EXPECT_EQ(text.GetFlagsB(), c.flagsB) << std::hex << unsigned(c.unit);
    }
    // Reading from markup sets the flags as well, without a call to AddCharFlags.
    const CUniText digit = Make(u"5");
    EXPECT_EQ(digit.GetFlagsB(), 8);
    CUniText latin(true);
    latin.AddCharFlags(0x00E9);
    latin.AddCharFlags(0x0142);
    EXPECT_EQ(latin.GetFlagsB(), 32 | 64);
}

TEST_F(UniText, SearchIn) {
    const CUniText pattern = Make(u"ab");
    // The end of the range is exclusive. In xAbab, 0 to 3 holds xAb: ignoring case, ab is found at
    // 1, but with case it is not, as the exact match starts at 3. A prefix is measured from the
    // start of the text, not of the range, so 1 to 5 fails although Ab stands at 1. Whole-word
    // search fails because both matches touch other letters, and an end of 1000000 is cut back to
    // the text.
    const CUniText other = Make(u"xAbab");
    const struct {
        int start, end, kind, options;
        bool found;
        int foundStart;
    } cases[] = {
        {0, 3, CUniTextSearch::MATCH_ANYWHERE, 0, true, 1},
        {0, 3, CUniTextSearch::MATCH_ANYWHERE, CUniTextSearch::OPTION_CASE, false, 0},
        {0, 5, CUniTextSearch::MATCH_ANYWHERE, CUniTextSearch::OPTION_CASE, true, 3},
        {0, 5, CUniTextSearch::MATCH_ANYWHERE, CUniTextSearch::OPTION_BACKWARDS, true, 3},
        {0, 5, CUniTextSearch::MATCH_SUFFIX, CUniTextSearch::OPTION_CASE, true, 3},
        {0, 5, CUniTextSearch::MATCH_PREFIX, 0, false, 0},
        {1, 5, CUniTextSearch::MATCH_PREFIX, 0, false, 0},
        {0, 5, CUniTextSearch::MATCH_ANYWHERE, CUniTextSearch::OPTION_WHOLE, false, 0},
        {0, 0, CUniTextSearch::MATCH_ANYWHERE, 0, false, 0},
        {0, 1000000, CUniTextSearch::MATCH_ANYWHERE, CUniTextSearch::OPTION_BACKWARDS, true, 3},
    };
    for (const auto& c : cases) {
        CUniTextSearch search;
        search.m_text = &other;
        search.m_start = c.start;
        search.m_end = c.end;
        search.m_matchKind = c.kind;
        search.m_options = c.options;
        EXPECT_EQ(pattern.SearchIn(search), c.found) << c.start << " " << c.end << " " << c.kind << " " << c.options;
        // The result is written into the search itself. The end found is exclusive, start plus the
        // pattern's 2 units, and a failed search leaves both at 0.
        EXPECT_EQ(search.m_foundStart, c.foundStart);
        EXPECT_EQ(search.m_foundEnd, c.found ? c.foundStart + 2 : 0);
    }
    CUniTextSearch whole;
    const CUniText same = Make(u"AB");
    // The start and the options keep their defaults, under which case is ignored, so ab matches
    // the whole of AB.
    whole.m_text = &same;
    whole.m_end = 2;
    whole.m_matchKind = CUniTextSearch::MATCH_WHOLE;
    EXPECT_TRUE(pattern.SearchIn(whole));
    const CUniText prefixed = Make(u"abx");
    whole.m_text = &prefixed;
    whole.m_end = 3;
    whole.m_matchKind = CUniTextSearch::MATCH_PREFIX;
    EXPECT_TRUE(pattern.SearchIn(whole));
}

TEST_F(UniText, TeXOutput) {
    const struct {
        std::u16string units;
        bool inputFlag;
        int math;
        const char* markup;
    } cases[] = {
        {u"a_b", false, 0, "a\\_b"},      {u"\u00e9", true, 0, "\\'{e}"},    {u"x\u0302", false, 1, "\\hat{x}"},
        {u"=\u0338", false, 1, "\\not="}, {u"\u03b1", false, 1, "\\alpha "},
    };
    for (const auto& c : cases) {
        SetInputFlag(c.inputFlag);
        const CUniText text = Make(c.units);
        CByteBuffer buffer;
        CTexWriterState state(&m_catalog.Get());
        const int written = text.WriteTeXAll(&m_catalog.Get(), buffer, &state, c.math);
        // The return value is the number of bytes added, which equals the buffer length only
        // because each case starts with an empty buffer.
        EXPECT_EQ(written, static_cast<int>(buffer.GetLength()));
        EXPECT_EQ(Bytes(buffer), c.markup);
    }
    SetInputFlag(false);
    const CUniText text = Make(u"abcd");
    CByteBuffer buffer;
    // The last position is inclusive and cut back to the text: 1 to 9 writes bcd, 3 bytes, and a
    // start of 4 is past the end and writes nothing. The calls share a buffer and append to it, so
    // the a of the third comes last.
    EXPECT_EQ(text.WriteTeXRange(&m_catalog.Get(), buffer, 1, 9, nullptr, 0), 3);
    EXPECT_EQ(text.WriteTeXRange(&m_catalog.Get(), buffer, 4, 9, nullptr, 0), 0);
    EXPECT_EQ(text.WriteTeX(&m_catalog.Get(), buffer, nullptr, 0, 0, 1), 1);
    EXPECT_EQ(Bytes(buffer), "bcda");
}

TEST_F(UniText, Utf16BigEndianOutput) {
    const struct {
        std::u16string units;
        bool inputFlag;
        bool written;
        std::string bytes;
    } cases[] = {
        {u"A", false, true, std::string("\0A", 2)},
        {u"\u4e00", false, false, ""},
        {u"\u4e00A", false, true, std::string("\x4e\x00\x00\x41", 4)},
        {u"e\u0301", true, true, std::string("\x00\xe9", 2)},
        {u"x\u0301", true, true, std::string("\x00x\x03\x01", 4)},
    };
    for (const auto& c : cases) {
        SetInputFlag(c.inputFlag);
        const CUniText text = Make(c.units);
        CByteBuffer buffer;
        EXPECT_EQ(text.WriteUtf16BE(buffer), c.written);
        EXPECT_EQ(Bytes(buffer), c.bytes);
    }
    // An empty text holds no character at all, so none outside CJK either.
    EXPECT_FALSE(CUniText().HasNonCJK());
}

// The table with additions not yet written, which it looks up as it does stored entries.
class UniTextSubstitution : public UniText {
protected:
    void SetUp() override {
        m_table.MarkAdded("al", 2, "\\aleph ");
        m_table.MarkAdded("alpha", 5, "\\alpha ");
        m_table.MarkAdded("be", 2, "\\beta ");
        // Keys "al", "alpha", "be" and "x", which the table does not hold: "al" and "alpha" share "al".
        static const unsigned char index[] = {1, 'a', 'l', 2, 0, 2, 'p', 'h', 'a', 0, 1, 'b', 'e', 0, 1, 'x', 0, 1, 0};
        // The size passed counts the zero bytes within the index, and replacing the contents is
        // what lets a test put another index in later.
        m_index.Put(index, sizeof index, CByteBuffer::PUT_REPLACE);
    }
    // On success the text keeps what follows the key, prefix receives what stood before it and
    // entry points to the replacement; the key itself is dropped.
    bool Take(CUniText& text, std::unique_ptr<CUniText>& prefix, const char*& entry) const {
        return text.TakeSubstitution(m_table, m_index, prefix, entry);
    }

    CAutoSubstTable m_table{nullptr};
    // An index of the test's own, which the walk reads in place of the table's.
    CByteBuffer m_index;
};

TEST_F(UniTextSubstitution, TakesTheFirstKeyFound) {
    const struct {
        std::u16string units;
        bool found;
        const char* entry;
        std::u16string prefix, rest;
    } cases[] = {
        {u"zzbeq", true, "\\beta ", u"zz", u"q"},    {u"alz", true, "\\aleph ", u"", u"z"},
        {u"alphaz", true, "\\aleph ", u"", u"phaz"}, {u"q\u00e9be", true, "\\beta ", u"q\u00e9", u""},
        {u"xy", false, nullptr, u"", u"xy"},         {u"zzb", false, nullptr, u"", u"zzb"},
        {u"a", false, nullptr, u"", u"a"},
    };
    for (const auto& c : cases) {
        CUniText text = Make(c.units);
        std::unique_ptr<CUniText> prefix;
        const char* entry = nullptr;
        EXPECT_EQ(Take(text, prefix, entry), c.found);
        EXPECT_EQ(Units(text), c.rest);
        // A missing prefix and an empty one compare alike here, so the test does not settle which
        // of them is returned when a key opens the text.
        EXPECT_EQ(prefix ? Units(*prefix) : u"", c.prefix);
        if (c.found) {
            ASSERT_NE(entry, nullptr);
            EXPECT_STREQ(entry, c.entry);
        }
    }
}

TEST_F(UniTextSubstitution, NothingWhileTurnedOffOrOverABrokenIndex) {
    // The text be is a key by itself, so nothing but the switch can make this call fail.
    m_table.SetOff(true);
    CUniText text = Make(u"be");
    std::unique_ptr<CUniText> prefix;
    const char* entry = nullptr;
    EXPECT_FALSE(Take(text, prefix, entry));
    m_table.SetOff(false);
    // This index ends right after its first letter. The walk has to stop at the end of the buffer
    // and report no match, with the text unchanged.
    static const unsigned char cut[] = {1, 'b'};
    m_index.Put(cut, sizeof cut, CByteBuffer::PUT_REPLACE);
    EXPECT_FALSE(Take(text, prefix, entry));
    EXPECT_EQ(Units(text), u"be");
}

} // namespace
