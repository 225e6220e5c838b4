/*
 * Checks where a plot record takes a value from: the item itself, the scene at index 0, or a
 * default when neither holds one. The tests build records with MakeRecord for a plot type, change
 * them through setters, public fields or an item's attribute map, and read the result back. The
 * later tests cover the attributes handed out by ResolveSceneAttribute and CollectItemAttributes.
 * These fill an output that is reused from call to call, so a value is read only after its own
 * call has returned true.
 */
#include "plots/plot_record_fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Copies the span into a vector because a span has no comparison operator, and EXPECT_EQ needs
// one.
std::vector<int32_t> Integers(std::span<const int32_t> values) {
    return std::vector<int32_t>(values.begin(), values.end());
}

TEST_F(PlotRecordTest, AnItemsOwnValueWinsOverTheScenes) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    // An entry of the item's own would hide the scene's, so it is erased before the 3 is written
    // to index 0 and read through item 1.
    record->FindItem(1)->attributes.erase(PA_LINE_STYLE);
    record->SetLineStyle(0, 3);
    EXPECT_EQ(record->GetLineStyle(1), 3) << "the scene's";
    record->SetLineStyleByName(1, "Dotted");
    EXPECT_EQ(record->GetLineStyle(1), 3);
    EXPECT_EQ(record->GetChoiceValue(0, PA_LINE_STYLE), 3);
    // The 3 read after "Dotted" could have come from the item or the scene. The 0 stored here
    // differs from the scene's 3, so it shows that the item now has a value of its own.
    record->SetLineStyleByName(1, "Wavy");
    EXPECT_EQ(record->GetLineStyle(1), 0) << "a name the table lacks stores 0";
    EXPECT_EQ(record->FindValue(2, PA_LINE_STYLE), nullptr);
    // FindValue looks at the given index alone, while FindValueRef falls back to the scene. The
    // pointers are compared, so the result must be the scene's own object and not an equal copy.
    EXPECT_EQ(record->FindValueRef(2, PA_LINE_STYLE), record->FindValue(0, PA_LINE_STYLE));
    record->SetPointStyle(5, 4);
    EXPECT_EQ(record->GetPointStyle(0), 4) << "an index without an item sets the scene";
    EXPECT_EQ(record->GetLineWidth(7), 1) << "absent";
}

TEST_F(PlotRecordTest, ColoursAreSetOnlyForTheSceneOrAnItem) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    // Unlike SetPointStyle, an index without an item does not redirect the colour to the scene,
    // which still has none afterwards.
    record->SetCurveColorText(2, CCharString("0x00FF0000"));
    EXPECT_EQ(record->FindValue(0, PA_CURVE_COLOR), nullptr);
    record->SetCurveColorText(0, CCharString("0x00FF0000"));
    EXPECT_EQ(record->FindValue(0, PA_CURVE_COLOR)->GetColorText(), "[flat::RGB:0x00ff0000]");
}

TEST_F(PlotRecordTest, GridComponentsGrowOrChangeInPlace) {
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    // Components count from 0: 40 goes to component 1 and the 25 at component 0 stays.
    record->SetGridSizeComponent(1, 1, 40);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{25, 40}));
    record->FindItem(1)->attributes.erase(PA_GRID_SIZE_3D);
    // With the entry gone, a list just long enough for component 2 is made and the gaps before it
    // are filled with 0.
    record->SetGridSizeComponent(1, 2, 9);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{0, 0, 9}));
    record->SetGridSizeComponent(1, 3, 9);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{0, 0, 9})) << "beyond the dimensions";
    const int32_t counts[] = {7, 8};
    // Lists fall back as single values do: set on the scene, read through item 1.
    record->SetPtsPerImageCurve(0, counts);
    EXPECT_EQ(Integers(record->GetPtsPerImageCurve(1)), (std::vector<int32_t>{7, 8}));
}

TEST_F(PlotRecordTest, AxesStylesByNameOnlyForTheirDimensions) {
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    plane->SetAxesStyle3DByName("Boxed");
    EXPECT_EQ(plane->FindViewValue(PA_AXES_STYLE_3D), nullptr);
    plane->SetAxesStyle2DByName("Gridlines");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 4);
    // An unknown axes style leaves the 4 from "Gridlines" in place, whereas an unknown line style
    // name overwrites the old value with 0.
    plane->SetAxesStyle2DByName("Sideways");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 4) << "a name of neither table changes nothing";
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    space->SetAxesStyle3DByName("Corner");
    EXPECT_EQ(space->GetViewChoice(PA_AXES_STYLE_3D), 3);
}

TEST_F(PlotRecordTest, BoxesAreTheScenesOwn) {
    auto record = MakeRecord(PT_BOXES_MIDDLE);
    EXPECT_EQ(record->GetNumApproxIntBoxes(0), 10);
    EXPECT_EQ(record->GetApproxIntBoxType(0), 4);
    // The box count does not pass from scene to item: the scene goes to 20 and item 1 still
    // answers 10.
    record->SetNumApproxIntBoxes(0, 20);
    record->SetApproxIntBoxTypeText(0, "both");
    EXPECT_EQ(record->GetNumApproxIntBoxes(0), 20);
    EXPECT_EQ(record->GetApproxIntBoxType(0), 3);
    EXPECT_EQ(record->GetNumApproxIntBoxes(1), 10) << "the item's own defaults";
}

