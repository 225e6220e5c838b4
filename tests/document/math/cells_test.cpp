/*
 * Follows a table cell from its rectangle, through the ordered list, to a CGridCell and the
 * CTableCell content inside it. GridCellTest reads a lone \CELL and writes it back with no table
 * around it, the column's alignment and rules being passed in by hand. TableCellTest reads a whole
 * table of one cell, so that measuring, caret moves, hit tests and commands act on content with a
 * real owner. A width on the grid cell switches its content to being shown as one item, and much
 * of the second half checks what changes with that switch.
 */
#include "document/math/cell_list.h"
#include "document/math/grid_cell.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/position_path.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/app_paragraph.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_view.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CGridCell> Cell(CCellRect rect) {
    auto cell = std::make_unique<CGridCell>(ALIGN_CENTER, nullptr);
    cell->SetRect(rect);
    return cell;
}

std::vector<CCellRect> Rects(const CCellList& list) {
    std::vector<CCellRect> rects;
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = list.Next(iterator))
        rects.push_back(cell->GetRect());
    return rects;
}

TEST(CellRect, SpansOffsetsAndInclusion) {
    // The numbers are left, top, right and bottom, the last two exclusive: column 2 alone, in rows
    // 0 and 1.
    CCellRect rect{2, 0, 3, 2};
    EXPECT_EQ(rect.ColumnSpan(), 1);
    EXPECT_EQ(rect.RowSpan(), 2);
    EXPECT_FALSE(rect.IsSingle());
    EXPECT_EQ(CCellRect(rect).Offset(1, 2), (CCellRect{3, 2, 4, 4}));
    // Grow moves the right and bottom edges and leaves the left and top ones: right goes from 3 to
    // 4.
    rect.Grow(1, 0);
    EXPECT_EQ(rect, (CCellRect{2, 0, 4, 2}));
    EXPECT_TRUE(rect.Contains({3, 1, 4, 2}));
    // This one starts at column 1, left of the rectangle's column 2, so it is not contained
    // although the rest fits.
    EXPECT_FALSE(rect.Contains({1, 1, 4, 2}));
    EXPECT_FALSE(rect.Include({3, 1, 4, 2}));
    EXPECT_TRUE(rect.Include({0, 1, 1, 3}));
    EXPECT_EQ(rect, (CCellRect{0, 0, 4, 3}));
}

TEST(CellRect, NestingAboveAndTouchingEdges) {
    EXPECT_TRUE((CCellRect{0, 0, 3, 1}).IsAboveNested({1, 1, 2, 2}));
    // The upper cell may also be the narrower one, and a free row may lie between the two.
    EXPECT_TRUE((CCellRect{1, 0, 2, 1}).IsAboveNested({0, 2, 3, 3}));
    EXPECT_TRUE((CCellRect{1, 0, 2, 1}).IsAboveNested({1, 1, 2, 2}));
    EXPECT_FALSE((CCellRect{0, 0, 2, 1}).IsAboveNested({1, 1, 3, 2}));
    // The columns nest, but both cells stand in row 1, so neither is above the other.
    EXPECT_FALSE((CCellRect{0, 1, 3, 2}).IsAboveNested({1, 1, 2, 2}));
    // Shared edges touch, but half-open ranges do not overlap.
    EXPECT_TRUE((CCellRect{0, 0, 1, 1}).Touches({1, 0, 2, 1}));
    EXPECT_FALSE(Cell({0, 0, 1, 1})->Overlaps({1, 0, 2, 1}));
    EXPECT_TRUE(Cell({0, 0, 2, 1})->Overlaps({1, 0, 2, 1}));
    EXPECT_FALSE((CCellRect{0, 0, 1, 1}).Touches({2, 0, 3, 1}));
}

