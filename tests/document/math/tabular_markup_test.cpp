#include "document/math/grid_cell.h"
#include "document/math/tabular_fixture.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>

namespace {

using TabularMarkupTest = TabularFixture;

const char* const MATRIX_2X2 = "\\MATRIX[p]{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{}\\CELL{}\\CELL{}\\CELL{}";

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
        const std::string math = std::string("$") + body + "$";
        EXPECT_EQ(RoundTrip(math, MODE_TEXT), math);
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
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
        const char* body;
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
        EXPECT_EQ(RoundTrip(c.written, MATH), c.written);
    }
}

TEST_F(TabularMarkupTest, AMatrixReadsItsGridDelimitersAndAlignment) {
    const std::string body = "\\MATRIX[b]{3,2}{t}\\VR{,,c,,,}{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
                             "\\CELL{a}\\CELL{b}\\CELL{c}\\CELL{d}\\CELL{e}\\CELL{f}";
    CTabularObject* grid = ReadGrid(body);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetKind(), MATRIX);
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->GetColumns(), 3);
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
    grid->SetDelimiterKind(1);
    EXPECT_EQ(Write(*grid), "\\MATRIX[p]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{}");
    grid->SetDelimiterKind(42);
    EXPECT_EQ(Write(*grid), "\\MATRIX[p]{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{}");
}

TEST_F(TabularMarkupTest, CellsTakeTheirColumnsSettingsAndKeepTheirOwn) {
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
    void SetUp() override {
        m_module.SetString(MSG_TABULAR_CORRECTED, "corrected");
        m_document.m_messages = &m_messages;
        m_readIn = &m_paragraphOwner;
    }

    static void ExpectCoveredOnce(CTabularObject& grid) {
        std::vector<int> covered(static_cast<size_t>(grid.GetRows() * grid.GetColumns()));
        CCellList::Node* iterator = nullptr;
        while (const CGridCell* cell = grid.GetCells().Next(iterator)) {
            const CCellRect rect = cell->GetRect();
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

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    // The paragraph the grids are read for, of a document with the test's message service.
    CRecordingOwner m_document;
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
        m_presenter.m_shown.clear();
        CTabularObject* grid = ReadGrid(c.body);
        ASSERT_NE(grid, nullptr);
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
    CTabularObject* grid = ReadGrid("\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}\\CELL{b}");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetChildCount(), 1);
    // The extra cell's content is not lost.
    EXPECT_EQ(Write(*m_paragraph), "\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a}b");
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
}

TEST_F(TabularMarkupTest, MalformedGridsAreKeptAsTheyWereWritten) {
    const char* const bodies[] = {
        "\\MATRIX{0,2}{c}\\VR{,,c,,,}\\HR{,}\\CELL{a}",
        "\\MATRIX{2,2}{c}\\CELL{a}",
        "\\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{\\frac,}\\CELL{a}\\CELL{b}",
        "\\MATRIX{300,300}{c}\\VR{,,,,,}\\HR{}",
        "\\MATRIX{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL{a",
    };
    for (const char* body : bodies) {
        auto paragraph = Read(body, MATH);
        EXPECT_EQ(paragraph->GetChild(1)->GetKind(), MATRIX);
        EXPECT_EQ(FirstGrid(*paragraph), nullptr) << body;
        EXPECT_EQ(Write(*paragraph), body);
    }
}

} // namespace
