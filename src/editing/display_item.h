#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "foundation/fix_geometry.h"

#include <cstdint>

class CDisplayPosition;
class CEditRange;
class CFormatState;
class CPageContext;
class CParaCursor;
class CTexParagraphImpl;

// What UpdateLastVisible reports to a caller that asks: with `excludePartial` a line crossing the window's bottom
// does not count (unless it is the first visible line); `usedHeight` receives the summed extent of the lines through
// the last visible one.
struct CVisibleReport {
    bool excludePartial = false;
    int32_t usedHeight = 0;
};

// One laid-out item of a view: the view's block of lines or one of its lines. Lengths are the output device's units
// (y grows upward). The box of an item is {space above + height, space below + depth, width}; stacked items are
// placed one below the other, items across side by side. The operations below answer as an item without content
// does; the block and its lines override what concerns them.
class CDisplayItem {
public:
    CDisplayItem() = default;
    CDisplayItem(const CDisplayItem&) = delete;
    CDisplayItem& operator=(const CDisplayItem&) = delete;
    virtual ~CDisplayItem() = default;

    // Layout from the cursor's paragraph around the range.
    virtual void Build(CFormatState&, CParaCursor&, const CEditRange*, int /*mode*/, bool /*reset*/, CPageContext*) {}
    // Draws what meets the clip rectangle with its top-left at the origin, which moves past the item.
    virtual void Draw(CFormatState&, DevicePoint& /*origin*/, bool /*across*/, const FixRect& /*clip*/, CPageContext*) {
    }
    // The point of the range's position: `point` comes in as the item's top-left and is moved to the position.
    virtual bool GetPositionPoint(CEditRange&, CFormatState&, bool /*across*/, DevicePoint& /*point*/) { return false; }
    // The caret's base point and box when the range lies in the item; else the point moves past it.
    virtual bool GetCaretRect(CEditRange&, CFormatState&, bool /*across*/, DevicePoint& /*point*/, CBox& /*box*/) {
        return false;
    }
    virtual uint16_t GetCaretPlacement(const CEditRange&, DevicePoint& /*point*/, CBox& /*box*/) { return 0; }
    virtual bool CanHoldCaret() const { return false; }
    CBox GetBox() const { return {m_spaceAbove + m_height, m_spaceBelow + m_depth, m_width}; }
    // Places the range at the point (relative to the item's top-left).
    virtual bool HitTest(CEditRange&, CFormatState&, DevicePoint /*point*/, bool /*across*/) { return false; }
    virtual bool PlaceCaretAtX(CEditRange&, CFormatState&, int32_t /*x*/) { return false; }
    virtual int16_t HitTestRange(CEditRange&, CEditRange& /*second*/, CFormatState&, DevicePoint /*point*/,
                                 bool /*across*/) {
        return 0;
    }
    virtual bool ContainsPosition(const CEditRange&, DevicePoint& /*point*/, bool /*across*/) { return false; }
    // One caret step inside the item; 0 when the range stayed in it, 1 when it would leave it.
    virtual int MoveCaretLeft(CEditRange&, CFormatState&, bool& /*cannotStep*/, bool& /*leavesForward*/,
                              bool /*skipSpaces*/) {
        return 0;
    }
    virtual int MoveCaretRight(CEditRange&, CFormatState&, bool& /*cannotStep*/, bool& /*leavesForward*/,
                               bool /*skipSpaces*/) {
        return 0;
    }
    virtual int MoveCaretDown(CEditRange&, CFormatState&, int32_t /*goalX*/) { return 0; }
    virtual int MoveCaretUp(CEditRange&, CFormatState&, int32_t /*goalX*/) { return 0; }
    virtual int MoveCaretToLineEdge(bool /*atEnd*/, CEditRange&, CFormatState&) { return 0; }
    // Scrolls by lines or pages; with `partial` a line taller than the window is scrolled within.
    virtual bool ScrollBack(CFormatState&, CParaCursor&, DevicePoint& /*origin*/, int /*type*/, int /*count*/,
                            bool /*partial*/) {
        return false;
    }
    virtual bool ScrollForward(CFormatState&, CParaCursor&, DevicePoint& /*origin*/, int /*type*/, int /*count*/,
                               bool /*partial*/) {
        return false;
    }
    // Lays the item out again after an edit between start and end; `caretOnly` completes a deferred repaint.
    virtual int Relayout(CFormatState&, const CEditRange& /*start*/, const CEditRange& /*end*/, int& /*flags*/,
                         DevicePoint& /*origin*/, bool /*caretOnly*/) {
        return 0;
    }
    virtual int RelayoutStale(CFormatState&, int /*flags*/, DevicePoint& /*origin*/) { return 0; }
    virtual bool IsValid() { return true; }
    virtual bool IsCurrent(CFormatState&) { return true; }
    virtual bool HasPendingRedraw() const { return false; }
    virtual bool Refresh(int /*reason*/, CFormatState&, CParaCursor&, const FixRect& /*update*/) { return false; }
    virtual const CDisplayPosition* GetFirstVisiblePosition(bool /*atEnd*/) const { return nullptr; }
    virtual const CDisplayPosition* GetLastVisiblePosition(bool /*includePartial*/) const { return nullptr; }
    virtual bool IsPositionVisible(const CEditRange&) { return false; }
    virtual void SetGrid(uint16_t) {}
    virtual void UpdateLastVisible(CVisibleReport*) {}
    // Inverts the part of the item that the selection from start to end changes: the caret range (or null) is the
    // end the selection was drawn to before, `reversed` whether the selection runs backward.
    virtual void DrawRange(CFormatState&, const CEditRange* /*caret*/, bool /*reversed*/, const CEditRange& /*start*/,
                           const CEditRange& /*end*/, DevicePoint& /*origin*/, bool /*across*/) {}
    virtual bool IntersectsRange(const CEditRange& /*start*/, const CEditRange& /*end*/) { return false; }
    virtual void SetModeFlag(bool) {}

