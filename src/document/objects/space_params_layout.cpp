/*
 * Measures spaces for the output device and places them in a line. Measure writes a box into the
 * space's record and, when a line is given, passes glue, widths and break requests to it.
 * AppendToLine then runs with the line's totals, settles the share of stretch or the position
 * below the line, and joins the layout box to the line. The record carries state between passes:
 * Extra1 holds the justification share, Extra2 the vertical amount and Extra3 the negated line
 * depth. Comparing these with new values shows what moved since the last pass.
 */
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/output_device.h"
#include "document/objects/space.h"
#include "document/objects/space_params.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"

#include <algorithm>

namespace {

// What measuring a space needs from the device: its width, whether its marker is shown, and the reference height.
struct CSpaceMetrics {
    int32_t width = 0;
    bool shown = false;
    int32_t height = 0;
};

// Selects the tag's font before asking the device, because width and height are read with the
// current font. Without a device the width and height stay 0 and the marker stays off.
CSpaceMetrics ReadMetrics(CFormatState& state, int spaceType) {
    CSpaceMetrics metrics;
    state.SelectTagFont();
    if (COutputDevice* device = state.GetOutputDevice()) {
        const LayoutKey view = state.GetView();
        metrics.width = device->GetSpaceWidth(view, state.GetCurrentFont(), spaceType, &metrics.shown);
        metrics.height = device->GetFontParam(view, state.GetCurrentFont(), FONT_PARAM_X_HEIGHT);
    }
    return metrics;
}

CBox LineMetrics(CFormatState& state, bool withSpace) {
    CBox box;
    if (COutputDevice* device = state.GetOutputDevice())
        device->GetLineMetrics(box, state.GetView(), state.GetCurrentFont(), withSpace);
    return box;
}

// The hidden state changed since the last measuring: exactly one of the hidden and was-hidden flags is set.
bool HiddenStateChanged(const CCachedBox& record) {
    // A change in either direction counts: flags 4 (just hidden) and 8 (just shown again) answer
    // true, while 0 and 12 answer false.
    const uint16_t flags = record.GetFlags();
    return ((flags & SPACE_RECORD_HIDDEN) != 0) != ((flags & SPACE_RECORD_WAS_HIDDEN) != 0);
}

void SetMarkerFlag(CCachedBox& record, bool marker) {
    record.ModifyFlags(marker ? SPACE_RECORD_MARKER : 0, marker ? 0 : SPACE_RECORD_MARKER);
}

// Vertical skips and line breaks below the line: the box reaches from the line's depth down by the vertical amount.
CBox VerticalLayoutBox(CCachedBox& record) {
    CBox box = *record.GetBox();
    if (record.GetExtra2() < 1)
        return box;
    // Extra3 is the negated line depth, so height and depth always add up to the amount. With line
    // depth 3 and amount 10, the height is -3 and the depth 13.
    box.height = record.GetExtra3();
    box.depth = record.GetExtra2() - record.GetExtra3();
    if (record.GetFlags() & SPACE_RECORD_HIDDEN)
        box.width = 0;
    return box;
}

// Hangs the record's box below the line's depth a; the flags for the line (1 when the depth above changed).
int HangBelowLine(CCachedBox& record, const CLineSpacingState& line) {
    const int32_t a = line.lineBox.depth;
    // Extra3 still holds the negated depth of the previous pass, so the sum is 0 when nothing
    // moved. If the depth went from 3 to 5, 5 - 3 = 2 gives flag 1. This must be read before
    // Extra3 is overwritten below.
    const int flags = a + record.GetExtra3() != 0 ? 1 : 0;
    if (record.GetExtra2() > 0) {
        CBox box = *record.GetBox();
        // A negative height puts the top of the box at the line's depth instead of on the
        // baseline.
        box.height = -a;
        box.depth = a + record.GetExtra2();
        record.SetBox(box, record.GetValid());
    }
    record.SetExtra3(-a);
    return flags;
}

// The glue's natural part in device units.
int32_t NaturalLength(const CGlue& glue, CFormatState& state) {
    return glue.natural.GetDeviceLength(&state);
}

} // namespace

// The space type decides only the height and depth; the width comes from the caller and replaces
// whatever width the device put into the box.
void CSpaceParams::MeasureBase(CSpace& space, CCachedBox& record, CFormatState& state, int32_t width, int32_t height,
                               bool shown) {
    SetMarkerFlag(record, shown || GetStarFlag());
    CBox box;
    switch (space.GetSpaceType()) {
    case 29:
    case 35:
    case 40:
    case 41:
        box = LineMetrics(state, false);
        break;
    case 30:
        if (COutputDevice* device = state.GetOutputDevice())
            device->MeasureNarrowText(box, state.GetView(), state.GetCurrentFont(), "(", 1);
        break;
    case SPACE_ALLOW_BREAK:
        // The box rises one and a half times the reference height and drops a quarter of it, in
        // whole units: 8 gives 12 and 2, 9 gives 13 and 2.
        box.height = height + height / 2;
        box.depth = height / 4;
        break;
    default:
        box.height = height;
        break;
    }
    box.width = width;
    record.SetBox(box, record.GetValid());
}

void CSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState*) {
    const CSpaceMetrics metrics = ReadMetrics(state, space.GetSpaceType());
    MeasureBase(space, record, state, metrics.width, metrics.height, metrics.shown);
}

void CPenaltySpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) {
    const int type = space.GetSpaceType();
    // The request is noted on the line during measuring, so it is known before the space is
    // appended. Without a line only the record is filled.
    if (line && (type == SPACE_LINE_BREAK_REQUEST || type == SPACE_PAGE_BREAK_REQUEST))
        line->lineBreakRequested = true;
    CSpaceParams::Measure(space, record, state, line);
}

void CPageBreakSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) {
    if (line)
        line->pageBreakRequested = true;
    CSpaceParams::Measure(space, record, state, line);
}

void CRuleSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState*) {
    const int32_t w = ReadMetrics(state, space.GetSpaceType()).width;
    const int32_t a = ruleHeight.GetDeviceLength(&state);
    const int32_t l = ruleLift.GetDeviceLength(&state);
    const int32_t b = ruleWidth.GetDeviceLength(&state);
    // A rule height or width that is not positive falls back to the device's space width. The lift
    // moves the box without resizing it: height 10 and lift 2 give 12 above the baseline and a
    // depth of -2, still 10 in total.
    record.SetBox(CBox{l + (a > 0 ? a : w), -l, b > 0 ? b : w}, 1);
}

void CLineBreakSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) {
    const CSpaceMetrics metrics = ReadMetrics(state, space.GetSpaceType());
    const int32_t g = NaturalLength(m_glue, state);
    record.SetExtra2(g);
    CBox box = *record.GetBox();
    box.width = metrics.width;
    // With a positive amount the height and depth are left alone here, because HangBelowLine sets
    // them once the line's depth is known. Otherwise the break stands on the baseline at the
    // reference height.
    if (g > 0) {
        if (line)
            line->AddTrailingGlue(&m_glue, nullptr);
    } else {
        box.height = metrics.height;
        box.depth = 0;
    }
    record.SetBox(box, record.GetValid());
}

void CGlueSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) {
    const int type = space.GetSpaceType();
    const CSpaceMetrics metrics = ReadMetrics(state, type);
    SetMarkerFlag(record, metrics.shown);
    const int breakKind = space.GetBreakKind(state);
    CBox box;
    if (type >= 0 && type <= 2) {
        box = LineMetrics(state, true);
    } else if (type == SPACE_MEDIUM) {
        box = LineMetrics(state, false);
        if (COutputDevice* device = state.GetOutputDevice())
            box.width = device->GetFontParam(state.GetView(), state.GetCurrentFont(), FONT_PARAM_THICK_SPACE);
    } else {
        // The device width is a lower bound: pure stretch glue, with natural length 0, still
        // measures as wide as the device says.
        box.width = std::max(NaturalLength(m_glue, state), metrics.width);
        box.height = metrics.height;
    }
    record.SetBox(box, record.GetValid());
    if (!line)
        return;
    line->pendingFlags = static_cast<uint16_t>(breakKind);
    // A nonzero break kind keeps glue and width pending on the line; otherwise the glue goes
    // straight into the leading glue, from which AppendToLine later takes its share. Measuring
    // therefore has to come before appending.
    if (breakKind != 0) {
        line->AddPendingGlue(m_glue);
        line->pendingWidth += box.width;
    } else {
        line->AddLeadingGlue(&m_glue, nullptr);
    }
}

void CVSkipSpaceParams::Measure(CSpace& space, CCachedBox& record, CFormatState& state, CLineSpacingState* line) {
    const int type = space.GetSpaceType();
    const CSpaceMetrics metrics = ReadMetrics(state, type);
    SetMarkerFlag(record, metrics.shown);
    const int breakKind = space.GetBreakKind(state);
    int32_t amount = 0;
    if (type >= 31 && type <= 33) {
        // A small, medium and big skip: a quarter, a half and the whole of the base size.
        int32_t points = 0;
        if (CStyleTable* styles = state.GetStyleTable())
            styles->GetTagProperty(state.GetCurrentTag(), PROP_FONT_SIZE, points, 0, true);
        COutputDevice* device = state.GetOutputDevice();
        const int32_t size = device ? device->PointsToDevice(state.GetView(), points * 65536) : 0;
        // A device size of 40 gives 10, 20 and 40 for types 31, 32 and 33. Without a device the
        // amount is 0.
        amount = size / (type == 31 ? 4 : type == 32 ? 2 : 1);
        // The derived amount replaces the natural part of the glue, so later glue queries see the
        // skip that was measured. It follows the font size of the current tag and is worked out
        // anew on each measuring.
        m_glue.natural.SetFromDeviceValue(amount, UNIT_PT, state);
        record.SetExtra2(amount);
    } else {
        amount = NaturalLength(m_glue, state);
        if (amount > 0)
            record.SetExtra2(amount);
        else
            record.SetBox(LineMetrics(state, false), record.GetValid());
    }
    // Reads the box back from the record because the branches above may have replaced it; only the
    // width is set here, and HangBelowLine supplies the vertical extent of a positive skip.
    CBox box = *record.GetBox();
    box.width = metrics.width;
    record.SetBox(box, record.GetValid());
    if (!line)
        return;
    line->pendingFlags = static_cast<uint16_t>(breakKind);
    if (amount > 0)
        line->AddTrailingGlue(&m_glue, nullptr);
    if (breakKind != 0)
        line->pendingWidth += metrics.width;
}

