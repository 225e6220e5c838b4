/*
 * Reads the rule and column parts of matrix markup into tables, edits them and compares the
 * resulting segments or the markup written back. Columns are records with a rule count, an
 * alignment or width and a text; row rules are chains of segments, one chain for each boundary
 * between, above or below rows. Both tables hold one entry more than the columns or rows they
 * serve, for the closing edge. Segments count columns from 1 and include both ends, whereas
 * records, boundaries and insertion points count from 0.
 */
#include "document/math/column_specs.h"
#include "document/math/grid_cell.h"
#include "document/math/row_rules.h"
#include "foundation/byte_buffer.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Chain = CRowRuleTable::Chain;

std::string Text(const CByteBuffer& out) {
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

class RuleSpecsTest : public ::testing::Test {
protected:
    // The column groups that follow "\VR" in the markup, read for `count` columns and written back.
    CColumnSpecArray ReadColumns(const std::string& markup, int count) {
        // The column count is set before reading, and the markup must then bring one group more
        // than that.
        CColumnSpecArray specs(count, ALIGN_NONE);
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        EXPECT_EQ(scanner.NextToken(), TOKEN_KEYWORD);
        EXPECT_EQ(specs.Read(scanner), 0);
        return specs;
    }
    std::string WriteColumns(CColumnSpecArray& specs) {
        CByteBuffer out;
        specs.Write(&m_catalog.Get(), out, 0, specs.GetCount());
        return Text(out);
    }
    std::string WriteRows(const CRowRuleTable& rules) {
        CByteBuffer out;
        rules.Write(&m_catalog.Get(), out, 0, rules.GetCount());
        return Text(out);
    }
    // A table for `rows` rows whose boundary 0 holds the segments.
    CRowRuleTable WithChain(const Chain& chain, int rows = 1) const {
        // The text has no comma, so everything lands in boundary 0. It is read for 9 columns and
        // passes on just the ends of a segment, so {1, 9} comes back as a full rule even if the
        // chain did not say so.
        CRowRuleTable rules(rows);
        std::string text;
        for (const CRuleSegment& s : chain)
            text += "\\cline{" + std::to_string(s.first) + "-" + std::to_string(s.last) + "}";
        bool corrected = false;
        rules.Read(text.data(), static_cast<uint32_t>(text.size()), 9, &m_catalog.Get(), corrected);
        return rules;
    }

    CBuiltKeywordCatalog m_catalog;
};

TEST_F(RuleSpecsTest, ColumnGroupsReadAndWriteBack) {
    CColumnSpecArray specs = ReadColumns("\\VR{,,c,,,}{,,c,,,}{,,,,,}", 2);
    ASSERT_EQ(specs.GetCount(), 2);
    EXPECT_EQ(specs.GetAlignment(0), ALIGN_CENTER);
    EXPECT_EQ(specs.GetAlignment(1), ALIGN_CENTER);
    EXPECT_EQ(specs.GetRuleCount(0), 0);
    EXPECT_EQ(WriteColumns(specs), "\\VR{,,c,,,}{,,c,,,}{,,,,,}");

    CColumnSpecArray rules = ReadColumns("\\VR{2,,l,,,}{12,>{$},,b{1.5cm},x,y}{1,,,,,}", 2);
    EXPECT_EQ(rules.GetRuleCount(0), 2);
    EXPECT_EQ(rules.GetAlignment(0), ALIGN_LEFT);
    EXPECT_EQ(rules.GetRuleCount(1), 12);
    EXPECT_EQ(rules.GetRecord(1)->preText, ">{$}");
    EXPECT_EQ(rules.GetWidthType(1), WIDTH_B);
    EXPECT_EQ(rules.GetRecord(1)->widthSpec, "b{1.5cm}");
    // The fifth and sixth fields are never kept.
    EXPECT_EQ(WriteColumns(rules), "\\VR{2,,l,,,}{12,>{$},,b{1.5cm},,}{1,,,,,}");
    // A count above 99 becomes 1.
    rules.SetRuleCount(0, 150);
    EXPECT_EQ(WriteColumns(rules), "\\VR{1,,l,,,}{12,>{$},,b{1.5cm},,}{1,,,,,}");
    // Two columns have records 0 to 2, the last for the closing edge, so 3 is the first index
    // without one.
    EXPECT_EQ(rules.GetRecord(3), nullptr);
}

TEST_F(RuleSpecsTest, ColumnRecordsInsertAndDelete) {
    CColumnSpecArray specs(2, ALIGN_CENTER);
    specs.SetRuleCount(1, 2);
    // Width and alignment exclude each other: setting the width takes away the centring the column
    // started with.
    specs.SetWidth(0, WIDTH_P, "p{1cm}");
    EXPECT_EQ(specs.GetAlignment(0), ALIGN_NONE);
    // The old column 1 moves to index 3. The two new columns take over its rule count of 2 but get
    // the alignment passed in.
    specs.InsertOrDelete(1, 2, ALIGN_RIGHT);
    ASSERT_EQ(specs.GetCount(), 4);
    EXPECT_EQ(specs.GetRuleCount(1), 2);
    EXPECT_EQ(specs.GetRuleCount(2), 2);
    EXPECT_EQ(specs.GetAlignment(2), ALIGN_RIGHT);
    EXPECT_EQ(specs.GetRecord(2)->alignmentLetter, 'r');
    EXPECT_EQ(specs.GetRuleCount(3), 2);
    // Columns 0 to 2 go, and the former column 3, with its two rules, becomes column 0.
    specs.InsertOrDelete(0, -3, ALIGN_NONE);
    ASSERT_EQ(specs.GetCount(), 1);
    EXPECT_EQ(specs.GetRuleCount(0), 2);
    CColumnSpecArray copy(specs);
    EXPECT_EQ(WriteColumns(copy), WriteColumns(specs));
}

TEST_F(RuleSpecsTest, RowGroupReadsSegmentsSpacingAndMarkers) {
    CRowRuleTable rules(2);
    // Two rows have three boundaries, so the two commas separate their entries and the last is
    // empty. Blanks are accepted on reading and dropped on writing.
    const std::string text = "\\hline\\hline, *[3pt] \\cline{1 - 2}\\cline{1-3},";
    bool corrected = false;
    EXPECT_EQ(rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected), 0);
    EXPECT_FALSE(corrected);
    EXPECT_EQ(rules.GetChain(0), (Chain{{1, 3, true}, {1, 3, true}}));
    // A partial rule over every column is a full one.
    EXPECT_EQ(rules.GetChain(1), (Chain{{1, 2, false}, {1, 3, true}}));
    EXPECT_TRUE(rules.HasMarker(1));
    ASSERT_NE(rules.GetSpacing(1), nullptr);
    EXPECT_TRUE(rules.GetChain(2).empty());
    EXPECT_EQ(WriteRows(rules), "\\HR{\\hline\\hline,*[3pt]\\cline{1-2}\\hline,}");
    CRowRuleTable copy(rules);
    EXPECT_EQ(WriteRows(copy), WriteRows(rules));
    EXPECT_EQ(WriteRows(CRowRuleTable(1)), "\\HR{,}");

    const std::string other = "\\frac{1}{2}";
    // A command that is not a rule makes the read fail with a nonzero code instead of being
    // skipped.
    EXPECT_EQ(CRowRuleTable(1).Read(other.data(), static_cast<uint32_t>(other.size()), 3, &m_catalog.Get(), corrected),
              47);
}

