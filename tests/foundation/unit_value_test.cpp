/*
 * Checks the conversions between typed measures and stored numbers: CUnitValue with its unit
 * codes, twips texts with their unit suffixes, and the letters for frame placement and options.
 * Each test runs a table of inputs through the functions and compares exact results, many of them
 * on a rounding or range boundary. Unit codes are often passed by reference, because parsing a
 * text that names its unit changes the code, and later steps must use the code that comes back.
 */
#include "foundation/frame_defaults_record.h"
#include "foundation/unit_value.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UnitValue, TextsParseToValueCodeAndFlags) {
    struct Case {
        const char* text;
        int code;
        bool unitWords;
        int32_t value;
        int codeAfter;
        uint16_t flags;
    };
    // One inch is 368640, one centimetre 145134 and one point 5120. A known unit word replaces the
    // code: 2.5cm with code 1 gives 2.5 * 145134 = 362835 and code 2. An unknown word, or CM in
    // capitals, leaves the code alone and marks the entry invalid, but the number read so far is
    // kept. In 1.2.3 the second point is skipped, so 1.23 * 256 = 314.88 is stored as 315. Code 9
    // keeps four decimals and cuts the rest.
    const Case cases[] = {
        {"2.5cm", 1, true, 362835, 2, ENTRY_DECIMAL},
        {"2.5 cm", 1, true, 362835, 2, ENTRY_DECIMAL},
        {"2.5 cmx", 1, true, 921600, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"2.5 5", 1, true, 921600, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"1in.", 2, true, 368640, 1, 0},
        {"3 inches", 2, true, 3 * 368640, 1, 0},
        {"1inch", 2, true, 145134, 2, ENTRY_INVALID},
        {"2 centimeters", 1, true, 2 * 145134, 2, 0},
        {"2 CM", 1, true, 2 * 368640, 1, ENTRY_INVALID},
        {"2 points", 1, true, 10240, 4, 0},
        {"2cm", 2, false, 2 * 145134, 2, ENTRY_INVALID},
        {"cm", 1, true, 0, 1, ENTRY_INVALID},
        {"-", 0, true, 0, 0, ENTRY_NEGATIVE | ENTRY_INVALID},
        {" - ", 1, false, 0, 1, ENTRY_NEGATIVE | ENTRY_INVALID},
        {".", 1, false, 0, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"-.", 1, false, 0, 1, ENTRY_NEGATIVE | ENTRY_DECIMAL | ENTRY_INVALID},
        {"-.5", 1, false, -184320, 1, ENTRY_NEGATIVE | ENTRY_DECIMAL},
        {"--1", 0, true, -256, 0, ENTRY_NEGATIVE | ENTRY_INVALID},
        {"1.2.3", 0, true, 315, 0, ENTRY_DECIMAL | ENTRY_INVALID},
        {"", 0, true, 0, 0, 0},
        {"   ", 0, true, 0, 0, 0},
        {"1-", 0, true, 256, 0, ENTRY_INVALID},
        {"12x", 0, true, 3072, 0, ENTRY_INVALID},
        {"1.5", 7, false, 15000, 7, ENTRY_DECIMAL},
        {"1.123456", 9, false, 11234, 9, ENTRY_DECIMAL},
        {"1\xE9", 0, true, 256, 0, 0},
    };
    for (const Case& c : cases) {
        CUnitValue value;
        // The code is both input and output, so every case parses with a copy of its own.
        int code = c.code;
        const uint16_t flags =
            c.unitWords ? value.Parse(CCharString(c.text), code) : value.ParseNumber(CCharString(c.text), code);
        EXPECT_EQ(flags, c.flags) << c.text;
        EXPECT_EQ(value.m_value, c.value) << c.text;
        EXPECT_EQ(code, c.codeAfter) << c.text;
        EXPECT_EQ(value.m_plain, c.codeAfter >= UNIT_PLAIN ? 1 : 0) << c.text;
    }
}

