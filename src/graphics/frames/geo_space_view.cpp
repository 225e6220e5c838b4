// The plot frame's view control: pans and zooms move its view ranges, the rotate tool turns it.
#include "foundation/cas_session.h"
#include "foundation/decimal_range.h"
#include "foundation/fixed_point.h"
#include "graphics/frames/geo_space.h"
#include "plots/plot_defaults.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <climits>
#include <cmath>

namespace {

// The drag's move of one edge as a 16.16 fraction of the area's extent.
int32_t Fraction(int32_t moved, int32_t extent) {
    return extent == 0 ? 0 : FixMulDiv(moved, FIX_ONE, extent);
}

int16_t WholeDegrees(int32_t angle) {
    return static_cast<int16_t>(std::lround(static_cast<double>(angle) / FIX_ONE));
}

// Moves the view range of the axis (3 x, 4 y) by the fractions; false when the plot has no such view to move.
bool ShiftView(CPlotRecord& record, int axis, bool logarithmic, int32_t low, int32_t high) {
    CDecimalRange range;
    if (!record.GetRange(axis, 0, range, logarithmic) || IsEmptyRange(range))
        return false;
    range.UpdateWidthDigits(3);
    range.Shift(low, high, 3);
    record.SetRange(axis, 0, range, logarithmic);
    return true;
}

} // namespace

FixRect CGeoSpace::GetPlotArea(const FixRect& frame) const {
    FixRect area = frame;
    if (!m_record || !g_CasSession || g_CasSession->GetActiveEngine() == CCasSession::ENGINE_NONE)
        return area;
    const auto insets = m_record->GetPlotAreaInsets(g_CasSession->GetActiveEngine());
    const int32_t width = frame.right - frame.left;
    const int32_t height = frame.top - frame.bottom;
    area.left += FixMulDiv(width, insets[0], FIX_ONE);
    area.top -= FixMulDiv(height, insets[1], FIX_ONE);
    area.right -= FixMulDiv(width, insets[2], FIX_ONE);
    area.bottom += FixMulDiv(height, insets[3], FIX_ONE);
    return area;
}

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
    if (m_record->optionBits & CPlotRecord::VIEW_SET_Y) {
        limits.top = INT32_MAX;
        limits.bottom = INT32_MIN;
    } else {
        limits.top = limits.bottom = area.bottom;
    }
    return true;
}

uint32_t CGeoSpace::ApplyViewAngles(int32_t polar, int32_t azimuth) {
    if (!m_record)
        return 0;
    const int16_t phi = WholeDegrees(polar);
    const int16_t theta = WholeDegrees(azimuth);
    const bool changed = phi != m_record->phi || theta != m_record->theta;
    m_record->phi = phi;
    m_record->theta = theta;
    if (!changed)
        return 0;
    MarkForRecompute();
    return VIEW_CHANGED;
}

uint32_t CGeoSpace::ApplyContentRect(const FixRect& frame, const FixRect& moved) {
    if (!m_record)
        return 0;
    const FixRect area = GetPlotArea(frame);
    const int type = m_record->GetPlotType();
    const bool logX = type == PT_LOG_LOG;
    const bool logY = type == PT_LOG || type == PT_LOG_LOG;
    uint32_t answer = 0;
    const int32_t width = area.right - area.left;
    if ((moved.left != area.left || moved.right != area.right) &&
        ShiftView(*m_record, CPlotRecord::AXIS_VIEW_X, logX, Fraction(moved.left - area.left, width),
                  Fraction(moved.right - area.right, width))) {
        m_record->optionBits |= CPlotRecord::VIEW_SET_X;
        answer = VIEW_CHANGED;
    }
    const int32_t height = area.top - area.bottom;
    if ((moved.bottom != area.bottom || moved.top != area.top) &&
        ShiftView(*m_record, CPlotRecord::AXIS_VIEW_X + 1, logY, Fraction(moved.bottom - area.bottom, height),
                  Fraction(moved.top - area.top, height))) {
        m_record->optionBits |= CPlotRecord::VIEW_SET_Y;
        if (m_record->IsPlotTypeCartesian())
            m_record->optionBits &= ~2;
        answer = VIEW_CHANGED;
    }
    if (answer)
        MarkForRecompute();
    return answer;
}
