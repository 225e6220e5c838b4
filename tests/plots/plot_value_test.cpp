/*
 * Tests the value that holds a plot attribute, and the colours, coordinate systems and conversions
 * it rests on. The first tests change a value through its setters and read it back by kind, which
 * shows when a change is refused and what is left afterwards. The later ones work on the parts
 * directly: colour texts are parsed and formatted, packed colours converted and points turned into
 * Cartesian coordinates. Colour names come from a small table in a fixture, so these tests do not
 * depend on saved settings.
 */
#include "foundation/custom_colors.h"
#include "plots/plot_color.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_rgb.h"
#include "plots/plot_value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

// An unknown word is stored as -1 instead of being refused, and GetText still succeeds with an
// empty text. A known word reads back in the list's spelling, so "gridlines" returns as
// "Gridlines".
TEST(PlotValue, ChoiceTexts) {
    const struct {
        int attribute;
        const char* text;
        int choice;
        const char* readBack;
    } cases[] = {
        {18, "both", 3, "both"},
        {18, "BOTH", 3, "both"},
        {18, "sideways", -1, ""},
        {22, "gridlines", 4, "Gridlines"},
    };
    for (const auto& c : cases) {
        CPlotValue value;
        value.SetChoiceText(c.attribute, c.text);
        ASSERT_EQ(value.GetChoices().size(), 1u);
        EXPECT_EQ(value.GetChoices()[0], c.choice) << c.text;
        CCharString text;
        EXPECT_TRUE(value.GetText(text));
        EXPECT_EQ(text, c.readBack) << c.text;
    }
}

TEST(PlotValue, AFreshValueIsASingleStringWithoutText) {
    CPlotValue value;
    EXPECT_EQ(value.GetAttribute(), 0);
    EXPECT_EQ(value.GetKind(), PV_STRING);
    EXPECT_FALSE(value.IsArray());
    EXPECT_EQ(value.GetStrings().size(), 0u);
    // Starts with text so that the empty result proves GetText overwrites its argument.
    CCharString text("x");
    EXPECT_TRUE(value.GetText(text));
    EXPECT_EQ(text, "");
}

// Given a number, Append adds that many zero elements; given elements, it adds those. A single
// value becomes an array by it, and a wrong kind is refused with the value left as it was.
TEST(PlotValue, AppendGrowsAndMakesAnArray) {
    CPlotValue integers;
    integers.SetInteger(41, 7);
    EXPECT_FALSE(integers.Append(PV_REAL, 2)) << "another kind";
    EXPECT_FALSE(integers.IsArray());
    ASSERT_TRUE(integers.Append(PV_INTEGER, 2));
    EXPECT_TRUE(integers.IsArray());
    EXPECT_EQ(std::vector<int32_t>(integers.GetIntegers().begin(), integers.GetIntegers().end()),
              (std::vector<int32_t>{7, 0, 0}));

    CPlotValue strings;
    strings.SetArray(24, PV_STRING, PlotElements(std::vector<CCharString>{"x"}));
    ASSERT_TRUE(strings.Append(PV_STRING, PlotElements(std::vector<CCharString>{"y", "z"})));
    ASSERT_EQ(strings.GetStrings().size(), 3u);
    EXPECT_EQ(strings.GetStrings()[2], "z");
    // The elements must match the kind as well: here the kind named is right, but the elements are
    // reals.
    EXPECT_FALSE(strings.Append(PV_STRING, PlotElements(std::vector<double>{1.0}))) << "elements of another kind";
}

TEST(PlotValue, SetElementGrowsArraysOnly) {
    CPlotValue reals;
    ASSERT_TRUE(reals.SetArray(25, PV_REAL, PlotElements(std::vector<double>{1.0, 2.0})));
    // Writing past the end fills the gap with zeros: two elements and index 4 give five elements,
    // with 0.0 at 2 and 3.
    EXPECT_TRUE(reals.SetElement(PV_REAL, 4, 1.5));
    EXPECT_EQ(std::vector<double>(reals.GetReals().begin(), reals.GetReals().end()),
              (std::vector<double>{1.0, 2.0, 0.0, 0.0, 1.5}));
    EXPECT_FALSE(reals.SetElement(PV_REAL, -1, 9.0));
    EXPECT_FALSE(reals.SetElement(PV_INTEGER, 0, 9));

    CPlotValue one;
    one.SetInteger(5, 3);
    // A single value does not turn into an array this way, unlike with Append.
    EXPECT_FALSE(one.SetElement(PV_INTEGER, 2, 9)) << "a single value";
    EXPECT_EQ(one.GetIntegers().size(), 1u);
}

