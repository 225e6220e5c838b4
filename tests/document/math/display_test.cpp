/*
 * Checks CDisplay and its lines from LaTeX text through editing, searching and the properties
 * message to alignment, number placement and drawing. Line and Display build the source text, and
 * ReadDisplay parses it into m_paragraph, which owns the display it returns, so a further read
 * ends the life of the earlier one. Send wraps a command with a caret path and keeps the caret it
 * comes back with. The layout tests share one box key: cells are measured first, then the lines
 * are aligned or the numbers placed, and the boxes stored under that key are compared with the
 * expected geometry.
 */
#include "document/math/display.h"
#include "document/math/display_line_cell.h"
#include "document/math/tabular_box.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/input_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_mark.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "document/objects/tree_walker.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"
#include "support/test_tex_paragraph.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fixture for reading and editing displays. It gives the document owner a message service whose
// messages land in m_presenter, so that a test can check what the reader reports.
class DisplayTest : public TabularFixture {
protected:
    DisplayTest() {
        // A short text of the test's own lets a test recognise this message among those shown.
        m_module.SetString(MSG_DISPLAY_LINE_KEPT, "kept");
        m_document.m_messages = &m_messages;
    }
    // The constructor for DISPLAY is registered outside the fixture object, so it has to be
    // cleared here or it would still be set when a later test runs.
    ~DisplayTest() override { SetObjectConstructor(DISPLAY, nullptr); }

    // Parses the body as the content of a new text paragraph and returns its first child if that
    // is a CDisplay. The pointer is borrowed from m_paragraph and dies with the next call. A
    // failed read records a test failure but does not stop the test, so callers check for null
    // themselves.
    CDisplay* ReadDisplay(const std::string& body, CParagraph* owner = nullptr) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        m_paragraph = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        m_paragraph->ReadLatex(owner, MODE_TEXT, scanner);
        auto* display = dynamic_cast<CDisplay*>(m_paragraph->GetChild(1));
        if (!display)
            ADD_FAILURE() << "no display read from " << body;
        return display;
    }

    // Sends a command with the caret in line n at child index `index` of its content.
    int Send(CDisplay& display, int code, int n, int index, CTexParagraph* paragraph = nullptr) {
        CCommandMessage message(code, nullptr);
        // The path has two levels: the outer index is the line, or the cell when there are several
        // columns, and the deeper one is the position among the children of that cell's content.
        CPositionPath path(&display, n);
        path.SetDeeper(std::make_unique<CPositionPath>(display.GetChildAt(n), index));
        CEditContext context;
        context.paragraph = paragraph;
        const int answer = display.HandleCommand(message, 3, &path, display.GetMode(), context);
        // The handler moves the caret by changing the path it was given, so the new caret is read
        // from there. An index of -1 means that the path came back without a deeper level.
        m_caretLine = path.GetIndex();
        m_caretIndex = path.GetDeeper() ? path.GetDeeper()->GetIndex() : -1;
        return answer;
    }

    // Owns the tree that was read last; the display pointers used in the tests point into it.
    std::unique_ptr<CObjectList> m_paragraph;
    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Built from the addresses of the presenter and the module, which are declared before it and
    // therefore constructed before it.
    CMessageService m_messages{&m_presenter, &m_module};
    // The owner of the document's paragraphs, with the test's message service.
    CRecordingOwner m_document;
    int m_caretLine = 0;
    int m_caretIndex = 0;
};

// Builds one line of a display. Line("a=b") gives \DISPLAYLINE{\CELL{a=b}}{1}{}{}{}, where the
// last four groups are the record: numbering, tag, key and space after the line. With several
// columns the same cell text is repeated.
std::string Line(const std::string& cell, const std::string& record = "{1}{}{}{}", int columns = 1) {
    std::string cells;
    for (int c = 0; c < columns; ++c)
        cells += "\\CELL{" + cell + "}";
    return "\\DISPLAYLINE{" + cells + "}" + record;
}

// Wraps lines in a display with type, column count and key. Display(0, Line("a=b"), "eq:1") starts
// with \DISPLAY{0}{1}{eq:1}{}. The fourth group, the text with the second key, stays empty here,
// so tests that need it spell the display out.
std::string Display(int type, const std::string& lines, const std::string& key = "", int columns = 1) {
    return "\\DISPLAY{" + std::to_string(type) + "}{" + std::to_string(columns) + "}{" + key + "}{}{" + lines + "}";
}

TEST_F(DisplayTest, ThreeLinesOfEveryTypeReadBackUnchanged) {
    for (int type = 0; type <= CDisplay::TYPE_LAST; ++type) {
        const int points = DisplayTabCount(type);
        // The spacing has to match the writer's exactly, since whole strings are compared: the
        // first line becomes "a &&=b" with two points, "a& =b" with one and "a=b" with none.
        const std::string mark = points == 2 ? " &&" : points == 1 ? "& " : "";
        // The types of several columns are written as their one-column forms when they have one column.
        const int columns = (type == 3 || type == 9 || type == 12 || type == 13) ? 2 : 1;
        const std::string record = IsNumberedDisplayType(type) ? "{1}{}{}{}" : "{1}{}{}{}";
        const std::string lines = Line("a" + mark + "=b", record, columns) + Line("c" + mark + "<d", record, columns) +
                                  Line("e" + mark + "=f", record, columns);
        const std::string body = Display(type, lines, "", columns);
        CDisplay* display = ReadDisplay(body);
        ASSERT_NE(display, nullptr) << body;
        EXPECT_EQ(display->GetType(), type);
        EXPECT_EQ(display->GetRows(), 3);
        EXPECT_EQ(display->GetLineCount(), 3);
        EXPECT_EQ(Write(*m_paragraph), body);
        // Cloning must carry over everything the writer uses, so the copy has to give the same
        // text as the original.
        EXPECT_EQ(Write(*m_paragraph->Clone(nullptr)), body);
    }
    const std::string lines = Line("a& =b") + Line("c& =d");
    // This text does not come back as it was read: with a single column type 3 is written as 2,
    // and below type 9 is written as 8.
    ASSERT_NE(ReadDisplay(Display(3, lines)), nullptr);
    EXPECT_EQ(Write(*m_paragraph), Display(2, lines));
    ASSERT_NE(ReadDisplay(Display(9, lines)), nullptr);
    EXPECT_EQ(Write(*m_paragraph), Display(8, lines));
}

