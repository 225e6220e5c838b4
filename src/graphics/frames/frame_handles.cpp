/*
 * Lets the mouse resize, move or pan a frame through a tree of controls. For a resize or move,
 * CHandleFrame names the grabbed handle by a code, puts limits, code and selection into the
 * event's record chain and activates a CDragFrame child that reads them. The child shifts its
 * outline step by step, writes the final rectangle back into the chain and then calls its parent.
 * Codes and edge indexes share one scheme: 1 is left or bottom, 2 right or top, 0 the middle, with
 * y growing upward.
 */
#include "graphics/frames/frame_handles.h"

#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "foundation/fixed_point.h"
#include "graphics/frames/frame_tools.h"
#include "graphics/frames/rotate_tool.h"
#include "graphics/frames/zoom_tool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The handle size: a sixth of the frame, within these many device pixels.
constexpr int32_t kHandleMin = 4;
constexpr int32_t kHandleMaxWidth = 8;
constexpr int32_t kHandleMaxHeight = 9;
// The least outline a resize leaves, in line widths.
constexpr int32_t kLeastSizeLines = 8;

bool Contains(const CParamRect& rect, CParamPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.bottom && point.y < rect.top;
}

// The index of an edge from one byte of a handle code: above 2 counts as 1.
uint16_t EdgeIndex(unsigned byte) {
    return byte > 2 ? 1 : static_cast<uint16_t>(byte);
}

} // namespace

// The caller owns the result and has to expect null for a kind not listed. CDragFrame serves
// resize, move and pan alike and asks its own kind where they differ.
std::unique_ptr<CFrameControl> MakeFrameControl(const CControlDesc& desc, CParamRecord& event, CControlGroup* parent) {
    switch (desc.kind) {
    case CONTROL_PANEL:
        return std::make_unique<CFramePanel>(desc, event, parent);
    case CONTROL_HANDLES:
        return std::make_unique<CHandleFrame>(desc, event, parent);
    case CONTROL_RESIZE:
    case CONTROL_MOVE:
    case CONTROL_PAN:
        return std::make_unique<CDragFrame>(desc, event, parent);
    case CONTROL_TOOL_AREA:
    case CONTROL_POINT_TOOL:
        return std::make_unique<CToolArea>(desc, event, parent);
    case CONTROL_PALETTE:
        return std::make_unique<CToolPalette>(desc, event, parent);
    case CONTROL_ZOOM:
        return std::make_unique<CZoomTool>(desc, event, parent);
    case CONTROL_ROTATE:
        return std::make_unique<CRotateTool>(desc, event, parent);
    default:
        return nullptr;
    }
}

// The panel.

CFramePanel::CFramePanel(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CControlGroup(desc, event, parent) {
    event.GetFrameRect(m_rect, 0, 0);
}

// Offers the event to the tool area first when the mouse is over its palette, even though another
// child is current. A hidden, locked or dragging panel skips this, so a running drag keeps its
// events. What the palette does not consume goes on to the ordinary group handling.
void CFramePanel::HandleEvent(CParamRecord& event, uint32_t& status) {
    auto* tools = static_cast<CToolArea*>(FindChild(CONTROL_TOOL_AREA, 0));
    if (tools && tools != m_current && IsVisible() && !(m_state & CONTROL_LOCKED) && !IsDragging() &&
        tools->IsOverPalette(EventPointOf(event))) {
        tools->HandleEvent(event, status);
        if (status & STATUS_CONSUMED)
            return;
    }
    CControlGroup::HandleEvent(event, status);
}

int CFramePanel::HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) {
    if (!Contains(m_rect, EventPointOf(event)))
        return 0;
    cursor = CURSOR_ARROW;
    if (IsVisible() && !(status & STATUS_CURSOR)) {
        event.SetCursor(cursor, 0, 0);
        status |= STATUS_CURSOR;
    }
    return 1;
}

