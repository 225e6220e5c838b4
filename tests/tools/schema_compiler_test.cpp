/*
 * Checks the two steps that turn a schema text into a resource: CompileSchemaTable lays the
 * sections and keys out as 16-bit words, and BuildSchemaResource puts a length before them and
 * writes them as bytes. The first test takes one text through both steps; the second gives the
 * compiler faulty texts and compares the messages.
 */
#include "schema_compiler/schema_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    // A record starts with its kind, id, export flag (2 if exported), check and index, with 9999
    // for an index that is not given. An int adds default, minimum and maximum in two's
    // complement, so -5 is 0xFFFB. Without a range the maximum is 0xFFFF, which is -1 and so lies
    // below the minimum 0.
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
    ASSERT_TRUE(BuildSchemaResource(words, bytes));
    // This must stop the test on failure, since the lines below read fixed positions of the
    // string.
    ASSERT_EQ(bytes.size(), 2 + 2 * words.size());
    // The length counts the bytes after itself: 51 words give 102. The casts keep a byte above 127
    // from turning negative before the two are joined.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8, 2 * words.size());
    EXPECT_EQ(bytes.substr(2, 4), std::string("\x02\x00\x64\x00", 4)) << "little-endian words";
    // 40000 words are 80000 bytes, more than the 16-bit length can state.
    EXPECT_FALSE(BuildSchemaResource(std::vector<uint16_t>(40000, 1), bytes));
}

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
