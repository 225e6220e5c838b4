/*
 * Checks five kinds of table text: code, name, strip, schema and character map tables. For each
 * kind, good texts are compared with the complete result, and a list of bad texts fixes the exact
 * message and line number. The tests share only constants and small helpers, so they can run in
 * any order. The code, name, strip and schema cases also stand in the test files for those
 * formats, so a change to an expected result belongs in both places.
 */
#include "charmap_compiler/charmap_table.h"
#include "code_table_compiler/code_table.h"
#include "code_table_compiler/name_table.h"
#include "schema_compiler/schema_table.h"
#include "strip_painter/strip_table.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Unwraps a compilation that must succeed. The expectation is not fatal, so after a failure the
// caller still compares the words and shows both faults.
std::vector<uint16_t> Compile(const std::string& text) {
    std::vector<uint16_t> words;
    std::string error;
    EXPECT_TRUE(CompileCodeTable(text, "t.txt", words, error)) << error;
    return words;
}

// Counterpart of Compile for bad texts: the words are dropped and the message is what the caller
// compares.
std::string Error(const std::string& text) {
    std::vector<uint16_t> words;
    std::string error;
    EXPECT_FALSE(CompileCodeTable(text, "t.txt", words, error)) << text;
    return error;
}

// The range FE30 to FE34 includes both ends and so gives five words. Codes without a row are not
// left out but hold 0, which keeps the place of each word equal to its code minus FE30.
TEST(CodeTable, RangeTableHoldsAWordForEveryCode) {
    const std::vector<uint16_t> words = Compile("# replacements\r\n"
                                                "range FE30 FE34   # five codes\r\n"
                                                "\r\n"
                                                "FE30 2025  # two dot leader\r\n"
                                                "fe33 5f\r\n");
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2025, 0, 0, 0x005F, 0}));
}

// An empty list still compiles, to the end mark alone. The mark 0xFFFF is above any code a list
// may hold, so the words ascend to the very end.
TEST(CodeTable, ListEndsWithTheEndMark) {
    EXPECT_EQ(Compile("list\n3001\n3002 # full stop\n\tFF09"), (std::vector<uint16_t>{0x3001, 0x3002, 0xFF09, 0xFFFF}));
    EXPECT_EQ(Compile("list\n"), (std::vector<uint16_t>{0xFFFF}));
}

// The messages for a range and a list differ: a range row needs two codes, a list row exactly one.
// Equal neighbours in a list break the ascending order, so 3002 after 3002 needs no message of its
// own.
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

// Comments and blank lines may stand before and between the rows, and blanks around a row are
// dropped, while the blank inside "Dash dot" belongs to the name. The ids 1 and 65535 are the two
// ends of the allowed range.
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
    // Ids are stored low byte first, 300 as 2C 01. The pieces of the literal are joined after
    // their escapes are read, which keeps \x00 from swallowing the D of "Dash". The length 24 is
    // needed because of the zero bytes inside.
    EXPECT_EQ(bytes, std::string("Solid\0\x01\x00"
                                 "Dash dot\0\x2c\x01"
                                 "x\0\xff\xff"
                                 "\0",
                                 24));
    // The string from the first compilation is used again, so this also shows that old content is
    // replaced and not added to.
    ASSERT_TRUE(CompileNameTable("names\n", "t.txt", bytes, error));
    EXPECT_EQ(bytes, std::string(1, '\0'));
    EXPECT_FALSE(IsNameTable("list\n3001\n"));
    EXPECT_FALSE(IsNameTable(""));
}