TEST(PlotValue, TruncateKeepsTheFirstElements) {
    const PlotPoint first{1, 2, 3};
    CPlotValue cameras;
    // A number in place of elements makes that many default ones, here three cameras.
    ASSERT_TRUE(cameras.SetArray(34, PV_CAMERA, 3));
    ASSERT_TRUE(cameras.SetElement(PV_CAMERA, 0, CPlotCamera{8, first, {}, {}}));
    // Truncate succeeds just when it makes the array shorter: with three elements, 5 and 3 are
    // refused, while 1 and then 0 are accepted.
    EXPECT_FALSE(cameras.Truncate(5));
    EXPECT_FALSE(cameras.Truncate(3));
    ASSERT_TRUE(cameras.Truncate(1));
    ASSERT_EQ(cameras.GetCameras().size(), 1u);
    EXPECT_EQ(cameras.GetCameras()[0].coordSystem, 8);
    EXPECT_EQ(cameras.GetCameras()[0].position, first);
    ASSERT_TRUE(cameras.Truncate(0));
    EXPECT_TRUE(cameras.GetCameras().empty());
}

TEST(PlotValue, CopiesAreDeep) {
    CPlotValue original;
    original.SetColorText(44, "[linear:Z:RGB:0x00ff0000:0x000000ff]", nullptr);
    CPlotValue copy = original;
    // Changed after the copy was made; if both values held the same colour object, the copy could
    // change with it.
    original.SetColorText(44, "0x00000001", nullptr);
    EXPECT_EQ(copy.GetColorText(), "[linear:Z:RGB:0x00ff0000:0x000000ff]");
    EXPECT_EQ(original.GetColorText(), "[flat::RGB:0x00000001]");
}

TEST(PlotValue, ClearKeepsTheKind) {
    CPlotValue value;
    value.SetInteger(14, 3);
    // Clearing an integer leaves one element of 0, not an empty list. For a colour, the object
    // itself goes, so GetColor must be checked for null before use.
    value.Clear();
    EXPECT_EQ(value.GetKind(), PV_INTEGER);
    ASSERT_EQ(value.GetIntegers().size(), 1u);
    EXPECT_EQ(value.GetIntegers()[0], 0);
    value.SetColorText(44, "0x00ff0000", nullptr);
    value.Clear();
    EXPECT_EQ(value.GetColor(), nullptr);
}

// A preset chooses the scheme and axes, and the colours are filled in from the array. Monochrome
// keeps the first colour alone; the flat preset keeps both but has no axes. GetColorChoice finds
// the preset's number again from the stored colour.
TEST(PlotValue, ColorPresets) {
    const uint32_t rgbs[] = {0x00ff0000, 0x000000ff};
    const struct {
        int preset;
        const char* text;
    } cases[] = {
        {1, "[linear:XYZ:RGB:0x00ff0000:0x000000ff]"}, {2, "[linear:XY:RGB:0x00ff0000:0x000000ff]"},
        {3, "[linear:Z:RGB:0x00ff0000:0x000000ff]"},   {4, "[rainbow:Z:RGB:0x00ff0000:0x000000ff]"},
        {5, "[monochrome:Z:RGB:0x00ff0000]"},          {6, "[flat::RGB:0x00ff0000:0x000000ff]"},
    };
    for (const auto& c : cases) {
        CPlotValue value;
        value.SetColorPreset(47, c.preset, rgbs);
        EXPECT_EQ(value.GetColorText(), c.text) << c.preset;
        unsigned table = 0;
        EXPECT_EQ(value.GetColorChoice(table, nullptr), c.preset) << "the preset names its own colour";
        EXPECT_EQ(table, RCDATA_SURFACE_COLOR_NAMES);
    }
}

