/*
 * Compiles small text tables of font metrics and character codes in memory and compares the bytes
 * with images put together by hand, or the message with the one expected. Metrics and Codes serve
 * the tests in which the text must compile; the tests of bad input call the two compilers
 * directly, since they need the result and the error. No file is read: "m.txt" and "c.txt" are
 * just labels that come back at the front of messages.
 */
#include "charmap_compiler/charmap_table.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Holds the 23 numbers a dimensions row needs and ends its own line. One bad-row case cuts the
// last four characters, "345" and the line end, to put -1 in place of the last number, so a change
// of that number's length would break the case.
const std::string kDimensions =
    "dimensions 140 60 140 60 413 363 289 150 247 386 50 50 250 40 111 167 200 600 100 677 394 686 345\n";

// Bytes from a list of byte values.
std::string Bytes(std::initializer_list<int> values) {
    // Taking ints spares the callers a cast for values from 0x80 on. Only the low eight bits of
    // each are kept, so wider numbers have to be split by the caller, high byte first.
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

std::string Metrics(const std::string& text) {
    std::string bytes;
    std::string error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failure
    // the bytes are still returned, and the caller's comparison fails as well.
    EXPECT_TRUE(CompileCharMetrics(text, "m.txt", bytes, error)) << error;
    return bytes;
}

std::string Codes(const std::string& text) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(CompileCharCodes(text, "c.txt", bytes, error)) << error;
    return bytes;
}

TEST(CharmapTable, MetricsAreBigEndianWithSharedTriples) {
    // The font row is accepted but leaves no trace in the expected bytes. The face row ends in
    // "\r\n", and the carriage return must not become part of the name.
    const std::string bytes = Metrics("# a comment\n"
                                      "font /fonts/a.otf 00ff\n"
                                      "units 1000\n" +
                                      kDimensions +
                                      "face Latin Modern Math\r\n"
                                      "ascent 806 descent 194\n"
                                      "0041 683 0 0\n"
                                      "2211 750 -250 12\n"
                                      "0042 683 0 0\n");
    // The units take four bytes: 1000 is 0x03E8.
    std::string expected = Bytes({0, 0, 0x03, 0xE8});
    // Each dimension takes two bytes, high one first: 413 becomes 1 and 157.
    for (int dimension :
         {140, 60, 140, 60, 413, 363, 289, 150, 247, 386, 50, 50, 250, 40, 111, 167, 200, 600, 100, 677, 394, 686, 345})
        expected += Bytes({dimension >> 8, dimension & 0xFF});
    expected += Bytes({1});
    // After two zero bytes come ascent 806, descent 194 and the name with its length, 17, in
    // front. Then follow three codes, each with the index of its triple, and the two different
    // triples. 0041 and 0042 have equal extents and share index 0; the codes stay in the order of
    // the text, and -250 is stored as 0xFF06.
    const std::string record = Bytes({0, 0, 0x03, 0x26, 0x00, 0xC2, 17}) + "Latin Modern Math" +
                               Bytes({0, 3, 0x00, 0x41, 0, 0, 0x22, 0x11, 0, 1, 0x00, 0x42, 0, 0}) +
                               Bytes({0, 2, 0x02, 0xAB, 0, 0, 0, 0, 0x02, 0xEE, 0xFF, 0x06, 0, 12});
    // The length takes four bytes and does not count itself. Writing it as one byte value works
    // while the record stays below 256 bytes; here it is 7 + 17 + 14 + 14 = 52.
    expected += Bytes({0, 0, 0, static_cast<int>(record.size())}) + record;
    EXPECT_EQ(bytes, expected);
}

