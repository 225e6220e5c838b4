/*
 * Checks how colour texts turn into a scheme, axes and entries, how they are written back, and how
 * colours convert between byte orders and models. A fixture with the single named colour Sky keeps
 * the lookups independent of the user's settings. Two byte orders meet here: named colours hold
 * red in the low byte, plot colours hold it in bits 16-23, so Sky is 0x00ff8040 in one and
 * 0x004080ff in the other. Damaged texts are expected to parse to defaults such as the flat scheme
 * or a zero entry, not to fail.
 */
#include "foundation/custom_colors.h"
#include "plots/plot_color.h"
#include "plots/plot_rgb.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// Named colours of the test's own, without a settings store.
class NamedColors : public ::testing::Test {
protected:
    void SetUp() override {
        m_names.Table() = {{0x00ff8040, "Sky"}}; // red 0x40, green 0x80, blue 0xff
    }

    CCustomColors m_names{nullptr};
};

// One expected entry. Names and functions carry their text with a value of 0, while RGB and HSL
// entries carry a value with an empty text.
struct Entry {
    int type;
    uint32_t value;
    const char* text;
};

void ExpectEntries(const CPlotColor& color, std::initializer_list<Entry> entries, const char* source) {
    // The loop below counts through the actual entries by the expected ones, so a different size
    // has to end the helper here. ASSERT leaves this function alone, and the caller goes on with
    // its next case.
    ASSERT_EQ(color.GetEntries().size(), entries.size()) << source;
    size_t n = 0;
    for (const Entry& entry : entries) {
        const CPlotColorEntry& actual = color.GetEntries()[n++];
        EXPECT_EQ(actual.GetType(), entry.type) << source;
        EXPECT_EQ(actual.GetValue(), entry.value) << source;
        EXPECT_EQ(actual.GetText(), entry.text) << source;
    }
}

TEST_F(NamedColors, ColourTextsParse) {
    // A name found in the table becomes an RGB entry, as "sky" does. "navy" is not in it and stays
    // a name. Nine hexadecimal digits do not fit 32 bits and give 0, and the custom scheme drops
    // its axes and colours.
    const struct {
        const char* text;
        int scheme;
        // One bit per letter, so the six letters XYZUVW together make 63.
        int axes;
        // The list points to an array that lives as long as the enclosing cases, because the
        // braces initialise it in place.
        std::initializer_list<Entry> entries;
    } cases[] = {
        {"0x00ff0000", PCS_FLAT, 0, {{PCE_RGB, 0x00ff0000, ""}}},
        {"  navy ", PCS_FLAT, 0, {{PCE_NAME, 0, "navy"}}},
        {"sky", PCS_FLAT, 0, {{PCE_RGB, 0x004080ff, ""}}},
        {"[rainbow:Z:]", PCS_RAINBOW, PLOT_AXIS_Z, {{PCE_RGB, 0, ""}}},
        {"[bogus:XY:RGB:0x00000001]", PCS_FLAT, PLOT_AXIS_X | PLOT_AXIS_Y, {{PCE_RGB, 1, ""}}},
        {"[custom:XYZ:RGB:0x00000001]", PCS_CUSTOM, 0, {{PCE_RGB, 0, ""}}},
        {"[linear:XZ:Name:red:Function:f(z)]",
         PCS_LINEAR,
         PLOT_AXIS_X | PLOT_AXIS_Z,
         {{PCE_NAME, 0, "red"}, {PCE_FUNCTION, 0, "f(z)"}}},
        {"[linear:Z:Name:SKY: 0X0000FF00 ]",
         PCS_LINEAR,
         PLOT_AXIS_Z,
         {{PCE_RGB, 0x004080ff, ""}, {PCE_RGB, 0xff00, ""}}},
        {"[flat::plain:0x1]", PCS_FLAT, 0, {{PCE_RGB, 1, ""}}},
        {"[flat::RGB:ff]", PCS_FLAT, 0, {{PCE_RGB, 0xff, ""}}},
        {"[polynomial:XYZUVW::RGB::0x2:]", PCS_POLYNOMIAL, 63, {{PCE_RGB, 2, ""}}},
        // Texts cut short or out of bounds, as a document may hold them.
        {"[", PCS_FLAT, 0, {{PCE_RGB, 0, ""}}},
        {"[]", PCS_FLAT, 0, {{PCE_RGB, 0, ""}}},
        {"[linear", PCS_LINEAR, 0, {{PCE_RGB, 0, ""}}},
        {"[linear:Z:RGB:0x00ff0000", PCS_LINEAR, PLOT_AXIS_Z, {{PCE_RGB, 0x00ff0000, ""}}},
        {"[flat::RGB:0x123456789]", PCS_FLAT, 0, {{PCE_RGB, 0, ""}}},
        {"[flat::HSL:0123456789abcdef0123]", PCS_FLAT, 0, {{PCE_HSL, 0, ""}}},
        {"0x123456789", PCS_FLAT, 0, {{PCE_RGB, 0, ""}}},
    };
    for (const auto& c : cases) {
        // A new colour for each case, so nothing of the text before can pass for a result.
        CPlotColor color;
        color.Parse(c.text, &m_names);
        EXPECT_EQ(color.GetScheme(), c.scheme) << c.text;
        EXPECT_EQ(color.GetAxes(), c.axes) << c.text;
        ExpectEntries(color, c.entries, c.text);
    }
}

