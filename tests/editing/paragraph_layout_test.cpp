#include "../document/objects/edit_session.h"
#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"

#include "document/math/tabular_object.h"
#include "document/objects/line_metrics.h"
#include "document/objects/space.h"
#include "document/objects/word.h"
#include "editing/selection_region.h"
#include "support/fake_format_state.h"
#include "support/paragraph_drawing_check.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

inline constexpr int LINE_VIEW = 0;

// A paragraph laid out line by line on the test device, as the display lays it out: the line starts, each line's
// box, and the state each line start received.
class ParagraphLineLayout : public MathParagraphEditFixture {
protected:
    static constexpr LayoutKey KEY = &LINE_VIEW;

    struct CLaidOutLine {
        int start = 0;
        CBox box;
    };

    ParagraphLineLayout() {
        // Invisible characters hidden: spaces vanish at line breaks.
        m_state.m_displayFlags = 1;
    }

    // Lays the paragraph out at the width; the last line's next line start is `m_end` (without a position).
    void LayOut(int32_t width) {
        m_width = width;
        m_lines.assign(1, CLaidOutLine{m_paragraph.NewLineStart(0, false), CBox()});
        for (int n = 0;; ++n) {
            ASSERT_LT(n, 50) << "the layout must come to an end";
            const int next = m_paragraph.NewLineStart(0, false);
            CLineMetrics metrics;
            uint16_t startState = 0xFFFF;
            bool pageBreak = true;
            const bool more =
                m_paragraph.LayoutLine(m_lines.back().start, m_state, width, next, metrics, startState, pageBreak);
            EXPECT_EQ(startState, m_paragraph.GetLineStarts().Get(m_lines.back().start)->GetValue());
            EXPECT_FALSE(pageBreak);
            m_lines.back().box = metrics.box;
            if (!more) {
                m_end = next;
                return;
            }
            m_lines.push_back(CLaidOutLine{next, CBox()});
        }
    }
    int NextStart(size_t n) const { return n + 1 < m_lines.size() ? m_lines[n + 1].start : m_end; }
    const CPositionPath* StartPath(size_t n) { return m_paragraph.GetLineStarts().Get(m_lines[n].start)->GetPath(); }
    uint16_t StartState(size_t n) { return m_paragraph.GetLineStarts().Get(m_lines[n].start)->GetValue(); }
    // The line box as the display hands it to the paragraph: the line's height and depth, the column's width.
    CBox ColumnBox(size_t n) const { return {m_lines[n].box.height, m_lines[n].box.depth, m_width}; }
    int MarkAtIndex(int index) {
        const int mark = m_paragraph.NewMark();
        m_paragraph.GetMarks().Get(mark)->GetPath()->SetIndex(index);
        // Its point is measured anew.
        m_paragraph.GetMarks().Get(mark)->SetMarkFlags(0);
        return mark;
    }
    uint16_t Flags(int mark) { return m_paragraph.GetMarks().Get(mark)->GetFlags(); }
    // The line that holds the position, -1 for none.
    int MarkLine(const std::string& text) {
        const int mark = MarkAt(text);
        for (size_t n = 0; n < m_lines.size(); ++n) {
            if (m_paragraph.IsMarkOnLine(mark, m_lines[n].start, NextStart(n)))
                return static_cast<int>(n);
        }
        return -1;
    }
    const CPositionPath* MarkPath(const std::string& text) {
        return m_paragraph.GetMarks().Get(MarkAt(text))->GetPath();
    }
    // The caret x of a mark on line n drawn at the origin.
    int32_t CaretX(int mark, size_t n, DevicePoint origin) {
        CBox box;
        DevicePoint point = origin;
        EXPECT_EQ(m_paragraph.GetMarkCaretGeometry(mark, m_lines[n].start, m_state, point, CBox{700, 200, 50}, box), 0);
        return point.x;
    }
    std::vector<CDrawCall> Runs() const {
        std::vector<CDrawCall> runs;
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind == CDrawCall::RUN)
                runs.push_back(call);
        }
        return runs;
    }
    static int32_t TextWidth(const std::u16string& text) {
        int32_t width = 0;
        for (char16_t c : text)
            width += CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(1, 10), c).width;
        return width;
    }
    static int32_t LetterWidth() { return TextWidth(u"a"); }

    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, KEY};
    std::vector<CLaidOutLine> m_lines;
    int m_end = 0;
    int32_t m_width = 0;
};

