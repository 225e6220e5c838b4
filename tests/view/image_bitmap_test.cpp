/*
 * Tests CImageBitmap, which takes its pixels from a device context or a file and draws them into a
 * rectangle with a numbered raster operation. ImageTarget serves both as the screen to capture
 * from and as the surface to draw on; the results are read back with At. Further tests cover the
 * size in pixels, twips and logical units, and a palette that the bitmap refers to without owning.
 */
#include "support/temp_folder.h"
#include "view/image_bitmap.h"
#include "view/image_target.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The colour reaches the bitmap through a capture, as a screen image would. The temporary QPainter
// is destroyed at the end of its statement, so painting on the image has finished before
// FromScreen reads it.
CImageBitmap BitmapOf(QRgb colour, int width = 4, int height = 4) {
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(colour);
    ImageTarget screen(qRgb(0, 0, 0), width, height);
    QPainter(&screen.image).drawImage(0, 0, source);
    return CImageBitmap::FromScreen(screen.dc, {0, 0, width, height});
}

QRgb Grey(int value) {
    return qRgb(value, value, value);
}

// Bit by bit, 0xCC, 0xAA and 0xF0 run through all eight combinations of image, target and pattern,
// so each result byte is the full truth table of its operation. Operation 8 is image and pattern,
// 0xCC & 0xF0 = 0xC0; operation 9 is inverted image or target, 0x33 | 0xAA = 0xBB.
TEST(ImageBitmapTest, RasterOperationsCombineImagePatternAndTarget) {
    // Image 0xCC, target 0xAA and pattern (the context's brush) 0xF0 in every component.
    const std::pair<int, int> cases[] = {
        {1, 0xCC}, {2, 0xEE},  {3, 0x88},  {4, 0x66},  {5, 0x44},  {6, 0x33},  {7, 0x11},  {8, 0xC0},
        {9, 0xBB}, {10, 0xF0}, {11, 0xFB}, {12, 0x5A}, {13, 0x55}, {14, 0x00}, {15, 0xFF},
    };
    CImageBitmap bitmap = BitmapOf(Grey(0xCC));
    ASSERT_TRUE(bitmap.HasBitmap());
    for (const auto& [operation, value] : cases) {
        ImageTarget target(Grey(0xAA));
        target.dc.SetBrush(QBrush(QColor(Grey(0xF0))));
        EXPECT_TRUE(bitmap.Draw(&target.dc, {2, 2, 10, 10}, operation)) << operation;
        EXPECT_EQ(target.At(5, 5), Grey(value)) << operation;
        // Only the target rectangle changes.
        EXPECT_EQ(target.At(1, 5), Grey(0xAA)) << operation;
        // The right and bottom edges are exclusive: {2, 2, 10, 10} covers pixels 2 to 9, so column
        // 10 keeps its colour and (9, 9) changes.
        EXPECT_EQ(target.At(10, 5), Grey(0xAA)) << operation;
        EXPECT_EQ(target.At(9, 9), Grey(value)) << operation;
    }
}

TEST(ImageBitmapTest, BlacknessBlackensWhateverTheImageHolds) {
    for (QRgb colour : {Grey(255), qRgb(255, 0, 0), Grey(0)}) {
        ImageTarget target(Grey(200));
        // The rectangle is the whole default target of 20 by 20 pixels, so the two corners checked
        // are its first and last pixels.
        EXPECT_TRUE(BitmapOf(colour).Draw(&target.dc, {0, 0, 20, 20}, CImageBitmap::ROP_BLACKNESS));
        EXPECT_EQ(target.At(0, 0), Grey(0));
        EXPECT_EQ(target.At(19, 19), Grey(0));
    }
}

TEST(ImageBitmapTest, NoImageNoContextOrUnknownOperationDrawNothing) {
    CImageBitmap empty;
    ImageTarget target(Grey(0xAA));
    // Blackness does not depend on the image's pixels, yet without an image even this operation is
    // refused.
    EXPECT_FALSE(empty.Draw(&target.dc, {0, 0, 5, 5}, CImageBitmap::ROP_BLACKNESS));
    CImageBitmap bitmap = BitmapOf(Grey(0));
    EXPECT_FALSE(bitmap.Draw(nullptr, {0, 0, 5, 5}, CImageBitmap::ROP_SOURCE_COPY));
    // Valid operations run from 1 to 15, so 0 and 16 are the nearest values outside.
    for (int operation : {0, 16, -1})
        EXPECT_FALSE(bitmap.Draw(&target.dc, {0, 0, 5, 5}, operation)) << operation;
    EXPECT_EQ(target.At(2, 2), Grey(0xAA));
    // The size starts at 7 by 7 to show that a failed GetSize resets it to zero instead of leaving
    // the old value.
    QSize size(7, 7);
    EXPECT_FALSE(empty.GetSize(nullptr, size, false));
    EXPECT_EQ(size, QSize(0, 0));
}

