#pragma once

#include <array>
#include <cstdint>

// The 16.16 fractions of a plot frame that each engine keeps for its axes: off the width at the left, off the height
// at the edge of larger vertical coordinate, off the width at the right, off the height at the other edge. The
// engine's drawing and the point query that inverts it read the same fractions.
inline constexpr std::array<int32_t, 4> kMaplePlotAreaInsets = {5664, 6464, 5280, 6848};
inline constexpr std::array<int32_t, 4> kMupadPlotAreaInsets = {9536, 6704, 9088, 6752};
