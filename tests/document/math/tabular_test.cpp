/*
 * Checks grids from markup to drawing, in three layers. The object and markup tests read or insert
 * a grid and compare what it writes back; the correction tests add a message service, to see that
 * a grid repaired on reading is reported once. The layout tests measure a grid on a test device
 * before they look at its stored column and row positions, its draw calls or its hit testing. The
 * last group works without a grid, on the column records and the row rule table alone. Markup
 * numbers columns from 1, while rectangles and boundary arrays count from 0.
 */
#include "document/math/column_specs.h"
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/multi_script.h"
#include "document/math/row_rules.h"
#include "document/math/structure_fixture.h"
#include "document/math/tabular_box.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"
#include "support/test_style_table.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TabularObjectTest : public TabularFixture {
protected:
    // A grid of kind MATRIX made by the factory for an insert request with the slots given (absent for 0).
    std::unique_ptr<CTabularObject> Insert(int selector, std::initializer_list<unsigned> slots) {
        // The list goes to slots 1 and up in the order rows, columns, column alignment, vertical
        // alignment, while the selector sits in slot 0. Slots left off the end stay absent, and
        // the factory then uses its defaults: 2 by 2, centred both ways.
        CCommandMessage message;
        message.SetPair(0, {selector, 1});
        int n = 1;
        for (unsigned value : slots)
            message.SetUnsigned(n++, value);
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> object = CreateObjectFromMessage(message, MATH, caret, nullptr, nullptr, 0, forced);
        m_caret = std::move(caret);
        // The cast accepts a null pointer and returns null, so a request the factory refuses comes
        // back as a null grid that tests can compare directly.
        return std::unique_ptr<CTabularObject>(dynamic_cast<CTabularObject*>(object.release()));
    }

    // Holds the caret of the most recent Insert only. Its deeper part refers to a cell content of
    // the returned grid, so it must not be followed once that grid is gone.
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

    // Three rows, one column, alignment 1 (left) and vertical alignment 3 (bottom). The markup
    // shows the size the other way round, as 1,3, and the HR group has three commas for its four
    // boundaries.
    auto table = Insert(SELECT_TABLE, {3, 1, 1, 3});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetKind(), TABLE);
    EXPECT_EQ(table->GetChildCount(), 3);
    EXPECT_EQ(table->GetChild(3)->GetKind(), TABLECELL);
    // The request was made in MATH mode, yet the cells of a table hold text.
    EXPECT_EQ(table->GetChild(3)->GetMode(), MODE_TEXT);
    EXPECT_EQ(Write(*table), "\\TABLE{1,3}{b}\\VR{,,l,,,}{,,,,,}\\HR{,,,}\\CELL{}\\CELL{}\\CELL{}");

    // An explicit count of 0 must fail, although an absent one falls back to 2. The second request
    // would need 4,900,000,000 cells, a product that wraps in 32-bit arithmetic, so a check on the
    // wrapped number would not be enough.
    EXPECT_EQ(Insert(SELECT_MATRIX, {0, 2}), nullptr);
    EXPECT_EQ(Insert(SELECT_MATRIX, {70000, 70000}), nullptr);
}

