/*
 * Lays single paragraphs out into a block and reads back the offset, width, spacing and order of
 * the lines that come of it. Most tests add paragraphs with a tag, a text and sometimes an
 * environment, append one by its place, counted from 1, and then look at the lines by index,
 * counted from 0. Two tests call LayoutParagraph or ReadParagraphFormat themselves, to follow the
 * running height or to pass a page context in. Block, style table and format state come from the
 * fixture, so a loop that needs an empty block replaces m_block and sets its mode flag and width
 * again before it appends.
 */
#include "display_fixture.h"

#include "document/objects/style_properties.h"
#include "editing/page_context.h"
#include "editing/paragraph_format.h"

#include <algorithm>
#include <string>

namespace {

// Device units of a whole number of big points on the fixture's device.
constexpr int32_t Points(int32_t bigPoints) {
    // One big point is 100 device units here, so an indent of 15 points is expected as 1500.
    return 100 * bigPoints;
}

} // namespace

using ParaBlockLayout = DisplayFixture;

TEST_F(ParaBlockLayout, BodyTextStartsAtTheFirstIndentAndGoesOnAtTheFollowIndent) {
    Add("Body Text", Words(3));
    // Three lines are needed so that the checks below meet a first line, a last line and one that
    // is neither.
    ASSERT_GE(Append(1), 3);
    EXPECT_EQ(Line(0).GetXOffset(), Points(15));
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(Line(0).IsLaidOut());
    for (int index = 1; index < LineCount(); ++index) {
        EXPECT_EQ(Line(index).GetXOffset(), 0) << index;
        EXPECT_FALSE(Line(index).IsParagraphStart()) << index;
        // A line starts exactly where the one before ended, so no text is lost or held twice at a
        // break.
        EXPECT_TRUE(Line(index).GetStartPosition()->Equals(*Line(index - 1).GetEndPosition())) << index;
        EXPECT_LE(Line(index).GetWidth(), m_block->GetWidth()) << index;
    }
    // The first line has less room than the others: its indent of 1500 comes off the block's
    // width.
    EXPECT_LE(Line(0).GetWidth(), m_block->GetWidth() - Points(15));
    EXPECT_TRUE(Line(LineCount() - 1).IsParagraphEnd());
    EXPECT_FALSE(Line(LineCount() - 2).IsParagraphEnd());
}

TEST_F(ParaBlockLayout, AListItemStartsAtTheLeftEdgeWithItsLabelInTheMargin) {
    Add("Body Text", Words(3), "itemize");
    ASSERT_GE(Append(1), 2);
    // The first line (with the label) starts at the block's edge, the others at the list's indent.
    EXPECT_EQ(Line(0).GetXOffset(), 0);
    for (int index = 1; index < LineCount(); ++index)
        EXPECT_EQ(Line(index).GetXOffset(), Points(25)) << index;
    // The label is drawn left of the list's indent, the text from it on.
    m_device.m_draws.clear();
    // Drawn at the default origin, so the recorded x values can be compared with the indent
    // directly.
    DevicePoint origin;
    Line(0).Draw(*m_state, origin, false, FixRect(), nullptr);
    int32_t textStart = -1;
    for (const CDrawCall& call : m_device.m_draws) {
        // Only the first run reading "aaaa" counts, which passes over the label. If no such run is
        // drawn, textStart stays -1 and the check below fails as well.
        if (call.kind == CDrawCall::RUN && call.text == u"aaaa" && textStart < 0)
            textStart = call.position.x;
    }
    EXPECT_GE(textStart, Points(25));
}

