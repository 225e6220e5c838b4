/*
 * Measures text from constant tables and notes drawing and window requests down as CDrawCall
 * entries instead of painting them. A font is only a packed face and size. Measurements start in
 * DesignBox, which maps private codes to ordinary characters and gives 10pt values, pass through
 * GlyphBox, which scales them, and are joined into runs by MeasureUnits. Drawing methods go
 * through Record, window methods through RecordWindow, which adds the view. Display flags, face,
 * style and mark count persist between calls and show up in later records or answers.
 */
#include "support/test_output_device.h"

#include "foundation/char_string.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace {

// The point size the tables below are drawn up for, and also the size assumed for a font handle
// whose size bits are 0.
constexpr int kDesignSize = 10;

// Font parameters 0-48 of the 10pt font in hundredths of a point, from Latin Modern Math (its MATH table and glyphs,
// 1000 units to the em) and the TeX font parameters of Latin Modern's 10pt math fonts (lmsy10, lmex10: TeX's sigma
// and xi values), with plain TeX's settings where TeX takes a length from no font:
//
//   n   value  role here                        source
//   0   140    numerator clearance, display     FractionNumDisplayStyleGapMin 120 + half the rule 20 (3θ + θ/2)
//   1    60    numerator clearance              FractionNumeratorGapMin 40 + half the rule 20 (θ + θ/2)
//   2   140    denominator clearance, display   FractionDenomDisplayStyleGapMin 120 + 20
//   3    60    denominator clearance            FractionDenominatorGapMin 40 + 20
//   4   413    least superscript raise, display sup1 (σ13 0.412892)
//   5   363    least superscript raise          sup2 (σ14 0.362892) = SuperscriptShiftUp
//   6   289    (cramped superscript raise)      sup3 (σ15 0.288889) = SuperscriptShiftUpCramped
//   7   150    least subscript drop             sub1 (σ16 0.15)
//   8   247    least drop beside a superscript  sub2 (σ17 0.247217) = SubscriptShiftDown
//   9   386    superscript drop                 sup_drop (σ18 0.386108)
//  10    50    subscript drop                   sub_drop (σ19 0.05)
//  11    50    script space                     \scriptspace 0.5pt
//  12   250    axis height                      axis_height (σ22 0.25) = AxisHeight
//  13    40    rule thickness                   default_rule_thickness (ξ8 0.04) = FractionRuleThickness
//  14   111    upper limit gap                  big_op_spacing1 (ξ9 0.111112)
//  15   167    lower limit gap                  big_op_spacing2 (ξ10 0.166667) = LowerLimitGapMin
//  16   200    upper limit baseline rise        big_op_spacing3 (ξ11 0.2)
//  17   600    lower limit baseline drop        big_op_spacing4 (ξ12 0.6) = LowerLimitBaselineDropMin
//  18   100    extra space beyond limits        big_op_spacing5 (ξ13 0.1)
//  19   806    ascent                           hhea ascender
//  20   194    descent; frame gap               hhea descender
//  21     0    overhang                         (upright glyphs)
//  22   500    half of ascent + descent
//  23    62    a sixteenth of ascent + descent  (1000 / 16, truncated)
//  24   833    width of "m"
//  25   611    width of U+00B6
//  26   332    width of a space
//  27   333    width of "-"
//  28   332    interword space; frame margin    width of a space
//  29   278    width of "."
//  30   167    thin math space                  3mu (quad 1000 / 18 × 3)
//  31   222    medium math space                4mu
//  32   278    thick math space                 5mu
//  33   917    width of "M"
//  34    69    a quarter of the width of "i"    (278 / 4, truncated)
//  35   120    fraction side margin             \nulldelimiterspace 1.2pt
//  36   833    width of "m"
//  37   431    height of "x"
//  38   102    half the depth of "y"            (205 / 2, truncated)
//  39   139    half the width of "i"
//  40   833    reference width                  width of "m"
//  41   205    extra depth below a radicand     depth of "y"
//  42   139    right margin of a radical        half the width of "i"
//  43    69    gap between radical parts        a quarter of the width of "i"
//  44   431    x-height                         x_height (σ5 0.430555) = height of "x"
//  45   677    numerator shift, display         num1 (σ8 0.676508) = FractionNumeratorDisplayStyleShiftUp
//  46   394    numerator shift                  num2 (σ9 0.393732) = FractionNumeratorShiftUp
//  47   686    denominator shift, display       denom1 (σ11 0.685951) = FractionDenominatorDisplayStyleShiftDown
//  48   345    denominator shift                denom2 (σ12 0.344841) = FractionDenominatorShiftDown
//
// A font of another size scales every value by size / 10, rounded to the nearest unit.
constexpr int32_t kFontParams[49] = {
    140, 60,  140, 60,  413, 363, 289, 150, 247, 386, 50,  50,  250, 40,  111, 167, 200,
    600, 100, 806, 194, 0,   500, 62,  833, 611, 332, 333, 332, 278, 167, 222, 278, 917,
    69,  120, 833, 431, 102, 139, 833, 205, 139, 69,  431, 677, 394, 686, 345,
};

