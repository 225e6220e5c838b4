/*
 * Tests the path from an image source to a picture in a document. CImageCache hands out counted
 * handles, one per resource or file; CCachedPicture holds a set of such images and draws the
 * current one; CGraphicHolder keeps its own copy of a picture together with its measured size.
 * Pictures reach the cache through the global g_ImageCache, so it must exist before a picture is
 * made and outlive the last one. The fixture sets up that cache and the resource library behind
 * it.
 */
#include "app/program_resources.h"
#include "document/objects/graphic_holder.h"
#include "foundation/resource_module.h"
#include "support/temp_folder.h"
#include "view/cached_picture.h"
#include "view/image_cache.h"
#include "view/image_target.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The program's resource library, a fresh image cache and a temporary folder for each test.
class ImageCacheTest : public TempFolderTest {
protected:
    // The previous module is remembered before the load can fail, because TearDown runs even after
    // a failed assertion here and puts that module back.
    void SetUp() override {
        TempFolderTest::SetUp();
        m_previousModule = GetResourceModule();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        SetResourceModule(&m_module);
        g_ImageCache = std::make_unique<CImageCache>();
    }
    // The cache goes while the library is still the current module, and the global pointer is
    // restored before m_module, which it points to, is destroyed with the fixture.
    void TearDown() override {
        g_ImageCache.reset();
        SetResourceModule(m_previousModule);
        TempFolderTest::TearDown();
    }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
};

} // namespace

// Two Acquire calls for 11800 give the same handle with two references, so the entry survives the
// first Release and is gone after the second. After that its handle is dead: the key is of kind
// none, and AddRef refuses to revive it.
TEST_F(ImageCacheTest, OneSourceSharesOneEntryUntilItsLastReleaseAndSnapshotsAreNeverShared) {
    CImageCache& cache = *g_ImageCache;
    const uint32_t first = cache.Acquire(nullptr, CImageKeyPart::Resource(11800));
    EXPECT_NE(first, 0u);
    EXPECT_EQ(cache.Acquire(nullptr, CImageKeyPart::Resource(11800)), first);
    EXPECT_NE(cache.Acquire(nullptr, CImageKeyPart::Resource(11801)), first);
    cache.Release(first);
    // FindHandle only looks up and adds no reference; otherwise the next Release would not remove
    // the entry.
    EXPECT_EQ(cache.FindHandle(CImageKeyPart::Resource(11800)), first) << "one reference left";
    cache.Release(first);
    EXPECT_EQ(cache.FindHandle(CImageKeyPart::Resource(11800)), 0u);
    EXPECT_EQ(cache.GetKey(first).kind, CImageKeyPart::KIND_NONE);
    EXPECT_FALSE(cache.AddRef(first));

    ImageTarget target(qRgb(255, 255, 255), 40, 40);
    // Two captures of the same rectangle are separate entries, since the screen may have changed
    // in between. Their keys hold a running number, 1 and 2 in a fresh cache.
    const uint32_t one = cache.AcquireSnapshot(target.dc, ViewRect{0, 0, 10, 10});
    const uint32_t two = cache.AcquireSnapshot(target.dc, ViewRect{0, 0, 10, 10});
    EXPECT_NE(one, two);
    EXPECT_EQ(cache.GetKey(one).value, 1u);
    EXPECT_EQ(cache.GetKey(two).value, 2u);
    EXPECT_EQ(cache.FindHandle(cache.GetKey(one)), 0u) << "snapshots are never found";

    // Acquire gives a path an entry without checking that the file can be read. The failure shows
    // only later, when GetSize or Draw needs the image.
    const uint32_t path = cache.Acquire(nullptr, CImageKeyPart::Path("/nowhere/pic.png"));
    EXPECT_TRUE(cache.IsPathKey(path));
    EXPECT_EQ(cache.GetResourceId(path), CImageCache::PATH_PICTURE_ID);
    std::string text = "a|";
    // The result is the number of characters appended, 16 for the path, and not the length of the
    // whole text, which is 18.
    EXPECT_EQ(cache.AppendKeyText(path, text), 16u);
    EXPECT_EQ(text, "a|/nowhere/pic.png");
    QSize size;
    EXPECT_FALSE(cache.GetSize(path, nullptr, size, false)) << "a missing file gives no image";
    EXPECT_FALSE(cache.Draw(path, &target.dc, ViewRect{0, 0, 10, 10}, CImageBitmap::ROP_SOURCE_COPY));
}

