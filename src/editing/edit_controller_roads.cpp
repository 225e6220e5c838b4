/*
 * Carries out editing, selection and movement commands on two ranges the editor owns: m_caret,
 * which stays put while a selection is extended, and m_other, the end that then moves. Edits run
 * on the caret alone or, with a selection, from the caret through the other end. Afterwards
 * m_other and m_selectionState are brought into agreement with where the ends came to stand.
 * Extending commands save the display word, call StartSelectionAtCaret, compute a target and hand
 * it to ExtendToward, in that order. Most commands that depend on the horizontal goal set
 * m_refreshGoal or m_goalX on their way out.
 */
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/para_block.h"
#include "editing/range_compute.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "foundation/wait_cursor.h"
#include "storage/document_host.h"

#include <optional>

namespace {

// The slot of a properties command that tells the object it was just inserted.
constexpr int kPropertiesJustInsertedSlot = 2;

// Bit of GetCaretPoint's answer: the point is known.
constexpr uint16_t POINT_KNOWN = 0x2;

// The slot in which an object of the selector (argument 0 of CMD_INSERT_OBJECT) takes the format state; -1 for the
// objects that do without it.
int FormatStateSlot(int selector) {
    // Selector 12 gives 10, so InsertionRoad stores the format state pointer in slot 10 before the
    // edit runs; an unlisted selector leaves the message as it came.
    switch (selector) {
    case 12:
        return 10;
    case 17:
        return 2;
    case 19:
    case 21:
        return 7;
    case 20:
        return 3;
    default:
        return -1;
    }
}

} // namespace

// The display word is not touched here, so a caller with a visible highlight clears the shown bits
// first, as PageRoad does.
void CEditController::DropSelection() {
    m_other.reset();
    m_selectionState = SELECTION_NONE;
}

// Only paragraphs are compared: two ends on one position still give SELECTION_IN_PARAGRAPH, so
// callers that may end with an empty selection test for that themselves.
void CEditController::SetStateByParagraphs() {
    if (!m_other)
        m_selectionState = SELECTION_NONE;
    else
        m_selectionState =
            m_other->GetParagraph() == m_caret->GetParagraph() ? SELECTION_IN_PARAGRAPH : SELECTION_ACROSS;
}

// Selects the object only if both positions lie in one paragraph and enclose it alone. The caret
// lands on last and the other end on first; a refusal comes before anything has changed.
bool CEditController::SelectObjectBetween(const CEditRange& first, const CEditRange& last, const void* object) {
    CTexParagraphImpl* paragraph = first.GetParagraph();
    if (!object || !paragraph || paragraph != last.GetParagraph() ||
        paragraph->SingleObjectBetween(first.GetMark(), last.GetMark()) != object)
        return false;
    const uint16_t shown = m_displayState;
    // The shown bits go off while the ends still have their old positions, and the saved word
    // returns once both have moved.
    SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
    *m_caret = last;
    if (m_other)
        *m_other = first;
    else
        m_other = std::make_unique<CEditRange>(first);
    SetStateByParagraphs();
    SetDisplayState(shown, true);
    return true;
}

// A true result tells the caller that this command made the other end, which ExtendToward needs to
// know to take it back. The selection state is left alone until MoveOtherEnd finds the ends apart.
bool CEditController::StartSelectionAtCaret() {
    if (HasSelection())
        return false;
    SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
    m_other = std::make_unique<CEditRange>(*m_caret);
    return true;
}