// Height and depth are both counted away from the baseline, so a descender has a positive depth.
// The order of the entries does not matter as long as a code appears once; with duplicates the
// first one counts.
struct Glyph {
    char16_t code;
    int32_t height;
    int32_t depth;
    int32_t width;
};

// Latin Modern Math's upright glyphs at 10pt: ink height, ink depth and advance width in hundredths of a point.
constexpr Glyph kGlyphs[] = {
    {0x0020, 0, 0, 332},     {0x0021, 716, 0, 278},   {0x0022, 705, 0, 374},    {0x0023, 694, 194, 833},
    {0x0024, 750, 56, 500},  {0x0025, 750, 56, 833},  {0x0026, 716, 22, 778},   {0x0027, 705, 0, 278},
    {0x0028, 748, 248, 389}, {0x0029, 748, 248, 389}, {0x002A, 750, 0, 500},    {0x002B, 583, 83, 778},
    {0x002C, 106, 193, 278}, {0x002D, 245, 0, 333},   {0x002E, 106, 0, 278},    {0x002F, 750, 250, 500},
    {0x0030, 666, 22, 500},  {0x0031, 666, 0, 500},   {0x0032, 666, 0, 500},    {0x0033, 666, 22, 500},
    {0x0034, 677, 0, 500},   {0x0035, 666, 22, 500},  {0x0036, 666, 22, 500},   {0x0037, 676, 22, 500},
    {0x0038, 666, 22, 500},  {0x0039, 666, 22, 500},  {0x003A, 431, 0, 278},    {0x003B, 431, 193, 278},
    {0x003C, 547, 47, 778},  {0x003D, 367, 0, 778},   {0x003E, 547, 47, 778},   {0x003F, 705, 0, 472},
    {0x0040, 705, 11, 778},  {0x0041, 716, 0, 750},   {0x0042, 683, 0, 708},    {0x0043, 705, 22, 722},
    {0x0044, 683, 0, 764},   {0x0045, 680, 0, 681},   {0x0046, 680, 0, 653},    {0x0047, 705, 22, 785},
    {0x0048, 683, 0, 750},   {0x0049, 683, 0, 361},   {0x004A, 683, 22, 514},   {0x004B, 683, 0, 778},
    {0x004C, 683, 0, 625},   {0x004D, 683, 0, 917},   {0x004E, 683, 0, 750},    {0x004F, 705, 22, 778},
    {0x0050, 683, 0, 681},   {0x0051, 705, 194, 778}, {0x0052, 683, 22, 736},   {0x0053, 705, 22, 556},
    {0x0054, 677, 0, 722},   {0x0055, 683, 22, 750},  {0x0056, 683, 22, 750},   {0x0057, 683, 22, 1028},
    {0x0058, 683, 0, 750},   {0x0059, 683, 0, 750},   {0x005A, 683, 0, 611},    {0x005B, 750, 250, 278},
    {0x005C, 750, 250, 500}, {0x005D, 750, 250, 278}, {0x005E, 744, 0, 556},    {0x005F, 0, 140, 333},
    {0x0060, 698, 0, 500},   {0x0061, 448, 11, 500},  {0x0062, 694, 11, 556},   {0x0063, 448, 11, 444},
    {0x0064, 694, 11, 556},  {0x0065, 448, 11, 444},  {0x0066, 705, 0, 306},    {0x0067, 453, 206, 500},
    {0x0068, 694, 0, 556},   {0x0069, 657, 0, 278},   {0x006A, 657, 205, 306},  {0x006B, 694, 0, 528},
    {0x006C, 694, 0, 278},   {0x006D, 442, 0, 833},   {0x006E, 442, 0, 556},    {0x006F, 448, 11, 500},
    {0x0070, 442, 194, 556}, {0x0071, 442, 194, 528}, {0x0072, 442, 0, 392},    {0x0073, 448, 11, 394},
    {0x0074, 615, 11, 389},  {0x0075, 442, 11, 556},  {0x0076, 431, 11, 528},   {0x0077, 431, 11, 722},
    {0x0078, 431, 0, 528},   {0x0079, 431, 205, 528}, {0x007A, 431, 0, 444},    {0x007B, 750, 250, 500},
    {0x007C, 750, 250, 278}, {0x007D, 750, 250, 500}, {0x007E, 307, 0, 556},    {0x00B6, 694, 194, 611},
    {0x00B1, 583, 84, 778},  {0x00D7, 491, 0, 778},   {0x00B7, 303, 0, 278},    {0x2212, 270, 0, 778},
    {0x2032, 748, 0, 311},   {0x2026, 106, 0, 837},   {0x221E, 442, 11, 1000},  {0x2264, 631, 119, 778},
    {0x2265, 631, 119, 778}, {0x2260, 730, 230, 778}, {0x2192, 510, 10, 1000},  {0x2208, 543, 43, 667},
    {0x03B1, 442, 11, 641},  {0x03B2, 706, 194, 558}, {0x03B3, 442, 215, 586},  {0x03B4, 712, 11, 474},
    {0x03C0, 431, 11, 586},  {0x03B8, 705, 11, 488},  {0x2211, 750, 250, 1056}, {0x220F, 750, 250, 944},
    {0x222B, 805, 306, 665}, {0x221A, 40, 960, 833},  {0x2010, 245, 0, 333},    {0x21B5, 650, 150, 650},
    {0x27E8, 750, 250, 389}, {0x27E9, 750, 250, 389}, {0x230A, 750, 250, 444},  {0x230B, 750, 250, 444},
    {0x2308, 750, 250, 444}, {0x2309, 750, 250, 444}, {0x2016, 750, 250, 398},  {0x2195, 757, 257, 500},
    {0x21D5, 728, 228, 611}, {0x2191, 679, 203, 500}, {0x21D1, 676, 203, 611},  {0x2193, 703, 179, 500},
    {0x21D3, 703, 176, 611}, {0x02C6, 692, 0, 500},

};

