/*
 * Finds a picture's natural size from at most the first mebibyte of its file, without decoding the
 * image. The opening bytes, not the extension, choose the parser. The PNG and JPEG parsers walk
 * the file's chunks or segments and turn pixels into big points through the resolution found on
 * the way; the PDF parser searches the text for a page box. A size that is missing, zero or
 * negative comes back as an empty optional.
 */
#include "picture_sizes.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// The head of a file, enough for the sizes of a PNG or JPEG and for the page boxes of most PDF files.
constexpr size_t kHeadBytes = 1 << 20;

// The caller makes sure that `count` bytes stand at `at`. The cast keeps bytes above 127 from
// being sign-extended into the higher bits.
uint32_t BigEndian(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int n = 0; n < count; ++n)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(n)]);
    return value;
}

std::optional<CPictureSize> PngSize(std::string_view bytes) {
    // 24 bytes reach to the end of the height, which stands at 20 after the width at 16.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const double width = BigEndian(bytes, 16, 4), height = BigEndian(bytes, 20, 4);
    double xPerInch = 72, yPerInch = 72;
    // The chunks before the image data: a resolution in pixels per metre.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = BigEndian(bytes, at, 4);
        const std::string_view kind = bytes.substr(at + 4, 4);
        if (kind == "IDAT" || length > bytes.size())
            break;
        if (kind == "pHYs" && length == 9 && at + 17 <= bytes.size() && bytes[at + 16] == 1) {
            const uint32_t x = BigEndian(bytes, at + 8, 4), y = BigEndian(bytes, at + 12, 4);
            if (x > 0 && y > 0) {
                // 11811 pixels per metre are about 300 per inch, so 600 pixels come to about 144
                // big points.
                xPerInch = x * 0.0254;
                yPerInch = y * 0.0254;
            }
        }
        // The 12 bytes around the data are the length, the kind and the checksum.
        at += 12 + static_cast<size_t>(length);
    }
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return CPictureSize{width * 72 / xPerInch, height * 72 / yPerInch};
}

std::optional<CPictureSize> JpegSize(std::string_view bytes) {
    double xPerInch = 72, yPerInch = 72;
    // The walk starts after the two-byte start marker, and each step needs a marker and a length,
    // four bytes.
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        const uint32_t length = BigEndian(bytes, at + 2, 2);
        if (marker == 0xE0 && length >= 14 && at + 16 <= bytes.size() && bytes.compare(at + 4, 5, "JFIF\0"sv) == 0) {
            const int units = static_cast<unsigned char>(bytes[at + 11]);
            const uint32_t x = BigEndian(bytes, at + 12, 2), y = BigEndian(bytes, at + 14, 2);
            // Units of 0 give just a pixel ratio and no density, so 72 per inch stays.
            if (x > 0 && y > 0 && (units == 1 || units == 2)) {
                xPerInch = units == 1 ? x : x * 2.54;
                yPerInch = units == 1 ? y : y * 2.54;
            }
        }
        // These are the start-of-frame markers; C4, C8 and CC lie in the same range but do not
        // carry the picture's size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= bytes.size()) {
            // Height comes before width here, after one byte of sample precision. The walk ends at
            // this segment, so a density has to stand before it to count.
            const double height = BigEndian(bytes, at + 5, 2), width = BigEndian(bytes, at + 7, 2);
            if (width <= 0 || height <= 0)
                return std::nullopt;
            return CPictureSize{width * 72 / xPerInch, height * 72 / yPerInch};
        }
        // The length counts its own two bytes but not the two of the marker.
        at += 2 + static_cast<size_t>(length);
    }
    return std::nullopt;
}

// The four numbers of the first "/<box> [a b c d]".
std::optional<CPictureSize> PdfBox(std::string_view bytes, std::string_view box) {
    const size_t at = bytes.find(box);
    if (at == std::string_view::npos)
        return std::nullopt;
    // The array has to follow the name directly; a reference to another object is refused.
    const size_t open = bytes.find_first_not_of(" \t\r\n", at + box.size());
    if (open == std::string_view::npos || bytes[open] != '[')
        return std::nullopt;
    const size_t close = bytes.find(']', open);
    if (close == std::string_view::npos || close - open > 200)
        return std::nullopt;
    const std::string numbers(bytes.substr(open + 1, close - open - 1));
    double values[4];
    const char* from = numbers.c_str();
    for (double& value : values) {
        char* end = nullptr;
        value = std::strtod(from, &end);
        if (end == from)
            return std::nullopt;
        from = end;
    }
    // The numbers are two opposite corners: "[10 10 110 60]" gives 100 by 50.
    const double width = values[2] - values[0], height = values[3] - values[1];
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return CPictureSize{width, height};
}

} // namespace

std::optional<CPictureSize> PictureSizeOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(kHeadBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer would otherwise leave zero bytes at its end for the parsers
    // to read.
    bytes.resize(static_cast<size_t>(in.gcount()));
    const std::string_view head(bytes);
    if (head.substr(0, 8) == "\x89PNG\r\n\x1a\n")
        return PngSize(head);
    if (head.size() > 2 && static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xD8)
        return JpegSize(head);
    if (head.substr(0, 5) == "%PDF-") {
        // A crop box that is absent or cannot be read falls back to the media box.
        if (auto size = PdfBox(head, "/CropBox"))
            return size;
        return PdfBox(head, "/MediaBox");
    }
    return std::nullopt;
}
