/*
 * Turns a wire-frame box with the mouse and passes the two resulting angles on through the event
 * chain. The angles give the view directions, these give the eight screen corners, and DrawBox
 * joins the corners of the faces toward the viewer, so a change of angle must run ComputeViewFrame
 * before ComputeCorners. A press loads what the chain holds, each drag event adds the movement
 * since m_last, and the end of the drag writes the angles back.
 */
#include "graphics/frames/rotate_tool.h"

#include "foundation/fixed_point.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kHalfTurn = 180 * FIX_ONE;
constexpr int32_t kFullTurn = 360 * FIX_ONE;
// The box's half-extents along x, y and z in sevenths of half the area's diagonal.
constexpr int32_t kBoxSevenths[3] = {6, 3, 2};

bool InsideRotateRect(const CParamRect& rect, CParamPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.bottom && point.y < rect.top;
}

int32_t AxisComponent(const FixVector& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

CRotateTool::CRotateTool(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CFrameControl(desc, event, parent) {
    // UpdateFromChain recomputes the directions only when the chain holds angles, so the default
    // 45 degrees need theirs first.
    ComputeViewFrame();
    UpdateFromChain(event);
    ComputeCorners();
}

void CRotateTool::UpdateFromChain(CParamRecord& event) {
    bool changed = false;
    if (event.GetViewAngles(m_polar, m_azimuth, 0, 0)) {
        ComputeViewFrame();
        changed = true;
    }
    event.GetPoint(m_last, 0, 0);
    // The chain of a later event holds no rectangles: the tool keeps those of the event that built it.
    if (event.GetPlotArea(m_rect, 0, 0) || event.GetFrameRect(m_rect, 0, 0))
        changed = true;
    event.GetFrameRect(m_frame, 0, 0);
    if (changed)
        ComputeCorners();
}

void CRotateTool::ComputeViewFrame() {
    m_view = FixVector::FromAngles16(m_azimuth, m_polar, FIX_ONE);
    // Screen-up is the z axis less its part along the view, brought to unit length. A negative
    // polar angle takes the axis downward, so up keeps its direction when the angle goes from just
    // above 0 to just below.
    if (m_view.x != 0 || m_view.y != 0) {
        const FixVector axis{0, 0, m_polar >= 0 ? FIX_ONE : -FIX_ONE};
        FixVector along = axis;
        along.ProjectOnto(m_view, FIX_ONE);
        m_up = {axis.x - along.x, axis.y - along.y, axis.z - along.z};
        m_up.Normalize();
    } else {
        // On the z axis that difference would be zero and have no direction; the azimuth, laid in
        // the xy plane, serves instead.
        m_up = FixVector::FromAngles16(m_azimuth, 90 * FIX_ONE, FIX_ONE);
        if (m_view.z < 0)
            m_up = {-m_up.x, -m_up.y, -m_up.z};
    }
    m_up.Cross(m_right, m_view, FIX_ONE);
}

void CRotateTool::ComputeCorners() {
    const double width = static_cast<double>(m_rect.right) - m_rect.left;
    const double height = static_cast<double>(m_rect.top) - m_rect.bottom;
    // Half the diagonal, rounded up: an area of 300 by 400 gives (500 + 1) / 2 = 250 and
    // half-extents of about 214, 107 and 71. As 6, 3 and 2 squared add up to 7 squared, a corner
    // lies that same 250 from the centre in space, so turning the box does not push it farther
    // out, rounding aside.
    m_half = (static_cast<int32_t>(std::hypot(width, height)) + 1) / 2;
    const int32_t least = 2 * GetLineWidth();
    CParamPoint halfAxes[3];
    for (int axis = 0; axis < 3; ++axis) {
        const int32_t extent = kBoxSevenths[axis] * m_half;
        CParamPoint half{FixMulDiv(AxisComponent(m_right, axis), extent, 7 * FIX_ONE),
                         FixMulDiv(AxisComponent(m_up, axis), extent, 7 * FIX_ONE)};
        // The positive end of each axis lies toward the viewer.
        if (AxisComponent(m_view, axis) < -least)
            half = {-half.x, -half.y};
        halfAxes[axis] = half;
    }
    const CParamPoint centre{m_rect.left + (m_rect.right - m_rect.left) / 2,
                             m_rect.bottom + (m_rect.top - m_rect.bottom) / 2};
    for (int n = 0; n < 8; ++n) {
        CParamPoint corner = centre;
        for (int axis = 0; axis < 3; ++axis) {
            // Bits 0, 1 and 2 of the corner number pick the end of x, y and z: corner 5 takes the
            // positive ends of x and z and the negative end of y.
            const int sign = (n >> axis) & 1 ? 1 : -1;
            corner.x += sign * halfAxes[axis].x;
            corner.y += sign * halfAxes[axis].y;
        }
        m_corners[n] = corner;
    }
}

int CRotateTool::HitTest(CParamRecord& event, int32_t&, uint32_t&) {
    // Only the tool chosen takes the frame's presses.
    return IsSelected() && InsideRotateRect(m_rect, EventPointOf(event)) ? 1 : 0;
}

void CRotateTool::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target != this || hit == 0) {
        CFrameControl::OnPress(event, status, target, hit);
        return;
    }
    Show();
    m_state &= ~CONTROL_SUPPRESSED;
    Activate(this);
    // Takes the press point into m_last, from which the first drag event measures its movement.
    UpdateFromChain(event);
    TakePress(event, status);
    if (CFrameControl* parent = GetParent())
        parent->OnPress(event, status, target, hit);
}

