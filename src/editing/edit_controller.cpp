/*
 * Runs the command messages of a view against its caret and selection. ProcessMessage first lets a
 * drag in progress refuse the command or an active object take it, then hides the caret or
 * highlight if the code calls for that, dispatches, and brings the display, scroll bar and hover
 * state up to date. Dispatch hands the restore record to some handlers, which can ask for the
 * display to be applied again or change what is applied. Commands can nest, and m_hiddenForCommand
 * keeps an inner one from hiding the highlight a second time.
 */
#include "editing/edit_controller.h"

#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/saved_edit_position.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <optional>

CEditController::CEditController(CLayoutManager* layout, bool noDisplay, const CSavedEditPosition* saved, int editorId)
    : m_layout(layout), m_noDisplay(noDisplay) {
    // This comes before the ranges are placed, because they carry the editor id given here.
    m_layout->SetEditor(this, editorId);
    m_caret = std::make_unique<CEditRange>();
    CDocumentHost* host = saved ? saved->host : nullptr;
    // With nothing saved, the empty path and null host put the caret at the document's start.
    m_layout->ResetToDocumentStart(*m_caret, saved ? saved->caretPath : CCharString(), host);
    if (saved && !saved->otherPath.IsEmpty()) {
        m_other = std::make_unique<CEditRange>();
        m_layout->ResetToDocumentStart(*m_other, saved->otherPath, host);
        // A saved other end at the caret encloses nothing, so it is discarded and the state stays
        // SELECTION_NONE.
        if (m_other->Differs(*m_caret))
            SetStateByParagraphs();
        else
            m_other.reset();
    }
    m_hoverRange = std::make_unique<CEditRange>(*m_caret);
}

CEditController::~CEditController() {
    // The active object keeps a state for this view under the controller's address, which is about
    // to become invalid.
    if ((m_flags & EDIT_OBJECT_ACTIVE) && m_caret)
        m_caret->DropViewState(this);
}

namespace {

// Codes that run while a drag-and-drop is in progress: the drop itself, the mouse, painting, display options and the
// idle relayout.
bool RunsWhileDragging(int code) {
    return code == CMD_DROP || code == CMD_KEY_MOVE || code == CMD_SET_PAGE_CONTEXT ||
           code == CMD_DISPLAY_OPTIONS_CHANGED || code == CMD_UPDATE_LAYOUT;
}

// Codes that an active object does not see first. A change of the display options (Escape's repaint among them)
// reaches it: it lets go of its selection, as for any command it does not take.
bool BypassesActiveObject(int code) {
    return code == CMD_CUT || (RunsWhileDragging(code) && code != CMD_DISPLAY_OPTIONS_CHANGED);
}

// When the caret or selection is hidden around a command.
enum class HideWhen { NEVER, WITH_SELECTION, WITHOUT_SELECTION, ALWAYS };

// Codes not listed get ALWAYS, so a new command hides the caret or highlight unless it is given a
// case here.
HideWhen HideClassOf(int code) {
    switch (code) {
    case CMD_INPUT_COMPOSITION:
    case CMD_KEY_MOVE:
    case CMD_COPY:
    case CMD_GET_TEXT:
    case CMD_PROPERTIES:
    case CMD_REDRAW_RECT:
    case CMD_MODIFY_OBJECT:
    case CMD_PROPERTIES_AT_CARET:
    case CODE_MERGE_QUERY:
    case CMD_GET_CONTENTS:
    case 120:
        return HideWhen::NEVER;
    case CMD_CUT:
    case CMD_SET_PAGE_CONTEXT:
        return HideWhen::WITH_SELECTION;
    case CMD_EXTEND_SELECTION:
    case CMD_SCROLL:
    case CMD_PAGE_STEP:
        return HideWhen::WITHOUT_SELECTION;
    default:
        return HideWhen::ALWAYS;
    }
}

// Thumb tracking and extending to a document edge keep the selection shown while they run.
bool KeepsDisplay(const CCommandMessage& message) {
    int value = 0;
    if (message.GetCode() == CMD_SCROLL)
        return GetMessageValue(message, 1, value) && value == CEditController::SCROLL_THUMB_TRACK;
    if (message.GetCode() == CMD_DOCUMENT_END)
        return HasMessageBit(message, 0, CEditController::EDGE_EXTEND);
    return false;
}

} // namespace