// Stands in for a character without an entry in kGlyphs: 7pt high and 5pt wide at 10pt, with
// nothing below the baseline.
constexpr CBox kDefaultGlyph = {700, 0, 500};

// The ranges include both ends. The null delimiter lies inside the delimiter range, so code that
// tests the range has to deal with it separately; its place in kDelimiterCounterparts (57483 -
// 57472 = 11) holds 0.
enum : char16_t {
    PRIVATE_BIG_OPERATOR_FIRST = 57456,
    PRIVATE_BIG_OPERATOR_LAST = 57462,
    PRIVATE_DELIMITER_FIRST = 57472,
    PRIVATE_NULL_DELIMITER = 57483,
    PRIVATE_DELIMITER_LAST = 57494,
    PRIVATE_ACCENT_FIRST = 57497,
    PRIVATE_ACCENT_LAST = 57504,
    PRIVATE_RADICAL_SIGN = 57505,
};

// The characters of the delimiter codes 57472-57494, in order.
constexpr char16_t kDelimiterCounterparts[] = {
    u'(',   u'[',   u'{',   0x27E8, 0x230A, 0x2308, u'|',   0x2016, u'/', u'\\', 0x2195, 0,
    0x21D5, 0x2191, 0x21D1, 0x2193, 0x21D3, 0x2309, 0x230B, 0x27E9, u'}', u']',  u')',
};

// For example, the width 833 of "m" in a 12pt font is 833 * 12 / 10 = 999.6, which becomes 1000.
int32_t Scale(int32_t value, FontHandle font) {
    return FixMulDiv(value, CTestOutputDevice::GetFontSize(font), kDesignSize);
}

// The three values are rounded separately, so height plus depth can differ by a unit from the
// scaled sum: "+" (583 and 83) at 12pt gives 700 + 100 = 800, while 666 scaled at once gives 799.
CBox ScaleBox(const CBox& box, FontHandle font) {
    return {Scale(box.height, font), Scale(box.depth, font), Scale(box.width, font)};
}

// These are the characters that MeasureWideText builds to a requested height. The null delimiter
// is left out and so keeps its fixed width whatever is requested.
bool IsDelimiterOrRadical(char16_t c) {
    return (c >= PRIVATE_DELIMITER_FIRST && c <= PRIVATE_DELIMITER_LAST && c != PRIVATE_NULL_DELIMITER) ||
           c == PRIVATE_RADICAL_SIGN;
}

bool IsAccent(char16_t c) {
    return c >= PRIVATE_ACCENT_FIRST && c <= PRIVATE_ACCENT_LAST;
}

// The index in kGlyphs of each ASCII code, -1 for none, so that layout benchmarks do not search the table.
const std::array<int16_t, 128>& AsciiGlyphIndex() {
    // Filled on the first call and shared by later ones.
    static const std::array<int16_t, 128> table = [] {
        std::array<int16_t, 128> index;
        index.fill(-1);
        // Running from the back lets the first of two entries with the same code win, as it does
        // in the linear search of DesignBox.
        for (size_t i = std::size(kGlyphs); i-- > 0;) {
            if (kGlyphs[i].code < index.size())
                index[kGlyphs[i].code] = static_cast<int16_t>(i);
        }
        return index;
    }();
    return table;
}

