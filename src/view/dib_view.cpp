/*
 * Decodes a device-independent bitmap from raw bytes into a QImage, a palette or a new block with
 * an info header. The constructors all go through Parse, which picks the header kind, checks sides
 * and depth, and cuts spans for header, colours and bits without copying them. The getters then
 * read their fields from m_header on demand, at offsets that depend on m_kind. They do not test
 * m_valid, so ask IsValid first; CreateBitmapAndPalette and ToGlobalMemory test it themselves.
 */
#include "view/dib_view.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kFileHeaderSize = 14;
// Sides beyond this are refused: the image would not fit the 32-bit sizes of the format anyway.
constexpr int64_t kMaxSide = 0x8000;

// Offsets in an info (and version-4) header.
enum : size_t {
    INFO_WIDTH = 4,
    INFO_HEIGHT = 8,
    INFO_PLANES = 12,
    INFO_BIT_COUNT = 14,
    INFO_COMPRESSION = 16,
    INFO_IMAGE_SIZE = 20,
    INFO_COLOURS_USED = 32,
};
// Offsets in a core header.
constexpr size_t CORE_WIDTH = 4, CORE_HEIGHT = 6, CORE_BIT_COUNT = 10;

// Goes from the highest byte down, so bytes 28 00 00 00 (hex) give 40. Nothing is checked here:
// the caller makes sure that offset + count stays within the span.
uint32_t ReadLittle(std::span<const uint8_t> bytes, size_t offset, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + i];
    return value;
}

void WriteLittle(uint8_t* target, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        target[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes.
uint32_t RowBytes(int64_t width, int bitCount) {
    return static_cast<uint32_t>((width * bitCount + 31) / 32 * 4);
}

// One colour component of a pixel value through its mask, scaled to 8 bits.
int MaskedComponent(uint32_t value, uint32_t mask) {
    // A zero mask would shift by 32 and then divide by zero.
    if (mask == 0)
        return 0;
    // With mask 0x03E0 the shift is 5 and top is 31, so the value 0x0200 gives 16 * 255 / 31 =
    // 131.
    const int shift = std::countr_zero(mask);
    const uint32_t top = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / top);
}

} // namespace

CDibView::CDibView(std::span<const uint8_t> packed) {
    Parse(packed, packed, true);
}

// The spans point into m_owned, which is why it is filled before Parse runs and why the class
// cannot be copied.
CDibView::CDibView(std::vector<uint8_t> packed) : m_owned(std::move(packed)) {
    Parse(m_owned, m_owned, true);
}

CDibView::CDibView(std::span<const uint8_t> header, std::span<const uint8_t> colours, std::span<const uint8_t> bits) {
    Parse(header, {}, false);
    if (!m_valid)
        return;
    // Multiplied in 64 bits because the count comes from the header: 0x40000000 entries of 4 bytes
    // would wrap to 0 in 32 bits.
    const uint64_t colourBytes = uint64_t(GetColourCount()) * ColourEntrySize();
    m_valid = colours.size() >= colourBytes && bits.size() >= GetImageSize();
    m_colours = colours.first(std::min<size_t>(colours.size(), colourBytes));
    m_bits = bits;
}