TEST(CharmapTable, CodeTablesAreWrittenAllFiveWithTheirLengths) {
    const std::string bytes = Codes("font /fonts/a.otf 00ff\n"
                                    "table 0\n"
                                    "face 1 806 194 1 2 Latin Modern Math\n"
                                    "E070 1 2A0C 1 -2 3\n"
                                    "table 2\n"
                                    "00D7 0 00D7 1 -2 3\n");
    // Here the face's name ends with a zero byte, where the metrics put a length in front. The
    // code row follows with its face, its glyph and a triple index, and the triples come last.
    const std::string table0 =
        Bytes({0, 1, 0, 1}) + "Latin Modern Math" + Bytes({0, 0x03, 0x26, 0x00, 0xC2, 0, 1, 0, 0, 0, 2}) +
        Bytes({0, 1, 0xE0, 0x70, 0, 1, 0x2A, 0x0C, 0, 0}) + Bytes({0, 1, 0, 1, 0xFF, 0xFE, 0, 3});
    // Starts with a face count of zero: a code row may name face 0 without a face row for it.
    const std::string table2 = Bytes({0, 0, 0, 1, 0x00, 0xD7, 0, 0, 0x00, 0xD7, 0, 0, 0, 1, 0, 1, 0xFF, 0xFE, 0, 3});
    // Four zero bytes, two fewer than three 16-bit counts would take, so a table without codes has
    // no triple count.
    const std::string empty = Bytes({0, 0, 0, 0});
    std::string expected = Bytes({0, 0});
    // This length includes its own four bytes, unlike the one in the metrics: 50 bytes of table 0
    // give 54, and an empty table gives 8. Tables 1, 3 and 4 are not in the text but still get
    // their entry.
    expected += Bytes({0, 0, 0, static_cast<int>(table0.size() + 4)}) + table0;
    expected += Bytes({0, 0, 0, 8}) + empty;
    expected += Bytes({0, 0, 0, static_cast<int>(table2.size() + 4)}) + table2;
    expected += Bytes({0, 0, 0, 8}) + empty;
    expected += Bytes({0, 0, 0, 8}) + empty;
    EXPECT_EQ(bytes, expected);
}

