/*
 * Builds chains of parameter records and asks the head for values, which it looks up by record
 * class, owner key and subtype. Most tests start from a mouse event record with key 7 and append
 * others through one helper, so the head owns what follows it. A record made with key 0 takes the
 * owner's key when it joins, and a request with key 0 still finds it. From there the tests check
 * answers, changes in place, removal and destruction.
 */
#include "graphics/frames/frame_param_chain.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CParamRecord> MouseEvent(uint32_t key = 7) {
    CMouseEventValues values;
    values.point = {10, 20};
    values.code = 258;
    // The high bit is set so that a sign-extending read would show: 0x8001 would widen to
    // 0xFFFF8001.
    values.state = 0x8001;
    return std::make_unique<CMouseEventParam>(values, key, 0);
}

template <class T, class... Args>
void Append(CParamRecord& head, Args&&... args) {
    // Held as a base class pointer because Append works on the caller's variable: it takes the
    // record on success and leaves it there on refusal. A failed ASSERT returns from this helper
    // only, and the calling test runs on.
    std::unique_ptr<CParamRecord> record = std::make_unique<T>(std::forward<Args>(args)...);
    ASSERT_TRUE(head.Append(record));
}

// A record that notes its destruction.
class CNotingRecord final : public CParamRecord {
public:
    // Key 0 names no owner, so a head and followers made this way never clash in Append.
    CNotingRecord(int& destroyed) : CParamRecord(0, 0), m_destroyed(destroyed) {}
    ~CNotingRecord() override { ++m_destroyed; }

private:
    // The counter must outlive the records, since each destructor writes to it.
    int& m_destroyed;
};

TEST(ParamChain, RequestsAreAnsweredByTheFirstMatchingRecordOfTheirClass) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CFrameRectParam>(*head, CParamRect{1, 9, 5, -2}, uint16_t{0x8000}, 0u, uint16_t{0});
    // Only subtype 2 sets this record apart from the one before: a request for subtype 0 stops at
    // left 1, one for subtype 2 passes on to left 100.
    Append<CFrameRectParam>(*head, CParamRect{100, 900, 500, -200}, uint16_t{0x8000}, 0u, uint16_t{2});
    CToolButtonImages buttons[] = {{11509, 11510}};
    Append<CToolPaletteParam>(*head, uint16_t{1}, buttons, CParamRect{}, int16_t{11510}, 0u, uint16_t{4});

    CParamRect rect;
    ASSERT_TRUE(head->GetFrameRect(rect, 0, 0));
    EXPECT_EQ(rect, (CParamRect{1, 9, 5, -2}));
    ASSERT_TRUE(head->GetFrameRect(rect, 7, 2));
    EXPECT_EQ(rect.left, 100);
    // Another owner's request and a subtype no record has go unanswered, the out values untouched.
    rect = {};
    EXPECT_FALSE(head->GetFrameRect(rect, 8, 0));
    EXPECT_FALSE(head->GetFrameRect(rect, 0, 3));
    EXPECT_EQ(rect, CParamRect{});
    uint16_t count = 0;
    const CToolButtonImages* kept = nullptr;
    int16_t selected = 0;
    EXPECT_FALSE(head->GetToolPalette(count, kept, rect, selected, 0, 3));
    ASSERT_TRUE(head->GetToolPalette(count, kept, rect, selected, 0, 4));
    EXPECT_EQ(count, 1);
    // The palette record answers from an array of its own, not from the caller's.
    EXPECT_NE(kept, buttons);
    EXPECT_EQ(kept[0].pressed, 11510);
    // A record of another owner is refused and stays with the caller; one without an owner takes the chain's.
    std::unique_ptr<CParamRecord> foreign = std::make_unique<CViewAnglesParam>(9, 0);
    EXPECT_FALSE(head->Append(foreign));
    EXPECT_NE(foreign, nullptr);
    // A set request changes only the first matching record.
    ASSERT_TRUE(head->SetFrameRect({3, 4, 5, 6}, 0, 0));
    head->GetFrameRect(rect, 0, 2);
    EXPECT_EQ(rect.left, 100);
    // The state word comes back widened, unsigned.
    CMouseEventValues values;
    ASSERT_TRUE(head->GetEvent(values, 0, 0));
    EXPECT_EQ(values.state, 0x8001u);
}

TEST(ParamChain, RemovalUnlinksTheFirstMatchingRecordOrNamesTheHead) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CClipRectParam>(*head, CParamRect{0, 10, 10, 0}, uint16_t{0x8000}, 0u);
    CParamRecord* found = nullptr;
    // A false return has two meanings, told apart by the out pointer: null when no record matches,
    // the head's address when the head itself matches and so cannot be unlinked.
    EXPECT_FALSE(head->RemoveReserved(found, 0, 0));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(head->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(head->GetNext(), nullptr);
    // Cleared again so that the null check below proves this call left it alone.
    found = nullptr;
    EXPECT_FALSE(head->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(found, nullptr);
    // The head itself is named, for its owner to destroy.
    std::unique_ptr<CParamRecord> clip = std::make_unique<CClipRectParam>(CParamRect{}, 0x8000, 7);
    EXPECT_FALSE(clip->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(found, clip.get());
}

TEST(ParamChain, IntersectionNarrowsTheClipRectangle) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CClipRectParam>(*head, CParamRect{0, 100, 100, -50}, uint16_t{0x8000}, 0u);
    // Y grows upward, so the intersection takes the larger left and bottom and the smaller right
    // and top: left max(0, -10) = 0, top min(100, 80) = 80, right min(100, 120) = 100, bottom
    // max(-50, -20) = -20.
    ASSERT_TRUE(head->ClipClipRect({-10, 80, 120, -20}, 0, 0));
    CParamRect rect;
    head->GetClipRect(rect, 0, 0);
    EXPECT_EQ(rect, (CParamRect{0, 80, 100, -20}));
}

TEST(ParamChain, ViewAnglesInDegreesAndMinutes) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CViewAnglesParam>(*head, 0u, uint16_t{0});
    ASSERT_TRUE(head->SetViewAnglesDegMin(45, 30, -10, 0, 0, 0));
    int32_t first = 0;
    int32_t second = 0;
    ASSERT_TRUE(head->GetViewAngles(first, second, 0, 0));
    // Angles are 16.16 fixed point degrees: 30 minutes are half a degree, 65536 / 2 = 32768.
    EXPECT_EQ(first, 45 * 65536 + 32768);
    EXPECT_EQ(second, -10 * 65536);
}

TEST(ParamChain, ZoomPointsAreTheRecordsOwn) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    CParamPoint start{1, 2};
    Append<CZoomBoxParam>(*head, &start, nullptr, uint16_t{1}, uint16_t{0}, 0u, uint16_t{0});
    // Changed after the append: a record that kept the caller's pointer would now answer 50
    // instead of 1. The point given as null comes back as null.
    start.x = 50;
    const CParamPoint* first = nullptr;
    const CParamPoint* second = nullptr;
    uint16_t mode = 0;
    uint16_t flags = 0;
    ASSERT_TRUE(head->GetZoomBox(first, second, mode, flags, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(mode, 1);
}

TEST(ParamChain, DestroyingTheHeadDestroysTheWholeChain) {
    int destroyed = 0;
    {
        auto head = std::make_unique<CNotingRecord>(destroyed);
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<CParamRecord> next = std::make_unique<CNotingRecord>(destroyed);
            ASSERT_TRUE(head->Append(next));
        }
    }
    // The head and its four followers, each counted once.
    EXPECT_EQ(destroyed, 5);
}

} // namespace
