#include "block_window_fixture.h"
#include "display_fixture.h"
#include "quiet_layout.h"

#include "document/objects/paragraph.h"
#include "document/objects/style_properties.h"
#include "editing/layout_updates.h"
#include "editing/page_context.h"
#include "editing/paragraph_format.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Device units of a whole number of big points on the fixture's device.
constexpr int32_t Points(int32_t bigPoints) {
    return 100 * bigPoints;
}

} // namespace

using ParaBlockLayout = DisplayFixture;

TEST_F(ParaBlockLayout, BodyTextStartsAtTheFirstIndentAndGoesOnAtTheFollowIndent) {
    Add("Body Text", Words(3));
    ASSERT_GE(Append(1), 3);
    EXPECT_EQ(Line(0).GetXOffset(), Points(15));
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(Line(0).IsLaidOut());
    for (int index = 1; index < LineCount(); ++index) {
        EXPECT_EQ(Line(index).GetXOffset(), 0) << index;
        EXPECT_FALSE(Line(index).IsParagraphStart()) << index;
        EXPECT_TRUE(Line(index).GetStartPosition()->Equals(*Line(index - 1).GetEndPosition())) << index;
        EXPECT_LE(Line(index).GetWidth(), m_block->GetWidth()) << index;
    }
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
    DevicePoint origin;
    Line(0).Draw(*m_state, origin, false, FixRect(), nullptr);
    int32_t textStart = -1;
    for (const CDrawCall& call : m_device.m_draws) {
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
        ASSERT_TRUE(m_table->SetTagPropertyText(Tag(c.tag), false, PROP_LINE_SPACE, c.lineSpace));
        Add(c.tag, Words(3));
        ASSERT_GE(Append(m_paragraphs), 2);
        EXPECT_EQ(Line(0).GetSpaceAbove(), c.firstSpace);
        EXPECT_EQ(Line(1).GetSpaceAbove(), Points(std::stoi(c.lineSpace)));
    }
}

