/*
 * Checks how matrices and tables change when rows, columns and cells are inserted, deleted,
 * joined, split, merged, ruled or filled. A test builds a grid from markup, addresses a place in
 * it with a two-level path (cell number, then position in that cell's content) and calls the grid
 * directly or through a command message. The outcome is compared as cell rectangles with their
 * text, or as markup that must survive being read again. The answer tells the caller what is left
 * to do: EDIT_HANDLED ends the matter, EDIT_REPLACE_ME asks it to put the replacement from the
 * edit context in the grid's place, and 0 means the grid did not carry the request out.
 */
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/input_state.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The item codes an input state holds, in the order added.
std::vector<int> TagsOf(const CInputState& state) {
    std::vector<int> tags;
    for (int i = 0; i < state.GetTagCount(); ++i)
        tags.push_back(state.GetTagAt(i));
    return tags;
}

class TabularEditingTest : public TabularFixture {
protected:
    void SetUp() override {
        // The two placeholders are filled with the row and column limits when a split is refused,
        // and the split test compares the finished text.
        m_module.SetString(MSG_GRID_LIMIT, "at most %d rows and %d columns");
        m_document.m_messages = &m_messages;
    }

    // A matrix of `rows` x `columns` single cells holding the letters a, b, c ... in reading order.
    CMatrix* Letters(int rows, int columns, const std::string& lastBoundary = "") {
        // The markup names columns before rows, the reverse of this method's parameters:
        // Letters(1, 2) starts with \MATRIX{2,1}.
        std::string body = "\\MATRIX{" + std::to_string(columns) + "," + std::to_string(rows) + "}{c}\\VR";
        for (int c = 0; c < columns; ++c)
            body += "{,,c,,,}";
        // There is one \VR group more than there are columns, the last for the right edge. The \HR
        // list likewise has one entry more than there are rows: two rows give two commas and so
        // three entries.
        body += "{" + lastBoundary + ",,,,,}\\HR{" + std::string(static_cast<size_t>(rows), ',') + "}";
        // Letters run on from 'a', so a grid may have at most 26 cells; the largest one built here
        // has ten.
        for (int n = 0; n < rows * columns; ++n)
            body += std::string("\\CELL{") + static_cast<char>('a' + n) + "}";
        // The grid belongs to the paragraph that was read, so the caller gets a borrowed pointer,
        // or null when the markup did not yield a matrix.
        return dynamic_cast<CMatrix*>(ReadGrid(body));
    }
    // A path into cell n at the position `index` of its content.
    static std::unique_ptr<CPositionPath> InCell(CTabularObject& grid, int n, int index) {
        // The outer level holds the cell number, counted from 1 in reading order, and the deeper
        // level a position in that cell's content. With one letter in the cell, 0 is before it and
        // 1 after it.
        auto path = std::make_unique<CPositionPath>(&grid, n);
        path->SetDeeper(std::make_unique<CPositionPath>(grid.GetCellContent(n, true), index));
        return path;
    }
    // The markup, which must read back as the same grid.
    std::string Checked(CTabularObject& grid) {
        const std::string written = Write(grid);
        std::unique_ptr<CObjectList> again = Read(written, MATH);
        EXPECT_EQ(Write(*again), written);
        return written;
    }
    // Writes each cell as left, top, right, bottom and content. Coordinates count from 0 and right
    // and bottom are exclusive, so [1021:b] is the second cell of the first row. The digits are
    // not separated, which stays readable only while coordinates are below 10.
    std::string Cells(CTabularObject& grid) {
        std::string text;
        for (int n = 1; n <= grid.GetCells().GetCount(); ++n) {
            const CCellRect r = grid.GetCells().PeekAt(n)->GetRect();
            text += "[" + std::to_string(r.left) + std::to_string(r.top) + std::to_string(r.right) +
                    std::to_string(r.bottom) + ":" + Write(*grid.GetCellContent(n, true)) + "]";
        }
        return text;
    }
    // A structure request of the matrix dialog over the rectangle.
    static CCommandMessage Structure(unsigned operation, const CCellRect* range) {
        // Slot 0 holds the selector pair, slot 7 the operation and slot 2 the rectangle. The tests
        // below use operation 2 for alignment, 3 for rules, 5 for merging and 7 for deleting
        // columns. Only the address of the rectangle is stored, so it must outlive the message.
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, {2, 1});
        message.SetUnsigned(7, operation);
        message.SetPointer(2, const_cast<CCellRect*>(range));
        return message;
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Keeps pointers to the presenter and the module. Being declared after them, it is destroyed
    // before them.
    CMessageService m_messages{&m_presenter, &m_module};
    // The owner of the document's paragraphs, with the test's message service.
    CRecordingOwner m_document;
    // Carries results out of a command, such as the replacement and the path into it. Steps within
    // one test share it, while each test starts with a fresh one.
    CEditContext m_context;
};

