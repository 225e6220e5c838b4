#pragma once

#include <cstdint>

// Hundredths of a millimetre, the extent unit of metafiles and embedded objects, per inch.
inline constexpr int64_t HIMETRIC_PER_INCH = 2540;
