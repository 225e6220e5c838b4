// The plot frame's view control: pans and zooms move its view ranges, the rotate tool turns it, the point tool
// reads the point under the mouse.
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/decimal_range.h"
#include "foundation/edit_dispatch.h"
#include "foundation/fixed_point.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/geo_space.h"
#include "plots/plot_defaults.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "storage/document_host.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The drag's move of one edge as a 16.16 fraction of the area's extent.
int32_t Fraction(int32_t moved, int32_t extent) {
    // A zero extent gives no move instead of a division by zero. An edge moved by 100 in an area
    // 400 wide gives 0x4000, a quarter in 16.16.
    return extent == 0 ? 0 : FixMulDiv(moved, FIX_ONE, extent);
}

// Rounds to the nearest degree, halves away from zero: 30.5 becomes 31 and -30.5 becomes -31.
int16_t WholeDegrees(int32_t angle) {
    return static_cast<int16_t>(std::lround(static_cast<double>(angle) / FIX_ONE));
}

// Moves the view range of the axis (3 x, 4 y) by the fractions; false when the plot has no such view to move.
bool ShiftView(CPlotRecord& record, int axis, bool logarithmic, int32_t low, int32_t high) {
    CDecimalRange range;
    // The range is worked on as a local value and reaches the record only through SetRange, so
    // returning here leaves the record as it was.
    if (!record.GetRange(axis, 0, range, logarithmic) || IsEmptyRange(range))
        return false;
    range.UpdateWidthDigits(3);
    range.Shift(low, high, 3);
    record.SetRange(axis, 0, range, logarithmic);
    return true;
}

} // namespace

// The insets are 16.16 fractions of the frame in the order left, top, right, bottom. Vertical
// positions grow upward, so the top inset is subtracted and the bottom one added. In a frame 1000
// wide a left inset of 0x2000, one eighth, moves the left edge in by 125. Without a plot or an
// active engine the whole frame is the area.
FixRect CGeoSpace::GetPlotArea(const FixRect& frame) const {
    FixRect area = frame;
    if (!m_record || !m_session || m_session->GetActiveEngine() == CCasSession::ENGINE_NONE)
        return area;
    const auto insets = m_record->GetPlotAreaInsets(m_session->GetActiveEngine());
    const int32_t width = frame.right - frame.left;
    const int32_t height = frame.top - frame.bottom;
    area.left += FixMulDiv(width, insets[0], FIX_ONE);
    area.top -= FixMulDiv(height, insets[1], FIX_ONE);
    area.right -= FixMulDiv(width, insets[2], FIX_ONE);
    area.bottom += FixMulDiv(height, insets[3], FIX_ONE);
    return area;
}

// A direction that may be panned gets the widest 32-bit limits; one that may not has both its
// limits set to the same edge, which leaves no room between them. False means the plot has no pan
// limits, and AddContentRecords then adds no record for them.
bool CGeoSpace::GetPanLimits(const FixRect& area, FixRect& limits) const {
    if (!m_record || m_record->GetPlotType() == PT_RECTANGULAR_3D)
        return false;
    CDecimalRange x;
    if (m_record->GetRange(0, 0, x, false)) {
        limits.left = INT32_MIN;
        limits.right = INT32_MAX;
    } else {
        limits.left = limits.right = area.left;
    }
    // The vertical direction is free only once the y view has been set, whereas the horizontal one
    // needs just a range that can be read.
    if (m_record->GetOptionBits() & CPlotRecord::VIEW_SET_Y) {
        limits.top = INT32_MAX;
        limits.bottom = INT32_MIN;
    } else {
        limits.top = limits.bottom = area.bottom;
    }
    return true;
}

// Returns 0 and leaves the plot as computed when the angles round to the degrees the record
// already has, so small turns cost no recompute.
uint32_t CGeoSpace::ApplyViewAngles(int32_t polar, int32_t azimuth) {
    if (!m_record || !TurnView(*m_record, polar, azimuth))
        return 0;
    MarkForRecompute();
    return VIEW_CHANGED;
}

// Works on the record it is given, so the live frame (ApplyViewAngles) and a properties record
// (TurnContents) turn by the same rule. The comparison is made after rounding: going from 30.0 to
// 30.4 degrees is no change.
bool CGeoSpace::TurnView(CPlotRecord& record, int32_t polar, int32_t azimuth) {
    const int16_t phi = WholeDegrees(polar);
    const int16_t theta = WholeDegrees(azimuth);
    const bool changed = phi != record.GetPhi() || theta != record.GetTheta();
    record.SetPhi(phi);
    record.SetTheta(theta);
    return changed;
}