// Needs m_other to exist. False means the target is where the other end already stands and nothing
// was changed.
bool CEditController::MoveOtherEnd(CEditRange& target) {
    if (!target.Differs(*m_other))
        return false;
    DevicePoint point;
    CBox box;
    // An unknown point leaves the former goal column in force.
    if (GetCaretPoint(target, point, box) & POINT_KNOWN)
        m_goalX = point.x;
    // The highlight update needs both the old other end and the target, so it must precede the
    // assignment that overwrites the old one.
    UpdateHighlight(*m_caret, *m_other, target);
    m_displayState = static_cast<uint16_t>((m_displayState & ~DISPLAY_SHOWN_MASK) | DISPLAY_ACTIVE);
    *m_other = target;
    if (m_other->Differs(*m_caret)) {
        SetStateByParagraphs();
        return true;
    }
    // The selection has shrunk back onto the caret: the caret is shown again and the other end
    // goes. The answer is still true, because the end did move.
    m_displayState &= static_cast<uint16_t>(~DISPLAY_SHOWN_MASK);
    m_selectionState = SELECTION_NONE;
    SetDisplayState(DISPLAY_ACTIVE, true);
    m_other.reset();
    return true;
}

// Only a selection begun by this same command is taken back; an older one stays when its end could
// not move. wordBefore must be the display word from before StartSelectionAtCaret cleared the
// shown bits.
void CEditController::ExtendToward(CEditRange& target, bool started, uint16_t wordBefore) {
    if (!MoveOtherEnd(target) && started) {
        // Nothing came to be selected: the caret shows again where it was.
        DropSelection();
        SetDisplayState(wordBefore, false);
    }
}

// Both ends must exist. When they coincide this gives the caret and LaterEnd gives the other end,
// so the two calls never return the same range.
CEditRange& CEditController::EarlierEnd() const {
    return CEditRange::IsAtOrBefore(*m_caret, *m_other) ? *m_caret : *m_other;
}

CEditRange& CEditController::LaterEnd() const {
    return CEditRange::IsAtOrBefore(*m_caret, *m_other) ? *m_other : *m_caret;
}

bool CEditController::ApplyAtCaret(CCommandMessage& message) {
    return m_caret->ApplyEdit(message, *m_layout);
}

// The ends are passed in the order they stand, without sorting, and the selection survives unless
// the edit brought them together.
bool CEditController::ApplyPlain(CCommandMessage& message) {
    if (!HasSelection())
        return ApplyAtCaret(message);
    const bool result = m_caret->ApplyEditThrough(*m_other, message, *m_layout);
    // A nested command leaves the selection to the command that sent it.
    if (m_callDepth <= 1 && m_caret->SamePosition(*m_other))
        DropSelection();
    return result;
}

// With the ends ordered, the caret is the start. Success makes the later end the new caret, so it
// stands after the replaced stretch; failure keeps the selection, though its ends may have been
// exchanged.
bool CEditController::ApplyReplacing(CCommandMessage& message) {
    if (!HasSelection())
        return ApplyAtCaret(message);
    OrderSelectionEnds();
    const bool result = m_caret->ApplyEditThrough(*m_other, message, *m_layout);
    if (result) {
        m_caret = std::move(m_other);
        m_selectionState = SELECTION_NONE;
    }
    return result;
}

bool CEditController::ApplyCompute(CCommandMessage& message) {
    bool result = false;
    if (!HasSelection()) {
        result = ApplyAtCaret(message);
    } else {
        result = m_caret->ApplyEditThrough(*m_other, message, *m_layout);
        if (m_caret->SamePosition(*m_other))
            DropSelection();
    }
    // The slot is read after the edit, so a value the edit itself puts there counts.
    unsigned opensSheet = 0;
    if (result && message.GetUnsigned(PLOT_SHEET_SLOT, opensSheet) && opensSheet)
        OpenInsertedPlotSheet(message);
    return result;
}

void CEditController::OpenInsertedPlotSheet(const CCommandMessage& message) {
    // The plot frame stands just before the caret; selected alone, it is asked for its properties as a double click
    // asks, and told that it was just inserted.
    CEditRange before(*m_caret);
    if (!before.StepBack(m_layout->GetFormatState()))
        return;
    const CDocObject* frame = m_caret->GetParagraph()->SingleObjectBetween(before.GetMark(), m_caret->GetMark());
    // The kind is tested before SelectObjectBetween, since that call changes the selection;
    // another kind of object leaves the caret as it is.
    if (!frame || frame->GetKind() != GEOSPACE || !SelectObjectBetween(before, *m_caret, frame))
        return;
    CCommandMessage properties(CMD_PROPERTIES, message.GetTarget());
    properties.SetUnsigned(kPropertiesJustInsertedSlot, 1);
    ApplyPlain(properties);
}