TEST_F(DisplayTest, TabsThatAreNoWrittenMarksStayWhereTheyWereRead) {
    // Marks at a relation symbol are dropped only when the writer puts them back from the symbol; marks around it,
    // or between other parts, are the line's own alignment points.
    const char* lines[] = {"x &=&1", "a &&=b", "y &b&c", "p=q &=&r"};
    for (int type : {1, 7}) {
        std::string all;
        for (const char* line : lines)
            all += Line(line);
        const std::string body = Display(type, all);
        CDisplay* display = ReadDisplay(body);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(Write(*m_paragraph), body);
        EXPECT_EQ(Write(*m_paragraph->Clone(nullptr)), body);
        // Cells are counted from 1, so this is the line "x &=&1". Its first point has index 1,
        // directly after x and before the tab.
        auto* kept = dynamic_cast<CDisplayLineCell*>(display->GetCells().GetAt(1));
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(kept->FindFirstPoint(), nullptr);
        EXPECT_EQ(kept->GetFirstPoint()->GetIndex(), 1) << "the line aligns at its first tab, before the relation";
    }
}

TEST_F(DisplayTest, AlignmentPointsAreTheTabsOrTheFirstRelation) {
    CDisplay* display = ReadDisplay(Display(1, Line("x+1 &&=y") + Line("z&w&v")));
    ASSERT_NE(display, nullptr);
    auto* first = dynamic_cast<CDisplayLineCell*>(display->GetCells().GetAt(1));
    auto* second = dynamic_cast<CDisplayLineCell*>(display->GetCells().GetAt(2));
    ASSERT_TRUE(first && second);
    // The marks before the relation were dropped on reading: the relation is the point.
    const CDocObject* content = first->GetContent();
    // The point is looked up with FindFirstPoint before GetFirstPoint reads it. An index k is the
    // position after child k, so the child that follows the point is k + 1, and that has to be the
    // relation symbol.
    ASSERT_NE(first->FindFirstPoint(), nullptr);
    EXPECT_EQ(const_cast<CDocObject*>(content)->GetChild(first->GetFirstPoint()->GetIndex() + 1)->GetKind(), SPECCHAR);
    ASSERT_NE(second->FindFirstPoint(), nullptr);
    ASSERT_NE(second->FindSecondPoint(), nullptr);
    EXPECT_LT(second->GetFirstPoint()->GetIndex(), second->GetSecondPoint()->GetIndex());
}

TEST_F(DisplayTest, EmptyCellsWriteTheirMarks) {
    const std::string body = Display(1, Line("&&") + Line("&&") + Line("&&"));
    ASSERT_NE(ReadDisplay(body), nullptr);
    EXPECT_EQ(Write(*m_paragraph), body);
    // A display made in code, not read, starts with one empty line and a default record, and it
    // already writes both marks of its type.
    CDisplay made(MATH, 7, nullptr);
    EXPECT_EQ(Write(made), "\\DISPLAY{7}{1}{}{}{" + Line("&&") + "}");
}

TEST_F(DisplayTest, RecordsKeepNumberingTagKeyAndSpace) {
    // The three records differ on purpose: the first has numbering 0 and a space of 3pt, the
    // second has numbering 2 with a tag and a key, and the third is the default. A mix-up of
    // records between lines would show in the written text.
    const std::string body =
        Display(2, Line("a& =b", "{0}{}{}{[3pt]}") + Line("c& =d", "{2}{(*)}{eq:c}{}") + Line("e& =f"));
    CDisplay* display = ReadDisplay(body);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetLine(0)->m_numbering, 0);
    ASSERT_NE(display->GetLine(0)->GetSpaceAfter(), nullptr);
    EXPECT_NE(display->GetLine(1)->GetTag(), nullptr);
    EXPECT_STREQ(display->GetLine(1)->m_key.GetString(), "eq:c");
    EXPECT_EQ(Write(*m_paragraph), body);
}

TEST_F(DisplayTest, TheDisplayKeyMovesToAFirstLineWithoutKey) {
    CDisplay* display = ReadDisplay(Display(0, Line("a=b"), "eq:1"));
    ASSERT_NE(display, nullptr);
    // The key has changed its place, not its meaning: HasKey still finds it, but the writer now
    // puts it into the first line's record and leaves the display's own group empty.
    EXPECT_TRUE(display->GetKey().IsEmpty());
    EXPECT_STREQ(display->GetLine(0)->m_key.GetString(), "eq:1");
    EXPECT_TRUE(display->HasKey("eq:1"));
    EXPECT_EQ(Write(*m_paragraph), Display(0, Line("a=b", "{1}{}{eq:1}{}")));
    // A first line with a key of its own leaves the display's key where it is.
    display = ReadDisplay(Display(0, Line("a=b", "{1}{}{own}{}"), "eq:1"));
    ASSERT_NE(display, nullptr);
    EXPECT_STREQ(display->GetKey().GetString(), "eq:1");
}

TEST_F(DisplayTest, KeysInUseAreDroppedOnReading) {
    CTestTexParagraph owner;
    // The owner reports these keys as taken. Both the display and its line ask for the same one,
    // and both must lose it, which also covers the move of a display's key to the first line.
    owner.m_used = {"used"};
    CDisplay* display = ReadDisplay(Display(0, Line("a=b", "{1}{}{used}{}"), "used"), &owner);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetKey().IsEmpty());
    EXPECT_TRUE(display->GetLine(0)->m_key.IsEmpty());
}

TEST_F(DisplayTest, ALineOfTheOldFormIsKeptAsWritten) {
    const std::string old = "\\DISPLAYLINE{\\OBSOLETELINE{x}{y}}{1}{}{k}{}";
    const std::string body = Display(0, Line("a=b") + old + Line("c=d"));
    // The owner is tied to m_document so that the reader can reach the message service and report
    // the old line.
    CTestTexParagraph owner(nullptr, &m_document);
    CDisplay* display = ReadDisplay(body, &owner);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetRows(), 3);
    // One old line gives exactly one message. The line still counts as a row, and its text is
    // carried through writing and cloning unchanged.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "kept");
    EXPECT_EQ(Write(*m_paragraph), body);
    EXPECT_EQ(Write(*m_paragraph->Clone(nullptr)), body);
    // What is typed into the kept line replaces it; its record stays.
    std::unique_ptr<CDocObject> typed = std::make_unique<CSpace>(SPACE_ALIGNMENT_TAB, CDisplay::CHILD_STYLE, nullptr);
    // The inserted object is an alignment tab, which does not appear in the text written for type
    // 0. The line therefore comes out empty, while the key k in its record survives.
    ASSERT_TRUE(display->GetChildAt(2)->InsertChild(typed, 1, nullptr));
    EXPECT_EQ(Write(*m_paragraph), Display(0, Line("a=b") + Line("", "{1}{}{k}{}") + Line("c=d")));
}