TEST_F(TabularObjectTest, CellsAreNumberedInReadingOrder) {
    // Three columns and two rows. Cell a covers both rows of column 0, b covers columns 1 and 2 of
    // row 0, and the last two cells fill the rest of row 1. Numbering goes by where a cell starts,
    // row by row.
    CTabularObject* grid = ReadGrid("\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL[1,2,,,,,c,,]{a}"
                                    "\\CELL[2,1,,,,,c,,]{b}\\CELL{}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetChildCount(), 4);
    EXPECT_EQ(grid->GetCells().PeekAt(3)->GetRect(), (CCellRect{1, 1, 2, 2}));
    EXPECT_FALSE(grid->IsEmpty());
    // Children count from 1, so 0 serves as the position outside: going forward from it gives the
    // first cell, going back from it the last, and stepping past cell 4 returns to it.
    EXPECT_EQ(grid->NextChildIndex(0, true), 1);
    EXPECT_EQ(grid->NextChildIndex(4, true), 0);
    EXPECT_EQ(grid->NextChildIndex(0, false), 4);
    EXPECT_EQ(grid->GetNestingDepth(nullptr, nullptr), 1 + grid->GetChild(1)->GetNestingDepth(nullptr, nullptr));

    // A range from cell 3 to cell 4 widens over the cell that spans rows into it.
    CPositionPath from(grid, 3);
    CPositionPath to(grid, 4);
    bool spans = false;
    // Neither cell spans, so the range is exactly columns 1 and 2 of row 1. Cell 1 also reaches
    // into row 1, but at column 0, outside this rectangle, so it is not drawn in.
    EXPECT_EQ(grid->GetCellRange(&from, &to, &spans), (CCellRect{1, 1, 3, 2}));
    EXPECT_FALSE(spans);
    CPositionPath first(grid, 1);
    // Cell 1 is {0, 0, 1, 2} and cell 4 is {2, 1, 3, 2}; together they reach over the whole grid,
    // which contains the two spanning cells, and the flag reports that.
    EXPECT_EQ(grid->GetCellRange(&first, &to, &spans), (CCellRect{0, 0, 3, 2}));
    EXPECT_TRUE(spans);
    // With a null start the range has the same extent as from cell 1, and the flag pointer may be
    // null when the caller does not need it.
    EXPECT_EQ(grid->GetCellRange(nullptr, &to, nullptr), (CCellRect{0, 0, 3, 2}));
    // Written for the range between two cells: the part of the grid it covers.
    from.SetDeeper(std::make_unique<CPositionPath>(grid->GetChild(3), 0));
    to.SetDeeper(std::make_unique<CPositionPath>(grid->GetChild(4), 1));
    // The written part is a complete grid of its own: the size becomes two columns by one row, and
    // the column groups and row boundaries are cut down to match.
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
    // A refused step must leave the path where it was. If it had moved on to cell 3, this step to
    // the left would be refused too, because cell 3 starts a row.
    EXPECT_TRUE(grid->StepIntoSibling(path, 1, 0));
    EXPECT_EQ(path.GetIndex(), 1);
    EXPECT_FALSE(grid->StepIntoSibling(path, 1, 0));

    // A null path means the walk has not begun, and the first call creates it. The cells are empty
    // and hold a single caret position each, so the second call already moves on to cell 2.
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
    // With 3 columns and 0 rows there are 4 column boundaries, but the row boundary array is empty
    // instead of holding one entry. Code that reads the top boundary must therefore know that
    // there are rows.
    CTabularBox empty(nullptr, 3, 0);
    EXPECT_TRUE(empty.m_rowy.empty());
    EXPECT_TRUE(empty.m_rowDepth.empty());
    EXPECT_EQ(empty.m_colx.size(), 4u);
    empty.m_delimiters[0] = 7;
    // Resizing gives zeroed arrays, 3 boundaries and 2 depths for 2 rows, and also clears the
    // delimiter values, since those belong to the old measurement.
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
    // The clone takes over positions, outer margin, box and key, but its delimiter values are 0
    // and its validity is 0 although the source was set to 1. It must be measured before its
    // numbers count as current.
    auto clone = std::unique_ptr<CTabularBox>(dynamic_cast<CTabularBox*>(record.Clone().release()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_colx, record.m_colx);
    EXPECT_EQ(clone->m_outerHorizontal, 5);
    EXPECT_EQ(clone->m_delimiters[2], 0);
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
    // Makes the record disagree with the grid. GetOrCreateBox has to notice the wrong counts and
    // resize the existing record in place; callers holding the pointer from the first call can go
    // on using it.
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
    // Frees the original grid, so the pointer named grid is dead from here on. The comparison uses
    // the markup saved earlier, and the copy can produce it only from cells, column records and
    // rules of its own.
    m_paragraph.reset();
    EXPECT_EQ(Write(*copy), written);
}

TEST_F(TabularObjectTest, CellsReadOneByOneFollowTheLastCell) {
    CTabularObject grid(MATRIX, MATH);
    // BuildGrid takes rows first: one row of two columns, with two empty cells. The cells read
    // below are therefore numbers 3 and 4.
    ASSERT_TRUE(grid.BuildGrid(1, 2, ALIGN_CENTER, CTabularObject::VALIGN_TOP));
    const std::string markup = "\\CELL{a}\\CELL[2,1,,,,,l,,]{b}";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    EXPECT_EQ(grid.ReadNextCell(nullptr, MATH, scanner), 0);
    EXPECT_EQ(grid.ReadNextCell(nullptr, MATH, scanner), 0);
    ASSERT_EQ(grid.GetChildCount(), 4);
    // After the last column the next row starts; otherwise one column on, whatever the markup's spans.
    EXPECT_EQ(grid.GetCells().PeekAt(3)->GetRect(), (CCellRect{0, 1, 1, 2}));
    // The markup asks for two columns, but the cell takes one position. Its alignment is still
    // used, as the next check shows.
    EXPECT_EQ(grid.GetCells().PeekAt(4)->GetRect(), (CCellRect{1, 1, 2, 2}));
    EXPECT_EQ(grid.GetCells().PeekAt(4)->GetAlignment(), ALIGN_LEFT);
    EXPECT_EQ(Write(*grid.GetChild(3)), "a");
}

using TabularMarkupTest = TabularFixture;

const char* const MATRIX_2X2 = "\\MATRIX[p]{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{}\\CELL{}\\CELL{}\\CELL{}";

// Reading followed by writing has to give the same text, so the samples are in the form the writer
// produces: column records already agree with their cells, and cells without settings of their own
// have no bracket.
TEST_F(TabularMarkupTest, MarkupOfGridsReadsBackUnchanged) {
    const char* const bodies[] = {
        MATRIX_2X2,
        "\\MATRIX[b]{3,2}{t}\\VR{,,l,,,}{1,,c,,,}{,,r,,,}{2,,,,,}\\HR{\\hline,\\cline{2-3},\\hline\\hline}"
        "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}",
        // Spans: across two columns, down two rows, and a cell after a span in its row.
        "\\MATRIX{3,2}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL[2,1,,,,,c,,]{x}\\CELL[1,2,,,,,c,,]{y}"
        "\\CELL{z}\\CELL{w}",
        "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL[1,2,,,,,c,,]{a}\\CELL{b}\\CELL{c}",
        // Cells with their own alignment, a letter of another kind, a pass-through text and a width.
        "\\MATRIX{1,2}{b}\\VR{,,c,,,}{,,,,,}\\HR{*[3pt]\\hline,,}\\CELL{1}\\CELL[1,1,,,,,r,,]{2}",
        "\\MATRIX{1,2}{c}\\VR{,,X,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL[1,1,,,,,Y,{>},]{2}",
        "\\MATRIX[v]{1,2}{c}\\VR{,,,b{2cm},,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL[1,1,,,,,c,,]{b}",
    };
    for (const char* body : bodies) {
        // The same grid is read in two settings, inside dollar signs in a text paragraph and bare
        // in a math one, because the surrounding mode must not change what is written.
        const std::string math = std::string("$") + body + "$";
        EXPECT_EQ(RoundTrip(math, MODE_TEXT), math);
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
    // Tables are read in text mode only. The second one holds a matrix within inline math in a
    // cell, so the reader has to find the end of the inner grid before it goes on with the outer
    // cell.
    const char* const tables[] = {
        "\\TABLE{2,1}{c}[t]\\VR{1,,l,,,}{1,,,p{2cm},,}{1,,,,,}\\HR{\\hline,\\hline}\\CELL{Name}\\CELL{Text}",
        "\\TABLE{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{}\\CELL{x $\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}"
        "\\CELL{y}$ z}",
    };
    for (const char* table : tables)
        EXPECT_EQ(RoundTrip(table, MODE_TEXT), table);
}

TEST_F(TabularMarkupTest, ColumnsTakeTheValuesOfTheirCellsBeforeWriting) {
    // A column's records follow its single cells: the first cell's alignment and width, the fewest rules.
    const struct {
        // The cell bracket has nine fields: columns and rows spanned, then in third place the
        // rules at the left, in seventh the alignment letter, in eighth a pass-through text and in
        // ninth a width.
        const char* body;
        // In the first case column 2 takes the letter X but not the text {>}, so that cell keeps
        // its bracket. In the second a width replaces the alignment in the column record. In the
        // third a cell asks for 3 rules while its column is written with 2, so the 3 stays in the
        // cell.
        const char* written;
    } cases[] = {
        {"\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,r,,]{1}\\CELL[1,1,,,,,X,{>},]{2}",
         "\\MATRIX{2,1}{c}\\VR{,,r,,,}{,,X,,,}{,,,,,}\\HR{,}\\CELL{1}\\CELL[1,1,,,,,X,{>},]{2}"},
        {"\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,c,,b{2cm}]{a}",
         "\\MATRIX{1,1}{c}\\VR{,,,b{2cm},,}{,,,,,}\\HR{,}\\CELL{a}"},
        {"\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,1,,,,c,,]{a}\\CELL[1,1,3,,,,c,,]{b}",
         "\\MATRIX{2,1}{c}\\VR{1,,c,,,}{2,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL[1,1,3,,,,c,,]{b}"},
        // A column without single cells keeps its records.
        {"\\MATRIX{2,1}{c}\\VR{,,l,,,}{1,,r,,,}{,,,,,}\\HR{,}\\CELL[2,1,,,,,c,,]{ab}",
         "\\MATRIX{2,1}{c}\\VR{,,l,,,}{1,,r,,,}{,,,,,}\\HR{,}\\CELL[2,1,,,,,c,,]{ab}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTrip(c.body, MATH), c.written);
        // What was written must be a fixed point. If columns and cells traded values again on the
        // next pass, a document would change each time it was saved.
        EXPECT_EQ(RoundTrip(c.written, MATH), c.written);
    }
}

TEST_F(TabularMarkupTest, AMatrixReadsItsGridDelimitersAndAlignment) {
    const std::string body = "\\MATRIX[b]{3,2}{t}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
                             "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}";
    // ReadGrid returns a pointer into m_paragraph, which keeps ownership. The grid is the whole
    // content of that paragraph, so writing the paragraph gives exactly the body.
    CTabularObject* grid = ReadGrid(body);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetKind(), MATRIX);
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->GetColumns(), 3);
    // The letter b maps to kind 2, as p maps to 1. A matrix with delimiters reports atom class 10,
    // and one without reports 0.
    EXPECT_EQ(grid->GetDelimiterKind(), 2);
    EXPECT_EQ(grid->GetVerticalAlignment(), CTabularObject::VALIGN_TOP);
    EXPECT_EQ(grid->GetChildCount(), 6);
    EXPECT_EQ(grid->GetAtomClass(0), 10);
    EXPECT_EQ(grid->GetChild(4)->GetKind(), ENTRY);
    EXPECT_EQ(Write(*m_paragraph), body);
    // A copy writes the same markup.
    EXPECT_EQ(Write(*grid->Clone(nullptr)), body);
}

TEST_F(TabularMarkupTest, DelimiterLettersOutsideTheEightLeaveNone) {
    CTabularObject* grid = ReadGrid("\\MATRIX[q]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{}");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDelimiterKind(), 0);
    EXPECT_EQ(grid->GetAtomClass(0), 0);
    // Kind 1 is written as the letter p. The later call with 42 is out of range and is ignored, so
    // the p stays instead of being reset to no delimiter.
    grid->SetDelimiterKind(1);
    EXPECT_EQ(Write(*grid), "\\MATRIX[p]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{}");
    grid->SetDelimiterKind(42);
    EXPECT_EQ(Write(*grid), "\\MATRIX[p]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{}");
}

TEST_F(TabularMarkupTest, CellsTakeTheirColumnsSettingsAndKeepTheirOwn) {
    // Column 1 is l and its cell also says l, so nothing is marked as the cell's own. Column 2 is
    // r but its cell says c, which sets the alignment flag. On writing, column 2 becomes c and
    // both brackets disappear.
    CTabularObject* grid = ReadGrid("\\MATRIX{2,1}{c}\\VR{,,l,,,}{,,r,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,l,,]{a}"
                                    "\\CELL[1,1,,,,,c,,]{b}");
    ASSERT_NE(grid, nullptr);
    CGridCell* first = grid->GetCells().GetAt(1);
    CGridCell* second = grid->GetCells().GetAt(2);
    // The first cell's values are all its column's: written without a bracket.
    EXPECT_EQ(first->GetFlags(), 0);
    EXPECT_EQ(first->GetAlignment(), ALIGN_LEFT);
    EXPECT_EQ(second->GetFlags(), CGridCell::FLAG_ALIGNMENT);
    EXPECT_EQ(second->GetAlignment(), ALIGN_CENTER);
    EXPECT_EQ(Write(*grid), "\\MATRIX{2,1}{c}\\VR{,,l,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}");
}

// Grids whose markup does not fit them are corrected on reading, with a message, so that every position of the
// grid is covered by exactly one cell and every rule lies within the columns.
class TabularCorrectionTest : public TabularFixture {
protected:
    // Connects the parts before a grid is read: the text for the message number, the service on
    // the document, and the paragraph as the place the grids are read for. Corrections are
    // reported by way of that paragraph's document.
    void SetUp() override {
        m_module.SetString(MSG_TABULAR_CORRECTED, "corrected");
        m_document.m_messages = &m_messages;
        m_readIn = &m_paragraphOwner;
    }

    // Counts how often each position is covered, with rectangles exclusive at right and bottom. In
    // a 2 by 2 grid the cell {1, 0, 2, 2} raises entries 1 and 3. The result must be 1 throughout:
    // 0 would be a gap, 2 an overlap.
    static void ExpectCoveredOnce(CTabularObject& grid) {
        std::vector<int> covered(static_cast<size_t>(grid.GetRows() * grid.GetColumns()));
        CCellList::Node* iterator = nullptr;
        while (const CGridCell* cell = grid.GetCells().Next(iterator)) {
            const CCellRect rect = cell->GetRect();
            // The bounds are asserted before counting because the rectangle is used to index the
            // vector. A fatal failure returns from this helper only; the calling test goes on.
            ASSERT_LE(rect.right, grid.GetColumns());
            ASSERT_LE(rect.bottom, grid.GetRows());
            ASSERT_LT(rect.left, rect.right);
            ASSERT_LT(rect.top, rect.bottom);
            for (int r = rect.top; r < rect.bottom; ++r) {
                for (int c = rect.left; c < rect.right; ++c)
                    ++covered[static_cast<size_t>(r * grid.GetColumns() + c)];
            }
        }
        for (int n : covered)
            EXPECT_EQ(n, 1);
    }

    // The service below is given the addresses of the module and the presenter, so both are
    // declared before it. The paragraph at the end needs the document in the same way.
    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    // The paragraph the grids are read for, of a document with the test's message service.
    CRecordingOwner m_document;
    // Has no parent and belongs to m_document, through which the message service is reached.
    CTestTexParagraph m_paragraphOwner{nullptr, &m_document};
};

TEST_F(TabularCorrectionTest, SpansAndMissingCellsAreFittedToTheGrid) {
    const struct {
        const char* body;
        const char* written;
    } cases[] = {
        // A span of 0 counts as 1.
        {"\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL[0,0,,,,,c,,]{a}\\CELL{b}",
         "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}"},
        // Spans past the grid end at its edge.
        {"\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL[5,9,,,,,c,,]{b}\\CELL{c}",
         "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL[1,2,,,,,c,,]{b}\\CELL{c}"},
        // A span over a position that a cell above already covers stops before it.
        {"\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL[1,2,,,,,c,,]{b}\\CELL[2,1,,,,,c,,]{c}",
         "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL[1,2,,,,,c,,]{b}\\CELL{c}"},
        // Positions no cell reached get empty cells.
        {"\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}",
         "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{}\\CELL{}\\CELL{}"},
        // A rule over columns that do not exist is cut to the grid, or dropped when none of them exist.
        {"\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{\\cline{2-7}\\cline{0-0},\\cline{5-6}}\\CELL{a}\\CELL{b}",
         "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{\\cline{2-2},}\\CELL{a}\\CELL{b}"},
    };
    for (const auto& c : cases) {
        // Messages are counted per case, so the list is emptied first. The last case has three
        // rules to fit or drop and still shows a single message: one per grid, not one per
        // correction.
        m_presenter.m_shown.clear();
        CTabularObject* grid = ReadGrid(c.body);
        ASSERT_NE(grid, nullptr);
        // Checked apart from the markup, because text that looks right does not show that the
        // stored rectangles fit. In the third case b covers column 1 of both rows, so c, asking
        // for two columns in row 1, must end after column 0.
        ExpectCoveredOnce(*grid);
        EXPECT_EQ(Write(*m_paragraph), c.written);
        ASSERT_EQ(m_presenter.m_shown.size(), 1u) << c.body;
        EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "corrected");
    }
}