TEST_F(ParagraphLineLayout, LinesOfWordsAndMathFitAndDrawWhereTheCaretStands) {
    Read("aaa bbbb $x+y$ ccccc dd $a=b$ eeeeee f gggg hhh");
    const int32_t width = 12 * LetterWidth();
    LayOut(width);
    ASSERT_GE(m_lines.size(), 3u);
    EXPECT_EQ(StartPath(0)->GetIndex(), 0);
    for (size_t n = 0; n < m_lines.size(); ++n) {
        const CPositionPath* start = StartPath(n);
        ASSERT_NE(start, nullptr) << n;
        if (n > 0) {
            EXPECT_TRUE(start->IsAfter(*StartPath(n - 1))) << n;
        }
        EXPECT_LE(m_lines[n].box.width, width) << n;
        EXPECT_GT(m_lines[n].box.height, 0) << n;
        EXPECT_EQ(StartState(n), 0) << "ordinary breaks carry nothing: " << n;
    }
    EXPECT_TRUE(m_paragraph.IsLineStartAtParagraphEnd(m_end)) << "the last line runs to the end";

    // Every word drawn stands at the caret x of the mark before it.
    std::map<std::u16string, int> wordIndex;
    for (int i = 1; i <= Root().GetChildCount(); ++i) {
        if (const auto* word = dynamic_cast<const CWord*>(Root().GetChild(i))) {
            const CUniText& text = *word->GetText();
            wordIndex[std::u16string(text.GetUnits(), text.GetUnits() + text.GetUnitCount())] = i;
        }
    }
    int drawn = 0;
    for (size_t n = 0; n < m_lines.size(); ++n) {
        const DevicePoint origin{1000, 5000 - 2000 * static_cast<int32_t>(n)};
        m_device.m_draws.clear();
        m_paragraph.DrawLine(m_state, origin, m_lines[n].start, NextStart(n));
        for (const CDrawCall& run : Runs()) {
            const auto word = wordIndex.find(run.text);
            if (word == wordIndex.end())
                continue;
            const int mark = MarkAtIndex(word->second - 1);
            ASSERT_TRUE(m_paragraph.IsMarkOnLine(mark, m_lines[n].start, NextStart(n)));
            EXPECT_EQ(run.position.x, CaretX(mark, n, origin)) << n;
            EXPECT_EQ(run.position.y, origin.y);
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, static_cast<int>(wordIndex.size())) << "each word is drawn once, on its line";
}

TEST_F(ParagraphLineLayout, AnObjectWiderThanTheLineStandsAloneOnIt) {
    Read("aa bbbbbbbbbbbbbbbbbbbb cc");
    LayOut(6 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 3u);
    EXPECT_GT(m_lines[1].box.width, 6 * LetterWidth());
    EXPECT_LE(m_lines[0].box.width, 6 * LetterWidth());
    EXPECT_LE(m_lines[2].box.width, 6 * LetterWidth());
}

TEST_F(ParagraphLineLayout, AForcedBreakMarksTheNextLineStart) {
    Read("aaa\\\\ bbb ccc ddd");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(StartState(1) & CLineStart::AFTER_FORCED_BREAK, CLineStart::AFTER_FORCED_BREAK);

    // Laid out again unchanged, the line ends where it did: the repaint needs no more than the line.
    CLineRelayout again;
    EXPECT_TRUE(m_paragraph.RelayoutLine(m_lines[0].start, m_state, 100 * LetterWidth(), m_lines[1].start, again));
    EXPECT_EQ(again.nextState, StartState(1));
    EXPECT_EQ(again.metrics.box, m_lines[0].box);
    EXPECT_EQ(again.endOffset, m_lines[0].box.width);
    EXPECT_TRUE(m_paragraph.IsLineUnchanged(m_lines[0].start, m_lines[1].start, m_state));
}

TEST_F(ParagraphLineLayout, APositionAfterALineBreakLiesOnTheNextLine) {
    Read("aaa bb\\\\ ccc");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    ASSERT_EQ(StartState(1), CLineStart::AFTER_FORCED_BREAK);
    const std::string second = MarkTextOf(m_paragraph, m_paragraph.NewMarkAtLineStart(m_lines[1].start));
    const int first = m_lines[0].start;
    const int next = m_lines[1].start;

    // The caret after the break stands at the next line's start.
    const int after = MarkAt(second);
    EXPECT_FALSE(m_paragraph.IsMarkOnLine(after, first, next));
    EXPECT_TRUE(m_paragraph.IsMarkOnLine(after, next, m_end));
    EXPECT_FALSE(m_paragraph.IsMarkBeforeLineStart(after, next));
    EXPECT_TRUE(m_paragraph.IsLineStartBeforeMark(next, after));
    const int before = MarkAt("PARA:1");
    EXPECT_TRUE(m_paragraph.IsMarkOnLine(before, first, next));
    EXPECT_FALSE(m_paragraph.IsMarkOnLine(before, next, m_end));
    EXPECT_TRUE(m_paragraph.IsMarkBeforeLineStart(before, next));

    // A line's end is before the break that ends it; its start is where the caret after the break stands.
    const int mark = m_paragraph.NewMark();
    m_paragraph.PlaceMarkAtLine(first, next, true, mark, m_state);
    EXPECT_TRUE(m_paragraph.IsMarkOnLine(mark, first, next));
    EXPECT_EQ(m_paragraph.CompareMarks(mark, after), 1);
    EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x,
              Root().GetPositionOffset(m_state, StartPath(0), m_paragraph.GetMarks().Get(mark)->GetPath()).x);
    EXPECT_EQ(Flags(mark), CPositionMark::MARK_POINT_SET);
    m_paragraph.PlaceMarkAtLine(next, m_end, false, mark, m_state);
    EXPECT_EQ(MarkText(mark), second);
    EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint(), DevicePoint());
    EXPECT_EQ(m_paragraph.SetMarkToLineStart(mark, first, next), Root().GetChildCount());
    EXPECT_EQ(MarkText(mark), "PARA:0");
    EXPECT_EQ(Flags(mark), 0);
}

TEST_F(ParagraphLineLayout, ClicksRightOfALinePlaceTheCaretAtItsEnd) {
    // The first line holds "aaa bbb" and its trailing space: the long word does not fit after it.
    Read("aaa bbb cccccccccccccc");
    LayOut(16 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    ASSERT_EQ(StartPath(1)->GetIndex(), 4);
    const CBox column = ColumnBox(0);
    for (const bool atX : {false, true}) {
        const int mark = m_paragraph.NewMark();
        DevicePoint point{column.width * 95 / 100, 0};
        int32_t x = point.x;
        const bool placed =
            atX ? m_paragraph.HitTestLineAtX(m_lines[0].start, m_lines[1].start, m_state, mark, column, x)
                : m_paragraph.HitTestLine(m_lines[0].start, m_lines[1].start, m_state, mark, column, point);
        EXPECT_TRUE(placed);
        EXPECT_EQ(MarkText(mark), "PARA:3") << "before the trailing space";
        EXPECT_EQ(Flags(mark), atX ? CPositionMark::MARK_PLACED_AT_X : CPositionMark::MARK_PLACED);
        EXPECT_EQ(atX ? x : point.x, m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x);
        EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x,
                  m_paragraph.GetContentRoot()
                      ->GetPositionOffset(m_state, StartPath(0), m_paragraph.GetMarks().Get(mark)->GetPath())
                      .x);
    }

    // At 85% of a line that reaches that far, the objects place the caret inside the word there.
    Read("aaaaaaaaaaaaaaaaaa bb");
    LayOut(20 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    const int mark = m_paragraph.NewMark();
    DevicePoint point{ColumnBox(0).width * 85 / 100, 0};
    EXPECT_TRUE(m_paragraph.HitTestLine(m_lines[0].start, m_lines[1].start, m_state, mark, ColumnBox(0), point));
    EXPECT_EQ(MarkText(mark),
              "PARA:1,WORD:" + std::to_string((20 * 85 / 100 * LetterWidth() + LetterWidth() / 2) / LetterWidth()));
    EXPECT_EQ(point.x, m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x);
    EXPECT_EQ(Flags(mark), CPositionMark::MARK_PLACED);
}

TEST_F(ParagraphLineLayout, AClickInAnEmptyParagraphStaysAtItsStart) {
    Read("");
    LayOut(10 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 1u);
    const int mark = m_paragraph.NewMark();
    DevicePoint point{9 * LetterWidth(), 0};
    EXPECT_TRUE(m_paragraph.HitTestLine(m_lines[0].start, m_end, m_state, mark, ColumnBox(0), point));
    EXPECT_EQ(MarkText(mark), "PARA:0");
    EXPECT_EQ(Flags(mark), CPositionMark::MARK_PLACED_AT_X);
    EXPECT_EQ(point.x, 0);
}

TEST_F(ParagraphLineLayout, CaretStepsOverSpacesAndMoveTheStoredPoint) {
    // Backward from the first position after a lead-in: nothing moves, the point counts as measured.
    m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 5));
    Read("aa");
    ASSERT_TRUE(m_paragraph.StartsWithLeadin());
    int direction = -1;
    int mark = MarkAtIndex(1);
    EXPECT_FALSE(m_paragraph.MoveMarkBackward(mark, &m_state, direction, false));
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(MarkText(mark), "PARA:1");
    EXPECT_EQ(Flags(mark) & CPositionMark::MARK_POINT_SET, CPositionMark::MARK_POINT_SET);
    m_paragraph.PopEnvironmentTag();

    // An empty group has no width: a step forward that ends before it goes on past it. A visible space is
    // stepped over only when asked; the paragraph end never.
    Read("a{}b c");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(Root().GetChild(2)->GetKind(), UBSPACE);
    ASSERT_EQ(Root().GetChild(2)->GetCachedWidth(KEY), 0);
    ASSERT_EQ(Root().GetChildCount(), 6);
    struct Step {
        const char* from;
        bool skipSpaces;
        const char* to;
    };
    const Step steps[] = {
        {"PARA:0", false, "PARA:2"},
        {"PARA:2", false, "PARA:3"},
        {"PARA:2", true, "PARA:4"},
        {"PARA:4", true, "PARA:5"},
    };
    for (const Step& step : steps) {
        mark = MarkAt(step.from);
        EXPECT_TRUE(m_paragraph.MoveMarkForward(mark, &m_state, direction, step.skipSpaces)) << step.from;
        EXPECT_EQ(direction, 0);
        EXPECT_EQ(MarkText(mark), step.to) << step.from << " " << step.skipSpaces;
    }

    // A measured point moves by the step; the state gains the moved bit.
    mark = MarkAt("PARA:0");
    DevicePoint point;
    CBox box;
    m_paragraph.GetMarkCaretGeometry(mark, m_lines[0].start, m_state, point, CBox{700, 200, 50}, box);
    ASSERT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x, 0);
    EXPECT_TRUE(m_paragraph.MoveMarkForward(mark, &m_state, direction, false));
    EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint().x, LetterWidth());
    EXPECT_EQ(Flags(mark) & (CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED),
              CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED);
}