TEST(UnitValue, GetRoundsHalvesAwayFromZero) {
    struct Case {
        int32_t value;
        int code;
        int32_t whole;
    };
    // With code 0, 256 makes one whole: 384 is 1.5 and gives 2, -384 gives -2, and 383 falls just
    // short and gives 1. Code 9 returns the stored number as it is.
    const Case cases[] = {{384, 0, 2}, {-384, 0, -2}, {383, 0, 1}, {368640 * 3 / 2, 1, 2}, {-5, 9, -5}};
    for (const Case& c : cases) {
        CUnitValue value;
        value.m_value = c.value;
        EXPECT_EQ(value.Get(c.code), c.whole) << c.value << " in code " << c.code;
    }
    CUnitValue set;
    set.Set(3, 7);
    EXPECT_EQ(set.m_value, 300);
    EXPECT_EQ(set.m_plain, 1);
}

TEST(UnitValue, FormatShowsTheCodesDecimals) {
    struct Case {
        int32_t value;
        uint8_t plain;
        int code;
        int decimals;
        const char* text;
        const char* withUnit;
    };
    // The sign survives rounding to zero, so -1 shows as -0.00. With no decimals a half goes down,
    // unlike in Get: 384 is 1.5 and shows 1, while 385 shows 2. A plain value shows two decimals
    // even when none are asked for, and codes 0 and 7 add no unit.
    const Case cases[] = {
        {368640 * 3 / 2, 0, 1, 2, "1.50", "1.50in"}, {7257, 0, 2, 2, "0.05", "0.05cm"},
        {15000, 1, 7, 2, "1.50", "1.50"},           {15000, 1, 7, 0, "1.50", "1.50"},
        {-1, 0, 1, 2, "-0.00", "-0.00in"},          {384, 0, 0, 0, "1", "1"},
        {385, 0, 0, 0, "2", "2"},                    {5120 * 12, 0, 4, 0, "12", "12pt"},
        {368639, 0, 1, 2, "1.00", "1.00in"},
    };
    for (const Case& c : cases) {
        CUnitValue value;
        value.m_value = c.value;
        value.m_plain = c.plain;
        CCharString text;
        EXPECT_STREQ(value.Format(text, c.code, c.decimals).GetString(), c.text) << c.value;
        EXPECT_STREQ(value.FormatWithUnit(text, c.code, c.decimals).GetString(), c.withUnit) << c.value;
    }
}

TEST(UnitValue, SnapToStepAndQuantize) {
    int code = 2;
    CUnitValue step(CCharString(".05"), code);
    struct Case {
        int direction;
        const char* shown;
    };
    // Direction 1 goes to the next step up, -1 to the next one down and 0 to the nearest: 1.23
    // lies 0.02 from 1.25 and 0.03 from 1.20.
    for (const Case& c : {Case{1, "1.25"}, Case{-1, "1.20"}, Case{0, "1.25"}}) {
        int cm = 2;
        CUnitValue value(CCharString("1.23"), cm);
        value.SnapToStep(step, c.direction);
        CCharString text;
        EXPECT_STREQ(value.Format(text, 2, 2).GetString(), c.shown) << c.direction;
    }
    int cm = 2;
    CUnitValue negative(CCharString("-1.23"), cm);
    // Up means towards the larger number, not away from zero, so -1.23 becomes -1.20.
    negative.SnapToStep(step, 1);
    CCharString text;
    EXPECT_STREQ(negative.Format(text, 2, 2).GetString(), "-1.20");

    int inches = 1;
    CUnitValue near(CCharString("1.004"), inches);
    // The result counts hundredths of an inch, 1.004 giving 100, and the stored value is itself
    // rounded to exactly one inch.
    EXPECT_EQ(near.Quantize(2, 1), 100);
    EXPECT_EQ(near.m_value, 368640);
}