// `lower` holds the left and top bounds and `upper` the right and bottom ones, so y is narrowed
// with min on `lower` and max on `upper`. For a panel 1000 high, open y bounds become 1000 and
// -1000.
bool CFramePanel::GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper) {
    CFrameControl::GetDragLimits(dragKind, handle, lower, upper);
    if (dragKind != CONTROL_MOVE)
        return false;
    const int32_t height = m_rect.top - m_rect.bottom;
    lower.y = std::min(lower.y, height);
    upper.y = std::max(upper.y, -height);
    lower.x = std::max(lower.x, m_rect.left);
    upper.x = std::min(upper.x, m_rect.right);
    return true;
}

void CFramePanel::UpdateFromChain(CParamRecord& event) {
    event.GetFrameRect(m_rect, 0, 0);
    CControlGroup::UpdateFromChain(event);
}

// The grab handles.

CHandleFrame::CHandleFrame(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CControlGroup(desc, event, parent) {
    CParamRect rect;
    if (event.GetFrameRect(rect, 0, 0))
        Layout(rect);
}

// Places a three by three grid of handles around the frame, outside its edges. Without a device
// and for a frame from 0 to 60 across, the width is 60 / 6 = 10, cut to 8; the left column starts
// at -8, the middle at (0 - 8 + 60) / 2 = 26 and the right at 60.
void CHandleFrame::Layout(const CParamRect& rect) {
    COutputDevice* device = Device();
    const auto pixels = [&](int32_t n) { return device ? device->ScaleToDevice(m_context->GetView(), n) : n; };
    // Worked out while it is still 0, so the handles keep their size when later layouts change the
    // frame.
    if (m_handleWidth == 0)
        m_handleWidth = std::clamp((rect.right - rect.left) / 6, pixels(kHandleMin), pixels(kHandleMaxWidth));
    if (m_handleHeight == 0)
        m_handleHeight = std::clamp((rect.top - rect.bottom) / 6, pixels(kHandleMin), pixels(kHandleMaxHeight));
    const int32_t w = m_handleWidth;
    const int32_t h = m_handleHeight;
    m_columns[1] = rect.left - w;
    m_columns[0] = (rect.left - w + rect.right) / 2;
    m_columns[2] = rect.right;
    m_rows[1] = rect.bottom - h;
    m_rows[0] = (rect.bottom - h + rect.top) / 2;
    m_rows[2] = rect.top;
}

// Packs the bands the point falls in as row << 8 | column: the top right handle is 0x0202, the
// left middle one 0x0001. The middle band is tried first and wins where bands overlap on a frame
// narrower than a handle.
uint16_t CHandleFrame::HitCode(CParamPoint point) const {
    int column = -1;
    int row = -1;
    for (int i = 0; i < 3 && column < 0; ++i)
        if (point.x >= m_columns[i] && point.x < m_columns[i] + m_handleWidth)
            column = i;
    for (int i = 0; i < 3 && row < 0; ++i)
        if (point.y >= m_rows[i] && point.y < m_rows[i] + m_handleHeight)
            row = i;
    // Column 0 with row 0 is the centre, which has no handle, so it falls through to the inside
    // test.
    if (column >= 0 && row >= 0 && (column != 0 || row != 0))
        return static_cast<uint16_t>(row << 8 | column);
    if (point.x >= LeftEdge() && point.x < m_columns[2] && point.y >= BottomEdge() && point.y < m_rows[2])
        return HANDLE_INSIDE;
    return HANDLE_NONE;
}

// Opposite corners share a cursor: bottom left 0x0101 and top right 0x0202 lie on the rising
// diagonal, bottom right 0x0102 and top left 0x0201 on the falling one.
int32_t CHandleFrame::CursorFor(uint16_t handle) {
    switch (handle) {
    case 0x0001:
    case 0x0002:
        return CURSOR_SIZE_HORIZONTAL;
    case 0x0100:
    case 0x0200:
        return CURSOR_SIZE_VERTICAL;
    case 0x0101:
    case 0x0202:
        return CURSOR_SIZE_RISING;
    case 0x0102:
    case 0x0201:
        return CURSOR_SIZE_FALLING;
    default:
        return CURSOR_ARROW;
    }
}

int CHandleFrame::HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) {
    if (!IsVisible())
        return 0;
    const uint16_t code = HitCode(EventPointOf(event));
    if (code != HANDLE_NONE && !(status & STATUS_CURSOR))
        cursor = CursorFor(code);
    return code;
}

