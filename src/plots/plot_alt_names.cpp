/*
 * Translates setting numbers between main and alternative name tables, mostly through short pair
 * lists with a fallback for numbers not listed.
 */
#include "plots/plot_alt_names.h"

#include <cstddef>
#include <utility>

namespace {

template <std::size_t N>
int MapNumber(const std::pair<int, int> (&map)[N], int number, int otherwise) {
    for (const auto& [from, to] : map) {
        if (from == number)
            return to;
    }
    return otherwise;
}

// 2 is not listed because the fallback 1 already answers it; kAxesStyleToAlt turns 1 back into 2.
constexpr std::pair<int, int> kAxesStyleFromAlt[] = {{1, 2}, {3, 4}, {4, 5}, {5, 3}};
constexpr std::pair<int, int> kAxesStyleToAlt[] = {{1, 2}, {2, 1}, {3, 5}, {4, 3}, {5, 4}};
constexpr std::pair<int, int> kPointStyleFromAlt[] = {{2, 2}, {3, 3}, {4, 5}, {5, 4}};
// Styles 6 and 7 share their alternatives with 3 and 5, so they do not survive the way back: 7
// gives 4, which gives 5.
constexpr std::pair<int, int> kPointStyleToAlt[] = {{1, 1}, {2, 2}, {3, 3}, {6, 3}, {4, 5}, {5, 4}, {7, 4}};

} // namespace

int AxesStyleFromAltName(int alternative) {
    return MapNumber(kAxesStyleFromAlt, alternative, 1);
}

int AxesStyleToAltName(int style) {
    return MapNumber(kAxesStyleToAlt, style, 0);
}

int PointStyleFromAltName(int alternative) {
    return MapNumber(kPointStyleFromAlt, alternative, 1);
}

int PlotValueMap3(int style) {
    return MapNumber(kPointStyleToAlt, style, 0);
}

int PlotValueMap1(int number) {
    return number >= 1 && number <= 6 ? number : 0;
}