TEST_F(NamedColors, ColourTextsFormatAndReadBack) {
    // A plain number comes back in brackets with the flat scheme. The type is written again only
    // when it changes: 0x2 and 0x3 share one HSL. Zero is written as ten zeros without 0x and
    // still reads back as zero.
    const struct {
        const char* text;
        const char* formatted;
    } cases[] = {
        {"0x00ff0000", "[flat::RGB:0x00ff0000]"},
        {"[linear:Z:RGB:0x00ff0000:0x000000ff]", "[linear:Z:RGB:0x00ff0000:0x000000ff]"},
        {"[linear:XZ:Name:red:Function:f(z)]", "[linear:XZ:Name:red:Function:f(z)]"},
        {"[monochrome:Y:HSL:0x0000f078]", "[monochrome:Y:HSL:0x0000f078]"},
        {"[rainbow:Z:RGB:0x1:HSL:0x2:0x3:RGB:0x4]",
         "[rainbow:Z:RGB:0x00000001:HSL:0x00000002:0x00000003:RGB:0x00000004]"},
        {"[rainbow:Z:]", "[rainbow:Z:RGB:0000000000]"},
        {"[custom:XYZ:RGB:0x00000001]", ""},
    };
    for (const auto& c : cases) {
        CPlotColor color;
        color.Parse(c.text, &m_names);
        EXPECT_EQ(color.Format(), c.formatted) << c.text;
        CPlotColor again;
        again.Parse(color.Format(), &m_names);
        // A custom colour formats to an empty text, which cannot carry its scheme back.
        if (color.GetScheme() != PCS_CUSTOM) {
            EXPECT_EQ(again, color) << c.text << " reads back as it was written";
        }
    }
}

TEST_F(NamedColors, NamedColoursConvertAtTheChoosersBoundary) {
    uint32_t rgb = 0;
    EXPECT_TRUE(LookUpNamedColor(rgb, "SKY", &m_names));
    EXPECT_EQ(rgb, 0x004080ffu) << "red in bits 16-23";
    EXPECT_FALSE(LookUpNamedColor(rgb, "navy", &m_names));
    EXPECT_FALSE(LookUpNamedColor(rgb, "", &m_names));
    EXPECT_FALSE(LookUpNamedColor(rgb, nullptr, &m_names));
    // Both conversions swap the red and blue bytes and leave green alone: 0x00123456 becomes
    // 0x00563412 and then 0x00123456 again.
    EXPECT_EQ(PlotRGBFromColorValue(0x00ff8040), 0x004080ffu);
    EXPECT_EQ(ColorValueFromPlotRGB(0x004080ff), 0x00ff8040u);
    EXPECT_EQ(ColorValueFromPlotRGB(PlotRGBFromColorValue(0x00123456)), 0x00123456u);

    CPlotColor color;
    color.Parse("[flat::Name:sky:Function:g:Name:navy]", &m_names);
    uint32_t found[2] = {};
    // Of the three entries only Sky yields an RGB. The function has none and navy is not in the
    // table, so the count is 1 and not 3.
    EXPECT_EQ(color.GetRGBs(found, &m_names), 1);
    EXPECT_EQ(found[0], 0x004080ffu);
    EXPECT_FALSE(color.GetEntryRGB(rgb, 1, &m_names)) << "a function has no RGB";
    // The failed call sets the result to 0, so a caller that ignores the answer gets black.
    EXPECT_EQ(rgb, 0u);
    EXPECT_FALSE(color.GetEntryRGB(rgb, 5, &m_names));
}

