#include "document/objects/output_device.h"

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

} // namespace

int COutputDevice::GetCombiningClass(char16_t c) {
    if (InRange(c, 0x0300, 0x0315) || c == 0x032A || c == 0x032B || InRange(c, 0x033D, 0x0341) || c == 0x20D0 ||
        c == 0x20D1 || InRange(c, 0x20D4, 0x20D7) || c == 0x20DB || c == 0x20DC || c == 0x20E1 ||
        InRange(c, 57536, 57546))
        return COMBINING_ABOVE;
    if (InRange(c, 0x0316, 0x0319) || InRange(c, 0x031C, 0x0333) || InRange(c, 0x0339, 0x033C))
        return COMBINING_BELOW;
    if (InRange(c, 0x0334, 0x0338) || c == 0x20D2 || c == 0x20D3 || InRange(c, 0x20D8, 0x20DA))
        return COMBINING_OVERLAY;
    if (InRange(c, 0x20DD, 0x20E0))
        return COMBINING_ENCLOSING;
    return COMBINING_NONE;
}
