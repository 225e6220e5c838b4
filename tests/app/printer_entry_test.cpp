/*
 * Checks the text form of a printer choice, "number,device,driver,port", by writing each case and
 * parsing the same text back.
 */
#include "app/printer_entry.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The device field opens with the character that stands for its spaces, the first from '!' upward
// that the name does not contain. "A!B C" already holds '!', so '"' is taken and the field reads
// "A!B"C.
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
        // The formatter appends, so text already in the buffer has to survive.
        CCharString text("before;");
        FormatPrinterEntry(c.names, c.number, text);
        EXPECT_EQ(std::string(text.GetString()), std::string("before;") + c.entry) << c.names.device.GetString();
        int number = -1;
        PrinterDeviceNames back;
        ASSERT_TRUE(ParsePrinterEntry(CCharString(c.entry), number, back));
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(back.device, c.names.device);
        EXPECT_EQ(back.driver, c.names.driver);
        EXPECT_EQ(back.port, c.names.port);
    }
    int number = -1;
    PrinterDeviceNames names;
    // A number alone names no printer.
    EXPECT_TRUE(ParsePrinterEntry(CCharString("2"), number, names));
    EXPECT_EQ(number, 2);
    EXPECT_TRUE(names.device.IsEmpty());
    EXPECT_FALSE(ParsePrinterEntry(CCharString(""), number, names));
}

} // namespace