TEST_F(ParagraphLineLayout, StoredCaretGeometryAndHandlesThatNameNoMark) {
    Read("aa bb");
    const int mark = m_paragraph.NewMark();
    // Bits 1 and 2 of `which` store x and y; of them only bit 1 joins the state.
    EXPECT_EQ(m_paragraph.SetMarkPoint(mark, {30, 40}, 0x6), 0x3);
    EXPECT_EQ(m_paragraph.SetMarkBox(mark, {7, 8, 9}), 0x3 | CPositionMark::MARK_BOX_VALID);
    DevicePoint point;
    CBox box;
    const uint16_t state = m_paragraph.GetMarkGeometry(mark, point, box);
    EXPECT_EQ(point, (DevicePoint{30, 40}));
    EXPECT_EQ(box, (CBox{7, 8, 9}));

    // A point relative to its anchor does not scroll with the view.
    EXPECT_EQ(m_paragraph.ScrollMarkPoint(mark, {0, 0}, {100, 100}, {5, 5}, {0, 0}, {100, 100}), state);
    EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint(), (DevicePoint{30, 40}));

    // In view coordinates it scrolls; out of the new area it loses its state.
    m_paragraph.SetMarkPoint(mark, {30, 40}, CPositionMark::MARK_POINT_VALID | 0x6);
    const uint16_t inView = m_paragraph.GetMarks().Get(mark)->GetFlags();
    EXPECT_EQ(m_paragraph.ScrollMarkPoint(mark, {0, 0}, {100, 100}, {5, -5}, {0, 0}, {100, 100}),
              inView & ~CPositionMark::MARK_BOX_VALID);
    EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetCaretPoint(), (DevicePoint{35, 35}));
    EXPECT_EQ(m_paragraph.ScrollMarkPoint(mark, {0, 0}, {100, 100}, {100, 0}, {0, 0}, {100, 100}), 0);

    const int none = 999;
    point = {1, 2};
    box = {3, 4, 5};
    EXPECT_EQ(m_paragraph.GetMarkGeometry(none, point, box), 0);
    EXPECT_EQ(point, DevicePoint());
    EXPECT_EQ(box, CBox());
    EXPECT_EQ(m_paragraph.ScrollMarkPoint(none, {0, 0}, {1, 1}, {1, 1}, {0, 0}, {1, 1}), 0);
    EXPECT_EQ(m_paragraph.SetMarkPoint(none, {1, 1}, 0x6), 0);
    EXPECT_EQ(m_paragraph.SetMarkBox(none, {1, 1, 1}), 0);
    EXPECT_EQ(m_paragraph.ClipMarkBox(none, {0, 0}, {1, 1}, 0), 0);
}

TEST_F(ParagraphLineLayout, SelectionRectanglesCoverTheDrawnWords) {
    Read("aaa bbbb cc ddddd eee");
    LayOut(13 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    const DevicePoint origin{1000, 5000};
    // The drawn extent of a word of the first line.
    m_device.m_draws.clear();
    m_paragraph.DrawLine(m_state, origin, m_lines[0].start, m_lines[1].start);
    std::map<std::u16string, std::pair<int32_t, int32_t>> extent;
    for (const CDrawCall& run : Runs())
        extent[run.text] = {run.position.x, run.position.x + TextWidth(run.text)};
    ASSERT_EQ(extent.size(), 3u);

    // "bbbb cc" inside the first line: from before "bbbb" to after "cc".
    CSelectionRegion one;
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_lines[1].start, origin, m_lines[0].box, 0, 0,
                                            MarkAt("PARA:2"), MarkAt("PARA:5"), false, false, false, one),
              1);
    ASSERT_EQ(one.GetRects().size(), 1u);
    EXPECT_EQ(one.GetRects()[0].left, extent[u"bbbb"].first);
    EXPECT_EQ(one.GetRects()[0].right, extent[u"cc"].second);
    EXPECT_EQ(one.GetRects()[0].top, origin.y + m_lines[0].box.height);
    EXPECT_EQ(one.GetRects()[0].bottom, origin.y - m_lines[0].box.depth);

    // From "cc" on the first line to after "ddddd" on the second: the first line's part runs to its end, the second
    // line's from its start.
    CSelectionRegion two;
    const int from = MarkAt("PARA:4");
    const int to = MarkAt("PARA:7");
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_lines[1].start, origin, m_lines[0].box, 0, 1,
                                            from, to, false, true, false, two),
              1);
    const DevicePoint second{1000, 3000};
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[1].start, m_end, second, m_lines[1].box, 0, 0, from, to,
                                            true, false, false, two),
              1);
    m_device.m_draws.clear();
    m_paragraph.DrawLine(m_state, second, m_lines[1].start, m_end);
    for (const CDrawCall& run : Runs())
        extent[run.text] = {run.position.x, run.position.x + TextWidth(run.text)};
    ASSERT_EQ(two.GetRects().size(), 2u);
    EXPECT_EQ(two.GetRects()[0].left, extent[u"cc"].first);
    EXPECT_EQ(two.GetRects()[0].right,
              origin.x + m_paragraph.GetContentRoot()->GetPositionOffset(m_state, StartPath(0), StartPath(1)).x);
    EXPECT_EQ(two.GetRects()[1].left, extent[u"ddddd"].first);
    EXPECT_EQ(two.GetRects()[1].right, extent[u"ddddd"].second);
}