TEST_F(DisplayTest, SplitAndJoinChangeTheType) {
    CDisplay* display = ReadDisplay(Display(0, Line("a=b+c")));
    ASSERT_NE(display, nullptr);
    // The caret stands after "a" and "=", so the lines become "a=" and "b+c". The answer is tested
    // with a mask because it may carry further bits besides EDIT_HANDLED. One line of type 0
    // becomes two of type 1, and the caret goes to the start of the second.
    EXPECT_NE(Send(*display, CMD_SPLIT, 1, 2) & EDIT_HANDLED, 0);
    EXPECT_EQ(display->GetType(), 1);
    EXPECT_EQ(display->GetRows(), 2);
    EXPECT_EQ(display->GetLineCount(), 2);
    EXPECT_EQ(m_caretLine, 2);
    EXPECT_EQ(m_caretIndex, 0);
    // Both lines are written with their two alignment points: the relation, else the start.
    const std::string split = Display(1, Line("a &&=") + Line(" &&b+c"));
    EXPECT_EQ(Write(*m_paragraph), split);
    EXPECT_NE(Send(*display, CMD_DELETE_LEFT, 2, 0) & EDIT_HANDLED, 0);
    EXPECT_EQ(display->GetType(), 0);
    EXPECT_EQ(display->GetRows(), 1);
    EXPECT_EQ(m_caretLine, 1);
    EXPECT_EQ(m_caretIndex, 2);
    EXPECT_EQ(Write(*m_paragraph), Display(0, Line("a=b+c")));
    // What was written after the split reads back as it was.
    ASSERT_NE(ReadDisplay(split), nullptr);
    EXPECT_EQ(Write(*m_paragraph), split);
}

TEST_F(DisplayTest, JoiningKeepsTheSecondLinesRecord) {
    CDisplay* display =
        ReadDisplay(Display(2, Line("a& =b", "{1}{}{first}{}") + Line("c& =d", "{2}{(*)}{second}{}") + Line("e& =f")));
    ASSERT_NE(display, nullptr);
    // The mark at the relation was dropped on reading, so the first line has three children and
    // index 3 is its end. Deleting to the right there pulls the second line up.
    EXPECT_NE(Send(*display, CMD_DELETE_RIGHT, 1, 3) & EDIT_HANDLED, 0);
    ASSERT_EQ(display->GetLineCount(), 2);
    // The joined line takes its key and its numbering from the second line. The key "first" is
    // gone from the display altogether, so references to it would no longer find a target here.
    EXPECT_STREQ(display->GetLine(0)->m_key.GetString(), "second");
    EXPECT_EQ(display->GetLine(0)->m_numbering, 2);
    EXPECT_FALSE(display->HasKey("first"));
}

TEST_F(DisplayTest, NextFieldTogglesTheNumber) {
    CDisplay* display = ReadDisplay(Display(0, Line("a=b")));
    ASSERT_NE(display, nullptr);
    // With a single line the command switches the whole display between type 0 and type 6, and the
    // second call switches back.
    Send(*display, CMD_NEXT_FIELD, 1, 0);
    EXPECT_EQ(display->GetType(), 6);
    Send(*display, CMD_NEXT_FIELD, 1, 0);
    EXPECT_EQ(display->GetType(), 0);
    // In a numbered display of several lines the last number that goes makes the display unnumbered.
    display = ReadDisplay(Display(2, Line("a& =b") + Line("c& =d", "{0}{}{}{}")));
    ASSERT_NE(display, nullptr);
    Send(*display, CMD_NEXT_FIELD, 1, 0);
    EXPECT_EQ(display->GetType(), 8);
    EXPECT_EQ(display->GetLine(1)->m_numbering, 1);
}

TEST_F(DisplayTest, ACopyDropsKeysInUse) {
    CDisplay* display = ReadDisplay("\\DISPLAY{0}{1}{}{text,used}{" + Line("a=b", "{1}{}{kept}{}") + "}");
    ASSERT_NE(display, nullptr);
    CTestTexParagraph paragraph;
    paragraph.m_used = {"used", "other"};
    // Clone returns a pointer to the base class, so the object is released and wrapped again as a
    // CDisplay; the new pointer then owns the copy.
    auto copy = std::unique_ptr<CDisplay>(static_cast<CDisplay*>(display->Clone(&paragraph).release()));
    // Only the key after the comma is dropped when it is in use; the text and the comma before it
    // stay.
    EXPECT_STREQ(copy->GetSecondKeyText().GetString(), "text,");
    EXPECT_STREQ(copy->GetLine(0)->m_key.GetString(), "kept");
    // The line's own key keeps "other" on the display itself, which lets the clone be tested for
    // dropping a display key. Without a paragraph, as in the last copy, there is no list of used
    // keys and the key stays.
    display = ReadDisplay(Display(0, Line("a=b", "{1}{}{own}{}"), "other"));
    ASSERT_NE(display, nullptr);
    copy.reset(static_cast<CDisplay*>(display->Clone(&paragraph).release()));
    EXPECT_TRUE(copy->GetKey().IsEmpty());
    copy.reset(static_cast<CDisplay*>(display->Clone(nullptr).release()));
    EXPECT_STREQ(copy->GetKey().GetString(), "other");
}

TEST_F(DisplayTest, ANumberWiderThanTheMarginGoesBelowItsLine) {
    CDisplay display(MATH, 0, nullptr);
    // One row is set up by hand, with height 30, depth 10 and a margin of 50 beside it. These
    // numbers decide whether a number fits next to its line.
    CTabularBox record(nullptr, 1, 1);
    record.m_rowy = {30, 0};
    record.m_rowDepth = {10};
    record.m_outerHorizontal = 50;
    // Beside the line: on its baseline, the row unchanged when it is tall enough.
    DevicePoint at = display.PlaceLineNumber(record, 0, CBox{15, 5, 40}, 4);
    // The number is 40 wide with a gap of 4, and 44 fits into the margin of 50, so it starts at
    // -44 and the row keeps its height.
    EXPECT_EQ(at.x, -44);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(record.m_rowy[0], 30);
    // Below the line: the row's depth grows by the number's height and depth.
    at = display.PlaceLineNumber(record, 0, CBox{15, 5, 60}, 4);
    // A width of 60 exceeds the margin of 50. The number's baseline drops by the row's depth and
    // the number's height, 10 + 15 = 25. The row then grows by 15 + 5 = 20, from 10 to 30 in depth
    // and from 30 to 50 at its top.
    EXPECT_EQ(at.y, -25);
    EXPECT_EQ(record.m_rowDepth[0], 30);
    EXPECT_EQ(record.m_rowy[0], 50);
}

