/*
 * Lets the user drag a box and turns it into the rectangle to be shown, which goes into the event
 * chain when the drag ends. A press sets both points to the mouse position, OnDrag moves the
 * second through FollowPoint, and GetRect orders the corners and applies the zoom mode. The two
 * points exist only while there is a box, so drawing and GetRect test for them, and the end or
 * cancelling of a drag drops them.
 */
#include "graphics/frames/zoom_tool.h"

#include "foundation/fixed_point.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// A box smaller than this many line widths either way is a click, not a zoom.
constexpr int32_t kLeastZoomLines = 4;

bool InsideZoomFrame(const CParamRect& rect, CParamPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.bottom && point.y < rect.top;
}

// Whether the rectangle has edges on both axes (not the unbounded reference of a frame without an area).
bool IsBoundedReference(const CParamRect& rect) {
    // Callers subtract the edges of a rectangle that passes, which would overflow on the extreme
    // values, and divide by its sides, which must not be 0.
    return rect.left != INT32_MIN && rect.right != INT32_MAX && rect.bottom != INT32_MIN && rect.top != INT32_MAX &&
           rect.right > rect.left && rect.top > rect.bottom;
}

} // namespace

CZoomTool::CZoomTool(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CFrameControl(desc, event, parent) {
    UpdateFromChain(event);
}

void CZoomTool::UpdateFromChain(CParamRecord& event) {
    const CParamPoint* first = nullptr;
    const CParamPoint* second = nullptr;
    uint16_t mode = 0;
    // 0x8000 marks that no source gave options, and m_options then keeps its value. The zoom box
    // is asked first, then the area flags, then the selection flags.
    uint16_t flags = 0x8000;
    if (event.GetZoomBox(first, second, mode, flags, 0, 0)) {
        m_start = first ? std::make_unique<CParamPoint>(*first) : nullptr;
        m_end = second ? std::make_unique<CParamPoint>(*second) : nullptr;
        m_mode = mode;
    } else if (!event.GetAreaFlags(flags, 0, 0)) {
        event.GetSelectionFlags(flags, 0, 0);
    }
    // The chain of a later event holds no rectangles: the tool keeps those of the event that built it.
    if (!event.GetPlotArea(m_reference, 0, 0))
        event.GetFrameRect(m_reference, 0, 0);
    event.GetFrameRect(m_frame, 0, 0);
    if (!(flags & 0x8000))
        m_options = flags;
}

int CZoomTool::HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) {
    // Only the tool chosen takes the frame's presses.
    if (!IsSelected() || !InsideZoomFrame(m_frame, EventPointOf(event)))
        return 0;
    if (!(status & STATUS_CURSOR))
        cursor = CURSOR_TOOL;
    return 1;
}

void CZoomTool::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target != this || hit == 0) {
        CFrameControl::OnPress(event, status, target, hit);
        return;
    }
    m_state &= ~CONTROL_SUPPRESSED;
    Show();
    Activate(this);
    UpdateFromChain(event);
    TakePress(event, status);
    const CParamPoint point = EventPointOf(event);
    // UpdateFromChain may have loaded the points of an earlier zoom box, so the press point
    // replaces them only after it.
    m_start = std::make_unique<CParamPoint>(point);
    m_end = std::make_unique<CParamPoint>(point);
    if (CFrameControl* parent = GetParent())
        parent->OnPress(event, status, this, hit);
}

// Needs both points, which OnDrag creates beforehand. Option 0x1 keeps the proportions, 0x2 pins x
// and 0x4 pins y; a pinned axis overrides the proportions.
void CZoomTool::FollowPoint(CParamPoint point) {
    const bool pinX = (m_options & 0x2) != 0;
    const bool pinY = (m_options & 0x4) != 0;
    CParamPoint end = point;
    if (!pinX && !pinY && (m_options & 0x1) && IsBoundedReference(m_reference)) {
        // The box keeps the reference's proportions, on the side the mouse went.
        const int32_t width = m_reference.right - m_reference.left;
        const int32_t height = m_reference.top - m_reference.bottom;
        // The x movement sets the size and y only the side. With a reference of 400 by 200 and a
        // start at (100, 100), the point (180, 90) gives dy = 80 * 200 / 400 = 40 and the end
        // (180, 60).
        if (point.x != m_start->x) {
            const int32_t dy = FixMulDiv(std::abs(point.x - m_start->x), height, width);
            end = {point.x, point.y < m_start->y ? m_start->y - dy : m_start->y + dy};
        } else {
            // A purely vertical move takes the size from y: from the same start, the point (100,
            // 130) gives dx = 30 * 400 / 200 = 60 and the end (160, 130).
            const int32_t dx = FixMulDiv(std::abs(point.y - m_start->y), width, height);
            end = {point.x < m_start->x ? m_start->x - dx : m_start->x + dx, point.y};
        }
    } else {
        if (pinY)
            end.y = m_reference.top;
        if (pinX)
            end.x = m_reference.right;
    }
    *m_end = end;
}