// Curve colours are sorted into twelve numbered choices, and a close neighbour may land elsewhere:
// 0x00000080 gives 2, but 0x0000007f gives 9.
TEST(PlotValue, CurveColorChoices) {
    const struct {
        uint32_t rgb;
        int choice;
    } cases[] = {
        {0x00000080, 2}, {0x00808080, 5},  {0x00000000, 1},  {0x0000007f, 9}, {0x0000ff00, 6}, {0x00ff0000, 10},
        {0x00800000, 8}, {0x00ff8000, 11}, {0x00ffff00, 12}, {0x00ff00ff, 7}, {0x0000ffff, 4}, {0x00906000, 3},
    };
    for (const auto& c : cases) {
        CPlotValue value;
        value.SetColorEntries(44, std::span<const uint32_t>(&c.rgb, 1), PCS_FLAT, 0);
        unsigned table = 0;
        EXPECT_EQ(value.GetColorChoice(table, nullptr), c.choice) << std::hex << c.rgb;
        EXPECT_EQ(table, RCDATA_CURVE_COLOR_NAMES);
    }
    // A value that already holds a choice returns that number unchanged. Its text comes from the
    // attribute's choice list, which is numbered apart from the presets: choice 2 reads "Z", while
    // preset 2 above has the axes XY.
    CPlotValue choice;
    choice.SetChoice(47, 2);
    unsigned table = 0;
    EXPECT_EQ(choice.GetColorChoice(table, nullptr), 2);
    EXPECT_EQ(choice.GetColorText(), "Z") << "the choice list's item";
    // Attribute 10 gives neither a choice nor a colour text, even after a valid colour was set.
    CPlotValue other;
    other.SetColorText(10, "0x00ff0000", nullptr);
    EXPECT_EQ(other.GetColorChoice(table, nullptr), 0);
    EXPECT_EQ(other.GetColorText(), "");
}

TEST(PlotValue, CoordinateSystemsAndColourComponents) {
    CPlotValue value;
    // This setter takes no attribute and stores 39 itself. The unknown name before the bracket
    // gives index 3, and the bracket's content becomes the procedure.
    value.SetCoordSystemText("myproc[g]");
    EXPECT_EQ(value.GetAttribute(), 39);
    ASSERT_NE(value.GetCoordSystem(), nullptr);
    EXPECT_EQ(value.GetCoordSystem()->GetIndex(), 3);
    EXPECT_EQ(value.GetCoordSystem()->GetProcedure(), "g");

    value.SetColorText(44, "[linear:Z:RGB:0x00ff0000:Function:f(z)]", nullptr);
    // The 9s mark slots that must stay untouched. Of the two entries the function has no RGB, so
    // the result is 1 and slot 1 keeps its 9.
    double red[2] = {9, 9}, green[2] = {9, 9}, blue[2] = {9, 9};
    EXPECT_EQ(value.GetColorComponents(red, green, blue, nullptr), 1);
    EXPECT_EQ(red[0], 1.0);
    EXPECT_EQ(green[0], 0.0);
    EXPECT_EQ(red[1], 9.0) << "only what was found is written";
    uint32_t rgb = 1;
    EXPECT_TRUE(value.GetFirstColorRGB(rgb, nullptr));
    EXPECT_EQ(rgb, 0x00ff0000u);
}

// Named colours of the test's own, without a settings store.
class NamedColors : public ::testing::Test {
protected:
    void SetUp() override {
        m_names.Table() = {{0x00ff8040, "Sky"}}; // red 0x40, green 0x80, blue 0xff
    }

    CCustomColors m_names{nullptr};
};

// What one parsed entry should hold. In the rows below, names and functions carry their words in
// text with value 0, while RGB and HSL entries carry a number and no text.
struct Entry {
    int type;
    uint32_t value;
    const char* text;
};

// The size is asserted first because the loop indexes the parsed entries by the expected count. A
// failed assertion returns from this function but not from the test, so the remaining rows still
// run.
void ExpectEntries(const CPlotColor& color, std::initializer_list<Entry> entries, const char* source) {
    ASSERT_EQ(color.GetEntries().size(), entries.size()) << source;
    size_t n = 0;
    for (const Entry& entry : entries) {
        const CPlotColorEntry& actual = color.GetEntries()[n++];
        EXPECT_EQ(actual.GetType(), entry.type) << source;
        EXPECT_EQ(actual.GetValue(), entry.value) << source;
        EXPECT_EQ(actual.GetText(), entry.text) << source;
    }
}