TEST_F(DisplayTest, TheLineKeepsOneAlignmentTabAtTheCaret) {
    CDisplay* display = ReadDisplay(Display(2, Line("a+b& =c")));
    ASSERT_NE(display, nullptr);
    // The caret after "a": the tab moves there from before the relation.
    EXPECT_NE(Send(*display, 2, 1, 1) & EDIT_HANDLED, 0);
    // The caret ends up after the new tab at index 2, while the alignment point is the position
    // before that tab, index 1.
    EXPECT_EQ(m_caretIndex, 2);
    auto* cell = dynamic_cast<CDisplayLineCell*>(display->GetCells().GetAt(1));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->FindFirstPoint(), nullptr);
    EXPECT_EQ(cell->GetFirstPoint()->GetIndex(), 1);
    int tabs = 0;
    // Counts the tabs among the children. One is expected, because a line of this type has a
    // single alignment point and an old tab must not stay behind.
    for (int i = 1; i <= cell->GetContent()->GetChildCount(); ++i)
        tabs += cell->GetContent()->GetChild(i)->GetKind() == UBSPACE;
    EXPECT_EQ(tabs, 1);
}

TEST_F(DisplayTest, ARangeIsSetOffByTwoTabs) {
    CDisplay* display = ReadDisplay(Display(1, Line("a+b=c")));
    ASSERT_NE(display, nullptr);
    CDocObject* content = display->GetChildAt(1);
    const int count = content->GetChildCount();
    CCommandMessage message(2, nullptr);
    CPositionPath start(display, 1);
    // The range covers "+b", the second and third children, so a tab must go in on either side of
    // it.
    start.SetDeeper(std::make_unique<CPositionPath>(content, 1));
    CPositionPath end(display, 1);
    end.SetDeeper(std::make_unique<CPositionPath>(content, 3));
    CEditContext context;
    EXPECT_NE(display->HandleRangeCommand(message, &start, &end, display->GetMode(), context) & EDIT_HANDLED, 0);
    // Five children become seven: a, tab, +, b, tab, =, c. The tabs are children 2 and 5, and the
    // end of the range moves from 3 to 5 because both tabs now lie before it.
    EXPECT_EQ(content->GetChildCount(), count + 2);
    // The range runs from before the first tab to after the second.
    EXPECT_EQ(start.GetDeeper()->GetIndex(), 1);
    EXPECT_EQ(end.GetDeeper()->GetIndex(), 5);
    EXPECT_EQ(content->GetChild(2)->GetKind(), UBSPACE);
    EXPECT_EQ(content->GetChild(5)->GetKind(), UBSPACE);
    EXPECT_EQ(Write(*m_paragraph), Display(1, Line("a &+b&=c")));
}

TEST_F(DisplayTest, TypesWithAlignmentPointsOfferATab) {
    // Types with two points offer the tab at a caret and over a range, since a range needs a tab
    // on both sides. Type 2 has one point and offers it only at a caret; types 0 and 10 do not
    // offer it.
    const struct {
        int type;
        bool atPosition;
        bool overRange;
    } cases[] = {{0, false, false}, {2, true, false}, {1, true, true}, {7, true, true}, {10, false, false}};
    for (const auto& c : cases) {
        CDisplay* display = ReadDisplay(Display(c.type, Line("a+b")));
        ASSERT_NE(display, nullptr);
        CPositionPath start(display, 1);
        start.SetDeeper(std::make_unique<CPositionPath>(display->GetChildAt(1), 1));
        CPositionPath end(display, 1);
        end.SetDeeper(std::make_unique<CPositionPath>(display->GetChildAt(1), 2));
        // The caret and the range get separate state objects, so that a tag set by the first query
        // cannot pass for an answer to the second.
        CInputState at;
        display->GetFormatAtPosition(at, &start);
        EXPECT_EQ(at.HasTag(6), c.atPosition) << c.type;
        CInputState over;
        display->GetFormatForRange(over, &start, &end);
        EXPECT_EQ(over.HasTag(6), c.overRange) << c.type;
    }
}

TEST_F(DisplayTest, APatternDisplayIsFoundInALineOrCellByCell) {
    CDisplay* target = ReadDisplay(Display(2, Line("a& =b") + Line("c& =d")));
    ASSERT_NE(target, nullptr);
    // The target's tree is taken out of m_paragraph first, because each pattern is read into that
    // same member and would destroy the target.
    auto document = std::move(m_paragraph);
    // Reads a pattern and searches the target with it. The result pairs the answer with the line
    // of the start path; -1 stands for a pattern that could not be read, and 0 as the line for a
    // search that set no start.
    const auto find = [&](const std::string& body, int mode) {
        CDisplay* pattern = ReadDisplay(body);
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        const int answer = pattern ? pattern->FindText(*target, mode, 0, nullptr, nullptr, &start, &end) : -1;
        return std::make_pair(answer, start ? start->GetIndex() : 0);
    };
    // A one-line pattern is looked for line by line.
    EXPECT_EQ(find(Display(0, Line("d")), CTreeWalker::MODE_DOCUMENT), std::make_pair(2, 2));
    EXPECT_EQ(find(Display(6, Line("x")), CTreeWalker::MODE_DOCUMENT).first, 0);
    // The unnumbered form of the environment with the same grid matches cell by cell.
    EXPECT_EQ(find(Display(8, Line("a& =b") + Line("c& =d")), CTreeWalker::MODE_WHOLE).first, 2);
    // One differing cell, e instead of d, is enough to make the comparison of the whole grid fail.
    EXPECT_EQ(find(Display(8, Line("a& =b") + Line("c& =e")), CTreeWalker::MODE_WHOLE).first, 0);
}