TEST_F(ParagraphLineLayout, PartOfALineAndTheItemUnderAPoint) {
    Read("aaa bbbb cc");
    LayOut(100 * LetterWidth());
    const int32_t space = Root().GetChild(2)->GetCachedWidth(KEY);
    // Only "bbbb", from where it stands in the line.
    m_device.m_draws.clear();
    m_paragraph.DrawLinePart(m_state, {1000, 0}, m_lines[0].start, 3 * LetterWidth() + space, TextWidth(u"bbbb"));
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].text, u"bbbb");
    EXPECT_EQ(Runs()[0].position.x, 1000 + 3 * LetterWidth() + space);

    // A double click in "bbbb" selects the word.
    const int first = m_paragraph.NewMark();
    const int second = m_paragraph.NewMark();
    EXPECT_EQ(m_paragraph.SelectAtPoint(m_lines[0].start, first, second, m_state, {5 * LetterWidth(), 0}), 1);
    EXPECT_EQ(m_paragraph.CompareMarks(first, MarkAt("PARA:2")), 2) << MarkText(first);
    EXPECT_EQ(m_paragraph.CompareMarks(second, MarkAt("PARA:3")), 2) << MarkText(second);
    EXPECT_EQ(Flags(first), 0);
}

TEST_F(ParagraphLineLayout, TheCaretStandsAfterTheLeadinAndTakesTheLinesBox) {
    m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 5));
    Read("aa bb");
    LayOut(100 * LetterWidth());
    const int mark = m_paragraph.NewMark();
    ASSERT_EQ(MarkText(mark), "PARA:0");
    m_paragraph.GetMarks().Get(mark)->SetMarkFlags(0);
    DevicePoint point{1000, 5000};
    CBox box;
    EXPECT_EQ(m_paragraph.GetMarkCaretGeometry(mark, m_lines[0].start, m_state, point, CBox{700, 200, 50}, box), 0);
    EXPECT_EQ(MarkText(mark), "PARA:1");
    EXPECT_EQ(point.x, 1000 + Root().GetChild(1)->GetCachedWidth(KEY));
    EXPECT_EQ(point.y, 5000);
    // Outside any sub-list the caret takes the default box.
    EXPECT_EQ(box, (CBox{700, 200, 50}));
    EXPECT_EQ(Flags(mark), CPositionMark::MARK_POINT_SET | CPositionMark::MARK_BOX_VALID);
}

TEST_F(ParagraphLineLayout, PointerMessagesNeedTheCaretsPointInTheView) {
    Read("aa bb");
    const int mark = MarkAt("PARA:1");
    CCommandMessage message(0, nullptr);
    int result = -1;
    EXPECT_EQ(m_paragraph.PointerMessageAtMark(mark, 0, 0, 0, message, result), 0);
    EXPECT_EQ(result, 0);
    int x = 0;
    EXPECT_FALSE(message.GetInt(1, x)) << "nothing was handed on";

    m_paragraph.SetMarkPoint(mark, {123, 45}, CPositionMark::MARK_POINT_VALID | 0x6);
    m_paragraph.PointerActionAtMark(mark, mark, mark, mark, message, result);
    int y = 0;
    EXPECT_TRUE(message.GetInt(1, x) && message.GetInt(2, y));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);

    // No frame stands here: the per-view calls answer none.
    EXPECT_EQ(m_paragraph.ObjectMessageAtMark(KEY, mark, message), 0);
    EXPECT_EQ(m_paragraph.QueryObjectAtMark(mark, 0), 0);
    EXPECT_FALSE(m_paragraph.HasViewStateAtMark(mark, KEY));
}

TEST_F(ParagraphLineLayout, SelectionInsideAFractionCoversOnlyItsPart) {
    Read("aa $\\frac{xyz}{w}$ bb");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 1u);
    const int from = m_paragraph.NewMark();
    const int to = m_paragraph.NewMark();
    // The whole numerator.
    std::string run;
    for (int i = 1; i <= Root().GetChildCount(); ++i) {
        if (Root().GetChild(i)->GetKind() == MATH)
            run = "PARA:" + std::to_string(i);
    }
    ASSERT_FALSE(run.empty());
    ASSERT_TRUE(m_paragraph.SetMarkFromText(from, (run + ",MATH:1,FRACTION:1,NUM:0").c_str()));
    ASSERT_TRUE(m_paragraph.SetMarkFromText(to, (run + ",MATH:1,FRACTION:1,NUM:1").c_str()));
    CSelectionRegion region;
    const DevicePoint origin{1000, 5000};
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_end, origin, m_lines[0].box, 0, 0, from, to,
                                            false, false, false, region),
              1);
    ASSERT_EQ(region.GetRects().size(), 1u);
    const FixRect& rect = region.GetRects()[0];
    EXPECT_LT(rect.top, origin.y + m_lines[0].box.height);
    EXPECT_GT(rect.bottom, origin.y) << "the numerator stands above the baseline";
    const CPositionPath* numerator = m_paragraph.GetMarks().Get(from)->GetPath();
    while (numerator->GetDeeper())
        numerator = numerator->GetDeeper();
    ASSERT_EQ(numerator->GetObject()->GetKind(), NUM);
    EXPECT_EQ(rect.right - rect.left, numerator->GetObject()->GetCachedWidth(KEY));
    EXPECT_EQ(rect.top - rect.bottom,
              numerator->GetObject()->GetCachedBox(KEY).height + numerator->GetObject()->GetCachedBox(KEY).depth);
}

