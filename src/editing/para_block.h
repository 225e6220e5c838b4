#pragma once

#include "document/objects/device_types.h"
#include "editing/display_item.h"
#include "editing/display_list.h"
#include "foundation/fix_geometry.h"

#include <cstdint>

class CBlockLine;
class CDisplayPosition;
class CMessageService;
struct CLineRelayout;
struct CParagraphFormat;

// The laid-out text of one view: the lines of a stretch of whole consecutive paragraphs around the window, in
// document order. The block's width and depth are the view's client width and height. Only the paragraphs near the
// window are laid out; the rest of the document is estimated for the scroll bar.
class CParaBlock : public CDisplayItem {
public:
    // Where LayoutParagraph puts a paragraph's lines: before the first line (appending to an empty list), after
    // the last, or before the list's cursor.
    enum Placement : int { PLACE_AT_HEAD = 1, PLACE_AT_END = 2, PLACE_AT_CURSOR = 3 };
    // The start mode that lays a paragraph out from the line holding the start range.
    static constexpr int START_AT_RANGE_LINE = 4;
    // The lines kept before the first and after the last visible line when the block is trimmed.
    static constexpr int TRIM_MARGIN = 30;
    // The lines a paragraph that is not laid out counts for in the scroll estimate.
    static constexpr int LINES_PER_PARAGRAPH = 5;

    // The editor is the key of the device calls (null for a block made by the list's factory); its ranges carry
    // the editor id. The message service holds messages and view updates back while lines are inconsistent.
    explicit CParaBlock(LayoutKey editor = nullptr, int editorId = 0, CMessageService* messages = nullptr);

    // Lays the document out from the cursor's paragraph until the window is full; the first visible line is the
    // first that holds the range. In mode START_AT_RANGE_LINE the first paragraph is laid out from the range's line.
    void Build(CFormatState& state, CParaCursor& cursor, const CEditRange* range, int mode, bool reset,
               CPageContext* page) override;
    void SetGrid(uint16_t grid) override { m_grid = grid; }
    // From the first visible line, the lines' extents are summed: the last visible line is the first whose sum
    // exceeds the window's height, or the last line.
    void UpdateLastVisible(CVisibleReport* report) override;
    // Set: lines are placed side by side instead of stacked.
    void SetModeFlag(bool across) override { m_across = across; }

    // Lays out the lines of the cursor's paragraph; `runningHeight` grows by their heights and depths.
    void LayoutParagraph(CFormatState& state, CParaCursor& cursor, int placement, int32_t& runningHeight, bool reset,
                         CPageContext* page, const CEditRange* startRange, int startMode);
    // Lays one line out from `start`, which then moves to the line's end. Whether the paragraph has more lines.
    bool LayoutOneLine(CBlockLine& line, CFormatState& state, CDisplayPosition& start, int32_t rightEdge,
                       int32_t leftEdge, bool& firstLine);
    // The current paragraph's format; with a page context that formats pages, only alignment and line space.
    void ReadParagraphFormat(CFormatState& state, CParagraphFormat& format, const CPageContext* page) const;
    // Recounts the document's paragraphs before the first visible line's and after the visible lines'.
    void CountParagraphsAround();
    // The scroll bar's estimate, each paragraph not laid out counting as LINES_PER_PARAGRAPH lines: the position of
    // the first visible line, that of the last, the total; the lines estimated.
    int GetScrollInfo(int& position, int& end, int& total) const;
    // Deletes whole paragraphs beyond `limit` lines before the first and after the last visible line, keeping
    // TRIM_MARGIN lines on each side and the visible lines' paragraphs.
    void TrimLines(CParaCursor& cursor, int limit);
    // Whether the range lies within the laid lines (and a first visible line exists).
    bool IsRangeInLaidLines(const CEditRange& range);

    // Drawing (para_block_draw.cpp): the lines that meet the clip rectangle, each only inside the clip's width;
    // the origin moves past the block.
    void Draw(CFormatState& state, DevicePoint& origin, bool across, const FixRect& clip, CPageContext* page) override;
    void DrawRange(CFormatState& state, const CEditRange* caret, bool reversed, const CEditRange& start,
                   const CEditRange& end, DevicePoint& origin, bool across) override;
    bool IntersectsRange(const CEditRange& start, const CEditRange& end) override;