TEST_F(TabularCorrectionTest, AGridThatFitsShowsNoMessage) {
    Read(MATRIX_2X2, MATH);
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(TabularCorrectionTest, CellsBeyondTheGridAreLeftToTheParagraph) {
    // The grid has one position and a takes it. Reading stops there, and the content of the second
    // cell goes into the paragraph after the grid, without its CELL wrapper. This still counts as
    // a correction and is reported once.
    CTabularObject* grid = ReadGrid("\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetChildCount(), 1);
    // The extra cell's content is not lost.
    EXPECT_EQ(Write(*m_paragraph), "\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}b");
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
}

TEST_F(TabularMarkupTest, MalformedGridsAreKeptAsTheyWereWritten) {
    // Cases that are not corrected: zero columns, no VR and HR groups, a keyword among the rules
    // that is not a rule, 90,000 cells with a single column group, and a cell whose brace is not
    // closed.
    const char* const bodies[] = {
        "\\MATRIX{0,2}{c}\\VR{,,c,,,}\\HR{,}\\CELL{a}",
        "\\MATRIX{2,2}{c}\\CELL{a}",
        "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{\\frac,}\\CELL{a}\\CELL{b}",
        "\\MATRIX{300,300}{c}\\VR{,,,,,}\\HR{}",
        "\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a",
    };
    for (const char* body : bodies) {
        auto paragraph = Read(body, MATH);
        // The object still has the kind MATRIX, but it is not a grid object, so FirstGrid finds
        // none. It keeps its source text and writes it back character for character; code that
        // sees this kind must not assume a grid.
        EXPECT_EQ(paragraph->GetChild(1)->GetKind(), MATRIX);
        EXPECT_EQ(FirstGrid(*paragraph), nullptr) << body;
        EXPECT_EQ(Write(*paragraph), body);
    }
}

// Grids laid out on the test device at 10pt: cell margins are half of "m"'s width (833) and of "x"'s height (431),
// the outer margins half the width of "i" (139) and half the depth of "y" (102), and a cell holds at least the
// strut of 8.5pt above and 3.5pt below the baseline.
class TabularLayoutTest : public StructureFixture {
protected:
    // SIDE and END are 833 / 2 and 431 / 2 rounded down. Lengths are in hundredths of a point, as
    // the strut shows: 8.5pt is 850.
    static constexpr int32_t SIDE = 416;
    static constexpr int32_t END = 215;
    static constexpr int32_t OUTER_H = 139;
    static constexpr int32_t OUTER_V = 102;
    static constexpr int32_t STRUT_H = 850;
    static constexpr int32_t STRUT_D = 350;

    // A matrix of the given cells (row by row), delimiter bracket and vertical alignment letter.
    CMatrix* Grid(int rows, int columns, const std::string& cells, const std::string& bracket = "", char valign = 'c') {
        // Builds one VR group per column plus the closing one, and one comma per row for rows + 1
        // empty boundaries. Grid(2, 3, ...) thus gives four groups and two commas. The arguments
        // are rows first, while the markup needs columns first.
        std::string vr;
        for (int c = 0; c <= columns; ++c)
            vr += c < columns ? "{,,c,,,}" : "{,,,,,}";
        std::string hr(static_cast<size_t>(rows), ',');
        const std::string body = "\\MATRIX" + bracket + "{" + std::to_string(columns) + "," + std::to_string(rows) +
                                 "}{" + valign + "}\\VR" + vr + "\\HR{" + hr + "}" + cells;
        // The pointer refers to an object owned by m_paragraph. Moving that owner into m_kept
        // leaves the object where it is, so the pointer stays good when the next grid is read;
        // m_paragraph is empty afterwards.
        CMatrix* grid = ReadFirst<CMatrix>(body);
        // Earlier grids of the test stay alive.
        m_kept.push_back(std::move(m_paragraph));
        return grid;
    }
    // Owns the paragraphs of grids made earlier in a test, so that two grids can be compared.
    std::vector<std::unique_ptr<CObjectList>> m_kept;
    // Needs a layout record for KEY, so the grid has to be measured first.
    CTabularBox& Record(CTabularObject& grid) { return *grid.FindLayout(KEY); }
    // Row boundaries run from the top down with falling values, because y grows upwards. The upper
    // boundary minus the lower one is therefore the positive row height. Rows count from 0 here,
    // while columns in the next helper count from 1.
    int32_t RowTotal(CTabularObject& grid, int i) { return Record(grid).m_rowy[i] - Record(grid).m_rowy[i + 1]; }
    int32_t Column(CTabularObject& grid, int k) { return grid.GetColumnWidth(KEY, k); }
};

TEST_F(TabularLayoutTest, AnEmptyGridIsStrutsAndMargins) {
    CMatrix* grid = Grid(2, 2, "\\CELL{}\\CELL{}\\CELL{}\\CELL{}");
    ASSERT_NE(grid, nullptr);
    const CBox box = Measure(*grid, TEXT_MATH);
    // An empty cell content is the empty slot of a list (as wide as a digit, lower than the strut).
    CBox slot;
    // The width of an empty slot is taken from the device instead of being written as a number, so
    // the expected cell width follows the test font.
    m_device.GetStrutBox(slot, KEY, CTestOutputDevice::MakeFont(2, 10), 0);
    const int32_t cellWidth = slot.width + 2 * SIDE;
    // 850 + 350 + 2 * 215 = 1630 for a row. The slot is lower than the strut, so the strut decides
    // the height.
    const int32_t rowTotal = STRUT_H + STRUT_D + 2 * END;
    const CTabularBox& record = Record(*grid);
    EXPECT_EQ(record.m_cellMargins.left, SIDE);
    EXPECT_EQ(record.m_cellMargins.top, END);
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(Column(*grid, k), cellWidth);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RowTotal(*grid, i), rowTotal);
        // A row's depth includes the margin below it: 350 + 215 = 565.
        EXPECT_EQ(record.m_rowDepth[static_cast<size_t>(i)], STRUT_D + END);
    }
    EXPECT_EQ(box.width, 2 * cellWidth + 2 * OUTER_H);
    // Centred on the axis: half the total above the axis.
    const int32_t total = 2 * rowTotal + 2 * OUTER_V;
    // Two rows and the outer margins make 2 * 1630 + 2 * 102 = 3464. Half of that, 1732, plus the
    // axis height from font parameter 12 lies above the baseline, and the rest is depth.
    EXPECT_EQ(box.height + box.depth, total);
    EXPECT_EQ(box.height, total / 2 + Param(12));
}