// The caret in a numerator, the stretch drawn from it to the numerator's end, the selection now running past the
// fraction: the region holds both stretches, so that inverting it leaves the new one shown. Drawn the other way
// round the same two come back; the same end twice adds nothing.
TEST_F(ParagraphLineLayout, SelectionRectanglesTurnTheDrawnStretchIntoTheNewOne) {
    Read("aa $\\frac{xyz}{w}$ bb");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 1u);
    std::string run;
    for (int i = 1; i <= Root().GetChildCount(); ++i) {
        if (Root().GetChild(i)->GetKind() == MATH)
            run = "PARA:" + std::to_string(i);
    }
    ASSERT_FALSE(run.empty());
    const DevicePoint origin{1000, 5000};
    const int caret = m_paragraph.NewMark();
    const int drawn = m_paragraph.NewMark();
    ASSERT_TRUE(m_paragraph.SetMarkFromText(caret, (run + ",MATH:1,FRACTION:1,NUM:0").c_str()));
    ASSERT_TRUE(m_paragraph.SetMarkFromText(drawn, (run + ",MATH:1,FRACTION:1,NUM:1").c_str()));
    const int now = MarkAt("PARA:" + std::to_string(Root().GetChildCount() - 1));
    const int32_t caretX = CaretX(caret, 0, origin);
    const int32_t drawnX = CaretX(drawn, 0, origin);
    const int32_t nowX = CaretX(now, 0, origin);
    ASSERT_LT(caretX, drawnX);
    ASSERT_LT(drawnX, nowX);
    const int32_t lineTop = origin.y + m_lines[0].box.height;
    const int32_t lineBottom = origin.y - m_lines[0].box.depth;

    for (const bool drawnFirst : {true, false}) {
        SCOPED_TRACE(drawnFirst);
        CSelectionRegion region;
        EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_end, origin, m_lines[0].box, caret, 2,
                                                drawnFirst ? drawn : now, drawnFirst ? now : drawn, false, false, true,
                                                region),
                  2);
        ASSERT_EQ(region.GetRects().size(), 2u);
        const FixRect numerator = region.GetRects()[drawnFirst ? 0 : 1];
        const FixRect whole = region.GetRects()[drawnFirst ? 1 : 0];
        EXPECT_EQ(numerator.left, caretX);
        EXPECT_EQ(numerator.right, drawnX);
        EXPECT_LT(numerator.top, lineTop);
        EXPECT_GT(numerator.bottom, origin.y) << "the numerator stands above the baseline";
        EXPECT_EQ(whole, (FixRect{caretX, lineTop, nowX, lineBottom}));
    }

    CSelectionRegion none;
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_end, origin, m_lines[0].box, caret, 2, now,
                                            now, false, false, true, none),
              0);
    EXPECT_TRUE(none.GetRects().empty());
}

// Stretches from the line's end: the selection shrinking from "bbbb" to "cc" leaves only the part between them to
// invert; with one end in another paragraph the line is covered from its start or to its end.
TEST_F(ParagraphLineLayout, SelectionRectanglesFromTheLineEndGiveWhatChanged) {
    Read("aaa bbbb cc ddddd eee");
    LayOut(13 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 2u);
    const DevicePoint origin{1000, 5000};
    const int before = MarkAt("PARA:2");
    const int after = MarkAt("PARA:4");
    const int32_t beforeX = CaretX(before, 0, origin);
    const int32_t afterX = CaretX(after, 0, origin);
    const int32_t lineTop = origin.y + m_lines[0].box.height;
    const int32_t lineBottom = origin.y - m_lines[0].box.depth;
    CSelectionRegion shrunk;
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_lines[1].start, origin, m_lines[0].box, 0, 1,
                                            before, after, false, false, false, shrunk),
              1);
    ASSERT_EQ(shrunk.GetRects().size(), 1u);
    EXPECT_EQ(shrunk.GetRects()[0], (FixRect{beforeX, lineTop, afterX, lineBottom}));

    // An end in another paragraph: the selection's start lies before the line, its end after it.
    const int32_t lineEndX =
        origin.x + m_paragraph.GetContentRoot()->GetPositionOffset(m_state, StartPath(0), StartPath(1)).x;
    struct Case {
        bool startOutside;
        FixRect covered;
    };
    for (const Case& c :
         {Case{true, {origin.x, lineTop, beforeX, lineBottom}}, Case{false, {afterX, lineTop, lineEndX, lineBottom}}}) {
        SCOPED_TRACE(c.startOutside);
        CSelectionRegion outside;
        EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_lines[1].start, origin, m_lines[0].box, 0,
                                                1, c.startOutside ? 0 : after, c.startOutside ? before : 0,
                                                c.startOutside, !c.startOutside, false, outside),
                  1);
        ASSERT_EQ(outside.GetRects().size(), 1u);
        EXPECT_EQ(outside.GetRects()[0], c.covered);
    }
}

// A selection over three lines, its ends in the paragraph or in others (an outside start lies before the
// paragraph, an outside end after it): each line is covered from its start, or the start of the selection on it, to
// its end (where the next line starts), or the selection's end on it; a line the selection does not reach, not at
// all. Whatever stretch was drawn before.
TEST_F(ParagraphLineLayout, SelectionRectanglesCoverTheLinesBetweenTheEndsWhole) {
    Read("aaa bbbb cc ddddd eee ff gggg hh");
    LayOut(13 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 3u);
    ASSERT_EQ(MarkLine("PARA:2"), 0);
    ASSERT_EQ(MarkLine("PARA:5"), 0);
    ASSERT_EQ(MarkLine("PARA:7"), 1);
    ASSERT_EQ(MarkLine("PARA:9"), 1);
    ASSERT_EQ(MarkLine("PARA:13"), 2);
    enum Edge { NONE, LINE_START, AT_A, AT_B, LINE_END };
    struct Span {
        Edge left;
        Edge right;
    };
    const Span whole{LINE_START, LINE_END};
    const Span none{NONE, NONE};
    struct Case {
        const char* name;
        const char* a; // null: in an earlier paragraph
        const char* b; // null: in a later paragraph
        Span lines[3];
    };
    const Case cases[] = {
        {"within the paragraph", "PARA:2", "PARA:13", {{AT_A, LINE_END}, whole, {LINE_START, AT_B}}},
        {"from an earlier paragraph to a later one", nullptr, nullptr, {whole, whole, whole}},
        {"from an earlier paragraph", nullptr, "PARA:7", {whole, {LINE_START, AT_B}, none}},
        {"to a later paragraph", "PARA:9", nullptr, {none, {AT_A, LINE_END}, whole}},
        {"within the first line", "PARA:2", "PARA:5", {{AT_A, AT_B}, none, none}},
    };
    const DevicePoint origin{1000, 5000};
    for (const Case& c : cases) {
        for (const int mode : {0, 1, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", drawn before in mode " + std::to_string(mode));
            const int a = c.a ? MarkAt(c.a) : 0;
            const int b = c.b ? MarkAt(c.b) : 0;
            for (size_t n = 0; n < m_lines.size(); ++n) {
                // The last line runs to its width.
                const int32_t lineEnd = n + 1 < m_lines.size()
                                            ? Root().GetPositionOffset(m_state, StartPath(n), StartPath(n + 1)).x
                                            : m_lines[n].box.width;
                const auto x = [&](Edge edge) {
                    switch (edge) {
                    case AT_A:
                        return CaretX(a, n, origin);
                    case AT_B:
                        return CaretX(b, n, origin);
                    case LINE_END:
                        return origin.x + lineEnd;
                    default:
                        return origin.x;
                    }
                };
                CSelectionRegion region;
                const int added =
                    m_paragraph.AddSelectionRects(m_state, m_lines[n].start, NextStart(n), origin, m_lines[n].box, 0,
                                                  mode, a, b, !c.a, !c.b, false, region);
                const Span span = c.lines[n];
                if (span.left == NONE) {
                    EXPECT_EQ(added, 0) << n;
                    EXPECT_TRUE(region.GetRects().empty()) << n;
                    continue;
                }
                EXPECT_EQ(added, 1) << n;
                ASSERT_EQ(region.GetRects().size(), 1u) << n;
                EXPECT_EQ(region.GetRects()[0], (FixRect{x(span.left), origin.y + m_lines[n].box.height, x(span.right),
                                                         origin.y - m_lines[n].box.depth}))
                    << n;
            }
        }
    }
}