// Inserts objects, pastes and sets text. A selection is replaced and the caret ends after the new
// material, unless a paste asked for the start marker, which then becomes the caret.
bool CEditController::InsertionRoad(CCommandMessage& message) {
    const int code = message.GetCode();
    CValuePair selector;
    if (code == CMD_INSERT_OBJECT && message.GetPair(0, selector)) {
        const int slot = FormatStateSlot(selector.m_first);
        if (slot >= 0)
            message.SetPointer(slot, m_layout->GetFormatState());
    }
    if (code == CMD_PASTE && IsPlotFrameSelected())
        return PasteOntoPlotFrame(message);
    bool wantsMarker = false;
    bool wait = code == CMD_SET_TEXT;
    if (code == CMD_PASTE) {
        int pasteKind = 0;
        GetMessageValue(message, 3, pasteKind);
        wait = pasteKind == 0;
        // A filled slot 6 is only a request for the marker. It is emptied so that the edit finds
        // either nothing there or the marker's own pointer.
        wantsMarker = message.GetSlotType(6) != CCommandMessage::SLOT_EMPTY;
        message.ClearSlot(6);
    }
    // The optional lets the wait cursor start on some paths only and still last until the return.
    std::optional<CWaitCursor> waitCursor;
    if (wait)
        waitCursor.emplace(m_layout->GetAppServices());
    // Ordering comes before the marker is copied from the caret; otherwise the marker could start
    // at the selection's later end.
    if (HasSelection())
        OrderSelectionEnds();
    // The start marker follows the edit like any range and stands before the inserted material afterwards.
    std::unique_ptr<CEditRange> marker;
    if (wantsMarker) {
        marker = std::make_unique<CEditRange>(*m_caret);
        message.SetInt(5, 1);
        message.SetPointer(6, marker.get());
    }
    bool result = false;
    if (HasSelection()) {
        result = m_caret->ApplyEditThrough(*m_other, message, *m_layout);
        if (result) {
            m_caret = std::move(m_other);
            m_selectionState = SELECTION_NONE;
        }
    } else {
        result = ApplyAtCaret(message);
    }
    // The marker is taken as the caret only if the edit left its pointer in the slot. The slot is
    // emptied either way, because the range it points to belongs to this function.
    if (marker) {
        CEditRange* back = nullptr;
        message.GetPointer(6, back);
        message.ClearSlot(6);
        if (back == marker.get()) {
            m_layout->UpdateAfterEdit(*marker, *m_caret, UPDATE_FROM_MARKER, 0, nullptr);
            m_caret = std::move(marker);
        }
    }
    m_refreshGoal = true;
    return result;
}

// Undo works on two ranges, so a missing other end is made at the caret. It receives the owning
// pointer itself and may empty it, hence the null test afterwards.
bool CEditController::UndoRoad(CCommandMessage& /*message*/) {
    if (!HasSelection()) {
        m_selectionState = SELECTION_IN_PARAGRAPH;
        m_other = std::make_unique<CEditRange>(*m_caret);
    }
    const bool result = m_caret->Undo(m_other, *m_layout);
    if (m_other && m_other->Differs(*m_caret))
        SetStateByParagraphs();
    else
        m_selectionState = SELECTION_NONE;
    return result;
}

// Without a name the object is placed by the caret's point, lent to the message in slot 3.
bool CEditController::EmbeddedObjectRoad(CCommandMessage& message) {
    CCharString name;
    const bool named = message.GetString(1, name) && !name.IsEmpty();
    DevicePoint point;
    if (!named) {
        CBox box;
        GetCaretPoint(*m_caret, point, box);
        message.SetPointer(3, &point);
    }
    const bool result =
        HasSelection() ? m_caret->ApplyEditThrough(*m_other, message, *m_layout) : ApplyAtCaret(message);
    // The slot holds the address of a local variable, which must not outlive this call.
    if (!named)
        message.ClearSlot(3);
    if (!result && named && (m_flags & EDIT_OBJECT_ACTIVE)) {
        // The active object lets go before the object is placed after it.
        CCommandMessage right(CMD_MOVE_RIGHT, message.GetTarget());
        m_caret->ObjectMessage(this, right);
        DropSelection();
    }
    return result;
}