TEST_F(TabularLayoutTest, ASpanningCellWidensOnlyTheLastColumnItCovers) {
    // The wide cell fills row 0 and needs more room than the columns of a and b give. The missing
    // width goes to column 2 alone.
    CMatrix* grid = Grid(2, 2, "\\CELL[2,1,,,,,c,,]{wwwwwwwwww}\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const int32_t a = Column(*grid, 1);
    const int32_t b = Column(*grid, 2);
    // The same second row on its own gives the natural column widths. Column 1 must match it,
    // while column 2 must be wider.
    CMatrix* narrow = Grid(1, 2, "\\CELL{a}\\CELL{b}");
    Measure(*narrow, TEXT_MATH);
    EXPECT_EQ(a, Column(*narrow, 1));
    EXPECT_GT(b, Column(*narrow, 2));
    const CBox span = grid->GetCellContent(1, false)->GetCachedBox(KEY);
    // The two columns together hold the spanning content and one pair of side margins, 2 * 416,
    // not a pair for each column covered.
    EXPECT_EQ(a + b, span.width + 2 * SIDE);
}

TEST_F(TabularLayoutTest, ARowSpanningCellEnlargesOnlyItsLastRow) {
    // The cell covers rows 0 and 1 of column 0 and holds four inner rows, more than two plain rows
    // can take. The four cells after it fill column 1 of those rows and then row 2.
    const std::string tall = "\\CELL[1,2,,,,,c,,]{\\MATRIX{1,4}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,,,}"
                             "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}}";
    CMatrix* grid = Grid(3, 2, tall + "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const int32_t plain = STRUT_H + STRUT_D + 2 * END;
    EXPECT_EQ(RowTotal(*grid, 0), plain);
    // Row 1, the last row covered, takes up the whole excess. Rows 0 and 2 keep the plain height
    // of 1630.
    EXPECT_GT(RowTotal(*grid, 1), plain);
    EXPECT_EQ(RowTotal(*grid, 2), plain);
}

TEST_F(TabularLayoutTest, OnlyDelimiterKindsOneToSixDrawDelimiters) {
    const struct {
        const char* bracket;
        bool drawn;
    } cases[] = {{"", false}, {"[p]", true}, {"[b]", true}, {"[V]", true}, {"[s]", false}, {"[m]", false}};
    for (const auto& c : cases) {
        CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}", c.bracket, 't');
        ASSERT_NE(grid, nullptr);
        const CBox box = Measure(*grid, TEXT_MATH);
        int texts = 0;
        for (const CDrawCall& call : Draw(*grid))
            texts += call.kind == CDrawCall::TEXT ? 1 : 0;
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
        // The markup letter chooses the row whose baseline becomes that of the grid, the first for
        // t and the last for b. 2 - row is then the opposite end, which must lie off the baseline.
        const int row = letter == 't' ? 0 : 2;
        EXPECT_EQ(grid->GetRowBaseline(KEY, row), 0) << letter;
        EXPECT_NE(grid->GetRowBaseline(KEY, 2 - row), 0) << letter;
    }
}

TEST_F(TabularLayoutTest, GuidesAreLeftOutWhenTheViewHidesThem) {
    CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    // Guides and rules are both lines and differ in the pen style: 1 for guides, 0 for rules.
    auto lines = [&](int style) {
        int n = 0;
        for (const CDrawCall& call : Draw(*grid))
            n += call.kind == CDrawCall::LINE_TO && call.mode == style ? 1 : 0;
        return n;
    };
    // Every cell's left edge, the last column's right edges and every row boundary.
    EXPECT_EQ(lines(1), 4 + 2 + 3);
    // With display flags 2 the guides are left out. The grid has no rules of its own, so no line
    // of either style may remain.
    m_device.m_displayFlags = 2;
    EXPECT_EQ(lines(1), 0);
    EXPECT_EQ(lines(0), 0);
}

TEST_F(TabularLayoutTest, RulesAreDrawnAtTheirBoundaries) {
    // One rule at the left, none between the columns, one at the right, and a full rule above the
    // row but none below it.
    CMatrix* grid = ReadFirst<CMatrix>("\\MATRIX{2,1}{c}\\VR{1,,c,,,}{,,c,,,}{1,,,,,}\\HR{\\hline,}"
                                       "\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    // Hides the guides, so that the lines collected below come from the rules alone.
    m_device.m_displayFlags = 2;
    std::vector<DevicePoint> ends;
    for (const CDrawCall& call : Draw(*grid)) {
        if (call.kind == CDrawCall::LINE_TO)
            ends.push_back(call.position);
    }
    // The left and right outer rules and the rule above the row.
    ASSERT_EQ(ends.size(), 3u);
    const CTabularBox& record = Record(*grid);
    // Vertical rules come first, from left to right, then the horizontal one. Boundary heights
    // count from the bottom of the box, so subtracting the depth turns them into heights above the
    // baseline.
    EXPECT_EQ(ends[0].x, record.m_colx[0]);
    EXPECT_EQ(ends[1].x, record.m_colx[2]);
    EXPECT_EQ(ends[2].y, record.m_rowy[0] - grid->GetCachedBox(KEY).depth);
}

TEST_F(TabularLayoutTest, PointsFindTheirCells) {
    // Cell 1 fills row 0 across both columns, so the two upper positions must give the same cell.
    // The lower ones are cells 2 and 3.
    CMatrix* grid = Grid(2, 2, "\\CELL[2,1,,,,,c,,]{ab}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    const CTabularBox& record = Record(*grid);
    const int32_t depth = grid->GetCachedBox(KEY).depth;
    auto at = [&](int column, int row, bool& margin) {
        // The middle of the grid position, in coordinates from the object's baseline.
        const int32_t x = (record.m_colx[column] + record.m_colx[column + 1]) / 2;
        // Stored row boundaries are measured from the bottom of the box, while points count from
        // the baseline; the depth is the distance between the two.
        const int32_t y = (record.m_rowy[row] + record.m_rowy[row + 1]) / 2 - depth;
        return grid->FindCellAtPoint({x, y}, m_state, &margin);
    };
    // Starts as true, so the check for false proves that the call sets the flag.
    bool margin = true;
    EXPECT_EQ(at(0, 0, margin), 1);
    EXPECT_FALSE(margin);
    EXPECT_EQ(at(1, 0, margin), 1);
    EXPECT_EQ(at(0, 1, margin), 2);
    EXPECT_EQ(at(1, 1, margin), 3);
    // Just inside the left edge of cell 3 lies in its margin; outside the columns there is no cell.
    EXPECT_EQ(grid->FindCellAtPoint({record.m_colx[1] + 1, record.m_rowy[2] + 300 - depth}, m_state, &margin), 3);
    // The point is 1 unit inside the left edge, within the side margin of 416. It is 300 above the
    // bottom edge, beyond the end margin of 215, so the side alone makes it a margin hit. The cell
    // is found all the same.
    EXPECT_TRUE(margin);
    EXPECT_EQ(grid->FindCellAtPoint({record.m_colx[0] - 1, 0}, m_state, &margin), 0);
    std::unique_ptr<CPositionPath> hit =
        grid->HitTestPoint({record.m_colx[2] - SIDE, (record.m_rowy[1] + record.m_rowy[2]) / 2 - depth}, m_state);
    // The point lies where the content of cell 3 ends, at the right margin. The path must go on
    // into the content, because a caret needs a place inside the cell.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 3);
    ASSERT_NE(hit->GetDeeper(), nullptr);
}

TEST_F(TabularLayoutTest, TheCaretMovesBetweenRowsAtTheSameColumn) {
    CMatrix* grid = Grid(2, 2, "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}");
    ASSERT_NE(grid, nullptr);
    Measure(*grid, TEXT_MATH);
    CPositionPath path(grid, 2);
    path.SetDeeper(grid->GetCellContent(2, false)->MakeEdgePath(2));
    // Code 31 moves down and 30 moves up. From cell 2 the move goes to cell 4, in the same column
    // of the next row. In the last row the call returns 0 and leaves the path alone, which is why
    // the move up then starts from cell 4.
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
    // Column positions count from the inner side of the left delimiter, so its width has to be
    // added to get a distance from the start of the object.
    const int32_t x0 = record.m_delimiters[0];
    m_device.m_draws.clear();
    DevicePoint position;
    // 10 units into the third column. The left delimiter and the first two columns lie wholly
    // before that point and must not be drawn.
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
    // The skipped distance has been used up, and the position has still advanced over the full
    // width, so what follows the grid on the line starts in the right place.
    EXPECT_EQ(skip, 0);
    EXPECT_EQ(position.x, box.width);
}

TEST_F(TabularLayoutTest, AWidenedColumnMovesTheColumnsAfterIt) {
    CMatrix* grid = Grid(1, 3, "\\CELL{a}\\CELL{b}\\CELL{c}");
    ASSERT_NE(grid, nullptr);
    const CBox box = Measure(*grid, TEXT_MATH);
    // A copy, since WidenColumn changes the record itself. The reference taken afterwards shows
    // the new values.
    const std::vector<int32_t> before = Record(*grid).m_colx;
    // Columns count from 1, so column 2 lies between boundaries 1 and 2. Boundaries 2 and 3 move
    // by 300 and the box grows by the same amount, without measuring again.
    grid->WidenColumn(KEY, 2, Column(*grid, 2) + 300);
    const std::vector<int32_t>& after = Record(*grid).m_colx;
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2] + 300);
    EXPECT_EQ(after[3], before[3] + 300);
    EXPECT_EQ(grid->GetCachedBox(KEY).width, box.width + 300);
}

TEST_F(TabularLayoutTest, AStackHasNoRulesGuidesOrOuterMargins) {
    // A stack of scripts uses the same layout record as a matrix, but is made here without markup
    // and measured in script style.
    CMultiScript stack(ML_SUB, nullptr, nullptr, SCRIPT_MATH);
    const CBox box = Measure(stack, SCRIPT_MATH);
    const CTabularBox& record = Record(stack);
    EXPECT_EQ(record.m_outerHorizontal, 0);
    EXPECT_EQ(record.m_outerVertical, 0);
    EXPECT_EQ(record.m_cellMargins.left, 0);
    EXPECT_GT(record.m_cellMargins.top, 0);
    // Aligned at its top line: the baseline is the first line's.
    EXPECT_EQ(stack.GetRowBaseline(KEY, 0), 0);
    EXPECT_GT(box.depth, box.height);
    // The display flags are left as they were, the setting in which a matrix draws its guides, so
    // the missing lines are due to the stack itself.
    for (const CDrawCall& call : Draw(stack))
        EXPECT_NE(call.kind, CDrawCall::LINE_TO);
}

using Chain = CRowRuleTable::Chain;

// Uses the stored length, so the buffer needs no terminating zero.
std::string Text(const CByteBuffer& out) {
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

class RuleSpecsTest : public ::testing::Test {
protected:
    // The column groups that follow "\VR" in the markup, read for `count` columns and written back.
    CColumnSpecArray ReadColumns(const std::string& markup, int count) {
        // Starts with no alignment, so the alignments a test finds afterwards were read from the
        // markup.
        CColumnSpecArray specs(count, ALIGN_NONE);
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        // Read expects the scanner to stand after the VR keyword, so that token is taken first.
        EXPECT_EQ(scanner.NextToken(), TOKEN_KEYWORD);
        EXPECT_EQ(specs.Read(scanner), 0);
        return specs;
    }
    std::string WriteColumns(CColumnSpecArray& specs) {
        CByteBuffer out;
        // The range covers the columns; the closing group for the right edge is written after
        // them.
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
        CRowRuleTable rules(rows);
        std::string text;
        // Segments go through the markup reader, which fits them to 9 columns, so they must lie
        // within 1 to 9. The third member of a segment is not used: the reader decides itself what
        // is a full rule, and 1-9 becomes one.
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

    // The fields are rule count, text before the column, alignment letter, width and two more. The
    // second column has a width instead of an alignment. The closing group holds the rules at the
    // right edge.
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
    // Two columns have three records, 0 to 2, counting the closing one. The next index gives null.
    EXPECT_EQ(rules.GetRecord(3), nullptr);
}

TEST_F(RuleSpecsTest, ColumnRecordsInsertAndDelete) {
    CColumnSpecArray specs(2, ALIGN_CENTER);
    specs.SetRuleCount(1, 2);
    // A column has either a width or an alignment: setting the width clears the centring.
    specs.SetWidth(0, WIDTH_P, "p{1cm}");
    EXPECT_EQ(specs.GetAlignment(0), ALIGN_NONE);
    // Puts two records before record 1. They take over its rule count of 2 and get the new
    // alignment together with its letter, while the old record moves to index 3.
    specs.InsertOrDelete(1, 2, ALIGN_RIGHT);
    ASSERT_EQ(specs.GetCount(), 4);
    EXPECT_EQ(specs.GetRuleCount(1), 2);
    EXPECT_EQ(specs.GetRuleCount(2), 2);
    EXPECT_EQ(specs.GetAlignment(2), ALIGN_RIGHT);
    EXPECT_EQ(specs.GetRecord(2)->alignmentLetter, 'r');
    EXPECT_EQ(specs.GetRuleCount(3), 2);
    // Removes records 0 to 2, so the record that was at index 3 before is now the first, with its
    // 2 rules.
    specs.InsertOrDelete(0, -3, ALIGN_NONE);
    ASSERT_EQ(specs.GetCount(), 1);
    EXPECT_EQ(specs.GetRuleCount(0), 2);
    CColumnSpecArray copy(specs);
    EXPECT_EQ(WriteColumns(copy), WriteColumns(specs));
}

TEST_F(RuleSpecsTest, RowGroupReadsSegmentsSpacingAndMarkers) {
    CRowRuleTable rules(2);
    const std::string text = "\\hline\\hline, *[3pt] \\cline{1 - 2}\\cline{1-3},";
    bool corrected = false;
    // The text has three entries for the boundaries of two rows. Blanks are accepted, also inside
    // a column range, but are not written back.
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

    // A keyword that is not a rule makes Read return 47 instead of 0.
    const std::string other = "\\frac{1}{2}";
    EXPECT_EQ(CRowRuleTable(1).Read(other.data(), static_cast<uint32_t>(other.size()), 3, &m_catalog.Get(), corrected),
              47);
}

TEST_F(RuleSpecsTest, SegmentsOutsideTheColumnsAreFittedOrDropped) {
    CRowRuleTable rules(1);
    const std::string text = "\\cline{0-2}\\cline{3-9}\\cline{5-6}\\cline{3-1},\\cline{2-2},\\hline";
    bool corrected = false;
    rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected);
    EXPECT_TRUE(corrected);
    // 0-2 becomes 1-2 and 3-9 becomes 3-3. 5-6 lies wholly beyond column 3, and 3-1 runs
    // backwards; both are dropped.
    EXPECT_EQ(rules.GetChain(0), (Chain{{1, 2, false}, {3, 3, false}}));
    // Entries after the last boundary are ignored.
    EXPECT_EQ(rules.GetChain(1), (Chain{{2, 2, false}}));
}

TEST_F(RuleSpecsTest, RuleSpacingCountsFullRulesFollowedByAnother) {
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &device);
    const int32_t s = state.GetOutputDevice()->GetFontParam13Twice(state.GetView(), state.GetCurrentFont());
    // With a spacing of 0 the multiples compared below would all be equal and the test would show
    // nothing.
    ASSERT_GT(s, 0);
    CRowRuleTable rules(3);
    const std::string text = "\\hline\\hline\\hline,\\hline\\cline{1-2},\\hline";
    bool corrected = false;
    rules.Read(text.data(), static_cast<uint32_t>(text.size()), 3, &m_catalog.Get(), corrected);
    // Of three full rules two have another after them, hence 2 * s. A full rule before a partial
    // one counts once, a single rule not at all, and the empty last boundary gives 0.
    EXPECT_EQ(rules.RuleSpacing(0, state), 2 * s);
    EXPECT_EQ(rules.RuleSpacing(1, state), s);
    EXPECT_EQ(rules.RuleSpacing(2, state), 0);
    EXPECT_EQ(rules.RuleSpacing(3, state), 0);
}

TEST_F(RuleSpecsTest, ColumnShiftsGrowMoveAndCutSegments) {
    CRowRuleTable inserted = WithChain({{1, 1}, {2, 3}});
    // Inserts one column after column 1. The segment that ends at column 1 and the one that starts
    // right after it both grow over the new column. Segments further right, as in the next case,
    // only move.
    inserted.ShiftColumns(1, 1);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{1, 2}, {2, 4}}));
    CRowRuleTable moved = WithChain({{3, 4}});
    moved.ShiftColumns(1, 2);
    EXPECT_EQ(moved.GetChain(0), (Chain{{5, 6}}));
    CRowRuleTable removed = WithChain({{1, 4}, {3, 4}, {2, 3}, {5, 6}});
    // Removes columns 2 and 3. 1-4 shrinks to 1-2, 3-4 keeps its old column 4 as 2-2, 2-3
    // disappears, and 5-6 moves to 3-4.
    removed.ShiftColumns(1, -2);
    EXPECT_EQ(removed.GetChain(0), (Chain{{1, 2}, {2, 2}, {3, 4}}));
}