TEST_F(ParaBlockLayout, ACentredLineStandsHalfwayBetweenItsIndents) {
    struct Case {
        const char* environment;
        int32_t leftIndent;
        int32_t rightIndent;
    };
    for (const Case& c : {Case{nullptr, 0, 0}, Case{"quote", Points(25), Points(25)}}) {
        SCOPED_TRACE(c.environment ? c.environment : "none");
        // Each case needs a block without lines, or Line(0) would still be the title of the case
        // before.
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        Add("title", "aaaa aaaa aaaa aaaa aaaa aaaa a", c.environment);
        ASSERT_GE(Append(m_paragraphs), 2);
        const int32_t rightEdge = m_block->GetWidth() - c.rightIndent;
        // An environment's paragraph opens with its lead-in, which hangs its first line into the margin.
        const int32_t firstIndent = c.environment ? -c.leftIndent : 0;
        for (int index = 0; index < LineCount(); ++index) {
            const int32_t indent = index == 0 ? firstIndent : 0;
            const int32_t width = Line(index).GetWidth();
            // In the quote case, with block width W and line width w, the first line has indent
            // -2500 and lands at (W - 2500 - w) / 2, centred between the block's left edge and the
            // right indent. The later lines have indent 0 and land at (W - w) / 2, since both side
            // indents are equal.
            EXPECT_EQ(Line(index).GetXOffset(), c.leftIndent + (rightEdge - width - c.leftIndent - indent) / 2 + indent)
                << index;
        }
        EXPECT_EQ(Line(0).GetSpaceAbove(), Points(36));
        EXPECT_EQ(Line(LineCount() - 1).GetSpaceBelow(), Points(15));
    }
}

TEST_F(ParaBlockLayout, SpaceBeforeIsNeverLessThanTheLineSpace) {
    struct Case {
        const char* tag;
        const char* lineSpace;
        int32_t firstSpace;
    };
    // Body text has no space before: raised to its line space. A section's 15 stays above a line space of 10.
    for (const Case& c : {Case{"Body Text", "20", Points(20)}, Case{"section", "10", Points(15)}}) {
        SCOPED_TRACE(c.tag);
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        // Set before the paragraph is appended, because the layout reads the table while it makes
        // the lines.
        ASSERT_TRUE(m_table->SetTagPropertyText(Tag(c.tag), false, PROP_LINE_SPACE, c.lineSpace));
        Add(c.tag, Words(3));
        ASSERT_GE(Append(m_paragraphs), 2);
        EXPECT_EQ(Line(0).GetSpaceAbove(), c.firstSpace);
        // Lines after the first take the line space alone: the section's second line has 1000
        // above it where its first has 1500.
        EXPECT_EQ(Line(1).GetSpaceAbove(), Points(std::stoi(c.lineSpace)));
    }
}

TEST_F(ParaBlockLayout, EveryLengthOfEveryLineIsAMultipleOfTheGrid) {
    constexpr uint16_t grid = 7;
    // Point lengths do not fall on this grid by themselves: 15 points are 1500 units, which leave
    // 2 when divided by 7. A length passes only if the layout rounded it.
    m_block->SetGrid(grid);
    Add("title", Words(2));
    Add("section", "aaaa");
    Add("Body Text", Words(3));
    Add("Body Text", Words(2), "itemize");
    Add("Body Text", "$\\frac{a}{b}$ aaaa");
    for (int place = 1; place <= 5; ++place)
        ASSERT_GE(Append(place), 1) << place;
    for (int index = 0; index < LineCount(); ++index) {
        const CBlockLine& line = Line(index);
        for (int32_t length : {line.GetHeight(), line.GetDepth(), line.GetSpaceAbove(), line.GetSpaceBelow()})
            EXPECT_EQ(length % grid, 0) << index << ": " << length;
    }
}

