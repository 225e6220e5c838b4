#include "foundation/byte_buffer.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each delivered entry as "key=value", the value in the form its type gives.
struct Delivered {
    std::vector<std::string> entries;
    std::vector<size_t> offsets;
    CPropertyBlockReader* reader = nullptr;
};

bool Collect(void* context, const CPropertyValue* value) {
    auto* delivered = static_cast<Delivered*>(context);
    std::string text = g_PropertyKeys[FindPropertyKeyRowById(value->GetId())].name;
    text += "=";
    switch (value->GetType()) {
    case T_STRING:
        text += std::string("\"") + value->GetText() + "\"";
        break;
    case T_SQSTRING:
        text += std::string("'") + value->GetText() + "'";
        break;
    case T_DIMENSION:
        text += value->GetDimension().GetString();
        break;
    case T_NUMBER:
        text += std::to_string(value->GetNumber());
        break;
    case T_BOOLEAN:
        text += value->GetBoolean() ? "TRUE" : "FALSE";
        break;
    default:
        break;
    }
    delivered->entries.push_back(text);
    if (delivered->reader)
        delivered->offsets.push_back(delivered->reader->GetEntryOffset());
    return true;
}

std::vector<std::string> Read(const std::string& block) {
    Delivered delivered;
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, &delivered, Collect);
    EXPECT_EQ(reader.Parse(), 0);
    return delivered.entries;
}

using Entries = std::vector<std::string>;

TEST(PropertyKeys, TableHasEveryRowAndTheNullRow) {
    EXPECT_EQ(g_PropertyKeys[PROPERTY_KEY_ROWS].name, nullptr);
    for (int row = 0; row < PROPERTY_KEY_ROWS; ++row) {
        ASSERT_NE(g_PropertyKeys[row].name, nullptr) << row;
        // Ids are unique, 0 to 102.
        EXPECT_EQ(FindPropertyKeyRowById(g_PropertyKeys[row].id), row) << g_PropertyKeys[row].name;
    }
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("file-properties")].id, 92);
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("tempfilename")].id, 91);
    EXPECT_EQ(LookupPropertyKeyRow("WIDTH"), LookupPropertyKeyRow("width"));
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("num-x-ticks")].id, 41);
    EXPECT_EQ(LookupPropertyKeyRow("no-such-key"), 0);
}