TEST_F(ImageCacheTest, NamedImageSetsComeInTableOrderAndAreFoundByNameIgnoringCase) {
    // A null name returns every set, a given name only the sets that match it. The positions
    // matter: 19 is the check box and 20 the radio button.
    const std::vector<CImageKey> sets = CImageCache::GetNamedImageSet(nullptr);
    ASSERT_EQ(sets.size(), 31u);
    ASSERT_EQ(sets[19].parts.size(), 2u);
    EXPECT_EQ(sets[19].parts[0].value, 11822u);
    EXPECT_EQ(sets[19].parts[1].value, 11823u);
    EXPECT_STREQ(sets[19].name.GetString(), "checkbox");

    const std::vector<CImageKey> radio = CImageCache::GetNamedImageSet("RADIO");
    ASSERT_EQ(radio.size(), 1u);
    EXPECT_TRUE(radio[0] == sets[20]);
    EXPECT_TRUE(CImageCache::GetNamedImageSet("no such set").empty());

    // Every image of every set, and the picture of a file entry, is in the resource library.
    for (const CImageKey& set : sets) {
        for (const CImageKeyPart& part : set.parts) {
            QSize size;
            // These handles are not released here; the cache is destroyed as a whole in TearDown.
            const uint32_t handle = g_ImageCache->Acquire(nullptr, part);
            EXPECT_TRUE(g_ImageCache->GetSize(handle, nullptr, size, false)) << part.value;
            EXPECT_EQ(size, QSize(16, 16)) << part.value;
        }
    }
    QSize size;
    EXPECT_TRUE(
        g_ImageCache->GetSize(g_ImageCache->Acquire(nullptr, CImageKeyPart::Resource(11704)), nullptr, size, false));
}

TEST_F(ImageCacheTest, APictureOfASetDrawsItsCurrentImageAndSharesItsImagesWithItsCopies) {
    // The set is found whatever the case of the name, but Describe below gives the name back as it
    // was written here.
    CCachedPicture checkbox("CheckBox");
    ASSERT_EQ(checkbox.GetImageCount(), 2);
    // At 96 pixels to the inch one pixel is 1440 / 96 = 15 twips, so 16 pixels measure 240.
    EXPECT_EQ(checkbox.GetNaturalWidth(), 16 * 15) << "twentieths of a point, 96 pixels to the inch";
    EXPECT_EQ(checkbox.GetImageStateCount(), 1) << "only the image measured is made";

    int ink[2] = {};
    for (int index = 0; index < 2; ++index) {
        checkbox.SetImageIndex(index);
        ImageTarget target(qRgb(255, 255, 255), 40, 40);
        ASSERT_TRUE(checkbox.DrawAt(&target.dc, DevicePoint{4, 4}, nullptr, CImageBitmap::ROP_SOURCE_COPY));
        ink[index] = target.InkPixels();
    }
    EXPECT_GT(ink[0], 0);
    EXPECT_GT(ink[1], ink[0]) << "the checked box has its cross";

    EXPECT_EQ(checkbox.IndexOf(CImageKeyPart::Resource(11823)), 1);
    EXPECT_EQ(checkbox.IndexOf(CImageKeyPart::Resource(11800)), -1);
    // The index is not rejected although there are only two images; the fallback to the first
    // comes when the image is used. Select then finds an image by its key and makes it the current
    // one.
    checkbox.SetImageIndex(7);
    QSize size;
    EXPECT_TRUE(checkbox.GetSize(nullptr, size)) << "an index past the images shows the first";
    EXPECT_TRUE(checkbox.Select(CImageKeyPart::Resource(11822)));
    EXPECT_EQ(checkbox.GetImageIndex(), 0);
    EXPECT_EQ(checkbox.Describe(), "file:CheckBox");
    // A picture made from keys has no name to give, so its description is the resource numbers
    // joined by bars.
    EXPECT_EQ(CCachedPicture({CImageKeyPart::Resource(11822), CImageKeyPart::Resource(11823)}, 0).Describe(),
              "11822|11823");

    const uint32_t handle = g_ImageCache->FindHandle(CImageKeyPart::Resource(11822));
    {
        const std::unique_ptr<CPicture> copy = checkbox.Clone();
        EXPECT_TRUE(copy->SameImages(checkbox));
        EXPECT_EQ(g_ImageCache->FindHandle(CImageKeyPart::Resource(11822)), handle) << "shared, not made again";
        CCachedPicture other("radio");
        EXPECT_FALSE(other.SameImages(checkbox));
        // Assignment has to release the images the picture held before it takes references to the
        // new ones; a forgotten release would keep 11824 in the cache.
        other = checkbox;
        EXPECT_TRUE(other.SameImages(checkbox));
        EXPECT_EQ(g_ImageCache->FindHandle(CImageKeyPart::Resource(11824)), 0u) << "radio's images went with it";
    }
    // The clone and the assigned picture are destroyed by now. Each gave back only its own
    // references, so the original's image is still there under the same handle.
    EXPECT_EQ(g_ImageCache->FindHandle(CImageKeyPart::Resource(11822)), handle);
}

