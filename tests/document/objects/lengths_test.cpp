/*
 * Checks how lengths and stretchable glue are read from text, held, added, written back and turned
 * into device units. The text tests follow one path: a parser turns markup into a fixed-point
 * value plus a unit word, the value is compared with one worked out by FixMulDiv, and Written
 * turns it back into markup. Finite absolute lengths are held in points whatever their unit, so
 * the unit matters again only when writing. Glue adds an order to its parts, which decides whether
 * a part is an ordinary length or a share of leftover space. The layout tests use fixtures whose
 * test device and style table give known sizes, so device results can be stated as plain numbers.
 */
#include "lengths.h"

#include "document/objects/dimension.h"
#include "document/objects/dimension_box.h"
#include "document/objects/glue.h"
#include "foundation/fixed_point.h"
#include "support/test_format_state.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Reads from offset 0 over the whole text. The end position is dropped, so tests that care where
// reading stops call ParseString or ParseText instead.
CDimension Read(const char* text) {
    int position = 0;
    return CDimension(text, position, static_cast<int>(std::strlen(text)));
}

// Absolute units are converted to points on reading, while em and ex keep their bare number
// because their size depends on a font. The state records which of the two applies.
TEST(Dimension, ReadsEveryUnitAndWritesItBack) {
    struct Case {
        const char* text;
        uint32_t unitWord;
        int32_t value;
        uint16_t state;
        const char* written;
    };
    // For 1.5cm the number is 1.5 * 65536 = 98304, and 98304 * 7227 / 254 is about 2797020, or
    // 42.68 points. An inch is 72.27 points, hence 7227 / 100. Scaled points are the raw value
    // itself, so 1.9sp loses its fraction and becomes 1.
    const Case cases[] = {
        {"1.5cm", UNIT_CM, FixMulDiv(98304, 7227, 254), DIMENSION_ABSOLUTE, "1.5cm"},
        {"1in", UNIT_IN, FixMulDiv(FIX_ONE, 7227, 100), DIMENSION_ABSOLUTE, "1in"},
        {"-0.25in", UNIT_IN, FixMulDiv(-16384, 7227, 100), DIMENSION_ABSOLUTE, "-0.25in"},
        {"10mm", UNIT_MM, FixMulDiv(Pt(10), 7227, 2540), DIMENSION_ABSOLUTE, "10mm"},
        {"1pc", UNIT_PC, Pt(12), DIMENSION_ABSOLUTE, "1pc"},
        {"0.5pt", UNIT_PT, FIX_ONE / 2, DIMENSION_ABSOLUTE, "0.5pt"},
        {"72bp", UNIT_BP, FixMulDiv(Pt(72), 7227, 7200), DIMENSION_ABSOLUTE, "72bp"},
        {"100sp", UNIT_SP, 100, DIMENSION_ABSOLUTE, "100sp"},
        {"1.9sp", UNIT_SP, 1, DIMENSION_ABSOLUTE, "1sp"},
        {"2cc", UNIT_CC, FixMulDiv(Pt(2), 14856, 1157), DIMENSION_ABSOLUTE, "2cc"},
        {"3dd", UNIT_DD, FixMulDiv(Pt(3), 1238, 1157), DIMENSION_ABSOLUTE, "3dd"},
        {"2em", UNIT_EM, Pt(2), DIMENSION_FONT_RELATIVE, "2em"},
        {"2EM", UNIT_EM, Pt(2), DIMENSION_FONT_RELATIVE, "2em"},
        {"1.5ex", UNIT_EX, FIX_ONE * 3 / 2, DIMENSION_FONT_RELATIVE, "1.5ex"},
        // The prefix is kept in the unit word and changes nothing else.
        {"12truept", UNIT_PT | UNIT_TRUE_FLAG, Pt(12), DIMENSION_ABSOLUTE, "12pt"},
        {"2.5 TRUE cm", UNIT_CM | UNIT_TRUE_FLAG, FixMulDiv(Pt(5) / 2, 7227, 254), DIMENSION_ABSOLUTE, "2.5cm"},
        // Blanks between number and unit are stepped over; an unknown unit reads as points.
        {"3 bp", UNIT_BP, FixMulDiv(Pt(3), 7227, 7200), DIMENSION_ABSOLUTE, "3bp"},
        {"4xy", UNIT_PT, Pt(4), DIMENSION_ABSOLUTE, "4pt"},
        {"4truexy", UNIT_PT, Pt(4), DIMENSION_ABSOLUTE, "4pt"},
    };
    for (const Case& c : cases) {
        const CDimension dimension = Read(c.text);
        // The whole unit word is compared, not just the unit code, so a true flag that was lost or
        // wrongly set shows up here.
        EXPECT_EQ(dimension.GetUnitWord(), c.unitWord) << c.text;
        EXPECT_EQ(dimension.GetValue(), c.value) << c.text;
        EXPECT_EQ(dimension.GetState(), c.state) << c.text;
        EXPECT_EQ(Written(dimension), c.written) << c.text;
    }
    EXPECT_TRUE(Read("12truept").IsTrue());
}

