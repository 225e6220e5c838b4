/*
 * Carries a picture frame's crop, natural size and file or verbatim text between the frame and the
 * record that the properties sheet edits, and turns a drag of the contents into a new crop. The
 * command handler fills a record, lends it out with one message and takes it back with another,
 * then applies what changed and invalidates the layout. Crop bounds are kept as decimal ranges but
 * travel as 16.16 fractions, so old and new values are compared in that form. Whether the frame
 * names a file decides which part of the record is filled and applied.
 */
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/fixed_point.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_param_chain.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/graphic_frame.h"
#include "graphics/frames/property_keys.h"
#include "graphics/pictures/graphics_manager.h"

#include <memory>
#include <utility>

namespace {

// Points (16.16) per unit of the graphics manager's natural sizes: 16 units to the point.
constexpr int32_t kPointsPerNaturalUnit = 0x10000 / 16;

// The result starts at 0, so a conversion that stores nothing yields 0.
int32_t FixedBound(const CDecimal& value) {
    int32_t fixed = 0;
    value.ToFixed(fixed, 0);
    return fixed;
}

} // namespace

// Copies the record's own width and height, so FillPlacement must have run on the record first, as
// both callers do.
void CGraphicFrame::FillPicturePlacement(CFramePlacement& record) const {
    record.m_shownWidth = record.m_width;
    record.m_shownHeight = record.m_height;
    record.m_naturalWidth = m_contentWidth.GetValue();
    record.m_naturalHeight = m_contentHeight.GetValue();
    // The frame's own content size wins. When either side is missing, both are taken from the
    // manager, so that the two sides come from one source.
    if ((record.m_naturalWidth <= 0 || record.m_naturalHeight <= 0) && m_picture && m_manager) {
        const DeviceSize natural = m_manager->GetNaturalSize(m_picture, DeviceSize{}, false);
        // A natural width of 160 units gives 160 * 4096 = 655360, which is 10 points in 16.16.
        record.m_naturalWidth = natural.width * kPointsPerNaturalUnit;
        record.m_naturalHeight = natural.height * kPointsPerNaturalUnit;
    }
    // The order is left, top, right, bottom. With y growing upward, the top is the high bound of
    // the vertical range.
    record.SetCropRect(FixedBound(m_cropX.GetLow()), FixedBound(m_cropY.GetHigh()), FixedBound(m_cropX.GetHigh()),
                       FixedBound(m_cropY.GetLow()));
    // The file takes precedence over kept text, and the text is copied so that the record owns its
    // own string.
    if (m_hasFile)
        record.SetFilePath(m_picturePath);
    else if (m_legacy)
        record.m_legacyText = std::make_unique<std::string>(*m_legacy);
}

// Crop changes are found by comparing values, while a new file or new verbatim text also needs its
// bit in the change mask. The answer tells the caller whether the layout has to be redone.
bool CGraphicFrame::ApplyPicturePlacement(const CFramePlacement& record, CParagraph* owner) {
    bool changed = false;
    // Comparing in fixed form leaves the decimal bounds untouched when the record brings back the
    // values it was given.
    if (m_hasFile &&
        (record.m_cropLeft != FixedBound(m_cropX.GetLow()) || record.m_cropRight != FixedBound(m_cropX.GetHigh()) ||
         record.m_cropBottom != FixedBound(m_cropY.GetLow()) || record.m_cropTop != FixedBound(m_cropY.GetHigh()))) {
        m_cropX.SetFixed(record.m_cropLeft, record.m_cropRight, 1);
        m_cropY.SetFixed(record.m_cropBottom, record.m_cropTop, 1);
        changed = true;
    }
    if (m_hasFile && (record.m_changeMask & CFramePlacement::CHANGE_FILE) && record.GetFilePath() != m_picturePath) {
        // The new name replaces every entry of the old file: the frame names one file by its path.
        const std::string path = record.GetFilePath();
        m_fileEntries.clear();
        m_flags = (m_flags & ~FRAME_TEMP_FILE_VALID) | FRAME_FILE_VALID;
        // An empty path leaves the entry list empty. The length given to the entry counts the
        // terminating null, so a path of 11 characters declares 12.
        if (!path.empty()) {
            CPropertyValue entry;
            entry.Init(PROPERTY_FILE_NAME, T_SQSTRING, static_cast<uint16_t>(path.size() + 1), 0, 0, true);
            entry.SetText(path.c_str());
            m_fileEntries.push_back(entry);
        }
        // The old reference is set aside while the new file is taken, and comes back when none can be.
        CGraphicRef previous = std::move(m_ref);
        // After the move m_ref has handle 0 but is still bound to its store, so the handle tested
        // below can only come from AttachPicture.
        previous.SetAside();
        AttachPicture(owner);
        if (m_ref.GetHandle()) {
            previous.Reset();
        } else {
            // Commit comes before the move because the slot travels with the handle; in the other
            // order m_ref would come back still marked pending.
            previous.Commit();
            m_ref = std::move(previous);
        }
        changed = true;
    }
    if (!m_hasFile && (record.m_changeMask & CFramePlacement::CHANGE_LEGACY) && record.m_legacyText) {
        m_legacy = std::make_unique<std::string>(*record.m_legacyText);
        changed = true;
    }
    return changed;
}

