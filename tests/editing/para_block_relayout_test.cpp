/*
 * Follows an edit from the paragraph to the screen: text is changed at a range's mark, the block
 * is asked to lay the changed stretch out again, and its answer, its lines and the recorded device
 * calls are checked. The helpers clear the device's records just before Relayout, so what is read
 * afterwards belongs to that one call. ExpectFreshLayout then compares the result with a new block
 * of the same size, which catches lines that were wrongly kept. Line numbers and bands count from
 * the top of the block, y falls going down, and m_origin shifts the expected device positions.
 * Several tests compare line addresses to tell a line that was kept from one that was made again.
 */
#include "block_window_fixture.h"
#include "quiet_layout.h"

#include "document/objects/paragraph.h"
#include "document/objects/style_properties.h"
#include "editing/layout_updates.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <string>

// Edits made in the paragraphs of a built block, and the relayout that follows them on the screen.
class ParaBlockRelayout : public BlockWindowFixture {
protected:
    // Applies the edit at the range's mark, as typing or deleting does.
    void Edit(CEditRange& range, int code, char16_t c = 0) {
        // With c left at 0 the message carries no character, which is how the deletions are sent.
        CCommandMessage message(code, nullptr);
        if (c)
            message.SetPair(0, CValuePair(c, 0));
        int changed = 0;
        // This changes the paragraph only; the block's lines are not laid out again until a
        // relayout is asked for.
        ASSERT_TRUE(range.GetParagraph()->EditAtMark(range.GetMark(), message, changed, m_state.get(), nullptr));
    }
    // Sends one edit per character and relies on the mark standing behind each character after it
    // is inserted.
    void Type(CEditRange& range, const std::u16string& text) {
        for (char16_t c : text)
            Edit(range, CMD_INSERT_OBJECT, c);
    }
    int Relayout(const CEditRange& range, int flags = 0, bool caretOnly = false) {
        // Without this the checks would also count calls from building, scrolling or an earlier
        // relayout.
        m_device.m_draws.clear();
        DevicePoint origin = m_origin;
        // The edit lies in one place, so the same range serves as start and end. The origin passed
        // is a local copy, which leaves m_origin unchanged for the checks that follow.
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
            // A failed ASSERT leaves this helper only; the calling test goes on.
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
    // Taken before the edit, because the difference to the new width is the distance the rest of
    // the line must move.
    const int32_t width = Line(1).GetWidth();
    Type(*range, u"x");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    EXPECT_GT(Line(1).GetWidth(), width);

    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].first, Line(1).GetWidth() - width) << "moved right by the new character's width";
    EXPECT_EQ(scrolls[0].second, 0);
    EXPECT_TRUE(InBand(scrolls[0], 1));
    // The text behind the change is moved by the scroll, so the background is filled only from
    // somewhere right of the line's start.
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
    // The quick repaint of a span leaves a redraw pending.
    EXPECT_TRUE(m_block->HasPendingRedraw());
    ExpectFreshLayout();

    // No edit comes between the two calls: this one, with flag 1 and caretOnly set, settles the
    // redraw left pending above.
    EXPECT_EQ(Relayout(*range, 1, true), CParaBlock::RELAYOUT_DONE);
    EXPECT_FALSE(m_block->HasPendingRedraw());
}