TEST_F(TabularEditingTest, AColumnAppendedAfterTheLastTakesItsRule) {
    CMatrix* grid = Letters(1, 2, "1");
    ASSERT_NE(grid, nullptr);
    auto path = InCell(*grid, 1, 0);
    // The arguments are columns (true) or rows (false), the 1-based place of the first new one,
    // and how many. Place 3 in a grid of two columns is therefore an append.
    ASSERT_TRUE(grid->InsertRowsOrColumns(true, 3, 1, path.get(), nullptr));
    EXPECT_EQ(grid->GetColumns(), 3);
    // The rule belonged to the right edge of the grid, so it moves on to the new last cell and the
    // former last cell loses it. The path follows into the new cell 3.
    EXPECT_EQ(grid->GetCells().PeekAt(2)->GetRightRules(), 0);
    EXPECT_EQ(grid->GetCells().PeekAt(3)->GetRightRules(), 1);
    EXPECT_EQ(path->GetIndex(), 3);
    EXPECT_EQ(Checked(*grid), "\\MATRIX{3,1}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{1,,,,,}\\HR{,}\\CELL{a}\\CELL{b}\\CELL{}");
    // Boundaries that all carry rules keep them all.
    CMatrix* ruled = dynamic_cast<CMatrix*>(ReadGrid("\\MATRIX{2,1}{c}\\VR{1,,c,,,}{1,,c,,,}{1,,,,,}\\HR{,}"
                                                     "\\CELL{a}\\CELL{b}"));
    ASSERT_NE(ruled, nullptr);
    ASSERT_TRUE(ruled->InsertRowsOrColumns(true, 3, 1, nullptr, nullptr));
    EXPECT_EQ(Checked(*ruled), "\\MATRIX{3,1}{c}\\VR{1,,c,,,}{1,,c,,,}{1,,c,,,}{1,,,,,}\\HR{,}"
                               "\\CELL{a}\\CELL{b}\\CELL{}");
}

