/*
 * Turns number texts in a unit into whole twips and back, with TwipsPerUnit as the scale both
 * ways. Reading multiplies in floating point and rounds once; writing uses integers only.
 */
#include "foundation/twips_text.h"

#include "foundation/text_utilities.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int TwipsPerUnit(int unit) {
    constexpr int kPerUnit[] = {1440, 567, 240, 20};
    return unit >= 1 && unit <= 4 ? kPerUnit[unit - 1] : 1;
}

int TextToTwips(const char* text, int unit) {
    const char* first = text;
    while (*first == ' ' || *first == '\t')
        ++first;
    // The sign is looked at before the text is checked, so "-abc" gives TWIPS_NEGATIVE_ERROR.
    const int error = *first == '-' ? TWIPS_NEGATIVE_ERROR : TWIPS_ERROR;
    if (!IsNumberText(text))
        return error;
    const double twips = std::round(std::strtod(text, nullptr) * TwipsPerUnit(unit));
    return std::fabs(twips) >= static_cast<double>(int{TWIPS_LIMIT}) ? error : static_cast<int>(twips);
}

CCharString& TwipsToText(int twips, CCharString& out, int unit) {
    const long perUnit = TwipsPerUnit(unit);
    const long magnitude = std::labs(static_cast<long>(twips));
    long whole = magnitude / perUnit;
    const long rest = magnitude % perUnit * 100;
    long hundredths = rest / perUnit + (rest % perUnit > perUnit / 2 ? 1 : 0);
    // Rounding can fill a whole unit: 1439 twips in inches give 99 hundredths and a remainder of
    // 1340, which rounds up to 100 and becomes "1.00".
    if (hundredths >= 100) {
        ++whole;
        hundredths -= 100;
    }
    char text[32];
    // A value that rounds to zero gets no minus: -1 twip in inches is "0.00".
    std::snprintf(text, sizeof text, "%s%ld.%02ld", twips < 0 && (whole || hundredths) ? "-" : "", whole, hundredths);
    out = text;
    return out;
}