void CZoomTool::OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::OnDrag(event, status, target);
        return;
    }
    const CParamPoint point = EventPointOf(event);
    if (!m_start)
        m_start = std::make_unique<CParamPoint>(point);
    if (!m_end)
        m_end = std::make_unique<CParamPoint>(point);
    // A plot that may not be zoomed along an axis keeps the box across the whole reference that way.
    if (m_options & 0x2)
        m_start->x = m_reference.left;
    if (m_options & 0x4)
        m_start->y = m_reference.bottom;
    if (point.x != m_end->x || point.y != m_end->y) {
        // The box comes off before FollowPoint moves m_end, from which Draw traces it.
        DrawAtOrigin(event, 0);
        FollowPoint(point);
        DrawAtOrigin(event, 1);
    }
    FollowToolDrag(event, status);
}

void CZoomTool::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target != this) {
        CFrameControl::BeginDrag(event, status, target, hit);
        return;
    }
    BeginToolDrag(event, status, hit);
}

bool CZoomTool::GetRect(CParamRect& rect, uint16_t place) {
    if (!m_start || (place != 0 && place != m_place))
        return false;
    const CParamPoint end = m_end ? *m_end : *m_start;
    rect = {std::min(m_start->x, end.x), std::max(m_start->y, end.y), std::max(m_start->x, end.x),
            std::min(m_start->y, end.y)};
    if (!IsBoundedReference(m_reference))
        return true;
    const int32_t refWidth = m_reference.right - m_reference.left;
    const int32_t refHeight = m_reference.top - m_reference.bottom;
    // A side of zero length grows to the left or downward; a reference 400 wide adds (400 + 50) /
    // 100 = 4.
    if (rect.right == rect.left)
        rect.left -= (refWidth + 50) / 100;
    if (rect.top == rect.bottom)
        rect.bottom -= (refHeight + 50) / 100;
    // Zooming out enlarges the reference by its ratio to the box. With a reference from 0 to 400
    // and a box from 100 to 300, left becomes 0 - 400 * 100 / 200 = -200 and right 400 + 400 * 100
    // / 200 = 600. In that span of 800 the old 400 take up half, just as the box takes up half the
    // reference.
    if (m_mode == 2) {
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.top - rect.bottom;
        const CParamRect box = rect;
        rect.left = m_reference.left - FixMulDiv(refWidth, box.left - m_reference.left, width);
        rect.right = m_reference.right + FixMulDiv(refWidth, m_reference.right - box.right, width);
        rect.bottom = m_reference.bottom - FixMulDiv(refHeight, box.bottom - m_reference.bottom, height);
        rect.top = m_reference.top + FixMulDiv(refHeight, m_reference.top - box.top, height);
    }
    return true;
}

void CZoomTool::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::EndDrag(event, status, target);
        return;
    }
    // Draw traces the box only while both points exist, so it has to come off before they are
    // reset below.
    DrawAtOrigin(event, 0);
    const int32_t least = kLeastZoomLines * GetLineWidth();
    if (m_start && m_end && std::abs(m_end->x - m_start->x) >= least && std::abs(m_end->y - m_start->y) >= least) {
        CParamRect rect;
        // The chain gets this result, not the box as drawn: in mode 2 it is already mapped
        // outward. The first point is the lower left corner, the second the upper right.
        GetRect(rect, 0);
        const CParamPoint first{rect.left, rect.bottom};
        const CParamPoint second{rect.right, rect.top};
        if (!event.SetZoomBox(&first, &second, m_mode, m_options, 0, 0)) {
            std::unique_ptr<CParamRecord> box =
                std::make_unique<CZoomBoxParam>(&first, &second, m_mode, m_options, event.GetKey(), 0);
            event.Append(box);
        }
    }
    Release(nullptr);
    m_state &= ~CONTROL_DRAGGING;
    status |= STATUS_CONSUMED | STATUS_CHANGED | STATUS_DRAG_END;
    ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    // With the start gone GetRect returns false, so the parent's EndDrag finds the result in the
    // chain, not in the tool.
    m_start.reset();
    m_end.reset();
    if (CFrameControl* parent = GetParent())
        parent->EndDrag(event, status, this);
}

void CZoomTool::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this) {
        DrawAtOrigin(event, 0);
        m_start.reset();
        m_end.reset();
    }
    CFrameControl::CancelDrag(event, status, target);
}

void CZoomTool::Draw(CParamPoint offset, int mode) {
    if (mode & 4)
        m_state &= ~CONTROL_DRAWN;
    const bool want = (mode & 1) && IsActive() && !IsSuppressed() && m_start && m_end;
    if (!NeedsDrawing(want, mode))
        return;
    if (m_start && m_end) {
        const CParamPoint a = *m_start;
        const CParamPoint b = *m_end;
        if (a.x != b.x && a.y != b.y) {
            const CParamPoint corners[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
            DrawOutline(offset, corners, 4, true, true);
        } else if (a.x != b.x || a.y != b.y) {
            // A flat box is a single line; an outline of four corners would run over it twice.
            const CParamPoint line[] = {a, b};
            DrawOutline(offset, line, 2, true, false);
        }
    }
    // Flips even when the two points coincide and nothing was traced.
    m_state ^= CONTROL_DRAWN;
}