    // Positions and points of the visible lines (para_block_caret.cpp). ContainsPosition gives the origin of the
    // line holding the range, offset from the one passed in; with `preferPrevious` a position at a line start
    // belongs to the end of the line before (unless that line starts a paragraph).
    bool ContainsPosition(const CEditRange& range, DevicePoint& origin, bool preferPrevious) override;
    bool GetPositionPoint(CEditRange& range, CFormatState& state, bool across, DevicePoint& point) override;
    bool GetCaretRect(CEditRange& range, CFormatState& state, bool across, DevicePoint& point, CBox& box) override;
    // The placement the range's paragraph kept for its mark when it was last drawn; PLACEMENT_KNOWN when its place
    // on the screen and its box are known.
    static constexpr uint16_t PLACEMENT_KNOWN = 0x8007;
    uint16_t GetCaretPlacement(const CEditRange& range, DevicePoint& point, CBox& box) override;
    bool CanHoldCaret() const override;
    bool IsPositionVisible(const CEditRange& range) override;
    const CDisplayPosition* GetFirstVisiblePosition(bool atEnd) const override;
    const CDisplayPosition* GetLastVisiblePosition(bool includePartial) const override;
    const CDisplayPosition* GetStartPosition() const override;
    const CDisplayPosition* GetEndPosition() const override;
    int32_t GetSingleLineScrollOffset() const override;
    int32_t GetHeightAboveFirstVisible() const;
    // The extents of the visible lines together.
    int32_t GetVisibleExtent() const;

    // Hit tests (para_block_hit_test.cpp): the point is relative to the block's top-left. Below the last visible
    // line the range goes to that line's end.
    bool HitTest(CEditRange& range, CFormatState& state, DevicePoint point, bool across) override;
    int16_t HitTestRange(CEditRange& range, CEditRange& second, CFormatState& state, DevicePoint point,
                         bool across) override;
    bool PlaceCaretAtX(CEditRange& range, CFormatState& state, int32_t x) override;

    // What a caret move answers.
    enum CaretMove : int {
        CARET_MOVED = 0,
        // The caret must go to a line outside the window: scroll one line and try again.
        CARET_SCROLL_LINE = 1,
        // The caret's line is not among the visible lines.
        CARET_NOT_SHOWN = 2,
        // No further paragraph lies in that direction.
        CARET_NO_PARAGRAPH = 3,
        // The caret's line is cut off at the window's edge: scroll within it.
        CARET_PARTIAL_LINE = 5,
    };
    // Caret moves between lines (para_block_caret_moves.cpp), answering a CaretMove.
    int MoveCaretLeft(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                      bool skipSpaces) override;
    int MoveCaretRight(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                       bool skipSpaces) override;
    int MoveCaretDown(CEditRange& range, CFormatState& state, int32_t goalX) override;
    int MoveCaretUp(CEditRange& range, CFormatState& state, int32_t goalX) override;
    int MoveCaretToLineEdge(bool atEnd, CEditRange& range, CFormatState& state) override;

    // Keeps the caret's placement inside the window, scrolling a line at a time; whether it scrolled.
    bool EnsureCaretVisible(CEditRange& range, CFormatState& state) override;

    // Scrolling (para_block_scroll.cpp). Types: 1 one line for a caret move, 2 a count of lines from the scroll
    // bar (both move the screen's content), 3 and 4 a page (the window is invalidated). Whether it scrolled.
    bool ScrollForward(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int type, int count,
                       bool partial) override;
    bool ScrollBack(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int type, int count,
                    bool partial) override;
    // Scrolls a line taller than the window by half the window (all that is left when under three quarters of
    // it), rounded down to the grid; `amount` receives how far. False when there is nothing to scroll.
    bool ScrollWithinLine(bool forward, CBlockLine& line, int32_t& amount);
    // To the scroll bar's position (in GetScrollInfo's lines): inside the laid lines by scrolling, else by laying
    // the document out again from the paragraph estimated at LINES_PER_PARAGRAPH lines each. True when it rebuilt.
    bool ScrollToVirtualLine(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int line);
    // How RebuildAround brings a range into view.
    enum RebuildKind : int {
        // The range's line becomes the first visible line.
        REBUILD_MAKE_FIRST = 0,
        // The window moves as little as shows the range's line.
        REBUILD_SHOW = 2,
        // The document is laid out again from the range's paragraph.
        REBUILD_ALWAYS = 3,
    };
    // Brings the range's line into view, scrolling with the mode as the scroll type, laying the document out again
    // when no laid line holds it; true when it did (the caller invalidates the window).
    bool RebuildAround(CFormatState& state, CParaCursor& cursor, const CEditRange& range, DevicePoint& origin, int mode,
                       int kind);

