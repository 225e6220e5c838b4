/*
 * Reads, writes and reconciles the variable ranges and the view ranges of a plot record. Axis
 * numbers below AXIS_VIEW_X address variable ranges of the scene or an item, and the numbers from
 * there on address the views, which are shared by the whole plot. A view on a logarithmic axis is
 * stored as base-10 logarithms, so readers and writers pass `inLog` to say which form they use,
 * and GetRange and SetRange convert. The sync methods copy between ranges and views, guided by the
 * set bits in m_optionBits.
 */
#include "foundation/cas_session.h"
#include "foundation/settings_store.h"
#include "plots/plot_defaults.h"
#include "plots/plot_record.h"

#include <algorithm>
#include <string>

namespace {

// Each set bound replaced by its base-10 logarithm (`toLog`) or by ten to its power.
CDecimalRange Converted(const CDecimalRange& range, bool toLog) {
    // An unset bound passes through unchanged, so a half-open range stays half-open. With `toLog`,
    // 100 becomes 2, and the other direction turns 2 back into 100.
    const auto convert = [toLog](const CDecimal& bound) {
        return !bound.IsSet() ? bound : toLog ? bound.Log10() : bound.Pow10();
    };
    return CDecimalRange(convert(range.GetLow()), convert(range.GetHigh()));
}

// A plain range made fit for a logarithmic axis: a high bound not above 0 becomes 10, and a low bound not above 0
// or not below the high bound becomes the high bound divided by 10^6.
CDecimalRange NormalizedForLog(const CDecimalRange& range) {
    const CDecimal zero("0");
    // The high bound is settled first because the low bound is compared with it and may be derived
    // from it. For example, -5 to 1000 becomes 0.001 to 1000, and -3 to -1 becomes 0.00001 to 10.
    CDecimal high = range.GetHigh();
    if (!high.IsSet() || !zero.IsLess(high))
        high = CDecimal(10, 0);
    CDecimal low = range.GetLow();
    if (!low.IsSet() || !zero.IsLess(low) || !low.IsLess(high)) {
        low = high;
        low.ShiftExponent(-6);
    }
    return CDecimalRange(low, high);
}

} // namespace

int CPlotRecord::RangeAttribute(int axis) const {
    if (axis < AXIS_VIEW_X)
        return IsPlotType2D() ? PA_RANGE_2D : PA_RANGE_3D;
    return IsPlotType2D() ? PA_VIEW_2D : PA_VIEW_3D;
}

// For view axes the item number is ignored. Otherwise 0 selects the scene, and an unknown item
// gives null.
const CPlotAttributeMap* CPlotRecord::RangeMap(int axis, int n) const {
    if (axis >= AXIS_VIEW_X)
        return &m_view;
    if (n == 0)
        return &m_scene;
    const CPlotItem* item = FindItem(n);
    return item ? &item->attributes : nullptr;
}

CPlotAttributeMap* CPlotRecord::RangeMap(int axis, int n) {
    // Casting const away is legal here because this overload runs on a non-const record.
    return const_cast<CPlotAttributeMap*>(static_cast<const CPlotRecord*>(this)->RangeMap(axis, n));
}

// Returns a pointer into the stored value, or null when the axis is invalid, the plot has too few
// dimensions, or nothing is stored. The pointer refers to live data, so callers copy the range
// before they alter it.
const CDecimalRange* CPlotRecord::FindRange(int axis, int n) const {
    const int k = axis % AXIS_VIEW_X;
    // The axis is checked before RangeMap is called, and the dimension test rejects the third axis
    // of a 2D plot.
    const CPlotAttributeMap* map = axis >= 0 && axis < 6 && k < GetDimensionCount() ? RangeMap(axis, n) : nullptr;
    const auto found = map ? map->find(RangeAttribute(axis)) : std::map<int, CPlotValue>::const_iterator();
    if (!map || found == map->end())
        return nullptr;
    const std::span<const CDecimalRange> ranges = found->second.GetRanges();
    return k < static_cast<int>(ranges.size()) ? &ranges[k] : nullptr;
}

// Searches the item, then the scene, then, for Cartesian plots, a view marked as set. When nothing
// is found it returns false and leaves `out` untouched.
bool CPlotRecord::GetRange(int axis, int n, CDecimalRange& out, bool inLog) const {
    const CDecimalRange* found = FindRange(axis, n);
    if (!found && n >= 1 && axis < AXIS_VIEW_X)
        found = FindRange(axis, 0);
    // Tracks whether the range found is held as logarithms. It must be updated together with
    // `found`, since the view fallback may use another form than the variable range.
    bool stored = IsLogViewAxis(axis);
    if (!found && axis >= 0 && axis < AXIS_VIEW_X && IsPlotTypeCartesian() && (m_optionBits & (VIEW_SET_X << axis))) {
        found = FindRange(axis + AXIS_VIEW_X, 0);
        stored = IsLogViewAxis(axis + AXIS_VIEW_X);
    }
    if (!found)
        return false;
    // Converts only when the stored and requested forms differ: a logarithmic view stored as 0 to
    // 3 is returned as 1 to 1000 when `inLog` is false.
    out = inLog == stored ? *found : Converted(*found, inLog);
    return true;
}