TEST_F(DisplayTest, PropertiesComeBackThroughTheSnapshot) {
    CDisplay* display = ReadDisplay("\\DISPLAY{2}{1}{}{text,old}{" + Line("a& =b", "{1}{}{one}{}") +
                                    Line("c& =d", "{1}{}{two}{}") + "}");
    ASSERT_NE(display, nullptr);
    // With null for both paths the message covers all lines: slot 1 carries the snapshot, and
    // slots 2 and 3 carry the first and last line, counted from 1.
    std::unique_ptr<CCommandMessage> request = display->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_DISPLAY_PROPERTIES);
    CDisplaySnapshot* snapshot = nullptr;
    ASSERT_TRUE(request->GetPointer(1, snapshot));
    ASSERT_NE(snapshot, nullptr);
    unsigned first = 0;
    unsigned last = 0;
    EXPECT_TRUE(request->GetUnsigned(2, first) && request->GetUnsigned(3, last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 2u);
    ASSERT_EQ(snapshot->lines.size(), 2u);
    // The dialog's edits: another type, a second key in use, a line without number and a renamed key.
    snapshot->type = 8;
    // The paragraph set up below reports this key as taken, so applying the snapshot has to reduce
    // the text to "text,".
    snapshot->secondKey = CCharString("text,used");
    snapshot->lines[0]->m_numbering = CDisplayLine::NUMBER_NONE;
    snapshot->lines[1]->m_key = CCharString("renamed");
    CTestTexParagraph paragraph;
    paragraph.m_used = {"used"};
    CCommandMessage apply(CMD_DECORATE, nullptr);
    // The changes travel back in a CMD_DECORATE message, not with the code of the request; the
    // pair in slot 0 says that a display is meant.
    apply.SetPair(0, CValuePair(SELECT_DISPLAY, 1));
    apply.SetPointer(1, snapshot);
    apply.SetUnsigned(4, 1);
    CEditContext context;
    context.paragraph = &paragraph;
    EXPECT_NE(display->HandleCommand(apply, 2, nullptr, display->GetMode(), context) & EDIT_HANDLED, 0);
    EXPECT_EQ(display->GetType(), 8);
    EXPECT_STREQ(display->GetSecondKeyText().GetString(), "text,");
    // The first line was set to NUMBER_NONE and loses its key "one" because of it. This is the
    // trace that the setting leaves, since the new unnumbered type puts the numbering itself back
    // to NUMBER_AUTO.
    EXPECT_TRUE(display->GetLine(0)->m_key.IsEmpty());
    EXPECT_STREQ(display->GetLine(1)->m_key.GetString(), "renamed");
    // Unnumbered types keep an automatic number in every record.
    EXPECT_EQ(display->GetLine(0)->m_numbering, CDisplayLine::NUMBER_AUTO);
}

TEST_F(DisplayTest, DeletingLinesDeletesTheirRecords) {
    CDisplay* display = ReadDisplay(
        Display(2, Line("a& =b", "{1}{}{one}{}") + Line("c& =d", "{1}{}{two}{}") + Line("e& =f", "{1}{}{three}{}")));
    ASSERT_NE(display, nullptr);
    CPositionPath start(display, 1);
    start.SetDeeper(std::make_unique<CPositionPath>(display->GetChildAt(1), 0));
    CPositionPath end(display, 2);
    end.SetDeeper(std::make_unique<CPositionPath>(display->GetChildAt(2), 1));
    // Anything but a deletion is refused and stays with the caller.
    std::unique_ptr<CDocObject> other = std::make_unique<CObjectList>(LIST, MATH);
    // The replacement is passed by reference to the owning pointer. After a refusal the caller
    // still holds the object and can use it in another way.
    EXPECT_FALSE(display->ReplaceRange(&start, &end, other, nullptr));
    EXPECT_NE(other, nullptr);
    // An empty UNDOLIST is what marks the call as a plain deletion.
    std::unique_ptr<CDocObject> deletion = std::make_unique<CObjectList>(UNDOLIST, MATH);
    EXPECT_TRUE(display->ReplaceRange(&start, &end, deletion, nullptr));
    EXPECT_EQ(display->GetRows(), 1);
    ASSERT_EQ(display->GetLineCount(), 1);
    EXPECT_STREQ(display->GetLine(0)->m_key.GetString(), "three");
    EXPECT_EQ(Write(*m_paragraph), Display(2, Line("e& =f", "{1}{}{three}{}")));
}

TEST_F(DisplayTest, DeletingInTheOnlyEmptyLineDissolvesTheDisplay) {
    CDisplay* display = ReadDisplay(Display(0, Line("")));
    ASSERT_NE(display, nullptr);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CPositionPath path(display, 1);
    path.SetDeeper(std::make_unique<CPositionPath>(display->GetChildAt(1), 0));
    CEditContext context;
    // There is no line before this one to join with and no content to delete, so the display
    // answers with a replacement for itself, a MATH object that the caller has to put in its
    // place.
    EXPECT_EQ(display->HandleCommand(message, 3, &path, display->GetMode(), context), EDIT_REPLACE_ME);
    ASSERT_NE(context.replacement, nullptr);
    EXPECT_EQ(context.replacement->GetKind(), ::MATH);
    EXPECT_EQ(context.changed, 12);
}

TEST_F(DisplayTest, NextFieldStepsThroughTheCellsOfSeveralColumns) {
    CDisplay* display = ReadDisplay(Display(3, Line("a& =b", "{1}{}{}{}", 2) + Line("c& =d", "{1}{}{}{}", 2), "", 2));
    ASSERT_NE(display, nullptr);
    // Two lines of two columns make cells 1 to 4. The next field after cell 4 is cell 1, and the
    // previous one before cell 1 is cell 4. With several columns the command moves the caret and
    // leaves the type and its numbering alone.
    Send(*display, CMD_NEXT_FIELD, 4, 1);
    EXPECT_EQ(m_caretLine, 1);
    EXPECT_EQ(m_caretIndex, 0);
    Send(*display, CMD_PREVIOUS_FIELD, 1, 0);
    EXPECT_EQ(m_caretLine, 4);
    EXPECT_EQ(display->GetType(), 3);
}

// Lines laid out on the test device: each cell's content measured as the grid layout measures it.
class DisplayLayoutTest : public DisplayTest {
protected:
    // Does only the part of the layout that AlignLines needs: it fills the box of every cell with
    // the widths of its content. Aligning before this step would work on boxes without widths.
    void MeasureCells(CDisplay& display) {
        for (int n = 1; n <= display.GetCells().GetCount(); ++n) {
            CMeasureResult result;
            display.GetCells().GetAt(n)->Measure(0, m_state, CDisplay::CHILD_STYLE, &result, nullptr, nullptr);
        }
    }
    // The display read, its cells measured and its lines aligned; null when none was read.
    CDisplay* ReadAligned(const std::string& body) {
        CDisplay* display = ReadDisplay(body);
        if (!display)
            return nullptr;
        MeasureCells(*display);
        CLineSpacingState lineState;
        display->AlignLines(m_state, &lineState);
        return display;
    }
    // The cast relies on the cells of a display being line cells, whose boxes are
    // CDisplayLineCellBox objects. The box is created when the cell has none yet, so call this
    // after measuring if the widths matter.
    CDisplayLineCellBox& CellRecord(CDisplay& display, int n) {
        return *static_cast<CDisplayLineCellBox*>(display.GetCells().GetAt(n)->GetOrCreateBox(KEY));
    }