TEST(ImageBitmapTest, CapturedPixelsDrawBackStretched) {
    ImageTarget screen(Grey(255));
    QPainter(&screen.image).fillRect(4, 4, 2, 2, Qt::red);
    // The capture takes left, top, right and bottom, whereas fillRect above takes a width and
    // height: both name the same 2 by 2 red square. The extent then starts at zero, wherever the
    // square was on the screen.
    CImageBitmap bitmap = CImageBitmap::FromScreen(screen.dc, {4, 4, 6, 6});
    ASSERT_TRUE(bitmap.HasBitmap());
    EXPECT_EQ(bitmap.GetExtent(), (ViewRect{0, 0, 2, 2}));
    ImageTarget target(Grey(255));
    EXPECT_TRUE(bitmap.Draw(&target.dc, {10, 10, 14, 14}, CImageBitmap::ROP_SOURCE_COPY));
    EXPECT_EQ(target.At(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(target.At(13, 13), qRgb(255, 0, 0));
    EXPECT_EQ(target.At(14, 14), Grey(255));
    // Nothing under an empty rectangle.
    EXPECT_FALSE(CImageBitmap::FromScreen(screen.dc, {4, 4, 4, 9}).HasBitmap());
}

// At 96 dpi 96 pixels are one inch, 1440 twips, and 48 pixels are 720. GetExtentSize gives plain
// pixels and needs no context.
TEST(ImageBitmapTest, SizesInPixelsTwipsAndLogicalUnits) {
    CImageBitmap bitmap = BitmapOf(Grey(0), 96, 48);
    QSize size;
    ASSERT_TRUE(bitmap.GetExtentSize(nullptr, size, false));
    EXPECT_EQ(size, QSize(96, 48));
    ImageTarget target(Grey(0));
    target.dc.SetDpi(96, 96);
    ASSERT_TRUE(bitmap.GetSize(&target.dc, size, true));
    EXPECT_EQ(size, QSize(1440, 720));
    // Twelve logical units per pixel, y upward.
    target.dc.SetWindowExtent({1152, 1152});
    // The negative viewport height turns the y axis upward; the size must still come out positive,
    // 48 * 12 = 576.
    target.dc.SetViewportExtent({96, -96});
    ASSERT_TRUE(bitmap.GetSize(&target.dc, size, false));
    EXPECT_EQ(size, QSize(96 * 12, 48 * 12));
}

// The bitmap keeps the caller's address, so the palette must outlive its use there. Drawing clears
// the changed mark, and Release forgets the pointer but leaves the palette itself untouched.
TEST(ImageBitmapTest, PaletteIsBorrowedAndMarkedChanged) {
    const QList<QRgb> palette{qRgb(1, 2, 3)};
    CImageBitmap bitmap = BitmapOf(Grey(0));
    bitmap.SetPalette(&palette);
    EXPECT_EQ(bitmap.GetPalette(), &palette);
    EXPECT_TRUE(bitmap.IsPaletteChanged());
    ImageTarget target(Grey(0));
    bitmap.Draw(&target.dc, {0, 0, 4, 4}, CImageBitmap::ROP_SOURCE_COPY);
    EXPECT_FALSE(bitmap.IsPaletteChanged());
    bitmap.Release();
    EXPECT_FALSE(bitmap.HasBitmap());
    EXPECT_EQ(bitmap.GetPalette(), nullptr);
    EXPECT_EQ(palette.size(), 1);
}

class ImageBitmapFileTest : public TempFolderTest {};

TEST_F(ImageBitmapFileTest, BmpFileGivesItsImageAndExtent) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("p.bmp")), "BMP"));
    CImageBitmap bitmap = CImageBitmap::FromFile(QString::fromStdString(Path("p.bmp")));
    ASSERT_TRUE(bitmap.HasBitmap());
    EXPECT_EQ(bitmap.GetExtent(), (ViewRect{0, 0, 3, 2}));
    EXPECT_EQ(bitmap.GetBitmap().pixel(2, 1), qRgb(0, 0, 255));
    // A missing file is reported by an empty bitmap, so callers have to check HasBitmap.
    EXPECT_FALSE(CImageBitmap::FromFile(QString::fromStdString(Path("none.bmp"))).HasBitmap());
}

} // namespace