TEST_F(ParaBlockLayout, EveryLengthOfEveryLineIsAMultipleOfTheGrid) {
    constexpr uint16_t grid = 7;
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

TEST_F(ParaBlockLayout, LinesGoAtTheHeadOrBeforeTheCursorInDocumentOrder) {
    for (int n = 0; n < 3; ++n)
        Add("Body Text", Words(2));
    const int last = Append(3);
    CParaCursor first = CursorAt(1);
    int32_t height = 0;
    m_block->LayoutParagraph(*m_state, first, CParaBlock::PLACE_AT_HEAD, height, false, nullptr, nullptr, 0);
    const int head = LineCount() - last;
    ASSERT_TRUE(m_block->GetLines().SeekIndex(head));
    CParaCursor middle = CursorAt(2);
    m_block->LayoutParagraph(*m_state, middle, CParaBlock::PLACE_AT_CURSOR, height, false, nullptr, nullptr, 0);
    int32_t summed = 0;
    for (int index = 0; index < LineCount(); ++index) {
        summed += Line(index).GetBox().height + Line(index).GetBox().depth;
        if (index > 0) {
            EXPECT_TRUE(Line(index - 1).GetEndPosition()->IsBefore(*Line(index).GetStartPosition()) ||
                        Line(index - 1).GetEndPosition()->Equals(*Line(index).GetStartPosition()))
                << index;
        }
    }
    EXPECT_EQ(PlaceOf(0), 1);
    EXPECT_EQ(PlaceOf(LineCount() - 1), 3);
    // The running height grew by the lines of the two paragraphs laid out here.
    int32_t laidHere = 0;
    for (int index = 0; index < LineCount() - last; ++index)
        laidHere += Line(index).GetBox().height + Line(index).GetBox().depth;
    EXPECT_EQ(height, laidHere);
    EXPECT_GT(summed, laidHere);
}

TEST_F(ParaBlockLayout, ACentredLineWiderThanItsRoomKeepsItsLeftEdge) {
    Add("title", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    ASSERT_EQ(Append(1), 1);
    ASSERT_GT(Line(0).GetWidth(), m_block->GetWidth());
    EXPECT_EQ(Line(0).GetXOffset(), 0);
}

namespace {

// The formatter driver's page context as the block sees it.
class CRecordingPage : public CPageContext {
public:
    explicit CRecordingPage(bool pageMode) : m_pageMode(pageMode) {}
    bool IsPageMode() const override { return m_pageMode; }
    bool BuildsPages() const override { return false; }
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
        m_state->SetParagraph(cursor.GetParagraph());
        m_block->ReadParagraphFormat(*m_state, format, &page);
        cursor.ReleaseParagraph();
        EXPECT_EQ(format.leftIndent, pageMode ? 0 : Points(25));
        EXPECT_EQ(format.rightIndent, pageMode ? 0 : Points(25));
        EXPECT_EQ(format.spaceAfter, pageMode ? 0 : Points(8));
        EXPECT_EQ(format.spaceBefore, pageMode ? Points(4) : Points(8));
        EXPECT_EQ(format.lineSpace, Points(4));
    }
    // The page hears of the widest line and of the text's end.
    CRecordingPage page(false);
    const auto range = RangeAt(1);
    CParaCursor cursor(*range->GetCursor());
    m_block->Build(*m_state, cursor, range.get(), 0, false, &page);
    int32_t widest = 0;
    for (int index = 0; index < LineCount(); ++index)
        widest = std::max(widest, Line(index).GetXOffset() + Line(index).GetWidth());
    EXPECT_EQ(page.m_widest, widest);
    EXPECT_TRUE(page.m_ended);
}

// The caret moves between lines and the answers that tell the layout manager what to do next.
using ParaBlockCaret = BlockWindowFixture;

TEST_F(ParaBlockCaret, RightAtTheLastVisibleLinesEndAsksForAScrollThenEntersTheNextLine) {
    // Lines 0 to 4 are visible, the fifth cut by the window's bottom; line 5 lies below it.
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(m_block->GetLastVisible(), 4);
    const auto range = AtLineEdge(4, true);
    bool cannotStep = false;
    bool leavesForward = false;
    EXPECT_EQ(m_block->MoveCaretRight(*range, *m_state, cannotStep, leavesForward, false),
              CParaBlock::CARET_SCROLL_LINE);
    EXPECT_TRUE(leavesForward);
    EXPECT_TRUE(IsOnLine(*range, 4)) << "the caret stays until the window has moved";

    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 1, 1, false));
    ASSERT_LT(m_block->GetFirstVisible(), 5);
    ASSERT_GT(m_block->GetLastVisible(), 5);
    EXPECT_EQ(m_block->MoveCaretRight(*range, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_MOVED);
    EXPECT_TRUE(IsAtLineEdge(*range, 5, false));
}

TEST_F(ParaBlockCaret, VerticalMovesAnswerWhatTheManagerMustDo) {
    struct Case {
        const char* what;
        int buildPlace;
        int line;
        bool down;
        int result;
        // The line the caret ends on (-1: where it was).
        int endLine;
    };
    // Built from the ninth paragraph, the window shows lines 0 to 5: the ninth and the last paragraph.
    for (const Case& c : {Case{"down inside the window", 9, 1, true, CParaBlock::CARET_MOVED, 2},
                          Case{"down from the document's last line", 9, 5, true, CParaBlock::CARET_NO_PARAGRAPH, -1},
                          Case{"up from the first visible line", 9, 0, false, CParaBlock::CARET_SCROLL_LINE, -1},
                          Case{"up inside the window", 9, 4, false, CParaBlock::CARET_MOVED, 3},
                          Case{"down at the window's last line", 1, 5, true, CParaBlock::CARET_SCROLL_LINE, -1}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(c.buildPlace), 6 * m_extent);
        const auto range = AtLineEdge(c.line, false);
        const int result =
            c.down ? m_block->MoveCaretDown(*range, *m_state, 0) : m_block->MoveCaretUp(*range, *m_state, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(IsOnLine(*range, c.endLine < 0 ? c.line : c.endLine));
    }
}

TEST_F(ParaBlockCaret, ACaretOutsideTheWindowIsNotShown) {
    BuildWindow(*RangeAt(1), 2 * m_extent);
    const auto range = RangeAt(5);
    bool cannotStep = false;
    bool leavesForward = false;
    EXPECT_EQ(m_block->MoveCaretLeft(*range, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretDown(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretUp(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretToLineEdge(true, *range, *m_state), CParaBlock::CARET_NOT_SHOWN);
}

TEST_F(ParaBlockCaret, LeftFromTheFirstVisibleLinesStartAsksForAScrollBack) {
    BuildWindow(*RangeAt(1), 3 * m_extent);
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 1, false));
    ASSERT_EQ(m_block->GetFirstVisible(), 1);
    bool cannotStep = false;
    bool leavesForward = true;
    const auto range = AtLineEdge(1, false);
    EXPECT_EQ(m_block->MoveCaretLeft(*range, *m_state, cannotStep, leavesForward, false),
              CParaBlock::CARET_SCROLL_LINE);
    EXPECT_FALSE(leavesForward);
    // One line further down the move stays in the window, at the end of the line before.
    const auto lower = AtLineEdge(2, false);
    EXPECT_EQ(m_block->MoveCaretLeft(*lower, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_MOVED);
    EXPECT_TRUE(IsOnLine(*lower, 1));
}

TEST_F(ParaBlockCaret, ACaretBelowTheWindowIsScrolledIntoViewAndNoFurther) {
    // Lines 0 to 4 shown, the fifth cut; the caret stands on line 5, kept by its paragraph as drawn below the
    // window's bottom edge.
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    const auto range = AtLineEdge(5, false);
    CTexParagraphImpl* paragraph = range->GetParagraph();
    paragraph->SetMarkPoint(range->GetMark(), {0, -m_extent / 2}, 0x8003 | 0x6);
    paragraph->SetMarkBox(range->GetMark(), {300, 100, 1});
    DevicePoint point;
    CBox box;
    ASSERT_EQ(m_block->GetCaretPlacement(*range, point, box), 0x8007);
    EXPECT_TRUE(m_block->EnsureCaretVisible(*range, *m_state));
    EXPECT_TRUE(m_block->IsPositionVisible(*range));
    EXPECT_LE(m_block->GetFirstVisible(), 5) << "the window stops once the caret's line is in view";
    EXPECT_FALSE(Calls(CDrawCall::SCROLL_AREA).empty());
}

// A caret line looked up before the window scrolled is not remembered past the scroll: scrolled out of the window,
// the caret is out of sight, and Down from it asks for it to be shown instead of moving it among unseen lines.
TEST_F(ParaBlockCaret, ACaretLineScrolledOutOfTheWindowIsOutOfSight) {
    for (int n = kParagraphs; n < 80; ++n)
        Add("Body Text", Words(3));
    BuildWindow(*RangeAt(1), 4 * m_extent);
    const auto range = AtLineEdge(0, false);
    const CEditRange before(*range);
    ASSERT_TRUE(m_block->IsPositionVisible(*range));
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    for (int n = 0; n < 30; ++n)
        ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 1, false));
    EXPECT_FALSE(m_block->IsPositionVisible(*range));
    EXPECT_EQ(m_block->MoveCaretDown(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_TRUE(range->SamePosition(before));
}

using ParaBlockDraw = BlockWindowFixture;

namespace {

// The page context of a formatter that lays pages out and stops at their ends.
class PagesContext : public CPageContext {
public:
    bool IsPageMode() const override { return true; }
    bool BuildsPages() const override { return true; }
    void RaiseWidestLine(int32_t) override {}
    void SetTextEnded() override {}
};

} // namespace

TEST_F(ParaBlockDraw, ARepaintBelowTheLastLineDrawsNothing) {
    // Two paragraphs are all the document has left: the window reaches far below them.
    BuildWindow(*RangeAt(kParagraphs - 1), 20 * m_extent);
    const int count = LineCount();
    ASSERT_EQ(count, 6);
    DevicePoint origin;
    m_block->Draw(*m_state, origin, false, FixRect{0, -6 * m_extent, BlockWidth(), -20 * m_extent}, nullptr);
    EXPECT_TRUE(m_device.m_draws.empty());
    EXPECT_EQ(LineCount(), count);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(m_block->GetLastVisible(), count - 1);
    EXPECT_EQ(origin.y, -20 * m_extent) << "the origin moves past the block";
}

TEST_F(ParaBlockDraw, ARepaintOfOneLinesBandDrawsThatLineFromTheClipsLeftEdge) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const int32_t width = BlockWidth();
    // The whole second line, for comparison.
    DevicePoint origin;
    m_block->Draw(*m_state, origin, false, FixRect{0, -m_extent - 1, width, -2 * m_extent + 1}, nullptr);
    const std::vector<CDrawCall> whole = Calls(CDrawCall::RUN);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(Calls(CDrawCall::FILL_BOX).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::FILL_BOX)[0].position.y, Baseline(1));
    for (const CDrawCall& run : whole)
        EXPECT_EQ(run.position.y, Baseline(1));

    // From the middle of the line: only what lies right of the clip's left edge.
    m_device.m_draws.clear();
    const int32_t left = width / 2;
    origin = {};
    m_block->Draw(*m_state, origin, false, FixRect{left, -m_extent - 1, width, -2 * m_extent + 1}, nullptr);
    const std::vector<CDrawCall> part = Calls(CDrawCall::RUN);
    ASSERT_FALSE(part.empty());
    EXPECT_LT(part.size(), whole.size());
    EXPECT_EQ(Calls(CDrawCall::FILL_BOX).size(), 1u) << "one line only";
    // What is drawn is the tail of the whole line, in place; what is left out lies left of the clip.
    const size_t skipped = whole.size() - part.size();
    for (size_t n = 0; n < part.size(); ++n) {
        EXPECT_EQ(part[n].position.x, whole[skipped + n].position.x);
        EXPECT_EQ(part[n].text, whole[skipped + n].text);
        EXPECT_EQ(part[n].position.y, Baseline(1));
    }
    EXPECT_LT(whole[skipped].position.x, left + 1) << "the drawing begins at the clip's left edge";
    EXPECT_GE(whole[skipped].position.x + static_cast<int32_t>(whole[skipped].text.size()) *
                                              CTestOutputDevice::GlyphBox(whole[skipped].font, 'a').width,
              left);
}

TEST_F(ParaBlockDraw, APageThatStopsAtPageEndsLeavesALineCrossingItsBottomOut) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    struct Case {
        bool pages;
        size_t lines;
    };
    // The clip's bottom cuts the third line.
    for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
        m_device.m_draws.clear();
        PagesContext pages;
        DevicePoint origin;
        m_block->Draw(*m_state, origin, false, FixRect{0, 0, BlockWidth(), -2 * m_extent - m_extent / 2},
                      c.pages ? &pages : nullptr);
        EXPECT_EQ(Calls(CDrawCall::FILL_BOX).size(), c.lines) << (c.pages ? "pages" : "window");
    }
}

