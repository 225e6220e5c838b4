#pragma once

#include <optional>
#include <string>

// A picture's own size as pdfTeX sets it, in big points (1/72 in): a PNG's pixels at its resolution (72 per inch
// without one), a JPEG's at its density, a PDF's first page box (its crop box, else its media box).
struct CPictureSize {
    double width = 0;
    double height = 0;
};

// None for a file that cannot be read or is none of those kinds.
std::optional<CPictureSize> PictureSizeOf(const std::string& path);