// The unscaled box of a character.
CBox DesignBox(char16_t c) {
    // This test comes before the private codes are mapped, so a delimiter that maps to an ASCII
    // character is found by the search at the end and not by the index.
    if (c < 128) {
        const int16_t i = AsciiGlyphIndex()[c];
        return i < 0 ? kDefaultGlyph : CBox{kGlyphs[i].height, kGlyphs[i].depth, kGlyphs[i].width};
    }
    // Must precede the range test below, which would turn this code into 0; no glyph has that
    // code, so the result would be the 500 wide default instead of the 120 of parameter 35.
    if (c == PRIVATE_NULL_DELIMITER)
        return {0, 0, kFontParams[35]};
    // For example, 57472 becomes "(" and gets 748, 248 and 389, and 57475 (index 3) becomes
    // 0x27E8.
    if (c >= PRIVATE_DELIMITER_FIRST && c <= PRIVATE_DELIMITER_LAST)
        c = kDelimiterCounterparts[c - PRIVATE_DELIMITER_FIRST];
    else if (c == PRIVATE_RADICAL_SIGN)
        c = 0x221A;
    else if (IsAccent(c))
        c = 0x02C6;
    else if (c >= PRIVATE_BIG_OPERATOR_FIRST && c <= PRIVATE_BIG_OPERATOR_LAST)
        c = 0x2211;
    for (const Glyph& glyph : kGlyphs)
        if (glyph.code == c)
            return {glyph.height, glyph.depth, glyph.width};
    return kDefaultGlyph;
}

// Null units or a count of 0 or less give a default-constructed box. The units are measured one by
// one, so there is no kerning, and the two halves of a surrogate pair count as two characters.
CBox MeasureUnits(FontHandle font, const char16_t* units, int count) {
    CBox box;
    for (int i = 0; units != nullptr && i < count; ++i)
        box.JoinHorizontal(CTestOutputDevice::GlyphBox(font, units[i]));
    return box;
}

std::u16string Widen(const char* text, int length) {
    std::u16string wide;
    // The cast keeps bytes above 127 in the range 128-255. Where char is signed, byte 0xE9 would
    // otherwise become 0xFFE9.
    for (int i = 0; text != nullptr && i < length; ++i)
        wide.push_back(static_cast<unsigned char>(text[i]));
    return wide;
}

// The check is needed because a string cannot be constructed from a null pointer, and a negative
// count would turn into a huge size_t.
std::u16string Units(const char16_t* units, int count) {
    return units != nullptr && count > 0 ? std::u16string(units, static_cast<size_t>(count)) : std::u16string();
}

// A delimiter or radical sign built to cover the request, in whole points of the font's size.
CBox BuildVertical(FontHandle font, char16_t c, const CBox& requested) {
    const CBox natural = CTestOutputDevice::GlyphBox(font, c);
    const int32_t step = Scale(100, font);
    const int32_t wanted = requested.height + requested.depth;
    // A small request still gets the natural size of the sign: "(" at 10pt measures 748 + 248 =
    // 996, so a request of 300 + 100 starts from 996 and is rounded up to 1000.
    int32_t total = std::max(wanted, natural.height + natural.depth);
    if (step > 0 && total % step != 0)
        total += step - total % step;
    // What the rounding adds is split between top and bottom, with an odd unit going to the depth.
    // At 10pt a request of 820 + 415 = 1235 grows to 1300; the extra 65 is shared as 32 and 33,
    // giving a height of 852 and a depth of 448. The width does not grow with the request.
    const int32_t extra = total - wanted;
    return {requested.height + extra / 2, requested.depth + extra - extra / 2, natural.width};
}

} // namespace

// The size takes the low 16 bits and the face the 8 bits above them: face 2 at 12pt is 2 * 65536 +
// 12 = 131084. Higher bits of either argument are cut off, so larger or negative values do not
// come back as they were given.
FontHandle CTestOutputDevice::MakeFont(int faceKind, int sizePoints) {
    return (static_cast<FontHandle>(faceKind & 0xFF) << 16) | static_cast<FontHandle>(sizePoints & 0xFFFF);
}

// Reading 0 as the design size lets the handle 0, which stands for no selected font in
// CTestFormatState, still be measured, as a 10pt font.
int CTestOutputDevice::GetFontSize(FontHandle font) {
    const int size = static_cast<int>(font & 0xFFFF);
    return size == 0 ? kDesignSize : size;
}

int CTestOutputDevice::GetFontFace(FontHandle font) {
    return static_cast<int>((font >> 16) & 0xFF);
}

// The measuring methods get their character sizes here, so a run's width is a sum of separately
// rounded widths and not the rounded width of the whole run.
CBox CTestOutputDevice::GlyphBox(FontHandle font, char16_t c) {
    return ScaleBox(DesignBox(c), font);
}

// An index outside 0-48 answers 0 instead of reading past the table. The view plays no part, so
// the same font has the same parameters in every view.
int32_t CTestOutputDevice::GetFontParam(LayoutKey, FontHandle font, int n) {
    return n >= 0 && n < static_cast<int>(std::size(kFontParams)) ? Scale(kFontParams[n], font) : 0;
}