TEST_F(TabularEditingTest, RowsInsertedInsideAGridGrowTheSpansTheyCross) {
    CMatrix* grid = dynamic_cast<CMatrix*>(ReadGrid("\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
                                                    "\\CELL[1,2,,,,,c,,]{a}\\CELL{b}\\CELL{c}"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->InsertRowsOrColumns(false, 2, 1, nullptr, nullptr));
    EXPECT_EQ(grid->GetRows(), 3);
    // Cell a covered rows 0 and 1 and now covers 0 to 2. The new row therefore needs one new cell,
    // in column 1, and c moves down from row 1 to row 2.
    EXPECT_EQ(Cells(*grid), "[0013:a][1021:b][1122:{}][1223:c]");
    Checked(*grid);
}

TEST_F(TabularEditingTest, DeletingRowsKeepsTheGridUntilOneCellIsLeft) {
    CMatrix* grid = Letters(3, 1);
    ASSERT_NE(grid, nullptr);
    // Removing the middle row makes c move up to row 1, and the shared \HR list shrinks by one
    // entry with it.
    EXPECT_TRUE(grid->DeleteRowsOrColumns(false, 2, 1, nullptr, nullptr));
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(Cells(*grid), "[0011:a][0112:c]");
    EXPECT_EQ(Checked(*grid), "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{c}");
    // One cell left: the caller dissolves the matrix.
    EXPECT_FALSE(grid->DeleteRowsOrColumns(false, 1, 1, nullptr, nullptr));
}

TEST_F(TabularEditingTest, DeletingLeftAtACellStartJoinsAndDissolvesATwoCellRow) {
    CMatrix* grid = Letters(1, 2);
    ASSERT_NE(grid, nullptr);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    // Position 0 of cell 2 has nothing to its left within the cell, so the deletion reaches across
    // the border and joins cell 2 to cell 1. That leaves a single cell, and the matrix gives way
    // to its content.
    auto path = InCell(*grid, 2, 0);
    const int answer = grid->HandleCommand(message, 3, path.get(), MATH, m_context);
    // Only the low 16 bits are compared, so whatever the answer carries above them does not affect
    // this check.
    EXPECT_EQ(answer & 0xFFFF, EDIT_HANDLED | EDIT_REPLACE_ME);
    ASSERT_NE(m_context.replacement, nullptr);
    EXPECT_EQ(Write(*m_context.replacement), "ab");
}

TEST_F(TabularEditingTest, DeletingAWholeRowWithOneFilledCellLeavesItsContent) {
    CMatrix* grid = dynamic_cast<CMatrix*>(ReadGrid("\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}"
                                                    "\\CELL{a}\\CELL{}"));
    ASSERT_NE(grid, nullptr);
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    // No path is given, so the deletion applies to the grid rather than to a place in a cell. The
    // answer is EDIT_REPLACE_ME alone, and the replacement is a plain list with the content of the
    // one filled cell.
    EXPECT_EQ(grid->HandleCommand(message, 1, nullptr, MATH, m_context), EDIT_REPLACE_ME);
    ASSERT_NE(m_context.replacement, nullptr);
    EXPECT_EQ(m_context.replacement->GetKind(), LIST);
    EXPECT_EQ(Write(*m_context.replacement), "a");
    ASSERT_NE(m_context.outPath, nullptr);
    // The out path points to the start of the replacement, so the caller has a valid position once
    // the grid is gone.
    EXPECT_EQ(m_context.outPath->GetIndex(), 0);
}

TEST_F(TabularEditingTest, JoiningInAColumnRemovesARow) {
    CMatrix* grid = Letters(3, 1);
    ASSERT_NE(grid, nullptr);
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    // The path stands after the letter in cell 1, the mirror image of deleting left at a cell
    // start. In a single column the next cell is the one below, so b joins a and its row
    // disappears.
    auto path = InCell(*grid, 1, 1);
    EXPECT_EQ(grid->HandleCommand(message, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(Cells(*grid), "[0011:ab][0112:c]");
    EXPECT_EQ(path->GetIndex(), 1);
    Checked(*grid);
    // A grid of several rows and columns does not join.
    CMatrix* square = Letters(2, 2);
    auto inSquare = InCell(*square, 2, 1);
    // The command still counts as handled here although no cell is joined, so the caller does not
    // go on to try a deletion of its own.
    EXPECT_EQ(square->HandleCommand(message, 3, inSquare.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(square->GetCells().GetCount(), 4);
}

TEST_F(TabularEditingTest, SplittingAddsAColumnUpToTheLimit) {
    CMatrix* grid = Letters(1, 2);
    ASSERT_NE(grid, nullptr);
    CCommandMessage split(CMD_SPLIT, nullptr);
    // Splitting at the end of cell 1 puts the new column right after it, and the path moves on to
    // cell 2.
    auto path = InCell(*grid, 1, 1);
    EXPECT_EQ(grid->HandleCommand(split, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(grid->GetColumns(), 3);
    EXPECT_EQ(path->GetIndex(), 2);
    Checked(*grid);

    // Ten columns are already the maximum, so the split must be refused before anything in the
    // grid is touched; the markup saved next is the proof.
    CMatrix* full = Letters(1, 10);
    ASSERT_NE(full, nullptr);
    const std::string before = Write(*full);
    auto inFull = InCell(*full, 4, 1);
    // The refusal is reported through the paragraph's owner, which holds the test's message
    // service, so this step needs a paragraph in the context where the first split did not.
    CTestTexParagraph paragraph(nullptr, &m_document);
    m_context.paragraph = &paragraph;
    EXPECT_EQ(full->HandleCommand(split, 3, inFull.get(), MATH, m_context), 0);
    EXPECT_EQ(Write(*full), before);
    EXPECT_EQ(m_presenter.m_beeps, 1);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "at most 10 rows and 10 columns");
}

TEST_F(TabularEditingTest, SplittingInsideASquareMatrixNestsAMatrix) {
    CMatrix* grid = Letters(2, 2);
    ASSERT_NE(grid, nullptr);
    CCommandMessage split(CMD_SPLIT, nullptr);
    auto path = InCell(*grid, 1, 0);
    EXPECT_EQ(grid->HandleCommand(split, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(grid->GetCells().GetCount(), 4);
    // With several rows and columns a split does not change the outer grid. It keeps its four
    // cells, and the new matrix becomes the first child of cell 1.
    EXPECT_EQ(grid->GetCellContent(1, false)->GetChild(1)->GetKind(), MATRIX);
    Checked(*grid);
}

TEST_F(TabularEditingTest, ThePropertyRequestOfAMatrixNeedsWholeRowsOrColumns) {
    CMatrix* grid = Letters(3, 3);
    ASSERT_NE(grid, nullptr);
    CTabularObject::CRequestRecords records;
    // Cell 5 is the centre of the 3 x 3 grid, neither a whole row nor a whole column, so no
    // request is built. Cells 4 to 6 below make up the whole second row.
    auto one = InCell(*grid, 5, 0);
    EXPECT_EQ(grid->BuildRangeProperties(one.get(), one.get(), records), nullptr);
    auto first = InCell(*grid, 4, 0);
    auto last = InCell(*grid, 6, 0);
    std::unique_ptr<CCommandMessage> request = grid->BuildRangeProperties(first.get(), last.get(), records);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_ARRAY_PROPERTIES);
    unsigned value = 0;
    ASSERT_TRUE(request->GetUnsigned(0, value));
    EXPECT_EQ(value, 12u);
    ASSERT_TRUE(request->GetUnsigned(1, value));
    // Two 16-bit halves share one value, 3 in each for the 3 x 3 grid, which makes 196611.
    EXPECT_EQ(value, 3u * 65536u + 3u);
    CCellRect* range = nullptr;
    ASSERT_TRUE(request->GetPointer(2, range));
    // The second row as a rectangle: columns 0 to 3 and rows 1 to 2, with the right and bottom
    // edges exclusive.
    EXPECT_EQ(*range, (CCellRect{0, 1, 3, 2}));
}

TEST_F(TabularEditingTest, ATableAnswersThePropertyRequestOfOneCell) {
    CTabularObject* table = ReadGrid("\\TABLE{2,1}{c}\\VR{1,,c,,,}{1,,c,,,}{1,,,,,}\\HR{\\hline,\\hline}"
                                     "\\CELL{a}\\CELL{b}");
    ASSERT_NE(table, nullptr);
    CTabularObject::CRequestRecords records;
    auto one = InCell(*table, 1, 0);
    // A table accepts a single cell here, where a matrix returns null for a range that is not
    // whole rows or columns.
    std::unique_ptr<CCommandMessage> request = table->BuildRangeProperties(one.get(), one.get(), records);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_TABLE_PROPERTIES);
    uint16_t* rules = nullptr;
    ASSERT_TRUE(request->GetPointer(4, rules));
    // Cell a has a rule on each of its four sides, counting the one it shares with b, so all four
    // entries are 1.
    EXPECT_EQ(rules[0], 1);
    EXPECT_EQ(rules[1], 1);
    EXPECT_EQ(rules[2], 1);
    EXPECT_EQ(rules[3], 1);
}

TEST_F(TabularEditingTest, DeletingEveryColumnIsLeftToTheCaller) {
    CMatrix* grid = Letters(2, 3);
    ASSERT_NE(grid, nullptr);
    const CCellRect all{0, 0, 3, 2};
    auto path = InCell(*grid, 1, 0);
    CCommandMessage request = Structure(7, &all);
    // Deleting all three columns would leave no grid, so nothing is changed and the separate
    // answer 0x80 tells the caller that the removal is its own to do.
    EXPECT_EQ(grid->HandleCommand(request, 3, path.get(), MATH, m_context), 0x80);
    EXPECT_EQ(grid->GetColumns(), 3);
    const CCellRect middle{1, 0, 2, 2};
    request = Structure(7, &middle);
    EXPECT_EQ(grid->HandleCommand(request, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    // Column 1 took b and e with it, and c and f moved one column to the left.
    EXPECT_EQ(Cells(*grid), "[0011:a][1021:c][0112:d][1122:f]");
    Checked(*grid);
}

TEST_F(TabularEditingTest, MergingKeepsTheColumnsThatOtherRowsStillNeed) {
    // Each case gives the markup, the rectangle to merge (from 0, right and bottom exclusive) and
    // the expected text from Cells.
    const struct {
        const char* body;
        CCellRect range;
        const char* cells;
    } cases[] = {
        // The first row of a 2 x 3 grid whose second row has three cells: three columns stay.
        {"\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
         "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}",
         {0, 0, 3, 1},
         "[0031:abc][0112:d][1122:e][2132:f]"},
        // Columns 1 and 2 over every row of a 3 x 3 grid: one column goes.
        {"\\MATRIX{3,3}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,,}"
         "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}\\CELL{g}\\CELL{h}\\CELL{i}",
         {0, 0, 2, 3},
         "[0011:ab][1021:c][0112:de][1122:f][0213:gh][1223:i]"},
        // Two cells of the first row over three single cells: nothing is removed.
        {"\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
         "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}",
         {0, 0, 2, 1},
         "[0021:ab][2031:c][0112:d][1122:e][2132:f]"},
        // The same over one cell spanning the second row: nothing is removed either.
        {"\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
         "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL[3,1,,,,,c,,]{d}",
         {0, 0, 2, 1},
         "[0021:ab][2031:c][0132:d]"},
    };
    for (const auto& c : cases) {
        CTabularObject* grid = ReadGrid(c.body);
        ASSERT_NE(grid, nullptr);
        auto path = InCell(*grid, 1, 0);
        auto end = InCell(*grid, 1, 0);
        const CCommandMessage request = Structure(5, &c.range);
        // Cells are merged row by row, never down a column: {0, 0, 2, 3} in the 3 x 3 grid gives
        // ab, de and gh, and three columns become two. In the cases that merge the first row
        // alone, the column count stays and the merged cell spans instead.
        EXPECT_EQ(grid->ApplyStructureCommand(request, path.get(), end.get()), EDIT_HANDLED);
        EXPECT_EQ(Cells(*grid), c.cells) << c.body;
        EXPECT_EQ(path->GetIndex(), 1);
        Checked(*grid);
    }
}

TEST_F(TabularEditingTest, ARangeTakesInACellThatReachesPastBothItsEdges) {
    // Row 1 is one cell under the three of rows 0 and 2: a range from the middle column's top to its bottom cell
    // must take it in whole, so that merging keeps every position covered.
    CTabularObject* grid = ReadGrid("\\MATRIX{3,3}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,,}"
                                    "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL[3,1,,,,,c,,]{d}\\CELL{e}\\CELL{f}\\CELL{g}");
    ASSERT_NE(grid, nullptr);
    // The wide cell d is number 4, so b is cell 2 and f is cell 6. Together they cover column 1
    // alone, but d lies between them across columns 0 to 3, which widens the range to the whole
    // grid.
    auto top = InCell(*grid, 2, 0);
    auto bottom = InCell(*grid, 6, 0);
    bool spans = false;
    EXPECT_EQ(grid->GetCellRange(top.get(), bottom.get(), &spans), (CCellRect{0, 0, 3, 3}));
    EXPECT_TRUE(spans);
    // The rectangle is deliberately given as the narrow middle column. Merging has to widen it in
    // the same way, and with every row merged over its full width a single column remains.
    const CCellRect middle{1, 0, 2, 3};
    const CCommandMessage merge = Structure(5, &middle);
    EXPECT_EQ(grid->ApplyStructureCommand(merge, nullptr, nullptr), EDIT_HANDLED);
    EXPECT_EQ(grid->GetColumns(), 1);
    Checked(*grid);
}

TEST_F(TabularEditingTest, StructureRequestsBorrowTheirRecords) {
    CMatrix* grid = Letters(2, 2);
    ASSERT_NE(grid, nullptr);
    // The sender owns the rectangle; a copy of the request shares it, and applying either frees nothing.
    auto range = std::make_unique<CCellRect>(CCellRect{0, 0, 2, 1});
    CCommandMessage original = Structure(2, range.get());
    // For operation 2 the alignment sits in the upper half of slot 8, where 3 gives ALIGN_RIGHT.
    original.SetUnsigned(8, 3u << 16);
    // Both messages now hold the same rectangle address. If applying one freed it, the second call
    // and the comparison after it would read freed memory.
    const CCommandMessage copy = original;
    EXPECT_EQ(grid->ApplyStructureCommand(copy, nullptr, nullptr), EDIT_HANDLED);
    EXPECT_EQ(grid->ApplyStructureCommand(original, nullptr, nullptr), EDIT_HANDLED);
    EXPECT_EQ(*range, (CCellRect{0, 0, 2, 1}));
    // The rectangle covers the first row only, so cell 2 is changed while cell 3, the first of the
    // second row, keeps the centring from the markup.
    EXPECT_EQ(grid->GetCells().PeekAt(2)->GetAlignment(), ALIGN_RIGHT);
    EXPECT_EQ(grid->GetCells().PeekAt(3)->GetAlignment(), ALIGN_CENTER);
    Checked(*grid);
    // Another selector pair is answered and changes nothing.
    CCommandMessage other = Structure(2, range.get());
    other.SetPair(0, {18, 1});
    const std::string before = Write(*grid);
    EXPECT_EQ(grid->HandleCommand(other, 1, nullptr, MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(Write(*grid), before);
}

TEST_F(TabularEditingTest, RulesSetOverARectangle) {
    CMatrix* grid = Letters(2, 2);
    ASSERT_NE(grid, nullptr);
    const CCellRect all{0, 0, 2, 2};
    const uint16_t rules[4] = {1, 1, 1, 1};
    CCommandMessage request = Structure(3, &all);
    // Slot 8 holds a pointer to four rule counts for operation 3, unlike the plain number it holds
    // for alignment. The array is borrowed like the rectangle and must live until the request has
    // been applied.
    request.SetPointer(8, const_cast<uint16_t*>(rules));
    EXPECT_EQ(grid->ApplyStructureCommand(request, nullptr, nullptr), EDIT_HANDLED);
    // The rules go to the sides of the cells inside the rectangle too, not just around it: the
    // middle column boundary and the middle row boundary each get one.
    EXPECT_EQ(Checked(*grid), "\\MATRIX{2,2}{c}\\VR{1,,c,,,}{1,,c,,,}{1,,,,,}\\HR{\\hline,\\hline,\\hline}"
                              "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
}

TEST_F(TabularEditingTest, AFillMustFitWholeCells) {
    CMatrix* source = Letters(1, 2);
    // The fixture's paragraph owns the source grid. Moving it into a local keeps the source alive
    // while the next Letters call reads another paragraph.
    const std::unique_ptr<CObjectList> sourceParagraph = std::move(m_paragraph);
    CMatrix* grid = Letters(2, 3);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(source, nullptr);
    CCommandMessage fill(CMD_FILL_MATRIX, nullptr);
    fill.SetPointer(3, source);
    // Rows and columns 1-based: row 2, columns 2 to 3.
    fill.SetUnsigned(6, 2);
    fill.SetUnsigned(7, 2);
    // Slot 9 is the last column. Columns 2 to 3 of one row match the source of one row and two
    // columns; lowering it to 2 further down leaves a target one cell wide, which no longer fits.
    fill.SetUnsigned(9, 3);
    fill.SetUnsigned(1, 2);
    auto path = InCell(*grid, 1, 0);
    EXPECT_EQ(grid->HandleCommand(fill, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    // The source's a and b take the places of e and f. The path, which started in cell 1, ends in
    // cell 5, the first one filled.
    EXPECT_EQ(Cells(*grid), "[0011:a][1021:b][2031:c][0112:d][1122:a][2132:b]");
    EXPECT_EQ(path->GetIndex(), 5);
    Checked(*grid);
    // A source of another size is refused and changes nothing.
    fill.SetUnsigned(9, 2);
    const std::string before = Write(*grid);
    EXPECT_EQ(grid->HandleCommand(fill, 3, path.get(), MATH, m_context), 0);
    EXPECT_EQ(Write(*grid), before);
}

TEST_F(TabularEditingTest, TheModifyRequestDescribesTheRange) {
    CMatrix* grid = Letters(2, 3);
    ASSERT_NE(grid, nullptr);
    auto first = InCell(*grid, 2, 0);
    auto last = InCell(*grid, 6, 0);
    CCommandMessage modify(CMD_MODIFY_OBJECT, nullptr);
    modify.SetUnsigned(0, 1);
    // The answer is written into the message that asked, so slot 0 goes in as 1 and comes back as
    // 2.
    EXPECT_EQ(grid->HandleRangeCommand(modify, first.get(), last.get(), MATH, m_context), EDIT_HANDLED);
    unsigned value = 0;
    // Cell 2 is in row 1, column 2 and cell 6 in row 2, column 3. Slots 2 to 5 give this 1-based
    // as first row, last row, first column, last column: 1, 2, 2, 3.
    const unsigned expected[] = {2, 0, 1, 2, 2, 3};
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(modify.GetUnsigned(n, value)) << n;
        EXPECT_EQ(value, expected[n]) << n;
    }
}

TEST_F(TabularEditingTest, FieldsWrapAroundTheCells) {
    CMatrix* grid = Letters(2, 2);
    ASSERT_NE(grid, nullptr);
    CCommandMessage next(CMD_NEXT_FIELD, nullptr);
    CCommandMessage previous(CMD_PREVIOUS_FIELD, nullptr);
    // Starting in the last cell makes the first step wrap to cell 1, and the step back wraps the
    // other way to cell 4.
    auto path = InCell(*grid, 4, 1);
    EXPECT_EQ(grid->HandleCommand(next, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(path->GetIndex(), 1);
    EXPECT_EQ(grid->HandleCommand(previous, 3, path.get(), MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(path->GetIndex(), 4);
    // The end of a matrix is the end of its first row.
    EXPECT_EQ(grid->MakeEdgePath(2)->GetIndex(), 2);
}

TEST_F(TabularEditingTest, CellsOfferTheirFormatTags) {
    using Tags = std::vector<int>;
    CMatrix* matrix = Letters(2, 2);
    ASSERT_NE(matrix, nullptr);
    CInputState own;
    matrix->GetOwnFormat(own);
    EXPECT_EQ(TagsOf(own), (Tags{1, 2}));
    // Part of one cell offers nothing; all of it, or several cells, the cell tags.
    auto start = InCell(*matrix, 1, 0);
    // Start and end are the same position here, so the range is empty. The path after it ends
    // behind the only letter and so takes in the whole cell.
    auto inside = InCell(*matrix, 1, 0);
    auto whole = InCell(*matrix, 1, 1);
    auto other = InCell(*matrix, 2, 0);
    CInputState part;
    matrix->GetFormatForRange(part, start.get(), inside.get());
    EXPECT_EQ(TagsOf(part), Tags{});
    CInputState cell;
    matrix->GetFormatForRange(cell, start.get(), whole.get());
    EXPECT_EQ(TagsOf(cell), (Tags{1, 2}));
    CInputState cells;
    matrix->GetFormatForRange(cells, start.get(), other.get());
    EXPECT_EQ(TagsOf(cells), (Tags{1, 2}));

    CTabularObject* table = ReadGrid("\\TABLE{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
                                     "\\CELL[2,1,,,,,c,,]{a}\\CELL{b}\\CELL{c}");
    ASSERT_NE(table, nullptr);
    // Cell a spans both columns, so cell 3 is the second one of the lower row and the range covers
    // the whole table.
    auto first = InCell(*table, 1, 0);
    auto last = InCell(*table, 3, 0);
    CInputState range;
    table->GetFormatForRange(range, first.get(), last.get());
    // The order counts as well as the values. A range offers 4 in addition to the tags a single
    // position offers.
    EXPECT_EQ(TagsOf(range), (Tags{1, 2, 5, 4, 3}));
    CInputState position;
    table->GetFormatAtPosition(position, first.get());
    EXPECT_EQ(TagsOf(position), (Tags{1, 2, 5, 3}));
}

// Replacing with conversion across cells: a deletion removes whole rows or columns or empties the cells, a run's
// material fills every cell of the range, other material is left to the caller; inside one cell the cell's
// content replaces and the out paths lead into it.
struct GridReplacement {
    const char* name;
    // Cell numbers in reading order. In the 2 x 2 grid, 1 to 2 is the first row, 1 to 3 the first
    // column and 1 to 4 everything.
    int first;
    int last;
    int32_t material; // UNDOLIST, MATH (a run of "x") or PASTELIST ("x")
    // False means the grid declines: its cells stay as they were and the material stays in the
    // record for the caller.
    bool replaced;
    const char* cells;
};

TEST_F(TabularEditingTest, ReplacementsAcrossCellsFollowTheGrid) {
    const GridReplacement cases[] = {
        {"a deleted row", 1, 2, UNDOLIST, true, "[0011:c][1021:d]"},
        {"a deleted column", 1, 3, UNDOLIST, true, "[0011:b][0112:d]"},
        {"the whole grid emptied", 1, 4, UNDOLIST, true, "[0011:{}][1021:{}][0112:{}][1122:{}]"},
        {"a run in every cell of a row", 1, 2, MATH, true, "[0011:x][1021:x][0112:c][1122:d]"},
        {"plain material between cells", 1, 2, PASTELIST, false, "[0011:a][1021:b][0112:c][1122:d]"},
    };
    for (const GridReplacement& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix* grid = Letters(2, 2);
        ASSERT_NE(grid, nullptr);
        PasteRecord paste;
        // A run has to be made by CreateRun, whereas the other kinds are plain lists with that
        // kind. A list of kind UNDOLIST is left empty, which makes the replacement a deletion.
        paste.material = c.material == MATH ? CObjectList::CreateRun(MATH, MATH, nullptr, nullptr)
                                            : std::make_unique<CObjectList>(c.material, MATH);
        if (c.material != UNDOLIST)
            paste.material->AdoptContent(Read("x", MATH), nullptr);
        // From before the letter in the first cell to after the letter in the last, so no cell at
        // either end is covered only in part.
        auto start = InCell(*grid, c.first, 0);
        auto end = InCell(*grid, c.last, 1);
        EXPECT_EQ(grid->ReplaceInRange(start.get(), end.get(), paste, nullptr), c.replaced);
        // Taking the material empties the pointer in the record, so a null pointer goes together
        // with success and a remaining one with refusal.
        EXPECT_EQ(paste.material != nullptr, !c.replaced);
        EXPECT_EQ(Cells(*grid), c.cells);
        Checked(*grid);
    }
}

TEST_F(TabularEditingTest, AReplacementInsideACellLeavesPathsIntoIt) {
    CMatrix* grid = Letters(2, 2);
    ASSERT_NE(grid, nullptr);
    PasteRecord paste;
    paste.material = std::make_unique<CObjectList>(PASTELIST, MATH);
    paste.material->AdoptContent(Read("y+z", MATH), nullptr);
    auto start = InCell(*grid, 4, 0);
    auto end = InCell(*grid, 4, 1);
    // The paths below enter the grid through position 1 of the paragraph, so this must hold before
    // they are built.
    ASSERT_TRUE(m_paragraph->GetChildAt(1) == grid);
    // Three levels deep: paragraph, grid, cell content. The call goes to the paragraph, which
    // passes it down, and the paths that come back must start at the paragraph again.
    CPositionPath from(m_paragraph.get(), 1);
    from.SetDeeper(std::move(start));
    CPositionPath to(m_paragraph.get(), 1);
    to.SetDeeper(std::move(end));
    ASSERT_TRUE(m_paragraph->ReplaceInRange(&from, &to, paste, nullptr));
    EXPECT_EQ(Cells(*grid), "[0011:a][1021:b][0112:c][1122:y+z]");
    ASSERT_NE(paste.start, nullptr);
    ASSERT_NE(paste.end, nullptr);
    EXPECT_EQ(paste.start->GetObject(), m_paragraph.get());
    ASSERT_NE(paste.start->GetDeeper(), nullptr);
    EXPECT_EQ(paste.start->GetDeeper()->GetObject(), grid);
    // Both out paths lead to cell 4, where the new "y+z" is, and the start lies before the end, so
    // they enclose the inserted material.
    EXPECT_EQ(paste.start->GetDeeper()->GetIndex(), 4);
    EXPECT_EQ(paste.end->GetDeeper()->GetIndex(), 4);
    EXPECT_TRUE(paste.start->IsBefore(*paste.end));

    // A cell shown as its paragraph width is the property dialog's to change: done, and nothing changes.
    auto* shown = dynamic_cast<CTableCell*>(grid->GetCellContent(1, true));
    ASSERT_NE(shown, nullptr);
    shown->SetCellFlag(true);
    // A fresh record, so that neither the used material nor the out paths of the first replacement
    // play a part in this one.
    PasteRecord ignored;
    ignored.material = std::make_unique<CObjectList>(PASTELIST, MATH);
    ignored.material->AdoptContent(Read("w", MATH), nullptr);
    CPositionPath cellStart(shown, 0);
    CPositionPath cellEnd(shown, 1);
    // True means done, although the material is dropped. A false would leave the replacement to
    // the caller, as it does for plain material across cells.
    EXPECT_TRUE(shown->ReplaceInRange(&cellStart, &cellEnd, ignored, nullptr));
    shown->SetCellFlag(false);
    EXPECT_EQ(Cells(*grid), "[0011:a][1021:b][0112:c][1122:y+z]");
}

} // namespace