TEST_F(RuleSpecsTest, SegmentsOutsideTheColumnsAreFittedOrDropped) {
    CRowRuleTable rules(1);
    // With three columns, 0-2 is fitted to 1-2 and 3-9 to 3-3, while 5-6 lies wholly outside and
    // 3-1 runs backwards, so both are dropped. Either kind of change sets the corrected flag.
    const std::string text = "\\cline{0-2}\\cline{3-9}\\cline{5-6}\\cline{3-1},\\cline{2-2},\\hline";
    bool corrected = false;
    rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected);
    EXPECT_TRUE(corrected);
    EXPECT_EQ(rules.GetChain(0), (Chain{{1, 2, false}, {3, 3, false}}));
    // Entries after the last boundary are ignored.
    EXPECT_EQ(rules.GetChain(1), (Chain{{2, 2, false}}));
}

TEST_F(RuleSpecsTest, RuleSpacingCountsFullRulesFollowedByAnother) {
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &device);
    const int32_t s = state.GetOutputDevice()->GetFontParam13Twice(state.GetView(), state.GetCurrentFont());
    // With a zero unit the expected values below would all be equal and prove nothing.
    ASSERT_GT(s, 0);
    CRowRuleTable rules(3);
    const std::string text = "\\hline\\hline\\hline,\\hline\\cline{1-2},\\hline";
    bool corrected = false;
    rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected);
    // Of three full rules two have a successor, which gives two gaps. At the next boundary a
    // partial rule is successor enough for one gap, and a lone rule needs none.
    EXPECT_EQ(rules.RuleSpacing(0, state), 2 * s);
    EXPECT_EQ(rules.RuleSpacing(1, state), s);
    EXPECT_EQ(rules.RuleSpacing(2, state), 0);
    EXPECT_EQ(rules.RuleSpacing(3, state), 0);
}

TEST_F(RuleSpecsTest, ColumnShiftsGrowMoveAndCutSegments) {
    CRowRuleTable inserted = WithChain({{1, 1}, {2, 3}});
    // The new column becomes column 2. A segment that ends just before it or starts at it grows to
    // take it in, so {1, 1} becomes {1, 2} and {2, 3} becomes {2, 4}.
    inserted.ShiftColumns(1, 1);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{1, 2}, {2, 4}}));
    CRowRuleTable moved = WithChain({{3, 4}});
    // Here the segment starts beyond the insertion point, so both ends move by two.
    moved.ShiftColumns(1, 2);
    EXPECT_EQ(moved.GetChain(0), (Chain{{5, 6}}));
    CRowRuleTable removed = WithChain({{1, 4}, {3, 4}, {2, 3}, {5, 6}});
    // Columns 2 and 3 go: {1, 4} shrinks to {1, 2}, {3, 4} keeps just its old column 4, now column
    // 2, {2, 3} vanishes, and {5, 6} moves down by two.
    removed.ShiftColumns(1, -2);
    EXPECT_EQ(removed.GetChain(0), (Chain{{1, 2}, {2, 2}, {3, 4}}));
}

