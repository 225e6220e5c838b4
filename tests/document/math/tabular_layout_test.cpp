/*
 * Lays out small grids on the test device and checks the geometry that results: boundaries,
 * baselines, drawn lines and delimiters, hit testing and caret moves. A grid is usually built from
 * markup, then Measure fills the layout record kept under KEY, and Record, RowTotal and Column
 * read that record, so measuring has to come first. Cells and the columns passed to GetColumnWidth
 * count from 1, while rows and the boundary arrays count from 0. m_colx grows to the right; m_rowy
 * is largest at the top and is taken from the bottom edge of the box, so subtracting the box depth
 * gives a height relative to the baseline.
 */
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/multi_script.h"
#include "document/math/structure_fixture.h"
#include "document/math/tabular_box.h"
#include "document/objects/position_path.h"

#include <gtest/gtest.h>

namespace {

// Grids laid out on the test device at 10pt: cell margins are half of "m"'s width (833) and of "x"'s height (431),
// the outer margins half the width of "i" (139) and half the depth of "y" (102), and a cell holds at least the
// strut of 8.5pt above and 3.5pt below the baseline.
class TabularLayoutTest : public StructureFixture {
protected:
    static constexpr int32_t SIDE = 416;
    static constexpr int32_t END = 215;
    static constexpr int32_t OUTER_H = 139;
    static constexpr int32_t OUTER_V = 102;
    static constexpr int32_t STRUT_H = 850;
    static constexpr int32_t STRUT_D = 350;

    // A matrix of the given cells (row by row), delimiter bracket and vertical alignment letter.
    CMatrix* Grid(int rows, int columns, const std::string& cells, const std::string& bracket = "",
                  char valign = 'c') {
        // One group goes to each vertical boundary, so there is one more than there are columns.
        // The last group has no column to its right and therefore no alignment letter: two columns
        // give {,,c,,,}{,,c,,,}{,,,,,}.
        std::string vr;
        for (int c = 0; c <= columns; ++c)
            vr += c < columns ? "{,,c,,,}" : "{,,,,,}";
        // As many commas as rows makes rows + 1 empty fields, one for each horizontal boundary and
        // none with a rule.
        std::string hr(static_cast<size_t>(rows), ',');
        const std::string body = "\\MATRIX" + bracket + "{" + std::to_string(columns) + "," + std::to_string(rows) +
                                 "}{" + valign + "}\\VR" + vr + "\\HR{" + hr + "}" + cells;
        CMatrix* grid = ReadFirst<CMatrix>(body);
        // Earlier grids of the test stay alive.
        m_kept.push_back(std::move(m_paragraph));
        // The pointer does not own the grid. It stays valid for the rest of the test because the
        // paragraph holding it has moved into m_kept, which lets a test compare two grids.
        return grid;
    }
    std::vector<std::unique_ptr<CObjectList>> m_kept;
    CTabularBox& Record(CTabularObject& grid) { return *grid.FindLayout(KEY); }
    // Boundary i is the top of row i and boundary i + 1 its bottom; the upper one has the larger
    // value, so this order gives a positive height, margins included.
    int32_t RowTotal(CTabularObject& grid, int i) { return Record(grid).m_rowy[i] - Record(grid).m_rowy[i + 1]; }
    int32_t Column(CTabularObject& grid, int k) { return grid.GetColumnWidth(KEY, k); }
};

TEST_F(TabularLayoutTest, AnEmptyGridIsStrutsAndMargins) {
    CMatrix* grid = Grid(2, 2, "\\CELL{}\\CELL{}\\CELL{}\\CELL{}");
    ASSERT_NE(grid, nullptr);
    const CBox box = Measure(*grid, TEXT_MATH);
    // An empty cell content is the empty slot of a list (as wide as a digit, lower than the strut).
    CBox slot;
    m_device.GetStrutBox(slot, KEY, CTestOutputDevice::MakeFont(2, 10), 0);
    const int32_t cellWidth = slot.width + 2 * SIDE;
    // 850 + 350 + 2 * 215 = 1630, the least height of a row; the slot is lower than the strut and
    // cannot raise it.
    const int32_t rowTotal = STRUT_H + STRUT_D + 2 * END;
    const CTabularBox& record = Record(*grid);
    EXPECT_EQ(record.m_cellMargins.left, SIDE);
    EXPECT_EQ(record.m_cellMargins.top, END);
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(Column(*grid, k), cellWidth);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RowTotal(*grid, i), rowTotal);
        EXPECT_EQ(record.m_rowDepth[static_cast<size_t>(i)], STRUT_D + END);
    }
    // Outer margins are added once on each side of the whole grid, not per column: 2 * 139 = 278
    // beyond the two columns.
    EXPECT_EQ(box.width, 2 * cellWidth + 2 * OUTER_H);
    // Centred on the axis: half the total above the axis.
    const int32_t total = 2 * rowTotal + 2 * OUTER_V;
    EXPECT_EQ(box.height + box.depth, total);
    EXPECT_EQ(box.height, total / 2 + Param(12));
}

