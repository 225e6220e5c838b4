/*
 * Checks the compiler for tables of numbered names, which turns a text headed by "names" into
 * packed records, and IsNameTable, which recognises such a text. Good tables are compared byte for
 * byte, bad ones by their exact message.
 */
#include "code_table_compiler/name_table.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A record is the name, a zero byte and the id with its low byte first: 300 is 0x012C, stored as
// 2C 01. The records take 8, 11 and 4 bytes, and the closing empty name makes 24.
TEST(NameTable, RecordsOfANameAndItsIdEndedByAnEmptyName) {
    std::string bytes;
    std::string error;
    const std::string text = "# styles\r\n"
                             "names   # the form\r\n"
                             "\r\n"
                             "1 Solid\r\n"
                             "  300\tDash dot   # a name may hold blanks\r\n"
                             "65535 x\n";
    ASSERT_TRUE(IsNameTable(text));
    ASSERT_TRUE(CompileNameTable(text, "t.txt", bytes, error)) << error;
    // The length is given because the zero bytes would otherwise end the string early. The literal
    // is split after \x00 because the D of "Dash" would be read as another hexadecimal digit.
    EXPECT_EQ(bytes, std::string("Solid\0\x01\x00"
                                 "Dash dot\0\x2c\x01"
                                 "x\0\xff\xff"
                                 "\0",
                                 24));
    ASSERT_TRUE(CompileNameTable("names\n", "t.txt", bytes, error));
    EXPECT_EQ(bytes, std::string(1, '\0'));
    EXPECT_FALSE(IsNameTable("list\n3001\n"));
    EXPECT_FALSE(IsNameTable(""));
}

// An id of digits alone that is too large, even one of 20 digits, is reported as out of range,
// whereas -1 and 1x are not taken as ids at all.
TEST(NameTable, EveryKindOfBadRowIsReportedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "t.txt:1: the table has no \"names\" row"},
        {"list\n", "t.txt:1: the first row must be \"names\""},
        {"names\nSolid\n", "t.txt:2: a row must be an id and a name"},
        {"names\n1\n", "t.txt:2: a row must be an id and a name"},
        {"names\n1x Solid\n", "t.txt:2: a row must be an id and a name"},
        {"names\n-1 Solid\n", "t.txt:2: a row must be an id and a name"},
        {"names\n0 Solid\n", "t.txt:2: the id 0 lies outside 1-65535"},
        {"names\n65536 Solid\n", "t.txt:2: the id 65536 lies outside 1-65535"},
        {"names\n99999999999999999999 Solid\n", "t.txt:2: the id 99999999999999999999 lies outside 1-65535"},
        {"names\n1 Solid\n\n1 Dashed\n", "t.txt:4: the id 1 is given twice"},
        {"names\n1 Solid\n2 Solid # again\n", "t.txt:3: the name Solid is given twice"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(CompileNameTable(c.text, "t.txt", bytes, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