// Works in two stages. The first switch handles the types that take up room whether or not
// invisibles are shown; the second is reached only while they are shown and gives the other types
// the width of their marker.
int32_t CTestOutputDevice::GetSpaceWidth(LayoutKey view, FontHandle font, int spaceType, bool* shown) {
    // Reports the setting of the device, not whether this particular type has a marker, so it is
    // also true for types that end up with width 0.
    if (shown != nullptr)
        *shown = m_showInvisibles;
    auto param = [&](int n) { return GetFontParam(view, font, n); };
    auto marker = [&](char16_t c) { return GlyphBox(font, c).width; };
    switch (spaceType) {
    case 3:
        return param(33);
    case 4:
        // Doubled after scaling: at 12pt, 917 becomes 1100 and the result is 2200.
        return 2 * param(33);
    case 5:
        // At 10pt this is 167 while invisibles are hidden and 167 + 69 = 236 while they are shown,
        // so switching them on changes the width of a line.
        return m_showInvisibles ? param(30) + param(34) : param(30);
    case 10:
        return marker(0xB6);
    default:
        break;
    }
    // From here on the types are pure markers and must not move the text while they are hidden.
    if (!m_showInvisibles)
        return 0;
    switch (spaceType) {
    case 34:
    case 36:
        return 2 * param(34);
    case 12:
        return marker(0x2010);
    case 27:
        // 0x21E4 and the codes 57518-57521 used below have no entry in kGlyphs and belong to no
        // private range, so these markers get the default width, 500 at 10pt.
        return marker(0x21E4);
    case 29:
    case 30:
        return marker(57519);
    case 28:
    case 31:
    case 32:
    case 33:
        return marker(57520);
    case 35:
        return marker(57521);
    case 37:
    case 38:
    case 39:
        return marker(0x21B5);
    case 40:
    case 41:
        return marker(57518);
    default:
        break;
    }
    // Types named in neither switch nor in these ranges, negative ones included, have no width.
    // Type 42 is the only one above 41 that counts as an interword space.
    const bool interword = (spaceType >= 0 && spaceType <= 2) || (spaceType >= 6 && spaceType <= 9) ||
                           spaceType == 11 || (spaceType >= 13 && spaceType <= 26) || spaceType == 42;
    return interword ? param(28) : 0;
}

void CTestOutputDevice::GetLineMetrics(CBox& box, LayoutKey view, FontHandle font, bool withSpace) {
    // Goes up with every call, also when the same font is asked for again, so a count taken before
    // and after an operation shows how often it asked.
    ++m_lineMetricsAsked;
    box.height = GetFontParam(view, font, 19);
    box.depth = GetFontParam(view, font, 20);
    box.width = withSpace ? GetFontParam(view, font, 28) : 0;
}

void CTestOutputDevice::GetStrutBox(CBox& box, LayoutKey, FontHandle font, int flag) {
    // Flag 1: plain TeX's \strut (0.7 and 0.3 of a 12pt baselineskip); flag 0: an empty slot, as high as "M" and as
    // wide as a digit.
    box = ScaleBox(flag == 1 ? CBox{850, 350, 0} : CBox{683, 0, 500}, font);
}

// Each byte is measured as a character of its own without decoding, so a character of two bytes in
// UTF-8 counts as two glyphs.
void CTestOutputDevice::MeasureNarrowText(CBox& box, LayoutKey, FontHandle font, const char* text, int length) {
    const std::u16string wide = Widen(text, length);
    box = MeasureUnits(font, wide.data(), static_cast<int>(wide.size()));
}

// The requested box matters only in three cases: a single delimiter or radical sign, a single
// accent, and a combining mark after a zero unit. Anything else falls to the last branch and is
// measured as a plain run.
void CTestOutputDevice::MeasureWideText(CBox& box, LayoutKey, FontHandle font, const char16_t* text, int count, int,
                                        const CBox* requested) {
    if (requested != nullptr && text != nullptr && count == 1 && IsDelimiterOrRadical(text[0])) {
        box = BuildVertical(font, text[0], *requested);
    } else if (requested != nullptr && text != nullptr && count == 1 && IsAccent(text[0])) {
        box = GlyphBox(font, text[0]);
        // An accent stretches sideways only: at 10pt a request 900 wide turns the natural 500 into
        // 900, while a narrower request leaves 500. Height and depth stay natural.
        box.width = std::max(box.width, requested->width);
    } else if (requested != nullptr && text != nullptr && count == 2 && text[0] == 0 &&
               GetCombiningClass(text[1]) != COMBINING_NONE) {
        // The mark and the requested box are laid over each other, so the larger value is taken in
        // each direction and the widths are not added.
        const CBox mark = GlyphBox(font, text[1]);
        box = {std::max(mark.height, requested->height), std::max(mark.depth, requested->depth),
               std::max(mark.width, requested->width)};
    } else {
        box = MeasureUnits(font, text, count);
    }
}

