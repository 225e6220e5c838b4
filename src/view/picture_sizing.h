#pragma once

#include "document/objects/device_types.h"

#include <cstdint>
#include <functional>

// The arithmetic of pictures made from document content: their size in 0.01 mm, the smaller bitmaps tried when a
// bitmap of the full size cannot be made, and the scales tried when the content cannot be laid out at one.

// The device a picture is measured against: its logical dots per inch, and its size in pixels and millimetres.
struct PictureReference {
    int dpiX = 96;
    int dpiY = 96;
    int pixelsX = 1024;
    int pixelsY = 768;
    int millimetresX = 271;
    int millimetresY = 203;
};

// The size in 0.01 mm of a picture `logical` units large, at `scale` units per point (16.16) and the zoom in per
// cent, corrected by the reference's logical to physical resolution.
DeviceSize PictureSizeHimetric(DeviceSize logical, int32_t scale, const PictureReference& reference, int zoom);

// Sixteenths of the full size at which `make` succeeded: 16 at the full size, else 15, 13, ... 1 in turn; 0 when
// none could be made.
int MakeReducedBitmap(DeviceSize full, const std::function<bool(DeviceSize)>& make);

// The result of fitting a picture's layout to a scale.
struct PictureFit {
    bool laidOut = false;
    // The units per pixel the layout ended at.
    int32_t unitsPerPixel = 0;
    // Below this the picture is reported as made at a reduced resolution.
    static constexpr int32_t REDUCED_BELOW = 4;
    bool IsReduced() const { return laidOut && unitsPerPixel < REDUCED_BELOW; }
};

// Lays out at `unitsPerPixel` (units per pixel at 100 %) scaled by the zoom, and while `layOut` fails at a scale
// tries 2 units per pixel less (1 less when that would leave 1 or less) until the scale falls below 1.
PictureFit FitPictureScale(int32_t unitsPerPixel, int zoom, const std::function<bool(int32_t)>& layOut);