TEST(CellList, InsertionOrders) {
    // The cells go in as a, b, c, so c, which comes first in each sorted order, has to be put
    // before cells already there. By rows b precedes a; by columns a precedes b.
    const CCellRect a{0, 1, 1, 2};
    const CCellRect b{1, 0, 2, 1};
    const CCellRect c{0, 0, 1, 1};
    const struct {
        int order;
        std::vector<CCellRect> expected;
    } cases[] = {
        {CCellList::ORDER_APPEND, {a, b, c}},       {CCellList::ORDER_TOP_LEFT, {c, b, a}},
        {CCellList::ORDER_BOTTOM_RIGHT, {c, b, a}}, {CCellList::ORDER_LEFT_TOP, {c, a, b}},
        {CCellList::ORDER_RIGHT_BOTTOM, {c, a, b}},
    };
    for (const auto& test : cases) {
        // Each order starts with a fresh list, since one list is meant to be filled by one order
        // throughout the case.
        CCellList list;
        for (const CCellRect& rect : {a, b, c})
            list.Insert(Cell(rect), test.order);
        EXPECT_EQ(Rects(list), test.expected) << "order " << test.order;
        EXPECT_EQ(list.GetCount(), 3);
    }
}

TEST(CellList, EqualKeysPutTheNewCellFirst) {
    CCellList list;
    auto first = Cell({0, 0, 1, 1});
    const CGridCell* older = first.get();
    list.Insert(std::move(first), CCellList::ORDER_TOP_LEFT);
    auto second = Cell({0, 0, 1, 1});
    const CGridCell* newer = second.get();
    list.Insert(std::move(second), CCellList::ORDER_TOP_LEFT);
    // With the same rectangle twice, the second insertion goes in front of the first, not behind
    // it.
    EXPECT_EQ(list.PeekAt(1), newer);
    EXPECT_EQ(list.PeekAt(2), older);
}

TEST(CellList, CursorWalkAndRemoval) {
    CCellList list;
    for (uint16_t c = 0; c < 4; ++c)
        list.Insert(Cell({c, 0, static_cast<uint16_t>(c + 1), 1}), CCellList::ORDER_APPEND);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(3)->GetRect().left, 2);
    // Past the end: null, and the cursor stays where it was.
    EXPECT_EQ(list.GetAt(5), nullptr);
    // The refused GetAt(5) must not have harmed the cursor, or this step to the last cell would
    // fail.
    EXPECT_EQ(list.GetAt(4)->GetRect().left, 3);
    // Backwards restarts from the first cell.
    EXPECT_EQ(list.GetAt(2)->GetRect().left, 1);
    EXPECT_EQ(list.PeekAt(1)->GetRect().left, 0);
    CGridCell* third = list.GetAt(3);
    EXPECT_EQ(list.IndexOf(third), 3);
    EXPECT_NE(list.Find(third), nullptr);
    EXPECT_TRUE(list.Remove(third));
    EXPECT_EQ(list.IndexOf(third), 0);
    EXPECT_FALSE(list.RemoveAt(4));
    EXPECT_TRUE(list.RemoveAt(1));
    // Of the left edges 0, 1, 2 and 3, first 2 and then 0 were removed, which leaves 1 and 3 in
    // their old order.
    EXPECT_EQ(Rects(list), (std::vector<CCellRect>{{1, 0, 2, 1}, {3, 0, 4, 1}}));
    // Appending after removals still goes to the end.
    list.Insert(Cell({4, 0, 5, 1}), CCellList::ORDER_APPEND);
    EXPECT_EQ(list.PeekAt(3)->GetRect().left, 4);
    std::vector<std::unique_ptr<CGridCell>> kept;
    // Each cell is handed over as a unique_ptr, so the receiver owns it and the list is left
    // empty.
    list.DetachAllInto([&](std::unique_ptr<CGridCell> cell) { kept.push_back(std::move(cell)); });
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST(CellList, CopiesCloneEveryCell) {
    CCellList list;
    list.Insert(Cell({0, 0, 2, 1}), CCellList::ORDER_APPEND);
    list.Insert(Cell({0, 1, 1, 2}), CCellList::ORDER_APPEND);
    CCellList copy(list, nullptr);
    EXPECT_EQ(Rects(copy), Rects(list));
    // Different addresses show that the copy has cells of its own, so changing one list leaves the
    // other alone.
    EXPECT_NE(copy.PeekAt(1), list.PeekAt(1));
    EXPECT_EQ(copy.PeekAt(1)->GetFlags(), CGridCell::FLAG_COLUMN_SPAN);
}