TEST(CharmapTable, EveryKindOfBadRowIsReportedWithItsLine) {
    const std::string head = "units 1000\n" + kDimensions + "face F\nascent 800 descent 200\n";
    const struct {
        bool metrics;
        // Picks the compiler: true for the metrics table, false for the code table. The label in
        // the expected message has to match.
        std::string text;
        const char* error;
    } cases[] = {
        {true, "", "m.txt:1: the table needs its \"units\" and \"dimensions\" rows"},
        {true, "units 70000\n", "m.txt:1: \"units U\" must come once, first, with a number 0-65535"},
        {true, "units 1000\nunits 1000\n", "m.txt:2: \"units U\" must come once, first, with a number 0-65535"},
        {true, "units 1000\ndimensions 1 2\n",
         "m.txt:2: \"dimensions\" must come once, after the units, with 23 numbers"},
        {true, "units 1\n" + kDimensions.substr(0, kDimensions.size() - 4) + " -1\n",
         "m.txt:2: a dimension must be a number 0-65535"},
        {true, "units 1000\n" + kDimensions + "0041 1 2 3\n", "m.txt:3: a glyph row must follow a face and its ascent"},
        {true, "units 1000\nface F\n", "m.txt:2: a face must follow the \"units\" and \"dimensions\" rows"},
        {true, head + "face F\n", "m.txt:5: the face \"F\" is given twice"},
        {true, head + "face G\nface H\n", "m.txt:6: the face before has no \"ascent A descent D\" row"},
        {true, head + "face G\n", "m.txt:5: the face has no \"ascent A descent D\" row"},
        {true, head + "ascent 1 descent 2\n", "m.txt:5: \"ascent A descent D\" must come right after its face row"},
        {true, "units 1000\n" + kDimensions + "face F\nascent 1 depth 2\n",
         "m.txt:4: the row must be \"ascent A descent D\" with numbers 0-65535"},
        {true, head + "0000 1 2 3\n",
         "m.txt:5: a glyph row must be \"CODE HEIGHT DEPTH THIRD\" (code 1-FFFF, extents 16-bit)"},
        {true, head + "0x41 1 2 3\n",
         "m.txt:5: a glyph row must be \"CODE HEIGHT DEPTH THIRD\" (code 1-FFFF, extents 16-bit)"},
        {true, head + "10000 1 2 3\n",
         "m.txt:5: a glyph row must be \"CODE HEIGHT DEPTH THIRD\" (code 1-FFFF, extents 16-bit)"},
        {true, head + "0041 32768 2 3\n",
         "m.txt:5: a glyph row must be \"CODE HEIGHT DEPTH THIRD\" (code 1-FFFF, extents 16-bit)"},
        {true, head + "0041 1 2 3\n41 1 2 3\n", "m.txt:6: the code 41 is given twice in this face"},
        {false, "0041 0 0041 1 2 3\n", "c.txt:1: the row must follow a \"table N\" row"},
        {false, "table 5\n", "c.txt:1: \"table N\" needs a table number 0-4 above the one before"},
        {false, "table 1\ntable 1\n", "c.txt:2: \"table N\" needs a table number 0-4 above the one before"},
        {false, "table 0\nface 0 1 2 3 4 F\n",
         "c.txt:2: a face row must be \"face ID ASCENT DESCENT CHARSET FLAGS NAME\" (id 1-65535)"},
        {false, "table 0\nface 1 1 2 256 4 F\n",
         "c.txt:2: a face row must be \"face ID ASCENT DESCENT CHARSET FLAGS NAME\" (id 1-65535)"},
        {false, "table 0\nface 1 1 2 3 4\n",
         "c.txt:2: a face row must be \"face ID ASCENT DESCENT CHARSET FLAGS NAME\" (id 1-65535)"},
        {false, "table 0\nface 1 1 2 3 4 F\nface 1 1 2 3 4 G\n", "c.txt:3: the face id 1 is given twice in this table"},
        {false, "table 0\n0041 1 0041 1 2 3\nface 1 1 2 3 4 F\n",
         "c.txt:3: a table's faces must come before its codes"},
        {false, "table 0\n0041 1 0041 1 2\n",
         "c.txt:2: a code row must be \"CODE FACE GLYPH HEIGHT DEPTH THIRD\" (codes 1-FFFF)"},
        {false, "table 0\n0041 1 0000 1 2 3\n",
         "c.txt:2: a code row must be \"CODE FACE GLYPH HEIGHT DEPTH THIRD\" (codes 1-FFFF)"},
        {false, "table 0\n0041 1 0041 1 2 3\n0041 1 0042 1 2 3\n",
         "c.txt:3: the code 0041 is given twice in this table"},
    };
    // Bytes and error are new for each case, so no message can be left over from the one before.
    // Codes are compared by value, which is why 0041 and 41 count as the same.
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        const bool compiled = c.metrics ? CompileCharMetrics(c.text, "m.txt", bytes, error)
                                        : CompileCharCodes(c.text, "c.txt", bytes, error);
        EXPECT_FALSE(compiled) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(CharmapTable, LimitsOfTheFileLayoutAreRefused) {
    std::string eleven = "units 1000\n" + kDimensions;
    for (int i = 0; i < 11; ++i)
        eleven += "face F" + std::to_string(i) + "\nascent 1 descent 1\n";
    std::string bytes;
    std::string error;
    EXPECT_FALSE(CompileCharMetrics(eleven, "m.txt", bytes, error));
    EXPECT_EQ(error, "m.txt:23: the table can hold at most 10 faces");

    // A record holds at most 65535 bytes: 16384 codes with their own triples overflow it.
    std::string large = "units 1000\n" + kDimensions + "face F\nascent 1 descent 1\n";
    // Every height differs, so no triple is shared. The codes alone need 16384 × 4 = 65536 bytes,
    // one more than allowed, and the triples add six bytes each.
    for (int code = 1; code <= 16384; ++code) {
        char row[32];
        std::snprintf(row, sizeof row, "%04X %d 0 0\n", code, code);
        large += row;
    }
    EXPECT_FALSE(CompileCharMetrics(large, "m.txt", bytes, error));
    // The line is that of the face row, not of the glyph row at which the record grew too long.
    EXPECT_EQ(error, "m.txt:3: the face's record would exceed 65535 bytes");

    // The name's length is stored in one byte, so 256 cannot be written. The name is refused at
    // its own row, before the missing ascent row is noticed.
    EXPECT_FALSE(CompileCharMetrics("units 1000\n" + kDimensions + "face " + std::string(256, 'x') + "\n", "m.txt",
                                    bytes, error));
    EXPECT_EQ(error, "m.txt:3: a face name must have 1 to 255 bytes");
}

} // namespace