TEST_F(ParagraphLineLayout, UpAndDownMoveBetweenTheListsOfAStructure) {
    Read("$\\frac{x}{y}$");
    LayOut(100 * LetterWidth());
    const int mark = MarkAt("PARA:1,MATH:1,FRACTION:1,NUM:1");
    DevicePoint point;
    CBox box;
    m_paragraph.GetMarkCaretGeometry(mark, m_lines[0].start, m_state, point, CBox{700, 200, 50}, box);
    const DevicePoint up = m_paragraph.GetMarks().Get(mark)->GetCaretPoint();
    EXPECT_FALSE(m_paragraph.MoveMarkUp(mark, m_state)) << "nothing above the numerator";
    ASSERT_TRUE(m_paragraph.MoveMarkDown(mark, m_state));
    const CPositionPath* path = m_paragraph.GetMarks().Get(mark)->GetPath();
    while (path->GetDeeper())
        path = path->GetDeeper();
    EXPECT_EQ(path->GetObject()->GetKind(), DENOM);
    const DevicePoint down = m_paragraph.GetMarks().Get(mark)->GetCaretPoint();
    EXPECT_EQ(down.y - up.y,
              Root().GetPositionOffset(m_state, nullptr, m_paragraph.GetMarks().Get(mark)->GetPath()).y -
                  Root().GetPositionOffset(m_state, nullptr, MarkPath("PARA:1,MATH:1,FRACTION:1,NUM:1")).y);
    EXPECT_LT(down.y, up.y) << "the denominator stands below";
    EXPECT_EQ(Flags(mark) & 0x3, 0x3);
}

TEST_F(ParagraphLineLayout, ALineLaidOutAgainTellsHowFarItsEndMoved) {
    Read("aaa bbb ccc ddd");
    LayOut(100 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 1u);
    const std::unique_ptr<CPositionPath> oldEnd = m_paragraph.GetLineStarts().Get(m_end)->GetPath()->Clone();
    // Narrower, the line ends after "bbb ": the repaint reaches from the new end as far as the old one did.
    CLineRelayout again;
    EXPECT_TRUE(m_paragraph.RelayoutLine(m_lines[0].start, m_state, 9 * LetterWidth(), m_end, again));
    const CPositionPath* newEnd = m_paragraph.GetLineStarts().Get(m_end)->GetPath();
    ASSERT_NE(newEnd, nullptr);
    EXPECT_EQ(MarkTextOf(m_paragraph, m_paragraph.NewMarkAtLineStart(m_end)), "PARA:4");
    EXPECT_EQ(again.nextState, 0);
    EXPECT_EQ(again.endOffset, Root().GetPositionOffset(m_state, newEnd, oldEnd.get()).x + again.metrics.box.width);
}