class GridCellTest : public ::testing::Test {
protected:
    static constexpr uint16_t MATH = MakeMode(STYLE_TEXT, MODE_MATH);

    // A cell read from the markup at the column and row; `code` receives the answer.
    std::unique_ptr<CGridCell> Read(const std::string& markup, int column = 0, int row = 0, uint16_t* code = nullptr) {
        // Alignment starts as none and the content is new, so whatever the tests find afterwards
        // came from the markup.
        auto cell = std::make_unique<CGridCell>(ALIGN_NONE, std::make_unique<CTableCell>(ENTRY, MATH));
        // The scanner is given the markup by pointer and length; the string is the caller's and
        // outlives this call.
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        scanner.SetMathState(CTextScanner::MATH_INLINE);
        const uint16_t answer = cell->ReadLatex(nullptr, MATH, scanner, column, row);
        if (code)
            *code = answer;
        return cell;
    }

    // The two numbers stand for what the column would supply. The writer compares the cell with
    // them to decide whether a bracket is needed.
    std::string Write(CGridCell& cell, int columnAlignment = ALIGN_CENTER, int boundaryRules = 0) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        cell.WriteLatex(columnAlignment, boundaryRules, out, state);
        // Built from pointer and length, so the buffer needs no terminating zero.
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // Scanner and writer use the same catalog, so a keyword is read and written under one
    // definition.
    CBuiltKeywordCatalog m_catalog;
};

TEST_F(GridCellTest, ACellWithoutBracketTakesOnePositionAndKeepsItsContent) {
    // Starts at a value that is not the expected one, so the 0 below must come from ReadLatex.
    uint16_t code = 99;
    auto cell = Read("\\CELL{}", 2, 1, &code);
    EXPECT_EQ(code, 0);
    // Without a bracket the spans are 1 by 1: column 2 and row 1 give {2, 1, 3, 2}.
    EXPECT_EQ(cell->GetRect(), (CCellRect{2, 1, 3, 2}));
    EXPECT_EQ(cell->GetAlignment(), ALIGN_NONE);
    EXPECT_EQ(cell->GetFlags(), 0);
    EXPECT_TRUE(cell->IsEmpty());
    auto filled = Read("\\CELL{x+1}");
    EXPECT_FALSE(filled->IsEmpty());
    EXPECT_EQ(Write(*filled), "\\CELL{x+1}");
}

TEST_F(GridCellTest, BracketFieldsGiveSpansRulesAlignmentTextAndWidth) {
    // The bracket has nine fields: column span, row span, left rules, right rules, two left blank
    // throughout these tests, alignment, text and width. Here a span of 2 from column 1 ends at
    // column 3.
    auto cell = Read("\\CELL[2,1,,,,,c,,]{}", 1, 0);
    EXPECT_EQ(cell->GetRect(), (CCellRect{1, 0, 3, 1}));
    EXPECT_EQ(cell->GetFlags(), 0x004D);
    EXPECT_EQ(cell->GetAlignment(), ALIGN_CENTER);
    EXPECT_EQ(Write(*cell), "\\CELL[2,1,,,,,c,,]{}");

    // The comma inside the braces of >{x,y} belongs to the text; splitting there would shift the
    // width field after it.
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
    // Setting ALIGN_OTHER by its code carries no letter, so the X that was read has to stay.
    other->SetAlignment(ALIGN_OTHER, false);
    EXPECT_EQ(other->GetAlignmentLetter(), 'X');

    // The letter before the brace selects the width type, and the length is written back as it was
    // read, not converted.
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
    // The cell's 1 against a boundary of 0 brings in the bracket, though its rule field stays
    // empty; against a boundary of 1 the two agree and the cell is written bare.
    EXPECT_EQ(Write(*cell, ALIGN_CENTER, 0), "\\CELL[1,1,,,,,c,,]{a}");
    EXPECT_EQ(Write(*cell, ALIGN_CENTER, 1), "\\CELL{a}");
    cell->SetRightRules(0, false);
    // An explicit alignment equal to the column's is no reason for a bracket; another one is.
    cell->SetAlignment(ALIGN_LEFT, true);
    // This is the sole flag: the right rules, set and taken back with false, have left none
    // behind.
    EXPECT_EQ(cell->GetFlags(), CGridCell::FLAG_ALIGNMENT);
    EXPECT_EQ(Write(*cell, ALIGN_LEFT), "\\CELL{a}");
    EXPECT_EQ(Write(*cell, ALIGN_RIGHT), "\\CELL[1,1,,,,,l,,]{a}");
    // Without an alignment of its own the column's letter is written.
    auto plain = Read("\\CELL{a}");
    plain->SetLeftRules(1, true);
    // No right rules are marked as the cell's own, so the fourth field takes the boundary's 2,
    // just as the alignment field takes the column's r.
    EXPECT_EQ(Write(*plain, ALIGN_RIGHT, 2), "\\CELL[1,1,1,2,,,r,,]{a}");
}