    // What a relayout after an edit answers.
    enum RelayoutResult : int {
        RELAYOUT_DONE = 0,
        // Done, but the range is not visible (or the block was rebuilt, or lies across and was left alone).
        RELAYOUT_NOT_SHOWN = 1,
        // The edit lies outside the laid lines, every line being valid.
        RELAYOUT_OUTSIDE = 2,
        // Lines are no longer valid: the caller rebuilds from the range.
        RELAYOUT_REBUILD = 4,
    };
    // Flags of an edit: keep the window's content where it is when the edit lies above the window; report whether
    // the range's end is visible rather than its start.
    static constexpr int RELAYOUT_KEEP_WINDOW = 0x200;
    static constexpr int RELAYOUT_REPORT_END = 0x4000;
    // Relayout after edits (para_block_relayout.cpp): only from the edited line until the line starts meet the old
    // ones; the rest of the window moves on the screen by the change of height, and a change inside one line is
    // drawn only in its changed span, the rest deferred to the caret-only call.
    int Relayout(CFormatState& state, const CEditRange& start, const CEditRange& end, int& flags, DevicePoint& origin,
                 bool caretOnly) override;
    // Lays out again the visible lines whose content changed for the state; the first answer that is not
    // RELAYOUT_DONE.
    int RelayoutStale(CFormatState& state, int flags, DevicePoint& origin) override;
    // After an edit from the paragraph on, begun when the document's numbering events counted `eventsBefore`
    // (para_block_numbers.cpp): the numbered displays laid out in the block whose numbers no longer follow those
    // before them are laid out again and the window drawn anew; whether any was.
    bool RenumberDisplays(CFormatState& state, const CTexParagraphImpl* edited, uint64_t eventsBefore);
    // Lays the block's paragraphs out again after a change that may alter any of them (display options, a tag's
    // properties), keeping the line at the window's top in its place, and draws the window again; true when a
    // line changed.
    bool Refresh(int reason, CFormatState& state, CParaCursor& cursor, const FixRect& update) override;
    // Whether every line's paragraph still knows its start.
    bool IsValid() override;
    bool HasPendingRedraw() const override { return m_redrawPending; }