// Rounding happens in the text alone: 3.14159 gives 3.1416, and 16383.99998 carries all the way up
// to 16384. A negative value that rounds to zero is written without its minus sign.
TEST(Dimension, WritesFourDecimalsRoundedWithoutTrailingZeros) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"1.99999pt", "2pt"},      {"0.5pt", "0.5pt"},   {"0.00001pt", "0pt"}, {"-0.00001pt", "0pt"},
        {"3.14159pt", "3.1416pt"}, {"-2.5pt", "-2.5pt"}, {"0pt", "0pt"},       {"16383.99998pt", "16384pt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(Read(c.text)), c.written) << c.text;

    CCharString text;
    // Passing true leaves the unit out and keeps the number in that unit, so the result is 1.5 and
    // not the 42.68 points held inside.
    Read("1.5cm").Format(text, true);
    EXPECT_EQ(text, "1.5");
}

// A bare number other than zero has no meaning as a dimension, so it leaves the object as it was.
// Zero is the exception, since it is the same length in every absolute unit.
TEST(Dimension, NumberWithoutUnitOnlySetsZero) {
    // A new dimension read from "7" stays unset and measures nothing.
    const CDimension seven = Read("7");
    EXPECT_EQ(seven.GetState(), DIMENSION_UNSET);
    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &view);
    EXPECT_EQ(seven.GetDeviceLength(&state), 0);

    CDimension dimension = Read("3pt");
    // The digit is consumed and position 1 returned even though the 3pt already held is kept. The
    // return value therefore does not tell whether the dimension changed.
    EXPECT_EQ(dimension.ParseString("7", 0), 1);
    EXPECT_EQ(dimension.GetValue(), Pt(3));
    EXPECT_EQ(dimension.ParseString("0", 0), 1);
    EXPECT_EQ(dimension.GetUnitCode(), UNIT_PT);
    EXPECT_EQ(dimension.GetValue(), 0);
    EXPECT_EQ(dimension.GetState(), DIMENSION_ABSOLUTE);

    // An empty text, or a start past the end, gives 0pt.
    EXPECT_EQ(Read("").GetState(), DIMENSION_ABSOLUTE);
    EXPECT_EQ(CDimension(CCharString("5pt"), 3).GetState(), DIMENSION_ABSOLUTE);
    EXPECT_EQ(CDimension(CCharString("x 5pt"), 1).GetValue(), Pt(5));
}

// The result is an offset into the whole text, not a count of characters read. In the first case
// reading starts at the blank at offset 1 and ends after the m at offset 6, giving 7. The prefix
// and blanks before the unit count as read.
TEST(Dimension, ReaderMovesPastTheUnit) {
    CDimension dimension;
    EXPECT_EQ(dimension.ParseString("a 1.5cm plus", 1), 7);
    EXPECT_EQ(dimension.ParseString("1truein!", 0), 7);
    EXPECT_EQ(dimension.ParseString("1 ex", 0), 4);
}

// The limit applies to the converted value, not to the number written. 226in is about 16333 points
// and fits, while 300in is 21681 and does not; 1365pc is 16380 points, 1366pc is 16392. In scaled
// points the largest accepted value is 1073741823, one below 16384 * 65536.
TEST(Dimension, LengthTooLargeIsRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"16383.99998pt", true}, {"16384pt", false}, {"-16384pt", false},
        {"20000pt", false},      {"40000pt", false}, {"226in", true},
        {"300in", false},        {"5000mm", true},   {"6000mm", false},
        {"1365pc", true},        {"1366pc", false},  {"1073741823sp", true},
        {"1073741824sp", false}, {"16383em", true},  {"99999999999999999999pt", false},
    };
    for (const Case& c : cases) {
        // Starting from 1pt makes a partial update visible: a refused text must leave both the
        // unit and the value untouched.
        CDimension dimension = Read("1pt");
        int position = 0;
        const int length = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(dimension.ParseText(c.text, position, length), c.accepted) << c.text;
        // The position reaches the end even for a refused length, so a caller can go on with
        // whatever follows it.
        EXPECT_EQ(position, length) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(dimension.GetUnitWord(), UNIT_PT) << c.text;
            EXPECT_EQ(dimension.GetValue(), FIX_ONE) << c.text;
        }
    }
    EXPECT_EQ(Read("16383.99998pt").GetValue(), DIMENSION_MAX);
    // A new dimension whose text is refused stays unset.
    EXPECT_EQ(Read("20000pt").GetState(), DIMENSION_UNSET);

    CDimension dimension;
    // SetInUnit takes a number counted in the given unit and converts it, so 300 inches fail on
    // the same limit as the parser. The true flag does not affect the conversion.
    EXPECT_FALSE(dimension.SetInUnit(UNIT_IN, Pt(300)));
    EXPECT_EQ(dimension.GetValue(), 0);
    EXPECT_TRUE(dimension.SetInUnit(UNIT_IN | UNIT_TRUE_FLAG, Pt(2)));
    EXPECT_EQ(dimension.GetValue(), FixMulDiv(Pt(2), 7227, 100));
    EXPECT_TRUE(dimension.IsTrue());
}