    // Only the address of this variable is used, as a unique layout key; its value has no meaning.
    static inline const int kView = 0;
    static constexpr LayoutKey KEY = &kView;
    CTestOutputDevice m_device;
    // Refers to the device declared before it, so keep the two in this order.
    CTestFormatState m_state{m_device, m_styles, KEY};
};

TEST_F(DisplayLayoutTest, LinesAlignAtTheirRelationSymbols) {
    for (int type : {2, 8, 14}) {
        CDisplay* display = ReadDisplay(Display(type, Line("a& =b") + Line("xxxx& <y") + Line("cc& =dddd")));
        ASSERT_NE(display, nullptr);
        MeasureCells(*display);
        CLineSpacingState lineState;
        lineState.lineLimit = 10000;
        display->AlignLines(m_state, &lineState);
        // The relation of every line stands at the same x: its shift and the width before it.
        const int32_t x = CellRecord(*display, 1).m_leftRuleExtra + CellRecord(*display, 1).m_leftWidth;
        EXPECT_GT(CellRecord(*display, 1).m_leftRuleExtra, 0);
        EXPECT_EQ(CellRecord(*display, 2).m_leftRuleExtra, 0);
        for (int n = 2; n <= 3; ++n)
            EXPECT_EQ(CellRecord(*display, n).m_leftRuleExtra + CellRecord(*display, n).m_leftWidth, x) << type;
        // The column is wide enough for the widest part on either side; the display grew from its centre, the
        // margins giving what they had.
        auto* record = static_cast<CTabularBox*>(display->GetOrCreateBox(KEY));
        EXPECT_GE(record->m_colx[1] - record->m_colx[0], x + CellRecord(*display, 3).m_leftWidth);
    }
}

TEST_F(DisplayLayoutTest, AWidenedDisplayStaysCentred) {
    CDisplay* display = ReadDisplay(Display(2, Line("a& =b") + Line("xxxxxxxx& <y")));
    ASSERT_NE(display, nullptr);
    MeasureCells(*display);
    auto* record = static_cast<CTabularBox*>(display->GetOrCreateBox(KEY));
    const int32_t margin = 1 << 20;
    // The column starts only 1 wide between two very large margins, so nearly the whole width it
    // needs has to come from growing, and the margins cannot run out.
    record->m_colx = {margin, margin + 1};
    record->m_outerHorizontal = margin;
    record->GetBox()->width = 2 * margin + 1;
    CLineSpacingState lineState;
    display->AlignLines(m_state, &lineState);
    // The initial width of 1 is subtracted to get the growth. A growth of 7 takes 3 from the left
    // margin and leaves 4 for the right, while the total width stays at 2 * margin + 1.
    const int32_t grown = record->m_colx[1] - record->m_colx[0] - 1;
    EXPECT_GT(grown, 0);
    // Half the growth on each side, the odd unit on the right; the margin gave the left half, the width is kept.
    EXPECT_EQ(record->m_colx[0], margin - grown / 2);
    EXPECT_EQ(record->m_outerHorizontal, margin - grown / 2);
    EXPECT_EQ(record->GetBox()->width, 2 * margin + 1);
    // Without a margin left the display grows to the right.
    record->m_colx = {0, 1};
    record->m_outerHorizontal = 0;
    record->GetBox()->width = 1;
    // The left edge stays at 0 because there is no margin to give way, so here the box itself must
    // become as wide as the column's right edge.
    display->AlignLines(m_state, &lineState);
    EXPECT_EQ(record->m_colx[0], 0);
    EXPECT_EQ(record->GetBox()->width, record->m_colx[1]);
}

TEST_F(DisplayLayoutTest, ASingleLineIsNotShiftedAndKeepsItsType) {
    const std::string body = Display(2, Line("a& =b", "{1}{}{eq}{}"));
    CDisplay* display = ReadDisplay(body);
    ASSERT_NE(display, nullptr);
    MeasureCells(*display);
    CLineSpacingState lineState;
    display->AlignLines(m_state, &lineState);
    // A lone line has nothing to align with, so neither a shift nor a gap is stored. Alignment
    // also must not turn the display into another type, which would change the written text.
    EXPECT_EQ(CellRecord(*display, 1).m_leftRuleExtra, 0);
    EXPECT_EQ(CellRecord(*display, 1).m_gap, 0);
    EXPECT_EQ(display->GetType(), 2);
    EXPECT_EQ(Write(*m_paragraph), body);
}

TEST_F(DisplayLayoutTest, TwoPointsAlignTheMiddlePartsToo) {
    CDisplay* display = ReadDisplay(Display(1, Line("a &b&c") + Line("xxxx &y&z") + Line("e &ffff&g")));
    ASSERT_NE(display, nullptr);
    MeasureCells(*display);
    CLineSpacingState lineState;
    display->AlignLines(m_state, &lineState);
    EXPECT_GT(CellRecord(*display, 3).m_middleWidth, CellRecord(*display, 1).m_middleWidth);
    EXPECT_GT(CellRecord(*display, 2).m_leftWidth, CellRecord(*display, 1).m_leftWidth);
    for (int n = 1; n <= 3; ++n) {
        const CDisplayLineCellBox& cell = CellRecord(*display, n);
        EXPECT_EQ(cell.m_leftRuleExtra + cell.m_leftWidth, CellRecord(*display, 2).m_leftWidth) << n;
        // Half the missing middle width opens at each point.
        EXPECT_EQ(cell.m_middleWidth + 2 * cell.m_gap, CellRecord(*display, 3).m_middleWidth) << n;
    }
}

TEST_F(DisplayLayoutTest, OffsetsAndDrawingOpenTheGapsAtThePoints) {
    CDisplay* display = ReadDisplay(Display(1, Line("a &b&c") + Line("e &ffff&g")));
    ASSERT_NE(display, nullptr);
    MeasureCells(*display);
    CLineSpacingState lineState;
    display->AlignLines(m_state, &lineState);
    auto* cell = dynamic_cast<CDisplayLineCell*>(display->GetCells().GetAt(1));
    ASSERT_NE(cell, nullptr);
    const int32_t q = CellRecord(*display, 1).m_gap;
    // Without a gap the offsets below would agree even if the cell ignored its gaps, so the test
    // insists on a positive one.
    ASSERT_GT(q, 0);
    CDocObject* content = cell->GetContent();
    const int count = content->GetChildCount();
    // Subtracts the content's own offset from the cell's, which leaves just what the cell adds for
    // the same position.
    const auto offset = [&](int index) {
        CPositionPath to(content, index);
        return cell->GetPositionOffset(m_state, nullptr, &to).x - content->GetPositionOffset(m_state, nullptr, &to).x;
    };
    EXPECT_EQ(offset(cell->GetFirstPoint()->GetIndex()), 0);
    // The gap opens after the point, not at it: the point itself is unmoved, the next position is
    // shifted by q, and the end of the line, past both points, by 2 * q.
    EXPECT_EQ(offset(cell->GetFirstPoint()->GetIndex() + 1), q);
    EXPECT_EQ(offset(count), 2 * q);
    // Drawn in three pieces, the last one moved right by both gaps.
    m_device.m_draws.clear();
    cell->Draw(m_state, DevicePoint{0, 0});
    ASSERT_FALSE(m_device.m_draws.empty());
    // Position count - 1 is the left edge of the last child, which is where the last draw call is
    // expected once both gaps are added.
    CPositionPath end(content, count - 1);
    const int32_t lastX = content->GetPositionOffset(m_state, nullptr, &end).x + 2 * q;
    EXPECT_EQ(m_device.m_draws.back().position.x, lastX);
}

