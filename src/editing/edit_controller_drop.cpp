#include "document/objects/input_state.h"
#include "editing/busy_scope.h"
#include "editing/edit_controller.h"
#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/undo_record.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/doc_content.h"

#include <cstdint>

namespace {

// A copy handing its material back in argument 4, read back by the paste from there (length in argument 7).
constexpr int kIntoMessage = 3;
// What an edit reports when it reports nothing itself: the caret's line and its paragraph.
constexpr int kDefaultReport = 0x4001;
// The update kinds of the stretch a drop changed: the stretch, or everything from the drop position on.
constexpr int kUpdateStretch = 2;
constexpr int kUpdateFromDrop = 32;

int ReportOf(const CCommandMessage& message) {
    int report = kDefaultReport;
    GetMessageValue(message, 5, report);
    return report;
}

// The undo record that gives back a copy dropped into the document: the inserted stretch goes again and the
// dragged selection is selected once more.
std::unique_ptr<CUndoRecord> CopyInRecord(const CEditRange& marker, const CEditRange& drop, const CEditRange& first,
                                          const CEditRange& last) {
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_COPY_IN, std::make_unique<CEditMaterial>(),
                                                marker.GetPositionText(), drop.GetPositionText());
    record->SetOtherStretch(first.GetPositionText(), last.GetPositionText());
    record->SetExtentCount(4);
    return record;
}

} // namespace

void CEditController::SetDropRange(const CEditRange* range) {
    if (!range)
        m_dropRange.reset();
    else if (m_dropRange)
        *m_dropRange = *range;
    else
        m_dropRange = std::make_unique<CEditRange>(*range);
}

bool CEditController::Drop(CCommandMessage& message) {
    CBusyScope busy(m_layout->GetMessageService());
    if (!HasSelection())
        return false;
    int action = DROP_CANCEL;
    GetMessageValue(message, 0, action);
    // The dragged selection in document order; registered copies follow the edits below.
    const bool otherFirst = CEditRange::IsBefore(*m_other, *m_caret);
    CEditRange first(otherFirst ? *m_other : *m_caret);
    CEditRange last(otherFirst ? *m_caret : *m_other);

    std::unique_ptr<CEditRange> marker;
    bool sourceFirst = false;
    bool inserted = false;
    int report = 0;
    bool reported = false;
    if (m_dropRange && (action == DROP_MOVE || action == DROP_COPY)) {
        CCommandMessage copy(CMD_COPY, message.GetTarget());
        copy.SetInt(0, 0);
        copy.SetInt(3, kIntoMessage);
        CEditRange copyEnd(last);
        const bool copied = CEditRange(first).ApplyEditThrough(copyEnd, copy, *m_layout);
        // The message holds at most 65535 bytes: a longer material would come back cut, and a move would lose
        // the rest.
        const int length = copy.GetSlotSize(4);
        if (!copied || length <= 0 || length >= UINT16_MAX)
            return false;
        sourceFirst = CEditRange::IsAtOrBefore(first, *m_dropRange);
        marker = std::make_unique<CEditRange>(*m_dropRange);
        CCommandMessage paste(copy);
        paste.SetCode(CMD_PASTE);
        paste.SetInt(0, 0);
        paste.SetInt(5, 1);
        paste.SetInt(7, length);
        paste.SetPointer(6, marker.get());
        CParaCursor* cursor = m_dropRange->GetCursor();
        const bool moving = action == DROP_MOVE;
        if (moving)
            cursor->BeginOperation(CDocContent::OP_DRAG);
        if (m_dropRange->ApplyEdit(paste, *m_layout)) {
            report |= ReportOf(paste);
            reported = true;
        }
        if (moving)
            cursor->EndOperation(CDocContent::OP_DRAG);
        inserted = CEditRange::IsBefore(*marker, *m_dropRange);
    }

    std::unique_ptr<CUndoRecord> copyRecord;
    if (inserted && action == DROP_COPY)
        copyRecord = CopyInRecord(*marker, *m_dropRange, first, last);
    if (action == DROP_DELETE || (action == DROP_MOVE && inserted)) {
        CCommandMessage erase(CMD_DELETE_RIGHT, message.GetTarget());
        erase.SetInt(5, 1);
        CParaCursor* cursor = first.GetCursor();
        // Keys and headings of the moved paragraphs travel with them instead of being dropped.
        const bool moving = action == DROP_MOVE;
        if (moving)
            cursor->BeginOperation(CDocContent::OP_DRAG);
        CEditRange eraseEnd(last);
        const bool erased = first.ApplyEditThrough(eraseEnd, erase, *m_layout);
        if (moving)
            cursor->EndOperation(CDocContent::OP_DRAG);
        if (erased) {
            report |= ReportOf(erase);
            reported = true;
            last = first;
            if (auto* record = dynamic_cast<CUndoRecord*>(cursor->GetUndoRecord()); record && moving) {
                record->SetKind(CUndoRecord::UNDO_MOVE);
                record->SetPositions(first.GetPositionText(), last.GetPositionText());
                record->SetOtherStretch(marker->GetPositionText(), m_dropRange->GetPositionText());
                record->SetExtentCount(4);
            }
        }
    }
    if (copyRecord) {
        CParaCursor* cursor = m_dropRange->GetCursor();
        if (!cursor->BeginUndoStep(std::move(copyRecord), nullptr, nullptr)) {
            cursor->DiscardUndoStep();
            cursor->BeginUndoStep(CopyInRecord(*marker, *m_dropRange, first, last), nullptr, nullptr);
        }
    }

    const bool grown = marker && marker->Differs(*m_dropRange);
    if (reported) {
        if (!m_dropRange)
            m_layout->UpdateAfterEdit(first, last, report, kUpdateFromDrop, nullptr);
        else if (!marker)
            m_layout->UpdateAfterEdit(*m_dropRange, *m_dropRange, report, kUpdateFromDrop, nullptr);
        else if (sourceFirst)
            m_layout->UpdateAfterEdit(first, *m_dropRange, report, kUpdateStretch, nullptr);
        else
            m_layout->UpdateAfterEdit(*marker, last, report, kUpdateStretch, nullptr);
        if (grown && !m_layout->IsPositionVisible(*m_dropRange))
            m_layout->EnsureVisible(*m_dropRange, kUpdateStretch);
    }

    if (grown) {
        // The inserted material becomes the selection.
        *m_caret = *marker;
        *m_other = *m_dropRange;
        SetStateByParagraphs();
    } else if (marker) {
        SetStateByParagraphs();
    } else {
        if (m_dropRange)
            *m_caret = *m_dropRange;
        // Nothing is left between the two ends.
        DropSelection();
    }
    return true;
}

void CEditController::CopyStatusText(CCharString& text) {
    CAppServices* app = m_layout->GetAppServices();
    const CInputState* state = app ? app->GetCurrentInputState() : nullptr;
    text = state ? state->GetName() : CCharString();
}