TEST_F(ParaBlockRelayout, EditsAreDrawnAtTheBlocksOriginOnTheDevice) {
    // A view puts its window's bottom edge at y 0: the block's top-left lies at the window's height, here also
    // moved right.
    const int32_t window = 5 * m_extent;
    m_origin = {40, window};
    BuildWindow(*RangeAt(1), window);
    // Checks the left, top and bottom limits only; there is no right limit.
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
    // Long enough to run over into a further line, so this edit moves whole lines and not just the
    // rest of one.
    Type(*range, u" bbbb bbbb bbbb");
    EXPECT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_TRUE(inWindow(scrolls.back()));
    ASSERT_FALSE(Calls(CDrawCall::FILL_BOX).empty());
    for (const CDrawCall& line : Calls(CDrawCall::FILL_BOX)) {
        EXPECT_GE(line.position.x, m_origin.x);
        // Strict on both sides: a baseline on the window's edge would belong to a line that shows
        // nothing.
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
    // Copied out now, because the next Relayout clears the device's records.
    const CDrawCall typed = Calls(CDrawCall::SCROLL_AREA)[0];
    // Settles the redraw left pending by the typed character, so that the deletion starts from the
    // same state as the typing did.
    Relayout(*range, 1, true);
    Edit(*range, CMD_DELETE_LEFT);
    ASSERT_EQ(Relayout(*range), CParaBlock::RELAYOUT_DONE);
    const std::vector<CDrawCall> scrolls = Calls(CDrawCall::SCROLL_AREA);
    ASSERT_EQ(scrolls.size(), 1u);
    // If typing moved the rest of the line right by w, deleting moves it by -w. The area's left
    // and right edges stay the same, as it must hold the moved part at both places.
    EXPECT_EQ(scrolls[0].first, -typed.first);
    EXPECT_EQ(scrolls[0].position.x, typed.position.x);
    EXPECT_EQ(scrolls[0].end.x, typed.end.x);
    ExpectFreshLayout();
}

TEST_F(ParaBlockRelayout, ADeletionLetsTheNextLinesFirstWordMoveUpInTheSameCall) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    // Remembered before the edit, to show that the third line gave a word away.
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
    // Unlike a character typed within one line, an edit that changes how the lines break leaves
    // nothing pending.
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
    // Negative is down: the content below moves by exactly the height of the added line.
    EXPECT_EQ(scrolls[0].second, -m_extent);
    EXPECT_EQ(scrolls[0].position.y, -3 * m_extent) << "from the old bottom of the edited paragraph";
    // Only the edited paragraph's lines are drawn.
    const std::vector<CDrawCall> lines = Calls(CDrawCall::FILL_BOX);
    ASSERT_FALSE(lines.empty());
    // The four lines of the edited paragraph have their baselines above -4 * m_extent; a box for a
    // line of the next paragraph would lie below it.
    for (const CDrawCall& line : lines)
        EXPECT_GT(line.position.y, -4 * m_extent);
    ExpectFreshLayout();
}

TEST_F(ParaBlockRelayout, AnEditOutsideTheLaidLinesChangesNothing) {
    // With every line valid the caller brings the edit into view; with a line whose start the paragraph lost it
    // must rebuild.
    for (const bool invalidate : {false, true}) {
        SCOPED_TRACE(invalidate ? "a line invalid" : "every line valid");
        // Built anew in each pass, so the invalid line of one pass cannot affect another.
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
        // The eighth paragraph is far below a window of two lines and has no lines in the block.
        const auto range = RangeAt(8);
        Type(*range, u"x");
        // The two answers ask different things of the caller: RELAYOUT_OUTSIDE leaves the lines
        // usable, while RELAYOUT_REBUILD says they no longer match the text.
        EXPECT_EQ(Relayout(*range), invalidate ? CParaBlock::RELAYOUT_REBUILD : CParaBlock::RELAYOUT_OUTSIDE);
        // Whichever answer is given, the block's lines and window are left as they were and
        // nothing is drawn.
        EXPECT_EQ(LineCount(), count);
        EXPECT_EQ(m_block->GetFirstVisible(), first);
        EXPECT_TRUE(m_device.m_draws.empty());
    }
}

TEST_F(ParaBlockRelayout, AnAcrossBlockIsLeftAlone) {
    BuildWindow(*RangeAt(1), 2 * m_extent);
    // Switched only after the build, with the range on a paragraph that has lines, so the mode
    // alone decides the answer.
    m_block->SetModeFlag(true);
    EXPECT_EQ(Relayout(*RangeAt(1)), CParaBlock::RELAYOUT_NOT_SHOWN);
}

TEST_F(ParaBlockRelayout, AnEditAboveTheWindowKeepsTheWindowsContentWhenAskedTo) {
    BuildWindow(*RangeAt(1), 5 * m_extent);
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 4, false));
    ASSERT_EQ(m_block->GetFirstVisible(), 4);
    // The address is kept, not the index: the index changes when a line is added above, but the
    // line itself must not be replaced.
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
    // Holds references only, so the block and the state must outlive this object.
    CRelayingLayout(CParaBlock& block, CFormatState& state) : m_block(block), m_state(state) {}
    CFormatState* GetFormatState() override { return &m_state; }
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int, const CEditRange*) override {
        DevicePoint origin;
        // The edit's report goes to Relayout unchanged as its flags, and the answer is kept for
        // the test to read once the edit has returned.
        m_result = m_block.Relayout(m_state, start, end, report, origin, false);
    }
    void EnsureVisible(const CEditRange&) override {}

    // Stays -1 if the edit never reports, so a missing call does not pass for a finished relayout.
    int m_result = -1;

private:
    CParaBlock& m_block;
    CFormatState& m_state;
};