TEST_F(RuleSpecsTest, ClearRangeSplitsTrimsAndKeeps) {
    CRowRuleTable split(1);
    split.AddRules(0, 1, 3, 3, 1, true, nullptr);
    // Clearing the middle column leaves two pieces. Neither reaches over all three columns any
    // more, so they are no longer full rules.
    split.ClearRange(0, 2, 2, 0, 3);
    EXPECT_EQ(split.GetChain(0), (Chain{{1, 1, false}, {3, 3, false}}));

    CRowRuleTable trimmed = WithChain({{1, 2}, {2, 5}, {2, 3}, {6, 7}});
    // Clears columns 2 to 4: 1-2 loses its end, 2-5 keeps column 5, 2-3 disappears, and 6-7 is not
    // touched.
    trimmed.ClearRange(0, 2, 4, 0, 9);
    EXPECT_EQ(trimmed.GetChain(0), (Chain{{1, 1}, {5, 5}, {6, 7}}));
    // Kept segments stretch to the cleared range instead.
    CRowRuleTable kept = WithChain({{1, 2}, {3, 5}, {1, 9}});
    // Here the first two segments that meet the range are kept: 1-2 stretches to 1-4 and 3-5 to
    // 2-5. The third is beyond the count and is split into 1-1 and 5-9.
    kept.ClearRange(0, 2, 4, 2, 9);
    EXPECT_EQ(kept.GetChain(0), (Chain{{1, 4}, {2, 5}, {1, 1}, {5, 9}}));
}

