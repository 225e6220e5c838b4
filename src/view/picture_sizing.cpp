/*
 * Works out a picture's physical size and retries a caller's function with ever smaller bitmaps or
 * scales until it succeeds.
 */
#include "view/picture_sizing.h"

#include "foundation/fixed_point.h"
#include "foundation/himetric.h"

#include <algorithm>

namespace {

constexpr int32_t kPointsPerInch = 72;

// Logical size in 0.01 mm, corrected from the device's logical to its physical resolution.
int32_t ToReference(int32_t himetric, int dpi, int pixels, int millimetres) {
    // Dots per inch from pixels and millimetres, 25.4 mm to the inch: 1024 pixels over 271 mm give
    // about 96.
    const int32_t physicalDpi = FixMulDiv(254, pixels, std::max(1, millimetres) * 10);
    return FixMulDiv(himetric + 1, dpi, std::max(1, physicalDpi));
}

} // namespace

DeviceSize PictureSizeHimetric(DeviceSize logical, int32_t scale, const PictureReference& reference, int zoom) {
    // The factor 100 cancels the zoom's per cent: at 16 units per point this is 115200, so 1152
    // units at zoom 100 make one inch.
    const int32_t unitsPerInchTimes100 = FixMulDiv(scale, kPointsPerInch, FIX_ONE) * 100;
    const int32_t width = FixMulDiv(logical.width, zoom * HIMETRIC_PER_INCH, unitsPerInchTimes100);
    const int32_t height = FixMulDiv(logical.height, zoom * HIMETRIC_PER_INCH, unitsPerInchTimes100);
    return DeviceSize{ToReference(width, reference.dpiX, reference.pixelsX, reference.millimetresX),
                      ToReference(height, reference.dpiY, reference.pixelsY, reference.millimetresY)};
}

int MakeReducedBitmap(DeviceSize full, const std::function<bool(DeviceSize)>& make) {
    if (make(full))
        return 16;
    for (int t = 16; t >= 2; t -= 2) {
        // At least 1 each way, so that a narrow picture does not shrink to nothing at a sixteenth.
        const DeviceSize reduced{std::max(1, FixMulDiv(full.width, t - 1, 16)),
                                 std::max(1, FixMulDiv(full.height, t - 1, 16))};
        if (make(reduced))
            return t - 1;
    }
    return 0;
}

PictureFit FitPictureScale(int32_t unitsPerPixel, int zoom, const std::function<bool(int32_t)>& layOut) {
    PictureFit fit;
    int32_t s = FixMulDiv(unitsPerPixel, 100, std::max(1, zoom));
    while (s >= 1) {
        if (layOut(s)) {
            fit.laidOut = true;
            fit.unitsPerPixel = s;
            return fit;
        }
        // From 8 the tries run 8, 6, 4, 2, 1; from 7 they run 7, 5, 3, 2, 1.
        s = s - 2 > 1 ? s - 2 : s - 1;
    }
    return fit;
}