CBox CTestOutputDevice::MeasureRun(LayoutKey, FontHandle font, const char16_t* units, int count, int,
                                   int32_t& overhang) {
    // The glyphs are treated as upright. The output is set on every call, so the caller need not
    // initialise it.
    overhang = 0;
    return MeasureUnits(font, units, count);
}

void CTestOutputDevice::MeasureObject(CBox& box, LayoutKey view, FontHandle font, const char* text, int length,
                                      const CBox* inner, int, int) {
    // The caption with a quarter of an "i" of room on either side, beside the inner box when there is one.
    MeasureNarrowText(box, view, font, text, length);
    // Has to follow MeasureNarrowText, which overwrites the box. A caption "a" at 10pt becomes 500
    // + 2 * 69 = 638 wide before the inner box is joined on.
    box.width += 2 * GetFontParam(view, font, 34);
    if (inner != nullptr)
        box.JoinHorizontal(*inner);
}

// Returns the index of the character boundary nearest to x, from 0 (before the first unit) to the
// count. Two digits at 10pt have boundaries at 0, 500 and 1000, so x = 251 gives 1, and x = 1400
// gives 2. A negative x or null units give 0.
int CTestOutputDevice::HitTestRun(LayoutKey, FontHandle font, const char16_t* units, int count, int32_t x, int) {
    int best = 0;
    int32_t edge = 0;
    int32_t bestDistance = std::abs(x);
    for (int i = 0; units != nullptr && i < count; ++i) {
        edge += GlyphBox(font, units[i]).width;
        // The strict comparison gives a tie to the earlier boundary: x = 250 between 0 and 500
        // stays at 0. After a glyph without width the index before it is kept as well.
        if (std::abs(x - edge) < bestDistance) {
            bestDistance = std::abs(x - edge);
            best = i + 1;
        }
    }
    return best;
}

int32_t CTestOutputDevice::RunWidthTo(LayoutKey, FontHandle font, const char16_t* units, int count, int index, int) {
    // An index outside the run is moved to its nearer end. The inner maximum keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    return MeasureUnits(font, units, std::clamp(index, 0, std::max(count, 0))).width;
}

// Appends an entry and returns it for the caller to complete. Fields that a caller does not set
// keep the defaults of CDrawCall. The callers here finish their entry before another one is
// recorded.
CDrawCall& CTestOutputDevice::Record(CDrawCall::Kind kind, FontHandle font) {
    CDrawCall& call = m_draws.emplace_back();
    call.kind = kind;
    call.font = font;
    return call;
}

void CTestOutputDevice::DrawRun(LayoutKey, FontHandle font, const char16_t* units, int count, DevicePoint position,
                                int option) {
    CDrawCall& call = Record(CDrawCall::RUN, font);
    // The text is copied, so the entry stays readable after the caller's buffer is gone.
    call.text = Units(units, count);
    call.position = position;
    call.mode = option;
    // The colour, face and style are those in force at the time of the call; later changes do not
    // reach entries already made. DrawUnits does not record them.
    call.colour = static_cast<uint32_t>(m_textColour);
    call.face = m_face;
    call.style = m_style;
}

void CTestOutputDevice::DrawUnits(LayoutKey, FontHandle font, const char16_t* units, int count, DevicePoint position,
                                  int option) {
    CDrawCall& call = Record(CDrawCall::UNITS, font);
    call.text = Units(units, count);
    call.position = position;
    call.mode = option;
}

void CTestOutputDevice::DrawText(LayoutKey, FontHandle font, const char16_t* text, int count, DevicePoint position,
                                 int32_t centre, int32_t width) {
    CDrawCall& call = Record(CDrawCall::TEXT, font);
    call.text = Units(text, count);
    call.position = position;
    // The generic fields first and second change their meaning with the kind of entry: here they
    // are the centre and the width, for a rule the offset and the length, for a scrolled area the
    // two distances.
    call.first = centre;
    call.second = width;
}

void CTestOutputDevice::DrawGlyph(LayoutKey, FontHandle font, const char* text, int length, DevicePoint position) {
    CDrawCall& call = Record(CDrawCall::GLYPH, font);
    // Narrow text is stored widened byte by byte, so a test compares it as UTF-16 like the text of
    // the other entries.
    call.text = Widen(text, length);
    call.position = position;
}

void CTestOutputDevice::DrawNarrowText(LayoutKey, FontHandle font, DevicePoint position, const char* text, int length,
                                       const CBox& box, int mode) {
    CDrawCall& call = Record(CDrawCall::NARROW_TEXT, font);
    call.text = Widen(text, length);
    call.position = position;
    call.box = box;
    call.mode = mode;
}

void CTestOutputDevice::DrawRule(LayoutKey, FontHandle font, DevicePoint position, int32_t offset, int32_t length,
                                 int flags, bool thick) {
    CDrawCall& call = Record(CDrawCall::RULE, font);
    call.position = position;
    call.first = offset;
    call.second = length;
    call.mode = flags;
    call.thick = thick;
}

