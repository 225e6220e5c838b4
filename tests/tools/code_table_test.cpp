/*
 * Checks that CompileCodeTable turns a text of hexadecimal codes into the right 16-bit words or
 * refuses it with the right message. A text is either a range, which gives one word for each code
 * in it, or an ascending list closed by an end mark. The helpers Compile and Error expect success
 * and failure and pass on the words or the message, which the tests compare in full.
 */
#include "code_table_compiler/code_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// For texts that must compile. A failure is recorded with the compiler's message, and the test
// goes on with the words as they stand.
std::vector<uint16_t> Compile(const std::string& text) {
    std::vector<uint16_t> words;
    std::string error;
    EXPECT_TRUE(CompileCodeTable(text, "t.txt", words, error)) << error;
    return words;
}

// For texts that must be refused; the text is printed if it compiles after all.
std::string Error(const std::string& text) {
    std::vector<uint16_t> words;
    std::string error;
    EXPECT_FALSE(CompileCodeTable(text, "t.txt", words, error)) << text;
    return error;
}

// A word's place is its code minus the first: FE30 lands at 0 and FE33 at 3, while the three codes
// without a row stay 0. Small letters, short codes and CRLF line ends are accepted.
TEST(CodeTable, RangeTableHoldsAWordForEveryCode) {
    const std::vector<uint16_t> words = Compile("# replacements\r\n"
                                                "range FE30 FE34   # five codes\r\n"
                                                "\r\n"
                                                "FE30 2025  # two dot leader\r\n"
                                                "fe33 5f\r\n");
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2025, 0, 0, 0x005F, 0}));
}

TEST(CodeTable, ListEndsWithTheEndMark) {
    // The last row needs no line end, and a tab may stand before a code.
    EXPECT_EQ(Compile("list\n3001\n3002 # full stop\n\tFF09"), (std::vector<uint16_t>{0x3001, 0x3002, 0xFF09, 0xFFFF}));
    EXPECT_EQ(Compile("list\n"), (std::vector<uint16_t>{0xFFFF}));
}

TEST(CodeTable, EveryKindOfBadRowIsReportedWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "t.txt:1: the table has no \"range\" or \"list\" row"},
        {"# only a comment\n", "t.txt:1: the table has no \"range\" or \"list\" row"},
        {"3001\n", "t.txt:1: the first row must be \"range FIRST LAST\" or \"list\""},
        {"range 10\n", "t.txt:1: the first row must be \"range FIRST LAST\" or \"list\""},
        {"range 20 10\n", "t.txt:1: the range needs two hexadecimal codes, the first not above the second"},
        {"range 10 2G\n", "t.txt:1: the range needs two hexadecimal codes, the first not above the second"},
        {"range 10 20\n11\n", "t.txt:2: a row must be two hexadecimal codes: the code and its replacement"},
        {"range 10 20\n11 12345\n", "t.txt:2: a row must be two hexadecimal codes: the code and its replacement"},
        {"range 10 20\n\n21 1\n", "t.txt:3: the code 21 lies outside the table's range"},
        {"range 10 20\n11 1\n11 2\n", "t.txt:3: the code 11 is given twice"},
        {"list\n3001 3002\n", "t.txt:2: a row must be one hexadecimal code"},
        {"list\nFFFF\n", "t.txt:2: the code FFFF is the list's end mark"},
        {"list\n3002\n3001\n", "t.txt:3: the code 3001 does not follow the one before it in ascending order"},
        {"list\n3002\n3002\n", "t.txt:3: the code 3002 does not follow the one before it in ascending order"},
        {"list\nx\n", "t.txt:2: a row must be one hexadecimal code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.text), c.error) << c.text;
}

} // namespace