// For a packed bitmap `rest` is the whole block, header included, so offsets into it start with
// headerSize. Otherwise only the header is checked, and the constructor checks the other two
// parts.
void CDibView::Parse(std::span<const uint8_t> header, std::span<const uint8_t> rest, bool packed) {
    m_valid = false;
    if (header.size() < 4)
        return;
    const uint32_t size = ReadLittle(header, 0, 4);
    // The kind must be set before any getter runs. An unknown size falls to the core kind here and
    // is refused below, because it is not 12.
    m_kind = size == INFO_HEADER_SIZE ? HEADER_INFO : size == kV4HeaderSize ? HEADER_V4 : HEADER_CORE;
    const uint32_t headerSize = GetHeaderSize();
    if (header.size() < headerSize || (m_kind == HEADER_CORE && size != kCoreHeaderSize))
        return;
    m_header = header.first(headerSize);
    // Widened before abs, since the lowest 32-bit height has no positive counterpart in 32 bits. A
    // negative height is allowed and means that rows are stored top down.
    const int64_t width = GetWidth(), height = std::abs(int64_t(GetHeight()));
    const int bits = GetBitCount();
    if (width <= 0 || width > kMaxSide || height == 0 || height > kMaxSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return;
    if (!packed) {
        m_valid = true;
        return;
    }
    const uint64_t colourBytes = uint64_t(GetColourCount()) * ColourEntrySize();
    if (rest.size() < headerSize + colourBytes + GetImageSize())
        return;
    m_colours = rest.subspan(headerSize, colourBytes);
    // Takes everything after the colour table, which may be more than the image; the readers limit
    // themselves.
    m_bits = rest.subspan(headerSize + colourBytes);
    m_valid = true;
}

uint32_t CDibView::ReadHeader(size_t offset, int bytes) const {
    return ReadLittle(m_header, offset, bytes);
}

uint32_t CDibView::GetHeaderSize() const {
    return m_kind == HEADER_INFO ? INFO_HEADER_SIZE : m_kind == HEADER_V4 ? kV4HeaderSize : kCoreHeaderSize;
}

int32_t CDibView::GetWidth() const {
    return m_kind == HEADER_CORE ? static_cast<int32_t>(ReadHeader(CORE_WIDTH, 2))
                                 : static_cast<int32_t>(ReadHeader(INFO_WIDTH, 4));
}

// A core height is 16 bits without a sign, so it is never negative and such a bitmap is always
// bottom up.
int32_t CDibView::GetHeight() const {
    return m_kind == HEADER_CORE ? static_cast<int32_t>(ReadHeader(CORE_HEIGHT, 2))
                                 : static_cast<int32_t>(ReadHeader(INFO_HEIGHT, 4));
}

int CDibView::GetBitCount() const {
    return static_cast<int>(ReadHeader(m_kind == HEADER_CORE ? CORE_BIT_COUNT : INFO_BIT_COUNT, 2));
}

uint32_t CDibView::GetCompression() const {
    return m_kind == HEADER_CORE ? COMPRESSION_NONE : ReadHeader(INFO_COMPRESSION, 4);
}

// A core header has no used-colour field, so its depth alone decides: 256 entries at 8 bits, none
// at 24.
uint32_t CDibView::GetColourCount() const {
    if (m_kind != HEADER_CORE) {
        if (const uint32_t used = ReadHeader(INFO_COLOURS_USED, 4); used != 0)
            return used;
        if (GetCompression() == COMPRESSION_BITFIELDS)
            return 3;
    }
    switch (GetBitCount()) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint32_t CDibView::GetImageSize() const {
    if (m_kind != HEADER_CORE)
        if (const uint32_t size = ReadHeader(INFO_IMAGE_SIZE, 4); size != 0)
            return size;
    // Reached for core headers and for a size field of zero. Width 5 and height -3 at 24 bits give
    // 16 * 3 = 48 bytes.
    return RowBytes(GetWidth(), GetBitCount()) * static_cast<uint32_t>(std::abs(int64_t(GetHeight())));
}

uint32_t CDibView::GetPackedSizes(uint32_t& headerSize, uint32_t& colourSize, uint32_t& imageSize) const {
    headerSize = GetHeaderSize();
    colourSize = GetColourCount() * ColourEntrySize();
    imageSize = GetImageSize();
    return headerSize + colourSize + imageSize;
}

QRgb CDibView::ColourAt(uint32_t index) const {
    const size_t offset = size_t(index) * ColourEntrySize();
    // Entries hold blue, green, red in that order, and three bytes are enough for both entry
    // sizes. An index past the table gives black instead of reading beyond it.
    if (offset + 3 > m_colours.size())
        return qRgb(0, 0, 0);
    return qRgb(m_colours[offset + 2], m_colours[offset + 1], m_colours[offset]);
}

bool CDibView::MakeImage(QImage& image) const {
    const int width = GetWidth(), height = static_cast<int>(std::abs(int64_t(GetHeight())));
    const int bits = GetBitCount();
    const uint32_t compression = GetCompression();
    if (compression != COMPRESSION_NONE && !(compression == COMPRESSION_BITFIELDS && (bits == 16 || bits == 32)))
        return false;
    const uint32_t stride = RowBytes(width, bits);
    // Checked again because the header's own image size, which Parse went by, may be less than the
    // rows need. The product is 64-bit: 32768 rows of 131072 bytes make 2^32.
    if (m_bits.size() < uint64_t(stride) * height)
        return false;
    const bool bottomUp = GetHeight() > 0;
    if (bits <= 8) {
        image = QImage(width, height, QImage::Format_Indexed8);
        // Every index a row can hold has a colour: those beyond the table are black.
        QList<QRgb> table(1 << bits, qRgb(0, 0, 0));
        // The used-colour count may exceed what the depth can index: 300 entries at 8 bits fill
        // only 256.
        for (uint32_t i = 0; i < std::min<uint32_t>(GetColourCount(), table.size()); ++i)
            table[i] = ColourAt(i);
        image.setColorTable(table);
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
    }
    if (image.isNull())
        return false;
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // Bit fields keep their masks where the colour table would be. A mask the table is too short
    // for becomes 0, which makes that component black.
    if (compression == COMPRESSION_BITFIELDS)
        for (uint32_t i = 0; i < 3; ++i)
            masks[i] = m_colours.size() >= 4 * (i + 1) ? ReadLittle(m_colours, 4 * i, 4) : 0;
    for (int row = 0; row < height; ++row) {
        // With height 3 stored bottom up, image row 0 comes from stored row 2.
        const uint8_t* source = m_bits.data() + size_t(stride) * (bottomUp ? height - 1 - row : row);
        uchar* target = image.scanLine(row);
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
                target[x] = (source[x / 8] >> (7 - x % 8)) & 1;
                break;
            case 4:
                target[x] = (source[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
                break;
            case 8:
                target[x] = source[x];
                break;
            case 24:
                reinterpret_cast<QRgb*>(target)[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
                break;
            default: {
                const uint32_t value = bits == 16 ? ReadLittle({source, stride}, 2 * size_t(x), 2)
                                                  : ReadLittle({source, stride}, 4 * size_t(x), 4);
                reinterpret_cast<QRgb*>(target)[x] =
                    qRgb(MaskedComponent(value, masks[0]), MaskedComponent(value, masks[1]),
                         MaskedComponent(value, masks[2]));
            }
            }
        }
    }
    return true;
}

// The palette is filled before the image is tried, so it may have changed even when the result is
// false. Without a colour table, or with bit fields, it keeps its old content.
bool CDibView::CreateBitmapAndPalette(QImage* bitmap, QList<QRgb>* palette) const {
    if (!m_valid)
        return false;
    // The masks of bit fields are no colours.
    if (palette != nullptr && GetColourCount() != 0 && GetCompression() != COMPRESSION_BITFIELDS) {
        palette->clear();
        for (uint32_t i = 0; i < GetColourCount(); ++i)
            palette->append(ColourAt(i));
    }
    return bitmap == nullptr || MakeImage(*bitmap);
}

bool CDibView::ToGlobalMemory(std::vector<uint8_t>& block, std::vector<uint8_t>* bits) const {
    if (!m_valid)
        return false;
    const uint32_t colours = GetColourCount(), imageSize = GetImageSize();
    // Zero filling matters: fields a core header lacks, and the fourth byte of its 3-byte colours,
    // are not written later.
    block.assign(INFO_HEADER_SIZE + 4 * size_t(colours) + (bits == nullptr ? imageSize : 0), 0);
    uint8_t* header = block.data();
    if (m_kind == HEADER_CORE) {
        WriteLittle(header + INFO_WIDTH, static_cast<uint32_t>(GetWidth()));
        WriteLittle(header + INFO_HEIGHT, static_cast<uint32_t>(GetHeight()));
        header[INFO_PLANES] = 1;
        header[INFO_BIT_COUNT] = static_cast<uint8_t>(GetBitCount());
        WriteLittle(header + INFO_IMAGE_SIZE, imageSize);
    } else {
        // A version-4 header is cut to its first 40 bytes, so the size field must be rewritten
        // after this copy.
        std::memcpy(header, m_header.data(), INFO_HEADER_SIZE);
    }
    WriteLittle(header, INFO_HEADER_SIZE);
    uint8_t* colourTable = header + INFO_HEADER_SIZE;
    for (uint32_t i = 0; i < colours; ++i) {
        // A core entry moves from a 3-byte to a 4-byte step: entry 2 goes from offset 6 to offset
        // 8.
        const size_t from = size_t(i) * ColourEntrySize();
        std::memcpy(colourTable + 4 * size_t(i), m_colours.data() + from, ColourEntrySize());
    }
    const std::span<const uint8_t> image = m_bits.first(std::min<size_t>(imageSize, m_bits.size()));
    if (bits != nullptr)
        bits->assign(image.begin(), image.end());
    else
        std::copy(image.begin(), image.end(), colourTable + 4 * size_t(colours));
    return true;
}

bool LoadPackedDib(std::span<const uint8_t> packed, QImage* bitmap, QList<QRgb>* palette) {
    return CDibView(packed).CreateBitmapAndPalette(bitmap, palette);
}

bool LoadDibFile(const QString& path, QImage* bitmap, QList<QRgb>* palette) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Also keeps the pointer arithmetic below within the bytes read. The file header's fields are
    // not looked at, so the bits are taken to follow the colour table directly.
    if (bytes.size() <= qsizetype(kFileHeaderSize))
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return CDibView(std::vector<uint8_t>(data + kFileHeaderSize, data + bytes.size()))
        .CreateBitmapAndPalette(bitmap, palette);
}