void CTestOutputDevice::DrawFrameBox(LayoutKey, FontHandle font, DevicePoint position, const CBox& box) {
    CDrawCall& call = Record(CDrawCall::FRAME_BOX, font);
    call.position = position;
    call.box = box;
}

void CTestOutputDevice::DrawSpaceMarker(LayoutKey, FontHandle font, DevicePoint position, const CBox& box,
                                        int spaceType) {
    CDrawCall& call = Record(CDrawCall::SPACE_MARKER, font);
    call.position = position;
    call.box = box;
    // The type of the space goes into mode; the marker's character is not recorded.
    call.mode = spaceType;
}

void CTestOutputDevice::FillBox(LayoutKey, FontHandle font, DevicePoint position, const CBox& box, uint32_t colour,
                                int mode) {
    CDrawCall& call = Record(CDrawCall::FILL_BOX, font);
    call.position = position;
    call.box = box;
    call.mode = mode;
    call.colour = colour;
}

void CTestOutputDevice::FillBackground(LayoutKey, DevicePoint topLeft, DevicePoint bottomRight) {
    // No font is passed here, so the entry gets 0, as do those for lines, polylines and
    // rectangles.
    CDrawCall& call = Record(CDrawCall::FILL_BACKGROUND, 0);
    call.position = topLeft;
    call.end = bottomRight;
}

void CTestOutputDevice::MoveTo(LayoutKey, DevicePoint point) {
    Record(CDrawCall::MOVE_TO, 0).position = point;
}

void CTestOutputDevice::LineTo(LayoutKey, DevicePoint point, int style) {
    CDrawCall& call = Record(CDrawCall::LINE_TO, 0);
    call.position = point;
    call.mode = style;
}

FontHandle CTestOutputDevice::SelectFont(LayoutKey view, const CCharString& face, int style, int weight, int size) {
    // The log keeps the arguments as passed, before the rules below are applied, so a test can
    // tell an empty face or a negative style from a real one.
    m_fontSelections.push_back({view, face.GetString(), style, weight, size});
    // An empty face and a negative style mean no change: selecting "A" with style 1 and then an
    // empty face with style -1 leaves "A" and 1 for the next DrawRun.
    if (!face.IsEmpty())
        m_face = face.GetString();
    if (style >= 0)
        m_style = style;
    // The handle has face 1 whatever name was given, so measurements depend on the size alone; the
    // weight appears only in the log.
    return MakeFont(1, size);
}

// One method for both directions: with get set the stored flags are copied out, otherwise they are
// replaced. The stored flags also go into ResolvePen for polylines and rectangles.
void CTestOutputDevice::AccessDisplayFlags(LayoutKey, bool get, uint32_t& flags) {
    if (get)
        flags = m_displayFlags;
    else
        m_displayFlags = flags;
}

void CTestOutputDevice::DrawPolyline(LayoutKey, int count, const DevicePoint* points, const PenRecord& pen,
                                     int rasterCode, bool joined) {
    CDrawCall& call = Record(CDrawCall::POLYLINE, 0);
    // Here count is the number of segments. Joined segments share their ends, so 3 of them need 4
    // points, while 3 separate ones need 6. The array must hold that many; a count of 0 or less
    // reads nothing.
    call.points.assign(points, points + (count <= 0 ? 0 : joined ? count + 1 : 2 * count));
    // Resolved at once with the present display flags, so changing the flags later does not alter
    // this entry.
    call.pen = ResolvePen(pen, m_displayFlags);
    call.mode = RasterOperation(rasterCode);
}

void CTestOutputDevice::DrawRectangles(LayoutKey, int count, const DevicePoint* corners, const PenRecord& pen,
                                       int32_t brush, int rasterCode) {
    CDrawCall& call = Record(CDrawCall::RECTANGLES, 0);
    call.first = brush;
    // Two opposite corners for each rectangle, so 3 rectangles read 6 points.
    call.points.assign(corners, corners + (count <= 0 ? 0 : 2 * count));
    call.pen = ResolvePen(pen, m_displayFlags);
    call.mode = RasterOperation(rasterCode);
}

int32_t CTestOutputDevice::PointsToDevice(LayoutKey, int32_t points) {
    // The input is a fixed-point number with FIX_ONE as one point, and the device has 100 units to
    // the point: 2.5 * FIX_ONE gives 250.
    return FixMulDiv(points, 100, FIX_ONE);
}

int32_t CTestOutputDevice::DeviceToPoints(LayoutKey, int32_t deviceValue) {
    // The inverse of PointsToDevice: 250 units give 2.5 * FIX_ONE.
    return FixMulDiv(deviceValue, FIX_ONE, 100);
}

int32_t CTestOutputDevice::ScaleToDevice(LayoutKey, int32_t value) {
    // The scale is fixed-point too: with m_scale at FIX_ONE the value is unchanged, at half of it
    // 300 becomes 150.
    return FixMulDiv(value, m_scale, FIX_ONE);
}

