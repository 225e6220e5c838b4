/*
 * Exercises a grid cell through its markup, "\CELL" with an optional bracket of nine fields and a
 * braced content. Read parses the markup into a fresh cell at a given column and row and hands
 * back the reading answer; Write asks a cell for its markup, given the alignment of the column and
 * the number of rules at the column boundary. The tests compare the two directions, change cells
 * through their setters in between, and check flags, widths and clones. Reader and writer share
 * the fixture's keyword catalog.
 */
#include "document/math/grid_cell.h"
#include "document/math/table_cell.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class GridCellTest : public ::testing::Test {
protected:
    static constexpr uint16_t MATH = MakeMode(STYLE_TEXT, MODE_MATH);

    // A cell read from the markup at the column and row; `code` receives the answer.
    std::unique_ptr<CGridCell> Read(const std::string& markup, int column = 0, int row = 0, uint16_t* code = nullptr) {
        auto cell = std::make_unique<CGridCell>(ALIGN_NONE, std::make_unique<CTableCell>(ENTRY, MATH));
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        scanner.SetMathState(CTextScanner::MATH_INLINE);
        const uint16_t answer = cell->ReadLatex(nullptr, MATH, scanner, column, row);
        if (code)
            *code = answer;
        return cell;
    }

    std::string Write(CGridCell& cell, int columnAlignment = ALIGN_CENTER, int boundaryRules = 0) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        cell.WriteLatex(columnAlignment, boundaryRules, out, state);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    CBuiltKeywordCatalog m_catalog;
};

TEST_F(GridCellTest, ACellWithoutBracketTakesOnePositionAndKeepsItsContent) {
    // 99 is neither of the answers expected in these tests, 0 and 47, so the 0 below was really
    // stored by Read.
    uint16_t code = 99;
    auto cell = Read("\\CELL{}", 2, 1, &code);
    EXPECT_EQ(code, 0);
    // The rectangle is left, top, right, bottom with the far edges exclusive: column 2, row 1 and
    // a one-by-one span end at 3 and 2.
    EXPECT_EQ(cell->GetRect(), (CCellRect{2, 1, 3, 2}));
    EXPECT_EQ(cell->GetAlignment(), ALIGN_NONE);
    EXPECT_EQ(cell->GetFlags(), 0);
    EXPECT_TRUE(cell->IsEmpty());
    auto filled = Read("\\CELL{x+1}");
    EXPECT_FALSE(filled->IsEmpty());
    EXPECT_EQ(Write(*filled), "\\CELL{x+1}");
}

TEST_F(GridCellTest, BracketFieldsGiveSpansRulesAlignmentTextAndWidth) {
    // The bracket's fields in order are column span, row span, left rules, right rules, two that
    // stay empty in these tests, alignment letter, spec text and width. Column 1 with a span of 2
    // ends at 3.
    auto cell = Read("\\CELL[2,1,,,,,c,,]{}", 1, 0);
    EXPECT_EQ(cell->GetRect(), (CCellRect{1, 0, 3, 1}));
    EXPECT_EQ(cell->GetFlags(), 0x004D);
    EXPECT_EQ(cell->GetAlignment(), ALIGN_CENTER);
    EXPECT_EQ(Write(*cell), "\\CELL[2,1,,,,,c,,]{}");

    // The comma inside the braces of ">{x,y}" does not end the field, so the spec text comes back
    // whole.
    auto rules = Read("\\CELL[1,3,2,1,,,l,>{x,y},]{a}");
    EXPECT_EQ(rules->GetRect(), (CCellRect{0, 0, 1, 3}));
    EXPECT_EQ(rules->GetLeftRules(), 2);
    EXPECT_EQ(rules->GetRightRules(), 1);
    EXPECT_EQ(rules->GetAlignment(), ALIGN_LEFT);
    EXPECT_STREQ(rules->GetSpecText(), ">{x,y}");
    EXPECT_EQ(rules->GetFlags(), 0x004C | CGridCell::FLAG_ROW_SPAN | CGridCell::FLAG_SPEC_TEXT);
    EXPECT_EQ(Write(*rules), "\\CELL[1,3,2,1,,,l,>{x,y},]{a}");

    // An empty alignment field is centre; another letter is kept as it stands.
    auto empty = Read("\\CELL[1,1,,,,,,,]{}");
    EXPECT_EQ(empty->GetAlignment(), ALIGN_CENTER);
    EXPECT_EQ(empty->GetAlignmentLetter(), 'c');
    auto other = Read("\\CELL[1,1,,,,,X,,]{}");
    EXPECT_EQ(other->GetAlignment(), ALIGN_OTHER);
    EXPECT_EQ(Write(*other), "\\CELL[1,1,,,,,X,,]{}");
    // Setting ALIGN_OTHER passes no letter; the 'X' kept from the reading has to survive.
    other->SetAlignment(ALIGN_OTHER, false);
    EXPECT_EQ(other->GetAlignmentLetter(), 'X');

    auto width = Read("\\CELL[1,1,,,,,c,,b{1.5cm}]{}");
    EXPECT_EQ(width->GetWidthType(), WIDTH_B);
    EXPECT_TRUE(width->GetFlags() & CGridCell::FLAG_WIDTH);
    EXPECT_EQ(width->FormatWidth(), "b{1.5cm}");
    EXPECT_EQ(Write(*width), "\\CELL[1,1,,,,,c,,b{1.5cm}]{}");
}

