#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "editing/layout_updates.h"
#include "foundation/fix_geometry.h"

#include <cstdint>
#include <memory>

class CAppServices;
class CDocContent;
class CDocStyleTable;
class CCharString;
class CDocumentHost;
class CEditController;
class CEditRange;
class CMessageService;
class COutputDevice;
class CPageContext;
class CParaBlock;
class CParaCursor;
class CTagFormatState;

// A view's one way to lay out, draw, scroll and move the caret. It owns the view's format state and its block of
// lines; every request goes to a block operation, and the manager turns the block's answers into the follow-up work
// (scroll a line and try again, bring a position into view, rebuild, invalidate the window). Until the first Format
// there is no block and every operation that needs one answers false or 0.
class CLayoutManager : public CLayoutUpdates {
public:
    // `document` is the editor the content knows the view's table by: the view's document, whose paragraph cursors
    // the manager makes.
    CLayoutManager(CDocContent* content, CDocStyleTable& styles, COutputDevice& device, CEditController* document);
    CLayoutManager(const CLayoutManager&) = delete;
    CLayoutManager& operator=(const CLayoutManager&) = delete;
    ~CLayoutManager() override;

    // The editor keys the device calls and the format state; its id owns the ranges the manager makes.
    CEditController* SetEditor(CEditController* editor, int editorId);
    // The horizontal scroll offset the editor lays out with (0 on a refresh).
    void SetOrigin(DevicePoint origin);
    DevicePoint GetOrigin() const { return m_origin; }
    // Whether the caret must be placed and shown again; reading clears it.
    bool TakeCaretDirty();

    // Lays the view out for the client box {height, depth, width} (layout_manager_format.cpp). With `useRange` the
    // document is laid out again with the range's line at the window's top. Otherwise an unchanged box changes
    // nothing, the same width with a smaller window keeps the lines, and anything else (or `force`, which first
    // drops the pending undo steps and the paragraphs' mark states) lays the document out again keeping the old top
    // line's text at the top. `keepBlock` only remembers the box.
    void Format(const CBox& box, const CEditRange* range, bool useRange, bool force, CPageContext* page,
                bool keepBlock);
    const CBox& GetLastBox() const { return m_lastBox; }
    // Repaints the clip rectangle at the device's remembered origin.
    void DrawRect(int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, CPageContext* page);
    // Inverts what the selection from start to end changes (see CDisplayItem::DrawRange).
    void DrawRange(const CEditRange* caret, bool reversed, const CEditRange& start, const CEditRange& end);
    // Paints again what changed for the reason, the format state's fonts being selected anew; the update rectangle
    // is the part of the view waiting to be painted.
    bool Refresh(int reason, const FixRect& update);

    // Caret moves with their follow-up (layout_manager_caret.cpp); `skipSpaces` goes to the paragraph's step.
    // Whether the move succeeded.
    bool MoveCaretLeft(CEditRange& range, bool skipSpaces);
    bool MoveCaretRight(CEditRange& range, bool skipSpaces);
    bool MoveCaretUp(CEditRange& range, int32_t goalX);
    bool MoveCaretDown(CEditRange& range, int32_t goalX);
    bool MoveCaretToLineEdge(bool atEnd, CEditRange& range);
    bool EnsureCaretVisible(CEditRange& range);

    // Questions to the block.
    bool HitTest(CEditRange& range, DevicePoint point);
    // Extends a selection to the point, taken against the device's remembered origin and the last box; 0 for a
    // point beyond that box.
    int16_t HitTestRange(CEditRange& range, CEditRange& second, DevicePoint point);
    bool GetPositionPoint(CEditRange& range, DevicePoint& point);
    bool GetCaretRect(CEditRange& range, DevicePoint& point, CBox& box);
    uint16_t GetCaretPlacement(const CEditRange& range, DevicePoint& point, CBox& box);
    bool IsPositionVisible(const CEditRange& range);
    int GetScrollInfo(int& position, int& end, int& total);
    int32_t GetSingleLineScrollOffset();
    bool HasPendingRedraw();