void CHandleFrame::HandleOwnEvent(CParamRecord& event, uint32_t& status) {
    if (!IsVisible())
        return;
    // While a handle is grabbed its cursor stays, even if the mouse has left it, unless one was
    // already set for this event.
    if ((status & STATUS_CONSUMED) && !(status & STATUS_CURSOR) && m_grabbed != HANDLE_NONE) {
        event.SetCursor(CursorFor(m_grabbed), 0, 0);
        status |= STATUS_CURSOR;
    }
    if (IsSelected())
        DispatchOwn(event, status);
}

// Prepares a drag: limits the mouse range and hands frame and code to a resize or move child
// through the chain. A press that is not on this control skips this, but the parent is told either
// way.
void CHandleFrame::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (IsVisible() && target == this && hit != 0) {
        m_grabbed = static_cast<uint16_t>(hit);
        const bool move = m_grabbed == HANDLE_INSIDE;
        const int32_t dragKind = move ? CONTROL_MOVE : CONTROL_RESIZE;
        // A move borrows the code of the bottom left corner, so both axes are measured from there.
        const uint16_t code = move ? 0x0101 : m_grabbed;
        const uint16_t xIndex = move ? 1 : EdgeIndex(code & 0xff);
        const uint16_t yIndex = move ? 1 : EdgeIndex(code >> 8);
        // The distance from the grabbed edges to the mouse (for a move, from the bottom-left corner).
        const CParamPoint point = EventPointOf(event);
        // The reference is the inner side of the left handle, the centre of the middle one or the
        // inner side of the right one. With the left column at -8 and a width of 8, a press at x =
        // -3 gives -3 + 8 - 8 = -3, three units left of the frame's edge at 0.
        m_dragOffset.x = point.x - m_columns[xIndex] -
                         (xIndex == 1   ? m_handleWidth
                          : xIndex == 0 ? m_handleWidth / 2
                                        : 0);
        m_dragOffset.y = point.y - m_rows[yIndex] -
                         (yIndex == 1   ? m_handleHeight
                          : yIndex == 0 ? m_handleHeight / 2
                                        : 0);
        // No bounds yet. The y values look swapped because `lower` carries the top and `upper` the
        // bottom.
        CParamPoint lower{INT32_MIN, INT32_MAX};
        CParamPoint upper{INT32_MAX, INT32_MIN};
        GetDragLimits(dragKind, code, lower, upper);
        const CParamRect limits{lower.x, lower.y, upper.x, upper.y};
        if (!event.ClipClipRect(limits, 0, 0)) {
            std::unique_ptr<CParamRecord> clip = std::make_unique<CClipRectParam>(limits, 0x8000, 0);
            event.Append(clip);
        }
        CFrameControl* child = FindChild(dragKind, 0);
        if (!child) {
            CControlDesc desc(event.GetKey(), 0, m_context, dragKind, 0);
            AddChild(std::make_unique<CDragFrame>(desc, event, this));
            child = FindChild(dragKind, 0);
        }
        child->Activate(child);
        const CParamRect frame = FrameRect();
        if (!event.SetSelection(frame, 0, 0) || !event.SetHandleCode(code, 0, 0)) {
            std::unique_ptr<CParamRecord> selection = std::make_unique<CSelectionParam>(code, frame, 0x8000, 0, 0);
            event.Append(selection);
        }
        // Must follow the selection and the code, since the child takes its edges and start size
        // from them.
        child->UpdateFromChain(event);
        TakePress(event, status);
    }
    CFrameControl* parent = GetParent();
    if (parent)
        parent->OnPress(event, status, this, 0);
}