TEST_F(GridCellTest, TheBracketIsLeftOutWhenTheColumnSaysItAll) {
    auto cell = Read("\\CELL{a}");
    // Right rules of its own where the boundary has none need the bracket.
    cell->SetRightRules(1, false);
    // The fourth field is written from the boundary's count, not the cell's own: it stays empty
    // here and reads 2 in the last case below.
    EXPECT_EQ(Write(*cell, ALIGN_CENTER, 0), "\\CELL[1,1,,,,,c,,]{a}");
    EXPECT_EQ(Write(*cell, ALIGN_CENTER, 1), "\\CELL{a}");
    cell->SetRightRules(0, false);
    // An explicit alignment equal to the column's is no reason for a bracket; another one is.
    cell->SetAlignment(ALIGN_LEFT, true);
    EXPECT_EQ(cell->GetFlags(), CGridCell::FLAG_ALIGNMENT);
    EXPECT_EQ(Write(*cell, ALIGN_LEFT), "\\CELL{a}");
    EXPECT_EQ(Write(*cell, ALIGN_RIGHT), "\\CELL[1,1,,,,,l,,]{a}");
    // Without an alignment of its own the column's letter is written.
    auto plain = Read("\\CELL{a}");
    plain->SetLeftRules(1, true);
    EXPECT_EQ(Write(*plain, ALIGN_RIGHT, 2), "\\CELL[1,1,1,2,,,r,,]{a}");
}

TEST_F(GridCellTest, MalformedCellsAnswerTheListEnd) {
    // In order: another keyword, text where the content's brace should open, content without its
    // closing brace, and a keyword at the end of the input.
    for (const char* markup : {"\\VR{a}", "\\CELL[1,1,,,,,c,,]x", "\\CELL{a", "\\CELL"}) {
        uint16_t code = 0;
        Read(markup, 0, 0, &code);
        EXPECT_EQ(code, 47) << markup;
    }
}

TEST_F(GridCellTest, WidthsSetTheirTypeAndTheContentsFlag) {
    auto cell = Read("\\CELL{a}");
    auto* content = dynamic_cast<CTableCell*>(cell->GetContent());
    ASSERT_NE(content, nullptr);
    cell->SetAlignment(ALIGN_LEFT, false);
    // A width replaces the alignment: ALIGN_LEFT gives way to ALIGN_NONE, and removing the width
    // later leaves ALIGN_CENTER rather than the earlier ALIGN_LEFT.
    cell->SetWidth("m{2cm}", true);
    EXPECT_EQ(cell->GetWidthType(), WIDTH_M);
    EXPECT_EQ(cell->GetAlignment(), ALIGN_NONE);
    EXPECT_TRUE(content->IsShown());
    EXPECT_TRUE(cell->GetFlags() & CGridCell::FLAG_WIDTH);
    // Without room for the closing brace the text is left empty.
    char small[4];
    // "m{2cm}" takes six characters and a terminator, more than the four bytes offered.
    EXPECT_EQ(cell->FormatWidth(small, sizeof small), 1);
    EXPECT_STREQ(small, "");
    cell->SetWidth(nullptr, false);
    EXPECT_FALSE(cell->HasWidth());
    EXPECT_EQ(cell->GetAlignment(), ALIGN_CENTER);
    EXPECT_FALSE(content->IsShown());
    EXPECT_EQ(cell->GetFlags(), 0);
    EXPECT_EQ(cell->FormatWidth(), "");
}

TEST_F(GridCellTest, ClonesCopyEverythingButTheBoxes) {
    auto cell = Read("\\CELL[2,1,1,,,,X,s,p{3pt}]{a}", 1, 1);
    // Without a box on the original, the null box chain of the clone would prove nothing.
    cell->GetOrCreateBox(reinterpret_cast<LayoutKey>(1));
    auto clone = cell->Clone(nullptr);
    EXPECT_EQ(clone->GetRect(), cell->GetRect());
    EXPECT_EQ(clone->GetFlags(), cell->GetFlags());
    EXPECT_EQ(clone->GetAlignmentLetter(), 'X');
    EXPECT_STREQ(clone->GetSpecText(), "s");
    EXPECT_EQ(clone->FormatWidth(), "p{3pt}");
    EXPECT_NE(clone->GetContent(), cell->GetContent());
    EXPECT_EQ(clone->GetBoxChain(), nullptr);
    EXPECT_EQ(Write(*clone), Write(*cell));
}

} // namespace
