/*
 * Checks grid objects directly: building one from an insert request, numbering cells and ranges of
 * them, stepping the caret, keeping layout records, cloning, and appending cells read from markup.
 * A grid comes from the object factory, from the fixture's markup reader, which leaves it owned by
 * m_paragraph, or from its constructor. Many results are checked by writing the grid back to
 * markup. Markup gives the size as columns then rows, while insert slots and BuildGrid take rows
 * first.
 */
#include "document/math/grid_cell.h"
#include "document/math/tabular_box.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>

namespace {

class TabularObjectTest : public TabularFixture {
protected:
    // A grid of kind MATRIX made by the factory for an insert request with the slots given (absent for 0).
    std::unique_ptr<CTabularObject> Insert(int selector, std::initializer_list<unsigned> slots) {
        // Slot 0 holds the selector; the list fills slots 1 onwards as rows, columns, column
        // alignment and vertical alignment. So {3, 1, 1, 3} asks for three rows of one
        // left-aligned column, aligned at the bottom. A 0 in the list is still stored as a value.
        CCommandMessage message;
        message.SetPair(0, {selector, 1});
        int n = 1;
        for (unsigned value : slots)
            message.SetUnsigned(n++, value);
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> object = CreateObjectFromMessage(message, MATH, caret, nullptr, nullptr, 0, forced);
        m_caret = std::move(caret);
        return std::unique_ptr<CTabularObject>(dynamic_cast<CTabularObject*>(object.release()));
    }

    // Caret of the latest Insert, replaced by the next one. It points into the grid that was
    // returned, so use it while that grid is alive.
    std::unique_ptr<CPositionPath> m_caret;
};

TEST_F(TabularObjectTest, TheFactoryBuildsGridsOfTheRequestedSize) {
    auto matrix = Insert(SELECT_MATRIX, {});
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->GetKind(), MATRIX);
    EXPECT_EQ(matrix->GetRows(), 2);
    EXPECT_EQ(matrix->GetColumns(), 2);
    EXPECT_EQ(matrix->GetVerticalAlignment(), CTabularObject::VALIGN_CENTER);
    EXPECT_EQ(matrix->GetColumnAlignment(1), ALIGN_CENTER);
    EXPECT_EQ(Write(*matrix), "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{}\\CELL{}\\CELL{}\\CELL{}");
    // The caret enters the first cell.
    ASSERT_NE(m_caret, nullptr);
    EXPECT_EQ(m_caret->GetIndex(), 1);
    ASSERT_NE(m_caret->GetDeeper(), nullptr);
    EXPECT_EQ(m_caret->GetDeeper()->GetObject(), matrix->GetChild(1));

    auto table = Insert(SELECT_TABLE, {3, 1, 1, 3});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetKind(), TABLE);
    EXPECT_EQ(table->GetChildCount(), 3);
    EXPECT_EQ(table->GetChild(3)->GetKind(), TABLECELL);
    EXPECT_EQ(table->GetChild(3)->GetMode(), MODE_TEXT);
    EXPECT_EQ(Write(*table), "\\TABLE{1,3}{b}\\VR{,,l,,,}{,,,,,}\\HR{,,,}\\CELL{}\\CELL{}\\CELL{}");

    // A row count of 0 is refused, unlike missing slots, which give a 2 by 2 grid. 70000 times
    // 70000 is 4,900,000,000, more than 32 bits hold, and must be refused as well.
    EXPECT_EQ(Insert(SELECT_MATRIX, {0, 2}), nullptr);
    EXPECT_EQ(Insert(SELECT_MATRIX, {70000, 70000}), nullptr);
}