TEST(PropertyBlockReader, ReadsBlocksAsWritten) {
    struct Case {
        const char* block;
        Entries entries;
    };
    const Case cases[] = {
        {"", {}},
        {"{}", {}},
        {"{language \"Lumetra\";type \"GRAPHIC\";width 1.5in;}",
         {"language=\"Lumetra\"", "type=\"GRAPHIC\"", "width=1.5in"}},
        // A semicolon before the closing brace ends the walk there.
        {"{width 1in;} height 2in;", {"width=1in"}},
        // A brace straight after a value is that entry's separator.
        {"{width 1in} height 2in;", {"width=1in", "height=2in"}},
        // The group's closing brace ends the whole walk.
        {"{width 1in; {height 2in;} recompute TRUE;}", {"width=1in", "height=2in"}},
        {"{width 1.5in;}", {"width=1.5in"}},
        {"{width = 1.5in;}", {"width=1.5in"}},
        {"{width: 1.5in;}", {"width=1.5in"}},
        {"{width \"1.5in\";}", {}},
        {"{WIDTH 1.5in;}", {"width=1.5in"}},
        {"{dummy 3; unknown-key 4; depth 1pt;}", {"depth=1pt"}},
        {"{type \"GRA\"   \"PHIC\";}", {"type=\"GRAPHIC\""}},
        {"{filename 'a' % a comment\n 'b';}", {"filename='ab'"}},
        {"{filename 'C:\\pics\\new.bmp';}", {"filename='C:\\pics\\new.bmp'"}},
        {"{filename \"C:\\pics\\new.bmp\";}", {}},
        {"{x-label \"C:\\pics\\gew.bmp\";}", {"x-label=\"C:icsew.bmp\""}},
        {"{x-label \"\\x41\\101\";}", {"x-label=\"AA\""}},
        {"{x-label \"a\\qb\\xzc\";}", {"x-label=\"abzc\""}},
        {"{x-label \"\\\"\\\\\\t\";}", {"x-label=\"\"\\\t\""}},
        {"{function \\TEXUX{\\frac{1}{x}\\verb|}|};}", {"function=\"\\frac{1}{x}\\verb|}|\""}},
        {"{function \\texux{a\\}b};}", {"function=\"a\\}b\""}},
        {"{linethickness 70000;}", {"linethickness=4464"}},
        {"{linethickness -3;}", {"linethickness=-3"}},
        {"{numpoints 12.7;}", {"numpoints=12"}},
        {"{recompute true; pointplot False;}", {"recompute=TRUE", "pointplot=FALSE"}},
        // The unit is the two characters after the number: "uept" is a word of its own.
        {"{width 2truept;}", {"width=2tr"}},
        {"{width 2truept; height 1in;}", {"width=2tr"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.block), c.entries) << c.block;
}

TEST(PropertyBlockReader, MalformedTextReadsWithoutHarm) {
    // A megabyte of opening braces, of an unterminated string and of a \TEXUX group left open.
    const std::string braces(1 << 20, '{');
    EXPECT_EQ(Read(braces), Entries());
    EXPECT_EQ(Read("{x-label \"" + std::string(1 << 20, 'a')).size(), 1u);
    EXPECT_EQ(Read("{function \\TEXUX{" + std::string(1 << 20, '{')).size(), 1u);
    EXPECT_EQ(Read("{width 2"), Entries());
    EXPECT_EQ(Read("{\\ \\TEXUX width 1in;}"), Entries({"width=1in"}));
    // Text after a zero byte is not part of the block.
    const std::string zero("{width 1in;\0height 2in;}", 24);
    EXPECT_EQ(Read(zero), Entries({"width=1in"}));
}

TEST(PropertyBlockReader, FindKeyThenParseFromTheStart) {
    const std::string block = "{language \"Lumetra\";type \"MAPLEPLOT\";plottype 3;numpoints 50;}";
    Delivered delivered;
    CPropertyBlockReader reader(block.data(), block.size(), 7, 9, &delivered, Collect);
    delivered.reader = &reader;
    CPropertyValue value;
    ASSERT_TRUE(reader.FindKey(PROPERTY_PLOT_TYPE, value));
    EXPECT_EQ(value.GetNumber(), 3);
    EXPECT_EQ(value.GetContextA(), 7);
    EXPECT_EQ(value.GetContextB(), 9);
    EXPECT_FALSE(reader.FindKey(PROPERTY_FILE_NAME, value));
    reader.Rewind();
    reader.Parse();
    EXPECT_EQ(delivered.entries, Entries({"language=\"Lumetra\"", "type=\"MAPLEPLOT\"", "plottype=3", "numpoints=50"}));
    EXPECT_EQ(delivered.offsets, std::vector<size_t>({1, 20, 37, 48}));
}

std::string Written(const std::vector<CPropertyValue>& values) {
    CByteBuffer out;
    for (const CPropertyValue& value : values)
        CPropertyBlockReader::WriteEntry(out, value);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

CPropertyValue Text(int32_t id, uint16_t type, const char* text) {
    CPropertyValue value;
    value.Init(id, type, static_cast<uint16_t>(strlen(text) + 1), 0, 0, true);
    value.SetText(text);
    return value;
}

TEST(PropertyBlockReader, WrittenEntriesReadBackEqual) {
    CPropertyValue width;
    width.Init(PROPERTY_WIDTH, T_DIMENSION, 6, 0, 0, true);
    width.SetDimension("1.5in");
    CPropertyValue thickness;
    thickness.Init(71, T_NUMBER, 0, 0, 0, true);
    thickness.SetNumber(-3);
    CPropertyValue recompute;
    recompute.Init(30, T_BOOLEAN, 0, 0, 0, true);
    recompute.SetBoolean(true);
    CPropertyValue pointplot;
    pointplot.Init(73, T_BOOLEAN, 0, 0, 0, true);
    const std::vector<CPropertyValue> values = {
        Text(PROPERTY_LANGUAGE, T_STRING, "Lumetra"),
        width,
        thickness,
        recompute,
        pointplot,
        Text(PROPERTY_FILE_NAME, T_SQSTRING, "/home/u/pics/it's a\\b.png"),
        Text(45, T_STRING, "say \"x\\y\""),
    };
    const std::string written = Written(values);
    EXPECT_EQ(written, "language \"Lumetra\";width 1.5in;linethickness -3;recompute TRUE;pointplot FALSE;"
                       "filename '/home/u/pics/it\\'s a\\b.png';x-label \"say \\\"x\\\\y\\\"\";");
    EXPECT_EQ(Read("{" + written + "}"),
              Entries({"language=\"Lumetra\"", "width=1.5in", "linethickness=-3", "recompute=TRUE", "pointplot=FALSE",
                       "filename='/home/u/pics/it's a\\b.png'", "x-label=\"say \"x\\y\"\""}));
    // An id no key has writes nothing.
    EXPECT_EQ(Written({Text(500, T_STRING, "x")}), "");
}

TEST(PropertyValue, OwningCopiesOutliveTheirSource) {
    CPropertyValue kept;
    {
        std::string text = "GRAPHIC";
        CPropertyValue borrowed;
        borrowed.Init(PROPERTY_TYPE, T_STRING, 8, 1, 2, false);
        borrowed.SetText(text.c_str());
        kept.CopyFrom(borrowed, true);
        text = "changed";
    }
    EXPECT_STREQ(kept.GetText(), "GRAPHIC");
    EXPECT_TRUE(kept.OwnsValue());
    const CPropertyValue copy = kept;
    kept.FreeValue();
    EXPECT_STREQ(copy.GetText(), "GRAPHIC");
    EXPECT_EQ(kept.GetText(), nullptr);
}

} // namespace
