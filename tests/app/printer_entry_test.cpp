#include "app/printer_entry.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PrinterEntryTest, DeviceNameReadsBackThroughItsQuoteCharacter) {
    struct Case {
        uint16_t number;
        PrinterDeviceNames names;
        const char* entry;
    };
    const Case cases[] = {
        {3, {"HP Laser Jet", "drv", ""}, "3,!HP!Laser!Jet,drv,"},
        {7, {"A!B C", "d", "lp0"}, "7,\"A!B\"C,d,lp0"},
        {65535, {"!\"#$ x", "", ""}, "65535,%!\"#$%x,,"},
        {0, {"", "", ""}, "0,!,,"},
    };
    for (const Case& c : cases) {
        CCharString text("before;");
        FormatPrinterEntry(c.names, c.number, text);
        EXPECT_EQ(std::string(text.GetString()), std::string("before;") + c.entry) << c.names.device.GetString();
    }
}

} // namespace
