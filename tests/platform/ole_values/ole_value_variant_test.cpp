#include "platform/ole_values/ole_value_variant.h"

#include <QDateTime>
#include <QVariantList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Scalars of every kind that reads back go to their variant types and back unchanged.
TEST(OleValueVariantTest, ScalarsRoundTrip) {
    const std::vector<COleValue> values = {
        COleValue(COleValue::OV_I2, int16_t{-7}),
        COleValue(COleValue::OV_I4, int32_t{70000}),
        COleValue(COleValue::OV_R4, 1.5f),
        COleValue(COleValue::OV_R8, 2.25),
        COleValue(COleValue::OV_CURRENCY, std::string("12.3400")),
        COleValue(COleValue::OV_TIME, int64_t{1700000000}),
        COleValue(COleValue::OV_TEXT, std::string("Plot")),
        COleValue(COleValue::OV_ERROR, int32_t{-5}),
        COleValue(COleValue::OV_BOOL, true),
        COleValue(COleValue::OV_BOOL, false),
        COleValue(COleValue::OV_BYTE, uint8_t{200}),
    };
    for (const COleValue& value : values) {
        QVariant variant;
        ASSERT_EQ(ToVariant(value, variant), 0) << value.GetKind();
        COleValue back;
        EXPECT_EQ(FromVariant(back, variant), 0);
        EXPECT_EQ(back.GetKind(), value.GetKind());
        EXPECT_EQ(back.GetElements(), value.GetElements()) << value.GetKind();
    }
    // A boolean is a variant boolean.
    QVariant truth;
    ToVariant(COleValue(COleValue::OV_BOOL, true), truth);
    EXPECT_EQ(truth.metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(truth.toBool());
    // Wide text reads back as text; a currency that is no amount is refused.
    QVariant wide;
    ToVariant(COleValue(COleValue::OV_WIDE_TEXT, std::u16string(u"\u00e9t\u00e9")), wide);
    COleValue text;
    FromVariant(text, wide);
    EXPECT_EQ(text.GetKind(), COleValue::OV_TEXT);
    EXPECT_EQ(std::get<std::string>(text.GetElements()[0]), "\xc3\xa9t\xc3\xa9");
    QVariant refused;
    EXPECT_NE(ToVariant(COleValue(COleValue::OV_CURRENCY, std::string("lots")), refused), 0);
}

// A one-dimensional value of four elements with lower bound 0 is a list of four and back; a two-dimensional one is
// nested lists in row-major order. Ragged or mixed lists read as nothing.
TEST(OleValueVariantTest, ArraysAreNestedListsInRowMajorOrder) {
    COleValue four;
    ASSERT_TRUE(four.SetArray(COleValue::OV_R8, {4}, {0}, {1.0, 2.0, 3.0, 4.0}));
    QVariant list;
    ASSERT_EQ(ToVariant(four, list), 0);
    EXPECT_EQ(list.toList(), QVariantList({1.0, 2.0, 3.0, 4.0}));
    COleValue back;
    FromVariant(back, list);
    EXPECT_EQ(back.GetKind(), COleValue::OV_R8);
    EXPECT_EQ(back.GetCounts(), std::vector<int32_t>{4});
    EXPECT_EQ(back.GetLowerBounds(), std::vector<int32_t>{0});
    EXPECT_EQ(back.GetElements(), four.GetElements());
    COleValue::Element element;
    const std::vector<int32_t> past = {4};
    EXPECT_FALSE(back.GetElement(element, &past));

    COleValue grid;
    ASSERT_TRUE(grid.SetArray(COleValue::OV_I4, {2, 3}, {0, 0}, {1, 2, 3, 4, 5, 6}));
    QVariant nested;
    ToVariant(grid, nested);
    EXPECT_EQ(nested.toList(), QVariantList({QVariantList({1, 2, 3}), QVariantList({4, 5, 6})}));
    FromVariant(back, nested);
    EXPECT_EQ(back.GetCounts(), std::vector<int32_t>({2, 3}));
    EXPECT_EQ(back.GetElements(), grid.GetElements());

    for (const QVariant& bad : {QVariant(QVariantList({QVariantList({1, 2}), QVariantList{QVariant(3)}})),
                                QVariant(QVariantList({1, 2.5}))}) {
        FromVariant(back, bad);
        EXPECT_EQ(back.GetKind(), COleValue::OV_EMPTY);
    }
}

} // namespace