TEST_F(RuleSpecsTest, ClearRangeSplitsTrimsAndKeeps) {
    CRowRuleTable split(1);
    split.AddRules(0, 1, 3, 3, 1, true, nullptr);
    // Clearing the middle column leaves a piece on each side, and neither spans the table any
    // more, so both lose the full mark.
    split.ClearRange(0, 2, 2, 0, 3);
    EXPECT_EQ(split.GetChain(0), (Chain{{1, 1, false}, {3, 3, false}}));

    CRowRuleTable trimmed = WithChain({{1, 2}, {2, 5}, {2, 3}, {6, 7}});
    // Clearing 2 to 4 cuts the overlap off {1, 2} and {2, 5}, removes {2, 3} as it lies inside,
    // and does not touch {6, 7}.
    trimmed.ClearRange(0, 2, 4, 0, 9);
    EXPECT_EQ(trimmed.GetChain(0), (Chain{{1, 1}, {5, 5}, {6, 7}}));
    // Kept segments stretch to the cleared range instead.
    CRowRuleTable kept = WithChain({{1, 2}, {3, 5}, {1, 9}});
    // Two segments are to be kept: {1, 2} and {3, 5} are widened to cover 2 to 4. The third
    // exceeds that number, so it is cut into {1, 1} and {5, 9}.
    kept.ClearRange(0, 2, 4, 2, 9);
    EXPECT_EQ(kept.GetChain(0), (Chain{{1, 4}, {2, 5}, {1, 1}, {5, 9}}));
}

TEST_F(RuleSpecsTest, AddRulesExtendsMergesAndInserts) {
    CRowRuleTable extended = WithChain({{1, 1}});
    // Columns 2 to 3 adjoin {1, 1}, so the segment is extended rather than a second one added. It
    // then spans the three columns and becomes full.
    extended.AddRules(0, 2, 3, 3, 1, false, nullptr);
    EXPECT_EQ(extended.GetChain(0), (Chain{{1, 3, true}}));
    CRowRuleTable merged = WithChain({{1, 1}, {4, 5}});
    // The new rule closes the gap between two segments, which join into one.
    merged.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(merged.GetChain(0), (Chain{{1, 5}}));
    CRowRuleTable before = WithChain({{4, 5}});
    before.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(before.GetChain(0), (Chain{{2, 5}}));
    CRowRuleTable inserted = WithChain({{7, 8}});
    // Column 3 does not touch column 7, so the rule stays separate and goes in front, in column
    // order.
    inserted.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{2, 3}, {7, 8}}));
    // Rules already there count; full ones go before the partial ones.
    inserted.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(inserted.GetChain(0).size(), 2u);
    // Three rules are asked for and the two partial ones count towards them, so a single full rule
    // is added.
    inserted.AddRules(0, 1, 9, 9, 3, true, nullptr);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{1, 9, true}, {2, 3}, {7, 8}}));
    const CDimension spacing(UNIT_PT, 2 * 65536, DIMENSION_ABSOLUTE);
    // A count of 0 adds no rule, which lets the call set the spacing alone; a null spacing then
    // removes it.
    inserted.AddRules(0, 1, 9, 9, 0, false, &spacing);
    ASSERT_NE(inserted.GetSpacing(0), nullptr);
    inserted.AddRules(0, 1, 9, 9, 0, false, nullptr);
    EXPECT_EQ(inserted.GetSpacing(0), nullptr);
}

TEST_F(RuleSpecsTest, RowsInsertedCopyTheirBoundarysRules) {
    CRowRuleTable rules(2);
    const std::string text = "\\hline,*\\cline{1-2},[2pt]\\hline";
    bool corrected = false;
    rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected);
    // Boundary 1 is repeated for both new rows, with its rules but without its marker, and the old
    // last boundary moves from 2 to 4 with its spacing.
    rules.InsertOrDeleteRows(1, 2);
    ASSERT_EQ(rules.GetCount(), 4);
    EXPECT_EQ(WriteRows(rules), "\\HR{\\hline,*\\cline{1-2},\\cline{1-2},\\cline{1-2},[2pt]\\hline}");
    // Boundaries 1 to 3 go, so the former boundary 4 closes the one row that is left.
    rules.InsertOrDeleteRows(1, -3);
    ASSERT_EQ(rules.GetCount(), 1);
    EXPECT_EQ(WriteRows(rules), "\\HR{\\hline,[2pt]\\hline}");
}

} // namespace