using ParaBlockHitTest = BlockWindowFixture;

TEST_F(ParaBlockHitTest, AClickBelowTheLastLinePutsTheCaretAtTheEndOfTheLastVisibleLine) {
    struct Case {
        const char* what;
        int place;
        int32_t windowHeight;
        int32_t clickY;
    };
    // The last paragraph with room to spare below it; a window that cuts a paragraph's second line, clicked below.
    for (const Case& c : {Case{"document end", kParagraphs, 6 * m_extent, -6 * m_extent + 10},
                          Case{"window end", 1, m_extent + m_extent / 2, -3 * m_extent + 10}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(c.place), c.windowHeight);
        const auto range = RangeAt(c.place);
        EXPECT_TRUE(m_block->HitTest(*range, *m_state, {100, c.clickY}, false));
        EXPECT_TRUE(IsAtLineEdge(*range, m_block->GetLastVisible(), true));
        EXPECT_EQ(range->IsAtEdge(false), c.place == kParagraphs);
    }
}

TEST_F(ParaBlockHitTest, AClickInALinesBandPlacesTheCaretInThatLine) {
    BuildWindow(*RangeAt(2), 4 * m_extent);
    for (int n = 0; n < 4; ++n) {
        const auto range = RangeAt(1);
        ASSERT_TRUE(m_block->HitTest(*range, *m_state, {10, -n * m_extent - m_extent / 2}, false));
        EXPECT_TRUE(IsOnLine(*range, n)) << n;
    }
}

TEST_F(ParaBlockHitTest, APositionAtALineStartCanBelongToThePreviousLinesEnd) {
    BuildWindow(*RangeAt(1), 6 * m_extent);
    struct Case {
        int line;
        bool preferPrevious;
        // The origin's y of the line found, in lines.
        int foundAt;
    };
    // Line 3 starts the second paragraph: a position there never belongs to the first paragraph's end.
    for (const Case& c : {Case{1, false, 1}, Case{1, true, 0}, Case{3, true, 3}, Case{4, true, 3}}) {
        const auto range = AtLineStart(c.line);
        DevicePoint origin{7, 0};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious)) << c.line;
        EXPECT_EQ(origin.y, -c.foundAt * m_extent) << c.line << (c.preferPrevious ? " previous" : "");
        EXPECT_EQ(origin.x, 7);
        // The cache answers the same the second time.
        origin = {};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious));
        EXPECT_EQ(origin.y, -c.foundAt * m_extent);
        // A new build forgets it.
        BuildWindow(*RangeAt(1), 6 * m_extent);
        origin = {};
        ASSERT_TRUE(m_block->ContainsPosition(*range, origin, c.preferPrevious)) << "the old range in the new lines";
        EXPECT_EQ(origin.y, -c.foundAt * m_extent);
    }
}

TEST_F(ParaBlockHitTest, ALineOutsideTheWindowHoldsNoVisiblePosition) {
    BuildWindow(*RangeAt(1), 3 * m_extent + m_extent / 2);
    struct Case {
        int line;
        bool visible;
    };
    // The fourth line begins inside the window but its bottom lies below it; the fifth lies below the window.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        const auto range = AtLineStart(c.line);
        EXPECT_EQ(m_block->IsPositionVisible(*range), c.visible) << c.line;
    }
}