void CRotateTool::OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::OnDrag(event, status, target);
        return;
    }
    const CParamPoint point = EventPointOf(event);
    const int32_t width = m_rect.right - m_rect.left;
    const int32_t height = m_rect.top - m_rect.bottom;
    if ((point.x != m_last.x || point.y != m_last.y) && width > 0 && height > 0) {
        int32_t dx = point.x - m_last.x;
        const int32_t dy = point.y - m_last.y;
        if (m_polar < 0)
            dx = -dx;
        if (m_view.x != 0 || m_view.y != 0) {
            const int32_t before = m_polar;
            // A turn that lands on exactly 0 goes one unit past it: from 10 degrees, a turn of -10
            // gives -1/65536 degree.
            m_polar += FixMulDiv(dy, kHalfTurn, height);
            // Away from the z axis the view never comes to lie on it.
            if (m_polar == 0)
                m_polar = before <= 0 ? 1 : -1;
            // In an area 400 wide, a move of 100 turns the azimuth by 180 * 100 / 400 = 45
            // degrees.
            m_azimuth -= FixMulDiv(dx, kHalfTurn, width);
        } else {
            m_azimuth -= FixMulDiv(dx, kHalfTurn, width);
            m_polar += FixMulDiv(dy, kHalfTurn, height);
        }
        // The azimuth ends above -360 and at most 360, so 370 becomes 10; the polar angle ends
        // above -180 and at most 180, so 190 becomes -170.
        while (m_azimuth > kFullTurn)
            m_azimuth -= kFullTurn;
        while (m_azimuth <= -kFullTurn)
            m_azimuth += kFullTurn;
        while (m_polar > kHalfTurn)
            m_polar -= kFullTurn;
        while (m_polar <= -kHalfTurn)
            m_polar += kFullTurn;
        m_last = point;
        // The box comes off while m_view and m_corners still describe the one on the screen; once
        // they are recomputed, DrawBox would trace other lines.
        DrawAtOrigin(event, 0);
        ComputeViewFrame();
        ComputeCorners();
        DrawAtOrigin(event, 1);
    }
    FollowToolDrag(event, status);
}

void CRotateTool::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target != this) {
        CFrameControl::BeginDrag(event, status, target, hit);
        return;
    }
    BeginToolDrag(event, status, hit);
}

void CRotateTool::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::EndDrag(event, status, target);
        return;
    }
    DrawAtOrigin(event, 0);
    // Angles already in the chain are overwritten, and a new record is appended only when that
    // fails. Both come before the parent's EndDrag, which gets the same event.
    if (!event.SetViewAngles(m_polar, m_azimuth, 0, 0)) {
        std::unique_ptr<CParamRecord> angles = std::make_unique<CViewAnglesParam>(event.GetKey(), 0);
        angles->SetViewAngles(m_polar, m_azimuth, 0, 0);
        event.Append(angles);
    }
    Release(nullptr);
    m_state &= ~CONTROL_DRAGGING;
    status |= STATUS_CONSUMED | STATUS_CHANGED | STATUS_DRAG_END;
    ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    if (CFrameControl* parent = GetParent())
        parent->EndDrag(event, status, this);
}

void CRotateTool::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this)
        DrawAtOrigin(event, 0);
    CFrameControl::CancelDrag(event, status, target);
}

void CRotateTool::Draw(CParamPoint offset, int mode) {
    if (mode & 4)
        m_state &= ~CONTROL_DRAWN;
    const bool want = (mode & 1) && IsActive() && !IsSuppressed();
    if (!NeedsDrawing(want, mode))
        return;
    // The same call puts the box on and takes it off, so the drawn mark is flipped, not set.
    DrawBox(offset);
    m_state ^= CONTROL_DRAWN;
}

void CRotateTool::DrawBox(CParamPoint offset) const {
    // The faces at the ends of the axes the view looks along, z first, then x and y.
    const int32_t least = 2 * GetLineWidth();
    std::vector<int> faces;
    for (int axis : {2, 0, 1})
        if (std::abs(AxisComponent(m_view, axis)) > least)
            faces.push_back(axis);
    if (faces.empty())
        faces.push_back(0);
    // A face's corners in turn from corner 7: the lower of the other two axes' bits flips first.
    const auto cycle = [](int axis) {
        // The axis's own bit stays set: x gives corners 7, 5, 1, 3, y gives 7, 6, 2, 3 and z gives
        // 7, 6, 4, 5.
        const int low = axis == 0 ? 2 : 1;
        const int high = axis == 2 ? 2 : 4;
        return std::vector<int>{7, 7 ^ low, 7 ^ low ^ high, 7 ^ high};
    };
    if (faces.size() == 1) {
        const std::vector<int> corners = cycle(faces.front());
        CParamPoint outline[4];
        for (int n = 0; n < 4; ++n)
            outline[n] = m_corners[corners[static_cast<size_t>(n)]];
        DrawOutline(offset, outline, 4, true, true);
        return;
    }
    std::vector<std::pair<int, int>> edges;
    for (int axis : faces) {
        const std::vector<int> corners = cycle(axis);
        for (size_t n = 0; n < 4; ++n) {
            const int a = corners[n];
            const int b = corners[(n + 1) % 4];
            // Neighbouring faces share an edge and may run along it in opposite directions. Three
            // faces have 12 sides but only 9 edges, so 18 points go to DrawOutline.
            bool known = false;
            for (const auto& edge : edges)
                known = known || (edge.first == a && edge.second == b) || (edge.first == b && edge.second == a);
            if (!known)
                edges.emplace_back(a, b);
        }
    }
    std::vector<CParamPoint> segments;
    for (const auto& edge : edges) {
        segments.push_back(m_corners[edge.first]);
        segments.push_back(m_corners[edge.second]);
    }
    DrawOutline(offset, segments.data(), static_cast<int>(segments.size()), true, false);
}