// Unlike Record, this stores the view, so tests with several views can tell whose window was
// addressed. Callers that have no position or end leave them to the default arguments.
CDrawCall& CTestOutputDevice::RecordWindow(CDrawCall::Kind kind, LayoutKey view, DevicePoint position,
                                           DevicePoint end) {
    CDrawCall& call = Record(kind, 0);
    call.view = view;
    call.position = position;
    call.end = end;
    return call;
}

void CTestOutputDevice::InvertArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2) {
    // The corners are recorded in the order given and are not sorted into top left and bottom
    // right.
    RecordWindow(CDrawCall::INVERT_AREA, view, corner1, corner2);
}

void CTestOutputDevice::ScrollArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2, int32_t dx, int32_t dy,
                                   bool whole) {
    CDrawCall& call = RecordWindow(CDrawCall::SCROLL_AREA, view, corner1, corner2);
    call.first = dx;
    call.second = dy;
    call.thick = whole;
}

void CTestOutputDevice::InvalidateAll(LayoutKey view) {
    RecordWindow(CDrawCall::INVALIDATE_ALL, view);
}

void CTestOutputDevice::UpdateWindow(LayoutKey view) {
    RecordWindow(CDrawCall::UPDATE_WINDOW, view);
}

void CTestOutputDevice::SetBackgroundColor(LayoutKey view, int32_t colour) {
    RecordWindow(CDrawCall::SET_BACKGROUND, view).colour = static_cast<uint32_t>(colour);
}

void CTestOutputDevice::RestoreBackgroundColor(LayoutKey view) {
    RecordWindow(CDrawCall::RESTORE_BACKGROUND, view);
}

bool CTestOutputDevice::ScrollHorizontally(LayoutKey view, int kind, int32_t position) {
    CDrawCall& call = RecordWindow(CDrawCall::SCROLL_HORIZONTALLY, view);
    call.mode = kind;
    call.first = position;
    // The answer is whatever the test has set in m_scrollsHorizontally; the requested position is
    // recorded but not kept as a scroll state.
    return m_scrollsHorizontally;
}

void CTestOutputDevice::SetScrollPosition(LayoutKey view, bool vertical, int32_t position) {
    CDrawCall& call = RecordWindow(CDrawCall::SET_SCROLL_POSITION, view);
    call.mode = vertical ? 1 : 0;
    call.first = position;
}

void CTestOutputDevice::MakeCaret(LayoutKey view, int32_t height) {
    RecordWindow(CDrawCall::MAKE_CARET, view).mode = height;
    // Only the height is updated; the width of the caret size stays as it was.
    m_caretSize.height = height;
}

void CTestOutputDevice::ShowCaretAt(LayoutKey view, DevicePoint point) {
    RecordWindow(CDrawCall::SHOW_CARET, view, point);
}

void CTestOutputDevice::HideCaret(LayoutKey view) {
    RecordWindow(CDrawCall::HIDE_CARET, view);
}

void CTestOutputDevice::ShowMark(LayoutKey view, DevicePoint point, DeviceSize size) {
    // The size travels in the end field as width and height, so it is an extent and not a second
    // corner.
    RecordWindow(CDrawCall::SHOW_MARK, view, point, {size.width, size.height});
    ++m_markCount;
}

int CTestOutputDevice::HideMark(LayoutKey view) {
    RecordWindow(CDrawCall::HIDE_MARK, view);
    // The count does not go below 0 here: after two calls of ShowMark, three of HideMark return 1,
    // 0 and 0. Each call is recorded, even when there was nothing to hide.
    if (m_markCount > 0)
        --m_markCount;
    return m_markCount;
}

void CTestOutputDevice::RestoreMark(LayoutKey view) {
    // Leaves the mark count as it is.
    RecordWindow(CDrawCall::RESTORE_MARK, view);
}

void CTestOutputDevice::SetMarkCount(int count) {
    // No view is given, so the entry has a null one. The count is stored unchecked; a negative one
    // is returned by HideMark unchanged.
    RecordWindow(CDrawCall::SET_MARK_COUNT, nullptr).mode = count;
    m_markCount = count;
}

int CTestOutputDevice::SetCursorShape(LayoutKey view, int kind) {
    RecordWindow(CDrawCall::SET_CURSOR_SHAPE, view).mode = kind;
    // The old shape is read before it is overwritten, so the caller can pass the result back later
    // to restore it.
    const int previous = m_cursorShape;
    m_cursorShape = kind;
    return previous;
}

void CTestOutputDevice::StopAutoScroll() {
    RecordWindow(CDrawCall::STOP_AUTO_SCROLL, nullptr);
}

void CTestOutputDevice::PlaceCompositionWindow(LayoutKey view, DevicePoint point) {
    RecordWindow(CDrawCall::PLACE_COMPOSITION_WINDOW, view, point);
}