// The moved rectangle is compared with the plot area inside the frame, not with the frame itself,
// so it has to be the rectangle that area was dragged to.
uint32_t CGeoSpace::ApplyContentRect(const FixRect& frame, const FixRect& moved) {
    if (!m_record || !ShiftViewRanges(*m_record, GetPlotArea(frame), moved))
        return 0;
    MarkForRecompute();
    return VIEW_CHANGED;
}

// Each edge's move becomes its own fraction, so one path serves pans and zooms. With an area 400
// wide, moving both edges by 100 gives a quarter twice, a pan; moving the left by 100 and the
// right by -100 gives a quarter and minus a quarter, a zoom.
bool CGeoSpace::ShiftViewRanges(CPlotRecord& record, const FixRect& area, const FixRect& moved) {
    const int type = record.GetPlotType();
    const bool logX = type == PT_LOG_LOG;
    // PT_LOG has a logarithmic y axis only, PT_LOG_LOG has both. The range must be read and
    // written back with the same setting.
    const bool logY = type == PT_LOG || type == PT_LOG_LOG;
    bool shifted = false;
    const int32_t width = area.right - area.left;
    // An axis whose edges did not move is skipped, so its range stays as it was and its view is
    // not marked as set.
    if ((moved.left != area.left || moved.right != area.right) &&
        ShiftView(record, CPlotRecord::AXIS_VIEW_X, logX, Fraction(moved.left - area.left, width),
                  Fraction(moved.right - area.right, width))) {
        record.SetOptionBits(record.GetOptionBits() | CPlotRecord::VIEW_SET_X);
        shifted = true;
    }
    const int32_t height = area.top - area.bottom;
    if ((moved.bottom != area.bottom || moved.top != area.top) &&
        ShiftView(record, CPlotRecord::AXIS_VIEW_X + 1, logY, Fraction(moved.bottom - area.bottom, height),
                  Fraction(moved.top - area.top, height))) {
        // GetPanLimits tests this bit, so a first vertical shift also opens the y direction for
        // later pans.
        record.SetOptionBits(record.GetOptionBits() | CPlotRecord::VIEW_SET_Y);
        if (record.IsPlotTypeCartesian())
            record.SetOptionBits(record.GetOptionBits() & (~2));
        shifted = true;
    }
    return shifted;
}

// This and WantsSpaceTool test IsPlotType2D in opposite senses, so a plot gets at most one of the
// two tools. Both need a visible plot and a running engine.
bool CGeoSpace::WantsPrimaryTool() const {
    return m_record && m_visible && m_session && m_session->IsEngineRunning() && m_record->IsPlotType2D();
}

bool CGeoSpace::WantsSpaceTool() const {
    return m_record && m_visible && m_session && m_session->IsEngineRunning() && m_record->GetPlotType() != PT_NONE &&
           !m_record->IsPlotType2D();
}

void CGeoSpace::AddContentRecords(CParamRecord& event, const CFrameBox& box) {
    const FixRect inner{box.m_left, box.m_top, box.m_right, box.m_bottom};
    const FixRect area = GetPlotArea(inner);
    std::unique_ptr<CParamRecord> record = std::make_unique<CPlotAreaParam>(
        CParamRect{area.left, area.top, area.right, area.bottom}, GetPlacementTraits(), event.GetKey(), 0);
    event.Append(record);
    FixRect limits;
    if (GetPanLimits(area, limits)) {
        std::unique_ptr<CParamRecord> pan = std::make_unique<CPanLimitParam>(
            CParamRect{limits.left, limits.top, limits.right, limits.bottom}, event.GetKey(), 0);
        event.Append(pan);
    }
    // WantsSpaceTool also checks that there is a record, which the angle calls below depend on.
    if (WantsSpaceTool()) {
        std::unique_ptr<CParamRecord> angles = std::make_unique<CViewAnglesParam>(event.GetKey(), 0);
        // The record keeps whole degrees, while the event carries 16.16. TurnView's rounding is
        // the way back.
        angles->SetViewAngles(m_record->GetPhi() * FIX_ONE, m_record->GetTheta() * FIX_ONE, 0, 0);
        event.Append(angles);
    }
}