TEST(TwipsText, NumberTextsBecomeRoundedTwips) {
    struct Case {
        const char* text;
        int unit;
        int twips;
    };
    // An inch has 1440 twips, a centimetre 567, a pica 240 and a point 20. Two decimals count:
    // 1.239 is read as 1.23, and 1.23 * 1440 = 1771.2 gives 1771. The limit is 22 inches, 31680
    // twips. Blanks, exponents and empty texts are errors, and a leading minus selects the
    // negative error code.
    const Case cases[] = {
        {"3", 1, 4320},           {"0.01", 1, 14},         {"22", 1, 31680},         {"22.01", 1, TWIPS_ERROR},
        {"23", 1, TWIPS_ERROR},   {"-23", 1, TWIPS_NEGATIVE_ERROR},                  {"1.5", 2, 851},
        {"-1.5", 4, -30},         {"12", 3, 2880},         {"1.239", 1, 1771},       {".5", 1, 720},
        {" 2 ", 1, TWIPS_ERROR},  {"x", 1, TWIPS_ERROR},   {"-x", 1, TWIPS_NEGATIVE_ERROR},
        {"", 1, TWIPS_ERROR},     {"1e1", 4, TWIPS_ERROR}, {"-", 1, TWIPS_NEGATIVE_ERROR},
        {"99999999999", 1, TWIPS_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTwips(c.text, c.unit), c.twips) << c.text << " in unit " << c.unit;
}

TEST(TwipsText, TwipsAreWrittenWithTwoDecimals) {
    struct Case {
        int twips;
        int unit;
        const char* text;
    };
    // Results are rounded, so 1439 twips show as 1.00 inch, and -1 loses its sign once it rounds
    // to zero. Unit 7 shows the twips undivided.
    const Case cases[] = {
        {4320, 1, "3.00"}, {850, 2, "1.50"}, {1439, 1, "1.00"}, {-30, 4, "-1.50"},
        {0, 3, "0.00"},    {-1, 1, "0.00"},  {2, 7, "2.00"},    {31680, 1, "22.00"},
    };
    for (const Case& c : cases) {
        CCharString text;
        EXPECT_STREQ(FormatTwips(c.twips, text, c.unit).GetString(), c.text) << c.twips << " in unit " << c.unit;
    }
}

TEST(TwipsText, UnitSuffixesAreFoundAndCut) {
    struct Case {
        const char* text;
        int length;
        int id;
        const char* rest;
    };
    // The text is cut to the given length before its end is examined: 3.00cm with length 3 becomes
    // 3.0, which has no suffix. Unknown letters are removed and counted as inches, as is a missing
    // unit, while digits stay. Both pt and bp mean points, and case does not matter.
    const Case cases[] = {
        {"12.00bp", 7, UNIT_NAME_POINT, "12.00"}, {"4.00CM", 6, UNIT_NAME_CENTIMETRE, "4.00"},
        {"1pc", 3, UNIT_NAME_PICA, "1"},          {"6.00pt", 6, UNIT_NAME_POINT, "6.00"},
        {"3.00in", 6, UNIT_NAME_INCH, "3.00"},    {"3.00", 4, UNIT_NAME_INCH, "3.00"},
        {"3.00xy", 6, UNIT_NAME_INCH, "3.00"},    {"3.00cm", 3, UNIT_NAME_INCH, "3.0"},
    };
    for (const Case& c : cases) {
        CCharString text(c.text);
        EXPECT_EQ(FindUnitSuffix(text, c.length), c.id) << c.text;
        EXPECT_STREQ(text.GetString(), c.rest) << c.text;
    }
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_INCH), "in");
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_PICA), "pc");
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_POINT), "bp");
    EXPECT_STREQ(UnitAbbrevForId(0), "bp");
}

TEST(FrameDefaultsLetters, PlacementAndOptionLettersRoundTrip) {
    struct Case {
        const char* text;
        int flags;
        int kind;
        const char* written;
    };
    // Unknown letters are ignored, and a text with no known letter gets the default ptb. The kind
    // stays -1 unless a letter sets it. Letters are written in a fixed order, so the text may
    // differ from the one parsed.
    const Case cases[] = {
        {"i", 0x00E1, 0, "iptb"}, {"h", 0x0010, -1, "h"},      {"dfi", 0x00E7, 0, "fptb"},
        {"fhwX*", 0x8314, 2, "fhwX*"}, {"", 0x00E0, -1, "ptb"}, {"zq", 0x00E0, -1, "ptb"},
    };
    for (const Case& c : cases) {
        int kind = -1;
        const int flags = ParsePlacementLetters(c.text, &kind);
        EXPECT_EQ(flags, c.flags) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(FormatPlacementLetters(flags), c.written) << c.text;
    }
    EXPECT_EQ(FormatPlacementLetters(PLACE_INLINE), "itbp");
    // The two directions are not exact inverses: 0x1000 alone writes s, but reading s sets 0x3000.
    // In the last check the unknown x is dropped and the rest is put in the fixed order.
    EXPECT_EQ(FormatOptionLetters(0x1000), "s");
    EXPECT_EQ(ParseOptionLetters("s"), 0x3000);
    EXPECT_EQ(FormatOptionLetters(ParseOptionLetters("Dcbmfx")), "fmbcD");
}

} // namespace