bool CEditController::FieldRoad(CCommandMessage& message) {
    m_refreshGoal = true;
    const CDocumentHost* host = message.GetTarget();
    if (!host || !host->IsReadOnly())
        return ApplyReplacing(message);
    // A form is filled in by moving from field to field: the next field's content becomes the selection.
    const bool madeOther = !m_other;
    if (madeOther)
        m_other = std::make_unique<CEditRange>(*m_caret);
    const CEditRange caretBefore(*m_caret);
    const CEditRange otherBefore(*m_other);
    // The arguments with which the fields select their content for filling in.
    message.SetUnsigned(1, 15);
    message.SetUnsigned(2, 15);
    message.SetUnsigned(3, 0x8000);
    const bool result = m_caret->ApplyEditThrough(*m_other, message, *m_layout);
    if (result) {
        if (m_caret->SamePosition(*m_other))
            DropSelection();
        else
            SetStateByParagraphs();
    } else {
        *m_caret = caretBefore;
        if (madeOther)
            m_other.reset();
        else
            *m_other = otherBefore;
    }
    return result;
}

// The selection goes even if the step then fails. The device is tested after the edit, so the
// caret may have moved although the answer is false.
bool CEditController::ParagraphStepRoad(CCommandMessage& message) {
    DropSelection();
    if (!ApplyAtCaret(message) || !m_device || m_device->GetOriginDepth(this) == 0)
        return false;
    m_layout->EnsureVisible(*m_caret, m_painted ? CParaBlock::REBUILD_SHOW : CParaBlock::REBUILD_ALWAYS);
    m_refreshGoal = true;
    return true;
}

// Hiding clears only the state and keeps m_other, so a later show can work out the selection again
// from the two ends.
bool CEditController::ShowSelection(CCommandMessage& message, CDisplayRestore& restore) {
    int show = 0;
    GetMessageValue(message, 0, show);
    if (show) {
        const bool caretShown =
            (m_displayState & DISPLAY_SHOWN_MASK) == DISPLAY_ACTIVE && !(m_displayState & DISPLAY_CARET_SUPPRESSED);
        if (!HasSelection() && caretShown)
            SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
        if (m_other && m_other->Differs(*m_caret))
            SetStateByParagraphs();
        else
            m_selectionState = SELECTION_NONE;
        m_layout->EnsureVisible(*m_caret, CParaBlock::REBUILD_MAKE_FIRST);
        SetDisplayState(DISPLAY_INACTIVE, false);
    } else {
        SetDisplayState(DISPLAY_OFF, false);
        m_selectionState = SELECTION_NONE;
    }
    // Both branches have chosen the display word themselves, so the pending restore is called off.
    restore.pending = false;
    m_hiddenForCommand = false;
    m_refreshGoal = false;
    return true;
}

// Unlike ApplyReplacing, both ends stay after success.
bool CEditController::SelectionAsObject(CCommandMessage& message) {
    if (!HasSelection())
        return false;
    OrderSelectionEnds();
    return m_caret->ApplyEditThrough(*m_other, message, *m_layout);
}