TEST_F(TabularObjectTest, CellsAreNumberedInReadingOrder) {
    CTabularObject* grid = ReadGrid("\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL[1,2,,,,,c,,]{a}"
                                    "\\CELL[2,1,,,,,c,,]{b}\\CELL{}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetChildCount(), 4);
    // Rectangles are left, top, right, bottom, counted from 0 with right and bottom exclusive.
    // Cell 1 takes both rows of column 0 and cell 2 the rest of row 0, which leaves column 1 of
    // row 1 for cell 3.
    EXPECT_EQ(grid->GetCells().PeekAt(3)->GetRect(), (CCellRect{1, 1, 2, 2}));
    EXPECT_FALSE(grid->IsEmpty());
    EXPECT_EQ(grid->NextChildIndex(0, true), 1);
    EXPECT_EQ(grid->NextChildIndex(4, true), 0);
    EXPECT_EQ(grid->NextChildIndex(0, false), 4);
    EXPECT_EQ(grid->GetNestingDepth(nullptr, nullptr), 1 + grid->GetChild(1)->GetNestingDepth(nullptr, nullptr));

    // A range from cell 3 to cell 4 widens over the cell that spans rows into it.
    CPositionPath from(grid, 3);
    CPositionPath to(grid, 4);
    bool spans = false;
    // Cells 3 and 4 cover one position each, so the result is their plain union, columns 1 and 2
    // of row 1, with the flag false. Starting at cell 1 takes in the whole grid and its spanning
    // cells, and the flag becomes true.
    EXPECT_EQ(grid->GetCellRange(&from, &to, &spans), (CCellRect{1, 1, 3, 2}));
    EXPECT_FALSE(spans);
    CPositionPath first(grid, 1);
    EXPECT_EQ(grid->GetCellRange(&first, &to, &spans), (CCellRect{0, 0, 3, 2}));
    EXPECT_TRUE(spans);
    EXPECT_EQ(grid->GetCellRange(nullptr, &to, nullptr), (CCellRect{0, 0, 3, 2}));
    // Written for the range between two cells: the part of the grid it covers.
    from.SetDeeper(std::make_unique<CPositionPath>(grid->GetChild(3), 0));
    to.SetDeeper(std::make_unique<CPositionPath>(grid->GetChild(4), 1));
    EXPECT_EQ(Write(*grid, &from, &to), "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{}\\CELL{d}");
}

TEST_F(TabularObjectTest, TheCaretStepsBetweenCellsOfARow) {
    auto grid = Insert(SELECT_MATRIX, {2, 2});
    ASSERT_NE(grid, nullptr);
    CPositionPath path(grid.get(), 1);
    EXPECT_TRUE(grid->StepIntoSibling(path, 2, 0));
    EXPECT_EQ(path.GetIndex(), 2);
    // Not from the end of a row to the start of the next.
    EXPECT_FALSE(grid->StepIntoSibling(path, 2, 0));
    // The refused step left the path in cell 2. Direction 2 goes right and 1 goes left.
    EXPECT_TRUE(grid->StepIntoSibling(path, 1, 0));
    EXPECT_EQ(path.GetIndex(), 1);
    EXPECT_FALSE(grid->StepIntoSibling(path, 1, 0));

    std::unique_ptr<CPositionPath> walk;
    ASSERT_TRUE(grid->NextPosition(walk, nullptr, true, nullptr));
    EXPECT_EQ(walk->GetIndex(), 1);
    ASSERT_TRUE(grid->NextPosition(walk, nullptr, true, nullptr));
    EXPECT_EQ(walk->GetIndex(), 2);
    std::unique_ptr<CPositionPath> last = grid->MakeLastInnerPosition(0);
    EXPECT_EQ(last->GetIndex(), 4);
    std::unique_ptr<CPositionPath> second = grid->MakeFirstPosition(1);
    EXPECT_EQ(second->GetIndex(), 2);
}

TEST_F(TabularObjectTest, LayoutRecordsFollowTheGridsSize) {
    // Arguments are columns, then rows. Three columns need four x boundaries, but zero rows give
    // no y boundary at all rather than one.
    CTabularBox empty(nullptr, 3, 0);
    EXPECT_TRUE(empty.m_rowy.empty());
    EXPECT_TRUE(empty.m_rowDepth.empty());
    EXPECT_EQ(empty.m_colx.size(), 4u);
    empty.m_delimiters[0] = 7;
    empty.Resize(3, 2);
    EXPECT_EQ(empty.m_rowy, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(empty.m_rowDepth, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(empty.m_delimiters[0], 0);

    int key = 0;
    CTabularBox record(&key, 2, 1);
    record.m_colx = {1, 2, 3};
    record.m_outerHorizontal = 5;
    record.m_delimiters[2] = 9;
    record.SetBox({10, 4, 30}, 1);
    auto clone = std::unique_ptr<CTabularBox>(dynamic_cast<CTabularBox*>(record.Clone().release()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_colx, record.m_colx);
    EXPECT_EQ(clone->m_outerHorizontal, 5);
    EXPECT_EQ(clone->m_delimiters[2], 0);
    // A clone keeps key, box and column positions but starts with validity 0 and cleared
    // delimiters.
    EXPECT_EQ(clone->GetValid(), 0);
    EXPECT_EQ(*clone->GetBox(), (CBox{10, 4, 30}));
    EXPECT_EQ(clone->GetKey(), &key);

    // A grid's record is resized when its counts changed.
    auto grid = Insert(SELECT_MATRIX, {2, 3});
    ASSERT_NE(grid, nullptr);
    auto* box = dynamic_cast<CTabularBox*>(grid->GetOrCreateBox(&key));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRows(), 2);
    EXPECT_EQ(box->GetColumns(), 3);
    // Shrinks the record without the grid knowing. The next request must return the same object,
    // sized for three columns again.
    box->Resize(1, 1);
    EXPECT_EQ(grid->GetOrCreateBox(&key), box);
    EXPECT_EQ(box->m_colx.size(), 4u);
}

TEST_F(TabularObjectTest, CopiesAreDeep) {
    CTabularObject* grid = ReadGrid("\\MATRIX[V]{2,1}{b}\\VR{1,,l,,,}{,,r,,,}{2,,,,,}\\HR{\\hline,[2pt]\\cline{1-1}}"
                                    "\\CELL{a}\\CELL[1,1,,,,,X,,]{b}");
    ASSERT_NE(grid, nullptr);
    const std::string written = Write(*grid);
    std::unique_ptr<CDocObject> copy = grid->Clone(nullptr);
    // Destroys the original together with its paragraph, which is why its markup was saved first.
    // A copy that shared cells with it could not be written now.
    m_paragraph.reset();
    EXPECT_EQ(Write(*copy), written);
}

} // namespace

namespace {

TEST_F(TabularObjectTest, CellsReadOneByOneFollowTheLastCell) {
    CTabularObject grid(MATRIX, MATH);
    // One row of two columns, so the last cell lies at column 1 of row 0 and the first cell read
    // opens row 1.
    ASSERT_TRUE(grid.BuildGrid(1, 2, ALIGN_CENTER, CTabularObject::VALIGN_TOP));
    const std::string markup = "\\CELL{a}\\CELL[2,1,,,,,l,,]{b}";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    EXPECT_EQ(grid.ReadNextCell(nullptr, MATH, scanner), 0);
    EXPECT_EQ(grid.ReadNextCell(nullptr, MATH, scanner), 0);
    ASSERT_EQ(grid.GetChildCount(), 4);
    // After the last column the next row starts; otherwise one column on, whatever the markup's spans.
    EXPECT_EQ(grid.GetCells().PeekAt(3)->GetRect(), (CCellRect{0, 1, 1, 2}));
    EXPECT_EQ(grid.GetCells().PeekAt(4)->GetRect(), (CCellRect{1, 1, 2, 2}));
    EXPECT_EQ(grid.GetCells().PeekAt(4)->GetAlignment(), ALIGN_LEFT);
    EXPECT_EQ(Write(*grid.GetChild(3)), "a");
}

} // namespace