// Edits made in the paragraphs of a built block, and the relayout that follows them on the screen.
class ParaBlockRelayout : public BlockWindowFixture {
protected:
    // Applies the edit at the range's mark, as typing or deleting does.
    void Edit(CEditRange& range, int code, char16_t c = 0) {
        CCommandMessage message(code, nullptr);
        if (c)
            message.SetPair(0, CValuePair(c, 0));
        int changed = 0;
        ASSERT_TRUE(range.GetParagraph()->EditAtMark(range.GetMark(), message, changed, m_state.get(), nullptr));
    }
    void Type(CEditRange& range, const std::u16string& text) {
        for (char16_t c : text)
            Edit(range, CMD_INSERT_OBJECT, c);
    }
    int Relayout(const CEditRange& range, int flags = 0, bool caretOnly = false) {
        m_device.m_draws.clear();
        DevicePoint origin = m_origin;
        return m_block->Relayout(*m_state, range, range, flags, origin, caretOnly);
    }
    // The lines are those of the document laid out anew in the same window.
    void ExpectFreshLayout() {
        CParaBlock fresh(Key(), EDITOR_ID);
        fresh.SetModeFlag(false);
        fresh.SetWidth(BlockWidth());
        fresh.SetDepth(m_block->GetDepth(), 0);
        const auto first = AtLineStart(0);
        CParaCursor cursor(*first->GetCursor());
        fresh.Build(*m_state, cursor, first.get(), 0, false, nullptr);
        // Lines that begin at the window's bottom edge show nothing: the lines are compared down to that edge.
        int32_t top = 0;
        for (int index = 0; top > -m_block->GetDepth(); ++index) {
            ASSERT_LT(index, LineCount()) << "the window is filled";
            ASSERT_TRUE(fresh.GetLines().SeekIndex(index));
            const auto& line = static_cast<const CBlockLine&>(*fresh.GetLines().Current());
            EXPECT_EQ(Line(index).GetWidth(), line.GetWidth()) << index;
            EXPECT_EQ(Line(index).GetExtent(false), line.GetExtent(false)) << index;
            EXPECT_EQ(Line(index).IsParagraphEnd(), line.IsParagraphEnd()) << index;
            EXPECT_EQ(Line(index).GetXOffset(), line.GetXOffset()) << index;
            top -= line.GetExtent(false);
        }
    }
    // Whether the call's corners lie within the band of the visible line n.
    bool InBand(const CDrawCall& call, int n) const {
        const int32_t top = m_origin.y - n * m_extent;
        const int32_t bottom = top - m_extent;
        const auto inside = [&](int32_t y) { return y <= top && y >= bottom; };
        return inside(call.position.y) && inside(call.end.y);
    }

    // Where the block's top-left lies on the device.
    DevicePoint m_origin;
};

TEST_F(ParaBlockRelayout, ACharacterTypedInALineRepaintsOnlyItsChangedSpan) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    const int32_t width = Line(1).GetWidth();
    Type(*range, u"x");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    EXPECT_GT(Line(1).GetWidth(), width);

    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].first, Line(1).GetWidth() - width) << "moved right by the new character's width";
    EXPECT_EQ(scrolls[0].second, 0);
    EXPECT_TRUE(InBand(scrolls[0], 1));
    const std::vector<CDrawCall> fills = Calls(CDrawCall::FILL_BACKGROUND);
    ASSERT_FALSE(fills.empty());
    for (const CDrawCall& fill : fills) {
        EXPECT_TRUE(InBand(fill, 1));
        EXPECT_GT(fill.position.x, Line(1).GetXOffset()) << "the words before the change stay";
    }
    const std::vector<CDrawCall> runs = Calls(CDrawCall::RUN);
    ASSERT_FALSE(runs.empty());
    for (const CDrawCall& run : runs)
        EXPECT_EQ(run.position.y, Baseline(1));
    EXPECT_TRUE(Calls(CDrawCall::FILL_BOX).empty()) << "no line is drawn whole";
    EXPECT_TRUE(m_block->HasPendingRedraw());
    ExpectFreshLayout();

    EXPECT_EQ(Relayout(*range, 1, true), CParaBlock::RELAYOUT_DONE);
    EXPECT_FALSE(m_block->HasPendingRedraw());
}

TEST_F(ParaBlockRelayout, EditsAreDrawnAtTheBlocksOriginOnTheDevice) {
    // A view puts its window's bottom edge at y 0: the block's top-left lies at the window's height, here also
    // moved right.
    const int32_t window = 5 * m_extent;
    m_origin = {40, window};
    BuildWindow(*RangeAt(1), window);
    const auto inWindow = [&](const CDrawCall& call) {
        return call.position.x >= m_origin.x && call.position.y <= window && call.end.y >= 0;
    };
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    Type(*range, u"x");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    ASSERT_FALSE(Calls(CDrawCall::FILL_BACKGROUND).empty());
    for (const CDrawCall& fill : Calls(CDrawCall::FILL_BACKGROUND))
        EXPECT_TRUE(InBand(fill, 1) && inWindow(fill));
    for (const CDrawCall& scroll : Calls(CDrawCall::SCROLL_AREA))
        EXPECT_TRUE(InBand(scroll, 1) && inWindow(scroll));
    const std::vector<CDrawCall> runs = Calls(CDrawCall::RUN);
    ASSERT_FALSE(runs.empty());
    for (const CDrawCall& run : runs)
        EXPECT_EQ(run.position.y, m_origin.y + Baseline(1));

    // A line added pushes the lines below down inside the window and draws the paragraph there.
    range->SetToEdge(false);
    Type(*range, u" bbbb bbbb bbbb");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_TRUE(inWindow(scrolls.back()));
    ASSERT_FALSE(Calls(CDrawCall::FILL_BOX).empty());
    for (const CDrawCall& line : Calls(CDrawCall::FILL_BOX)) {
        EXPECT_GE(line.position.x, m_origin.x);
        EXPECT_TRUE(line.position.y > 0 && line.position.y < window) << "a baseline inside: " << line.position.y;
    }
}

// The device clips a scroll to the area scrolled: the area holds the moved part where it was and where it goes, so
// taking a character out again scrolls the same area as typing it did, the other way.
TEST_F(ParaBlockRelayout, WhatADeletionMovesStaysInsideTheScrolledArea) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    Type(*range, u"x");
    ASSERT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    const CDrawCall typed = Calls(CDrawCall::SCROLL_AREA)[0];
    Relayout(*range, 1, true);
    Edit(*range, CMD_DELETE_LEFT);
    ASSERT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].first, -typed.first);
    EXPECT_EQ(scrolls[0].position.x, typed.position.x);
    EXPECT_EQ(scrolls[0].end.x, typed.end.x);
    ExpectFreshLayout();
}

TEST_F(ParaBlockRelayout, ADeletionLetsTheNextLinesFirstWordMoveUpInTheSameCall) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const int32_t lastWidth = Line(2).GetWidth();
    const auto range = AtLineStart(1);
    // What the second line loses at its start lets the third line's first word come up into it.
    for (int n = 0; n < 2; ++n)
        Edit(*range, CMD_DELETE_RIGHT);
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    EXPECT_LT(Line(2).GetWidth(), lastWidth);
    EXPECT_TRUE(Line(2).IsParagraphEnd());
    EXPECT_EQ(PlaceOf(3), 2);
    ExpectFreshLayout();
    EXPECT_FALSE(m_block->HasPendingRedraw());
}