// A drag begun by the child arrives here with the child as target: the handles come off the screen
// and the drag is passed up as this control's own.
void CHandleFrame::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target == this) {
        CControlGroup::BeginDrag(event, status, target, hit);
        return;
    }
    CParamPoint origin;
    if (event.GetOrigin(origin, 0, 0))
        Draw(origin, 0);
    if (target)
        target->ModifyState(0, CONTROL_SUPPRESSED, false);
    ChangeEventState(event, EVENT_HELD | EVENT_TAKEN | EVENT_DRAGGING, 0);
    status |= STATUS_TO_CALLER | STATUS_DRAG_START | STATUS_RELEASE;
    m_state |= CONTROL_DRAGGING;
    if (CFrameControl* parent = GetParent())
        parent->BeginDrag(event, status, this, 0);
}

void CHandleFrame::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    CParamPoint origin;
    if (event.GetOrigin(origin, 0, 0))
        for (auto& child : m_children)
            child->Draw(origin, 2);
    // The handles come back where they were.
    m_state &= ~(CONTROL_SUPPRESSED | CONTROL_ACTIVE);
    ResetDragOffset();
    CControlGroup::CancelDrag(event, status, target);
}

void CHandleFrame::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    CParamPoint origin;
    const bool hasOrigin = event.GetOrigin(origin, 0, 0);
    if (target == this) {
        Release(nullptr);
        status |= STATUS_CONSUMED | STATUS_CHANGED | STATUS_DRAG_END;
        if (hasOrigin)
            for (auto& child : m_children)
                child->Draw(origin, 2);
        ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    }
    m_state &= ~(CONTROL_SUPPRESSED | CONTROL_ACTIVE | CONTROL_DRAGGING);
    Release(nullptr);
    // Copied first, because ResetDragOffset clears m_grabbed and the test for a bottom handle
    // still needs it.
    const uint16_t grabbed = m_grabbed;
    ResetDragOffset();
    // A resize by a bottom handle keeps the frame's bottom: it grows or shrinks at the top.
    CParamRect rect;
    if (target && target->GetKind() == CONTROL_RESIZE && (grabbed >> 8) == 1 && event.GetFrameRect(rect, 0, 0)) {
        // A frame from 100 to 300 whose bottom is dragged to 60 arrives as 60 to 300; the shift of
        // 40 makes it 100 to 340.
        const int32_t shift = BottomEdge() - rect.bottom;
        rect.bottom += shift;
        rect.top += shift;
        event.SetFrameRect(rect, 0, 0);
    }
    if (CFrameControl* parent = GetParent())
        parent->EndDrag(event, status, target);
}

// With no handle grabbed, `offset` is left as it was.
bool CHandleFrame::GetDragOffset(CParamPoint& offset) {
    if (m_grabbed == HANDLE_NONE)
        return false;
    offset = m_dragOffset;
    return true;
}

void CHandleFrame::ResetDragOffset() {
    m_dragOffset = {};
    m_grabbed = HANDLE_NONE;
}

// The two helpers only tighten a bound, so a stricter one already present survives. The result
// tells whether a bound changed.
bool CHandleFrame::GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper) {
    bool changed = CFrameControl::GetDragLimits(CONTROL_HANDLES, handle, lower, upper);
    const auto raise = [&](int32_t& value, int32_t limit) {
        if (value < limit) {
            value = limit;
            changed = true;
        }
    };
    const auto lowerTo = [&](int32_t& value, int32_t limit) {
        if (value > limit) {
            value = limit;
            changed = true;
        }
    };
    if (dragKind == CONTROL_MOVE) {
        // Frames move only vertically.
        raise(lower.x, LeftEdge());
        lowerTo(upper.x, LeftEdge());
        return changed;
    }
    const uint16_t xIndex = EdgeIndex(handle & 0xff);
    const uint16_t yIndex = EdgeIndex(handle >> 8);
    // A dragged edge may not cross the opposite one: the left edge stops at the right one, and the
    // other way round. A middle handle adds no bound on its axis.
    if (xIndex == 1)
        lowerTo(upper.x, m_columns[2]);
    else if (xIndex == 2)
        raise(lower.x, LeftEdge());
    if (yIndex == 1)
        lowerTo(lower.y, m_rows[2]);
    else if (yIndex == 2)
        raise(upper.y, BottomEdge());
    return changed;
}

