/*
 * Lays a space out in a line, decides how it behaves at a line break, and draws it. Results are
 * kept in a cached box found by view: Measure creates and fills it, while the other methods only
 * look it up and leave out whatever needs it when there is none. Flags in it carry state between
 * calls: SetHiddenAtBreak marks a space that the next Measure notes as having been hidden, and
 * GetBreakKind sets or clears the marker that Draw looks at.
 */
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/output_device.h"
#include "document/objects/penalties.h"
#include "document/objects/space.h"

#include <string>

namespace {

// Display flag bit 0: invisible characters are hidden.
constexpr uint32_t DISPLAY_INVISIBLES_HIDDEN = 1;

// Types are tested by number, so these ranges must follow any renumbering. 36 lies in a gap and
// lets a line break before it, while 35 and 37 do not.
bool IsNoBreakBefore(int type) {
    switch (type) {
    case 2:
    case 20:
    case 28:
    case 35:
        return true;
    default:
        return (type >= 7 && type <= 13) || (type >= 31 && type <= 33) || (type >= 37 && type <= 42);
    }
}

} // namespace

int CSpace::GetBreakKind(CFormatState& state) {
    const uint32_t display = state.ApplyTagFont();
    CCachedBox* record = FindBox(state.GetView());
    // With invisible characters shown no space vanishes at a break: it stays and shows its marker.
    const bool shown = !(display & DISPLAY_INVISIBLES_HIDDEN);
    if (record)
        record->ModifyFlags(shown ? SPACE_RECORD_MARKER : 0, shown ? 0 : SPACE_RECORD_MARKER);
    // Kind 0 stays in the line. Measure treats 1 and 2 alike, as a space that vanishes, and passes
    // the number on in pendingFlags.
    if (shown || m_params->GetStarFlag())
        return 0;
    switch (m_spaceType) {
    case SPACE_PARAGRAPH_FILL:
    case SPACE_RULE_FILL:
    case SPACE_DOT_FILL:
    case SPACE_RULE:
        return 0;
    case SPACE_DISCRETIONARY_HYPHEN:
        return 2;
    default:
        return 1;
    }
}

int CSpace::GetPenaltyBefore(const CLineBreakChars*) {
    if (IsNoBreakBefore(m_spaceType))
        return PENALTY_NO_BREAK;
    int16_t penalty = 0;
    if (m_spaceType >= 21 && m_spaceType <= 26 && m_params->GetGluePenalty(penalty))
        return penalty;
    return 0;
}

int CSpace::GetPenaltyAfter() {
    if (m_spaceType < SPACE_LINE_BREAK_REQUEST || m_spaceType > SPACE_NEW_PAGE)
        return 0;
    int16_t penalty = 0;
    // The returned bool decides, not the value: a held penalty of 0 is returned as 0, and only a
    // request without one forces the break.
    return m_params->GetPenalty(penalty) ? penalty : PENALTY_FORCE;
}

void CSpace::SetHiddenAtBreak(LayoutKey key, bool hidden) {
    if (CCachedBox* record = FindBox(key))
        record->ModifyFlags(hidden ? SPACE_RECORD_HIDDEN : 0, hidden ? 0 : SPACE_RECORD_HIDDEN);
}

void CSpace::GetStretchAmount(LayoutKey key) {
    if (CCachedBox* record = FindBox(key))
        m_params->MarkRecord(*record);
}

void CSpace::ApplyUnitChange(CGlueComponent& out, bool flag) {
    m_params->GetStretchComponent(out, flag);
}