TEST_F(ParaBlockRelayout, AnAddedLineMovesTheContentBelowDownByOneLine) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    const int count = LineCount();
    const auto range = RangeAt(1);
    range->SetToEdge(false);
    Type(*range, u" bbbb");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    EXPECT_EQ(LineCount(), count + 1);
    EXPECT_EQ(PlaceOf(3), 1);
    EXPECT_EQ(PlaceOf(4), 2);
    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].second, -m_extent);
    EXPECT_EQ(scrolls[0].position.y, -3 * m_extent) << "from the old bottom of the edited paragraph";
    // Only the edited paragraph's lines are drawn.
    const std::vector<CDrawCall> lines = Calls(CDrawCall::FILL_BOX);
    ASSERT_FALSE(lines.empty());
    for (const CDrawCall& line : lines)
        EXPECT_GT(line.position.y, -4 * m_extent);
    ExpectFreshLayout();
}

TEST_F(ParaBlockRelayout, AnEditOutsideTheLaidLinesChangesNothing) {
    // With every line valid the caller brings the edit into view; with a line whose start the paragraph lost it
    // must rebuild.
    for (const bool invalidate : {false, true}) {
        SCOPED_TRACE(invalidate ? "a line invalid" : "every line valid");
        BuildWindow(*RangeAt(1), 2 * m_extent);
        if (invalidate) {
            // A deletion across the second line's start loses that start.
            const auto from = RangeAt(1);
            const auto to = AtLineEdge(1, true);
            CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
            int changed = 0;
            ASSERT_TRUE(from->GetParagraph()->EditBetweenMarks(from->GetMark(), to->GetMark(), message, changed,
                                                               m_state.get(), nullptr));
            ASSERT_FALSE(Line(1).IsValid());
        }
        const int count = LineCount();
        const int first = m_block->GetFirstVisible();
        const auto range = RangeAt(8);
        Type(*range, u"x");
        EXPECT_EQ(Relayout(*range), invalidate ? CParaBlock::RELAYOUT_REBUILD : CParaBlock::RELAYOUT_OUTSIDE);
        EXPECT_EQ(LineCount(), count);
        EXPECT_EQ(m_block->GetFirstVisible(), first);
        EXPECT_TRUE(m_device.m_draws.empty());
    }
}

TEST_F(ParaBlockRelayout, AnAcrossBlockIsLeftAlone) {
    BuildWindow(*RangeAt(1), 2 * m_extent);
    m_block->SetModeFlag(true);
    EXPECT_EQ(Relayout(*RangeAt(1)), CParaBlock::RELAYOUT_NOT_SHOWN);
}

TEST_F(ParaBlockRelayout, AnEditAboveTheWindowKeepsTheWindowsContentWhenAskedTo) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 4, false));
    ASSERT_EQ(m_block->GetFirstVisible(), 4);
    const CBlockLine* top = &Line(4);
    const auto range = RangeAt(1);
    range->SetToEdge(false);
    Type(*range, u" bbbb");
    EXPECT_EQ(Relayout(*range, CParaBlock::RELAYOUT_KEEP_WINDOW), CParaBlock::RELAYOUT_DONE);
    EXPECT_EQ(m_block->GetFirstVisible(), 5) << "one line more above the window";
    EXPECT_EQ(&Line(5), top);
    EXPECT_TRUE(m_device.m_draws.empty());
}

// Lays the block out again as soon as an edit reports its stretch, as the view's layout manager does.
class CRelayingLayout : public CLayoutUpdates {
public:
    CRelayingLayout(CParaBlock& block, CFormatState& state) : m_block(block), m_state(state) {}
    CFormatState* GetFormatState() override { return &m_state; }
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int, const CEditRange*) override {
        DevicePoint origin;
        m_result = m_block.Relayout(m_state, start, end, report, origin, false);
    }
    void EnsureVisible(const CEditRange&) override {}

    int m_result = -1;

private:
    CParaBlock& m_block;
    CFormatState& m_state;
};

TEST_F(ParaBlockRelayout, SplittingAParagraphLaysTheNewParagraphOutBelowIt) {
    BuildWindow(*RangeAt(1), 8 * m_extent);
    ASSERT_EQ(PlaceOf(3), 2);
    const CBlockLine* second = &Line(3);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    CRelayingLayout layout(*m_block, *m_state);
    CCommandMessage split(CMD_SPLIT, nullptr);
    ASSERT_TRUE(range->Split(split, layout, false));
    EXPECT_EQ(layout.m_result, CParaBlock::RELAYOUT_DONE);
    EXPECT_TRUE(m_block->IsValid());
    // The first paragraph now ends in its second line, the new one follows, and the next paragraph's lines stay.
    EXPECT_TRUE(Line(1).IsParagraphEnd());
    EXPECT_EQ(PlaceOf(2), 2);
    EXPECT_TRUE(Line(2).IsParagraphStart());
    int index = 2;
    while (PlaceOf(index) == 2)
        ++index;
    EXPECT_EQ(&Line(index), second) << "the following paragraph's lines are kept";
    ExpectFreshLayout();
}

TEST_F(ParaBlockRelayout, AnEditInAParagraphAboveTheWindowWithoutLinesKeepsTheWindowWhenAskedTo) {
    // A paragraph split off above the window without a relayout has no lines: an edit in it is found through the
    // nearest valid line above it.
    for (const bool keepWindow : {true, false}) {
        SCOPED_TRACE(keepWindow ? "window kept" : "window not kept");
        BuildWindow(*RangeAt(1), 3 * m_extent);
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 3, false));
        ASSERT_EQ(m_block->GetFirstVisible(), 3);
        const CBlockLine* top = &Line(3);
        const auto range = AtLineStart(1);
        for (int n = 0; n < 5; ++n)
            ASSERT_TRUE(range->StepForward(m_state.get()));
        CQuietLayout quiet;
        CCommandMessage split(CMD_SPLIT, nullptr);
        ASSERT_TRUE(range->Split(split, quiet, false));
        Type(*range, u"x");
        m_device.m_draws.clear();
        const int result = Relayout(*range, keepWindow ? CParaBlock::RELAYOUT_KEEP_WINDOW : 0);
        if (!keepWindow) {
            EXPECT_EQ(result, CParaBlock::RELAYOUT_REBUILD) << "lines above the window changed";
            continue;
        }
        EXPECT_EQ(result, CParaBlock::RELAYOUT_DONE);
        EXPECT_EQ(&Line(m_block->GetFirstVisible()), top) << "the window shows what it showed";
        int holding = 0;
        while (holding < LineCount() && !IsOnLine(*range, holding))
            ++holding;
        EXPECT_LT(holding, m_block->GetFirstVisible()) << "the new paragraph is laid out above the window";
        EXPECT_EQ(PlaceOf(holding), 2);
        EXPECT_TRUE(m_block->IsValid());
        EXPECT_TRUE(m_device.m_draws.empty());
    }
}

