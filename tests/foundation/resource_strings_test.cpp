/*
 * Checks how strings and id-name tables are read from a resource module, and how a module fills
 * itself from a language folder. The ResourceStrings fixture builds its module in memory, so the
 * lookup tests need no files. The folder tests write strings.txt and data files, load them, and
 * then rewrite strings.txt with one mistake at a time to compare the reported line and reason.
 */
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// A small module of its own for each test.
class ResourceStrings : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.SetString(1, "short");
        m_module.SetString(2, CCharString('x', 300));
        m_module.SetString(3, "%d apples and %s");
        m_module.SetString(4, CCharString('y', 16383));
        // A record is a name, a zero byte and a two-byte id with the low byte first, so \x34\x12
        // is 0x1234. The literal is split after each id because a hexadecimal escape takes in all
        // hexadecimal digits that follow: \x00 directly before "beta" would swallow "be".
        const char table[] = "alpha\0\x01\x00"
                             "beta\0\x34\x12"
                             "\0"
                             "gamma\0\x05\x00";
        CByteBuffer bytes;
        // The subtraction drops the zero that the compiler appends, leaving 24 bytes: 8 for alpha,
        // 7 for beta, 1 for the empty name and 8 for gamma.
        bytes.Append(table, sizeof table - 1);
        m_module.SetData(CResourceModule::TYPE_RCDATA, 900, bytes);
        CByteBuffer truncated;
        // Seven bytes hold the name, its zero and half of the id; a whole record would take eight.
        truncated.Append("delta\0\x07", 7);
        m_module.SetData(CResourceModule::TYPE_RCDATA, 901, truncated);
    }

    CResourceModule m_module;
};

} // namespace

TEST_F(ResourceStrings, ShortAndLongLoads) {
    CCharString text;
    EXPECT_TRUE(LoadResString(&m_module, text, 1));
    EXPECT_EQ(text, "short");
    // The short load still succeeds when it cuts: 300 characters become 255, and the long load
    // below returns all 300.
    EXPECT_TRUE(LoadResString(&m_module, text, 2));
    EXPECT_EQ(text.GetLength(), 255);
    // The text still holds the 255 characters of the load before, so this also shows that a failed
    // load empties it.
    EXPECT_FALSE(LoadResString(&m_module, text, 99));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(ResString(&m_module, 99), "");

    EXPECT_TRUE(LoadResStringLong(&m_module, text, 2));
    EXPECT_EQ(text.GetLength(), 300);
    EXPECT_FALSE(LoadResStringLong(&m_module, text, 4)) << "16383 characters fill the largest buffer";
    EXPECT_TRUE(text.IsEmpty());

    EXPECT_FALSE(LoadResString(nullptr, text, 1)) << "no module holds no resource";
    EXPECT_FALSE(LoadResStringLong(nullptr, text, 1));
}

TEST_F(ResourceStrings, FormatsFromAResource) {
    EXPECT_EQ(FormatResString(&m_module, 3, 4, "pears"), "4 apples and pears");
    EXPECT_EQ(FormatResString(&m_module, 99, 4), "");
}

TEST_F(ResourceStrings, IdNameTables) {
    CCharString name("unchanged");
    ResNameFromId(&m_module, 900, 0x1234, name);
    EXPECT_EQ(name, "beta");
    // Id 5 belongs to gamma, which lies behind the empty name. The lookup misses it and leaves the
    // earlier result in place.
    ResNameFromId(&m_module, 900, 5, name);
    EXPECT_EQ(name, "beta") << "the empty name ends the table";
    EXPECT_EQ(ResIdFromName(&m_module, 900, "alpha"), 1);
    // Names are compared with regard to case, and 0 is the answer for a name not found.
    EXPECT_EQ(ResIdFromName(&m_module, 900, "Alpha"), 0);
    EXPECT_EQ(ResIdFromName(&m_module, 900, "gamma"), 0);
    EXPECT_EQ(ResIdFromName(&m_module, 901, "delta"), 0) << "a truncated record is not read past the end";
    EXPECT_EQ(ResIdFromName(&m_module, 902, "alpha"), 0);
}

TEST(ResourceModule, LoadsALanguageFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tesvik-resources-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    // Columns are separated by real tabs, while the doubled backslashes put escapes into the file.
    // \xb0C there means the byte B0 followed by the letter C, because the loader takes exactly two
    // digits.
    std::ofstream(folder / "strings.txt")
        << "# comment\n\n4147\tError\n12\tTwo\\nlines\\t\\\\\n4148\tSTRING_WARNING_2\tWarning\n"
           "13\tm\\xB2 \\xb0C\n";
    // The file name carries the resource type and the id, 10 and 900, which FindData is asked for
    // below.
    std::ofstream(folder / "data" / "10_900.bin") << "ab";
    std::ofstream(folder / "data" / "notes.txt") << "ignored";

    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(folder.c_str(), error)) << error.GetString();
    EXPECT_EQ(*module.FindString(4147), "Error");
    EXPECT_EQ(*module.FindString(12), "Two\nlines\t\\");
    EXPECT_EQ(*module.FindString(4148), "Warning") << "the name for the code is no part of the text";
    // The literal is broken before "C" because the compiler, unlike the loader, would read B0C as
    // one escape.
    EXPECT_EQ(*module.FindString(13), "m\xB2 \xB0"
                                      "C")
        << "a byte of the code page by its hexadecimal digits";
    ASSERT_NE(module.FindData(10, 900), nullptr);
    EXPECT_EQ(module.FindData(10, 900)->GetLength(), 2u);

    struct Case {
        const char* content;
        const char* error;
    };
    for (const Case& c : {Case{"12 text\n", "strings.txt:1: expected a tab after the id"},
                          Case{"\nabc\tx\n", "strings.txt:2: expected a numeric id"},
                          Case{"1\ta\n1\tb\n", "strings.txt:2: the id 1 comes twice"},
                          Case{"1\tbad \\q\n", "strings.txt:1: unknown escape"},
                          Case{"1\tbad \\x4\n", "strings.txt:1: expected two hexadecimal digits"},
                          Case{"1\tbad \\xg0\n", "strings.txt:1: expected two hexadecimal digits"},
                          Case{"1\tName\tx\n", "strings.txt:1: expected a name of capitals"},
                          Case{"99999\tx\n", "strings.txt:1: the id is larger than 65535"}}) {
        std::ofstream(folder / "strings.txt") << c.content;
        // A new module for each case keeps ids of an earlier load from influencing the result.
        CResourceModule bad;
        EXPECT_FALSE(bad.LoadFolder(folder.c_str(), error));
        // Only part of the message is compared, so the loader may put the folder before it or more
        // advice after it.
        EXPECT_NE(error.Find(c.error), -1) << error.GetString();
    }
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(module.LoadFolder(folder.c_str(), error));
    EXPECT_NE(error.Find("cannot read"), -1);
}

TEST(ResourceModule, TheEnglishTableLoads) {
    CResourceModule module;
    CCharString error;
    EXPECT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
}