    CDisplayList& GetLines() { return m_lines; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetLastVisible() const { return m_lastVisible; }
    int GetParagraphsBefore() const { return m_paragraphsBefore; }
    int GetParagraphsAfter() const { return m_paragraphsAfter; }

private:
    // The line at the index, null when there is none.
    CBlockLine* LineAt(int index);
    const CBlockLine* LineAt(int index) const;
    // A tag property of the tags in force (or the table's default); 0 when neither sets it.
    static int32_t TagProperty(CFormatState& state, int property);
    // Draws a line whose top lies at `top` over its paragraph's background, only between the x limits, with the
    // page-end rule under it unless the page context lays pages out; x is the block's left edge.
    void DrawLineSpan(CFormatState& state, CBlockLine& line, int32_t x, int32_t top, int32_t clipLeft,
                      int32_t clipRight, const CPageContext* page);
    // The visible line whose band holds the point's y, the point made relative to that line's top-left; past the
    // last visible line the number of lines; -1 without lines.
    int LineAtPoint(DevicePoint& point);
    // The index of the visible line holding the range, or of the line at `acceptedOutside` (just outside the window)
    // when that one holds it; -1 otherwise. `origin` is the line's origin from the block's top-left.
    int FindCaretLine(const CEditRange& range, int acceptedOutside, DevicePoint& origin);
    int MoveCaretAcross(CEditRange& range, CFormatState& state, bool right, bool& cannotStep, bool& leavesForward,
                        bool skipSpaces);
    // Whether the visible lines fit the window.
    bool FitsWindow();
    int32_t CaretHeight(const CFormatState& state) const;
    // Lays the next paragraph out after the last line (the cursor moves to it); whether there was one.
    bool AppendNextParagraph(CFormatState& state, CParaCursor& cursor);
    // Lays the previous paragraph out before the first line; the number of lines added.
    int InsertPreviousParagraph(CFormatState& state, CParaCursor& cursor);
    // Moves the window's content (the block's top-left at `origin`) up (positive) or down and repaints what came
    // into view.
    void ScrollScreen(CFormatState& state, int32_t dy, DevicePoint origin);
    // After a scroll: the last visible line found again, and the lines far away let go when paragraphs were laid
    // out for it, else the paragraphs around counted again.
    void SettleAfterScroll(CParaCursor& cursor, bool added);
    // Drops every line and lays the document out from the cursor's paragraph with the range's line first.
    void RebuildFrom(CFormatState& state, CParaCursor& cursor, const CEditRange& range);
    // Lays the line out again in place at its indentation; the change of its extent.
    // The width a line of its paragraph may fill, with the paragraph's format and the line's indent.
    int32_t LineRoom(CFormatState& state, const CBlockLine& line, CParagraphFormat& format, int32_t& indent);
    int32_t RelayoutLineInPlace(CFormatState& state, CBlockLine& line, CLineRelayout& out);
    // Lays a new line of the paragraph out after the line at the index, from its end; the new line's extent.
    int32_t InsertLineAfter(CFormatState& state, int index);
    // The line an edit at the range starts from, -1 when no laid line holds it.
    int FindEditedLine(const CEditRange& range);
    // The y of the line's top, from the window's top.
    int32_t LineTop(int index);
    // Lays the lines after the index out again until their starts meet the old ones past the range's end (without
    // an end, to the paragraph's end); the last line laid out. `shift` grows by the change of height.
    int RelayoutFrom(CFormatState& state, int index, const CEditRange* end, int32_t& shift);
    // After the paragraph of the line at `last` ended: lays out the next paragraph when the edit made it or reaches
    // into it (inserting its lines when it has none), `last` moving to its last line laid out; false when the
    // relayout ends there.
    bool LayOutFollowingParagraph(CFormatState& state, int& last, const CEditRange& end, int32_t& shift);
    // For an edit inside the laid lines that no valid line holds: the nearest valid line above the window starting
    // before it, or the first valid line below the window ending after it; -1 when none serves.
    int FindLineAroundEdit(const CEditRange& range);
    // Lays the range's paragraph out anew before the first valid line after it, the invalid lines before that
    // line being deleted; the index of the new line holding the range, -1 when it could not be placed.
    int InsertEditedParagraph(CFormatState& state, const CEditRange& range);
    // Deletes the lines from `first` up to before `end`, keeping the visible indices on the same lines.
    void DeleteLines(int first, int end);
    // Repaints the changed span of a line laid out again in place; true when more must be drawn.
    // The block's top-left lies at `origin`; the line tops and bottoms passed are measured from the window's top.
    bool RepaintLineChange(CFormatState& state, int index, int32_t oldWidth, const CLineRelayout& out, int flags,
                           DevicePoint origin);
    // Moves what lies below the relaid lines by the shift and draws them; a strip exposed at the bottom is filled.
    void RedrawRelaid(CFormatState& state, int first, int last, int32_t oldBottom, int32_t shift, DevicePoint origin);
    // Keeps the window's content after lines above it were laid out again: the old top line stays first visible,
    // or when it was relaid, the line `heightAbove` below the relaid lines' top.
    void KeepWindowAfter(CFormatState& state, int first, int last, const CBlockLine* top, int32_t heightAbove);
    // Draws the lines from the index (top at `top`) that reach into the strip below `stripTop`, laying out further
    // paragraphs when the lines run out.
    void FillExposedArea(CFormatState& state, int index, int32_t top, int32_t stripTop, DevicePoint origin);
    // The indentation of a paragraph's first line.
    static int32_t FirstLineIndent(CTexParagraphImpl& paragraph, const CParagraphFormat& format);
    // Centres a line laid out at the indentation, or sets it flush right, as the format asks.
    void AlignLine(CBlockLine& line, const CParagraphFormat& format, int32_t indent) const;
    // Forgets the caret line: the lines or the first visible line changed.
    void InvalidateCaretLine() { m_caretLineValid = false; }
    // The index of the first line that holds the range, -1 when none does.
    int FindLineOf(const CEditRange& range);
    // Where the view puts the block's top-left, for drawing that no caller gave an origin for.
    static DevicePoint ViewOrigin(CFormatState& state);
    // The height of the window: the block's height and depth.
    int32_t WindowHeight() const { return m_height + m_depth; }
    // Deletes whole paragraphs from the head (or the tail) while more than the limit of lines lie beyond the
    // visible lines; the number of lines deleted.
    int TrimHead(int limit);
    int TrimTail(int limit);

    LayoutKey m_editor;
    int m_editorId;
    CMessageService* m_messages;
    bool m_across = true;
    CDisplayList m_lines;
    int m_firstVisible = -1;
    // The line the last edit was found on: the next edit (a Replace All's, say) is most often on or after it.
    int m_lastEditedLine = 0;
    int m_lastVisible = -1;
    int m_paragraphsBefore = 0;
    int m_paragraphsAfter = 0;
    uint16_t m_grid = 0;
    // A changed line repainted only in part, to be completed by the next caret-only relayout.
    bool m_redrawPending = false;
    int m_pendingLine = -1;
    // The line that last held a looked-up position and its origin's offset from the block's top-left.
    int m_caretLine = -1;
    DevicePoint m_caretLineOrigin;
    bool m_caretLineValid = false;
};
