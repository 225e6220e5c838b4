/*
 * Lays out the text, applies edit commands to the caret or the selection, and repaints after
 * changes. Without a selection an edit goes to the caret alone; with one it runs from the earlier
 * to the later of the two ends, m_caret and m_other. The layout handlers take a client box,
 * prepare the format state where asked and hand both to the layout manager's Format, starting from
 * the caret or from a saved position. They return early while there is no device, because the box
 * and the caret size come from it.
 */
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/saved_edit_position.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

// The caret's width is taken off the horizontal measure, as RedrawArea does with the box it is
// given. The two have to agree, or the same text would be laid out to different widths.
CBox CEditController::ClientBox(int32_t horizontalOffset) const {
    return CBox{m_device->GetOriginDepth(this), horizontalOffset,
                m_device->GetOriginX(this) - m_device->GetCaretSize(this).width};
}

void CEditController::InitialLayout(COutputDevice* device, const CSavedEditPosition* saved, CPageContext* page,
                                    bool reset) {
    // A device that is already set stays in force; the argument counts only for the first one.
    if (!m_device)
        m_device = device;
    if (!m_device)
        return;
    const int32_t offset = m_device->GetHorizontalOffset(this);
    const CBox box = ClientBox(offset);
    m_layout->SetOrigin(DevicePoint{offset, offset});
    m_layout->GetFormatState()->Invalidate(false);
    // A saved position is laid out through a local range, so the caret does not move. The caret's
    // path stands in when no top path was saved, and reset and the page start play no part on this
    // way.
    if (saved) {
        CEditRange start;
        m_layout->ResetToDocumentStart(start, saved->topPath.IsEmpty() ? saved->caretPath : saved->topPath,
                                       saved->host);
        m_layout->Format(box, &start, true, false, page, false);
        return;
    }
    if (reset)
        m_layout->ResetToDocumentStart(*m_caret, CCharString(), nullptr);
    if (page) {
        // The page's text begins at the caret.
        CCharString start;
        GetPositionText(start, m_caret.get());
        page->SetPageStart(start);
    }
    m_layout->Format(box, m_caret.get(), true, false, page, false);
}

bool CEditController::Copy(CCommandMessage& message) {
    if (!HasSelection())
        return ApplyAtCaret(message);
    // The ends are picked by order without reordering them, whereas DeleteOrApply calls
    // OrderSelectionEnds first.
    return EarlierEnd().ApplyEditThrough(LaterEnd(), message, *m_layout);
}

bool CEditController::Cut(CCommandMessage& message) {
    const bool selection = HasSelection();
    // Without a selection only an object selected at the caret can be cut.
    if (!selection && !CanCutAtCaret())
        return false;
    CCommandMessage copy(CMD_COPY, message.GetTarget());
    // What could not be copied is not deleted: it would be lost.
    if (!Copy(copy))
        return false;
    CCommandMessage erase(CMD_DELETE_RIGHT, message.GetTarget());
    if (selection)
        return DeleteOrApply(erase);
    // The object is asked before the deletion, while it is still there, because its answer decides
    // what the delete command carries and how the display is set afterwards.
    const int answer = m_caret->ObjectMessage(this, message);
    if (answer & OBJECT_GOES_WHOLE)
        erase.SetInt(5, 1);
    const bool result = DeleteOrApply(erase);
    if (answer & OBJECT_GOES_WHOLE)
        m_layout->UpdateAfterEdit(*m_caret, *m_caret, UPDATE_RANGE_LINE, 0, nullptr);
    if (answer & OBJECT_RELEASED) {
        SetDisplayState(m_displayState & ~DISPLAY_CARET_SUPPRESSED, true);
        m_flags &= ~EDIT_OBJECT_ACTIVE;
    } else if (answer & OBJECT_SHOWN_SELECTED) {
        SetDisplayState(m_displayState | DISPLAY_CARET_SUPPRESSED, false);
    }
    return result;
}

bool CEditController::DeleteOrApply(CCommandMessage& message) {
    m_refreshGoal = true;
    // With the selection dropped first, this command falls into the caret branch below.
    if (message.GetCode() == CMD_RESET_TO_END)
        DropSelection();
    if (!HasSelection())
        return ApplyAtCaret(message);
    // Once ordered, the caret is the start of the span. If the edit fails the selection is kept.
    OrderSelectionEnds();
    if (!m_caret->ApplyEditThrough(*m_other, message, *m_layout))
        return false;
    DropSelection();
    return true;
}

bool CEditController::SplitAt(CCommandMessage& message) {
    return DeleteOrApply(message);
}

bool CEditController::ApplyTag(CCommandMessage& message) {
    if (!HasSelection())
        return ApplyAtCaret(message);
    // The selection outlives the tag, unless the edit brings both ends to one position.
    const bool result = EarlierEnd().ApplyEditThrough(LaterEnd(), message, *m_layout);
    if (m_caret->SamePosition(*m_other))
        DropSelection();
    return result;
}

void CEditController::SetPageContext(int32_t left, int32_t top, int32_t right, int32_t bottom, CPageContext* page) {
    if (!m_device)
        return;
    m_layout->DrawRect(left, top, right, bottom, page);
    m_layout->GetFormatState()->SetParagraph(m_caret->GetParagraph());
    UpdateScrollBar();
}

void CEditController::RedrawArea(const CBox& box, bool refreshFonts, CPageContext* page, bool reset) {
    if (!m_device)
        return;
    CBox client = box;
    client.width -= m_device->GetCaretSize(this).width;
    if (reset)
        m_layout->ResetToDocumentStart(*m_caret, CCharString(), nullptr);
    if (refreshFonts)
        m_layout->GetFormatState()->Invalidate(false);
    m_layout->Format(client, m_caret.get(), false, false, page, false);
}

void CEditController::RefreshDisplay(CCommandMessage& message) {
    CFormatState* state = m_layout->GetFormatState();
    state->SetParagraph(m_caret->GetParagraph());
    state->Invalidate(false);
    if (!m_device)
        return;
    unsigned reason = 0;
    // A filled slot 0 asks for a repaint only. Otherwise the reason in slot 1 is tried, and a
    // missing reason or a failed Refresh leads to the full layout.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY) {
        m_device->InvalidateAll(this);
    } else if (message.GetUnsigned(1, reason) && m_layout->Refresh(static_cast<int>(reason), FixRect{})) {
        // A change for a reason (a tag's look) lays out again only the paragraphs it changed, the window's top line
        // staying where it is.
        m_device->InvalidateAll(this);
        SetDisplayState(DISPLAY_INACTIVE, true);
    } else {
        // The offset 0 goes with the origin being reset on the next line; InitialLayout likewise
        // uses one offset for both.
        const CBox box = ClientBox(0);
        m_layout->SetOrigin(DevicePoint{});
        m_layout->Format(box, m_caret.get(), false, true, nullptr, false);
        m_device->InvalidateAll(this);
        SetDisplayState(DISPLAY_INACTIVE, true);
    }
    state->SetParagraph(m_caret->GetParagraph());
}
