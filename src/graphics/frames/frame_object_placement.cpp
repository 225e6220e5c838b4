/*
 * Carries a frame's editable settings out to a CFramePlacement record and back. FillPlacement
 * copies them out; ApplyPlacement compares the record with the frame, rewrites what differs and
 * invalidates the layout once at the end if anything changed. Captions are the exception: they are
 * copied anew in each direction, and on the way back a change bit, not a comparison, decides.
 */
#include "document/objects/dimension.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/frame_placement_code.h"

#include <memory>

namespace {

// The record's unit codes 1-4 (in, cm, pc, pt) and the dimensions' unit words.
constexpr uint32_t kUnitWords[4] = {UNIT_IN, UNIT_CM, UNIT_PC, UNIT_PT};

// Gives the 1-based position in kUnitWords, so UNIT_CM at index 1 yields 2; a unit outside the
// table yields 1.
uint16_t UnitCodeOf(const CDimension& size) {
    for (uint16_t n = 0; n < 4; ++n) {
        if (size.GetUnitCode() == kUnitWords[n])
            return static_cast<uint16_t>(n + 1);
    }
    return 1;
}

std::unique_ptr<CFrameCaption> CopyCaption(const CFrameCaption* caption, CTexParagraph* paragraph) {
    return caption ? std::make_unique<CFrameCaption>(*caption, paragraph) : nullptr;
}

// The display bits the pages edit and the frame keeps in its LaTeX.
constexpr uint32_t kRecordDisplayBits =
    FRAME_DISPLAY_MODE | FRAME_KEEP_ASPECT | FRAME_USE_DEFAULT_DISPLAY | FRAME_SNAPSHOTS;

} // namespace

void CFrameObject::FillPlacement(CFramePlacement& record, CTexParagraph* paragraph) const {
    if (m_placement)
        record.SetPlacementLetters(m_placement->ToLetters());
    record.m_width = m_width.GetValue();
    record.m_height = m_height.GetValue();
    record.m_depth = m_depth.GetValue();
    // The width's unit stands for all three lengths, though the height and depth may hold other
    // units.
    record.m_unit = UnitCodeOf(m_width);
    record.m_displayFlags = m_flags;
    record.m_floatAllowed = GetMathStyle(GetMode()) == STYLE_NONE;
    record.SetCaption(CopyCaption(m_above.get(), paragraph), true);
    record.SetCaption(CopyCaption(m_below.get(), paragraph), false);
    record.SetKey(m_key);
    record.SetName(m_name);
}

bool CFrameObject::ApplyPlacement(const CFramePlacement& record, uint16_t changes, CTexParagraph* paragraph) {
    bool changed = false;
    // A frame without a placement code does not gain one here. The constructor receives no side
    // bits, so they are saved first and set again on the new code.
    if (m_placement && record.GetPlacementLetters() != m_placement->ToLetters()) {
        const uint16_t sides = m_placement->GetSides();
        m_placement = std::make_unique<CFramePlacementCode>(record.GetPlacementLetters().c_str(), IsPlot(),
                                                            GetMathStyle(GetMode()) != STYLE_NONE);
        m_placement->SetSides(sides, 0);
        changed = true;
    }
    // A code outside 1 to 4 means the width's present unit, which also keeps the index below
    // within 0 to 3.
    const uint16_t unit = record.m_unit >= 1 && record.m_unit <= 4 ? record.m_unit : UnitCodeOf(m_width);
    const uint32_t unitWord = kUnitWords[unit - 1];
    // A length keeps its own source unless its value or the frame's unit was changed.
    const bool unitChanged = unit != UnitCodeOf(m_width);
    const int32_t sizes[3] = {record.m_width, record.m_height, record.m_depth};
    CDimension* dimensions[3] = {&m_width, &m_height, &m_depth};
    // unitChanged is settled before this loop because the first pass may rewrite m_width. With the
    // unit unchanged, a height in points beside a width in inches keeps its points until its value
    // changes.
    for (int n = 0; n < 3; ++n) {
        if (dimensions[n]->GetValue() == sizes[n] && (!unitChanged || dimensions[n]->GetUnitCode() == unitWord))
            continue;
        *dimensions[n] = CDimension(unitWord, sizes[n], DIMENSION_ABSOLUTE);
        m_sizeTexts[n].clear();
        changed = true;
    }
    if (changes & CFramePlacement::CHANGE_CAPTIONS) {
        m_above = CopyCaption(record.GetCaption(true), paragraph);
        m_below = CopyCaption(record.GetCaption(false), paragraph);
        if (m_above && m_above->IsEmpty(true))
            m_above.reset();
        if (m_below && m_below->IsEmpty(true))
            m_below.reset();
        if (m_placement) {
            // Both bits are cleared first, so a caption that was dropped leaves no side behind.
            m_placement->SetSides(0, CFramePlacementCode::SIDE_CAPTION_ABOVE | CFramePlacementCode::SIDE_CAPTION_BELOW);
            m_placement->SetSides((m_above ? CFramePlacementCode::SIDE_CAPTION_ABOVE : 0) |
                                      (m_below ? CFramePlacementCode::SIDE_CAPTION_BELOW : 0),
                                  0);
        }
        changed = true;
    }
    if (m_key != record.m_key) {
        m_key = record.m_key;
        // An empty key clears both label sides; any other key keeps a label above if one is set
        // and otherwise puts it below.
        if (m_placement && m_key.IsEmpty())
            m_placement->SetSides(0, CFramePlacementCode::SIDE_LABEL_BELOW | CFramePlacementCode::SIDE_LABEL_ABOVE);
        else if (m_placement && !(m_placement->GetSides() & CFramePlacementCode::SIDE_LABEL_ABOVE))
            m_placement->SetSides(CFramePlacementCode::SIDE_LABEL_BELOW, 0);
        changed = true;
    }
    if (m_name != record.m_name) {
        m_name = record.m_name;
        changed = true;
    }
    const uint32_t display = (m_flags & ~kRecordDisplayBits) | (record.m_displayFlags & kRecordDisplayBits);
    if (display != m_flags) {
        m_flags = display;
        changed = true;
    }
    if (changed)
        InvalidateLayout(nullptr, 0, true);
    return changed;
}