// Lays the third paragraph out first, then the first at the head, then the second between them, so
// the document order can only come from the placement asked for.
TEST_F(ParaBlockLayout, LinesGoAtTheHeadOrBeforeTheCursorInDocumentOrder) {
    for (int n = 0; n < 3; ++n)
        Add("Body Text", Words(2));
    const int last = Append(3);
    CParaCursor first = CursorAt(1);
    int32_t height = 0;
    m_block->LayoutParagraph(*m_state, first, CParaBlock::PLACE_AT_HEAD, height, false, nullptr, nullptr, 0);
    // The lines added at the head are counted here, which is also the index of the third
    // paragraph's first line. Seeking there makes PLACE_AT_CURSOR insert the second paragraph
    // before that line.
    const int head = LineCount() - last;
    ASSERT_TRUE(m_block->GetLines().SeekIndex(head));
    CParaCursor middle = CursorAt(2);
    m_block->LayoutParagraph(*m_state, middle, CParaBlock::PLACE_AT_CURSOR, height, false, nullptr, nullptr, 0);
    int32_t summed = 0;
    for (int index = 0; index < LineCount(); ++index) {
        summed += Line(index).GetBox().height + Line(index).GetBox().depth;
        if (index > 0) {
            // Within a paragraph the two positions are equal; from one paragraph to the next the
            // end may lie before the start.
            EXPECT_TRUE(Line(index - 1).GetEndPosition()->IsBefore(*Line(index).GetStartPosition()) ||
                        Line(index - 1).GetEndPosition()->Equals(*Line(index).GetStartPosition()))
                << index;
        }
    }
    EXPECT_EQ(PlaceOf(0), 1);
    EXPECT_EQ(PlaceOf(LineCount() - 1), 3);
    // The running height grew by the lines of the two paragraphs laid out here.
    int32_t laidHere = 0;
    // The third paragraph's lines are the final ones in the list and are left out, as Append laid
    // them out without this running height.
    for (int index = 0; index < LineCount() - last; ++index)
        laidHere += Line(index).GetBox().height + Line(index).GetBox().depth;
    EXPECT_EQ(height, laidHere);
    EXPECT_GT(summed, laidHere);
}

TEST_F(ParaBlockLayout, ACentredLineWiderThanItsRoomKeepsItsLeftEdge) {
    Add("title", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    ASSERT_EQ(Append(1), 1);
    ASSERT_GT(Line(0).GetWidth(), m_block->GetWidth());
    // Halving the room left over would give a negative offset here, because the line is wider than
    // the block.
    EXPECT_EQ(Line(0).GetXOffset(), 0);
}

namespace {

// The formatter driver's page context as the block sees it.
class CRecordingPage : public CPageContext {
public:
    explicit CRecordingPage(bool pageMode) : m_pageMode(pageMode) {}
    bool IsPageMode() const override { return m_pageMode; }
    bool BuildsPages() const override { return false; }
    // Keeps the largest width reported, whatever the order of the reports.
    void RaiseWidestLine(int32_t width) override { m_widest = std::max(m_widest, width); }
    void SetTextEnded() override { m_ended = true; }

    bool m_pageMode;
    int32_t m_widest = 0;
    bool m_ended = false;
};

} // namespace

TEST_F(ParaBlockLayout, PagesWithMarginsOfTheirOwnTakeNoIndentsOrParagraphSpacing) {
    ASSERT_TRUE(m_table->SetTagPropertyText(Tag("Body Text"), false, PROP_LINE_SPACE, "4"));
    Add("Body Text", Words(3), "quote");
    for (bool pageMode : {false, true}) {
        SCOPED_TRACE(pageMode ? "page mode" : "view");
        CRecordingPage page(pageMode);
        CParagraphFormat format;
        CParaCursor cursor = CursorAt(1);
        // ReadParagraphFormat takes no paragraph, so the state has to be given the one to read
        // beforehand.
        m_state->SetParagraph(cursor.GetParagraph());
        m_block->ReadParagraphFormat(*m_state, format, &page);
        cursor.ReleaseParagraph();
        EXPECT_EQ(format.leftIndent, pageMode ? 0 : Points(25));
        EXPECT_EQ(format.rightIndent, pageMode ? 0 : Points(25));
        EXPECT_EQ(format.spaceAfter, pageMode ? 0 : Points(8));
        // In the view the environment's 8 points exceed the line space of 4 and stand. In page
        // mode the spacing is dropped and the result is raised to the line space, 4.
        EXPECT_EQ(format.spaceBefore, pageMode ? Points(4) : Points(8));
        EXPECT_EQ(format.lineSpace, Points(4));
    }
    // The page hears of the widest line and of the text's end.
    CRecordingPage page(false);
    const auto range = RangeAt(1);
    CParaCursor cursor(*range->GetCursor());
    m_block->Build(*m_state, cursor, range.get(), 0, false, &page);
    int32_t widest = 0;
    // The width reported includes the line's offset, so an indented line can be the widest
    // although its text is not.
    for (int index = 0; index < LineCount(); ++index)
        widest = std::max(widest, Line(index).GetXOffset() + Line(index).GetWidth());
    EXPECT_EQ(page.m_widest, widest);
    EXPECT_TRUE(page.m_ended);
}