TEST_F(GridCellTest, MalformedCellsAnswerTheListEnd) {
    // Each markup breaks off at another place: a wrong keyword, a bracket with no brace after it,
    // a content that is never closed, and a keyword with nothing behind it.
    for (const char* markup : {"\\VR{a}", "\\CELL[1,1,,,,,c,,]x", "\\CELL{a", "\\CELL"}) {
        // A cell that was read properly answers 0, so starting at 0 cannot let a missing answer
        // pass for 47.
        uint16_t code = 0;
        Read(markup, 0, 0, &code);
        EXPECT_EQ(code, 47) << markup;
    }
}

TEST_F(GridCellTest, WidthsSetTheirTypeAndTheContentsFlag) {
    auto cell = Read("\\CELL{a}");
    auto* content = dynamic_cast<CTableCell*>(cell->GetContent());
    ASSERT_NE(content, nullptr);
    // The alignment is set so that the width has something to clear: afterwards it is none, not
    // left.
    cell->SetAlignment(ALIGN_LEFT, false);
    cell->SetWidth("m{2cm}", true);
    EXPECT_EQ(cell->GetWidthType(), WIDTH_M);
    EXPECT_EQ(cell->GetAlignment(), ALIGN_NONE);
    EXPECT_TRUE(content->IsShown());
    EXPECT_TRUE(cell->GetFlags() & CGridCell::FLAG_WIDTH);
    // Without room for the closing brace the text is left empty.
    char small[4];
    // With its terminator m{2cm} needs 7 bytes and the buffer has 4. A cut text such as "m{2"
    // would leave an open brace in the markup, so nothing is written instead.
    EXPECT_EQ(cell->FormatWidth(small, sizeof small), 1);
    EXPECT_STREQ(small, "");
    // Taking the width away does not bring back the earlier left alignment; the cell falls back to
    // centre, and its content becomes a list again.
    cell->SetWidth(nullptr, false);
    EXPECT_FALSE(cell->HasWidth());
    EXPECT_EQ(cell->GetAlignment(), ALIGN_CENTER);
    EXPECT_FALSE(content->IsShown());
    EXPECT_EQ(cell->GetFlags(), 0);
    EXPECT_EQ(cell->FormatWidth(), "");
}

TEST_F(GridCellTest, ClonesCopyEverythingButTheBoxes) {
    // The markup fills several kinds of field at once, a span, a rule, an unusual letter, a text
    // and a width, so a field forgotten in Clone shows up.
    auto cell = Read("\\CELL[2,1,1,,,,X,s,p{3pt}]{a}", 1, 1);
    // The key is merely a label for the box, with no device behind it. The box exists so that the
    // clone can be seen not to take it along.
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

// A table of one cell whose content is "a b" (three items), shown as its width when the grid cell has one.
class TableCellTest : public TabularFixture {
protected:
    // A failed ASSERT here ends the set-up, and the test body is then not run, so the tests may
    // use both pointers without checking them.
    void SetUp() override {
        m_paragraph = Read("\\TABLE{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,c,,p{2cm}]{a b}", MODE_TEXT);
        m_grid = FirstGrid(*m_paragraph);
        ASSERT_NE(m_grid, nullptr);
        m_content = dynamic_cast<CTableCell*>(m_grid->GetCellContent(1, false));
        ASSERT_NE(m_content, nullptr);
    }

    // Owns the whole table; m_grid and m_content point into it and are valid as long as it lives.
    std::unique_ptr<CObjectList> m_paragraph;
    CTabularObject* m_grid = nullptr;
    CTableCell* m_content = nullptr;
    // Declared before m_state, whose initializer takes this device; members are built in the order
    // of declaration.
    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, &m_device};
};