bool CHandleFrame::GetRect(CParamRect& rect, uint16_t place) {
    if (place != 0 && place != m_place)
        return false;
    rect = FrameRect();
    return true;
}

void CHandleFrame::ChildRectChanged(const CParamRect& rect) {
    Layout(rect);
    CControlGroup::ChildRectChanged(rect);
}

// The chain's rectangle comes first; failing that, the child's is used and appended for later
// readers of the chain. With neither, the present layout stays.
void CHandleFrame::AdoptChildResult(CParamRecord& event, CFrameControl* child) {
    CParamRect rect;
    if (!event.GetFrameRect(rect, 0, 0)) {
        if (!child || !child->GetRect(rect, 0))
            return;
        std::unique_ptr<CParamRecord> frame = std::make_unique<CFrameRectParam>(rect, 0x8000, 0, 0);
        event.Append(frame);
    }
    Layout(rect);
}

void CHandleFrame::UpdateFromChain(CParamRecord& event) {
    CParamRect rect;
    if (event.GetFrameRect(rect, 0, 0))
        Layout(rect);
    CControlGroup::UpdateFromChain(event);
    ReadOptions(event);
}

// CONTROL_DRAWN mirrors what is on the screen: it flips with each drawing, and the value 4 in
// `mode` forgets it. The value 1 asks for the handles to show.
void CHandleFrame::Draw(CParamPoint offset, int mode) {
    if (mode & 4)
        m_state &= ~CONTROL_DRAWN;
    const bool want = (mode & 1) && !IsSuppressed();
    if (NeedsDrawing(want, mode)) {
        DrawHandles(offset);
        m_state ^= CONTROL_DRAWN;
    }
    CControlGroup::Draw(offset, mode);
}

void CHandleFrame::DrawHandles(CParamPoint offset) {
    COutputDevice* device = Device();
    if (!device)
        return;
    // Corners of the eight handles, each as top-left and bottom-right.
    DevicePoint corners[16];
    int n = 0;
    // Nine cells less the centre give the 8 handles and 16 corners that the array and the call
    // below count on. As y grows upward, the top left corner is the one with the handle height
    // added.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 0 && column == 0)
                continue;
            const int32_t x = offset.x + m_columns[column];
            const int32_t y = offset.y + m_rows[row];
            corners[n++] = {x, y + m_handleHeight};
            corners[n++] = {x + m_handleWidth, y};
        }
    }
    COutputDevice::PenRecord pen = OutlinePen(false);
    const int32_t brush = IsSelected() ? COutputDevice::BRUSH_DARK_GREY : COutputDevice::BRUSH_LIGHT_GREY;
    device->DrawRectangles(m_context->GetView(), 8, corners, pen, brush, kOutlineRaster);
}

// The drag outline.

