/*
 * Checks the content object of a table cell in its two states: a plain list of items, or a single
 * box standing for the cell's paragraph width. The fixture reads a one-cell table from markup and
 * keeps raw pointers to the grid and the content inside it. A test switches the state by measuring
 * the grid cell, by clearing its width or by setting the cell flag, and then asks the content
 * about positions, boxes, written text and commands. Commands answer EDIT_HANDLED when the cell
 * deals with them and 0 when they are left to the table.
 */
#include "document/math/grid_cell.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/app_paragraph.h"
#include "support/fake_view.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>

namespace {

// A table of one cell whose content is "a b" (three items), shown as its width when the grid cell has one.
class TableCellTest : public TabularFixture {
protected:
    // Cells are numbered from 1. A fatal assertion here keeps the test body from running, so the
    // tests use both pointers without checking them again.
    void SetUp() override {
        m_paragraph = Read("\\TABLE{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,c,,p{2cm}]{a b}", MODE_TEXT);
        m_grid = FirstGrid(*m_paragraph);
        ASSERT_NE(m_grid, nullptr);
        m_content = dynamic_cast<CTableCell*>(m_grid->GetCellContent(1, false));
        ASSERT_NE(m_content, nullptr);
    }

    // Owns the parsed tree. The two raw pointers below point into it, so they are valid only while
    // this paragraph lives and must not be deleted.
    std::unique_ptr<CObjectList> m_paragraph;
    CTabularObject* m_grid = nullptr;
    CTableCell* m_content = nullptr;
    CTestOutputDevice m_device;
    // Initialised with the address of m_device and a reference to it, so it has to stay declared
    // after the device.
    CTestFormatState m_state{m_device, m_styles, &m_device};
};

TEST_F(TableCellTest, AShownCellIsOneItemWithTwoPositions) {
    // Measuring the grid cell with a width shows the content as that width.
    m_grid->GetCells().GetAt(1)->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_content->IsShown());
    EXPECT_TRUE(m_content->HasMark());
    EXPECT_EQ(m_content->GetChildCount(), 1);
    EXPECT_EQ(m_content->GetChild(1), nullptr);
    // The content still holds three items, but while it is shown the caret can stand only before
    // the box (0) or after it (1).
    EXPECT_TRUE(m_content->IsValidPosition(1));
    EXPECT_FALSE(m_content->IsValidPosition(2));
    const CBox box = m_content->GetCachedBox(&m_device);
    EXPECT_GT(box.width, 0);