// Shifts the plot held by the given properties record and leaves this frame's own plot alone, so
// nothing is marked for recompute. The plot area still comes from the insets of the frame's own
// plot.
bool CGeoSpace::MoveContents(const CFrameBox& box, const CParamRect& moved, CFramePlacement& record) const {
    const FixRect inner{box.m_left, box.m_top, box.m_right, box.m_bottom};
    return record.m_plot && ShiftViewRanges(*record.m_plot, GetPlotArea(inner),
                                            FixRect{moved.left, moved.top, moved.right, moved.bottom});
}

bool CGeoSpace::TurnContents(int32_t polar, int32_t azimuth, CFramePlacement& record) const {
    return record.m_plot && TurnView(*record.m_plot, polar, azimuth);
}

// Counts in half pixels so that pixel centres are whole numbers. With the area from x 100 to 200,
// pixel 120 maps to 41 of 200. With y growing downward and the bottom edge at 300, pixel 250 has
// its centre 49.5 pixels above that edge and maps to 99.
CGeoSpace::CPlotPixelPoint CGeoSpace::MapPlotPoint(COutputDevice& device, LayoutKey view, const FixRect& area,
                                                   DevicePoint point) {
    const DevicePoint corner = device.LogicalToDevice(view, {area.left, area.top});
    const DevicePoint opposite = device.LogicalToDevice(view, {area.right, area.bottom});
    const DevicePoint pixel = device.LogicalToDevice(view, point);
    // A pixel covers [p, p + 1) along each device axis; its centre is half a pixel further on.
    const int left = std::min(corner.x, opposite.x);
    // The y result is measured up from the bottom edge. Where device y grows downward the half
    // pixel to the centre reduces that distance, otherwise it adds to it.
    const bool downward = corner.y < opposite.y;
    CPlotPixelPoint mapped;
    mapped.x = 2 * (pixel.x - left) + 1;
    mapped.y = downward ? 2 * (opposite.y - pixel.y) - 1 : 2 * (pixel.y - opposite.y) + 1;
    mapped.width = 2 * std::abs(opposite.x - corner.x);
    mapped.height = 2 * std::abs(opposite.y - corner.y);
    return mapped;
}

void CGeoSpace::HandleContentClick(const CFrameBox& box, CParamRecord& event, uint8_t flag) {
    CFormatState* context = nullptr;
    event.GetContext(context, 0, 0);
    COutputDevice* device = context ? context->GetOutputDevice() : nullptr;
    if (!m_record || !m_record->IsPlotType2D() || !m_session || !device)
        return;
    // The engine reads the point off the plot as the view drew it (DrawPlot's area), in the pixels it was drawn in.
    CParamPoint origin;
    // The box edges and the event's point are both relative to this origin, so both are shifted by
    // it before they are mapped to device pixels.
    event.GetOrigin(origin, 0, 0);
    const CParamPoint point = EventPointOf(event);
    const FixRect area{origin.x + box.m_left, origin.y + box.m_top, origin.x + box.m_right, origin.y + box.m_bottom};
    const CPlotPixelPoint mapped =
        MapPlotPoint(*device, context->GetView(), area, {origin.x + point.x, origin.y + point.y});
    CCharString text;
    // A failed query and an empty answer both end the click here without a message.
    if (m_session->PlotPointQuery(*m_record, mapped.x, mapped.y, mapped.width, mapped.height, &text, 0) != 0 ||
        text.IsEmpty())
        return;
    CCommandMessage request(CMD_PLOT_POINT, nullptr);
    request.SetUnsigned(0, flag);
    request.SetString(1, text);
    DispatchEditMessage(AppServicesOf(m_session), request, false);
}

// The base class goes first and its status decides. Only when no path is given and it reports the
// point tool does the frame ask for the plot points to be shown; STATUS_CHANGED is then replaced
// by STATUS_DONE and the other bits are kept.
int CGeoSpace::HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                           const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    int result = CFrameObject::HandleMouse(path, start, end, anchor, message, style);
    if (!path && (result & STATUS_POINT_TOOL)) {
        CCommandMessage request(CMD_SHOW_PLOT_POINTS, nullptr);
        DispatchEditMessage(AppServicesOf(message.GetTarget()), request, false);
        result = (result & ~static_cast<int>(STATUS_CHANGED)) | static_cast<int>(STATUS_DONE);
    }
    return result;
}