TEST_F(ParaBlockRelayout, SplittingAParagraphLaysTheNewParagraphOutBelowIt) {
    BuildWindow(*RangeAt(1), 8 * m_extent);
    ASSERT_EQ(PlaceOf(3), 2);
    // The first line of the paragraph after the one to be split; its address shows later whether
    // it was kept.
    const CBlockLine* second = &Line(3);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    CRelayingLayout layout(*m_block, *m_state);
    CCommandMessage split(CMD_SPLIT, nullptr);
    // The relayout runs inside this call, through UpdateAfterEdit, so the block can be checked as
    // soon as Split returns.
    ASSERT_TRUE(range->Split(split, layout, false));
    EXPECT_EQ(layout.m_result, CParaBlock::RELAYOUT_DONE);
    EXPECT_TRUE(m_block->IsValid());
    // The first paragraph now ends in its second line, the new one follows, and the next paragraph's lines stay.
    EXPECT_TRUE(Line(1).IsParagraphEnd());
    // The new paragraph takes place 2, and the paragraph that had it moves to place 3.
    EXPECT_EQ(PlaceOf(2), 2);
    EXPECT_TRUE(Line(2).IsParagraphStart());
    int index = 2;
    // Skips the new paragraph's lines, however many there are, to reach the first line of the
    // paragraph after it.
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
        // The three lines of the first paragraph are just above the window, whose top is the first
        // line of the second.
        ASSERT_EQ(m_block->GetFirstVisible(), 3);
        const CBlockLine* top = &Line(3);
        const auto range = AtLineStart(1);
        for (int n = 0; n < 5; ++n)
            ASSERT_TRUE(range->StepForward(m_state.get()));
        // This layout does not lay the block out again, so after the split the new paragraph
        // exists in the document but not among the block's lines.
        CQuietLayout quiet;
        CCommandMessage split(CMD_SPLIT, nullptr);
        ASSERT_TRUE(range->Split(split, quiet, false));
        Type(*range, u"x");
        m_device.m_draws.clear();
        const int result = Relayout(*range, keepWindow ? CParaBlock::RELAYOUT_KEEP_WINDOW : 0);
        if (!keepWindow) {
            // Without the request to keep the window, a change above it is not worked in; the
            // caller is told to rebuild, and the checks below do not apply.
            EXPECT_EQ(result, CParaBlock::RELAYOUT_REBUILD) << "lines above the window changed";
            continue;
        }
        EXPECT_EQ(result, CParaBlock::RELAYOUT_DONE);
        EXPECT_EQ(&Line(m_block->GetFirstVisible()), top) << "the window shows what it showed";
        int holding = 0;
        // Stops at the line holding the caret, or at LineCount() if there is none, in which case
        // the comparison below fails too.
        while (holding < LineCount() && !IsOnLine(*range, holding))
            ++holding;
        EXPECT_LT(holding, m_block->GetFirstVisible()) << "the new paragraph is laid out above the window";
        // The paragraph split off comes directly after the first, so its place is 2.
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
        // The window is only two lines deep; laying these paragraphs out as well gives the block
        // lines below it that an edit can make stale.
        ASSERT_GT(Append(2), 0);
        ASSERT_GT(Append(3), 0);
        if (c.scrolledLines > 0) {
            CParaCursor cursor = CursorAt(1);
            DevicePoint origin;
            // Six lines take the window past the first paragraph's three, so an edit there is
            // above it.
            ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, c.scrolledLines, false));
        }
        const CBlockLine* top = &Line(m_block->GetFirstVisible());
        const int firstPlace = PlaceOf(m_block->GetFirstVisible());
        const int lastVisible = m_block->GetLastVisible();
        const auto range = RangeAt(c.editedPlace);
        // Typed without a relayout, which leaves the lines of this paragraph behind its text.
        Type(*range, u"xx");
        m_device.m_draws.clear();
        DevicePoint origin;
        // No range is passed: the stale lines have to be found from the lines themselves.
        EXPECT_EQ(m_block->RelayoutStale(*m_state, 0, origin), CParaBlock::RELAYOUT_DONE);
        // Holds in the visible case too, where the top line belongs to the edited paragraph: it is
        // laid out again without being replaced.
        EXPECT_EQ(&Line(m_block->GetFirstVisible()), top);
        EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), firstPlace);
        // Whether stale lines were laid out again or dropped, none may remain in the block.
        for (int index = 0; index < LineCount(); ++index)
            EXPECT_TRUE(Line(index).IsCurrent(*m_state)) << index;
        if (c.editedPlace == firstPlace) {
            EXPECT_FALSE(m_device.m_draws.empty()) << "the edited lines are drawn";
            ExpectFreshLayout();
        } else if (c.scrolledLines == 0) {
            // All lines behind the last visible one go, not just those of the edited paragraph.
            EXPECT_EQ(LineCount(), lastVisible + 1) << "the lines after the window go";
            EXPECT_TRUE(m_device.m_draws.empty());
        } else {
            // The block now begins with the second paragraph. Dropping lines above the window
            // changes their indexes but not what is shown, so nothing is drawn.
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
    // Remembered as a position in the text, since the larger text breaks differently and line
    // indexes mean something else afterwards.
    const auto top = AtLineStart(m_block->GetFirstVisible());
    // Larger text: every line holds fewer words.
    m_device.m_scale = 150 * 65536;
    // Comes after the change of scale and before the refresh, so that the state does not go on
    // using what it read at the old size.
    m_state->Invalidate(false);
    m_device.m_draws.clear();
    CParaCursor fresh(m_content.get(), Editor(), m_table.get());
    EXPECT_TRUE(m_block->Refresh(0, *m_state, fresh, FixRect{}));
    EXPECT_TRUE(IsOnLine(*top, m_block->GetFirstVisible()));
    // Each paragraph's lines are those a fresh layout gives it.
    for (int index = 0; index < LineCount();) {
        // Lays out a single paragraph, the one that starts at this line. The inner loop moves
        // index on past all its lines, so the next round begins at the following paragraph; the
        // outer loop has no step of its own.
        CParaBlock probe(Key(), EDITOR_ID);
        probe.SetModeFlag(false);
        probe.SetWidth(BlockWidth());
        CParaCursor at(*Line(index).GetStartPosition()->GetCursor());
        int32_t height = 0;
        probe.LayoutParagraph(*m_state, at, CParaBlock::PLACE_AT_END, height, false, nullptr, nullptr, 0);
        // At the old size these paragraphs had three lines, so a fourth proves that the new scale
        // took effect.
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
    // One fill from 0 to the bottom edge covers the four lines of the window.
    EXPECT_EQ(fills[0].end.y, -4 * m_extent);
    EXPECT_FALSE(Calls(CDrawCall::RUN).empty());
}

// After a tag's look changed, a refresh for that reason lays out again only the lines of the window's paragraph of
// that tag; the body text paragraphs are passed over as they are. A refresh for every paragraph lays out every line.
TEST_F(ParaBlockRelayout, ARefreshAfterATagsLookChangedLaysOutOnlyTheParagraphsOfThatTag) {
    Add("title", Words(2));
    // Starts at the next to last of the fixture's paragraphs, so that body text and the title
    // added after it share the window.
    BuildWindow(*RangeAt(kParagraphs - 1), 10 * m_extent);
    // An id of 0 means that the table has no such tag.
    const uint16_t title = m_table->FindTagByName("title");
    ASSERT_NE(title, 0);
    int titleLines = 0;
    for (int index = 0; index < LineCount(); ++index)
        titleLines += Line(index).GetParagraph()->GetTag()->GetId() == title ? 1 : 0;
    ASSERT_GT(titleLines, 0);
    ASSERT_GT(LineCount(), titleLines + 3) << "body text lines share the window";
    const int lines = LineCount();
    const auto refresh = [this](int reason) {
        // The number of times the device is asked for line metrics stands for the number of lines
        // laid out, so it is set to 0 before each refresh.
        m_device.m_lineMetricsAsked = 0;
        m_state->Invalidate(false);
        CParaCursor fresh(m_content.get(), Editor(), m_table.get());
        EXPECT_TRUE(m_block->Refresh(reason, *m_state, fresh, FixRect{}));
        return m_device.m_lineMetricsAsked;
    };
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), 0) << "no tag changed";
    // A colour changes the tag's look but not the width of its text, so the title keeps its number
    // of lines and titleLines stays right.
    m_table->SetTagProperty(title, PROP_TEXT_COLOUR, 0x0000FF, 0);
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), titleLines);
    // The state is invalidated again, yet nothing is laid out: a tag's change counts once and is
    // used up by the refresh that follows it.
    EXPECT_EQ(refresh(CParagraph::REFRESH_TAG_LOOK), 0) << "laid out with the new look";
    EXPECT_EQ(LineCount(), lines);
    // Only a lower bound: every line of the window must be laid out, but the refresh may ask for
    // more.
    EXPECT_GE(refresh(CParagraph::REFRESH_ALL), lines);
}

TEST_F(ParaBlockRelayout, ARefreshOfAnEmptyBlockLaysTheDocumentOutFromItsStart) {
    // The block has no lines from which to take a top line, so the refresh can start only from
    // this cursor, which has not been moved to any paragraph.
    CParaCursor cursor(m_content.get(), Editor(), m_table.get());
    // BuildWindow is not called here, so the window's depth has to be set by hand; it tells the
    // refresh how much to fill.
    m_block->SetDepth(2 * m_extent, 0);
    EXPECT_TRUE(m_block->Refresh(0, *m_state, cursor, FixRect{}));
    ASSERT_GE(LineCount(), 2);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), 1);
}