bool CEditController::DocumentEdgeRoad(CCommandMessage& message) {
    unsigned value = 0;
    GetMessageValue(message, 0, value);
    // The argument joins an edge with the EDGE_EXTEND bit; the bit alone leaves 0 and is refused
    // before anything moves.
    const unsigned edge = value & ~EDGE_EXTEND;
    if (edge == 0)
        return false;
    const CWaitCursor wait(m_layout->GetAppServices());
    m_refreshGoal = true;
    const bool atStart = edge == EDGE_START;
    const int kind = atStart ? CParaBlock::REBUILD_MAKE_FIRST : CParaBlock::REBUILD_SHOW;
    if (!(value & EDGE_EXTEND)) {
        DropSelection();
        m_caret->MoveToDocumentEdge(atStart);
        m_layout->EnsureVisible(*m_caret, kind);
        return true;
    }
    const uint16_t wordBefore = m_displayState;
    const bool started = StartSelectionAtCaret();
    CEditRange moved(*m_caret);
    moved.MoveToDocumentEdge(atStart);
    // The edge is laid out before ExtendToward asks for its point and updates the highlight.
    m_layout->EnsureVisible(moved, kind);
    ExtendToward(moved, started, wordBefore);
    return true;
}

bool CEditController::PageRoad(CCommandMessage& message) {
    int direction = 0;
    int extend = 0;
    GetMessageValue(message, 0, direction);
    GetMessageValue(message, 1, extend);
    // Direction 0 gives SCROLL_PAGE_BACK itself, 1 the code after it.
    const int scrollCode = direction + CLayoutManager::SCROLL_PAGE_BACK;
    if (!extend) {
        if (HasSelection())
            SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
        DropSelection();
        m_layout->Scroll(CLayoutManager::BAR_VERTICAL, scrollCode, 0);
        m_layout->SetRangeToFirstLine(*m_caret);
        m_goalX = 0;
        m_refreshGoal = true;
        return true;
    }
    const uint16_t wordBefore = m_displayState;
    const bool started = StartSelectionAtCaret();
    m_layout->Scroll(CLayoutManager::BAR_VERTICAL, scrollCode, 0);
    // The copy is placed after the scroll, so it lands on the first line of the new page.
    CEditRange moved(*m_other);
    m_layout->SetRangeToFirstLine(moved);
    m_layout->MoveCaretToLineEdge(true, moved);
    ExtendToward(moved, started, wordBefore);
    return true;
}

// The caret takes the start and the other end the end. In a document with a single position they
// coincide, and no selection is left.
bool CEditController::SelectAllRoad() {
    if (!m_other)
        m_other = std::make_unique<CEditRange>(*m_caret);
    // Both moves run before their results are joined, so a failed first one does not skip the
    // second.
    const bool atStart = m_caret->MoveToDocumentEdge(true);
    const bool atEnd = m_other->MoveToDocumentEdge(false);
    if (!m_other->Differs(*m_caret)) {
        DropSelection();
        return false;
    }
    SetStateByParagraphs();
    return atStart && atEnd;
}

bool CEditController::DropCommand(CCommandMessage& message) {
    if (m_device && m_device->IsMarkShown())
        m_device->HideMark(this);
    const bool result = Drop(message);
    // The drop range is spent whether or not the drop succeeded.
    m_dropRange.reset();
    return result;
}

bool CEditController::PageContextCommand(CCommandMessage& message) {
    int rect[4] = {};
    for (int n = 0; n < 4; ++n)
        GetMessageValue(message, n + 1, rect[n]);
    CPageContext* page = nullptr;
    message.GetPointer(5, page);
    // The drop mark is inverted on the screen: painting under it must not leave it half drawn.
    const bool markShown = m_device && m_device->IsMarkShown();
    if (markShown)
        m_device->SetMarkCount(0);
    SetPageContext(rect[0], rect[1], rect[2], rect[3], page);
    if (markShown)
        m_device->RestoreMark(this);
    m_flags &= ~EDIT_NOT_SET_UP;
    return true;
}

bool CEditController::RedrawRectCommand(CCommandMessage& message) {
    int width = 0;
    int height = 0;
    GetMessageValue(message, 1, width);
    GetMessageValue(message, 2, height);
    const CWaitCursor wait(m_layout->GetAppServices());
    // The box takes height, depth, width: 600 wide and 400 high becomes {400, 0, 600}.
    RedrawArea(CBox{height, 0, width}, false, nullptr, false);
    return true;
}
