#pragma once

#include "graphics/frames/frame_controls.h"

// The control a descriptor names, made for the parent group; null for a kind that is not made here.
std::unique_ptr<CFrameControl> MakeFrameControl(const CControlDesc& desc, CParamRecord& event, CControlGroup* parent);

// The frame's area; the move outline may not leave it.
class CFramePanel final : public CControlGroup {
public:
    CFramePanel(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    // The tool buttons stand over the frame, where the handles take every press: the tools see events there first.
    void HandleEvent(CParamRecord& event, uint32_t& status) override;
    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    bool GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper) override;
    void UpdateFromChain(CParamRecord& event) override;

private:
    CParamRect m_rect;
};

// The eight grab handles around the frame; a press on one starts a resize, a press inside the frame a move.
class CHandleFrame final : public CControlGroup {
public:
    // Handle codes: the low byte the column (1 left, 2 right, 0 centre), the high byte the row (1 bottom, 2 top,
    // 0 middle); inside the frame but on no handle, and outside.
    enum : uint16_t { HANDLE_INSIDE = 0xffff, HANDLE_NONE = 0 };

    CHandleFrame(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void OnDoubleClick(CParamRecord&, uint32_t&, CFrameControl*) override {}
    bool GetDragOffset(CParamPoint& offset) override;
    void ResetDragOffset() override;
    bool GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper) override;
    bool GetRect(CParamRect& rect, uint16_t place) override;
    void ChildRectChanged(const CParamRect& rect) override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;
    uint16_t GetGrabbedHandle() const override { return m_grabbed; }
    void HandleOwnEvent(CParamRecord& event, uint32_t& status) override;
    void AdoptChildResult(CParamRecord& event, CFrameControl* child) override;

    // The handle (or the inside) under a point; the cursor a handle shows.
    uint16_t HitCode(CParamPoint point) const;
    static int32_t CursorFor(uint16_t handle);
    int32_t GetHandleWidth() const { return m_handleWidth; }
    int32_t GetHandleHeight() const { return m_handleHeight; }

private:
    // Places the handles around the rectangle, outside it and touching it; their size is fixed at the first layout.
    void Layout(const CParamRect& rect);
    // Puts the handles on the screen or takes them off.
    void DrawHandles(CParamPoint offset);
    int32_t LeftEdge() const { return m_columns[1] + m_handleWidth; }
    int32_t BottomEdge() const { return m_rows[1] + m_handleHeight; }
    CParamRect FrameRect() const { return {LeftEdge(), m_rows[2], m_columns[2], BottomEdge()}; }

    // Index 0 centre (middle), 1 left (bottom), 2 right (top).
    int32_t m_columns[3] = {};
    int32_t m_rows[3] = {};
    int32_t m_handleWidth = 0;
    int32_t m_handleHeight = 0;
    uint16_t m_grabbed = HANDLE_NONE;
    CParamPoint m_dragOffset;
};

// The outline that follows the mouse while a frame is resized (kind 8), moved (9) or its contents panned (10); it
// leaves the rectangle in the chain when the drag ends.
class CDragFrame final : public CFrameControl {
public:
    CDragFrame(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    bool GetRect(CParamRect& rect, uint16_t place) override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;

    const CParamRect& GetOutline() const { return m_outline; }

private:
    void MarkFirstStep(CParamRecord& event, uint32_t& status);
    void Step(CParamRecord& event, uint32_t& status);
    // Moves the grabbed edges to the point, keeping the outline at least the least size and, when asked, its
    // proportions.
    void Resize(CParamPoint point);

    CParamRect m_outline;
    // Lower and upper limits of the point: x from left to right, y from bottom to top.
    CParamRect m_limits{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    CParamRect m_frame;
    int32_t m_startWidth = 0;
    int32_t m_startHeight = 0;
    // 0 none, 1 left or bottom, 2 right or top.
    uint16_t m_xEdge = 0;
    uint16_t m_yEdge = 0;
};