TEST_F(DisplayLayoutTest, ANarrowDisplayIsCentred) {
    CDisplay display(MATH, 0, nullptr);
    CLineSpacingState lineState;
    lineState.lineLimit = 1000;
    auto* record = static_cast<CTabularBox*>(display.GetOrCreateBox(KEY));
    // Wider than the line: the least margin.
    display.SetOuterMargins(m_state, &lineState, 2000, 0, *record);
    const int32_t least = record->m_outerHorizontal;
    EXPECT_GT(least, 0);
    EXPECT_EQ(least, m_device.GetFontParam(KEY, m_state.GetCurrentFont(), 39));
    // The space left over is split evenly: (1000 - 200) / 2 = 400.
    display.SetOuterMargins(m_state, &lineState, 200, 0, *record);
    EXPECT_EQ(record->m_outerHorizontal, 400);
    // Just narrow enough to leave more than the least margin on both sides, and just too wide.
    display.SetOuterMargins(m_state, &lineState, 1000 - 2 * least - 2, 0, *record);
    // A width of 1000 - 2 * least - 2 leaves 2 * least + 2, and half of that is least + 1. Two
    // units more in width leave exactly the least margin on each side.
    EXPECT_EQ(record->m_outerHorizontal, least + 1);
    display.SetOuterMargins(m_state, &lineState, 1000 - 2 * least, 0, *record);
    EXPECT_EQ(record->m_outerHorizontal, least);
}

TEST_F(DisplayLayoutTest, ANumberBelowItsLineMakesTheDisplayTallerOnce) {
    CDisplay* display = ReadDisplay(Display(0, Line("a=b", "{1}{}{eq:a-long-key}{}")));
    ASSERT_NE(display, nullptr);
    auto* record = static_cast<CTabularBox*>(display->GetOrCreateBox(KEY));
    // Runs the full measurement with a fresh line state of the given limit, so one pass can affect
    // the next only through what the display itself has stored.
    const auto measure = [&](int32_t limit) {
        CLineSpacingState lineState;
        lineState.lineLimit = limit;
        CMeasureResult result;
        display->Measure(0, m_state, display->GetMode(), &result, &lineState, nullptr);
        return result;
    };
    // On the least margin first, to learn the width of the lines; then centred in a line that leaves a margin
    // narrower than the number, so that the number goes below its line.
    measure(0);
    // A limit of 0 forces the least margin, so taking both margins off the box leaves the bare
    // width of the lines. From this a limit is built that centres them with margins of exactly
    // 2000.
    const int32_t content = record->GetBox()->width - 2 * record->m_outerHorizontal;
    const int32_t margin = 2000;
    const CMeasureResult first = measure(content + 2 * margin);
    ASSERT_EQ(record->m_outerHorizontal, margin);
    ASSERT_EQ(display->GetCachedWidth(KEY), content + 2 * margin);
    const CBox number = *display->GetLine(0)->FindBox(KEY)->GetBox();
    // The setup depends on this: a number narrower than the margin could stand beside the line,
    // and the row would not have to grow.
    ASSERT_GE(number.width, margin);
    const auto* placed = static_cast<CDisplayLineBox*>(display->GetLine(0)->FindBox(KEY));
    const CBox box = *record->GetBox();
    // The display holds its grown row, and the number stands inside it, below the line.
    EXPECT_EQ(box.height + box.depth, record->m_rowy[0] + record->m_outerVertical);
    EXPECT_EQ(first.box.height, box.height);
    EXPECT_EQ(first.box.depth, box.depth);
    // Heights count upwards, so a negative value lies below the line's baseline. The next check
    // keeps the number's lower edge inside the display: with a baseline of 0, m_numberY -30,
    // number depth 5 and box depth 40, the edge is at -35, above -40.
    EXPECT_LT(placed->m_numberY, 0);
    EXPECT_GE(display->GetRowBaseline(KEY, 0) + placed->m_numberY - number.depth, -box.depth);
    // Measured again in the same line, the display keeps its layout: the row does not grow a second time.
    const std::vector<int32_t> rows = record->m_rowy;
    const std::vector<int32_t> depths = record->m_rowDepth;
    // The limit is the same as before. A layout that did not start from the natural row height
    // would add the number's height and depth a second time.
    measure(content + 2 * margin);
    EXPECT_EQ(record->m_rowy, rows);
    EXPECT_EQ(record->m_rowDepth, depths);
    EXPECT_EQ(record->GetBox()->height, box.height);
    EXPECT_EQ(record->GetBox()->depth, box.depth);
}

TEST_F(DisplayLayoutTest, ALineEditedAfterItsLayoutIsWrittenWithItsPointsAsTheyNowStand) {
    CDisplay* display = ReadAligned(Display(2, Line("a+b& =c") + Line("d& =e")));
    ASSERT_NE(display, nullptr);
    CDocObject* content = display->GetCells().GetAt(1)->GetContent();
    // Removes the a after the layout has stored its points. The point before the relation moves
    // from index 3 to 2, so a writer that trusted the stored index would put the mark after the
    // relation.
    ASSERT_TRUE(content->DeleteChild(1, true, nullptr));
    EXPECT_EQ(Write(*m_paragraph), Display(2, Line("+b& =c") + Line("d& =e")));
}

TEST_F(DisplayLayoutTest, NumbersShowTheirKeysUnlessHidden) {
    CDisplay* display = ReadDisplay(Display(0, Line("a=b", "{1}{}{eq:long-key}{}")));
    ASSERT_NE(display, nullptr);
    const CBox shown = display->GetLine(0)->MeasureNumber(m_state, true, 1);
    // Hiding the key shortens the measured box but does not empty it, because the number itself is
    // still measured.
    const CBox hidden = display->GetLine(0)->MeasureNumber(m_state, false, 1);
    EXPECT_GT(shown.width, hidden.width);
    EXPECT_GT(hidden.width, 0);
}