bool CPlotRecord::SetRange(int axis, int n, const CDecimalRange& range, bool inLog) {
    const int k = axis % AXIS_VIEW_X;
    CPlotAttributeMap* map = axis >= 0 && axis < 6 && k < GetDimensionCount() ? RangeMap(axis, n) : nullptr;
    if (!map)
        return false;
    const int id = RangeAttribute(axis);
    CPlotValue& value = (*map)[id];
    // One attribute holds the ranges of all dimensions. The array is created only if the value is
    // not already one, so setting one axis keeps the others.
    if (value.GetKind() != PV_RANGE || !value.IsArray())
        value.SetArray(id, PV_RANGE, GetDimensionCount());
    CDecimalRange stored = range;
    if (IsLogViewAxis(axis)) {
        // A plain range is made positive before its logarithm is taken. Thus -5 to 1000 becomes
        // 0.001 to 1000 and is stored as -3 to 3.
        if (!inLog)
            stored = Converted(NormalizedForLog(range), true);
    } else if (inLog) {
        stored = Converted(range, false);
    }
    return value.SetElement(PV_RANGE, k, stored);
}

bool CPlotRecord::SetRangeFromTexts(int axis, int n, const char* low, const char* high, bool inLog) {
    return SetRange(axis, n, CDecimalRange(CDecimal(low), CDecimal(high)), inLog);
}

CCharString CPlotRecord::GetRangeText(int axis, int n, int format, bool inLog) const {
    CDecimalRange range;
    // A missing or empty range gives empty text. Format 1 writes "1..5" and any other format
    // writes "1, 5".
    if (!GetRange(axis, n, range, inLog) || IsEmptyRange(range))
        return {};
    CCharString low;
    CCharString high;
    range.GetLow().ToText(low, 16, false);
    range.GetHigh().ToText(high, 16, false);
    const std::string text = std::string(low.GetString()) + (format == 1 ? ".." : ", ") + std::string(high.GetString());
    return CCharString(text.c_str());
}

// Expects a view axis, because the element index is the axis minus AXIS_VIEW_X. The range is
// copied, updated and written back through SetElement.
void CPlotRecord::UpdateViewWidth(int axis) {
    const CDecimalRange* view = FindRange(axis, 0);
    if (!view || IsEmptyRange(*view))
        return;
    CDecimalRange updated = *view;
    updated.UpdateWidthDigits(3);
    m_view[RangeAttribute(axis)].SetElement(PV_RANGE, axis - AXIS_VIEW_X, updated);
}

int CPlotRecord::SyncLogViews() {
    const int dimensions = GetDimensionCount();
    for (int k = 0; k < dimensions; ++k) {
        const int axis = AXIS_VIEW_X + k;
        const CDecimalRange* view = FindRange(axis, 0);
        // Only an empty logarithmic view is filled, from the scene's variable range or else from
        // item 1. The source is in plain form, so `inLog` is false and SetRange takes the
        // logarithms: 1 to 1000 becomes 0 to 3.
        if ((!view || IsEmptyRange(*view)) && IsLogViewAxis(axis)) {
            const CDecimalRange* variable = FindRange(k, 0);
            if (!variable)
                variable = FindRange(k, 1);
            if (variable && !IsEmptyRange(*variable))
                SetRange(axis, 0, CDecimalRange(*variable), false);
        }
        UpdateViewWidth(axis);
    }
    return dimensions;
}

CCharString CPlotRecord::GetRangeBoundText(int axis, int n, int digits, bool inLog, bool high) const {
    CDecimalRange range;
    CCharString text;
    if (GetRange(axis, n, range, inLog))
        (high ? range.GetHigh() : range.GetLow()).ToText(text, digits, false);
    return text;
}

CCharString CPlotRecord::GetRangeLowText(int axis, int n, int digits, bool inLog) const {
    return GetRangeBoundText(axis, n, digits, inLog, false);
}

CCharString CPlotRecord::GetRangeHighText(int axis, int n, int digits, bool inLog) const {
    return GetRangeBoundText(axis, n, digits, inLog, true);
}

void CPlotRecord::SetRangeBoundText(int axis, int n, const char* text, bool inLog, bool high) {
    const CDecimalRange* existing = FindRange(axis, n);
    // With no range to edit, both bounds are taken from the one text, and a null text changes
    // nothing.
    if (!existing) {
        if (text)
            SetRangeFromTexts(axis, n, text, text, inLog);
        return;
    }
    CDecimal bound(text);
    // The new bound must match the form of the bound that is kept. On a logarithmic axis a plain
    // 1000 is stored as 3.
    const bool logAxis = IsLogViewAxis(axis);
    if (bound.IsSet() && logAxis != inLog)
        bound = logAxis ? bound.Log10() : bound.Pow10();
    CDecimalRange updated = *existing;
    (high ? updated.High() : updated.Low()) = bound;
    // The width depends on both bounds, so it is refreshed after the change and before the range
    // is stored.
    updated.UpdateWidth();
    (*RangeMap(axis, n))[RangeAttribute(axis)].SetElement(PV_RANGE, axis % AXIS_VIEW_X, updated);
}