    CPositionPath caret(m_content, 0);
    // Direction 2 goes forward and 1 goes back. The same path is used throughout: 0 to 1, refused
    // at the end, then back to 0.
    EXPECT_TRUE(m_content->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_EQ(caret.GetIndex(), 1);
    EXPECT_FALSE(m_content->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_TRUE(m_content->MoveCaret(caret, 1, 0, nullptr));
    EXPECT_EQ(caret.GetIndex(), 0);

    // The box is split at its middle: with a width of 101, x = 50 gives position 0 and x = 51
    // gives position 1.
    int32_t x = box.width / 2;
    int32_t right = 0;
    EXPECT_EQ(m_content->HitTest(x, nullptr, m_state, 0, 0, right, nullptr)->GetIndex(), 0);
    x = box.width / 2 + 1;
    EXPECT_EQ(m_content->HitTest(x, nullptr, m_state, 0, 0, right, nullptr)->GetIndex(), 1);
    EXPECT_EQ(right, box.width);

    // Written whole, whatever the range.
    CPositionPath from(m_content, 0);
    // Both paths are reused after the state changes: position 1 is first the far side of the whole
    // box, later the place after the first of three items, which is why the same range then writes
    // just "a".
    CPositionPath to(m_content, 1);
    EXPECT_EQ(Write(*m_content, &from, &to), "a b");
    // Without its width the cell is a list again.
    m_grid->GetCells().GetAt(1)->SetWidth(nullptr, false);
    EXPECT_FALSE(m_content->IsShown());
    EXPECT_EQ(m_content->GetChildCount(), 3);
    EXPECT_EQ(Write(*m_content, &from, &to), "a");
}

// A cell shown as its width is one box: a range over it covers that box between the x values given.
TEST_F(TableCellTest, ARangeOverAShownCellIsItsBox) {
    m_grid->GetCells().GetAt(1)->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_content->IsShown());
    const CBox box = m_content->GetCachedBox(&m_device);
    ASSERT_GT(box.height + box.depth, 0);
    const CPositionPath start(m_content, 0);
    const CPositionPath end(m_content, 1);
    // The point {100, 200} is the left end of the baseline and y grows upwards, so the top is 200
    // plus the height and the bottom 200 minus the depth.
    EXPECT_EQ(m_content->GetRangeCaretX(&start, &end, {100, 200}, 100 + box.width, m_state),
              (FixRect{100, 200 + box.height, 100 + box.width, 200 - box.depth}));
}

TEST_F(TableCellTest, ThePropertyDialogGetsACopyAndSendsTheContentBack) {
    m_content->SetCellFlag(true);
    CAppParagraph document;
    CFakeView view;
    // The fake view records the messages it receives, which lets the test take the place of the
    // dialog.
    document.app.m_activeView = &view;
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;
    CPositionPath path(m_content, 0);
    EXPECT_EQ(m_content->HandleCommand(properties, 3, &path, MODE_TEXT, context), EDIT_HANDLED);
    ASSERT_EQ(view.m_received.size(), 1u);
    CCommandMessage& request = view.m_received[0].message;
    EXPECT_EQ(request.GetCode(), CMD_TABLE_CELL_PROPERTIES);
    CDocObject* copy = nullptr;
    // Slot 1 carries a clone rather than the live content. The clone is a plain list even though
    // the cell is shown, so the dialog can edit its items.
    ASSERT_TRUE(request.GetPointer(1, copy));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(dynamic_cast<CTableCell*>(copy)->IsShown());
    EXPECT_EQ(Write(*copy), "a b");

    // The dialog's answer: code 13 with the edited content in slot 1, which becomes the cell's content.
    std::unique_ptr<CDocObject> edited(copy);
    std::unique_ptr<CDocObject> extra = Read("c", MODE_TEXT)->Clone(nullptr);
    edited->AdoptContent(std::move(extra), nullptr);
    CCommandMessage answer(CMD_DECORATE, nullptr);
    // Ownership goes with the raw pointer: after the release the test no longer frees the object,
    // and the cell takes it over while handling the answer.
    answer.SetPointer(1, edited.release());
    EXPECT_EQ(m_content->HandleCommand(answer, 3, &path, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(context.changed, 1);
    m_content->SetCellFlag(false);
    EXPECT_EQ(Write(*m_content), "c");

    // Pasted material goes nowhere in a shown cell; insertion of table rows is the table's.
    m_content->SetCellFlag(true);
    CCommandMessage paste(CMD_PASTE, nullptr);
    EXPECT_EQ(m_content->HandleCommand(paste, 3, &path, MODE_TEXT, context), EDIT_HANDLED);
    CCommandMessage rows(CMD_DECORATE, nullptr);
    // This has the same code as the dialog's answer but no content in slot 1, and operation 0 in
    // slot 7. The cell answers 0 so that the table can act on it.
    rows.SetUnsigned(7, 0);
    EXPECT_EQ(m_content->HandleCommand(rows, 3, &path, MODE_TEXT, context), 0);
    CCommandMessage other(60, nullptr);
    EXPECT_EQ(m_content->HandleCommand(other, 3, &path, MODE_TEXT, context), 0);
}

TEST_F(TableCellTest, PropertiesOfAnEmptyTableCellAreTheTables) {
    CTableCell empty(TABLECELL, MODE_TEXT);
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    CEditContext context;
    // With nothing in the cell there is nothing whose properties could be shown, so the request is
    // passed on. The filled cell below handles the same request, even with a null path.
    EXPECT_EQ(empty.HandleCommand(properties, 3, nullptr, MODE_TEXT, context), 0);
    EXPECT_EQ(m_content->HandleCommand(properties, 3, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // A range over the whole cell is left to the table too.
    CPositionPath from(m_content, 0);
    // The content has three items, so 0 to 3 is all of it, while 0 to 1 further down is a part and
    // stays with the cell.
    CPositionPath to(m_content, 3);
    EXPECT_EQ(m_content->HandleRangeCommand(properties, &from, &to, MODE_TEXT, context), 0);
    EXPECT_TRUE(m_content->SpansSingleItem(&from, &to));
    CPositionPath middle(m_content, 1);
    EXPECT_EQ(m_content->HandleRangeCommand(properties, &from, &middle, MODE_TEXT, context), EDIT_HANDLED);
}

TEST_F(TableCellTest, GridCellsFitTheirContentToTheRow) {
    CGridCell* cell = m_grid->GetCells().GetAt(1);
    // Without a width the content is measured as an ordinary list, so its box is that of "a b".
    cell->SetWidth(nullptr, false);
    cell->SetLeftRules(3, true);
    cell->SetRightRules(2, true);
    cell->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    const int32_t s = m_device.GetFontParam13Twice(&m_device, m_state.GetCurrentFont());
    EXPECT_EQ(cell->GetLeftRuleExtra(&m_device), 2 * s);
    CBox out;
    // The width of 1 is there to show that only the height and depth of the row are taken over;
    // the resulting width comes from the content and the rules.
    const CBox row{100000, 50000, 1};
    cell->FitContentBox(out, row, &m_device);
    const CBox content = m_content->GetCachedBox(&m_device);
    EXPECT_EQ(out.height, 100000);
    EXPECT_EQ(out.depth, 50000);
    EXPECT_EQ(content.height, 100000);
    // The grid cell is 4 * s wider than its content, and 2 * s of that is the left extra checked
    // above. The rule space is added to the outer box, not to the content's own.
    EXPECT_EQ(out.width, content.width + 2 * s + 2 * s);
}

} // namespace