TEST_F(DisplayLayoutTest, NumbersStandAtTheRightEdgeOnTheirLines) {
    CDisplay* display = ReadDisplay(Display(2, Line("a& =b", "{1}{}{eq}{}") + Line("c& =d", "{0}{}{}{}")));
    ASSERT_NE(display, nullptr);
    auto* record = static_cast<CTabularBox*>(display->GetOrCreateBox(KEY));
    // A layout of two rows is set by hand, with edges at 60, 30 and 0. The very wide margin keeps
    // the number beside its line, and PlaceNumbers works from these values without a full
    // measurement.
    record->m_rowy = {60, 30, 0};
    record->m_rowDepth = {10, 10};
    record->m_outerHorizontal = 1 << 20;
    record->GetBox()->depth = 30;
    display->PlaceNumbers(m_state, 1);
    const CBox number = *display->GetLine(0)->FindBox(KEY)->GetBox();
    EXPECT_GT(number.width, 0);
    m_device.m_draws.clear();
    DevicePoint position{1000, 0};
    int32_t skip = 0;
    int32_t remaining = 1 << 20;
    display->Draw(m_state, position, nullptr, skip, remaining);
    std::vector<CDrawCall> keys;
    std::vector<CDrawCall> numbers;
    // Sorts the recorded calls by how they are drawn: keys come as narrow text, numbers as runs
    // that open with a parenthesis. The lines' own cell text falls into neither group.
    for (const CDrawCall& call : m_device.m_draws) {
        if (call.kind == CDrawCall::NARROW_TEXT)
            keys.push_back(call);
        if (call.kind == CDrawCall::RUN && !call.text.empty() && call.text[0] == u'(')
            numbers.push_back(call);
    }
    // Only the numbered line: its key, then the number as LaTeX sets it, ending at the right edge less the gap, on
    // the first line's baseline.
    const int32_t baseline = record->m_rowy[1] + record->m_rowDepth[0] - record->GetBox()->depth;
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].text, u"eq");
    EXPECT_EQ(keys[0].position.y, baseline);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].text, u"(1)");
    EXPECT_GT(numbers[0].position.x, keys[0].position.x);
    int32_t overhang = 0;
    // A draw call holds only the start of the text, so the run is measured again, three characters
    // in the same font, to find where it ends.
    const CBox run = m_device.MeasureRun(KEY, numbers[0].font, numbers[0].text.data(), 3, -1, overhang);
    EXPECT_EQ(numbers[0].position.x + run.width, 1000 - m_device.GetFontParam13Twice(KEY, numbers[0].font));
    EXPECT_EQ(numbers[0].position.y, baseline);
    // The row made room for the number.
    EXPECT_GE(record->m_rowy[0] - record->m_rowy[1], number.height + number.depth);
    // With keys hidden the number is narrower.
    m_state.SetFlags(CDisplay::FLAG_HIDE_KEYS);
    // The numbers have to be placed again after the flag changes, since the stored box still has
    // the width that includes the key.
    display->PlaceNumbers(m_state, 1);
    EXPECT_LT(display->GetLine(0)->FindBox(KEY)->GetBox()->width, number.width);
}

TEST_F(DisplayLayoutTest, NumbersAreCountedAsLaTeXCountsThem) {
    // (lines' numberings, type) -> the numbers drawn, line by line ("" for none).
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> records;
        // For the tagged line just "(" is expected, because the check collects the run that opens
        // with the parenthesis and the tag's content is not part of that run.
        std::vector<std::u16string> shown;
    };
    const Case cases[] = {
        {"gather numbers every line that is not unnumbered",
         4,
         {"{1}{}{}{}", "{0}{}{}{}", "{1}{}{}{}"},
         {u"(1)", u"", u"(2)"}},
        {"a tag takes no number of the count", 4, {"{1}{}{}{}", "{2}{T}{}{}", "{1}{}{}{}"}, {u"(1)", u"(", u"(2)"}},
        {"multline shows one number on its last line", 5, {"{1}{}{}{}", "{1}{}{}{}", "{1}{}{}{}"}, {u"", u"", u"(1)"}},
        {"multline with an unnumbered line shows none", 5, {"{1}{}{}{}", "{0}{}{}{}"}, {u"", u""}},
        {"an unnumbered environment shows none", 10, {"{1}{}{}{}", "{1}{}{}{}"}, {u"", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string lines;
        for (const std::string& record : c.records)
            lines += Line("a+b", record);
        CDisplay* display = ReadDisplay(Display(c.type, lines));
        ASSERT_NE(display, nullptr);
        CLineSpacingState lineState;
        lineState.lineLimit = 30000;
        CMeasureResult result;
        // Goes through the complete measurement, not the separate steps used in other tests, since
        // counting and placing the numbers are part of what is checked.
        display->Measure(0, m_state, display->GetMode(), &result, &lineState, nullptr);
        m_device.m_draws.clear();
        // Drawing at the origin lets the recorded heights be compared directly with the row
        // baselines.
        DevicePoint position{0, 0};
        int32_t skip = 0;
        int32_t remaining = 1 << 20;
        display->Draw(m_state, position, nullptr, skip, remaining);
        // Starts with an empty string for each line, so a line for which no number is drawn
        // matches the "" in the table.
        std::vector<std::u16string> shown(c.records.size());
        auto* record = static_cast<CTabularBox*>(display->FindBox(KEY));
        ASSERT_NE(record, nullptr);
        // Centred in the line, or filling it (a multline): never wider than the line.
        EXPECT_EQ(record->GetBox()->width, lineState.lineLimit);
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind != CDrawCall::RUN || call.text.empty() || call.text[0] != u'(')
                continue;
            // The number stands on the baseline of its line, at the display's right edge.
            bool onALine = false;
            // Assigns a number to a line by its height alone. A number on no baseline leaves
            // onALine false and fails, so a misplaced number cannot pass as a missing one.
            for (size_t n = 0; n < shown.size(); ++n) {
                if (call.position.y == display->GetRowBaseline(KEY, static_cast<int>(n))) {
                    shown[n] = call.text;
                    onALine = true;
                }
            }
            EXPECT_TRUE(onALine) << call.position.y;
            EXPECT_GT(call.position.x, record->GetBox()->width / 2);
            EXPECT_LT(call.position.x, record->GetBox()->width);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
