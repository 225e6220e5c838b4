#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <span>
#include <vector>

class QString;

// A view over a device-independent bitmap: a header of one of three kinds (core 12 bytes, info 40 bytes,
// version 4 108 bytes, little-endian), its colour table and its bits, packed one after the other or apart. The
// bytes come from files and other programs: a bitmap whose parts do not fit its bytes is not valid, and nothing is
// read from it.
class CDibView {
public:
    enum : int { HEADER_CORE = 0, HEADER_INFO = 1, HEADER_V4 = 2 };
    enum : uint32_t { COMPRESSION_NONE = 0, COMPRESSION_BITFIELDS = 3 };
    static constexpr uint32_t INFO_HEADER_SIZE = 40;

    // Views packed bytes that outlive the view.
    explicit CDibView(std::span<const uint8_t> packed);
    // Owns the packed bytes.
    explicit CDibView(std::vector<uint8_t> packed);
    // Views a header, its colours and its bits kept apart.
    CDibView(std::span<const uint8_t> header, std::span<const uint8_t> colours, std::span<const uint8_t> bits);
    CDibView(const CDibView&) = delete;
    CDibView& operator=(const CDibView&) = delete;

    bool IsValid() const { return m_valid; }
    int GetHeaderKind() const { return m_kind; }
    uint32_t GetHeaderSize() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int GetBitCount() const;
    uint32_t GetCompression() const;
    // Entries of the colour table: the used-colour count, else by bit count; three masks with bit fields.
    uint32_t GetColourCount() const;
    // The header's image size, else the rows' size (each padded to 4 bytes).
    uint32_t GetImageSize() const;
    // The three parts' sizes in bytes; the total.
    uint32_t GetPackedSizes(uint32_t& headerSize, uint32_t& colourSize, uint32_t& imageSize) const;

    // The image (indexed for 1, 4 and 8 bits with the colour table; 16, 24 and 32 bits through their masks) and
    // a palette of the colour table, each when asked for; false when either cannot be made.
    bool CreateBitmapAndPalette(QImage* bitmap, QList<QRgb>* palette) const;
    // A packed bitmap with a 40-byte info header and 4-byte colours, its bits apart when `bits` is given.
    bool ToGlobalMemory(std::vector<uint8_t>& block, std::vector<uint8_t>* bits) const;

private:
    void Parse(std::span<const uint8_t> header, std::span<const uint8_t> rest, bool packed);
    uint32_t ReadHeader(size_t offset, int bytes) const;
    uint32_t ColourEntrySize() const { return m_kind == HEADER_CORE ? 3 : 4; }
    QRgb ColourAt(uint32_t index) const;
    bool MakeImage(QImage& image) const;

    std::vector<uint8_t> m_owned;
    std::span<const uint8_t> m_header;
    std::span<const uint8_t> m_colours;
    std::span<const uint8_t> m_bits;
    int m_kind = HEADER_CORE;
    bool m_valid = false;
};

// A ".bmp" file: what follows its 14-byte file header is a packed bitmap. False for an empty, unreadable or
// invalid file.
bool LoadDibFile(const QString& path, QImage* bitmap, QList<QRgb>* palette);
bool LoadPackedDib(std::span<const uint8_t> packed, QImage* bitmap, QList<QRgb>* palette);