// Both the ids and the names have to be unique. The repeated name is found although a comment
// follows it, so the comment is cut off before names are compared.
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
    // The checks are not fatal, so one wrong message does not hide the rows after it; the text
    // printed with a failure tells which row it was.
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(CompileNameTable(c.text, "t.txt", bytes, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace

TEST(StripTable, PicturesComeInOrderWithTheirEscapesMade) {
    CStripTable table;
    std::string error;
    ASSERT_TRUE(ParseStripTable("# math objects\r\nlarge 60\r\n\r\n6499\t\\u00BD\r\n6501\tx\\u00B2\r\n6609\t()\n",
                                "25.txt", table, error))
        << error;
    EXPECT_EQ(table.m_largeId, 60u);
    EXPECT_EQ(table.m_ids, (std::vector<unsigned>{6499, 6501, 6609}));
    EXPECT_EQ(table.m_pictures, (std::vector<std::string>{"\xC2\xBD", "x\xC2\xB2", "()"}));
}

// The width comes before the height. Codes such as 221A take three bytes in UTF-8, here E2 88 9A,
// so a picture's length in bytes is not its number of characters.
TEST(StripTable, ATableOfTilesGivesEachPictureItsOwnId) {
    CStripTable table;
    std::string error;
    ASSERT_TRUE(ParseStripTable("# roots\ntiles 32 28\n10430\t\\u221A\n10431\t\\u221B\n", "10430.txt", table, error))
        << error;
    EXPECT_EQ(table.m_largeId, 0u);
    EXPECT_EQ(table.m_tileWidth, 32u);
    EXPECT_EQ(table.m_tileHeight, 28u);
    EXPECT_EQ(table.m_ids, (std::vector<unsigned>{10430, 10431}));
    EXPECT_EQ(table.m_pictures, (std::vector<std::string>{"\xE2\x88\x9A", "\xE2\x88\x9B"}));
}

TEST(StripTable, ABadTableNamesItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"6499\tx\n", "25.txt:1: the table names no large strip"},
        {"large 60\n", "25.txt:1: the table holds no picture"},
        {"large 0\n6499\tx\n", "25.txt:1: \"large\" takes the resource id of the large strip"},
        {"large 60\n6499 x\n", "25.txt:2: a picture line is an id, a tab and the picture's text"},
        {"large 60\n6499\t\\x\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"large 60\n6499\t\\u00B\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"large 60\n6499\t\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"tiles 14\n6499\tx\n", "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 0 28\n6499\tx\n", "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 257\n6499\tx\n",
         "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 28 2\n6499\tx\n",
         "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 28\nlarge 60\n6499\tx\n",
         "25.txt:3: a table is a strip with a large one or a table of tiles, not both"},
    };
    for (const auto& c : cases) {
        CStripTable table;
        std::string error;
        EXPECT_FALSE(ParseStripTable(c.text, "25.txt", table, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The text mixes LF and CRLF line ends and has a blank line and comments, none of which leave
// words. It covers the five kinds of record, with and without their optional attributes.
TEST(SchemaCompiler, LaysOutEveryKindOfRecord) {
    const std::string table = "# a comment line\n"
                              "section 100 check=1      # a section\n"
                              "int 101 default=-5 min=-10 max=10 export\n"
                              "int 102 default=10 index=3\n"
                              "string 103 default=900 check=2 export\n"
                              "key 104\r\n"
                              "\n"
                              "list-section 110 check=1\n"
                              "string 111\n"
                              "section 120 index=7\n";
    std::vector<uint16_t> words;
    std::string error;
    ASSERT_TRUE(CompileSchemaTable(table, "schema.txt", words, error)) << error;
    // The first word tells the kind: 1 list section, 2 section, 3 key, 4 int, 6 string. The
    // records differ in length, from 5 words for a section to 8 for an int, so one can be found
    // only by walking over those before it. A single 0 in place of a kind ends the table.
    const std::vector<uint16_t> expected = {
        2, 100, 0, 1, 9999,                         // section
        4, 101, 2, 0, 9999, 0xFFFB, 0xFFF6, 10,     // int with range, exported
        4, 102, 0, 0, 3,    10,     0,      0xFFFF, // int without range: minimum above maximum
        6, 103, 2, 2, 9999, 900,                    // string
        3, 104, 0, 0, 9999, 0,                      // key
        1, 110, 0, 1, 0,    0,                      // list section
        6, 111, 0, 0, 9999, 0,                      // string without default
        2, 120, 0, 0, 7,                            // section with an index
        0,                                          // end
    };
    EXPECT_EQ(words, expected);

    std::string bytes;
    // The resource is built from the words compiled above, so a wrong layout would show in both
    // comparisons.
    ASSERT_TRUE(BuildSchemaResource(words, bytes));
    ASSERT_EQ(bytes.size(), 2 + 2 * words.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8, 2 * words.size());
    EXPECT_EQ(bytes.substr(2, 4), std::string("\x02\x00\x64\x00", 4)) << "little-endian words";
    // The length before the words has 16 bits, and the 80000 bytes of 40000 words do not fit it.
    EXPECT_FALSE(BuildSchemaResource(std::vector<uint16_t>(40000, 1), bytes));
}

// "export" takes no value, so "export=1" is refused even for an int. The limits of a default are
// those of a signed 16-bit number, as the words hold it in that form.
TEST(SchemaCompiler, NamesTheLineAndWhatIsWrong) {
    const struct {
        const char* table;
        const char* error;
    } cases[] = {
        {"int 5 default=1\n", "t:1: a key before any section"},
        {"section 5\n\nint 6 default=1 min=3\n", "t:3: min and max come together"},
        {"section 5\nint 6 default=1 min=3 max=2\n", "t:2: min must not lie above max"},
        {"section 5\nint 6\n", "t:2: an int key needs default=N"},
        {"section 5\nint 6 default=40000\n", "t:2: default must be a number of -32768 to 32767"},
        {"list-section 5\nint 6 default=1 export\n", "t:2: only keys of a \"section\" can be exported"},
        {"section 5\nsection 5\n", "t:2: the section 5 comes twice"},
        {"section 5\nkey 6\nkey 6\n", "t:3: the key 6 comes twice in its section"},
        {"section 5 foo=1\n", "t:1: \"foo=1\" is not an attribute of section"},
        {"section 5 index=9999\n", "t:1: index must be a number of 0 to 9998"},
        {"section 5\nkey 6 export\n", "t:2: \"export\" is not an attribute of key"},
        {"section 5\nint 6 default=1 export=1\n", "t:2: \"export=1\" is not an attribute of int"},
        {"section 5 check=1 check=2\n", "t:1: \"check\" is given twice"},
        {"sectio 5\n", "t:1: unknown record \"sectio\" (section, list-section, key, int or string)"},
        {"section 0\n", "t:1: expected an id of 1-65535 after \"section\""},
        {"section x\n", "t:1: expected an id of 1-65535 after \"section\""},
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> words;
        std::string error;
        EXPECT_FALSE(CompileSchemaTable(c.table, "t", words, error)) << c.table;
        EXPECT_EQ(error, c.error) << c.table;
    }
}

namespace {

// The 23 numbers that a metrics table gives after its units. The line end is part of the string,
// so it serves as a whole row. A case below cuts off the last four characters, "345" and the line
// end, and depends on this last number having three digits.
const std::string kDimensions =
    "dimensions 140 60 140 60 413 363 289 150 247 386 50 50 250 40 111 167 200 600 100 677 394 686 345\n";

// Bytes from a list of byte values.
std::string Bytes(std::initializer_list<int> values) {
    // The values are ints so that calls can list numbers such as 0xFF without casts. Each must fit
    // one byte, as the cast below keeps only the low eight bits.
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Compiles a metrics text that must be good and hands back its bytes; the name m.txt appears only
// in messages.
std::string Metrics(const std::string& text) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(CompileCharMetrics(text, "m.txt", bytes, error)) << error;
    return bytes;
}

// The same for the texts of code tables, which have a compiler and a row form of their own.
std::string Codes(const std::string& text) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(CompileCharCodes(text, "c.txt", bytes, error)) << error;
    return bytes;
}

TEST(CharmapTable, MetricsAreBigEndianWithSharedTriples) {
    // The font row leaves no bytes in the expected result. The face name ends before the carriage
    // return, which is why its length is 17.
    const std::string bytes = Metrics("# a comment\n"
                                      "font /fonts/a.otf 00ff\n"
                                      "units 1000\n" +
                                      kDimensions +
                                      "face Latin Modern Math\r\n"
                                      "ascent 806 descent 194\n"
                                      "0041 683 0 0\n"
                                      "2211 750 -250 12\n"
                                      "0042 683 0 0\n");
    std::string expected = Bytes({0, 0, 0x03, 0xE8});
    // These are the numbers of kDimensions and must be kept in step with it. Each takes two bytes,
    // high byte first: 413 is 0x019D and becomes 01 9D.
    for (int dimension :
         {140, 60, 140, 60, 413, 363, 289, 150, 247, 386, 50, 50, 250, 40, 111, 167, 200, 600, 100, 677, 394, 686, 345})
        expected += Bytes({dimension >> 8, dimension & 0xFF});
    expected += Bytes({1});
    // A record holds ascent, descent, the name with its length, the codes and then the triples.
    // Codes keep their file order and point to a triple by its place: 0041 and 0042 have the same
    // extents and share triple 0, while 2211 has triple 1. The depth -250 is stored as FF 06.
    const std::string record = Bytes({0, 0, 0x03, 0x26, 0x00, 0xC2, 17}) + "Latin Modern Math" +
                               Bytes({0, 3, 0x00, 0x41, 0, 0, 0x22, 0x11, 0, 1, 0x00, 0x42, 0, 0}) +
                               Bytes({0, 2, 0x02, 0xAB, 0, 0, 0, 0, 0x02, 0xEE, 0xFF, 0x06, 0, 12});
    // The length before the record does not count its own four bytes. The record has 52 bytes, so
    // one byte holds the value; the cast is there because a braced list allows no narrowing from
    // size_t.
    expected += Bytes({0, 0, 0, static_cast<int>(record.size())}) + record;
    EXPECT_EQ(bytes, expected);
}

// A file holds the tables 0 to 4 whether or not the text gives them; here 1, 3 and 4 come out
// empty.
TEST(CharmapTable, CodeTablesAreWrittenAllFiveWithTheirLengths) {
    const std::string bytes = Codes("font /fonts/a.otf 00ff\n"
                                    "table 0\n"
                                    "face 1 806 194 1 2 Latin Modern Math\n"
                                    "E070 1 2A0C 1 -2 3\n"
                                    "table 2\n"
                                    "00D7 0 00D7 1 -2 3\n");
    // Table 0 has a count of faces, then the id, the name closed by a zero byte, ascent, descent,
    // charset and four bytes of flags. The codes follow, each with its face id, its glyph and the
    // place of its triple, and last the triples with their count.
    const std::string table0 =
        Bytes({0, 1, 0, 1}) + "Latin Modern Math" + Bytes({0, 0x03, 0x26, 0x00, 0xC2, 0, 1, 0, 0, 0, 2}) +
        Bytes({0, 1, 0xE0, 0x70, 0, 1, 0x2A, 0x0C, 0, 0}) + Bytes({0, 1, 0, 1, 0xFF, 0xFE, 0, 3});
    // Without faces the table starts with a zero count, and its code has 0 as the face id.
    const std::string table2 = Bytes({0, 0, 0, 1, 0x00, 0xD7, 0, 0, 0x00, 0xD7, 0, 0, 0, 1, 0, 1, 0xFF, 0xFE, 0, 3});
    // An empty table is four zero bytes; it has one count fewer than a table with codes.
    const std::string empty = Bytes({0, 0, 0, 0});
    std::string expected = Bytes({0, 0});
    // Unlike the record length in the metrics, this length includes its own four bytes, hence the
    // + 4. An empty table therefore has the length 8.
    expected += Bytes({0, 0, 0, static_cast<int>(table0.size() + 4)}) + table0;
    expected += Bytes({0, 0, 0, 8}) + empty;
    expected += Bytes({0, 0, 0, static_cast<int>(table2.size() + 4)}) + table2;
    expected += Bytes({0, 0, 0, 8}) + empty;
    expected += Bytes({0, 0, 0, 8}) + empty;
    EXPECT_EQ(bytes, expected);
}

TEST(CharmapTable, EveryKindOfBadRowIsReportedWithItsLine) {
    const std::string head = "units 1000\n" + kDimensions + "face F\nascent 800 descent 200\n";
    // The flag chooses the compiler: true for metrics texts, false for code tables. The text is a
    // std::string here because many cases are put together from head and kDimensions.
    const struct {
        bool metrics;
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
    // Codes are compared by value and not by spelling, so 41 repeats 0041. A prefix such as 0x is
    // refused, and extents are signed 16-bit numbers, so 32768 is one too high.
    for (const auto& c : cases) {
        std::string bytes;
        std::string error;
        const bool compiled = c.metrics ? CompileCharMetrics(c.text, "m.txt", bytes, error)
                                        : CompileCharCodes(c.text, "c.txt", bytes, error);
        EXPECT_FALSE(compiled) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Each text here is well formed row by row but breaks a limit on size or number.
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
    // Using the code as the height gives each code a triple no other code shares. The codes take
    // 16384 * 4 = 65536 bytes and the triples six bytes each on top. The heights stay below 32768,
    // so no glyph row is refused first.
    for (int code = 1; code <= 16384; ++code) {
        char row[32];
        std::snprintf(row, sizeof row, "%04X %d 0 0\n", code, code);
        large += row;
    }
    EXPECT_FALSE(CompileCharMetrics(large, "m.txt", bytes, error));
    EXPECT_EQ(error, "m.txt:3: the face's record would exceed 65535 bytes");

    // The record stores the name's length in one byte, so 255 is the longest name and 256 the
    // first to be refused.
    EXPECT_FALSE(CompileCharMetrics("units 1000\n" + kDimensions + "face " + std::string(256, 'x') + "\n", "m.txt",
                                    bytes, error));
    EXPECT_EQ(error, "m.txt:3: a face name must have 1 to 255 bytes");
}

} // namespace