// Returns false without touching the views unless the record is an engine plot with a session and
// the query succeeds.
bool CPlotRecord::SyncViewFromEngine() {
    CCharString answer;
    if (m_state != STATE_ENGINE_PLOT || !m_session || m_session->PlotViewRanges(*this, answer) < 0)
        return false;
    // At most 255 characters, each bound at most 31.
    const std::string text(answer.GetString(), std::min<size_t>(answer.GetLength(), 255));
    const CCharString fields(text.c_str());
    const auto field = [&fields](int n) {
        CCharString item;
        CSettingsStore::GetListItem(fields, n, item);
        return std::string(item.GetString()).substr(0, 31);
    };
    for (int k = 0; k < GetDimensionCount(); ++k) {
        const int axis = AXIS_VIEW_X + k;
        // Fields count from 1 in low and high pairs: 1 and 2 for the first axis, 3 and 4 for the
        // second, 5 and 6 for the third.
        const std::string low = field(2 * k + 1);
        const std::string high = field(2 * k + 2);
        // A view marked as set keeps its range instead of taking the engine's.
        if (m_optionBits & (VIEW_SET_X << k))
            continue;
        const CDecimalRange range = low.empty() || high.empty()
                                        ? CDecimalRange()
                                        : CDecimalRange(CDecimal(low.c_str()), CDecimal(high.c_str()));
        // The text is taken to be in the axis's own stored form, so SetRange stores it without
        // conversion.
        SetRange(axis, 0, range, IsLogViewAxis(axis));
    }
    // Runs after the loop so that logarithmic views left empty by the answer can be filled from
    // variable ranges.
    SyncLogViews();
    return true;
}

// Copies set views into variable ranges, or widens views to cover set variable ranges. `viewsWin`
// decides for an axis where both are set.
void CPlotRecord::SyncRanges(bool viewsWin) {
    const int mask = GetPlotAxesMask();
    const int dimensionBits = (IsPlotType2D() ? VIEW_SET_X | VIEW_SET_Y : VIEW_SET_BITS);
    const bool allViews = (m_optionBits & dimensionBits) == dimensionBits;
    for (int n = 0; n <= GetItemCount(); ++n) {
        for (int k = 0; k < 3; ++k) {
            const int viewAxis = AXIS_VIEW_X + k;
            const bool logAxis = IsLogViewAxis(viewAxis);
            // Looked up again on each pass, because an earlier item may have widened the view.
            // Starting without a view, item ranges 0 to 5 and 3 to 10 on a plain axis give 0 to 5
            // and then 0 to 10.
            const CDecimalRange* viewFound = FindRange(viewAxis, 0);
            const CDecimalRange* rangeFound = FindRange(k, n);
            const bool hasView = viewFound && !IsEmptyRange(*viewFound);
            const bool hasRange = rangeFound && !IsEmptyRange(*rangeFound);
            const bool rangeSet = (GetRangeSetBits(n) & (1 << k)) != 0;
            if (hasView && (mask & (1 << k)) && (m_optionBits & (VIEW_SET_X << k)) && (viewsWin || !rangeSet)) {
                SetRange(k, n, CDecimalRange(*viewFound), logAxis);
            } else if (hasRange && rangeSet && !allViews) {
                if (hasView) {
                    CDecimalRange widened = *viewFound;
                    const CDecimalRange range = *rangeFound;
                    // The variable range is plain, so its bounds are converted before they are
                    // merged into a logarithmic view.
                    widened.Include(logAxis ? CDecimalRange(range.GetLow().Log10(), range.GetHigh().Log10()) : range);
                    SetRange(viewAxis, 0, widened, logAxis);
                } else {
                    SetRange(viewAxis, 0, CDecimalRange(*rangeFound), false);
                }
            }
        }
    }
    // The set bits survive only if every view of the plot's dimensions was set. They are cleared
    // after the loop because the passes above still read them.
    if (!allViews)
        m_optionBits &= ~VIEW_SET_BITS;
}

// Gives the whole range array, preferring item 1 over the scene. Unlike GetRange it does not fall
// back to the views.
const CPlotValue* CPlotRecord::FindOwnRangeValue() const {
    const int id = IsPlotType2D() ? PA_RANGE_2D : PA_RANGE_3D;
    if (const CPlotValue* own = FindItemOwnValue(FindItem(1), id))
        return own;
    const auto found = m_scene.find(id);
    return found == m_scene.end() ? nullptr : &found->second;
}