TEST(PlotRGB, Conversions) {
    // Hue lies in bits 16-23, saturation in bits 8-15 and luminance in the low byte, each up to
    // 240. Hue 0x50 is 80, a third of the circle, and gives green. Luminance 0xf0 gives white, 0
    // gives black.
    const struct {
        uint32_t hsl;
        uint32_t rgb;
    } hsls[] = {
        {0x0000f078, 0x00ff0000}, {0x0000f000, 0},          {0x000000f0, 0x00ffffff},
        {0x0050f078, 0x0000ff00}, {0x00a0f078, 0x000000ff}, {0x0028f078, 0x00ffff00},
    };
    for (const auto& c : hsls)
        EXPECT_EQ(HSLToRGB(c.hsl), c.rgb) << std::hex << c.hsl;

    // Values outside 0 to 1 keep their fractional part: -0.25 becomes 0.75, and 0.75 * 255 =
    // 191.25 is cut to 0xbf. 2.5 counts as 0.5 and gives 0x7f, while 1.0 itself stays full. A NaN
    // gives 0.
    const struct {
        double red, green, blue;
        uint32_t rgb;
    } components[] = {
        {1.0, 0.5, -0.25, 0x00ff7fbf},
        {0.0, 0.0, 0.0, 0},
        {2.5, -1.0, 1.0, 0x007fffff},
        {std::nan(""), 1.0, 0.0, 0xff00},
    };
    for (const auto& c : components)
        EXPECT_EQ(ComponentsToRGB(c.red, c.green, c.blue), c.rgb) << c.red << " " << c.green << " " << c.blue;

    double red = 0, green = 0, blue = 0;
    RGBToComponents(0x00ff0033, red, green, blue);
    EXPECT_EQ(red, 1.0);
    EXPECT_EQ(green, 0.0);
    // 0x33 is 51, and 51 / 255 is exactly a fifth, so the division rounds to the same double as
    // the literal.
    EXPECT_EQ(blue, 0.2);
}

// Numbers outside a list give an empty name. The way back differs: an unknown scheme falls to
// PCS_FLAT, an unknown entry type to PCE_NONE, which tells the caller that the word was no type.
TEST(PlotColorNames, SchemesTypesAndAxes) {
    EXPECT_EQ(PlotColorSchemeName(4), "rainbow");
    EXPECT_EQ(PlotColorSchemeName(6), "");
    EXPECT_EQ(PlotColorSchemeName(-1), "");
    EXPECT_EQ(PlotColorSchemeFromName("LINEAR"), PCS_LINEAR);
    EXPECT_EQ(PlotColorSchemeFromName("nothing"), PCS_FLAT);
    EXPECT_EQ(PlotColorEntryTypeName(3), "Function");
    EXPECT_EQ(PlotColorEntryTypeName(4), "");
    EXPECT_EQ(PlotColorEntryTypeFromName("hsl"), PCE_HSL);
    EXPECT_EQ(PlotColorEntryTypeFromName("rgba"), PCE_NONE);
    EXPECT_EQ(PlotAxesFromLetters("zXqZ"), PLOT_AXIS_X | PLOT_AXIS_Z) << "lower case is no axis";
    // 32 is the bit for W. The letters come out in the fixed order XYZUVW, whatever the order in
    // which the bits were given.
    EXPECT_EQ(PlotAxesLetters(PLOT_AXIS_Z | PLOT_AXIS_X | 32), "XZW");
}

} // namespace