CBox CGlueSpaceParams::GetLayoutBox(CCachedBox& record) const {
    CBox box = *record.GetBox();
    // The share is added on reading and never stored in the box, so the record keeps the natural
    // width: 4 with a share of 3 gives 7.
    box.width = (record.GetFlags() & SPACE_RECORD_HIDDEN) ? 0 : box.width + record.GetExtra1();
    return box;
}

CBox CVSkipSpaceParams::GetLayoutBox(CCachedBox& record) const {
    return VerticalLayoutBox(record);
}

CBox CVSkipSpaceParams::GetInnerBox(CCachedBox& record) const {
    // Only the width is reported, which leaves out the extent hanging below the line.
    return CBox{0, 0, GetLayoutBox(record).width};
}

CBox CLineBreakSpaceParams::GetLayoutBox(CCachedBox& record) const {
    return VerticalLayoutBox(record);
}

CBox CLineBreakSpaceParams::GetInnerBox(CCachedBox& record) const {
    return CBox{0, 0, GetLayoutBox(record).width};
}

void CSpaceParams::AppendLayoutBox(CCachedBox& record, CLineSpacingState& line, int32_t& endMark, int32_t extra,
                                   int flags) const {
    // The left edge of the space is the line's width so far, so it has to be taken before the box
    // is joined at the end.
    const int32_t x = line.lineBox.width;
    const CBox box = GetLayoutBox(record);
    if (flags != 0) {
        line.widthBefore = std::min(line.widthBefore, x);
        const int32_t natural = record.GetBox()->width;
        // An end mark beyond the space, on a line already changed, moves by the change in width;
        // otherwise it becomes the space's right edge. With x 100, natural width 10 and layout
        // width 13, a mark of 200 becomes 203 in the first case and 113 in the second. The test
        // needs the old value of `changed`, which is set only afterwards.
        endMark = natural + x < endMark && line.changed ? endMark - natural + box.width : x + box.width;
        if (flags & 1)
            line.changed = true;
    } else if (extra != 0) {
        // The space itself did not change, but its share still widens the line, so marks that lie
        // to the right of its left edge move along by that share.
        if (x < line.widthBefore)
            line.widthBefore += extra;
        if (x <= endMark)
            endMark += extra;
    }
    line.lineBox.JoinHorizontal(box);
}

void CSpaceParams::AppendToLine(const CSpace&, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) {
    AppendLayoutBox(record, line, endMark, 0, HiddenStateChanged(record) ? 1 : 0);
}

void CGlueSpaceParams::AppendToLine(const CSpace& space, CCachedBox& record, CLineSpacingState& line,
                                    int32_t& endMark) {
    if (space.GetSpaceType() == SPACE_PARAGRAPH_FILL) {
        AppendLayoutBox(record, line, endMark, 0, 0);
        return;
    }
    int32_t share = 0;
    // A hidden space takes no stretch, so a share it held earlier is given back through the
    // difference below.
    if (!(record.GetFlags() & SPACE_RECORD_HIDDEN))
        share = m_glue.stretch.ShareOf(&line.leadingGlue.stretch, line.leadingCount);
    int flags = 0;
    if (share != record.GetExtra1()) {
        // Only the difference is added, since the old share is already counted: going from 3 to 5
        // adds 2. Extra1 must be updated before AppendLayoutBox, which reads it through
        // GetLayoutBox.
        line.widthA += share - record.GetExtra1();
        record.SetExtra1(share);
        // Flag 2 updates the drawing marks without setting the line's `changed`; only flag 1 does
        // that, and both can be set together.
        flags = 2;
    }
    if (HiddenStateChanged(record))
        flags |= 1;
    AppendLayoutBox(record, line, endMark, share, flags);
}

void CLineBreakSpaceParams::AppendToLine(const CSpace&, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) {
    int flags = 0;
    // Without glue the box stays on the baseline as measured. With glue it must be hung first,
    // because the layout box is built from the Extra3 set there.
    if (HasGlue())
        flags = HangBelowLine(record, line);
    if (HiddenStateChanged(record))
        flags = 1;
    AppendLayoutBox(record, line, endMark, 0, flags);
}

void CVSkipSpaceParams::AppendToLine(const CSpace&, CCachedBox& record, CLineSpacingState& line, int32_t& endMark) {
    int flags = HangBelowLine(record, line);
    // HangBelowLine passes the record's old validity on with the box, so the record is marked
    // valid only after it.
    record.SetValid(1);
    if (HiddenStateChanged(record))
        flags = 1;
    AppendLayoutBox(record, line, endMark, 0, flags);
}
