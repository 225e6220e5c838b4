#include "document/objects/object_list.h"
#include "plots/plot_lists.h"
#include "plots/plot_record_fixture.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

std::vector<int> Ids(const CPlotAttributeMap& map) {
    std::vector<int> ids;
    for (const auto& [id, value] : map)
        ids.push_back(id);
    return ids;
}

std::string Expression(const CPlotRecord& record, int n) {
    std::unique_ptr<CObjectList> copy = record.GetItemExpressionCopy(n, nullptr);
    return copy ? PlotListLatex(record.GetKeywordCatalog(), *copy) : "null";
}

TEST_F(PlotRecordTest, AnItemWithoutExpressionIsNotAppended) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->AppendItem(std::make_unique<CPlotItem>(GetPlotTypeStyle(PT_RECTANGULAR_2D)));
    EXPECT_EQ(record->GetItemCount(), 1);
    record->AddItemFromObject(&m_document, nullptr);
    EXPECT_EQ(record->GetItemCount(), 2) << "an empty list is an expression";
}

TEST_F(PlotRecordTest, FindItemTakesZeroForTheSceneAndRemoveItemForTheFirst) {
    auto record = MakeRecord(PT_RECTANGULAR_2D, "$x$");
    record->AddItemFromLatex(&m_document, "$y$", 3, nullptr);
    EXPECT_EQ(record->FindItem(0), nullptr);
    EXPECT_NE(record->FindItem(2), nullptr);
    EXPECT_EQ(record->FindItem(3), nullptr);
    record->RemoveItem(3);
    EXPECT_EQ(record->GetItemCount(), 2);
    record->RemoveItem(0);
    ASSERT_EQ(record->GetItemCount(), 1);
    EXPECT_EQ(Expression(*record, 1), "$y$");
    EXPECT_EQ(Expression(*record, 0), "$y$") << "the expression operations take 0 for the first item";
    EXPECT_EQ(Expression(*record, 2), "null");
}

TEST_F(PlotRecordTest, ATubeItemStartsWithARadiusOfZero) {
    auto record = MakeRecord(PT_TUBE, "$t$");
    std::unique_ptr<CObjectList> radius = record->GetItemRadiusCopy(1, nullptr);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(PlotListLatex(record->GetKeywordCatalog(), *radius), "$0$");
    EXPECT_EQ(MakeRecord(PT_RECTANGULAR_2D)->GetItemRadiusCopy(1, nullptr), nullptr);
}

TEST_F(PlotRecordTest, AStyleChangeKeepsWhatTheNewStyleUses) {
    const PlotObjectStyle function2D{PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0};
    const PlotObjectStyle surface{PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0};
    const PlotObjectStyle spaceCurve{PO_FUNCTION_IMAGE, 3, 1, 1, 0, 0};
    const PlotObjectStyle spaceSurface{PO_FUNCTION_IMAGE, 3, 2, 1, 0, 0};

    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    plane->SetItemStyle(1, function2D);
    ASSERT_TRUE(plane->FindValue(1, PA_RANGE_2D));
    plane->SetItemStyle(1, surface);
    EXPECT_EQ(plane->FindValue(1, PA_RANGE_2D), nullptr);
    EXPECT_EQ(plane->GetItemStyle(1), surface);
    for (int id : Ids(plane->FindItem(1)->attributes))
        EXPECT_NE(PlotAttributeRelevance(surface, id), 0) << id;

    auto space = MakeRecord(PT_RECTANGULAR_3D);
    space->SetItemStyle(1, spaceCurve);
    ASSERT_EQ(space->FindValue(1, PA_RANGE_3D)->GetRanges().size(), 1u);
    space->SetItemStyle(1, spaceSurface);
    const std::span<const CDecimalRange> ranges = space->FindValue(1, PA_RANGE_3D)->GetRanges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].GetLow().GetDigits(), ranges[0].GetLow().GetDigits());
    EXPECT_EQ(ranges[1].GetHigh().GetDigits(), ranges[0].GetHigh().GetDigits());
    const std::span<const int32_t> grids = space->FindValue(1, PA_GRID_SIZE_3D)->GetIntegers();
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[1], grids[0]);
}

TEST_F(PlotRecordTest, AConformalItemKeepsTwoRanges) {
    auto record = MakeRecord(PT_CONFORMAL, "$z^{2}$");
    EXPECT_EQ(record->FindValue(1, PA_RANGE_2D)->GetRanges().size(), 2u);
    PlotObjectStyle style = record->GetItemStyle(1);
    style.gradient = 1;
    record->SetItemStyle(1, style);
    EXPECT_EQ(record->FindValue(1, PA_RANGE_2D)->GetRanges().size(), 2u);
}

TEST_F(PlotRecordTest, VariableNamesAndTheirDisplayTexts) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetItemVarName(1, 1, "  t ");
    EXPECT_EQ(record->GetVarNameOrDefault(1, 1), "t");
    record->SetVarName2(" s ");
    EXPECT_EQ(record->GetVarNameOrDefault(1, 2), "s") << "the record's default, trimmed";
    record->SetItemVarName(0, 1, "u");
    record->SetItemVarName(1, 4, "u");
    EXPECT_EQ(record->GetItemVarName(1, 1), "  t ");
    EXPECT_EQ(record->GetItemVarName(1, 4), "");

    record->SetItemVarDisplayName(1, 1, "$\\theta$");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 1), "theta");
    EXPECT_EQ(record->GetItemVarDisplayText(0, 1), "");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 2), "");
}