std::unique_ptr<CFramePlacement> CGraphicFrame::MakeAnswerRecord() const {
    auto record = std::make_unique<CFramePlacement>(
        const_cast<CGraphicFrame*>(this), m_hasFile ? CFramePlacement::KIND_PICTURE : CFramePlacement::KIND_NO_PICTURE,
        nullptr);
    FillPlacement(*record, nullptr);
    FillPicturePlacement(*record);
    return record;
}

bool CGraphicFrame::WantsPrimaryTool() const {
    return m_hasFile && (GetDisplayFlags(false) & FRAME_PICTURE_AVAILABLE);
}

// Leaves the frame's own crop alone: the ranges are shifted as copies and only the record receives
// the result. Each edge's travel is taken as a share of the frame, so 250 units in a frame 1000
// wide give 250 * 65536 / 1000 = 16384, a quarter.
bool CGraphicFrame::MoveContents(const CFrameBox& box, const CParamRect& moved, CFramePlacement& record) const {
    const int32_t width = box.m_right - box.m_left;
    const int32_t height = box.m_top - box.m_bottom;
    // Both sides are divisors below, so an empty or inverted box is refused here.
    if (!m_hasFile || width <= 0 || height <= 0)
        return false;
    CDecimalRange x(m_cropX);
    CDecimalRange y(m_cropY);
    bool moves = false;
    if (moved.left != box.m_left || moved.right != box.m_right) {
        x.Shift(FixMulDiv(moved.left - box.m_left, FIX_ONE, width),
                FixMulDiv(moved.right - box.m_right, FIX_ONE, width), 3);
        moves = true;
    }
    if (moved.bottom != box.m_bottom || moved.top != box.m_top) {
        y.Shift(FixMulDiv(moved.bottom - box.m_bottom, FIX_ONE, height),
                FixMulDiv(moved.top - box.m_top, FIX_ONE, height), 3);
        moves = true;
    }
    // Without a moved edge the record is not touched and the answer is false.
    return moves && record.SetCropRect(FixedBound(x.GetLow()), FixedBound(y.GetHigh()), FixedBound(x.GetHigh()),
                                       FixedBound(y.GetLow()));
}

int CGraphicFrame::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                                 CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_PROPERTIES: {
        auto record = std::make_unique<CFramePlacement>(
            this, m_hasFile ? CFramePlacement::KIND_PICTURE : CFramePlacement::KIND_NO_PICTURE, context.paragraph);
        FillPlacement(*record, context.paragraph);
        FillPicturePlacement(*record);
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetUnsigned(0, 1);
        request.SetPointer(1, record.get());
        request.SetPointer(7, m_hasFile ? this : nullptr);
        // The sheet borrows the record and hands it back with command 13, which deletes it.
        if (DispatchEditMessage(AppServicesOf(context.paragraph), request, true) != 0)
            record.release();
        // When the dispatch answers 0 the record was not taken over, and the unique_ptr deletes it
        // here.
        return EDIT_HANDLED;
    }
    case CMD_DECORATE: {
        CValuePair pair;
        CFramePlacement* answered = nullptr;
        // Ownership is claimed only after all these tests pass. A record meant for another target
        // goes on to the base class unclaimed.
        if (!message.GetPair(0, pair) || !(pair == CValuePair(SELECT_FRAME, 1)) || !message.GetPointer(1, answered) ||
            !answered || answered->m_target != this)
            return CFrameObject::HandleCommand(message, mode, path, style, context);
        // From here the record is deleted on every way out, including an answer that asks for
        // nothing to be applied.
        const std::unique_ptr<CFramePlacement> record(answered);
        if (!(record->m_changeMask & CFramePlacement::CHANGE_APPLY))
            return EDIT_HANDLED;
        // The placement is applied in a statement of its own and the picture part stands first in
        // the condition, so both always run. With the operands swapped, a changed placement would
        // skip the crop and the file.
        const bool placed = ApplyPlacement(*record, record->m_changeMask, context.paragraph);
        if (ApplyPicturePlacement(*record, context.paragraph) || placed) {
            InvalidateLayout(nullptr, 0, true);
            context.changed = 1;
        }
        return EDIT_HANDLED;
    }
    default:
        return CFrameObject::HandleCommand(message, mode, path, style, context);
    }
}