// The bracketed form is scheme, axes, then types and values, parted by colons. A type holds for
// the values after it, yet a hex number under Name becomes an RGB entry. Names found in the table
// turn into RGB while parsing: "SKY" becomes 0x004080ff, but "navy" stays a name. Empty fields are
// skipped, an unknown scheme becomes flat, and a colour left without entries gets one RGB entry of
// 0. Numbers of more than eight digits also give 0.
TEST_F(NamedColors, ColourTextsParse) {
    const struct {
        const char* text;
        int scheme;
        int axes;
        // The array behind each list lives as long as the table, because the list is initialized
        // in place within it.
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
        CPlotColor color;
        color.Parse(c.text, &m_names);
        EXPECT_EQ(color.GetScheme(), c.scheme) << c.text;
        EXPECT_EQ(color.GetAxes(), c.axes) << c.text;
        ExpectEntries(color, c.entries, c.text);
    }
}

// Numbers are written with eight digits, and a type is repeated just where it changes: RGB, HSL,
// HSL, RGB writes HSL once. Zero comes out as ten digits without the 0x and still reads back as
// zero.
TEST_F(NamedColors, ColourTextsFormatAndReadBack) {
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
        // A custom colour formats to an empty text, which cannot carry the scheme back.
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
    // The name table keeps red in the lowest byte and plot colours keep it in bits 16-23, so both
    // conversions swap the outer bytes: 0x00ff8040 becomes 0x004080ff. Applying one after the
    // other gives the start value again.
    EXPECT_EQ(PlotRGBFromColorValue(0x00ff8040), 0x004080ffu);
    EXPECT_EQ(ColorValueFromPlotRGB(0x004080ff), 0x00ff8040u);
    EXPECT_EQ(ColorValueFromPlotRGB(PlotRGBFromColorValue(0x00123456)), 0x00123456u);

    CPlotColor color;
    // Of the three entries, sky has a colour, the function has none, and navy is not in the table,
    // so GetRGBs counts one.
    color.Parse("[flat::Name:sky:Function:g:Name:navy]", &m_names);
    uint32_t found[2] = {};
    EXPECT_EQ(color.GetRGBs(found, &m_names), 1);
    EXPECT_EQ(found[0], 0x004080ffu);
    EXPECT_FALSE(color.GetEntryRGB(rgb, 1, &m_names)) << "a function has no RGB";
    EXPECT_EQ(rgb, 0u);
    // Index 5 lies past the three entries and is refused.
    EXPECT_FALSE(color.GetEntryRGB(rgb, 5, &m_names));
}

// Hue, saturation and lightness take one byte each and run to 240. In 0x0050f078 the hue is 80 of
// 240, a third of the circle, which is green; saturation 240 is full and lightness 120 is half.
// Lightness 0 is black and 240 is white.
TEST(PlotRGB, Conversions) {
    const struct {
        uint32_t hsl;
        uint32_t rgb;
    } hsls[] = {
        {0x0000f078, 0x00ff0000}, {0x0000f000, 0},          {0x000000f0, 0x00ffffff},
        {0x0050f078, 0x0000ff00}, {0x00a0f078, 0x000000ff}, {0x0028f078, 0x00ffff00},
    };
    for (const auto& c : hsls)
        EXPECT_EQ(HSLToRGB(c.hsl), c.rgb) << std::hex << c.hsl;

    // Components outside 0 to 1 wrap to their fraction, and the product with 255 is cut off: 2.5
    // becomes 0.5, then 127, 0x7f, and -0.25 becomes 0.75, then 191, 0xbf. Whole numbers other
    // than zero give full strength, as -1.0 does, and a NaN gives 0.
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
    // 0x33 is 51, and 51/255 rounds to the same double as 0.2, so an exact comparison holds.
    EXPECT_EQ(blue, 0.2);
}