TEST_F(PlotRecordTest, ExchangingVariablesMovesOnlyWhatBothHave) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetItemVarName(1, 1, "a");
    record->SetItemVarDisplayName(1, 1, "$a$");
    record->SetItemVarDisplayName(1, 2, "$b$");
    record->ExchangeItemVariables(1, 1, 2);
    EXPECT_EQ(record->GetItemVarName(1, 1), "a");
    EXPECT_EQ(record->GetItemVarName(1, 2), "");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 1), "b");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 2), "a");
}

TEST_F(PlotRecordTest, RangeSetBitsOfItemsAndScene) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->optionBits = CPlotRecord::VIEW_SET_X | 2;
    EXPECT_EQ(record->SetRangeSetBits(0, 5, 7), 5);
    EXPECT_EQ(record->optionBits, CPlotRecord::VIEW_SET_X | 5) << "the view bits stay";
    EXPECT_EQ(record->SetRangeSetBits(1, 1, 6), 1);
    EXPECT_EQ(record->SetRangeSetBits(1, 4, 4), 5);
    EXPECT_EQ(record->GetRangeSetBits(1), 5);
    EXPECT_EQ(record->SetRangeSetBits(2, 4, 4), 0);
}

} // namespace

namespace {

PlotItemProperties PageValues(int item, const PlotObjectStyle& style) {
    PlotItemProperties properties;
    properties.item = item;
    properties.expression = ReadPlotList("$x^2$", 5, nullptr, nullptr, nullptr);
    properties.style = style;
    const uint32_t green = 0x0000FF00;
    properties.color.InitWithEntries(PCS_FLAT, 0, std::span<const uint32_t>(&green, 1));
    properties.coordSystem = CPlotCoordSystem(PCOORD_POLAR, CCharString());
    properties.lineStyle = 2;
    properties.lineWidth = 3;
    properties.pointStyle = 4;
    properties.styleValue = 2;
    properties.discontinuity = 5;
    return properties;
}

TEST_F(PlotRecordTest, TheItemPagesSetAnItemAtOnce) {
    const struct {
        const char* what;
        int type;
        PlotObjectStyle style;
        int styleAttribute;
        int colorAttribute;
    } cases[] = {
        {"a curve stays a curve",
         PT_RECTANGULAR_2D,
         {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0},
         PA_CURVE_STYLE,
         PA_CURVE_COLOR},
        {"a surface becomes a space curve, coloured as a 3D item",
         PT_RECTANGULAR_3D,
         {PO_FUNCTION_IMAGE, 3, 1, 1, 0, 0},
         PA_CURVE_STYLE,
         PA_SURFACE_COLOR},
        {"a surface stays a surface",
         PT_RECTANGULAR_3D,
         {PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0},
         PA_SURFACE_STYLE,
         PA_SURFACE_COLOR},
    };
    const std::string expected = PlotListLatex(nullptr, *ReadPlotList("$x^2$", 5, nullptr, nullptr, nullptr));
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        record->SetItemProperties(PageValues(1, c.style));
        EXPECT_EQ(Expression(*record, 1), expected) << c.what;
        EXPECT_EQ(record->GetItemStyle(1), c.style) << c.what;
        EXPECT_EQ(record->GetLineStyle(1), 2) << c.what;
        EXPECT_EQ(record->GetPointStyle(1), 4) << c.what;
        EXPECT_EQ(record->GetChoiceValue(1, c.styleAttribute), 2) << c.what;
        uint32_t rgb = 0;
        ASSERT_NE(record->FindValue(1, c.colorAttribute), nullptr) << c.what;
        EXPECT_TRUE(record->FindValue(1, c.colorAttribute)->GetFirstColorRGB(rgb, nullptr)) << c.what;
        EXPECT_EQ(rgb, 0x0000FF00u) << c.what;
        EXPECT_EQ(record->GetLineWidth(1), 3) << c.what;
        EXPECT_EQ(record->GetCoordinateSystemIndex(1), PCOORD_POLAR) << c.what;
        EXPECT_EQ(record->GetDiscontBehavior(1), 5) << c.what;
        for (const auto& [id, value] : record->FindItem(1)->attributes)
            EXPECT_NE(PlotAttributeRelevance(c.style, id), 0) << c.what << ": attribute " << id;
    }
}

TEST_F(PlotRecordTest, TheItemPagesChangeNothingForAMissingItem) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    const CPlotAttributeMap scene = record->GetSceneAttributes();
    for (const int n : {0, 2}) {
        record->SetItemProperties(PageValues(n, GetPlotTypeStyle(PT_RECTANGULAR_2D)));
        EXPECT_EQ(record->GetItemCount(), 1) << n;
        EXPECT_EQ(Expression(*record, 1), "$x$") << n;
        EXPECT_EQ(Ids(record->GetSceneAttributes()), Ids(scene)) << n;
        EXPECT_EQ(record->GetLineStyle(1), 1) << n;
    }
}

} // namespace