CDragFrame::CDragFrame(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CFrameControl(desc, event, parent) {
    UpdateFromChain(event);
}

// Sets up a drag from the chain: the edges that follow the mouse, the outline, the limits and the
// start size. An edge of 0 stays put; code 0x0201 gives x edge 1 and y edge 2, the top left
// corner.
void CDragFrame::UpdateFromChain(CParamRecord& event) {
    uint16_t handle = 0;
    event.GetHandleCode(handle, 0, 0);
    m_xEdge = m_kind == CONTROL_MOVE ? 1 : EdgeIndex(handle & 0xff);
    m_yEdge = m_kind == CONTROL_MOVE ? 1 : EdgeIndex(handle >> 8);
    // The 0x8000 bit marks that no flags were found, so m_options keeps its value unless a record
    // supplies flags without that bit.
    uint16_t flags = 0x8000;
    event.GetFrameRect(m_frame, 0, 0);
    if (m_kind == CONTROL_PAN) {
        event.GetPlotArea(m_outline, 0, 0);
        event.GetPanLimit(m_limits, 0, 0);
        if (!event.GetAreaFlags(flags, 0, 0))
            event.GetSelectionFlags(flags, 0, 0);
        if (!(flags & 0x8000)) {
            m_options = flags;
            // A plot that may not be panned along an axis.
            if (flags & 0x2)
                m_xEdge = 0;
            if (flags & 0x4)
                m_yEdge = 0;
        }
    } else {
        if (!event.GetSelection(m_outline, 0, 0))
            event.GetFrameRect(m_outline, 0, 0);
        event.GetClipRect(m_limits, 0, 0);
        if (!event.GetSelectionFlags(flags, 0, 0))
            event.GetAreaFlags(flags, 0, 0);
        if (!(flags & 0x8000))
            m_options = flags;
    }
    m_startWidth = m_outline.right - m_outline.left;
    m_startHeight = m_outline.top - m_outline.bottom;
}

int CDragFrame::HitTest(CParamRecord& event, int32_t& cursor, uint32_t&) {
    // The pan outline is grabbed through its tool area, which places it under the mouse first.
    if (!IsSelected() || !Contains(m_frame, EventPointOf(event)) || (m_kind == CONTROL_PAN && !IsActive()))
        return 0;
    cursor = m_kind == CONTROL_PAN ? CURSOR_PAN : CURSOR_ARROW;
    return 1;
}

// Takes effect once per drag, guarded by CONTROL_DRAGGING until EndDrag clears it. BeginDrag and
// Step both call it, and the later call does nothing.
void CDragFrame::MarkFirstStep(CParamRecord& event, uint32_t& status) {
    if (m_state & CONTROL_DRAGGING)
        return;
    m_state |= CONTROL_DRAGGING;
    ChangeEventState(event, EVENT_HELD | EVENT_TAKEN | EVENT_DRAGGING, 0);
    if (m_kind != CONTROL_PAN)
        status |= STATUS_DRAG_START;
}

void CDragFrame::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target != this) {
        CFrameControl::BeginDrag(event, status, target, hit);
        return;
    }
    MarkFirstStep(event, status);
    // The parent goes first, so that CHandleFrame takes its handles off before the outline makes
    // its first step.
    if (CFrameControl* parent = GetParent())
        parent->BeginDrag(event, status, this, hit);
    Step(event, status);
}

void CDragFrame::OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::OnDrag(event, status, target);
        return;
    }
    Step(event, status);
}

// Clamps the mouse to the limits and measures the distance to the grabbed edge. With a right edge
// at 200, a limit of 500 and the mouse at 620, x becomes 500 and dx 300. An edge of 0 gives no
// movement on that axis.
void CDragFrame::Step(CParamRecord& event, uint32_t& status) {
    CParamPoint point = EventPointOf(event);
    point.x = std::max(m_limits.left, std::min(point.x, m_limits.right));
    point.y = std::max(m_limits.bottom, std::min(point.y, m_limits.top));
    const int32_t xEdge = m_xEdge == 1 ? m_outline.left : m_outline.right;
    const int32_t yEdge = m_yEdge == 1 ? m_outline.bottom : m_outline.top;
    const int32_t dx = m_xEdge ? point.x - xEdge : 0;
    const int32_t dy = m_yEdge ? point.y - yEdge : 0;
    if (dx != 0 || dy != 0) {
        // The old outline has to come off before its coordinates change, since Draw works from
        // m_outline and would miss the old place.
        DrawAtOrigin(event, 0);
        if (m_kind == CONTROL_RESIZE) {
            Resize(point);
        } else {
            m_outline.left += dx;
            m_outline.right += dx;
            m_outline.bottom += dy;
            m_outline.top += dy;
        }
        DrawAtOrigin(event, 1);
        MarkFirstStep(event, status);
    }
    status |= STATUS_CONSUMED | STATUS_TO_CALLER;
    if (CFrameControl* parent = GetParent())
        parent->OnDrag(event, status, this);
}