TEST_F(PlotRecordTest, DiscontinuitiesOfAnItem) {
    const struct {
        int behavior;
        bool has;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        // A new record for each behaviour keeps one case from affecting the next. Of the numbers 0
        // to 5, only 1, 4 and 5 count as having discontinuities.
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->FindItem(1)->attributes[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, c.behavior);
        EXPECT_EQ(record->HasDiscontinuities(1), c.has) << c.behavior;
    }
}

} // namespace

namespace {

TEST_F(PlotRecordTest, SceneAttributesForTheCommandWriters) {
    auto logPlot = MakeRecord(PT_LOG);
    auto logLog = MakeRecord(PT_LOG_LOG);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    CPlotValue value;
    // False means that the scene has nothing to give for this attribute; true means that value has
    // been filled. The plain plot has no scaling, while the two logarithmic types give a pair, {0,
    // 1} and {1, 1}.
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    ASSERT_TRUE(logPlot->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    EXPECT_EQ(Integers(value.GetChoices()), (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(logLog->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    EXPECT_EQ(Integers(value.GetChoices()), (std::vector<int32_t>{1, 1}));

    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_AXES_LABELING, value));
    EXPECT_EQ(Integers(value.GetFlags()), (std::vector<int32_t>{1}));
    // Disabling the ticks turns the flag from 1 to 0, but the attribute is still handed out, not
    // left out.
    plane->ticksDisabled = 1;
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_AXES_LABELING, value));
    EXPECT_EQ(Integers(value.GetFlags()), (std::vector<int32_t>{0}));

    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_VIEW_2D, value)) << "no range set";
    // The option bit alone is not enough. Only when the range texts "-1" and "1" are set as well
    // does the view resolve, and then to two ranges.
    plane->optionBits = 1;
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_VIEW_2D, value)) << "no y view";
    plane->SetRangeFromTexts(4, 0, "-1", "1", false);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_VIEW_2D, value));
    EXPECT_EQ(value.GetRanges().size(), 2u);

    plane->tickMode = 1;
    // Three counts are stored, but the plane's attribute takes just the first two, {4, 6}, and the
    // 3D attribute is refused for a plane plot.
    plane->tickCounts = {4, 6, 8};
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_NUM_AXES_TICKS_2D, value));
    EXPECT_EQ(Integers(value.GetIntegers()), (std::vector<int32_t>{4, 6}));
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_NUM_AXES_TICKS_3D, value));

    // Nothing has been set on this record, so the single camera comes from the defaults.
    ASSERT_TRUE(space->ResolveSceneAttribute(PA_CAMERA_POSITION_3D, value));
    ASSERT_EQ(value.GetCameras().size(), 1u);
    EXPECT_EQ(value.GetCameras()[0].position, (PlotPoint{1e13, 45, 45}));
    EXPECT_FALSE(space->ResolveSceneAttribute(PA_SCENE_TITLE, value));

    // The scene's answer is worked out from its item: behaviour 4 on item 1 comes out as a plain
    // 1, not as 4.
    plane->FindItem(1)->attributes[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, 4);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_DISCONT_BEHAVIOR, value));
    EXPECT_EQ(Integers(value.GetIntegers()), (std::vector<int32_t>{1}));
}

TEST_F(PlotRecordTest, ItemAttributesKeepOnlyWhatTheStyleUses) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    std::vector<int> ids;
    record->ItemAttributeIdsOf(1, ids);
    for (int id : ids) {
        // The end marker and the ids below PA_RANGE_2D are exempt; the remaining ids must have a
        // non-zero relevance for the item's style.
        if (id != PA_UNKNOWN_ATTRIBUTE && id >= PA_RANGE_2D) {
            EXPECT_NE(PlotAttributeRelevance(record->GetItemStyle(1), id), 0) << id;
        }
    }
    EXPECT_EQ(ids.back(), PA_UNKNOWN_ATTRIBUTE);
    CPlotAttributeMap map;
    // The mesh entry is put in beforehand, so its absence afterwards shows that the call also
    // drops irrelevant entries that were already in the map, besides not adding them.
    map[PA_SURFACE_MESH].SetChoice(PA_SURFACE_MESH, 2);
    EXPECT_TRUE(record->CollectItemAttributes(1, {PA_LINE_STYLE, PA_SURFACE_MESH}, map));
    EXPECT_TRUE(map.contains(PA_LINE_STYLE));
    EXPECT_FALSE(map.contains(PA_SURFACE_MESH)) << "a plane curve has no mesh";
    CPlotValue value;
    EXPECT_FALSE(record->ResolveItemAttribute(2, PA_LINE_STYLE, value)) << "no item 2";

    std::vector<int> sceneIds;
    record->SceneAttributeIds(sceneIds);
    EXPECT_EQ(sceneIds.size(), 19u + 7u + 1u);
}

} // namespace
