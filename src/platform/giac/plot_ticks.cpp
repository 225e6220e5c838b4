/*
 * Rounds the wanted spacing of an axis up to 1, 2, 5 or 10 times a power of ten, lists the
 * multiples inside the range, and later reads the spacing back from that list to choose the
 * decimals of a label.
 */
#include "plot_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> PlotTickValues(double low, double high, int count) {
    std::vector<double> ticks;
    const double span = high - low;
    if (!std::isfinite(span) || span <= 0 || count < 1)
        return ticks;
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    // A range widened by a rounding residue keeps the step its bounds ask for.
    const double slack = 1 + 1e-9;
    // From 0 to 10 with a count of 4, raw is 2.5, so the step is 5 and the ticks are 0, 5 and 10.
    const double step = (fraction <= slack       ? 1
                         : fraction <= 2 * slack ? 2
                         : fraction <= 5 * slack ? 5
                                                 : 10) *
                        magnitude;
    if (!(step > 0) || span / step > 1000)
        return ticks;
    // Multiplying k by the step keeps rounding errors from adding up, and the small margin keeps a
    // tick that lands just above high.
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; k += 1) {
        // A tick at zero is exactly zero, not a rounding residue.
        const double value = std::fabs(k) < 0.5 ? 0.0 : k * step;
        ticks.push_back(value);
    }
    return ticks;
}

std::string PlotTickLabel(double value, const std::vector<double>& ticks) {
    const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : std::max(std::fabs(value), 1.0);
    // A step of 0.05 gives 2 decimals and 20 gives 0; the 1e-9 keeps a difference just under 0.1
    // at 1 decimal.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 15);
    char text[64];
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude >= 1e6 || magnitude < 1e-4))
        std::snprintf(text, sizeof text, "%.3g", value);
    else
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