void CDragFrame::Resize(CParamPoint point) {
    const int32_t least = kLeastSizeLines * GetLineWidth();
    if (m_xEdge == 1)
        m_outline.left = std::min(point.x, m_outline.right - least);
    else if (m_xEdge == 2)
        m_outline.right = std::max(point.x, m_outline.left + least);
    const bool proportional = (m_options & 0x1) || (m_xEdge != 0 && m_yEdge != 0);
    // A corner takes its height from the width and ignores point.y: started at 200 by 100 and
    // drawn out to a width of 300, it gets 300 * 100 / 200 = 150. The least size outranks the
    // proportions. A start width of 0 cannot be divided by, so then each axis follows the mouse.
    if (proportional && m_xEdge != 0 && m_yEdge != 0 && m_startWidth > 0) {
        const int32_t width = std::abs(m_outline.right - m_outline.left);
        const int32_t height = std::max(least, FixMulDiv(width, m_startHeight, m_startWidth));
        if (m_yEdge == 1)
            m_outline.bottom = m_outline.top - height;
        else
            m_outline.top = m_outline.bottom + height;
    } else if (m_yEdge == 1) {
        m_outline.bottom = std::min(point.y, m_outline.top - least);
    } else if (m_yEdge == 2) {
        m_outline.top = std::max(point.y, m_outline.bottom + least);
    }
}

void CDragFrame::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    DrawAtOrigin(event, 0);
    CFrameControl::CancelDrag(event, status, target);
}

// Turns the final outline into the drag's result, a plot area for a pan and a frame rectangle
// otherwise, set in the chain's record or appended as a new one.
void CDragFrame::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::EndDrag(event, status, target);
        return;
    }
    DrawAtOrigin(event, 0);
    if (m_kind == CONTROL_PAN) {
        if (!event.SetPlotArea(m_outline, 0, 0)) {
            std::unique_ptr<CParamRecord> area = std::make_unique<CPlotAreaParam>(m_outline, 0x8000, 0, 0);
            event.Append(area);
        }
    } else if (!event.SetFrameRect(m_outline, 0, 0)) {
        std::unique_ptr<CParamRecord> frame = std::make_unique<CFrameRectParam>(m_outline, 0x8000, 0, 0);
        event.Append(frame);
    }
    m_state &= ~CONTROL_DRAGGING;
    status |= STATUS_CONSUMED | STATUS_CHANGED | STATUS_DRAG_END;
    ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    Release(nullptr);
    // Comes last, because CHandleFrame::EndDrag reads the rectangle just written and corrects it
    // for a bottom handle.
    if (CFrameControl* parent = GetParent())
        parent->EndDrag(event, status, this);
}

// During a drag this is the moving outline, which CHandleFrame::AdoptChildResult falls back on
// when the chain has no rectangle.
bool CDragFrame::GetRect(CParamRect& rect, uint16_t place) {
    if (place != 0 && place != m_place)
        return false;
    rect = m_outline;
    return true;
}

// Unlike the handles, the outline shows only while its control is active. CONTROL_DRAWN flips with
// each drawing to stay in step with the screen.
void CDragFrame::Draw(CParamPoint offset, int mode) {
    if (mode & 4)
        m_state &= ~CONTROL_DRAWN;
    const bool want = (mode & 1) && IsActive() && !IsSuppressed();
    if (!NeedsDrawing(want, mode))
        return;
    const CParamPoint corners[] = {{m_outline.left, m_outline.top},
                                   {m_outline.right, m_outline.top},
                                   {m_outline.right, m_outline.bottom},
                                   {m_outline.left, m_outline.bottom}};
    DrawOutline(offset, corners, 4, m_kind == CONTROL_PAN, true);
    m_state ^= CONTROL_DRAWN;
}