bool CEditController::ProcessMessage(CCommandMessage& message) {
    const int code = message.GetCode();
    // Optional, so that the scope starts only for messages that defer and can be ended by hand
    // before the closing updates.
    std::optional<CBusyScope> busy;
    CMessageService* const messages = m_layout->GetMessageService();
    if (messages && code != CMD_KEY_MOVE && message.DefersMessages()) {
        // A scroll would repaint lines that the running operation holds inconsistent.
        if (code == CMD_SCROLL && messages->IsBusy())
            return false;
        busy.emplace(messages);
    }
    // The command is refused, not kept for after the drag.
    if ((m_flags & EDIT_DRAGGING) && !RunsWhileDragging(code))
        return false;
    bool refreshHover = false;
    // The forwarding call acts on the object, so it must stay last in this condition. A consumed
    // command returns here, past the dispatch and the display restore.
    if ((m_flags & EDIT_OBJECT_ACTIVE) && !BypassesActiveObject(code) && ForwardToActiveObject(message, refreshHover))
        return true;

    // The word is saved only after the object has answered, because its answer may have changed
    // DISPLAY_CARET_SUPPRESSED.
    CDisplayRestore restore{m_displayState};
    const bool hasSelection = HasSelection();
    const HideWhen hideWhen = HideClassOf(code);
    // CMD_CUT, for example, is WITH_SELECTION: a highlight is hidden around it, a bare caret is
    // left alone.
    const bool hide = hideWhen == HideWhen::ALWAYS || (hideWhen == HideWhen::WITH_SELECTION && hasSelection) ||
                      (hideWhen == HideWhen::WITHOUT_SELECTION && !hasSelection);
    if (hide && !m_hiddenForCommand && !KeepsDisplay(message)) {
        restore.pending = true;
        // A bare caret does not set m_hiddenForCommand; the flag stands for a highlight taken off
        // by the last branch.
        if (!hasSelection) {
            SetDisplayState(DISPLAY_OFF, false);
        } else if (code == CMD_SET_PAGE_CONTEXT) {
            // The page context repaints the highlight anyway.
            m_displayState &= ~DISPLAY_SHOWN_MASK;
        } else {
            SetDisplayState(DISPLAY_OFF, false);
            m_hiddenForCommand = true;
        }
    }

    // Asked before the dispatch, so that a handler changing the message cannot alter the answer.
    const bool edits = message.IsEditCommand();
    ++m_callDepth;
    const bool result = Dispatch(message, restore);
    --m_callDepth;
    // This happens even when the result is false. The tests below therefore use the local copy of
    // the code, not the message's.
    if (edits)
        message.SetCode(CMD_EDIT_DONE);

    // Pending was set by the hiding above or by a handler during the dispatch.
    if (restore.pending) {
        SetDisplayState(restore.word, m_refreshGoal);
        if ((code == CMD_NEXT_FIELD || code == CMD_PREVIOUS_FIELD) && result) {
            // The field's new content is drawn before the caret is placed in it again.
            SetDisplayState(DISPLAY_OFF, false);
            m_layout->RelayoutCaretOnly(*m_caret);
            SetDisplayState(restore.word, m_refreshGoal);
        }
        // A request for a new goal x lasts until a restore has used it, so a command that restores
        // nothing leaves it for a later one.
        m_refreshGoal = false;
        m_hiddenForCommand = false;
    }
    busy.reset();
    UpdateScrollBar();
    // Taken outside the condition, so that the mark is fetched even when a drag or an active
    // object rules out the hover update.
    const bool caretDirty = m_layout->TakeCaretDirty();
    if ((refreshHover || caretDirty) && !(m_flags & (EDIT_DRAG_ARMED | EDIT_DRAGGING | EDIT_OBJECT_ACTIVE)))
        UpdateHover(message.GetTarget());
    return result;
}

bool CEditController::ForwardToActiveObject(CCommandMessage& message, bool& refreshHover) {
    DevicePoint point;
    CBox box;
    GetCaretPoint(*m_caret, point, box);
    // The place is copied before the object acts, so the redraw is asked for there whatever the
    // message does to the caret.
    const CEditRange at(*m_caret);
    // The answer is a set of bits: 0x8100 redraws the line and consumes the command, while 0x2000
    // lets the object go, asks for a hover update and leaves the command to the normal dispatch.
    const int answer = m_caret->ObjectMessage(this, message);
    if (answer & OBJECT_REDRAW)
        m_layout->UpdateAfterEdit(at, at, UPDATE_RANGE_LINE, 0, nullptr);
    refreshHover = (answer & (OBJECT_RELEASED | OBJECT_HOVER_CHANGED)) != 0;
    // When both bits are set, letting go wins over being shown selected.
    if (answer & OBJECT_RELEASED) {
        SetDisplayState(m_displayState & ~DISPLAY_CARET_SUPPRESSED, true);
        m_flags &= ~EDIT_OBJECT_ACTIVE;
    } else if (answer & OBJECT_SHOWN_SELECTED) {
        SetDisplayState(m_displayState | DISPLAY_CARET_SUPPRESSED, false);
    }
    return (answer & OBJECT_CONSUMED) != 0;
}

