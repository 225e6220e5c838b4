/*
 * Checks what a container item answers for the object it holds: its extent turned into pixels, and
 * member calls made by name or by id. A small fake object supplies fixed sizes and error codes, so
 * each expected number can be worked out by hand. Both tests question the item while it is empty,
 * then hand it an object.
 */
#include "compute/engines/mupad/embedded_object.h"
#include "compute/engines/mupad/ole_value.h"
#include "compute/engines/mupad/tesvik_cntr_item.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// An object with an extent and one member, "Width" (id 7), which answers its width; any other id fails with 3.
class CMeasuredObject : public IEmbeddedObject {
public:
    CMeasuredObject(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    bool LoadFile(const std::string&) override { return true; }
    bool IsRunning() const override { return true; }
    bool Run() override { return true; }
    bool Draw(CPlotCanvas&, CPlotCanvas&, const CItemRect&) override { return false; }
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas&) override { return nullptr; }
    int32_t Invoke(COlePropertyRecord& record) override {
        if (record.GetMemberId() != kWidth)
            return 3;
        // The result is written only on success, so a failed call leaves the record's result as it
        // was.
        record.result = COleValue(COleValue::OV_I4, m_width);
        return 0;
    }
    bool FindMember(const std::string& name, int32_t& memberId) const override {
        if (name != "Width")
            return false;
        memberId = kWidth;
        return true;
    }
    bool GetExtent(int32_t& width, int32_t& height) const override {
        width = m_width;
        height = m_height;
        return true;
    }

private:
    static constexpr int32_t kWidth = 7;
    int32_t m_width;
    int32_t m_height;
};

// Ownership of the new object moves into the item; a test may call this again to go on with
// another object.
CTesvikCntrItem& Holding(CTesvikCntrItem& item, int32_t width, int32_t height) {
    EXPECT_TRUE(item.HoldObject(std::make_unique<CMeasuredObject>(width, height), "any"));
    return item;
}

TEST(TesvikCntrItemTest, TheExtentInHundredthsOfAMillimetreIsGivenInPixelsUpright) {
    CTesvikCntrItem item;
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_FALSE(item.GetExtentPixels(width, height, 96)) << "no object";
    EXPECT_EQ(width, -1);
    // 2540 hundredths of a millimetre are one inch, so 96 pixels at 96 per inch; the negative
    // height must come out positive.
    Holding(item, 2540, -2540);
    ASSERT_TRUE(item.GetExtentPixels(width, height, 96));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 96);
    // Two inches and half an inch at 300 per inch: 600 and 150.
    Holding(item, 5080, 1270);
    ASSERT_TRUE(item.GetExtentPixels(width, height, 300));
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 150);
}

TEST(TesvikCntrItemTest, CallsByNameAnswerEightForAMemberTheObjectDoesNotKnow) {
    CTesvikCntrItem item;
    COlePropertyRecord none;
    none.SetMemberName("Width", 0, COlePropertyRecord::ACCESS_GET);
    EXPECT_EQ(item.InvokeCalls(&none, 1), 0) << "no object";
    Holding(item, 2540, 100);
    COlePropertyRecord calls[3];
    calls[0].SetMemberName("Colour", 0, COlePropertyRecord::ACCESS_GET);
    calls[1].SetMemberName("Width", 0, COlePropertyRecord::ACCESS_GET);
    // Set by id, this call needs no name lookup, so the object's own code 3 comes back instead of
    // 8.
    calls[2].SetMember(9, 0, COlePropertyRecord::ACCESS_GET);
    EXPECT_EQ(item.InvokeCalls(calls, 1), 8);
    EXPECT_EQ(calls[0].result.GetKind(), COleValue::OV_EMPTY);
    // The unknown name in the first call does not end the run: the second is still made, and its 0
    // replaces the 8.
    EXPECT_EQ(item.InvokeCalls(calls, 2), 0) << "the last call's code";
    COleValue::Element width;
    ASSERT_TRUE(calls[1].result.GetElement(width));
    EXPECT_EQ(std::get<int32_t>(width), 2540);
    EXPECT_EQ(item.InvokeCalls(calls, 3), 3);
    EXPECT_EQ(calls[2].result.GetKind(), COleValue::OV_EMPTY);
}

} // namespace