// Starting at every offset, the end included, also covers texts cut in the middle of a sign,
// number, prefix or unit. Only the bounds are checked: the position may not move backwards or
// beyond the given length.
TEST(Dimension, MalformedTextsStayInBounds) {
    const char* texts[] = {"",        "-",  ".", "..5",   "true", "1true", "1.2.3pt", "--5pt",
                           "\t 3 pt", "pt", "+", "1e5pt", "-.",   "9",     "1.",      "truept"};
    for (const char* text : texts) {
        const int length = static_cast<int>(std::strlen(text));
        for (int start = 0; start <= length; ++start) {
            CDimension dimension;
            int position = start;
            dimension.ParseText(text, position, length);
            EXPECT_GE(position, start) << text;
            EXPECT_LE(position, length) << text;
        }
    }
    // The length bounds the reader even when the buffer goes on.
    CDimension dimension;
    int position = 0;
    // With a length of 2 just the digits are visible, so this counts as a number without a unit
    // and the fresh dimension stays at zero.
    dimension.ParseText("12pt", position, 2);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(dimension.GetUnitCode(), UNIT_PT);
    EXPECT_EQ(dimension.GetValue(), 0);
}

// The size includes the terminating zero. The number may be cut short, as "1." in 3 bytes, but the
// unit is written whole or left out: 6 bytes still give 1.5, and the unit appears from 7.
TEST(Dimension, FormatToBufferNeverWritesPastTheBuffer) {
    const CDimension dimension = Read("1.5cm");
    struct Case {
        int size;
        const char* text;
    };
    const Case cases[] = {{1, ""}, {3, "1."}, {4, "1.5"}, {6, "1.5"}, {7, "1.5cm"}, {32, "1.5cm"}};
    for (const Case& c : cases) {
        char buffer[40];
        // The filler shows any write beyond the stated size. The array is larger than the biggest
        // size tested, so buffer[c.size] is always a valid element to look at.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(dimension.FormatToBuffer(buffer, c.size, false), static_cast<int>(std::strlen(c.text))) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.size;
    }
    char buffer[8] = "#######";
    // With size 0 there is no room even for the terminating zero, so the buffer must stay as it
    // was.
    EXPECT_EQ(dimension.FormatToBuffer(buffer, 0, false), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(dimension.FormatToBuffer(buffer, 8, true), 3);
    EXPECT_STREQ(buffer, "1.5");
}

// Members are built in the order they are declared, and m_state is constructed from the other
// three. It must therefore stay last.
class DimensionLayout : public ::testing::Test {
protected:
    DimensionLayout() : m_state(m_device, m_styles, &m_view) {}

    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

// 1.5cm is about 42.679 points, which at 100 units each rounds to 4268. A missing state gives 0,
// and so does an unset dimension even when it holds a value.
TEST_F(DimensionLayout, DeviceLengths) {
    // The test device has 100 units to the point; em and ex come from the widths of "m" (833) and "x" (528).
    EXPECT_EQ(Read("1.5cm").GetDeviceLength(&m_state), 4268);
    EXPECT_EQ(Read("12truept").GetDeviceLength(&m_state), 1200);
    EXPECT_EQ(Read("2em").GetDeviceLength(&m_state), 2 * 833);
    EXPECT_EQ(Read("2EM").GetPlainDeviceLength(&m_state), 2 * 833);
    EXPECT_EQ(Read("1ex").GetDeviceLength(&m_state), 528);
    EXPECT_EQ(Read("1.5cm").GetDeviceLength(nullptr), 0);
    EXPECT_EQ(CDimension(UNIT_PT, Pt(2), DIMENSION_UNSET).GetDeviceLength(&m_state), 0);

    // The way back starts from the rounded device length: 4268 units are 42.68 points, slightly
    // more than 1.5cm. The unit given does not scale the value; it only selects how it is written,
    // and four decimals hide the difference.
    const CDimension fromDevice(4268, UNIT_CM, m_state);
    EXPECT_EQ(fromDevice.GetUnitWord(), UNIT_CM);
    EXPECT_EQ(fromDevice.GetState(), DIMENSION_ABSOLUTE);
    EXPECT_EQ(fromDevice.GetValue(), FixMulDiv(4268, FIX_ONE, 100));
    EXPECT_EQ(Written(fromDevice), "1.5cm");
}

// The text lists width, height and depth, but CBox is filled as height, depth, width. Thus 2in
// gives 14454, 0.5in gives 3613 and 1in gives 7227.
TEST_F(DimensionLayout, BoxFromCommaText) {
    const CDimensionBox box(CCharString("1in,2in,0.5in"));
    EXPECT_EQ(box.width.GetValue(), FixMulDiv(FIX_ONE, 7227, 100));
    EXPECT_EQ(box.height.GetValue(), FixMulDiv(Pt(2), 7227, 100));
    EXPECT_EQ(box.depth.GetValue(), FixMulDiv(FIX_ONE / 2, 7227, 100));
    EXPECT_EQ(box.GetBox(&m_state), (CBox{14454, 3613, 7227}));

    // Height and depth take the width's unit without changing their values.
    const CDimensionBox mixed(CCharString("1in"), CCharString("72.27pt"), CCharString("1truecm"));
    // The full unit word is replaced, so the true prefix of the depth is gone as well. 72.27pt is
    // exactly one inch and is now written that way.
    EXPECT_EQ(mixed.height.GetUnitWord(), UNIT_IN);
    EXPECT_EQ(mixed.depth.GetUnitWord(), UNIT_IN);
    EXPECT_EQ(Written(mixed.height), "1in");
    EXPECT_EQ(mixed.depth.GetValue(), FixMulDiv(FIX_ONE, 7227, 254));

    // Missing parts are 0pt.
    const CDimensionBox partial(CCharString("3pt"));
    EXPECT_EQ(partial.height.GetValue(), 0);
    EXPECT_EQ(partial.depth.GetState(), DIMENSION_ABSOLUTE);
    EXPECT_EQ(partial.GetBox(&m_state), (CBox{0, 0, 300}));
}

// The three numbers are counted in the given unit, not in points: a width of 1 becomes 1cm, about
// 28.45 points or 2845 device units.
TEST_F(DimensionLayout, BoxFromValues) {
    const CDimensionBox box(Pt(1), Pt(2), FIX_ONE / 2, UNIT_CM);
    EXPECT_EQ(box.depth.GetUnitWord(), UNIT_CM);
    EXPECT_EQ(Written(box.height), "2cm");
    EXPECT_EQ(box.GetBox(&m_state).width, 2845);
}

// Changing the unit keeps the length and alters just its written form, so 1cm turns into 10mm. The
// result is false when the unit was already the one asked for.
TEST(DimensionUnit, SetUnitTellsWhetherItChanged) {
    CDimension dimension = Read("1cm");
    EXPECT_FALSE(dimension.SetUnit(UNIT_CM));
    EXPECT_TRUE(dimension.SetUnit(UNIT_MM));
    EXPECT_EQ(Written(dimension), "10mm");
}

// What one glue component should hold after reading. Finite units have order 0, and fil, fill and
// filll have 1, 2 and 3.
struct Part {
    uint32_t unit;
    int32_t value;
    int16_t order;
};

// The source text is passed along as the failure message, so a failing row of the table can be
// found.
void ExpectPart(const CGlueComponent& component, const Part& part, const char* text) {
    EXPECT_EQ(component.GetUnitWord(), part.unit) << text;
    EXPECT_EQ(component.GetValue(), part.value) << text;
    EXPECT_EQ(component.GetOrder(), part.order) << text;
}

// A leading infinite length goes to the stretch part and leaves the natural length at zero, as
// 2fil shows. Plus and minus may come in either order, but the writer puts plus first and leaves
// out parts that are zero.
TEST(Glue, ReadsNaturalStretchAndShrink) {
    struct Case {
        const char* text;
        Part natural;
        Part stretch;
        Part shrink;
        int end;
        const char* written;
    };
    const Part zero = {UNIT_PT, 0, 0};
    // The end offsets show what was consumed. In 7Pt and 2fi the letters are not taken as a unit,
    // so reading stops after the digit and points are assumed. A keyword with no number after it
    // is still consumed, so "1pt plus" ends at 8. Fractions of sp go down, not towards zero: 1.5
    // becomes 1 and -1.5 becomes -2.
    const Case cases[] = {
        {"1cm plus 2fill minus 3pt",
         {UNIT_CM, FixMulDiv(FIX_ONE, 7227, 254), 0},
         {UNIT_FILL, Pt(2), 2},
         {UNIT_PT, Pt(3), 0},
         24,
         "1cm plus 2fill minus 3pt"},
        {"2fil", zero, {UNIT_FIL, Pt(2), 1}, zero, 4, "0pt plus 2fil"},
        {"5pt plus 1filll", {UNIT_PT, Pt(5), 0}, {UNIT_FILLL, Pt(1), 3}, zero, 15, "5pt plus 1filll"},
        // A number alone reads as points.
        {"3 plus 1fil", {UNIT_PT, Pt(3), 0}, {UNIT_FIL, Pt(1), 1}, zero, 11, "3pt plus 1fil"},
        {"4pt minus 1pt", {UNIT_PT, Pt(4), 0}, zero, {UNIT_PT, Pt(1), 0}, 13, "4pt minus 1pt"},
        {"1pt minus 2pt plus 3pt",
         {UNIT_PT, Pt(1), 0},
         {UNIT_PT, Pt(3), 0},
         {UNIT_PT, Pt(2), 0},
         22,
         "1pt plus 3pt minus 2pt"},
        // The keywords and the rest of a unit are read without regard to case; a unit's first letter is not.
        {"1pt PLUS 2pT MiNuS 1fILL",
         {UNIT_PT, Pt(1), 0},
         {UNIT_PT, Pt(2), 0},
         {UNIT_FILL, Pt(1), 2},
         24,
         "1pt plus 2pt minus 1fill"},
        {"7Pt", {UNIT_PT, Pt(7), 0}, zero, zero, 1, "7pt"},
        {"2fi", {UNIT_PT, Pt(2), 0}, zero, zero, 1, "2pt"},
        // The prefix is skipped and not kept.
        {"12truept", {UNIT_PT, Pt(12), 0}, zero, zero, 8, "12pt"},
        {"1.5sp", {UNIT_SP, 1, 0}, zero, zero, 5, "1sp"},
        {"-1.5sp", {UNIT_SP, -2, 0}, zero, zero, 6, "-2sp"},
        {"1pc plus 1em", {UNIT_PC, Pt(12), 0}, {UNIT_EM, Pt(1), 0}, zero, 12, "1pc plus 1em"},
        // Reading stops after the last part read.
        {"6pt and more", {UNIT_PT, Pt(6), 0}, zero, zero, 3, "6pt"},
        {"1pt plus", {UNIT_PT, Pt(1), 0}, zero, zero, 8, "1pt"},
        {"  \t2pt", {UNIT_PT, Pt(2), 0}, zero, zero, 6, "2pt"},
    };
    for (const Case& c : cases) {
        CGlue glue;
        EXPECT_EQ(glue.Parse(c.text, 0), c.end) << c.text;
        ExpectPart(glue.natural, c.natural, c.text);
        ExpectPart(glue.stretch, c.stretch, c.text);
        ExpectPart(glue.shrink, c.shrink, c.text);
        EXPECT_EQ(Written(glue), c.written) << c.text;
    }
}

// These texts are already in the writer's own form, with lower case, single blanks and plus before
// minus, so reading and writing must give back the same characters.
TEST(Glue, RoundTripsItsText) {
    for (const char* text : {"1cm plus 2fill minus 3pt", "0.5em plus 1fil", "12pt minus 1.25pt", "-3bp plus 2dd"}) {
        CGlue glue;
        glue.Parse(text, 0);
        EXPECT_EQ(Written(glue), text);
    }
    // The writer appends.
    CGlue glue(UNIT_PT, Pt(2));
    // The string starts with content to show that Format does not clear it; callers who want only
    // the glue must empty it first.
    CCharString text("skip ");
    glue.Format(text, false);
    EXPECT_EQ(text, "skip 2pt");
    text.Empty();
    glue.Format(text, true);
    EXPECT_EQ(text, "2");
}

// One oversized part does not stop the reading. The stretch of 20000pt is dropped and stays 0, the
// shrink after it is still stored, and the false result reports that something was refused.
TEST(Glue, PartTooLargeIsRefused) {
    CGlue glue;
    int position = 0;
    const char* text = "1pt plus 20000pt minus 2pt";
    EXPECT_FALSE(glue.ParseText(text, position, static_cast<int>(std::strlen(text))));
    EXPECT_EQ(position, static_cast<int>(std::strlen(text)));
    EXPECT_EQ(glue.natural.GetValue(), Pt(1));
    EXPECT_EQ(glue.stretch.GetValue(), 0);
    EXPECT_EQ(glue.shrink.GetValue(), Pt(2));

    position = 0;
    EXPECT_TRUE(glue.ParseText("3pt plus 16383fil", position, 17));
    // The assignment yields position itself, so it is reset to 0 and still passed by reference.
    // Infinite units have the same numeric limit as points: 16383fil fits and 16384fil does not.
    EXPECT_FALSE(glue.ParseText("16384fil", position = 0, 8));
    EXPECT_FALSE(glue.SetLength(UNIT_IN, Pt(300)));
    EXPECT_FALSE(glue.SetLength(UNIT_FIL, Pt(20000)));
    CGlueComponent component;
    // 600cm is about 17072 points, above the limit, so the component keeps its zero.
    EXPECT_FALSE(component.SetValue(UNIT_CM, Pt(600), true, 0));
    EXPECT_EQ(component.GetValue(), 0);
}

// Repeated or lone keywords, bare units and signs without digits are tried from every offset,
// because the glue reader looks ahead for keywords as well as numbers.
TEST(Glue, MalformedTextsStayInBounds) {
    const char* texts[] = {"",
                           "plus",
                           "minus",
                           "1plus",
                           "plus plus minus",
                           "1pt plu",
                           "1pt minus -",
                           "f",
                           "fil",
                           "true",
                           "2 true",
                           "- . -",
                           "1pt plus 2pt plus 3pt minus 1pt minus 2pt"};
    for (const char* text : texts) {
        const int length = static_cast<int>(std::strlen(text));
        for (int start = 0; start <= length; ++start) {
            CGlue glue;
            int position = start;
            glue.ParseText(text, position, length);
            EXPECT_GE(position, start) << text;
            EXPECT_LE(position, length) << text;
        }
    }
}

// The higher order wins outright and the lower one is ignored, whichever side it is on. 3pt plus
// 2fil gives 2fil, and adding 3pt again to 4fil changes nothing. Values are summed only when the
// orders match.
TEST(GlueComponent, AddsByOrder) {
    const CGlueComponent points(UNIT_PT, Pt(3), DIMENSION_ABSOLUTE, 0);
    const CGlueComponent fil(UNIT_FIL, Pt(2), DIMENSION_ABSOLUTE, 1);

    CGlueComponent sum = points;
    sum.Add(fil);
    EXPECT_EQ(sum.GetOrder(), 1);
    EXPECT_EQ(sum.GetValue(), Pt(2));
    // The unit word stays until SetOrder makes it follow.
    EXPECT_EQ(sum.GetUnitCode(), UNIT_PT);
    sum.SetOrder(sum.GetOrder());
    EXPECT_EQ(sum.GetUnitCode(), UNIT_FIL);

    sum.Add(fil);
    EXPECT_EQ(sum.GetValue(), Pt(4));
    sum.Add(points);
    EXPECT_EQ(sum.GetValue(), Pt(4));
    EXPECT_EQ(sum.GetOrder(), 1);

    // Equal orders keep the smaller state, and the sum stays within the largest length.
    CGlueComponent unset(UNIT_PT, Pt(1), DIMENSION_UNSET, 0);
    unset.Add(points);
    EXPECT_EQ(unset.GetValue(), Pt(4));
    EXPECT_EQ(unset.GetState(), DIMENSION_UNSET);
    CGlueComponent large(UNIT_PT, DIMENSION_MAX, DIMENSION_ABSOLUTE, 0);
    // Adding a component to itself must read the operand before overwriting it. Twice
    // DIMENSION_MAX is 2147483646, which still fits 32 bits, but the sum is held at DIMENSION_MAX.
    large.Add(large);
    EXPECT_EQ(large.GetValue(), DIMENSION_MAX);
    CGlueComponent negative(UNIT_PT, -DIMENSION_MAX, DIMENSION_ABSOLUTE, 0);
    negative.Add(negative);
    EXPECT_EQ(negative.GetValue(), -DIMENSION_MAX);
}

// Orders 1 to 3 select fil, fill and filll, and the others tried here select points. The order is
// stored as given, even 7, and the true flag survives each change.
TEST(GlueComponent, SetOrderChoosesTheUnit) {
    CGlueComponent component(UNIT_PT | UNIT_TRUE_FLAG, Pt(1), DIMENSION_ABSOLUTE, 0);
    const struct {
        int16_t order;
        uint32_t unit;
    } cases[] = {{2, UNIT_FILL}, {3, UNIT_FILLL}, {1, UNIT_FIL}, {0, UNIT_PT}, {7, UNIT_PT}};
    for (const auto& c : cases) {
        component.SetOrder(c.order);
        EXPECT_EQ(component.GetOrder(), c.order);
        EXPECT_EQ(component.GetUnitCode(), c.unit);
        EXPECT_TRUE(component.IsTrue());
    }
}

TEST(GlueComponent, SettersAndConstructors) {
    CGlueComponent component;
    // The third argument decides where the order comes from. With true it follows the unit, so
    // fill gives 2 and cm gives 0 despite the 3 passed in; with false the last argument is taken,
    // so fill ends up with order 1.
    EXPECT_TRUE(component.SetValue(UNIT_FILL, Pt(3), true, 0));
    EXPECT_EQ(component.GetOrder(), 2);
    EXPECT_TRUE(component.SetValue(UNIT_FILL, Pt(3), false, 1));
    EXPECT_EQ(component.GetOrder(), 1);
    EXPECT_TRUE(component.SetValue(UNIT_CM, Pt(1), true, 3));
    EXPECT_EQ(component.GetOrder(), 0);
    EXPECT_EQ(component.GetValue(), FixMulDiv(FIX_ONE, 7227, 254));

    // AssignLength keeps the order; assignment copies it.
    const CGlueComponent fil(UNIT_FIL, Pt(1), DIMENSION_ABSOLUTE, 1);
    component.AssignLength(fil);
    EXPECT_EQ(component.GetUnitCode(), UNIT_FIL);
    EXPECT_EQ(component.GetOrder(), 0);
    component = fil;
    EXPECT_EQ(component.GetOrder(), 1);
    component.Clear();
    EXPECT_EQ(component.GetUnitCode(), UNIT_PT);
    EXPECT_EQ(component.GetValue(), 0);
    EXPECT_EQ(component.GetOrder(), 0);

    // The unit decides which part receives the length: infinite units go to the stretch, finite
    // ones to the natural length.
    const CGlue infinite(UNIT_FILL, Pt(2));
    EXPECT_EQ(infinite.natural.GetValue(), 0);
    EXPECT_EQ(infinite.stretch.GetUnitCode(), UNIT_FILL);
    EXPECT_EQ(infinite.stretch.GetOrder(), 2);
    const CGlue finite(UNIT_PC, Pt(1));
    EXPECT_EQ(finite.natural.GetValue(), Pt(12));
    EXPECT_EQ(finite.stretch.GetValue(), 0);

    CGlue glue;
    glue.Parse("1pt plus 2pt", 0);
    // SetLength replaces the glue's length instead of adding to it. The natural 1pt is cleared
    // when an infinite unit is set, and the old stretch of 2pt is overwritten.
    EXPECT_TRUE(glue.SetLength(UNIT_FIL, Pt(1)));
    EXPECT_EQ(glue.natural.GetValue(), 0);
    EXPECT_EQ(glue.stretch.GetOrder(), 1);

    EXPECT_EQ(glue.ParseLength("3fill", 0), 5);
    EXPECT_EQ(glue.natural.GetValue(), 0);
    EXPECT_EQ(glue.stretch.GetUnitCode(), UNIT_FILL);
    EXPECT_EQ(glue.stretch.GetValue(), Pt(3));
    EXPECT_EQ(glue.ParseLength("x 4pt", 1), 5);
    EXPECT_EQ(glue.natural.GetValue(), Pt(4));
}

// Each part follows the order rule on its own. The natural lengths add to 3pt, 1fil beats 3pt in
// the stretch, and 1fill beats 1pt in the shrink. The shrink is written as 1pt because adding
// takes over the value and order but leaves the unit word alone.
TEST(GlueComponent, AddsGluePartByPart) {
    CGlue glue;
    glue.Parse("1pt plus 1fil minus 1pt", 0);
    CGlue other;
    other.Parse("2pt plus 3pt minus 1fill", 0);
    glue += other;
    EXPECT_EQ(Written(glue), "3pt plus 1fil minus 1pt");
    EXPECT_EQ(glue.shrink.GetOrder(), 2);
    EXPECT_EQ(glue.shrink.GetValue(), Pt(1));
}

// The unit text comes from the unit word, not from the order, which is 0 in all three cases. The
// number is written unconverted.
TEST(GlueComponent, WritesItsUnits) {
    struct Case {
        uint32_t unit;
        const char* written;
    };
    for (const Case& c : {Case{UNIT_FIL, "2fil"}, Case{UNIT_FILLL, "2filll"}, Case{14, "2sp"}}) {
        const CGlueComponent component(c.unit, Pt(2), DIMENSION_ABSOLUTE, 0);
        CCharString text;
        component.Format(text, false);
        EXPECT_EQ(text, c.written);
    }
    // A plain dimension has no text for the infinite units.
    CCharString text;
    CDimension(UNIT_FILL, Pt(2), DIMENSION_ABSOLUTE).Format(text, false);
    EXPECT_EQ(text, "2");

    const CGlueComponent fill(UNIT_FILL, Pt(2), DIMENSION_ABSOLUTE, 2);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Here the unit itself may be cut: 4 bytes hold "2fi" and the terminating zero. A plain
    // dimension would leave out a unit that does not fit.
    EXPECT_EQ(fill.FormatToBuffer(buffer, 4, false), 3);
    EXPECT_STREQ(buffer, "2fi");
    EXPECT_EQ(buffer[4], '#');
    EXPECT_EQ(fill.FormatToBuffer(buffer, 8, true), 1);
    EXPECT_STREQ(buffer, "2");
    EXPECT_EQ(fill.FormatToBuffer(buffer, 0, false), 0);
}

// The state is built from the device, the styles and the view, so it is declared after them.
class GlueLayout : public ::testing::Test {
protected:
    GlueLayout() : m_state(m_device, m_styles, &m_view) {}

    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

// A share is the amount times the component's value over the total's, here 1000 * 1 / 4 = 250. It
// is 0 unless both have the same order, and also for a missing or zero total, which avoids a
// division by zero.
TEST_F(GlueLayout, SharesAndLengths) {
    const CGlueComponent one(UNIT_FIL, Pt(1), DIMENSION_ABSOLUTE, 1);
    const CGlueComponent total(UNIT_FIL, Pt(4), DIMENSION_ABSOLUTE, 1);
    const CGlueComponent otherOrder(UNIT_FILL, Pt(4), DIMENSION_ABSOLUTE, 2);
    const CGlueComponent empty(UNIT_FIL, 0, DIMENSION_ABSOLUTE, 1);
    EXPECT_EQ(one.ShareOf(&total, 1000), 250);
    EXPECT_EQ(one.ShareOf(&otherOrder, 1000), 0);
    EXPECT_EQ(one.ShareOf(&empty, 1000), 0);
    EXPECT_EQ(one.ShareOf(nullptr, 1000), 0);

    const int32_t amount = 1000;
    // ResolveLength chooses by order: an infinite component needs both a total and an amount to
    // get its share, while a finite one is measured directly and ignores them. This is why 3pt
    // gives 300 beside a fil total, and 1em gives 833 with both pointers null.
    EXPECT_EQ(one.ResolveLength(&m_state, &total, &amount), 250);
    EXPECT_EQ(one.ResolveShare(&m_state, &total, &amount), 250);
    EXPECT_EQ(one.ResolveLength(&m_state, &total, nullptr), 0);
    EXPECT_EQ(one.ResolveLength(&m_state, nullptr, &amount), 0);
    // An infinite component measures as if finite only through the plain length.
    EXPECT_EQ(one.GetPlainDeviceLength(&m_state), 100);

    const CGlueComponent finite(UNIT_PT, Pt(3), DIMENSION_ABSOLUTE, 0);
    EXPECT_EQ(finite.ResolveLength(&m_state, &total, &amount), 300);
    EXPECT_EQ(finite.ResolveLength(nullptr, &total, &amount), 0);
    const CGlueComponent ems(UNIT_EM, Pt(1), DIMENSION_FONT_RELATIVE, 0);
    EXPECT_EQ(ems.ResolveLength(&m_state, nullptr, nullptr), 833);
}

// A finite unit turns the device length back into points, so 250 units become 2.5. A device length
// says nothing about an infinite unit, so the value is set to one whatever was passed, and the
// unit 14 is treated alike.
TEST_F(GlueLayout, FromDeviceValues) {
    CGlueComponent component;
    component.SetFromDeviceValue(250, UNIT_PT | UNIT_TRUE_FLAG, m_state);
    EXPECT_EQ(component.GetValue(), FixMulDiv(250, FIX_ONE, 100));
    EXPECT_TRUE(component.IsTrue());
    component.SetFromDeviceValue(250, UNIT_FILL, m_state);
    EXPECT_EQ(component.GetValue(), FIX_ONE);
    component.SetFromDeviceValue(999, 14, m_state);
    EXPECT_EQ(component.GetUnitWord(), 14u);
    EXPECT_EQ(component.GetValue(), FIX_ONE);

    CGlue glue;
    glue.SetFromDeviceValue(300, UNIT_PT, m_state);
    EXPECT_EQ(glue.natural.GetValue(), Pt(3));
    // With fil the 300 units are not kept: the natural length is reset to zero and the stretch
    // becomes 1fil.
    glue.SetFromDeviceValue(300, UNIT_FIL, m_state);
    EXPECT_EQ(glue.natural.GetValue(), 0);
    EXPECT_EQ(glue.stretch.GetUnitCode(), UNIT_FIL);
    EXPECT_EQ(glue.stretch.GetValue(), FIX_ONE);
}

} // namespace
