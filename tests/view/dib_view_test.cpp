/*
 * These tests build device-independent bitmaps byte by byte and check how CDibView measures them,
 * turns them into a QImage and palette, and copies them into a block with a 40-byte header. Put
 * writes the numbers, the header functions and Rows make the parts, and Join puts them together in
 * the order header, colours or masks, bits. LoadPackedDib and LoadDibFile are tested for the same
 * bitmaps in memory and on disk. A view gets a span of the bytes, so the tests keep the vector
 * alive beside it.
 */
#include "support/temp_folder.h"
#include "view/dib_view.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the lowest byte first, as the format wants: 2835 in four bytes is 0x13, 0x0B, 0, 0. Bytes
// above the count are dropped, and the count must not exceed 4, the width of the value.
void Put(Bytes& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The reverse of Put: it starts at the highest byte and shifts the others in below. A block that
// is too short makes at() throw instead of reading past its end.
uint32_t Get(const Bytes& bytes, size_t offset, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes.at(offset + i);
    return value;
}

// An info header (40 bytes), or a version-4 one (108 bytes, masks and the rest zero).
Bytes InfoHeader(int32_t width, int32_t height, int bits, uint32_t compression = 0, uint32_t used = 0,
                 uint32_t size = 40) {
    Bytes header;
    Put(header, size, 4);
    Put(header, static_cast<uint32_t>(width), 4);
    // A negative height keeps its bit pattern in the cast, so -2 is stored as 0xFFFFFFFE.
    Put(header, static_cast<uint32_t>(height), 4);
    Put(header, 1, 2);
    Put(header, bits, 2);
    Put(header, compression, 4);
    Put(header, 0, 4);    // image size: computed
    Put(header, 2835, 4); // 72 dpi
    Put(header, 2835, 4);
    Put(header, used, 4);
    Put(header, 0, 4);
    // The fields above fill exactly 40 bytes, so this adds nothing by default and 68 zero bytes
    // for a size of 108. A size below 40 would cut fields off.
    header.resize(size, 0);
    return header;
}

// The old 12-byte header has sides of two bytes and no count of used colours, so the number of
// colours must follow from the bits per pixel.
Bytes CoreHeader(int width, int height, int bits) {
    Bytes header;
    Put(header, 12, 4);
    Put(header, width, 2);
    Put(header, height, 2);
    Put(header, 1, 2);
    Put(header, bits, 2);
    return header;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Rows as given (bottom row first in the bits of a positive height), each padded to 4 bytes.
Bytes Rows(std::initializer_list<Bytes> rows) {
    Bytes bits;
    for (const Bytes& row : rows) {
        bits.insert(bits.end(), row.begin(), row.end());
        // Rounds the total up to a multiple of 4. This pads the single row correctly because the
        // rows before it already end on such a multiple: 9 bytes become 12, and a second row of 9
        // takes 21 to 24.
        bits.resize((bits.size() + 3) / 4 * 4, 0);
    }
    return bits;
}

// The bytes of a pixel are in the order blue, green, red, so {255, 0, 0} is blue.
TEST(DibViewTest, TwentyFourBitsHaveNoColourTable) {
    // Two rows of three pixels, bottom-up: blue, green, red below; white, black, grey above.
    const Bytes dib = Join(
        {InfoHeader(3, 2, 24), Rows({{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 0, 0, 0, 128, 128, 128}})});
    const CDibView view{std::span<const uint8_t>(dib)};
    ASSERT_TRUE(view.IsValid());
    EXPECT_EQ(view.GetHeaderKind(), CDibView::HEADER_INFO);
    EXPECT_EQ(view.GetColourCount(), 0u);
    uint32_t header = 0, colours = 0, image = 0;
    EXPECT_EQ(view.GetPackedSizes(header, colours, image), 40u + 24u);
    EXPECT_EQ(colours, 0u);
    EXPECT_EQ(image, 24u);
    QImage bitmap;
    // A colour put in beforehand shows that a bitmap without a colour table leaves the caller's
    // palette untouched.
    QList<QRgb> palette{qRgb(1, 1, 1)};
    ASSERT_TRUE(view.CreateBitmapAndPalette(&bitmap, &palette));
    EXPECT_EQ(palette, QList<QRgb>{qRgb(1, 1, 1)});
    ASSERT_EQ(bitmap.size(), QSize(3, 2));
    // The row stored first is the lowest, so it appears at y = 1 of the image.
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(bitmap.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(2, 0), qRgb(128, 128, 128));
}

TEST(DibViewTest, BitFieldsGiveThreeMasksBeforeTheBits) {
    struct Case {
        int bits;
        uint32_t masks[3];
        uint32_t pixel;
        QRgb colour;
    };
    const Case cases[] = {
        {16, {0xF800, 0x07E0, 0x001F}, 0xF800, qRgb(255, 0, 0)},
        {16, {0xF800, 0x07E0, 0x001F}, 0x07E0, qRgb(0, 255, 0)},
        {16, {0x7C00, 0x03E0, 0x001F}, 0x001F, qRgb(0, 0, 255)},
        {32, {0x000000FF, 0x0000FF00, 0x00FF0000}, 0x00336699, qRgb(0x99, 0x66, 0x33)},
    };
    for (const Case& test : cases) {
        Bytes masks, bits;
        for (uint32_t mask : test.masks)
            Put(masks, mask, 4);
        // A 16-bit pixel takes 2 bytes and Rows pads it to 4, which is why both depths give the
        // same image size. In the 32-bit case 0x00336699 with the red mask 0xFF yields red 0x99,
        // then green 0x66 and blue 0x33.
        Put(bits, test.pixel, test.bits / 8);
        const Bytes dib = Join({InfoHeader(1, 1, test.bits, CDibView::COMPRESSION_BITFIELDS), masks, Rows({bits})});
        const CDibView view{std::span<const uint8_t>(dib)};
        ASSERT_TRUE(view.IsValid());
        // The three masks are counted like colours of 4 bytes, which gives the 12 bytes between
        // header and bits.
        EXPECT_EQ(view.GetColourCount(), 3u);
        uint32_t header = 0, colours = 0, image = 0;
        EXPECT_EQ(view.GetPackedSizes(header, colours, image), 40u + 12u + 4u);
        QImage bitmap;
        ASSERT_TRUE(view.CreateBitmapAndPalette(&bitmap, nullptr));
        EXPECT_EQ(bitmap.pixel(0, 0), test.colour) << std::hex << test.pixel;
    }
}

TEST(DibViewTest, IndexedBitsTakeTheirColoursFromTheTable) {
    // 1 bit: two colours; 4 bits with a used count of 3; 8 bits, an index beyond the used colours black.
    const Bytes table1 = {0, 0, 255, 0, 255, 0, 0, 0};
    // The highest bit is the leftmost pixel. The bits 1010000001 select entry 1, blue, at x = 0, 2
    // and 9, and entry 0, red, elsewhere; the remaining six bits are padding.
    const Bytes dib1 = Join({InfoHeader(10, 1, 1), table1, Rows({{0b10100000, 0b01000000}})});
    QImage bitmap;
    QList<QRgb> palette;
    ASSERT_TRUE(LoadPackedDib(dib1, &bitmap, &palette));
    EXPECT_EQ(palette, (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QRgb expected1[] = {blue, red, blue, red, red, red, red, red, red, blue};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap.pixel(x, 0), expected1[x]) << x;

    const Bytes table4 = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    // The high half of a byte comes first: 0x21 gives the indexes 2 and 1, and 0x50 gives 5, which
    // lies beyond the three used colours and becomes black.
    const Bytes dib4 = Join({InfoHeader(3, 1, 4, 0, 3), table4, Rows({{0x21, 0x50}})});
    ASSERT_TRUE(LoadPackedDib(dib4, &bitmap, &palette));
    // The palette still held two colours from the first bitmap, so a size of 3 shows that it is
    // replaced, not extended.
    EXPECT_EQ(palette.size(), 3);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(90, 80, 70));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(60, 50, 40));
    EXPECT_EQ(bitmap.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(DibViewTest, NegativeHeightRunsTopDown) {
    const Bytes dib = Join({InfoHeader(1, -2, 24), Rows({{255, 0, 0}, {0, 0, 255}})});
    QImage bitmap;
    ASSERT_TRUE(LoadPackedDib(dib, &bitmap, nullptr));
    // The first stored row is blue and is now at the top, where a positive height would put it at
    // the bottom.
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(255, 0, 0));
}

TEST(DibViewTest, CoreHeaderBecomesAnInfoHeaderWithFourByteColours) {
    const Bytes colours = {1, 2, 3, 4, 5, 6};
    const Bytes bits = Rows({{0x10}, {0x01}});
    const Bytes dib = Join({CoreHeader(2, 2, 1), colours, bits});
    const CDibView view{std::span<const uint8_t>(dib)};
    ASSERT_TRUE(view.IsValid());
    EXPECT_EQ(view.GetHeaderKind(), CDibView::HEADER_CORE);
    EXPECT_EQ(view.GetColourCount(), 2u);
    Bytes block;
    ASSERT_TRUE(view.ToGlobalMemory(block, nullptr));
    // The new header of 40 bytes, two colours of 4 bytes and two rows padded to 4 bytes each.
    ASSERT_EQ(block.size(), 40u + 8u + 8u);
    // Pairs of offset and value: header size, width, height, compression, image size, used and
    // important colours. The image size is filled in as 8, although the old header has no such
    // field.
    const std::pair<size_t, uint32_t> fields[] = {{0, 40}, {4, 2}, {8, 2}, {16, 0}, {20, 8}, {32, 0}, {36, 0}};
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(Get(block, offset, 4), value) << offset;
    EXPECT_EQ(Get(block, 12, 2), 1u);
    EXPECT_EQ(Get(block, 14, 2), 1u);
    // A colour of the old table has 3 bytes, and each gets a fourth one of zero.
    EXPECT_EQ(Bytes(block.begin() + 40, block.begin() + 48), (Bytes{1, 2, 3, 0, 4, 5, 6, 0}));
    EXPECT_EQ(Bytes(block.begin() + 48, block.end()), bits);

    // With the bits apart, the block ends after the colours.
    Bytes apart;
    // The block still holds the 56 bytes of the first call, so the size of 48 also shows that it
    // is written anew.
    ASSERT_TRUE(view.ToGlobalMemory(block, &apart));
    EXPECT_EQ(block.size(), 48u);
    EXPECT_EQ(apart, bits);
}

TEST(DibViewTest, VersionFourHeaderBecomesFortyBytesSizedForty) {
    const Bytes bits = Rows({{9, 8, 7, 6}});
    // 32 bits without compression have neither masks nor a table, so the bits follow the long
    // header directly.
    const Bytes dib = Join({InfoHeader(1, 1, 32, 0, 0, 108), bits});
    const CDibView view{std::span<const uint8_t>(dib)};
    ASSERT_TRUE(view.IsValid());
    EXPECT_EQ(view.GetHeaderKind(), CDibView::HEADER_V4);
    EXPECT_EQ(view.GetHeaderSize(), 108u);
    Bytes block;
    ASSERT_TRUE(view.ToGlobalMemory(block, nullptr));
    ASSERT_EQ(block.size(), 44u);
    EXPECT_EQ(Get(block, 0, 4), 40u);
    EXPECT_EQ(Get(block, 4, 4), 1u);
    EXPECT_EQ(Get(block, 14, 2), 32u);
    // The resolution is carried over, while the fields after the first 40 bytes are dropped.
    EXPECT_EQ(Get(block, 24, 4), 2835u);
    EXPECT_EQ(Bytes(block.begin() + 40, block.end()), bits);
}

TEST(DibViewTest, BitmapsThatDoNotFitTheirBytesAreRefused) {
    // The whole bitmap has 40 + 1024 + 8 = 1072 bytes, so the last cut below is a single byte
    // short.
    const Bytes whole = Join({InfoHeader(2, 2, 8), Bytes(256 * 4, 7), Rows({{1, 2}, {3, 4}})});
    ASSERT_TRUE(CDibView(std::span<const uint8_t>(whole)).IsValid());
    // Cut in the header, in the colours and in the bits; a header of no size; sides out of range.
    for (size_t length : {size_t(3), size_t(20), size_t(40 + 100), whole.size() - 1}) {
        const CDibView view{std::span<const uint8_t>(whole.data(), length)};
        EXPECT_FALSE(view.IsValid()) << length;
        QImage bitmap;
        Bytes block;
        // The view may be asked to convert even when it is not valid, and must then return false.
        EXPECT_FALSE(view.CreateBitmapAndPalette(&bitmap, nullptr)) << length;
        EXPECT_FALSE(view.ToGlobalMemory(block, nullptr)) << length;
    }
    // In order: no width, no height, a depth of 7 bits, a width of 262144, a colour count whose
    // table size does not fit in 32 bits, and a core bitmap that needs two rows of 8 bytes but has
    // 4 bytes.
    const Bytes odd[] = {Join({InfoHeader(0, 2, 24), Bytes(16)}),
                         Join({InfoHeader(2, 0, 24), Bytes(16)}),
                         Join({InfoHeader(2, 2, 7), Bytes(16)}),
                         Join({InfoHeader(0x40000, 1, 24), Bytes(16)}),
                         Join({InfoHeader(1, 1, 8, 0, 0xFFFFFFFF), Bytes(16)}),
                         Join({CoreHeader(2, 2, 24), Bytes(4)})};
    for (const Bytes& dib : odd)
        EXPECT_FALSE(CDibView(std::span<const uint8_t>(dib)).IsValid());
    // Run-length compression is not turned into an image.
    const Bytes rle = Join({InfoHeader(2, 2, 8, 1), Bytes(256 * 4), Rows({{1, 2}, {3, 4}})});
    QImage bitmap;
    EXPECT_FALSE(LoadPackedDib(rle, &bitmap, nullptr));
}

TEST(DibViewTest, HeaderColoursAndBitsApart) {
    const Bytes header = InfoHeader(1, 1, 8, 0, 2);
    const Bytes colours = {0, 0, 200, 0, 0, 200, 0, 0};
    const Bytes bits = Rows({{1}});
    const CDibView view(header, colours, bits);
    ASSERT_TRUE(view.IsValid());
    QImage bitmap;
    ASSERT_TRUE(view.CreateBitmapAndPalette(&bitmap, nullptr));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_FALSE(CDibView(header, Bytes(4), bits).IsValid());
    EXPECT_FALSE(CDibView(header, colours, Bytes(2)).IsValid());
}

class DibFileTest : public TempFolderTest {};

TEST_F(DibFileTest, BmpFilesSkipTheirFileHeader) {
    const Bytes dib = Join({InfoHeader(2, 1, 24), Rows({{0, 0, 255, 255, 0, 0}})});
    // The file header is not examined.
    WriteFile("picture.bmp", std::string(14, 'x') + std::string(dib.begin(), dib.end()));
    QImage bitmap;
    ASSERT_TRUE(LoadDibFile(QString::fromStdString(Path("picture.bmp")), &bitmap, nullptr));
    ASSERT_EQ(bitmap.size(), QSize(2, 1));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(0, 0, 255));

    WriteFile("empty.bmp", "");
    // The file header and 30 of the 40 bytes of the info header, so reading must stop before the
    // fields are complete.
    WriteFile("short.bmp", std::string(14, 'x') + std::string(dib.begin(), dib.begin() + 30));
    // The third file is never written, so a file that cannot be opened is covered as well.
    for (const char* name : {"empty.bmp", "short.bmp", "missing.bmp"})
        EXPECT_FALSE(LoadDibFile(QString::fromStdString(Path(name)), &bitmap, nullptr)) << name;
}

} // namespace