TEST_F(RuleSpecsTest, AddRulesExtendsMergesAndInserts) {
    CRowRuleTable extended = WithChain({{1, 1}});
    // Asks for one rule over columns 2 to 3 of 3. It joins the neighbour at column 1, and because
    // the result reaches over every column it becomes a full rule.
    extended.AddRules(0, 2, 3, 3, 1, false, nullptr);
    EXPECT_EQ(extended.GetChain(0), (Chain{{1, 3, true}}));
    CRowRuleTable merged = WithChain({{1, 1}, {4, 5}});
    // The new rule closes the gap between 1-1 and 4-5, so the three pieces become a single
    // segment.
    merged.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(merged.GetChain(0), (Chain{{1, 5}}));
    CRowRuleTable before = WithChain({{4, 5}});
    before.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(before.GetChain(0), (Chain{{2, 5}}));
    CRowRuleTable inserted = WithChain({{7, 8}});
    inserted.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{2, 3}, {7, 8}}));
    // Rules already there count; full ones go before the partial ones.
    inserted.AddRules(0, 2, 3, 9, 1, false, nullptr);
    EXPECT_EQ(inserted.GetChain(0).size(), 2u);
    // Three rules are wanted and two segments are there, so one full rule is added, not three.
    inserted.AddRules(0, 1, 9, 9, 3, true, nullptr);
    EXPECT_EQ(inserted.GetChain(0), (Chain{{1, 9, true}, {2, 3}, {7, 8}}));
    const CDimension spacing(UNIT_PT, 2 * 65536, DIMENSION_ABSOLUTE);
    // A count of 0 adds no rule and changes the spacing alone; a null spacing then removes it. 2 *
    // 65536 is 2pt in units of 1/65536 point.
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
    // Boundary 1 keeps its marker, and the two new boundaries after it copy the partial rule
    // without the marker. The rule below the last row moves down with its spacing.
    rules.InsertOrDeleteRows(1, 2);
    ASSERT_EQ(rules.GetCount(), 4);
    EXPECT_EQ(WriteRows(rules), "\\HR{\\hline,*\\cline{1-2},\\cline{1-2},\\cline{1-2},[2pt]\\hline}");
    // Deletes boundaries 1 to 3. The top boundary and the one below the last row remain, so the
    // remaining row still has its outer rules.
    rules.InsertOrDeleteRows(1, -3);
    ASSERT_EQ(rules.GetCount(), 1);
    EXPECT_EQ(WriteRows(rules), "\\HR{\\hline,[2pt]\\hline}");
}

} // namespace