TEST_F(ParaBlockRelayout, StaleLinesAreLaidOutInTheWindowAndDroppedAwayFromIt) {
    struct Case {
        const char* name;
        int editedPlace;
        int scrolledLines;
    };
    for (const Case& c : {Case{"visible", 1, 0}, Case{"below the window", 3, 0}, Case{"above the window", 1, 6}}) {
        SCOPED_TRACE(c.name);
        BuildWindow(*RangeAt(1), 2 * m_extent);
        ASSERT_GT(Append(2), 0);
        ASSERT_GT(Append(3), 0);
        if (c.scrolledLines > 0) {
            CParaCursor cursor = CursorAt(1);
            DevicePoint origin;
            ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, c.scrolledLines, false));
        }
        const CBlockLine* top = &Line(m_block->GetFirstVisible());
        const int firstPlace = PlaceOf(m_block->GetFirstVisible());
        const int lastVisible = m_block->GetLastVisible();
        const auto range = RangeAt(c.editedPlace);
        Type(*range, u"xx");
        m_device.m_draws.clear();
        DevicePoint origin;
        EXPECT_EQ(m_block->RelayoutStale(*m_state, 0, origin), CParaBlock::RELAYOUT_DONE);
        EXPECT_EQ(&Line(m_block->GetFirstVisible()), top);
        EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), firstPlace);
        for (int index = 0; index < LineCount(); ++index)
            EXPECT_TRUE(Line(index).IsCurrent(*m_state)) << index;
        if (c.editedPlace == firstPlace) {
            EXPECT_FALSE(m_device.m_draws.empty()) << "the edited lines are drawn";
            ExpectFreshLayout();
        } else if (c.scrolledLines == 0) {
            EXPECT_EQ(LineCount(), lastVisible + 1) << "the lines after the window go";
            EXPECT_TRUE(m_device.m_draws.empty());
        } else {
            EXPECT_EQ(PlaceOf(0), c.editedPlace + 1) << "the edited paragraph's lines above the window go";
            EXPECT_TRUE(m_device.m_draws.empty());
        }
    }
}

TEST_F(ParaBlockRelayout, ARefreshLaysTheBlockOutAgainAndKeepsTheWindowsTopLine) {
    BuildWindow(*RangeAt(1), 4 * m_extent);
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 3, false));
    const auto top = AtLineStart(m_block->GetFirstVisible());
    // Larger text: every line holds fewer words.
    m_device.m_scale = 150 * 65536;
    m_state->Invalidate(false);
    m_device.m_draws.clear();
    CParaCursor fresh(m_content.get(), Editor(), m_table.get());
    EXPECT_TRUE(m_block->Refresh(0, *m_state, fresh, FixRect{}));
    EXPECT_TRUE(IsOnLine(*top, m_block->GetFirstVisible()));
    // Each paragraph's lines are those a fresh layout gives it.
    for (int index = 0; index < LineCount();) {
        CParaBlock probe(Key(), EDITOR_ID);
        probe.SetModeFlag(false);
        probe.SetWidth(BlockWidth());
        CParaCursor at(*Line(index).GetStartPosition()->GetCursor());
        int32_t height = 0;
        probe.LayoutParagraph(*m_state, at, CParaBlock::PLACE_AT_END, height, false, nullptr, nullptr, 0);
        ASSERT_GT(probe.GetLines().GetCount(), 3) << "the larger text takes more lines";
        for (int n = 0; n < probe.GetLines().GetCount(); ++n, ++index) {
            ASSERT_TRUE(probe.GetLines().SeekIndex(n));
            const auto& line = static_cast<const CBlockLine&>(*probe.GetLines().Current());
            ASSERT_LT(index, LineCount());
            EXPECT_EQ(Line(index).GetWidth(), line.GetWidth()) << index;
            EXPECT_EQ(Line(index).GetExtent(false), line.GetExtent(false)) << index;
        }
    }
    const std::vector<CDrawCall> fills = Calls(CDrawCall::FILL_BACKGROUND);
    ASSERT_EQ(fills.size(), 1u) << "the window is cleared and drawn again";
    EXPECT_EQ(fills[0].position.y, 0);
    EXPECT_EQ(fills[0].end.y, -4 * m_extent);
    EXPECT_FALSE(Calls(CDrawCall::RUN).empty());
}

// After a tag's look changed, a refresh for that reason lays out again only the lines of the window's paragraph of
// that tag; the body text paragraphs are passed over as they are. A refresh for every paragraph lays out every line.
TEST_F(ParaBlockRelayout, ARefreshAfterATagsLookChangedLaysOutOnlyTheParagraphsOfThatTag) {
    Add("title", Words(2));
    BuildWindow(*RangeAt(kParagraphs - 1), 10 * m_extent);
    const uint16_t title = m_table->FindTagByName("title");
    ASSERT_NE(title, 0);
    int titleLines = 0;
    for (int index = 0; index < LineCount(); ++index)
        titleLines += Line(index).GetParagraph()->GetTag()->GetId() == title ? 1 : 0;
    ASSERT_GT(titleLines, 0);
    ASSERT_GT(LineCount(), titleLines + 3) << "body text lines share the window";
    const int lines = LineCount();
    const auto refresh = [this](int reason) {
        m_device.m_lineMetricsAsked = 0;
        m_state->Invalidate(false);
        CParaCursor fresh(m_content.get(), Editor(), m_table.get());
        EXPECT_TRUE(m_block->Refresh(reason, *m_state, fresh, FixRect{}));
        return m_device.m_lineMetricsAsked;
    };
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), 0) << "no tag changed";
    m_table->SetTagProperty(title, PROP_TEXT_COLOUR, 0x0000FF, 0);
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), titleLines);
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), 0) << "laid out with the new look";
    EXPECT_EQ(LineCount(), lines);
    EXPECT_GE(refresh(CParagraph::REFRESH_ALL), lines);
}

TEST_F(ParaBlockRelayout, ARefreshOfAnEmptyBlockLaysTheDocumentOutFromItsStart) {
    CParaCursor cursor(m_content.get(), Editor(), m_table.get());
    m_block->SetDepth(2 * m_extent, 0);
    EXPECT_TRUE(m_block->Refresh(0, *m_state, cursor, FixRect{}));
    ASSERT_GE(LineCount(), 2);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), 1);
}