TEST_F(TableCellTest, AShownCellIsOneItemWithTwoPositions) {
    // Measuring the grid cell with a width shows the content as that width.
    m_grid->GetCells().GetAt(1)->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_content->IsShown());
    EXPECT_TRUE(m_content->HasMark());
    // The shown box counts as a child although no object stands behind it, so GetChild(1) is null
    // and callers have to expect that.
    EXPECT_EQ(m_content->GetChildCount(), 1);
    EXPECT_EQ(m_content->GetChild(1), nullptr);
    EXPECT_TRUE(m_content->IsValidPosition(1));
    EXPECT_FALSE(m_content->IsValidPosition(2));
    const CBox box = m_content->GetCachedBox(&m_device);
    EXPECT_GT(box.width, 0);

    // Direction 2 moves forward and 1 back. At the last position the move is refused.
    CPositionPath caret(m_content, 0);
    EXPECT_TRUE(m_content->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_EQ(caret.GetIndex(), 1);
    EXPECT_FALSE(m_content->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_TRUE(m_content->MoveCaret(caret, 1, 0, nullptr));
    EXPECT_EQ(caret.GetIndex(), 0);

    // The middle decides the side: with a width of 1000, x = 500 falls before the item and 501
    // after it.
    int32_t x = box.width / 2;
    int32_t right = 0;
    EXPECT_EQ(m_content->HitTest(x, nullptr, m_state, 0, 0, right, nullptr)->GetIndex(), 0);
    x = box.width / 2 + 1;
    EXPECT_EQ(m_content->HitTest(x, nullptr, m_state, 0, 0, right, nullptr)->GetIndex(), 1);
    EXPECT_EQ(right, box.width);

    // Written whole, whatever the range.
    CPositionPath from(m_content, 0);
    CPositionPath to(m_content, 1);
    EXPECT_EQ(Write(*m_content, &from, &to), "a b");
    // Without its width the cell is a list again.
    m_grid->GetCells().GetAt(1)->SetWidth(nullptr, false);
    EXPECT_FALSE(m_content->IsShown());
    EXPECT_EQ(m_content->GetChildCount(), 3);
    // The same two paths now mean something else: positions 0 to 1 of three items cover just the
    // a.
    EXPECT_EQ(Write(*m_content, &from, &to), "a");
}

// A cell shown as its width is one box: a range over it covers that box between the x values given.
TEST_F(TableCellTest, ARangeOverAShownCellIsItsBox) {
    m_grid->GetCells().GetAt(1)->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_content->IsShown());
    const CBox box = m_content->GetCachedBox(&m_device);
    // Without this check, a box of no height would make the comparison below say nothing about top
    // and bottom.
    ASSERT_GT(box.height + box.depth, 0);
    const CPositionPath start(m_content, 0);
    const CPositionPath end(m_content, 1);
    // The rectangle is left, top, right, bottom with y growing upward. A box 50 wide, 30 high and
    // 10 deep at {100, 200} gives {100, 230, 150, 190}.
    EXPECT_EQ(m_content->GetRangeCaretX(&start, &end, {100, 200}, 100 + box.width, m_state),
              (FixRect{100, 200 + box.height, 100 + box.width, 200 - box.depth}));
}

