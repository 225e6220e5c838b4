#include "plots/plot_name_tables.h"
#include "plots/plot_value.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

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
    CCharString text("x");
    EXPECT_TRUE(value.GetText(text));
    EXPECT_EQ(text, "");
}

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
    EXPECT_FALSE(strings.Append(PV_STRING, PlotElements(std::vector<double>{1.0}))) << "elements of another kind";
}

TEST(PlotValue, SetElementGrowsArraysOnly) {
    CPlotValue reals;
    ASSERT_TRUE(reals.SetArray(25, PV_REAL, PlotElements(std::vector<double>{1.0, 2.0})));
    EXPECT_TRUE(reals.SetElement(PV_REAL, 4, 1.5));
    EXPECT_EQ(std::vector<double>(reals.GetReals().begin(), reals.GetReals().end()),
              (std::vector<double>{1.0, 2.0, 0.0, 0.0, 1.5}));
    EXPECT_FALSE(reals.SetElement(PV_REAL, -1, 9.0));
    EXPECT_FALSE(reals.SetElement(PV_INTEGER, 0, 9));

    CPlotValue one;
    one.SetInteger(5, 3);
    EXPECT_FALSE(one.SetElement(PV_INTEGER, 2, 9)) << "a single value";
    EXPECT_EQ(one.GetIntegers().size(), 1u);
}

TEST(PlotValue, TruncateKeepsTheFirstElements) {
    const PlotPoint first{1, 2, 3};
    CPlotValue cameras;
    ASSERT_TRUE(cameras.SetArray(34, PV_CAMERA, 3));
    ASSERT_TRUE(cameras.SetElement(PV_CAMERA, 0, CPlotCamera{8, first, {}, {}}));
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
    original.SetColorText(44, "0x00000001", nullptr);
    EXPECT_EQ(copy.GetColorText(), "[linear:Z:RGB:0x00ff0000:0x000000ff]");
    EXPECT_EQ(original.GetColorText(), "[flat::RGB:0x00000001]");
}

TEST(PlotValue, ClearKeepsTheKind) {
    CPlotValue value;
    value.SetInteger(14, 3);
    value.Clear();
    EXPECT_EQ(value.GetKind(), PV_INTEGER);
    ASSERT_EQ(value.GetIntegers().size(), 1u);
    EXPECT_EQ(value.GetIntegers()[0], 0);
    value.SetColorText(44, "0x00ff0000", nullptr);
    value.Clear();
    EXPECT_EQ(value.GetColor(), nullptr);
}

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
    CPlotValue choice;
    choice.SetChoice(47, 2);
    unsigned table = 0;
    EXPECT_EQ(choice.GetColorChoice(table, nullptr), 2);
    EXPECT_EQ(choice.GetColorText(), "Z") << "the choice list's item";
    CPlotValue other;
    other.SetColorText(10, "0x00ff0000", nullptr);
    EXPECT_EQ(other.GetColorChoice(table, nullptr), 0);
    EXPECT_EQ(other.GetColorText(), "");
}

TEST(PlotValue, CoordinateSystemsAndColourComponents) {
    CPlotValue value;
    value.SetCoordSystemText("myproc[g]");
    EXPECT_EQ(value.GetAttribute(), 39);
    ASSERT_NE(value.GetCoordSystem(), nullptr);
    EXPECT_EQ(value.GetCoordSystem()->GetIndex(), 3);
    EXPECT_EQ(value.GetCoordSystem()->GetProcedure(), "g");

    value.SetColorText(44, "[linear:Z:RGB:0x00ff0000:Function:f(z)]", nullptr);
    double red[2] = {9, 9}, green[2] = {9, 9}, blue[2] = {9, 9};
    EXPECT_EQ(value.GetColorComponents(red, green, blue, nullptr), 1);
    EXPECT_EQ(red[0], 1.0);
    EXPECT_EQ(green[0], 0.0);
    EXPECT_EQ(red[1], 9.0) << "only what was found is written";
    uint32_t rgb = 1;
    EXPECT_TRUE(value.GetFirstColorRGB(rgb, nullptr));
    EXPECT_EQ(rgb, 0x00ff0000u);
}

} // namespace