class ParaBlockScroll : public BlockWindowFixture {
protected:
    bool Forward(int type, int count, bool partial = false) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollForward(*m_state, cursor, origin, type, count, partial);
    }
    bool Back(int type, int count) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollBack(*m_state, cursor, origin, type, count, false);
    }
    bool ToVirtualLine(int line) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollToVirtualLine(*m_state, cursor, origin, line);
    }
};

TEST_F(ParaBlockScroll, APageForwardInALineTallerThanTheWindowScrollsHalfWindowsThenTheRest) {
    // Window 300 on a grid of 8: half the window is 150, rounded down to the grid 144; under 225 left goes in one
    // step.
    BuildWindow(*RangeAt(1), 300, 8);
    ASSERT_EQ(m_block->GetFirstVisible(), 0);
    ASSERT_EQ(m_block->GetLastVisible(), 0);
    CBlockLine& line = Line(0);
    const int32_t extent = line.GetExtent(false);
    ASSERT_GT(extent, 1000);
    int32_t offset = 0;
    while (extent - 300 - offset >= 225) {
        m_device.m_draws.clear();
        ASSERT_TRUE(Forward(3, 1));
        offset += 144;
        ASSERT_EQ(line.GetScrollOffset(), offset);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
        EXPECT_TRUE(Calls(CDrawCall::SCROLL_AREA).empty());
    }
    const int32_t rest = extent - 300 - offset;
    ASSERT_TRUE(Forward(3, 1));
    EXPECT_EQ(line.GetScrollOffset(), offset + rest - rest % 8);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    // Its bottom shown, the next page shows the next line.
    ASSERT_TRUE(Forward(3, 1));
    EXPECT_EQ(m_block->GetFirstVisible(), 1);
    EXPECT_EQ(line.GetScrollOffset(), 0);
}

TEST_F(ParaBlockScroll, LineScrollsMoveTheScreenAndLayOutParagraphsAsNeeded) {
    BuildWindow(*RangeAt(3), 2 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 3);
    // Back one line: the second paragraph is laid out before the block and its last line is shown first.
    ASSERT_TRUE(Back(2, 1));
    EXPECT_EQ(LineCount(), 6);
    EXPECT_EQ(m_block->GetFirstVisible(), 2);
    EXPECT_EQ(PlaceOf(2), 2);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, -m_extent) << "the content moves down by the line";
    EXPECT_EQ(m_block->GetParagraphsBefore(), 1);

    // Forward four lines: the fourth paragraph is appended to fill the window.
    m_device.m_draws.clear();
    ASSERT_TRUE(Forward(2, 4));
    EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), 4);
    EXPECT_EQ(PlaceOf(LineCount() - 1), 4);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, 4 * m_extent);
}

TEST_F(ParaBlockScroll, AScrollBarPositionInsideTheLaidLinesScrollsWithoutRebuilding) {
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 6);
    const CBlockLine* head = &Line(0);
    EXPECT_FALSE(ToVirtualLine(2));
    EXPECT_EQ(m_block->GetFirstVisible(), 2);
    EXPECT_EQ(&Line(0), head);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, 2 * m_extent);
}

TEST_F(ParaBlockScroll, AFarScrollBarPositionRebuildsFromTheParagraphEstimatedAtFiveLinesEach) {
    struct Case {
        int builtAt;
        int line;
        // The paragraph laid out first after the rebuild.
        int place;
    };
    // Built at paragraph 3 (two before it, estimated at 10 lines; 3 lines laid): line 40 lies 30 - 3 = 27 lines
    // past the laid ones, 5 paragraphs on. Built at paragraph 6: line 10 lies before the laid lines, at the
    // second paragraph. Far beyond the document's end the last paragraph is taken.
    for (const Case& c : {Case{3, 40, 8}, Case{6, 10, 2}, Case{3, 500, kParagraphs}}) {
        SCOPED_TRACE(testing::Message() << "built at " << c.builtAt << ", line " << c.line);
        BuildWindow(*RangeAt(c.builtAt), 2 * m_extent + m_extent / 2);
        EXPECT_TRUE(ToVirtualLine(c.line));
        EXPECT_EQ(m_block->GetFirstVisible(), 0);
        EXPECT_EQ(PlaceOf(0), c.place);
        EXPECT_EQ(m_block->GetParagraphsBefore(), c.place - 1);
    }
}

TEST_F(ParaBlockScroll, RebuildingAroundARangeShowsItsLine) {
    struct Case {
        const char* what;
        int place;
        const char* mark;
        int kind;
        bool rebuilt;
        int firstPlace;
    };
    // Laid out: paragraphs 3 and 4, lines 0 to 3 shown; the range in the fourth paragraph's second line lies below.
    for (const Case& c :
         {Case{"laid below the window, made first", 4, "PARA:11", CParaBlock::REBUILD_MAKE_FIRST, false, 4},
          Case{"laid below the window, shown", 4, "PARA:11", CParaBlock::REBUILD_SHOW, false, 4},
          Case{"shown already", 3, nullptr, CParaBlock::REBUILD_SHOW, false, 3},
          Case{"always rebuilt", 3, nullptr, CParaBlock::REBUILD_ALWAYS, true, 3},
          Case{"not laid out", 8, nullptr, CParaBlock::REBUILD_SHOW, true, 8}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(3), 3 * m_extent + m_extent / 2);
        const auto range = RangeAt(c.place, c.mark);
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        EXPECT_EQ(m_block->RebuildAround(*m_state, cursor, *range, origin, 2, c.kind), c.rebuilt);
        EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), c.firstPlace);
        EXPECT_TRUE(m_block->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::FILL_BACKGROUND).size(), c.rebuilt ? 1u : 0u);
    }
}

// Ten paragraphs of body text, three lines each.
class ParaBlockWindow : public BlockWindowFixture {
protected:
    void SetWindowHeight(int32_t height) { m_block->SetDepth(height, 0); }
};