// A selection inside one object of a line is that object's part of it: characters keep the line's height, a range
// in one list of a structure or one cell of a grid keeps to that list's box on the baseline the list is drawn at,
// and a range across the lists of a structure covers the whole structure. The line holds a fraction so that it is
// taller than its words.
TEST_F(ParagraphLineLayout, SelectionsInsideObjectsCoverTheirPart) {
    enum Cover {
        // The line's band between the caret x of `left` and `right` (the range's own ends when not given).
        LINE,
        // The box of the list of kind `kind` on the range's path, on the baseline its run `text` is drawn at.
        LIST,
    };
    struct Case {
        const char* name;
        const char* body;
        const char* from;
        const char* to;
        Cover cover;
        int32_t kind;
        const char16_t* text;
        const char* left;
        const char* right;
    };
    const char* const math = "aa $\\frac{x}{y}$ ";
    const Case cases[] = {
        {"characters of a word", "bbbbb", "PARA:5,WORD:1", "PARA:5,WORD:4", LINE, 0, nullptr, nullptr, nullptr},
        {"a function's limit", "$\\lim_{uvw}a$", "PARA:5,MATH:1,FUNCTION:2,SUB:0", "PARA:5,MATH:1,FUNCTION:2,SUB:1",
         LIST, SUB, u"uvw", nullptr, nullptr},
        {"characters of a limit's word", "$\\lim_{uvw}a$", "PARA:5,MATH:1,FUNCTION:2,SUB:1,WORD:1",
         "PARA:5,MATH:1,FUNCTION:2,SUB:1,WORD:2", LIST, SUB, u"uvw", nullptr, nullptr},
        {"an operator's limit", "$\\sum_{uvw}a$", "PARA:5,MATH:1,OPERATOR:2,SUB:0", "PARA:5,MATH:1,OPERATOR:2,SUB:1",
         LIST, SUB, u"uvw", nullptr, nullptr},
        {"both lists of a function", "$b\\lim_{uvw}^{pq}a$", "PARA:5,MATH:2,FUNCTION:1,SUPER:1",
         "PARA:5,MATH:2,FUNCTION:2,SUB:1", LINE, 0, nullptr, "PARA:5,MATH:1", "PARA:5,MATH:2"},
        {"numerator to denominator", "$b\\frac{uv}{w}a$", "PARA:5,MATH:2,FRACTION:1,NUM:1",
         "PARA:5,MATH:2,FRACTION:2,DENOM:1", LINE, 0, nullptr, "PARA:5,MATH:1", "PARA:5,MATH:2"},
        {"a decorated body", "$\\overline{uvw}a$", "PARA:5,MATH:1,DECOR:1,DECORED:0", "PARA:5,MATH:1,DECOR:1,DECORED:1",
         LIST, DECORED, u"uvw", nullptr, nullptr},
        {"a label over a sign", "$\\overset{uvw}{=}a$", "PARA:5,MATH:1,LABEL:2,LBL_OVER:0",
         "PARA:5,MATH:1,LABEL:2,LBL_OVER:1", LIST, LBL_OVER, u"uvw", nullptr, nullptr},
        {"one cell of a matrix",
         "$\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{uv}\\CELL{w}\\CELL{p}\\CELL{q}$",
         "PARA:5,MATH:1,MATRIX:1,ENTRY:0", "PARA:5,MATH:1,MATRIX:1,ENTRY:1", LIST, ENTRY, u"uv", nullptr, nullptr},
        {"a link's text", "\\LINK{uv w}{}{}{t}", "PARA:5,TEXLINK:0", "PARA:5,TEXLINK:3", LIST, TEXLINK, u"uv", nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(std::string(math) + c.body);
        LayOut(1000 * LetterWidth());
        ASSERT_EQ(m_lines.size(), 1u);
        const DevicePoint origin{1000, 5000};
        m_device.m_draws.clear();
        m_paragraph.DrawLine(m_state, origin, m_lines[0].start, m_end);
        const int from = MarkAt(c.from);
        const int to = MarkAt(c.to);
        CSelectionRegion region;
        EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_end, origin, m_lines[0].box, 0, 0, from,
                                                to, false, false, false, region),
                  1);
        ASSERT_EQ(region.GetRects().size(), 1u);
        const int32_t left = CaretX(c.left ? MarkAt(c.left) : from, 0, origin);
        const int32_t right = CaretX(c.right ? MarkAt(c.right) : to, 0, origin);
        ASSERT_LT(left, right);
        FixRect expected{left, origin.y + m_lines[0].box.height, right, origin.y - m_lines[0].box.depth};
        if (c.cover == LIST) {
            const CPositionPath* level = MarkPath(c.from);
            while (level && level->GetObject()->GetKind() != c.kind)
                level = level->GetDeeper();
            ASSERT_NE(level, nullptr);
            const CBox box = level->GetObject()->GetCachedBox(KEY);
            const auto run = std::find_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                                          [&](const CDrawCall& call) { return call.text == c.text; });
            ASSERT_NE(run, m_device.m_draws.end());
            expected.top = run->position.y + box.height;
            expected.bottom = run->position.y - box.depth;
            EXPECT_LT(expected.top - expected.bottom, m_lines[0].box.height + m_lines[0].box.depth);
        }
        EXPECT_EQ(region.GetRects()[0], expected);
    }
}

// A selection from one cell of a matrix to the next covers both columns of that row whole, and nothing of the row
// below.
TEST_F(ParagraphLineLayout, ASelectionAcrossCellsCoversTheirColumns) {
    Read("aa $b\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{uv}\\CELL{w}\\CELL{p}\\CELL{q}c$ bb");
    LayOut(1000 * LetterWidth());
    ASSERT_EQ(m_lines.size(), 1u);
    const DevicePoint origin{1000, 5000};
    m_device.m_draws.clear();
    m_paragraph.DrawLine(m_state, origin, m_lines[0].start, m_end);
    std::map<std::u16string, DevicePoint> drawn;
    for (const CDrawCall& call : m_device.m_draws)
        drawn[call.text] = call.position;
    ASSERT_EQ(drawn.count(u"uv") + drawn.count(u"w") + drawn.count(u"p"), 3u);
    const int from = MarkAt("PARA:3,MATH:2,MATRIX:1,ENTRY:1");
    const int to = MarkAt("PARA:3,MATH:2,MATRIX:2,ENTRY:0");
    CSelectionRegion region;
    EXPECT_EQ(m_paragraph.AddSelectionRects(m_state, m_lines[0].start, m_end, origin, m_lines[0].box, 0, 0, from, to,
                                            false, false, false, region),
              1);
    ASSERT_EQ(region.GetRects().size(), 1u);
    const FixRect rect = region.GetRects()[0];
    EXPECT_LT(rect.left, drawn[u"uv"].x) << "the first cell's margin is part of it";
    EXPECT_GT(rect.right, drawn[u"w"].x + TextWidth(u"w"));
    EXPECT_GE(rect.left, CaretX(MarkAt("PARA:3,MATH:1"), 0, origin));
    EXPECT_LE(rect.right, CaretX(MarkAt("PARA:3,MATH:2"), 0, origin));
    auto* matrix = dynamic_cast<CTabularObject*>(Root().GetChildAt(3)->GetChildAt(2));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(rect.right - rect.left, matrix->GetColumnWidth(KEY, 1) + matrix->GetColumnWidth(KEY, 2));
    EXPECT_GT(rect.top, drawn[u"uv"].y);
    EXPECT_LT(rect.bottom, drawn[u"uv"].y);
    EXPECT_GT(rect.bottom, drawn[u"p"].y) << "the row below is not covered";
}

