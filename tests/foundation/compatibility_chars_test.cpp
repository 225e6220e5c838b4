/*
 * Tests the replacement of compatibility characters by ordinary ones, with the built resource
 * tables and without them. The ligatures are known to the code itself, while ideographs and
 * punctuation forms depend on tables in the module.
 */
#include "resource_tables_fixture.h"

#include "foundation/compatibility_chars.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string Decomposed(const CResourceModule& module, char16_t c) {
    char16_t out[8] = {};
    const int n = DecomposeCompatibilityChar(&module, c, out, 8);
    // DecomposeCompatibilityChar returns the length needed, so a value above 8 would mean that out
    // was not filled; it is read as no replacement.
    return std::u16string(out, n > 0 && n <= 8 ? n : 0);
}

using CompatibilityChars = BuiltResourceModule;

TEST_F(CompatibilityChars, ReplacementsFromTheTablesAndTheLigatures) {
    EXPECT_EQ(Decomposed(m_module, 0xF900), u"\u8C48");
    EXPECT_EQ(Decomposed(m_module, 0xFA2D), u"\u9DB4");
    EXPECT_EQ(Decomposed(m_module, 0xFA0E), u""); // a unified ideograph in the compatibility block
    EXPECT_EQ(Decomposed(m_module, 0xFA2E), u""); // beyond the table's use
    // From here to 0xFB06 the answers need no table.
    EXPECT_EQ(Decomposed(m_module, 0xFB00), u"ff");
    EXPECT_EQ(Decomposed(m_module, 0xFB03), u"ffi");
    EXPECT_EQ(Decomposed(m_module, 0xFB05), u"\u017Ft");
    EXPECT_EQ(Decomposed(m_module, 0xFB06), u"st");
    EXPECT_EQ(Decomposed(m_module, 0xFB07), u"");
    EXPECT_EQ(Decomposed(m_module, 0xFE30), u"\u2025");
    EXPECT_EQ(Decomposed(m_module, 0xFE50), u",");
    EXPECT_EQ(Decomposed(m_module, 0xFE53), u""); // unassigned
    EXPECT_EQ(Decomposed(m_module, 0xFE6F), u"");
    EXPECT_EQ(Decomposed(m_module, 0xFE70), u"");
    EXPECT_EQ(Decomposed(m_module, 'a'), u"");
}

TEST_F(CompatibilityChars, TheCountComesBackWhenTheArrayIsTooSmall) {
    // The letters x and y show whether a call that lacks room still writes a part.
    char16_t out[2] = {'x', 'y'};
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xFB03, out, 2), 3);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(out[1], 'y');
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xFB01, nullptr, 0), 2);
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xF900, nullptr, 8), 1);
}

TEST(CompatibilityCharsWithoutTables, OnlyTheLigaturesAreKnown) {
    CResourceModule empty;
    // Without its table an ideograph counts as having no replacement, and the call still returns
    // normally.
    EXPECT_EQ(Decomposed(empty, 0xF900), u"");
    EXPECT_EQ(Decomposed(empty, 0xFE30), u"");
    EXPECT_EQ(Decomposed(empty, 0xFB02), u"fl");
    // A table shorter than its range answers nothing for the codes it lacks.
    CByteBuffer shortTable;
    // One entry, low byte first: 48 8C is 0x8C48. The table ends before the entry of 0xF901, which
    // must not be read.
    shortTable.Append("\x48\x8C", 2);
    empty.SetData(CResourceModule::TYPE_RCDATA, RCDATA_COMPATIBILITY_IDEOGRAPHS, shortTable);
    EXPECT_EQ(Decomposed(empty, 0xF900), u"\u8C48");
    EXPECT_EQ(Decomposed(empty, 0xF901), u"");
}

} // namespace