void CSpace::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                     CTexParagraph*) {
    CCachedBox* record = GetOrCreateBox(state.GetView());
    if (!record)
        return;
    const bool anew = !record->GetValid() || style != GetMode();
    // The hidden mark serves for one pass: it becomes the was-hidden mark here and must be set
    // again to hold for the next.
    if (record->GetFlags() & SPACE_RECORD_HIDDEN)
        record->ModifyFlags(SPACE_RECORD_WAS_HIDDEN, SPACE_RECORD_HIDDEN);
    else
        record->ModifyFlags(0, SPACE_RECORD_WAS_HIDDEN);
    if (anew) {
        SetMode(style);
        m_params->Measure(*this, *record, state, lineState);
        if (lineState) {
            NoteNewLayout(lineState);
            lineState->pendingBreak = true;
        }
        record->SetValid(1);
    } else if (lineState) {
        // Asked again although the measurement is reused, since showing or hiding invisible
        // characters can change the kind without a new layout.
        const int breakKind = GetBreakKind(state);
        lineState->pendingFlags = static_cast<uint16_t>(breakKind);
        const int32_t width = record->GetBox()->width;
        CGlue first;
        CGlue second;
        const bool hasGlue = m_params->AddGlueTo(first, second);
        // A space that vanishes adds its width and first glue to the pending totals, one that
        // stays adds them to the line at once; the second glue is trailing either way.
        if (breakKind != 0) {
            lineState->pendingWidth += width;
            if (hasGlue)
                lineState->AddPendingGlue(first);
        } else {
            AddCachedWidth(lineState, width);
            if (hasGlue)
                lineState->AddLeadingGlue(&first, nullptr);
        }
        if (hasGlue)
            lineState->AddTrailingGlue(&second, nullptr);
        if (m_spaceType == SPACE_LINE_BREAK_REQUEST || m_spaceType == SPACE_PAGE_BREAK_REQUEST)
            lineState->lineBreakRequested = true;
        if (m_spaceType == SPACE_NEW_PAGE || m_spaceType == SPACE_CLEAR_PAGE)
            lineState->pageBreakRequested = true;
    }
    // A space is transparent to math spacing: the class on its left passes on.
    if (result)
        result->Set(m_params->GetInnerBox(*record), 0, result->prevClass, false);
}

void CSpace::AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath*,
                         const CPositionPath*) {
    if (CCachedBox* record = FindBox(key))
        m_params->AppendToLine(*this, *record, line, endMark);
}

void CSpace::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                  int32_t& remainingWidth) {
    const LayoutKey key = state.GetView();
    CCachedBox* record = FindBox(key);
    const CBox box = record ? m_params->GetLayoutBox(*record) : CBox();
    COutputDevice* device = state.GetOutputDevice();
    if (record && device) {
        state.SelectTagFont();
        const FontHandle font = state.GetCurrentFont();
        if (m_spaceType == SPACE_RULE_FILL) {
            device->DrawRule(key, font, position, 0, box.width, 0, false);
        } else if (m_spaceType == SPACE_DOT_FILL) {
            CBox pair;
            CBox single;
            device->MeasureNarrowText(pair, key, font, "..", 2);
            device->MeasureNarrowText(single, key, font, ".", 1);
            // The advance of one more full stop is the pair's width less one's; a font without it draws none.
            const int32_t step = pair.width - single.width;
            // The first dot takes its full width and each further one a step: with single 3, pair
            // 7 and a box width of 20, step is 4 and (20 - 3) / 4 + 1 gives 5 dots, 19 wide. The
            // test also keeps a step of zero out of the division.
            if (step > 0 && box.width >= single.width) {
                const std::string dots(static_cast<size_t>((box.width - single.width) / step + 1), '.');
                device->DrawGlyph(key, font, dots.data(), static_cast<int>(dots.size()), position);
            }
        } else if (record->GetFlags() & SPACE_RECORD_MARKER) {
            device->DrawSpaceMarker(key, font, position, box, m_spaceType);
        }
    }
    position.x += box.width;
    // With skipWidth 10 and a box 30 wide, remainingWidth falls by 20; skipWidth is then cleared
    // so that it is given back just once.
    remainingWidth += skipWidth - box.width;
    skipWidth = 0;
}
