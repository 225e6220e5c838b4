#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/image_key.h"
#include "document/objects/picture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A picture of one image, named by a number, with a natural size of 40 by 20 points.
class NumberedPicture final : public CPicture {
public:
    explicit NumberedPicture(int image) : m_image(image) {}
    std::unique_ptr<CPicture> Clone() const override { return std::make_unique<NumberedPicture>(m_image); }
    void Assign(const CPicture& other) override { m_image = static_cast<const NumberedPicture&>(other).m_image; }
    void WritePath(CByteBuffer&) const override {}
    int32_t GetNaturalWidth() const override { return 40 * 20; }
    int32_t GetNaturalHeight() const override { return 20 * 20; }
    int GetImageCount() const override { return 1; }
    void SetImageCount(int) override {}
    int GetImageIndex() const override { return 0; }
    void SetImageIndex(int) override {}
    void Draw(CFormatState&, DevicePoint, DevicePoint, bool) override {}
    bool SameImages(const CPicture& other) const override {
        return m_image == static_cast<const NumberedPicture&>(other).m_image;
    }
    int GetImageStateCount() const override { return 0; }
    void GetKeys(CImageKey& set) const override { set = CImageKey{}; }

private:
    int m_image;
};

class LaidOut : public CBoxCacheOwner {};

int g_ViewA = 0;
int g_ViewB = 0;

void Lay(LaidOut& source, LayoutKey owner, int32_t width, int32_t height, int32_t depth) {
    CBox* box = source.GetOrCreateBox(owner)->GetBox();
    box->width = width;
    box->height = height;
    box->depth = depth;
}

TEST(GraphicHolderTest, ExtentsAreTheBoxTheLayoutSourceLaidOutForTheOwner) {
    LaidOut source;
    Lay(source, &g_ViewA, 30 << 16, 12 << 16, 3 << 16);
    Lay(source, &g_ViewB, 60 << 16, 24 << 16, 6 << 16);
    const NumberedPicture first(1);
    CGraphicHolder holder(&first);
    holder.ApplyUnitScale();

    bool changed = false;
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewA, changed));
    EXPECT_TRUE(changed) << "the extents were the natural size, in twips";
    EXPECT_EQ(holder.GetOwner(), &g_ViewA);
    EXPECT_EQ(holder.GetWidth(), 30 << 16);
    EXPECT_EQ(holder.GetHeight(), 12 << 16);
    EXPECT_EQ(holder.GetDepth(), 3 << 16);
    EXPECT_FALSE(holder.IsScaled());
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewA, changed));
    EXPECT_FALSE(changed);
    // Another owner has its own box.
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetWidth(), 60 << 16);
    EXPECT_EQ(holder.GetDepth(), 6 << 16);
    // Another picture laid out as large changes the holder too.
    const NumberedPicture second(2);
    EXPECT_TRUE(holder.SetPictureAndMeasure(&second, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);

    // An owner the source has not laid out, or a box without a width, measures nothing.
    int unseen = 0;
    EXPECT_FALSE(holder.SetPictureAndMeasure(&second, source, &unseen, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetWidth(), 0);
    Lay(source, &g_ViewA, 0, 12 << 16, 0);
    EXPECT_FALSE(holder.SetPictureAndMeasure(&second, source, &g_ViewA, changed));
    // Without a picture the holder lets go and measures nothing.
    EXPECT_FALSE(holder.SetPictureAndMeasure(nullptr, source, &g_ViewB, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetPicture(), nullptr);
    EXPECT_EQ(holder.GetHeight(), 0);
    // Measured again at its natural size, it belongs to no owner.
    EXPECT_TRUE(holder.SetPictureAndMeasure(&first, changed));
    EXPECT_EQ(holder.GetOwner(), nullptr);
    EXPECT_EQ(holder.GetWidth(), 40 << 16);
}

} // namespace