// A double click in a display holding a fraction: over the numerator or the denominator it selects an item there;
// on the bar it selects the fraction whole (the properties then are the fraction's); beside the fraction, on the
// words of the paragraph, it selects the word. A script and a radicand take the point by its height alike.
TEST_F(ParagraphLineLayout, ADoubleClickInAFractionGoesByTheHeightOfThePoint) {
    Read("aa \\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\frac{p}{r}+s^{t}+\\sqrt{v}}}{1}{}{}{}} bb");
    LayOut(1000 * LetterWidth());
    m_device.m_draws.clear();
    for (size_t n = 0; n < m_lines.size(); ++n)
        m_paragraph.DrawLine(m_state, {0, 0}, m_lines[n].start, NextStart(n));
    std::map<std::u16string, DevicePoint> drawn;
    const CDrawCall* bar = nullptr;
    for (const CDrawCall& call : m_device.m_draws) {
        drawn[call.text] = call.position;
        // The fraction's bar comes first, the radical's after it.
        if (call.kind == CDrawCall::RULE && bar == nullptr)
            bar = &call;
    }
    ASSERT_NE(bar, nullptr) << "the fraction's bar is drawn";
    ASSERT_EQ(drawn.count(u"p") + drawn.count(u"r") + drawn.count(u"t") + drawn.count(u"v"), 4u);
    // The display's line: the one that starts before it.
    size_t line = 0;
    while (line < m_lines.size() && Root().GetChildAt(StartPath(line)->GetIndex() + 1)->GetKind() != DISPLAY)
        ++line;
    ASSERT_LT(line, m_lines.size()) << "a line holds the display";

    // Each case: the point, and the kind of the list both ends stand in (for the bar: the fraction between them).
    struct Case {
        const char* where;
        DevicePoint point;
        int32_t list;
    };
    const int32_t letter = LetterWidth();
    const Case cases[] = {
        {"numerator", {drawn[u"p"].x + letter / 2, drawn[u"p"].y + 1}, NUM},
        {"denominator", {drawn[u"r"].x + letter / 2, drawn[u"r"].y + 1}, DENOM},
        {"bar", {bar->position.x + bar->first + bar->second / 2, bar->position.y}, FRACTION},
        {"superscript", {drawn[u"t"].x + letter / 4, drawn[u"t"].y + 1}, SUPER},
        {"radicand", {drawn[u"v"].x + letter / 4, drawn[u"v"].y + 1}, RADICAND},
        {"beside", {drawn[u"bb"].x + letter, drawn[u"bb"].y + 1}, PARA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const int first = m_paragraph.NewMark();
        const int second = m_paragraph.NewMark();
        const size_t at = c.list == PARA ? m_lines.size() - 1 : line;
        EXPECT_EQ(m_paragraph.SelectAtPoint(m_lines[at].start, first, second, m_state, c.point),
                  c.list == PARA ? 1 : 2);
        const CPositionPath* from = m_paragraph.GetMarks().Get(first)->GetPath();
        const CPositionPath* to = m_paragraph.GetMarks().Get(second)->GetPath();
        while (from->GetDeeper() && to->GetDeeper()) {
            from = from->GetDeeper();
            to = to->GetDeeper();
        }
        ASSERT_FALSE(from->GetDeeper() || to->GetDeeper()) << MarkText(first) << " " << MarkText(second);
        ASSERT_EQ(from->GetObject(), to->GetObject()) << MarkText(first) << " " << MarkText(second);
        EXPECT_EQ(to->GetIndex(), from->GetIndex() + 1) << "one item: " << MarkText(first) << " " << MarkText(second);
        if (c.list == FRACTION) {
            CDocObject* item = from->GetObject()->GetChildAt(to->GetIndex());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetKind(), FRACTION) << MarkText(first) << " " << MarkText(second);
        } else {
            EXPECT_EQ(from->GetObject()->GetKind(), c.list) << MarkText(first) << " " << MarkText(second);
        }
    }
}

} // namespace

// Every character of a laid-out paragraph is drawn once, inside the paragraph: words and symbols in running text,
// scripts, fractions, radicals, fences, matrices and the lines of displays, as read and after typed edits.
namespace {

inline constexpr int DRAWING_VIEW = 0;

// Bodies beyond the article's: aligned and numbered display lines, a tagged line, a multline, a matrix between
// fences, nested scripts and fractions.
const char* const kMathDrawingBodies[] = {
    "Sums \\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=b+c}}{1}{}{}{}\\DISPLAYLINE{\\CELL{d &&=e-f}}{1}{}{}{}} end.",
    "A matrix $\\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\right) $ in text.",
    "Nested $x_{i_{j}}^{2^{k}}+\\frac{\\frac{a}{b}}{c+\\sqrt{d}}$ and $\\frac{a+b}{c}$ again.",
    "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\frac{x^{2}}{y_{k}}=\\sqrt{z}}}{1}{}{}{}}",
    "\\DISPLAY{4}{1}{}{}{\\DISPLAYLINE{\\CELL{x=y}}{2}{A1}{}{}\\DISPLAYLINE{\\CELL{u=v}}{1}{}{eq:u}{}}",
    "\\DISPLAY{5}{1}{}{}{\\DISPLAYLINE{\\CELL{a+b+c}}{1}{}{}{}\\DISPLAYLINE{\\CELL{d+e}}{1}{}{}{}}",
};

class ParagraphDrawingTest : public MathParagraphEditFixture {
protected:
    static constexpr LayoutKey KEY = &DRAWING_VIEW;
    static constexpr int32_t WIDTH = 30000;

    ParagraphDrawingTest() { m_state.m_displayFlags = 3; }

    void ExpectEveryCharacterDrawnOnceInside(const std::string& what) {
        EXPECT_EQ(CheckParagraphDrawing(m_paragraph, m_state, m_device, WIDTH), "") << what;
    }

    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies(std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
        bodies.insert(bodies.end(), std::begin(kMathDrawingBodies), std::end(kMathDrawingBodies));
        return bodies;
    }

    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, KEY};
};

TEST_F(ParagraphDrawingTest, EveryCharacterOfEveryBodyIsDrawnOnceInsideItsParagraph) {
    for (const std::string& body : Bodies()) {
        Read(body);
        ASSERT_EQ(Body(), body);
        ExpectEveryCharacterDrawnOnceInside(body);
    }
}

TEST_F(ParagraphDrawingTest, CharactersTypedIntoMathAreDrawnOnceInsideTheParagraph) {
    // Typed where the caret stands, as a user's keys make them: letters, operators, digits, a new fraction.
    struct Edit {
        const char* body;
        const char* caret;
        std::vector<CCommandMessage (*)()> keys;
    };
    const auto x = [] { return CEditSession::Typed(u'x'); };
    const auto two = [] { return CEditSession::Typed(u'2'); };
    const auto plus = [] { return CEditSession::Typed(u'+'); };
    const auto fraction = [] { return CEditSession::Selector(3); };
    const Edit edits[] = {
        {"$a+b$ more.", "PARA:1,MATH:2", {x, plus, two}},
        {"$a+b$ more.", "PARA:1,MATH:2", {fraction, x, two}},
        {"$x^{2}$ more.", "PARA:1,MATH:2,SCRIPT:1,SUPER:1", {plus, x}},
        {"$\\frac{a+b}{c}$", "PARA:1,MATH:1,FRACTION:1,NUM:1", {x, two}},
        {"$\\sqrt{x}$", "PARA:1,MATH:1,RADICAL:1,RADICAND:1", {plus, two}},
        {kMathDrawingBodies[0], "PARA:3,DISPLAY:1,DISPLAYED:1", {x, plus}},
    };
    CFakeFormatState editState{nullptr};
    for (const Edit& edit : edits) {
        Read(edit.body);
        const int mark = MarkAt(edit.caret);
        ExpectEveryCharacterDrawnOnceInside(std::string(edit.body) + " as read");
        for (const auto key : edit.keys) {
            CCommandMessage message = key();
            int changed = 0;
            EXPECT_TRUE(m_paragraph.EditAtMark(mark, message, changed, &editState, nullptr)) << edit.caret;
            ExpectEveryCharacterDrawnOnceInside(std::string(edit.body) + " typed into at " + edit.caret + ": " +
                                                Body());
        }
    }
}

} // namespace