TEST_F(ParaBlockWindow, TheRangesLineIsFirstAndTheLastVisibleIsTheFirstToOverflow) {
    const int32_t extent = m_extent;
    struct Case {
        int mode;
        int32_t windowHeight;
        // The first visible line, and the last counted from it.
        int first;
        int visibleAfterFirst;
    };
    // The range stands in the second line of the fourth paragraph: laid out from the paragraph's start it is its
    // second line; from the range's line (mode 4) the first.
    // A line that begins at the window's bottom edge shows nothing and is not visible.
    for (const Case& c : {Case{0, 4 * extent + extent / 2, 1, 4}, Case{0, 4 * extent, 1, 3},
                          Case{0, 4 * extent - 1, 1, 3}, Case{4, 3 * extent + 1, 0, 3}, Case{0, extent / 2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", height " << c.windowHeight);
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        SetWindowHeight(c.windowHeight);
        const auto range = RangeAt(4, "PARA:11");
        Build(*range, c.mode);
        ASSERT_EQ(m_block->GetFirstVisible(), c.first);
        DevicePoint unused;
        EXPECT_TRUE(Line(c.first).ContainsPosition(*range, unused, false));
        EXPECT_EQ(Line(c.first).IsParagraphStart(), c.mode == 0 && c.first == 0);
        EXPECT_EQ(PlaceOf(c.first), 4);
        EXPECT_EQ(m_block->GetLastVisible(), c.first + c.visibleAfterFirst);
    }
}

TEST_F(ParaBlockWindow, ALineTallerThanTheWindowIsTheOnlyVisibleOne) {
    SetWindowHeight(m_extent / 3);
    const auto range = RangeAt(2);
    Build(*range);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(m_block->GetLastVisible(), 0);
    // With partial lines excluded the first visible line still counts.
    CVisibleReport report{true, 0};
    m_block->UpdateLastVisible(&report);
    EXPECT_EQ(m_block->GetLastVisible(), 0);
    EXPECT_EQ(report.usedHeight, m_extent);
}

TEST_F(ParaBlockWindow, APartialLineAtTheBottomCanBeLeftOut) {
    const int32_t extent = m_extent;
    SetWindowHeight(2 * extent + extent / 2);
    Build(*RangeAt(1));
    EXPECT_EQ(m_block->GetLastVisible(), 2);
    CVisibleReport report{true, 0};
    m_block->UpdateLastVisible(&report);
    EXPECT_EQ(m_block->GetLastVisible(), 1);
    EXPECT_EQ(report.usedHeight, 2 * extent);
}

TEST_F(ParaBlockWindow, EveryParagraphNotLaidOutCountsFiveLinesInTheScrollEstimate) {
    const int32_t extent = m_extent;
    SetWindowHeight(4 * extent + extent / 2);
    Build(*RangeAt(4, "PARA:11"));
    // Laid out: paragraphs 4 and 5; visible: the last two lines of the fourth and the third of the fifth.
    ASSERT_EQ(LineCount(), 6);
    EXPECT_EQ(m_block->GetParagraphsBefore(), 3);
    EXPECT_EQ(m_block->GetParagraphsAfter(), 5);
    int position = 0;
    int end = 0;
    int total = 0;
    EXPECT_EQ(m_block->GetScrollInfo(position, end, total), 5 * 8);
    EXPECT_EQ(position, 1 + 5 * 3);
    EXPECT_EQ(end, 5 + 5 * 5);
    EXPECT_EQ(total, 6 + 5 * 8);
}

TEST_F(ParaBlockWindow, ARangeIsAmongTheLaidLinesOnlyBetweenTheirEnds) {
    SetWindowHeight(2 * m_extent);
    Build(*RangeAt(4));
    ASSERT_EQ(LineCount(), 3);
    struct Case {
        int place;
        bool atEnd;
        bool laid;
    };
    for (const Case& c : {Case{3, true, false}, Case{4, false, true}, Case{4, true, true}, Case{5, false, false}}) {
        const auto range = RangeAt(c.place);
        range->SetToEdge(!c.atEnd);
        EXPECT_EQ(m_block->IsRangeInLaidLines(*range), c.laid) << c.place << (c.atEnd ? " end" : " start");
    }
}

// Trimming after scrolling: many lines before and after the window, a small limit.
class ParaBlockTrimming : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 60; ++n)
            Add("Body Text", Words(3));
    }
    // Paragraphs 1 to 20 laid out before the window, the window built at 21, then 22 on to 41.
    void LayOutAround() {
        for (int place = 1; place <= 20; ++place)
            ASSERT_EQ(Append(place), 3) << place;
        m_block->SetDepth(1, 0);
        Build(*RangeAt(21, "PARA:11"));
        ASSERT_EQ(m_block->GetFirstVisible(), 61);
        for (int place = 22; place <= 41; ++place)
            ASSERT_EQ(Append(place), 3) << place;
    }

    // Below the setting's least, so that sixty paragraphs reach it.
    static constexpr int kLimit = 40;
};

TEST_F(ParaBlockTrimming, WholeParagraphsGoAndAMarginOfThirtyLinesStays) {
    LayOutAround();
    const int first = m_block->GetFirstVisible();
    const int last = m_block->GetLastVisible();
    const CBlockLine* firstLine = &Line(first);
    const CBlockLine* lastLine = &Line(last);
    std::set<int> visiblePlaces;
    for (int index = first; index <= last; ++index)
        visiblePlaces.insert(PlaceOf(index));
    CParaCursor cursor = CursorAt(21);
    m_block->TrimLines(cursor, kLimit);

    const int before = m_block->GetFirstVisible();
    const int after = LineCount() - 1 - m_block->GetLastVisible();
    EXPECT_EQ(&Line(m_block->GetFirstVisible()), firstLine);
    EXPECT_EQ(&Line(m_block->GetLastVisible()), lastLine);
    EXPECT_GE(before, CParaBlock::TRIM_MARGIN);
    EXPECT_LT(before, CParaBlock::TRIM_MARGIN + 3) << "one paragraph more would have gone";
    EXPECT_GE(after, CParaBlock::TRIM_MARGIN);
    EXPECT_LT(after, CParaBlock::TRIM_MARGIN + 3);
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(Line(LineCount() - 1).IsParagraphEnd());
    for (int index = m_block->GetFirstVisible(); index <= m_block->GetLastVisible(); ++index)
        EXPECT_TRUE(visiblePlaces.count(PlaceOf(index))) << index;
    EXPECT_EQ(m_block->GetParagraphsBefore(), 20);
}

TEST_F(ParaBlockTrimming, NothingGoesWithinTheLimit) {
    LayOutAround();
    const int count = LineCount();
    CParaCursor cursor = CursorAt(21);
    m_block->TrimLines(cursor, 100);
    EXPECT_EQ(LineCount(), count);
    EXPECT_EQ(m_block->GetFirstVisible(), 61);
}
