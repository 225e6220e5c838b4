/*
 * Recognises the three kinds of metafile from their leading bytes and checks that their records
 * form an unbroken chain. SniffMetafileFile fills a header with kind, extent, resolution and the
 * data's place; MetafileRecordsAreWhole then uses that place and size to walk the records of the
 * whole file. The sizes the sniffing returns are only the file's claims, so the walk has to
 * succeed before a converter may rely on them.
 */
#include "platform/picture_filters/metafile_header.h"

#include <cstdlib>

namespace {

// The metafile header of a Windows metafile, in bytes; its header size field counts 16-bit words.
constexpr size_t kWindowsHeaderBytes = 18;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr size_t kEnhancedHeaderLeast = 88;
// Windows metafile records: the size in words, then the function; the end record's function is 0 and its size 3.
constexpr uint32_t kWindowsRecordLeast = 3;
// Enhanced metafile records: the type, then the size in bytes; the header's type is 1 and the end's 14.
constexpr uint32_t kEnhancedHeaderType = 1;
constexpr uint32_t kEnhancedEndType = 14;
constexpr size_t kEnhancedRecordLeast = 8;

uint16_t Word(const unsigned char* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

int16_t SignedWord(const unsigned char* at) {
    return static_cast<int16_t>(Word(at));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
// into the sign bit of an int.
uint32_t Long(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

int32_t SignedLong(const unsigned char* at) {
    return static_cast<int32_t>(Long(at));
}

bool IsWindowsHeader(const unsigned char* at) {
    const uint16_t version = Word(at + 4);
    // The size field counts words, so an 18-byte header must say 9.
    return (Word(at) == 1 || Word(at) == 2) && Word(at + 2) == kWindowsHeaderBytes / 2 &&
           (version == 0x100 || version == 0x300);
}

// Pixels and millimetres of the reference device as units per inch.
int32_t PerInch(int32_t pixels, int32_t millimetres) {
    if (pixels <= 0 || millimetres <= 0)
        return 0;
    // Multiplying both sides by ten keeps 25.4 mm per inch in integers: 1920 pixels over 508 mm
    // give 487680 / 5080 = 96.
    return static_cast<int32_t>(int64_t{pixels} * 254 / (int64_t{millimetres} * 10));
}

int32_t Distance(int32_t from, int32_t to) {
    // Subtracts in 64 bits, since two 32-bit coordinates can lie further apart than an int32_t
    // holds; corners in reversed order still give a positive extent.
    return static_cast<int32_t>(std::llabs(int64_t{to} - from));
}

} // namespace

CMetafileHeader SniffMetafileFile(const unsigned char* bytes, size_t length) {
    CMetafileHeader header;
    // This one length check covers the fixed offsets read below, the furthest of which ends at
    // byte 88.
    if (!bytes || length < CMetafileHeader::SNIFF_BYTES)
        return header;
    if (Long(bytes) == CMetafileHeader::PLACEABLE_KEY) {
        if (!IsWindowsHeader(bytes + kPlaceableHeaderBytes))
            return header;
        header.kind = CMetafileHeader::KIND_PLACEABLE;
        header.left = SignedWord(bytes + 6);
        header.top = SignedWord(bytes + 8);
        header.width = Distance(header.left, SignedWord(bytes + 10));
        header.height = Distance(header.top, SignedWord(bytes + 12));
        header.unitsPerInchX = header.unitsPerInchY = Word(bytes + 14);
        header.dataOffset = kPlaceableHeaderBytes;
        // The inner header gives its size in words, hence the doubling; the enhanced header below
        // gives bytes.
        header.dataSize = size_t{Long(bytes + kPlaceableHeaderBytes + 6)} * 2;
        return header;
    }
    if (Long(bytes) == kEnhancedHeaderType && Long(bytes + 40) == CMetafileHeader::ENHANCED_SIGNATURE) {
        header.kind = CMetafileHeader::KIND_ENHANCED;
        header.left = SignedLong(bytes + 8);
        header.top = SignedLong(bytes + 12);
        header.width = Distance(header.left, SignedLong(bytes + 16));
        header.height = Distance(header.top, SignedLong(bytes + 20));
        header.unitsPerInchX = PerInch(SignedLong(bytes + 72), SignedLong(bytes + 80));
        header.unitsPerInchY = PerInch(SignedLong(bytes + 76), SignedLong(bytes + 84));
        header.dataSize = Long(bytes + 48);
        return header;
    }
    if (IsWindowsHeader(bytes)) {
        header.kind = CMetafileHeader::KIND_PLAIN;
        header.dataSize = size_t{Long(bytes + 6)} * 2;
    }
    return header;
}

bool MetafileRecordsAreWhole(const CMetafileHeader& header, const unsigned char* bytes, size_t length) {
    // The offset is compared first so that the subtraction cannot wrap below zero.
    if (header.kind == CMetafileHeader::KIND_NONE || header.dataOffset > length ||
        header.dataSize > length - header.dataOffset)
        return false;
    const unsigned char* data = bytes + header.dataOffset;
    const size_t size = header.dataSize;
    if (header.kind == CMetafileHeader::KIND_ENHANCED) {
        if (size < kEnhancedHeaderLeast || Long(data) != kEnhancedHeaderType)
            return false;
        for (size_t at = 0; size - at >= kEnhancedRecordLeast;) {
            const uint32_t type = Long(data + at);
            const uint32_t bytesOf = Long(data + at + 4);
            // The least size guarantees that the walk advances, and the check against the
            // remaining bytes keeps "size - at" from wrapping in the loop's condition.
            if (bytesOf < kEnhancedRecordLeast || bytesOf % 4 != 0 || bytesOf > size - at)
                return false;
            if (type == kEnhancedEndType)
                return true;
            at += bytesOf;
        }
        // Running out of data without meeting an end record counts as broken.
        return false;
    }
    if (size < kWindowsHeaderBytes)
        return false;
    for (size_t at = kWindowsHeaderBytes; size - at >= kWindowsRecordLeast * 2;) {
        // Doubled in 64 bits: a claimed 0x80000000 words would wrap to 0 in 32 bits.
        const uint64_t bytesOf = uint64_t{Long(data + at)} * 2;
        if (bytesOf < kWindowsRecordLeast * 2 || bytesOf > size - at)
            return false;
        if (Word(data + at + 4) == 0)
            return true;
        at += static_cast<size_t>(bytesOf);
    }
    return false;
}
