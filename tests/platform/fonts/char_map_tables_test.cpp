/*
 * Checks how character codes turn into a face, a glyph and a character set, and how extents and
 * font dimensions scale to a requested height. Tests put files and flags into the settings before
 * they construct CCharMapTables, because construction reads both; a flag changed later needs
 * ReadTableFlags. Some tests use the built Latin Modern files, while others compile small text
 * tables whose rows can be worked through by hand. A face named by a code table takes precedence
 * over the symbol-face rule, and SelectFace decides which metric table the extents come from. The
 * last test compares installed font files with recorded hashes.
 */
#include "char_map_fixture.h"

#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/fonts/code_hash.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Dimensions are numbered from 0 in this order: number 0 is 140, number 12 is 250 and number 22,
// the last, is 345. Tests append their own face rows to this text.
const std::string kHeader =
    "units 1000\n"
    "dimensions 140 60 140 60 413 363 289 150 247 386 50 50 250 40 111 167 200 600 100 677 394 686 345\n";

// What a lookup chose, for comparing in one line.
struct Choice {
    std::string face;
    int glyph;
    int charset;

    // Compares face, glyph and character set at once. Extents, design sizes and flags are not part
    // of it, so tests that care about those check them separately.
    bool operator==(const Choice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Choice& c) {
    // The stream goes back to decimal after the glyph, since it would otherwise print the
    // character set and later numbers in hexadecimal.
    return out << '"' << c.face << "\" glyph " << std::hex << c.glyph << std::dec << " charset " << c.charset;
}

// Copies the name out of the returned string, so the result does not depend on the locals. An
// empty face means that the lookup picked no face for the code.
Choice LookUp(const CCharMapTables& tables, char16_t code) {
    CGlyphChoice choice;
    const CCharString face = tables.LookUpChar(code, choice);
    return {face.GetString(), choice.glyph, choice.charset};
}

Choice LookUpAccent(const CCharMapTables& tables, char16_t code) {
    CGlyphChoice choice;
    const CCharString face = tables.LookUpAccent(code, choice);
    return {face.GetString(), choice.glyph, choice.charset};
}

TEST_F(CharMapTest, TheBuiltFilesHoldLatinModernsMetricsAndCodes) {
    UseBuiltFiles();
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(tables.GetDesignUnits(), 1000);
    // At 1000 units of height a dimension reads as stored: the axis height and the rule thickness.
    EXPECT_EQ(tables.ScaleFontDimension(12, 1000), 250);
    EXPECT_EQ(tables.ScaleFontDimension(13, 1000), 40);

    std::vector<std::string> faces;
    for (int i = 0; i < tables.GetMetricTableCount(); ++i)
        faces.emplace_back(tables.GetMetricTable(i)->GetFaceName().GetString());
    // The order matters to the checks below: Latin Modern Math is table 0 and Latin Modern Roman
    // is table 1, which is how a selection that failed to move can be told apart.
    EXPECT_EQ(faces, (std::vector<std::string>{"Latin Modern Math", "Latin Modern Roman", "Latin Modern Sans",
                                               "Latin Modern Mono"}));
    tables.SelectFace("Latin Modern Roman");
    int height = 0;
    int depth = 0;
    int third = 0;
    // At the face's own ascent and descent the extents read in design units.
    tables.GetCharExtents(u'g', 1127, 290, height, depth, third);
    EXPECT_EQ(std::vector<int>({height, depth, third}), std::vector<int>({453, 206, 0}));
    // A pooled name chosen again by its address finds its table again after another face was chosen by name.
    static const char pooledMath[] = "Latin Modern Math";
    tables.SelectPooledFace(pooledMath);
    EXPECT_EQ(tables.GetCurrentMetricTable(), 0);
    tables.SelectFace("Latin Modern Roman");
    // The address is the same as in the earlier call, but table 1 is current by now. Remembering
    // only the last pooled address and skipping the search would leave Latin Modern Roman
    // selected.
    tables.SelectPooledFace(pooledMath);
    EXPECT_EQ(tables.GetCurrentMetricTable(), 0);
    tables.SelectFace("Latin Modern Roman");

    // The private codes draw in Latin Modern Math, with the extents of the glyph they stand for.
    CGlyphChoice choice;
    EXPECT_STREQ(tables.LookUpCharWithMetrics(0xE070, choice).GetString(), "Latin Modern Math");
    // The private code is replaced by a real one, so the caller must draw choice.glyph and not the
    // code it asked for.
    EXPECT_EQ(choice.glyph, 0x2A0C);
    EXPECT_EQ(choice.designAscent, 806);
    EXPECT_EQ(choice.designDescent, 194);
    EXPECT_EQ(std::vector<int>({choice.extents.height, choice.extents.depth, choice.extents.third}),
              std::vector<int>({805, 306, 332}));
    EXPECT_EQ(LookUp(tables, 0xE0A6), (Choice{"Latin Modern Math", u'{', DEFAULT}));
    // One bucket is what CharMapBucketCount gives for zero entries or one. A code that the table
    // lacks comes back as null, so callers have to test the result.
    EXPECT_EQ(tables.GetCodeTable(4)->GetBucketCount(), 1);
    EXPECT_EQ(tables.GetCodeTable(4)->FindCode(0x4E00), nullptr);
}

// With the symbol flag on, 0x00D7 gets the symbol face and the DEFAULT character set; with it off,
// the same code gets no face and ANSI. The East Asian argument swaps the character sets of codes
// without a face: 0x4E00 goes from DEFAULT to ANSI and 0x0041 from ANSI to DEFAULT.
TEST_F(CharMapTest, TheSymbolFaceRuleAndTheCharacterSets) {
    UseBuiltFiles();
    const struct {
        int symbolTable;
        bool eastAsian;
        char16_t code;
        Choice expected;
    } cases[] = {
        {1, false, 0x00D7, {"Latin Modern Math", 0x00D7, DEFAULT}},
        {0, false, 0x00D7, {"", 0x00D7, ANSI}},
        {1, false, 0x0041, {"", 0x0041, ANSI}},
        {1, false, 0x4E00, {"", 0x4E00, DEFAULT}},
        {1, false, 0x2113, {"", 0x2113, ANSI}},
        {1, false, 0x2200, {"Latin Modern Math", 0x2200, DEFAULT}},
        {0, false, 0xE070, {"", 0xE070, DEFAULT}},
        {1, true, 0x4E00, {"", 0x4E00, ANSI}},
        {1, true, 0x0041, {"", 0x0041, DEFAULT}},
    };
    for (const auto& c : cases) {
        // The flag is set before the tables are constructed, so that each case is read with its
        // own value.
        SetFlag(KEY_CHARACTER_MAPPING_SYMBOL_TABLE, c.symbolTable);
        CCharMapTables tables(&m_app, DEFAULT, c.eastAsian, m_settings.get(), &m_messages);
        EXPECT_EQ(LookUp(tables, c.code), c.expected)
            << std::hex << static_cast<int>(c.code) << " flag " << c.symbolTable;
    }
}

// Many rows sit on either side of a boundary: 0x2015 is out and 0x2016 in, 0x2037 in and 0x2038
// out, 0x2FFF in and 0x3000 out, 0x33FF out and 0x3400 in. Others are single codes picked out of
// their neighbourhood, such as 0x00D7 beside 0x00D8. The function is static, so neither settings
// nor files play a part.
TEST_F(CharMapTest, WhichCodesTheSymbolFaceRuleTakes) {
    const struct {
        char16_t code;
        bool symbol;
    } cases[] = {
        {0x002B, true},  {0x002A, false}, {0x003C, true}, {0x003F, false}, {0x00D7, true},  {0x00D8, false},
        {0x03B5, true},  {0x03B1, false}, {0x2016, true}, {0x2015, false}, {0x2032, true},  {0x2037, true},
        {0x2038, false}, {0x206F, false}, {0x2070, true}, {0x2100, true},  {0x2105, false}, {0x2113, false},
        {0x2122, false}, {0x212E, false}, {0x2150, true}, {0x2FFF, true},  {0x3000, false}, {0x33FF, false},
        {0x3400, true},  {0xAC00, false}, {0xE070, true}, {0xFE30, false}, {0xFF00, false}, {0xFFF0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCharMapTables::IsMathSymbol(c.code), c.symbol) << std::hex << static_cast<int>(c.code);
}

// With no accent table in use, combining marks such as 0x0301 keep their code and take the symbol
// face. Some private accent codes become spacing characters without a face, as 0xE0C4 becomes
// 0x0060, while 0xE0CA becomes 0x20D7 in the symbol face. A code with no such replacement, like
// 0xE0C9 or a plain letter, passes through unchanged.
TEST_F(CharMapTest, AccentsWithoutAnAccentTable) {
    UseBuiltFiles();
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    const struct {
        char16_t code;
        Choice expected;
    } cases[] = {
        {0x0301, {"Latin Modern Math", 0x0301, DEFAULT}},
        {0x036F, {"Latin Modern Math", 0x036F, DEFAULT}},
        {0xE0C0, {"", 0x00B4, ANSI}},
        {0xE0C4, {"", 0x0060, ANSI}},
        {0xE0C8, {"", 0x02DC, ANSI}},
        {0xE0C9, {"", 0xE0C9, ANSI}},
        {0xE0CA, {"Latin Modern Math", 0x20D7, DEFAULT}},
        {0x0041, {"", 0x0041, ANSI}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookUpAccent(tables, c.code), c.expected) << std::hex << static_cast<int>(c.code);
}

// Code 2200 stands in tables 0 and 1 with different answers, so the result shows which one was
// used: with its flag on, table 1 wins and gives glyph 2202 at height 40; otherwise table 0 gives
// 2201 at height 10. Face ids belong to their table, as id 1 is One Face in one and Zero Face in
// the other. A face row holds id, ascent, descent, character set, flags and name; a code row holds
// code, face id, glyph and three extents.
TEST_F(CharMapTest, CodeTablesAreConsultedInTheirOrder) {
    SetFile(KEY_FILES_SYMBOL_FACE, "Sym");
    WriteCodes("table 0\n"
               "face 1 806 194 1 0 Zero Face\n"
               "2200 1 2201 10 20 30\n"
               "2300 9 2301 1 1 1\n"
               "table 1\n"
               "face 1 700 300 0 2 One Face\n"
               "2200 1 2202 40 50 60\n"
               "table 2\n"
               "0301 1 0302 5 6 7\n");
    const struct {
        int table1;
        int accents;
        char16_t code;
        bool accent;
        Choice expected;
        int designAscent;
        int flags;
        int height;
    } cases[] = {
        {1, 0, 0x2200, false, {"One Face", 0x2202, ANSI}, 700, 2, 40},
        {0, 0, 0x2200, false, {"Zero Face", 0x2201, DEFAULT}, 806, 0, 10},
        // A face id that names no face entry changes the glyph only.
        {0, 0, 0x2300, false, {"Sym", 0x2301, DEFAULT}, 0, 0, 1},
        // An accent table entry of a face it lacks keeps the accent's ANSI character set.
        {0, 1, 0x0301, true, {"", 0x0302, ANSI}, 0, 0, 5},
        {0, 0, 0x0301, true, {"Sym", 0x0301, DEFAULT}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetFlag(KEY_CHARACTER_MAPPING_CODE_TABLE1, c.table1);
        SetFlag(KEY_CHARACTER_MAPPING_ACCENT_TABLE, c.accents);
        // New tables are built for each case because the two flags set just above are taken over
        // at construction.
        CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
        CGlyphChoice choice;
        const CCharString face =
            c.accent ? tables.LookUpAccent(c.code, choice) : tables.LookUpCharWithMetrics(c.code, choice);
        EXPECT_EQ((Choice{face.GetString(), choice.glyph, choice.charset}), c.expected)
            << std::hex << static_cast<int>(c.code);
        EXPECT_EQ(choice.designAscent, c.designAscent) << std::hex << static_cast<int>(c.code);
        EXPECT_EQ(choice.flags, static_cast<uint32_t>(c.flags)) << std::hex << static_cast<int>(c.code);
        EXPECT_EQ(choice.extents.height, c.height) << std::hex << static_cast<int>(c.code);
    }
}

// The count is not proportional to the entries: 4 entries already get 211 buckets. The largest
// case follows a plain ratio, 5000 × 5 / 4 = 6250. Each count is checked twice, once from the
// function and once from a table that was compiled and read back, so the two sides must agree.
TEST_F(CharMapTest, BucketCountsFollowTheEntryCount) {
    const struct {
        int entries;
        int buckets;
    } cases[] = {{0, 1}, {1, 1}, {4, 211}, {200, 401}, {1000, 1409}, {4805, 6007}, {5000, 6250}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharMapBucketCount(c.entries), c.buckets) << c.entries;
        std::string table = "table 1\n";
        // Codes run from 1 to the entry count, which makes them distinct and keeps them within
        // four hexadecimal digits, as 5000 is 1388. The rows use face id 0 and no face row, since
        // only the codes matter here.
        for (int code = 1; code <= c.entries; ++code) {
            char row[40];
            std::snprintf(row, sizeof row, "%04X 0 %04X 0 0 0\n", code, code);
            table += row;
        }
        WriteCodes(table);
        CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
        EXPECT_EQ(tables.GetCodeTable(1)->GetBucketCount(), c.buckets) << c.entries;
        if (c.entries > 0) {
            // Finding an entry shows that its code still leads to the right bucket at this size.
            // The empty table has no code to look for.
            EXPECT_NE(tables.GetCodeTable(1)->FindCode(static_cast<uint16_t>(c.entries)), nullptr) << c.entries;
        }
    }
}

// The case without any settings has to come first, because SetFile changes the store that all the
// cases share and nothing takes the names out again. Messages are compared in order: symbol face,
// metrics, codes. Even with no symbol face set, lookups fall back on Latin Modern Math, the name
// given in the message.
TEST_F(CharMapTest, MissingSettingsAndFilesAreReportedAndLookupsStillAnswer) {
    // Folders under the files' names give paths that exist but cannot be read as files, which must
    // be reported just like absent ones.
    std::filesystem::create_directories(Path("folder-metrics.bin"));
    std::filesystem::create_directories(Path("folder-codes.bin"));
    const struct {
        const char* metrics;
        const char* codes;
        std::vector<std::string> messages;
    } cases[] = {
        {nullptr,
         nullptr,
         {Text(MSG_NO_SYMBOL_FACE, "Latin Modern Math"), Text(MSG_NO_METRICS_FILE), Text(MSG_NO_CODES_FILE)}},
        {"absent-metrics.bin",
         "absent-codes.bin",
         {Text(MSG_METRICS_FILE_UNREADABLE, Path("absent-metrics.bin")),
          Text(MSG_CODES_FILE_UNREADABLE, Path("absent-codes.bin"))}},
        {"folder-metrics.bin",
         "folder-codes.bin",
         {Text(MSG_METRICS_FILE_UNREADABLE, Path("folder-metrics.bin")),
          Text(MSG_CODES_FILE_UNREADABLE, Path("folder-codes.bin"))}},
    };
    for (const auto& c : cases) {
        // The presenter goes on collecting over the cases, so it is emptied before the tables are
        // built; the comparison is with the complete list.
        m_presenter.m_shown.clear();
        if (c.metrics) {
            SetFile(KEY_FILES_SYMBOL_FACE, "Latin Modern Math");
            SetFile(KEY_FILES_CHAR_METRICS_FILE, c.metrics);
            SetFile(KEY_FILES_CHAR_CODES_FILE, c.codes);
        }
        CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
        EXPECT_EQ(Shown(), c.messages);
        EXPECT_EQ(tables.GetMetricTableCount(), 0);
        EXPECT_EQ(LookUp(tables, u'A'), (Choice{"", u'A', ANSI}));
        EXPECT_EQ(LookUp(tables, 0x00D7), (Choice{"Latin Modern Math", 0x00D7, DEFAULT}));
        // The answer matches the one with the built files, so this replacement does not depend on
        // the codes file.
        EXPECT_EQ(LookUpAccent(tables, 0xE0C4), (Choice{"", 0x0060, ANSI}));
        EXPECT_EQ(tables.ScaleFontDimension(12, 1000), 0);
        tables.SelectFace("Latin Modern Math");
        // Starting from 1 shows that the call writes zeros when there is no metric table, instead
        // of leaving the caller's values alone.
        int height = 1;
        int depth = 1;
        int third = 1;
        tables.GetCharExtents(u'A', 800, 200, height, depth, third);
        EXPECT_EQ(height + depth + third, 0);
    }
}

// Both faces hold the letter A with different numbers, so the extents confirm the chosen table as
// well as its index. Names match by exact case: "second" finds nothing and falls back to table 0,
// as an unknown name does. The third extent is passed on unscaled.
TEST_F(CharMapTest, FacesChooseTheirMetricTableAndExtentsScaleByTheirSide) {
    WriteMetrics(kHeader + "face First\n"
                           "ascent 800 descent 200\n"
                           "0041 700 -100 15\n"
                           "face Second\n"
                           "ascent 1000 descent 250\n"
                           "0041 500 100 7\n");
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    const struct {
        const char* face;
        int table;
        int height;
        int depth;
        int third;
    } cases[] = {
        // Second: 500 × 1600 / 1000 and 100 × 400 / 250.
        {"Second", 1, 800, 160, 7},
        // First: 700 × 1600 / 800; a depth above the baseline scales with the ascent, -100 × 1600 / 800.
        {"First", 0, 1400, -200, 15},
        {"second", 0, 1400, -200, 15},
        {"Unknown", 0, 1400, -200, 15},
    };
    for (const auto& c : cases) {
        tables.SelectFace(c.face);
        EXPECT_EQ(tables.GetCurrentMetricTable(), c.table) << c.face;
        int height = 0;
        int depth = 0;
        int third = 0;
        tables.GetCharExtents(u'A', 1600, 400, height, depth, third);
        EXPECT_EQ(std::vector<int>({height, depth, third}), std::vector<int>({c.height, c.depth, c.third})) << c.face;
    }

    // Given extents scale by the given design ascent and descent, the current table's when either is below 1.
    int height = 300;
    int depth = -50;
    int third = 9;
    // The call scales in place and also returns the new depth. Here 300 × 1600 / 600 is 800, and
    // the negative depth scales by the ascent too: -50 × 1600 / 600 is -133 after the fraction is
    // dropped.
    EXPECT_EQ(tables.ScaleCharExtents(u'A', 1600, 400, 600, 150, height, depth, third), -133);
    EXPECT_EQ(std::vector<int>({height, depth, third}), std::vector<int>({800, -133, 9}));
    // First is still the current table from the loop's last case. The ascent of 0 discards the
    // given descent of 150 as well, so First's 800 and 200 apply: 400 × 1600 / 800 is 800 and 100
    // × 400 / 200 is 200.
    height = 400;
    depth = 100;
    third = 0;
    EXPECT_EQ(tables.ScaleCharExtents(u'A', 1600, 400, 0, 150, height, depth, third), 200);
    EXPECT_EQ(height, 800);
}

TEST_F(CharMapTest, ASingleMetricTableServesEveryFace) {
    WriteMetrics(kHeader + "face Only\nascent 800 descent 200\n0041 800 0 0\n");
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    // No table is current until a face has been selected, even when there is only one to choose
    // from.
    EXPECT_EQ(tables.GetCurrentMetricTable(), CCharMapTables::NO_METRIC_TABLE);
    tables.SelectFace("Another");
    EXPECT_EQ(tables.GetCurrentMetricTable(), 0);
}

// The results fit adding half the design units before a division that drops the fraction. Number
// 18 is 100, so height 5 gives (500 + 500) / 1000 = 1 and height 4 gives 0. For a negative height
// the half still goes upwards: (-600000 + 500) / 1000 is -599, not -600. Numbers outside 0 to 22
// give 0.
TEST_F(CharMapTest, FontDimensionsScaleWithRounding) {
    WriteMetrics(kHeader);
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    const struct {
        int n;
        int height;
        int value;
    } cases[] = {{12, 1000, 250}, {0, 17, 2},      {18, 5, 1},    {18, 4, 0},   {17, -1000, -599},
                 {19, 1000, 677}, {22, 1000, 345}, {23, 1000, 0}, {-1, 1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(tables.ScaleFontDimension(c.n, c.height), c.value) << c.n << " " << c.height;

    // Zero design units must give 0 and not a division by zero.
    WriteMetrics("units 0\ndimensions 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
    CCharMapTables noUnits(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    EXPECT_EQ(noUnits.ScaleFontDimension(12, 1000), 0);
}

TEST_F(CharMapTest, TableFlagsAreReadAgainOnRequest) {
    UseBuiltFiles();
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    EXPECT_EQ(tables.GetTableFlags(), CCharMapTables::FLAG_SYMBOLS);
    // The result says whether the flags changed, so a second read of the same settings returns
    // false.
    EXPECT_FALSE(tables.ReadTableFlags());
    SetFlag(KEY_CHARACTER_MAPPING_CODE_TABLE1, 1);
    SetFlag(KEY_CHARACTER_MAPPING_CODE_TABLE3, 1);
    SetFlag(KEY_CHARACTER_MAPPING_ACCENT_TABLE, 1);
    SetFlag(KEY_CHARACTER_MAPPING_SYMBOL_TABLE, 0);
    // The tables hold their own copy of the flags, and the four settings written above take effect
    // only with this call. It replaces the whole set, which is why the symbol flag disappears.
    EXPECT_TRUE(tables.ReadTableFlags());
    EXPECT_EQ(tables.GetTableFlags(),
              CCharMapTables::FLAG_TABLE_1 | CCharMapTables::FLAG_TABLE_3 | CCharMapTables::FLAG_ACCENTS);
    EXPECT_FALSE(tables.ReadTableFlags());
}

// Files cut anywhere, or with counts that claim more than there is, read as far as they go.
TEST_F(CharMapTest, DamagedFilesReadAsFarAsTheyGo) {
    WriteMetrics(kHeader + "face First\nascent 800 descent 200\n0041 700 100 15\n0042 600 0 0\n");
    WriteCodes("table 0\nface 1 806 194 1 0 Zero Face\n2200 1 2201 10 20 30\n2300 1 2301 1 1 1\n"
               "table 1\n2400 0 2401 0 0 0\n");
    // Code 2400 stands in table 1 alone, so without this flag the lookup below would never reach
    // it.
    SetFlag(KEY_CHARACTER_MAPPING_CODE_TABLE1, 1);
    const std::string metrics = ReadFile("metrics.bin");
    const std::string codes = ReadFile("codes.bin");
    // Table 1's entry ends before its triple and the three empty tables after it.
    const size_t entryEnd = codes.size() - 8 - 3 * 8;
    // Tries every length from an empty file to the whole one. The shorter file stays complete once
    // the cut passes its end, since substr stops there. The names in the settings do not change,
    // so rewriting the two files is enough.
    for (size_t cut = 0; cut <= std::max(metrics.size(), codes.size()); ++cut) {
        WriteFile("metrics.bin", metrics.substr(0, cut));
        WriteFile("codes.bin", codes.substr(0, cut));
        CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
        tables.SelectFace("First");
        int height = 0;
        int depth = 0;
        int third = 0;
        tables.GetCharExtents(u'B', 800, 200, height, depth, third);
        // B is the last glyph of the metrics file, so losing even one byte loses it and the height
        // is 0. The whole file gives 600 × 800 / 800 = 600.
        EXPECT_EQ(height, cut < metrics.size() ? 0 : 600) << cut;
        CGlyphChoice choice;
        tables.LookUpCharWithMetrics(0x2400, choice);
        // The glyph is known as soon as its entry is complete, even when the extents behind it are
        // cut off. Before that point the code comes back as its own glyph.
        EXPECT_EQ(choice.glyph, cut < entryEnd ? 0x2400 : 0x2401) << cut;
    }

    // A record that claims more glyphs than it holds keeps those it holds; a file that claims more records than
    // ten reads ten.
    std::string claiming = metrics;
    // The header: two 16-bit values and the dimensions, then the record count.
    const size_t header = 4 + 2 * CCharMapTables::DIMENSION_COUNT;
    const size_t glyphCount = header + 1 + 4 + 6 + 1 + 5;
    // Confirms that the computed offset lands on the count of two glyphs, A and B, before that
    // byte is overwritten. A change in the file layout stops the test here instead of damaging
    // some other field.
    ASSERT_EQ(claiming[glyphCount + 1], 2);
    claiming[glyphCount + 1] = 9;
    claiming[header] = 12;
    std::string twelve = claiming;
    // The text already holds one record, so eleven more copies make the twelve that the count now
    // claims. Reading therefore ends at the limit of ten and not because the file runs out.
    for (int i = 1; i < 12; ++i)
        twelve += claiming.substr(header + 1);
    WriteFile("metrics.bin", twelve);
    CCharMapTables tables(&m_app, DEFAULT, false, m_settings.get(), &m_messages);
    EXPECT_EQ(tables.GetMetricTableCount(), 10);
    CCharExtents extents;
    // Finding both glyphs in the tenth table shows that the records before it were stepped over by
    // their real size, although each claims nine glyphs and holds two.
    EXPECT_TRUE(tables.GetMetricTable(9)->FindExtents(u'A', extents));
    EXPECT_TRUE(tables.GetMetricTable(9)->FindExtents(u'B', extents));
}

// The font files a readable character-map table names on its "font PATH SHA256" rows.
struct FontSource {
    std::string path;
    // Must be lower-case hexadecimal, as it is compared as text with what toHex gives.
    std::string sha256;
};

// Fields are split at white space, so a path cannot contain spaces. A table file that cannot be
// opened gives no lines and thus an empty list, which the caller has to treat as a failure.
std::vector<FontSource> FontSources(const std::string& table) {
    std::ifstream in(std::string(TESVIK_CHARMAP_TABLES) + "/" + table);
    std::vector<FontSource> sources;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        FontSource source;
        // The extraction comes first, so a row with fewer than three fields is passed over before
        // its kind is looked at.
        if (fields >> kind >> source.path >> source.sha256 && kind == "font")
            sources.push_back(source);
    }
    return sources;
}

// The tables were made from the pinned fonts: metrics and codes go wrong on screen when the installed files differ.
TEST(CharmapSources, TheInstalledFontsAreTheOnesTheTablesWereMadeFrom) {
    for (const char* table : {"metrics.txt", "codes.txt"}) {
        const std::vector<FontSource> sources = FontSources(table);
        // Without this check a table that names no fonts would pass, because the loop below would
        // have nothing to compare.
        EXPECT_FALSE(sources.empty()) << table << " names no font file";
        for (const FontSource& source : sources) {
            QFile file(QString::fromStdString(source.path));
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << table << ": " << source.path << " is not installed";
                // Goes on to the next font after recording the failure, so one run reports all the
                // fonts that are absent or different.
                continue;
            }
            const QByteArray installed = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            EXPECT_EQ(installed.toStdString(), source.sha256)
                << table << ": " << source.path << " differs from the file the table was made from";
        }
    }
}

} // namespace