    // Ranges put on the window's lines (layout_manager_ranges.cpp).
    // The range to the start of the first paragraph; a non-empty position description then moves it there.
    void ResetToDocumentStart(CEditRange& range, const CCharString& description, CDocumentHost* target);
    // The range at the first visible line's start, as a line boundary or as the paragraph places it there.
    void SetToFirstLine(CEditRange& range);
    void SetRangeToFirstLine(CEditRange& range);
    // The range at the end of the last visible line, or (without `includePartial`, when the last line is cut by the
    // window's bottom) at the end of the line before, stepped on once.
    void SetRangeToVisibleEdge(CEditRange& range, bool includePartial);

    // Scroll-bar commands (layout_manager_scroll.cpp): bar 1 is the vertical bar, with codes 0 and 1 a line back
    // and forward, 2 and 3 a page, 4 to the position; any other bar scrolls horizontally. Whether it scrolled.
    enum : int { BAR_VERTICAL = 1 };
    enum : int {
        SCROLL_LINE_BACK = 0,
        SCROLL_LINE_FORWARD = 1,
        SCROLL_PAGE_BACK = 2,
        SCROLL_PAGE_FORWARD = 3,
        SCROLL_TO_POSITION = 4
    };
    bool Scroll(int bar, int code, int32_t position);

    // After edits (layout_manager_edits.cpp). Flags of UpdateAfterEdit (the block reads the others): rebuild the
    // block, lay out again the lines no longer current, bring nothing into view, bring the rebuild range (or else
    // the end) into view rather than the start.
    enum : int { UPDATE_REBUILD = 0x40, UPDATE_STALE = 0x100, UPDATE_NO_SHOW = 0x200, UPDATE_SHOW_REBUILD = 0x4000 };
    CFormatState* GetFormatState() override;
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int flags, int extent,
                         const CEditRange* rebuild) override;
    // Brings the range's line into view (a CParaBlock::RebuildKind), the window invalidated when the block was
    // laid out again.
    void EnsureVisible(const CEditRange& range, int kind);
    void EnsureVisible(const CEditRange& range) override;
    // Completes a repaint that an edit left pending.
    void RelayoutCaretOnly(const CEditRange& range);

    // The block, null before the first Format.
    CParaBlock* GetBlock() const { return m_block.get(); }
    // The message service of the content's host, which holds messages and view updates back while the view's lines
    // are inconsistent; null without one.
    CMessageService* GetMessageService() const;
    // The application services of the content's host (status bar, cursors, folders); null without them.
    CAppServices* GetAppServices() const;

private:
    // Scroll types of the block: a line for a caret move (the window brought up to date first), lines moved on the
    // screen, a page.
    enum : int { SCROLL_FOR_CARET = 1, SCROLL_BY_LINES = 2, SCROLL_BY_PAGE = 4 };

    LayoutKey Key() const;
    // A cursor on the editor's table, standing nowhere.
    CParaCursor NewCursor() const;
    // The device's remembered origin of the editor.
    DevicePoint Origin() const;
    // RebuildAround with a fresh cursor; the window is invalidated and the caret dirty when it rebuilt.
    void BringIntoView(const CEditRange& range, int mode, int kind);
    // UpdateAfterEdit's relayout of the edited lines, before the numbers after them are put right.
    void RelayoutAfterEdit(const CEditRange& start, const CEditRange& end, int flags, int extent,
                           const CEditRange* rebuild);
    bool MoveCaretAcross(CEditRange& range, bool right, bool skipSpaces);
    bool MoveCaretVertically(CEditRange& range, bool down, int32_t goalX);
    // One line in the direction for a caret move; whether it scrolled.
    bool ScrollLine(bool forward, bool partial);

    CDocContent* m_content;
    CDocStyleTable& m_styles;
    COutputDevice& m_device;
    std::unique_ptr<CTagFormatState> m_state;
    std::unique_ptr<CParaBlock> m_block;
    CEditController* m_document;
    CEditController* m_editor = nullptr;
    int m_editorId = 0;
    DevicePoint m_origin;
    CBox m_lastBox;
    bool m_caretDirty = false;
    // The count of the content's numbering events when the last edit's numbers were put right.
    uint64_t m_numberingEventsSeen = 0;
};