    // The vertical setters round the value up to a multiple of the grid (0: none).
    void SetHeight(int32_t value, uint16_t grid) { m_height = RoundToGrid(value, grid); }
    void SetDepth(int32_t value, uint16_t grid) { m_depth = RoundToGrid(value, grid); }
    void SetWidth(int32_t value) { m_width = value; }
    void SetSpaceAbove(int32_t value, uint16_t grid) { m_spaceAbove = RoundToGrid(value, grid); }
    void SetSpaceBelow(int32_t value, uint16_t grid) { m_spaceBelow = RoundToGrid(value, grid); }
    void SetXOffset(int32_t value) { m_xOffset = value; }
    int32_t GetXOffset() const { return m_xOffset; }
    int32_t GetSpaceAbove() const { return m_spaceAbove; }
    int32_t GetSpaceBelow() const { return m_spaceBelow; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetDepth() const { return m_depth; }
    int32_t GetWidth() const { return m_width; }
    virtual void SetScrollOffset(int32_t) {}
    virtual int32_t GetScrollOffset() const { return 0; }
    virtual int32_t GetSingleLineScrollOffset() const { return 0; }
    virtual int32_t GetLayoutExtent() const { return 0; }
    virtual bool EndsPage() const { return false; }
    virtual void SetEndsPage(bool) {}
    virtual bool EnsureCaretVisible(CEditRange&, CFormatState&) { return false; }
    virtual const CDisplayPosition* GetStartPosition() const { return nullptr; }
    virtual const CDisplayPosition* GetEndPosition() const { return nullptr; }
    virtual CTexParagraphImpl* GetParagraph() const { return nullptr; }
    // The room the item takes: its width across, its total height stacked.
    int32_t GetExtent(bool across) const { return across ? m_width : m_spaceAbove + m_height + m_depth + m_spaceBelow; }

    // The value rounded up to a multiple of the grid, taken as unsigned numbers; unchanged for grid 0.
    static int32_t RoundToGrid(int32_t value, uint16_t grid);

protected:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    int32_t m_spaceAbove = 0;
    int32_t m_spaceBelow = 0;
    int32_t m_xOffset = 0;
};