TEST_F(ImageCacheTest, AFilePictureReadsAnyPictureButNeverADeviceOrAFolder) {
    const std::string path = Path("face.png");
    QImage face(30, 20, QImage::Format_RGB32);
    face.fill(Qt::red);
    ASSERT_TRUE(face.save(QString::fromStdString(path)));
    CCachedPicture picture(path);
    EXPECT_EQ(picture.GetNaturalWidth(), 30 * 15);
    EXPECT_EQ(picture.GetNaturalHeight(), 20 * 15);
    // The device would deliver bytes without end if it were read, and Path("") is the test folder
    // itself. Each bad source still counts as one image, but with a width of zero, so the image
    // count does not tell whether a picture can be shown.
    for (const std::string& bad : {std::string("/dev/zero"), Path(""), Path("missing.png")}) {
        CCachedPicture none(bad);
        EXPECT_EQ(none.GetNaturalWidth(), 0) << bad;
        EXPECT_EQ(none.GetImageCount(), 1) << bad;
    }
}

TEST_F(ImageCacheTest, AHolderKeepsItsOwnCopyMeasuredInPointsAndScalesToTwipsOnce) {
    CCachedPicture checkbox("checkbox");
    CGraphicHolder holder(&checkbox);
    ASSERT_NE(holder.GetPicture(), nullptr);
    EXPECT_NE(holder.GetPicture(), &checkbox);
    // Sizes are points with 16 fraction bits until they are scaled: 16 * 72 / 96 = 12 points,
    // stored as 12 << 16.
    EXPECT_EQ(holder.GetWidth(), 12 << 16) << "16 pixels are 12 points";
    EXPECT_EQ(holder.GetHeight(), 12 << 16);
    // Scaling turns 12 points into 12 * 20 = 240 twips. The second call must do nothing, or the
    // size would be converted twice; the scaled flag tells the two units apart.
    holder.ApplyUnitScale();
    holder.ApplyUnitScale();
    EXPECT_EQ(holder.GetWidth(), 240);
    EXPECT_TRUE(holder.IsScaled());
    holder.UndoUnitScale();
    EXPECT_EQ(holder.GetWidth(), 12 << 16);

    bool changed = false;
    // The result says whether the holder now has a picture, while the flag says whether its images
    // differ from before. Setting null therefore returns false but reports a change, and the size
    // drops to zero.
    EXPECT_TRUE(holder.SetPictureAndMeasure(&checkbox, changed));
    EXPECT_FALSE(changed) << "the same images";
    CCachedPicture radio("radio");
    EXPECT_TRUE(holder.SetPictureAndMeasure(&radio, changed));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(holder.SetPictureAndMeasure(nullptr, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(holder.GetPicture(), nullptr);
    EXPECT_EQ(holder.GetWidth(), 0);
}

TEST_F(ImageCacheTest, AHolderExportsItsPicturesImageSourcesAndName) {
    // The first picture is exported with its name as written and the images of its set. The second
    // has no name, and its keys keep their given order although the current image is the second
    // one.
    const struct {
        std::unique_ptr<CCachedPicture> picture;
        std::vector<CImageKeyPart> keys;
        const char* name;
    } cases[] = {
        {std::make_unique<CCachedPicture>("CheckBox"), CImageCache::GetNamedImageSet("checkbox")[0].parts, "CheckBox"},
        {std::make_unique<CCachedPicture>(
             std::vector<CImageKeyPart>{CImageKeyPart::Resource(11801), CImageKeyPart::Resource(11800)}, 1),
         {CImageKeyPart::Resource(11801), CImageKeyPart::Resource(11800)},
         ""},
    };
    for (const auto& c : cases) {
        CGraphicHolder holder(c.picture.get());
        CImageKey set;
        ASSERT_TRUE(holder.ExportKeys(set));
        EXPECT_TRUE((set == CImageKey{c.keys, CCharString(c.name)})) << c.name;
    }
    // An empty holder leaves an empty set, whatever it held.
    CGraphicHolder empty;
    CImageKey set{{CImageKeyPart::Resource(11800)}, CCharString("left over")};
    EXPECT_FALSE(empty.ExportKeys(set));
    EXPECT_TRUE((set == CImageKey{}));
}