bool CEditController::Dispatch(CCommandMessage& message, CDisplayRestore& restore) {
    const int code = message.GetCode();
    switch (code) {
    case 1:
    case 2:
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT:
    case CMD_PROPERTIES_AT_CARET:
    case 58:
    case 60:
    case CODE_TAG_NAME:
    case CMD_ACTIVATE_AT_POINT:
    case CMD_REMAKE_PLOT:
        return ApplyPlain(message);
    case CMD_CUT: {
        // Asked before the cut, so that the restore depends on the selection the command started
        // with, not on what is left of it.
        const bool hadSelection = HasSelection();
        const bool result = Cut(message);
        restore.pending |= hadSelection;
        return result;
    }
    case CMD_RESET_TO_END:
    case CMD_DELETE_RIGHT:
    case CODE_DELETE_TEXT_ITEM:
    case CMD_DELETE_LEFT:
        return DeleteOrApply(message);
    case CMD_INSERT_WIDE_TEXT:
    case CMD_INSERT_OBJECT:
    case CMD_PASTE:
    case CMD_SET_TEXT:
        return InsertionRoad(message);
    case CMD_UNDO:
        return UndoRoad(message);
    case CMD_INPUT_COMPOSITION: {
        int kind = 0;
        GetMessageValue(message, 0, kind);
        SetCompositionState(kind);
        return true;
    }
    case CMD_DROP:
        return DropCommand(message);
    case CODE_POP_ENVIRONMENT:
    case CODE_PUSH_ENVIRONMENT:
    case CODE_APPLY_TAG:
    case CMD_SET_MATH_MODE: {
        const bool result = ApplyTag(message);
        // The caret may now stand at another x, so the restore takes the goal for vertical moves
        // anew.
        m_refreshGoal = true;
        return result;
    }
    case CMD_FIND_REPLACE:
        return FindReplaceStep(message);
    case CMD_FIND_NEXT:
        return FindNextStep(message);
    case CMD_SPLIT:
        return SplitAt(message);
    case CMD_INSERT_EMBEDDED:
        return EmbeddedObjectRoad(message);
    case CMD_MOVE_RIGHT:
    case CMD_MOVE_LEFT:
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
    case CMD_START_OF_LINE:
    case CMD_END_OF_LINE:
    case CMD_MOVE_OBJECT_LEFT:
    case CMD_MOVE_OBJECT_RIGHT: {
        // Indexed by the distance from CMD_MOVE_RIGHT, so the entries must keep the order of the
        // command codes; distance 0 gives MOVE_RIGHT. A code added to these cases needs its entry
        // here.
        static constexpr int kinds[] = {MOVE_RIGHT,      MOVE_LEFT,     MOVE_UP,          MOVE_DOWN,
                                        MOVE_LINE_START, MOVE_LINE_END, MOVE_OBJECT_LEFT, MOVE_OBJECT_RIGHT};
        return MoveCaret(kinds[code - CMD_MOVE_RIGHT]);
    }
    case CMD_EXTEND_SELECTION: {
        int kind = 0;
        GetMessageValue(message, 0, kind);
        return ExtendSelection(kind);
    }
    case CMD_KEY_MOVE:
        // Nothing is hidden beforehand for this code, so the mouse handler's answer alone decides
        // whether the display is applied again.
        restore.pending |= HandleMouse(message);
        return true;
    case CMD_COPY:
        return Copy(message);
    case CMD_GET_TEXT:
    case CODE_MERGE_QUERY:
    case CMD_GET_CONTENTS:
        return ApplyAtCaret(message);
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return FieldRoad(message);
    case CMD_SET_PAGE_CONTEXT:
        return PageContextCommand(message);
    case CMD_REDRAW_RECT:
        return RedrawRectCommand(message);
    case CMD_DISPLAY_OPTIONS_CHANGED:
        RefreshDisplay(message);
        return true;
    case CMD_PARAGRAPH_STEP:
    case CMD_FOLLOW_LINK:
    case CMD_GOTO_HEADING:
    case CODE_ENTRY_FIND:
    case CODE_GOTO_POSITION:
        return ParagraphStepRoad(message);
    case CMD_UPDATE_LAYOUT:
        m_layout->RelayoutCaretOnly(*m_caret);
        return true;
    case CMD_SCROLL:
        return ScrollRoad(message);
    case CMD_SHOW_SELECTION:
        return ShowSelection(message, restore);
    case CMD_SELECTION_AS_OBJECT:
        return SelectionAsObject(message);
    case CMD_DOCUMENT_END:
        return DocumentEdgeRoad(message);
    case CMD_PAGE_STEP:
        return PageRoad(message);
    case CMD_SELECT_ALL:
        return SelectAllRoad();
    case CMD_BEGIN_SEARCH:
        BeginSearch(message);
        return true;
    case CMD_END_SEARCH:
        EndSearch();
        // The end of a search overrides the word saved before the command, so the caret or
        // selection is shown even if it was off until now.
        restore.pending = true;
        restore.word = DISPLAY_ACTIVE;
        m_refreshGoal = true;
        return true;
    default:
        // Both bounds of each range belong to it. A code outside these ranges and the cases above
        // does nothing here and answers false.
        if ((code >= 104 && code <= 108) || (code >= CMD_ENGINE_TEXT && code <= 143) || code == 158)
            return ApplyCompute(message);
        return false;
    }
}