TEST_F(TableCellTest, ThePropertyDialogGetsACopyAndSendsTheContentBack) {
    // Sets the shown state directly, with no measuring of the grid cell.
    m_content->SetCellFlag(true);
    CAppParagraph document;
    CFakeView view;
    // The request goes to the application's active view; the fake one records it in place of
    // opening a dialog.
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
    // The message carries a bare pointer and the receiver owns the copy, which is why the test
    // wraps it in a unique_ptr below.
    ASSERT_TRUE(request.GetPointer(1, copy));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(dynamic_cast<CTableCell*>(copy)->IsShown());
    EXPECT_EQ(Write(*copy), "a b");

    // The dialog's answer: code 13 with the edited content in slot 1, which becomes the cell's content.
    std::unique_ptr<CDocObject> edited(copy);
    std::unique_ptr<CDocObject> extra = Read("c", MODE_TEXT)->Clone(nullptr);
    edited->AdoptContent(std::move(extra), nullptr);
    CCommandMessage answer(CMD_DECORATE, nullptr);
    // release passes ownership back through the message; keeping it here as well would delete the
    // content twice.
    answer.SetPointer(1, edited.release());
    EXPECT_EQ(m_content->HandleCommand(answer, 3, &path, MODE_TEXT, context), EDIT_HANDLED);
    // The answer counts as the one change to the document; asking for the dialog before it did
    // not.
    EXPECT_EQ(context.changed, 1);
    m_content->SetCellFlag(false);
    EXPECT_EQ(Write(*m_content), "c");

    // Pasted material goes nowhere in a shown cell; insertion of table rows is the table's.
    m_content->SetCellFlag(true);
    CCommandMessage paste(CMD_PASTE, nullptr);
    EXPECT_EQ(m_content->HandleCommand(paste, 3, &path, MODE_TEXT, context), EDIT_HANDLED);
    CCommandMessage rows(CMD_DECORATE, nullptr);
    // Same code as the dialog's answer, but with slot 7 filled and no content in slot 1, so the
    // slots decide who handles the command.
    rows.SetUnsigned(7, 0);
    EXPECT_EQ(m_content->HandleCommand(rows, 3, &path, MODE_TEXT, context), 0);
    CCommandMessage other(60, nullptr);
    EXPECT_EQ(m_content->HandleCommand(other, 3, &path, MODE_TEXT, context), 0);
}

TEST_F(TableCellTest, PropertiesOfAnEmptyTableCellAreTheTables) {
    // An empty cell has nothing of its own to show properties for, so it answers 0, while the cell
    // holding "a b" handles the same command.
    CTableCell empty(TABLECELL, MODE_TEXT);
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    CEditContext context;
    EXPECT_EQ(empty.HandleCommand(properties, 3, nullptr, MODE_TEXT, context), 0);
    EXPECT_EQ(m_content->HandleCommand(properties, 3, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // A range over the whole cell is left to the table too.
    CPositionPath from(m_content, 0);
    // Position 3 lies behind the last of the three items, so the range covers the whole cell.
    CPositionPath to(m_content, 3);
    EXPECT_EQ(m_content->HandleRangeCommand(properties, &from, &to, MODE_TEXT, context), 0);
    EXPECT_TRUE(m_content->SpansSingleItem(&from, &to));
    // Ending at position 1 leaves part of the content out, and the command stays with the cell.
    CPositionPath middle(m_content, 1);
    EXPECT_EQ(m_content->HandleRangeCommand(properties, &from, &middle, MODE_TEXT, context), EDIT_HANDLED);
}

TEST_F(TableCellTest, GridCellsFitTheirContentToTheRow) {
    CGridCell* cell = m_grid->GetCells().GetAt(1);
    // With its width the content would be measured as one box; without it, the list itself is
    // measured.
    cell->SetWidth(nullptr, false);
    cell->SetLeftRules(3, true);
    cell->SetRightRules(2, true);
    cell->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    const int32_t s = m_device.GetFontParam13Twice(&m_device, m_state.GetCurrentFont());
    // Three left rules take two steps of s, one fewer than there are rules.
    EXPECT_EQ(cell->GetLeftRuleExtra(&m_device), 2 * s);
    CBox out;
    // Height, depth and width. The width of 1 is far from any real one, so it would show if the
    // row's width were taken over instead of the content's.
    const CBox row{100000, 50000, 1};
    cell->FitContentBox(out, row, &m_device);
    // Read after the fit, because FitContentBox also stretches the content's own cached box to the
    // height of the row.
    const CBox content = m_content->GetCachedBox(&m_device);
    EXPECT_EQ(out.height, 100000);
    EXPECT_EQ(out.depth, 50000);
    EXPECT_EQ(content.height, 100000);
    EXPECT_EQ(out.width, content.width + 2 * s + 2 * s);
}

} // namespace
