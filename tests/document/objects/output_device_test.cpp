#include "document/objects/output_device.h"

#include <gtest/gtest.h>

TEST(OutputDevice, CombiningClassesOfMarks) {
    struct Case {
        char16_t c;
        int combiningClass;
    };
    const Case cases[] = {
        {0x0300, COutputDevice::COMBINING_ABOVE},     {0x0315, COutputDevice::COMBINING_ABOVE},
        {0x0316, COutputDevice::COMBINING_BELOW},     {0x031A, COutputDevice::COMBINING_NONE},
        {0x031C, COutputDevice::COMBINING_BELOW},     {0x032A, COutputDevice::COMBINING_ABOVE},
        {0x0333, COutputDevice::COMBINING_BELOW},     {0x0334, COutputDevice::COMBINING_OVERLAY},
        {0x0338, COutputDevice::COMBINING_OVERLAY},   {0x0339, COutputDevice::COMBINING_BELOW},
        {0x033D, COutputDevice::COMBINING_ABOVE},     {0x0342, COutputDevice::COMBINING_NONE},
        {0x20D2, COutputDevice::COMBINING_OVERLAY},   {0x20D7, COutputDevice::COMBINING_ABOVE},
        {0x20DD, COutputDevice::COMBINING_ENCLOSING}, {0x20E1, COutputDevice::COMBINING_ABOVE},
        {57536, COutputDevice::COMBINING_ABOVE},      {57547, COutputDevice::COMBINING_NONE},
        {u'a', COutputDevice::COMBINING_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COutputDevice::GetCombiningClass(c.c), c.combiningClass) << std::hex << int(c.c);
}