// An unknown scheme name falls back to flat, but an unknown entry type is reported as PCE_NONE, so
// the caller must decide what to do with it.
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
    // The letters come in the fixed order XYZUVW whatever the order of the flags; 32 is the sixth
    // bit, hence W.
    EXPECT_EQ(PlotAxesLetters(PLOT_AXIS_Z | PLOT_AXIS_X | 32), "XZW");
}

TEST(PlotCoordSystem, TextsParseAndFormat) {
    const struct {
        const char* text;
        int index;
        const char* procedure;
    } cases[] = {
        {"polar", 1, "kept"}, {"POLAR", 1, "kept"},  {"nothing", 4, "kept"},
        {"polar[f]", 1, "f"}, {"myproc[g]", 3, "g"}, {" spherical [h(x)[1]]", 7, "h(x)[1]"},
        {"polar[f", 1, ""},   {"[]", 3, ""},         {"cylindrical[]", 5, ""},
    };
    for (const auto& c : cases) {
        // Starts from known contents to show what Parse leaves alone. Without a bracket the
        // procedure stays "kept", and an unknown name also keeps index 4. With a bracket, an
        // unknown or absent name gives index 3, and a missing closing bracket empties the
        // procedure.
        CPlotCoordSystem system(4, "kept");
        system.Parse(c.text);
        EXPECT_EQ(system.GetIndex(), c.index) << c.text;
        EXPECT_EQ(system.GetProcedure(), c.procedure) << c.text;
    }

    // Brackets are written just when there is a procedure. Index 10 has no name, so its procedure
    // stands alone as "[p]".
    const struct {
        int index;
        const char* procedure;
        const char* text;
    } formats[] = {{7, "g", "spherical[g]"}, {0, "", "cartesian2d"}, {9, "", "proc3d"}, {10, "p", "[p]"}};
    for (const auto& c : formats)
        EXPECT_EQ(CPlotCoordSystem(c.index, c.procedure).Format(), c.text) << c.index;
}

// Systems 1, 2 and 6 take angle, radius and height: {90, 2, 5} in degrees has cosine 0 and sine 1
// and gives {0, 2, 5}. Systems 7 and 8 take the radius, the angle from the z axis and the angle
// around it, in radians and degrees. A system that cannot be converted returns false and leaves
// the point as it was.
TEST(PlotCoordSystem, PointsToCartesian) {
    const struct {
        int system;
        PlotPoint point;
        bool converted;
        PlotPoint cartesian;
    } cases[] = {
        {2, {90, 2, 5}, true, {0, 2, 5}},
        {8, {1, 90, 0}, true, {1, 0, 0}},
        {1, {GetMathConstant(0), 3, 1}, true, {-3, 0, 1}},
        {6, {180, 2, 7}, true, {-2, 0, 7}},
        {7, {2, GetMathConstant(0) / 2, GetMathConstant(0) / 2}, true, {0, 2, 0}},
        {4, {1, 2, 3}, true, {1, 2, 3}},
        {0, {1, 2, 3}, true, {1, 2, 3}},
        {3, {1, 2, 3}, false, {1, 2, 3}},
        {9, {1, 2, 3}, false, {1, 2, 3}},
        {-1, {1, 2, 3}, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // ToCartesian writes into its argument, so it needs a copy of the constant row.
        PlotPoint point = c.point;
        EXPECT_EQ(ToCartesian(c.system, point), c.converted) << c.system;
        // Sines and cosines of these angles are not exact in floating point, hence the tolerance.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(point[k], c.cartesian[k], 1e-12) << "system " << c.system << " coordinate " << k;
    }
    EXPECT_DOUBLE_EQ(GetMathConstant(1), std::exp(1.0));

    // The camera's own coordinate system decides how its position is read, here degrees in system
    // 8.
    CPlotCamera camera;
    camera.coordSystem = 8;
    camera.position = {1, 90, 0};
    const PlotPoint cartesian = GetPointInCartesian(camera);
    EXPECT_NEAR(cartesian[0], 1, 1e-12);
    EXPECT_NEAR(cartesian[2], 0, 1e-12);
    CPlotLight light;
    light.position = {1, 2, 3};
    EXPECT_EQ(GetPointInCartesian(light), (PlotPoint{1, 2, 3})) << "cartesian3d by default";
}

} // namespace