TEST_F(TabularLayoutTest, ASpanningCellWidensOnlyTheLastColumnItCovers) {
    // The first cell covers both columns of the top row, so three cells fill the 2 by 2 grid, and
    // a and b form the second row.
    CMatrix* grid = Grid(2, 2, "\\CELL[2,1,,,,,c,,]{wwwwwwwwww}\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const int32_t a = Column(*grid, 1);
    const int32_t b = Column(*grid, 2);
    // The same a and b without the spanning cell give the natural column widths to compare with.
    CMatrix* narrow = Grid(1, 2, "\\CELL{a}\\CELL{b}");
    Measure(*narrow, TEXT_MATH);
    EXPECT_EQ(a, Column(*narrow, 1));
    EXPECT_GT(b, Column(*narrow, 2));
    const CBox span = grid->GetCellContent(1, false)->GetCachedBox(KEY);
    // The last column receives exactly what is lacking: together the columns hold the spanning
    // content and one pair of side margins, with nothing to spare.
    EXPECT_EQ(a + b, span.width + 2 * SIDE);
}

TEST_F(TabularLayoutTest, ARowSpanningCellEnlargesOnlyItsLastRow) {
    // A nested matrix of one column and four rows, in a cell covering two rows, is higher than two
    // plain rows together. It occupies two of the six positions, which leaves four for the
    // ordinary cells.
    const std::string tall = "\\CELL[1,2,,,,,c,,]{\\MATRIX{1,4}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,,,}"
                             "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}}";
    CMatrix* grid = Grid(3, 2, tall + "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const int32_t plain = STRUT_H + STRUT_D + 2 * END;
    EXPECT_EQ(RowTotal(*grid, 0), plain);
    // The first covered row keeps its plain height and the second takes the whole excess; the row
    // below the span is untouched.
    EXPECT_GT(RowTotal(*grid, 1), plain);
    EXPECT_EQ(RowTotal(*grid, 2), plain);
}

TEST_F(TabularLayoutTest, OnlyDelimiterKindsOneToSixDrawDelimiters) {
    const struct {
        const char* bracket;
        bool drawn;
    } cases[] = {{"", false}, {"[p]", true}, {"[b]", true}, {"[V]", true}, {"[s]", false}, {"[m]", false}};
    for (const auto& c : cases) {
        // Top alignment makes the two outcomes differ: a grid that keeps it has its first baseline
        // at 0, while drawn delimiters move that baseline elsewhere.
        CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}", c.bracket, 't');
        ASSERT_NE(grid, nullptr);
        const CBox box = Measure(*grid, TEXT_MATH);
        int texts = 0;
        for (const CDrawCall& call : Draw(*grid))
            texts += call.kind == CDrawCall::TEXT ? 1 : 0;
        // Delimiters are recorded as TEXT calls and the letters in the cells are not, so a left
        // and right pair counts as 2.
        EXPECT_EQ(texts, c.drawn ? 2 : 0) << c.bracket;
        EXPECT_EQ(m_drawnWidth, box.width);
        // Without drawn delimiters the grid keeps its own (top) alignment: the baseline is the first row's.
        EXPECT_EQ(grid->GetRowBaseline(KEY, 0) == 0, !c.drawn) << c.bracket;
    }
}

TEST_F(TabularLayoutTest, TopAndBottomAlignmentsPutTheBaselineOnTheFirstOrLastRow) {
    for (char letter : {'t', 'b'}) {
        CMatrix* grid = Grid(3, 1, "\\CELL{a}\\CELL{b}\\CELL{c}", "", letter);
        ASSERT_NE(grid, nullptr);
        Measure(*grid, TEXT_MATH);
        const int row = letter == 't' ? 0 : 2;
        EXPECT_EQ(grid->GetRowBaseline(KEY, row), 0) << letter;
        // 2 - row is the opposite end of the three rows, which shows that only the chosen end sits
        // on the baseline.
        EXPECT_NE(grid->GetRowBaseline(KEY, 2 - row), 0) << letter;
    }
}

TEST_F(TabularLayoutTest, GuidesAreLeftOutWhenTheViewHidesThem) {
    CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    // Each call draws the grid again, so a change of the display flags takes effect without a new
    // measurement.
    auto lines = [&](int style) {
        int n = 0;
        for (const CDrawCall& call : Draw(*grid))
            n += call.kind == CDrawCall::LINE_TO && call.mode == style ? 1 : 0;
        return n;
    };
    // Every cell's left edge, the last column's right edges and every row boundary.
    EXPECT_EQ(lines(1), 4 + 2 + 3);
    m_device.m_displayFlags = 2;
    EXPECT_EQ(lines(1), 0);
    // With empty rule fields in the markup, hiding the guides must not leave lines of the other
    // style in their place.
    EXPECT_EQ(lines(0), 0);
}

TEST_F(TabularLayoutTest, RulesAreDrawnAtTheirBoundaries) {
    CMatrix* grid = ReadFirst<CMatrix>("\\MATRIX{2,1}{c}\\VR{1,,c,,,}{,,c,,,}{1,,,,,}\\HR{\\hline,}"
                                       "\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    // With the guides hidden, the remaining lines can only be rules, so the count below is exact.
    m_device.m_displayFlags = 2;
    std::vector<DevicePoint> ends;
    for (const CDrawCall& call : Draw(*grid)) {
        if (call.kind == CDrawCall::LINE_TO)
            ends.push_back(call.position);
    }
    // The left and right outer rules and the rule above the row.
    ASSERT_EQ(ends.size(), 3u);
    // The checks rely on drawing order: vertical rules from left to right, then the horizontal
    // one. The middle boundary has no rule, so the second line is already at m_colx[2].
    const CTabularBox& record = Record(*grid);
    EXPECT_EQ(ends[0].x, record.m_colx[0]);
    EXPECT_EQ(ends[1].x, record.m_colx[2]);
    EXPECT_EQ(ends[2].y, record.m_rowy[0] - grid->GetCachedBox(KEY).depth);
}

TEST_F(TabularLayoutTest, PointsFindTheirCells) {
    CMatrix* grid = Grid(2, 2, "\\CELL[2,1,,,,,c,,]{ab}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const CTabularBox& record = Record(*grid);
    const int32_t depth = grid->GetCachedBox(KEY).depth;
    auto at = [&](int column, int row, bool& margin) {
        // The middle of the grid position, in coordinates from the object's baseline.
        const int32_t x = (record.m_colx[column] + record.m_colx[column + 1]) / 2;
        const int32_t y = (record.m_rowy[row] + record.m_rowy[row + 1]) / 2 - depth;
        return grid->FindCellAtPoint({x, y}, m_state, &margin);
    };
    // Starting from true proves that the first lookup clears the flag itself.
    bool margin = true;
    EXPECT_EQ(at(0, 0, margin), 1);
    EXPECT_FALSE(margin);
    // Both halves of the top row answer with cell 1, because the spanning cell covers them; the
    // next row therefore starts at cell 2.
    EXPECT_EQ(at(1, 0, margin), 1);
    EXPECT_EQ(at(0, 1, margin), 2);
    EXPECT_EQ(at(1, 1, margin), 3);
    // Just inside the left edge of cell 3 lies in its margin; outside the columns there is no cell.
    EXPECT_EQ(grid->FindCellAtPoint({record.m_colx[1] + 1, record.m_rowy[2] + 300 - depth}, m_state, &margin), 3);
    EXPECT_TRUE(margin);
    EXPECT_EQ(grid->FindCellAtPoint({record.m_colx[0] - 1, 0}, m_state, &margin), 0);
    // The point lies where the right margin of cell 3 begins, at mid-height of its row. The path
    // has to name the cell and also continue into its content.
    std::unique_ptr<CPositionPath> hit = grid->HitTestPoint(
        {record.m_colx[2] - SIDE, (record.m_rowy[1] + record.m_rowy[2]) / 2 - depth}, m_state);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 3);
    ASSERT_NE(hit->GetDeeper(), nullptr);
}

TEST_F(TabularLayoutTest, TheCaretMovesBetweenRowsAtTheSameColumn) {
    CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    // The path starts in cell 2, at the top right, and is updated in place. 31 moves down to cell
    // 4 and 30 moves back up; in the last row a further move down returns 0.
    CPositionPath path(grid, 2);
    path.SetDeeper(grid->GetCellContent(2, false)->MakeEdgePath(2));
    EXPECT_EQ(grid->MoveCaretVertically(31, path, m_state), 1);
    EXPECT_EQ(path.GetIndex(), 4);
    EXPECT_EQ(grid->MoveCaretVertically(31, path, m_state), 0);
    EXPECT_EQ(grid->MoveCaretVertically(30, path, m_state), 1);
    EXPECT_EQ(path.GetIndex(), 2);
}

TEST_F(TabularLayoutTest, DrawingFromInsideAColumnStartsAtItsLeftBoundary) {
    CMatrix* grid = Grid(1, 3, "\\CELL{a}\\CELL{b}\\CELL{c}", "[p]");
    ASSERT_NE(grid, nullptr);
    const CBox box = Measure(*grid, TEXT_MATH);
    const CTabularBox& record = Record(*grid);
    const int32_t x0 = record.m_delimiters[0];
    m_device.m_draws.clear();
    DevicePoint position;
    // Ten units into the third column, counted from the left edge of the whole object, hence the
    // width of the left delimiter is added.
    int32_t skip = record.m_colx[2] + x0 + 10;
    int32_t remaining = box.width;
    grid->Draw(m_state, position, nullptr, skip, remaining);
    int texts = 0;
    int runs = 0;
    for (const CDrawCall& call : m_device.m_draws) {
        texts += call.kind == CDrawCall::TEXT ? 1 : 0;
        runs += call.kind == CDrawCall::RUN || call.kind == CDrawCall::UNITS ? 1 : 0;
    }
    // Only the third cell and the right delimiter are drawn.
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(runs, 1);
    // The skip is used up and the position ends at the full width, as if the omitted part had been
    // drawn, so whatever follows the grid lands in the right place.
    EXPECT_EQ(skip, 0);
    EXPECT_EQ(position.x, box.width);
}

TEST_F(TabularLayoutTest, AWidenedColumnMovesTheColumnsAfterIt) {
    CMatrix* grid = Grid(1, 3, "\\CELL{a}\\CELL{b}\\CELL{c}");
    ASSERT_NE(grid, nullptr);
    const CBox box = Measure(*grid, TEXT_MATH);
    // This must be a copy, since WidenColumn changes the boundaries inside the record.
    const std::vector<int32_t> before = Record(*grid).m_colx;
    // Column 2 lies between boundaries 1 and 2, so boundaries 2 and 3 shift by 300 and the first
    // two stay. The cached box grows as well, without measuring again.
    grid->WidenColumn(KEY, 2, Column(*grid, 2) + 300);
    const std::vector<int32_t>& after = Record(*grid).m_colx;
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2] + 300);
    EXPECT_EQ(after[3], before[3] + 300);
    EXPECT_EQ(grid->GetCachedBox(KEY).width, box.width + 300);
}

TEST_F(TabularLayoutTest, AStackHasNoRulesGuidesOrOuterMargins) {
    // Built directly instead of being read from markup, the stack still goes through the same
    // measuring and layout record as a matrix.
    CMultiScript stack(ML_SUB, nullptr, nullptr, SCRIPT_MATH);
    const CBox box = Measure(stack, SCRIPT_MATH);
    const CTabularBox& record = Record(stack);
    EXPECT_EQ(record.m_outerHorizontal, 0);
    EXPECT_EQ(record.m_outerVertical, 0);
    EXPECT_EQ(record.m_cellMargins.left, 0);
    // Lines are kept apart vertically although there is no space at the sides.
    EXPECT_GT(record.m_cellMargins.top, 0);
    // Aligned at its top line: the baseline is the first line's.
    EXPECT_EQ(stack.GetRowBaseline(KEY, 0), 0);
    // Later lines hang below the first line's baseline, so most of the extent is depth.
    EXPECT_GT(box.depth, box.height);
    // The display flags are left at their default here, under which a matrix does draw guides, so
    // the absence of lines comes from the stack itself.
    for (const CDrawCall& call : Draw(stack))
        EXPECT_NE(call.kind, CDrawCall::LINE_TO);
}

} // namespace
