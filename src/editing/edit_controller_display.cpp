/*
 * Keeps what the user sees of the caret or selection in step with a display word of state bits.
 * Focus, activation and composition changes each build a new word and hand it to SetDisplayState,
 * which compares it with m_displayState and touches the device only where the visible result
 * differs. With a selection the highlight is redrawn through UpdateHighlight; without one the
 * caret is hidden, made or replaced by the composition window. Both paths can end in publishing
 * the input state at the caret or selection to the application services.
 */
#include "document/objects/input_state.h"
#include "document/objects/output_device.h"
#include "document/objects/position_mark.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "foundation/app_services.h"
#include "foundation/message_service.h"

#include <utility>

namespace {

// Whether the caret of a display word (no selection) is drawn: active or composing, unless suppressed.
bool ShowsCaret(uint16_t word) {
    return !(word & CEditController::DISPLAY_CARET_SUPPRESSED) &&
           (word & (CEditController::DISPLAY_ACTIVE | CEditController::DISPLAY_COMPOSING)) != 0;
}

bool IsShown(uint16_t word) {
    return (word & CEditController::DISPLAY_SHOWN_MASK) != 0;
}

} // namespace

// The old word must stay in m_displayState until the comparisons are done. A given range stands in
// for the selection's far end, with m_other as the fixed one.
void CEditController::SetDisplayState(uint16_t word, bool takeGoal, const CEditRange* range) {
    if (!m_device || m_noDisplay)
        return;
    // The ended bit is a one-time request: it clears the composing bit and is never stored itself.
    if (word & DISPLAY_COMPOSITION_ENDED)
        word &= ~(DISPLAY_COMPOSING | DISPLAY_COMPOSITION_ENDED);
    DevicePoint point;
    CBox box;
    if (HasSelection()) {
        if (IsShown(m_displayState) != IsShown(word)) {
            // Stored before the drawing, so that code reached from UpdateHighlight already reads
            // the new word.
            m_displayState = word;
            if (range)
                UpdateHighlight(*m_other, *m_other, *range);
            else
                UpdateHighlight(*m_caret, *m_caret, *m_other);
        }
        if ((word & DISPLAY_COMPOSING) && (GetCaretPoint(*m_other, point, box) & CPositionMark::MARK_POINT_MOVED))
            m_device->PlaceCompositionWindow(this, point);
    } else if (ShowsCaret(m_displayState) != ShowsCaret(word)) {
        // This relies on the numeric order of the shown states: those up to DISPLAY_INACTIVE have
        // no caret.
        if ((word & DISPLAY_SHOWN_MASK) <= DISPLAY_INACTIVE || (word & DISPLAY_CARET_SUPPRESSED)) {
            m_device->HideCaret(this);
        } else if (GetCaretPoint(*m_caret, point, box) & CPositionMark::MARK_POINT_MOVED) {
            if (takeGoal)
                m_goalX = point.x;
            if (word & DISPLAY_COMPOSING) {
                m_device->HideCaret(this);
                m_device->PlaceCompositionWindow(this, DevicePoint{point.x, point.y - box.height});
            } else {
                m_device->MakeCaret(this, box.height + box.depth);
                m_device->ShowCaretAt(this, CaretFoot(point, box));
            }
        }
        if ((word & DISPLAY_SHOWN_MASK) == DISPLAY_ACTIVE && m_device->IsInActiveFrame(this)) {
            CInputState input(this);
            if (m_caret->GetInputState(input, nullptr))
                ShowInputState(input);
        }
    }
    m_displayState = word;
}

// Redraws only the stretch between the old and new moving end. With fixed at 6, oldEnd at 10 and
// newEnd at 4, it draws 4 to 10 as reversed, then reads the input state from 4 to 6.
void CEditController::UpdateHighlight(const CEditRange& fixed, const CEditRange& oldEnd, const CEditRange& newEnd) {
    if (oldEnd.SamePosition(newEnd))
        return;
    const bool reversed = CEditRange::IsBefore(newEnd, oldEnd);
    m_layout->DrawRange(&fixed, reversed, reversed ? newEnd : oldEnd, reversed ? oldEnd : newEnd);
    if (m_device && !m_noDisplay && m_device->IsInActiveFrame(this)) {
        const bool backward = CEditRange::IsBefore(newEnd, fixed);
        CInputState input(this);
        if ((backward ? newEnd : fixed).GetInputState(input, backward ? &fixed : &newEnd))
            ShowInputState(input);
    }
}

void CEditController::ShowInputState(const CInputState& input) {
    if (CAppServices* app = m_layout->GetAppServices())
        app->PublishInputState(&input, false);
}

void CEditController::PublishInputState() {
    if (m_noDisplay)
        return;
    const CEditRange* first = m_caret.get();
    const CEditRange* last = HasSelection() ? m_other.get() : nullptr;
    // Only the local pointers swap, so m_caret and m_other keep their roles.
    if (last && CEditRange::IsBefore(*last, *first))
        std::swap(first, last);
    CInputState input(this);
    if (first->GetInputState(input, last))
        ShowInputState(input);
}

void CEditController::SetCompositionState(int kind) {
    uint16_t word = m_displayState;
    if (kind == 1)
        word |= DISPLAY_COMPOSING;
    else if (kind == 2)
        word |= DISPLAY_COMPOSITION_ENDED;
    SetDisplayState(word, false);
}

void CEditController::OnFocus(CDocumentHost* target, bool composing, bool sameWindow) {
    uint16_t word = composing ? DISPLAY_COMPOSING | DISPLAY_ACTIVE : DISPLAY_COMPOSITION_ENDED | DISPLAY_ACTIVE;
    // The word is built afresh, so a suppressed caret has to be carried over or focus would reveal
    // it.
    word |= m_displayState & DISPLAY_CARET_SUPPRESSED;
    if ((m_displayState & DISPLAY_SHOWN_MASK) == DISPLAY_ACTIVE)
        return;
    // While a command runs the epilogue shows the display.
    const CMessageService* messages = m_layout->GetMessageService();
    if (messages && !messages->IsBusy())
        SetDisplayState(word, false);
    if (sameWindow)
        UpdateHover(target);
}

void CEditController::OnActivate(bool keepHighlight) {
    if ((m_displayState & DISPLAY_SHOWN_MASK) == DISPLAY_ACTIVE)
        SetDisplayState((m_displayState & DISPLAY_CARET_SUPPRESSED) | (keepHighlight ? DISPLAY_INACTIVE : DISPLAY_OFF),
                        false);
    // Runs whatever the display state was: every flag but EDIT_OBJECT_ACTIVE is dropped.
    m_flags &= EDIT_OBJECT_ACTIVE;
    if (m_device)
        m_device->StopAutoScroll();
}
