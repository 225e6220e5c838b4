/*
 * Turns mouse messages into caret moves, selections, drag-and-drop, cursor shapes and status
 * hints. HandleMouse gathers one event in a CMouseEvent, offers it to the active object, and lets
 * TrackPointer scroll and find the position under the pointer, m_hoverRange. Unless something took
 * the event, RunMouseEvent then acts on its kind. These steps largely record what is wanted, and
 * FinishMouseEvent carries it out in a fixed order. What must last between events, such as held
 * buttons and a running drag, lives in m_flags, and answers go back in the message's slots.
 * UpdateHover asks the same questions without a mouse message.
 */
#include "document/objects/input_state.h"
#include "document/objects/output_device.h"
#include "document/objects/position_mark.h"
#include "editing/busy_scope.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/editing_options.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/mouse_event_word.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/status_text.h"
#include "foundation/value_pair.h"

namespace {

// The event kinds the handler tells apart: the event word's low 12 bits (Shift kept for presses).
enum : unsigned {
    // The values are sums: 0x100 left, 0x200 right, 0x1000 Shift, 0x10 drag, and 1, 2, 4 or 8 for
    // move, press, release or double click. A right drag's release is 0x200 + 0x10 + 4 = 0x214.
    KIND_LEFT_PRESS = 0x102,
    KIND_SHIFT_PRESS = 0x1102,
    KIND_LEFT_MOVE = 0x101,
    KIND_LEFT_DRAG = 0x111,
    KIND_RIGHT_MOVE = 0x201,
    KIND_RIGHT_DRAG = 0x211,
    KIND_LEFT_RELEASE = 0x104,
    KIND_LEFT_DRAG_RELEASE = 0x114,
    KIND_DOUBLE_CLICK = 0x108,
    KIND_RIGHT_PRESS = 0x202,
    KIND_RIGHT_RELEASE = 0x204,
    KIND_RIGHT_DRAG_RELEASE = 0x214,
};

// Answers of the mouse message: argument 4 and the answer bits of the paragraphs' pointer operations.
enum : unsigned {
    // The timer and context menu values equal their POINTER_ counterparts, but "taken" is 4 here
    // and 0x8000 there, so a paragraph's answer cannot be copied into slot 4 as it is.
    ANSWER_START_TIMER = 2,
    ANSWER_TAKEN_BY_OBJECT = 4,
    ANSWER_CONTEXT_MENU = 0x200000,
};
enum : int {
    POINTER_SET_SHAPE = 0x1,
    POINTER_START_TIMER = 0x2,
    POINTER_PROPERTIES = 0x80,
    POINTER_REDRAW = 0x100,
    POINTER_CONTEXT_MENU = 0x200000,
    POINTER_OBJECT_CHANGED = 0x20000,
    POINTER_HINT = 0x10000,
    POINTER_TAKEN = 0x8000,
    // A frame built its on-screen controls, or removed them.
    POINTER_ITEMS_MADE = 0x1000,
    POINTER_ITEMS_GONE = 0x2000,
};

// The slot of the mouse message that carries the mouse point itself past the objects' position points.
constexpr int kSlotMouse = 10;

// Cursor shapes of the device: moving and copying drags, the right-button drag that asks, the pointer over text.
enum : int { SHAPE_DRAG_MOVE = 4, SHAPE_DRAG_COPY = 5, SHAPE_DRAG_MENU = 13, SHAPE_PROBE = 14 };

// Where the pointer lies against the visible area: vertical part above or below, horizontal part left or right.
enum : int { ZONE_LEFT = 1, ZONE_RIGHT = 2, ZONE_ABOVE = 3, ZONE_BELOW = 6, ZONE_HORIZONTAL = 3 };

// What UpdateAfterEdit redraws of the active object: its line.
constexpr int kUpdateRangeLine = 2;

// CompareSpan's answer for a position inside the span, and the bits with which an object refuses a move there.
constexpr int kInsideSpan = 0x40;
constexpr int kRefusesMove = 0x02 | 0x10;

} // namespace

// The mouse handler's state for one event.
struct CEditController::CMouseEvent {
    // The visible area in view coordinates: the view point of a block point is the block point moved by the device's
    // secondary point (the block's y runs downward from 0 at the window's top, so the area lies below that point).
    struct CViewArea {
        // The top left corner. View y grows upward, so the bottom edge is at origin.y - height.
        DevicePoint origin;
        int32_t width = 0;
        int32_t height = 0;

        // The zone is the sum of a vertical part (0, 3 or 6) and a horizontal part (0, 1 or 2).
        // For an origin of (0, 0) and an area of 400 by 300, the point (410, -320) gives 6 + 2 =
        // 8. Callers split it again: 8 % 3 = 2 is right, 8 - 2 = 6 is below. Points on the border
        // count as inside.
        int ZoneOf(DevicePoint point) const {
            int zone = 0;
            if (point.y > origin.y)
                zone = ZONE_ABOVE;
            else if (point.y < origin.y - height)
                zone = ZONE_BELOW;
            if (point.x < origin.x)
                zone += ZONE_LEFT;
            else if (point.x > origin.x + width)
                zone += ZONE_RIGHT;
            return zone;
        }
        // Inside the area the resulting y runs from 0 at the top to -height at the bottom: with
        // origin.y 500, a point at 480 becomes -20.
        DevicePoint ToBlock(DevicePoint point) const { return {point.x - origin.x, point.y - origin.y}; }
    };

    // The caret is copied here, before any step can move it, so the extent still names the old
    // place at the end.
    CMouseEvent(CCommandMessage& given, const CEditRange& caret) : message(given), objectExtent(caret) {}

    CCommandMessage& message;
    // The event word as given, with the tracked buttons and the drag added from m_flags.
    unsigned word = 0;
    unsigned kind = 0;
    DevicePoint point;
    bool readOnly = false;
    CEditingOptions options;
    CViewArea area;
    int zone = 0;
    // The cursor shape to show at the end: the one in force unless the event chooses another.
    int shape = 0;
    // The paragraphs' answers, gathered.
    int answer = 0;
    // Set when an object has used the event. RunMouseEvent is then skipped, but FinishMouseEvent
    // still runs.
    bool taken = false;
    // The caret goes to the hover position at the end; the selection was dropped; the display was hidden.
    bool caretFollows = false;
    bool selectionDropped = false;
    // Set by the first HideForMouse, so that the display is hidden once per event and
    // FinishMouseEvent knows to restore it.
    bool hidden = false;
    // The drop menu was offered: its drop position waits for the entry chosen (a CMD_DROP).
    bool dropMenuOffered = false;
    // The display state on entry, to which FinishMouseEvent returns after hiding.
    uint16_t startWord = 0;
    // The active object's extent before the event, redrawn at the end when the object asks for it.
    const CEditRange objectExtent;
    bool redrawObject = false;
};

// Returns false on every path; what the caller needs to know is in the message's slots.
bool CEditController::HandleMouse(CCommandMessage& message) {
    unsigned given = 0;
    GetMessageValue(message, 3, given);
    if ((m_flags & EDIT_NOT_SET_UP) || !m_device)
        return false;
    // Events are swallowed until one arrives with no button held. That one clears every flag but
    // the active object's, the ignoring included, and is swallowed too.
    if (m_flags & EDIT_IGNORE_MOUSE) {
        if (!(given & EVENT_BUTTONS))
            m_flags &= EDIT_OBJECT_ACTIVE;
        return false;
    }
    CMouseEvent event(message, *m_caret);
    event.word = given;
    // A button whose press was tracked counts as held even if the given word lacks it. A bare move
    // so becomes KIND_LEFT_MOVE, and with EDIT_BUTTON_DRAG also set it becomes KIND_LEFT_DRAG.
    if (m_flags & EDIT_TRACK_LEFT)
        event.word |= EVENT_LEFT;
    if (m_flags & EDIT_TRACK_RIGHT)
        event.word |= EVENT_RIGHT;
    if (m_flags & EDIT_BUTTON_DRAG)
        event.word |= EVENT_DRAG;
    if (given & EVENT_RELEASE) {
        // The given word is tested, not event.word: the tracked buttons were just merged into that
        // one, so releasing one button would pass on the strength of the other.
        const bool tracked = ((given & EVENT_LEFT) && (m_flags & EDIT_TRACK_LEFT)) ||
                             ((given & EVENT_RIGHT) && (m_flags & EDIT_TRACK_RIGHT));
        if (!tracked)
            return false;
    }
    // The merged word goes back into the message, so that paragraphs and objects see the same
    // buttons as this handler.
    message.SetUnsigned(3, event.word);
    message.SetPointer(5, m_layout->GetFormatState());
    // The call hands back the shape in force, which is put back at the end unless a step chooses
    // another.
    event.shape = m_device->SetCursorShape(this, SHAPE_PROBE);
    int readOnly = 0;
    GetMessageValue(message, 8, readOnly);
    event.readOnly = readOnly != 0;
    // Emptied so that a hint read from slot 9 at the end belongs to this event.
    message.SetString(9, CCharString());
    // Shift lies above the low 12 bits, so it does not tell moves and releases apart. A press is
    // masked again with it: 0x1102 first gives 0x102, a left press, and then 0x1102, a Shift
    // press.
    event.kind = event.word & 0xfff;
    if (event.kind == KIND_LEFT_PRESS || event.kind == KIND_RIGHT_PRESS)
        event.kind = event.word & 0x1fff;
    GetMessageValue(message, 1, event.point.x);
    GetMessageValue(message, 2, event.point.y);
    message.SetPair(kSlotMouse, CValuePair(event.point.x, event.point.y));
    event.options = EditingOptions();
    event.area = {m_device->GetSecondaryPoint(this), m_layout->GetLastBox().width, m_layout->GetLastBox().height};
    event.startWord = m_displayState;

    if (!m_hoverRange)
        m_hoverRange = std::make_unique<CEditRange>(*m_caret);
    // Without a selection m_other is made to stand at the caret, since the steps below pass or
    // dereference it. FinishMouseEvent removes it again.
    if (!HasSelection())
        PutOtherAtCaret();
    // A read-only document runs no drag-and-drop.
    if (event.readOnly)
        m_flags &= ~(EDIT_DRAGGING | EDIT_DRAG_COPIES);

    // This comes before the hit test, so an active object gets the event even when the pointer is
    // outside the visible area.
    if ((m_flags & EDIT_OBJECT_ACTIVE) && m_hoverRange)
        OfferToActiveObject(event);
    TrackPointer(event);
    if (!event.taken)
        RunMouseEvent(event);
    FinishMouseEvent(event);
    return false;
}

// Leaves m_hoverRange at the position under the pointer, or empty when the pointer is still
// outside after scrolling. The steps that follow must therefore test it before use.
void CEditController::TrackPointer(CMouseEvent& event) {
    event.zone = event.area.ZoneOf(event.point);
    // The first move of a drag scrolls like the ones after it: the moving end goes to the document's edge only
    // when the view could not scroll.
    const bool dragging = event.kind == KIND_SHIFT_PRESS || event.kind == KIND_LEFT_MOVE ||
                          event.kind == KIND_LEFT_DRAG || event.kind == KIND_RIGHT_MOVE ||
                          event.kind == KIND_RIGHT_DRAG;
    if (dragging && event.zone) {
        // The drop mark belongs to the view before the scroll; FollowWithDropMark shows it again
        // at the new place.
        if (m_device->IsMarkShown())
            m_device->HideMark(this);
        // One line or step per event: the view's timer repeats the move while the pointer stays outside.
        const int vertical = event.zone - event.zone % ZONE_ABOVE;
        // A scroll that worked takes its part out of the zone. From 7 (below and left) a scroll
        // down leaves 1, and a scroll to the left then leaves 0, so the hit test goes ahead. What
        // remains tells FollowWithMovingEnd to go to an edge instead.
        if (vertical && m_layout->Scroll(CLayoutManager::BAR_VERTICAL,
                                         vertical == ZONE_ABOVE ? CLayoutManager::SCROLL_LINE_BACK
                                                                : CLayoutManager::SCROLL_LINE_FORWARD,
                                         0))
            event.zone -= vertical;
        const int horizontal = event.zone % ZONE_ABOVE;
        if (horizontal && event.options.horizontalAutoScroll && m_layout->Scroll(0, horizontal == ZONE_LEFT ? 0 : 1, 0))
            event.zone -= horizontal;
    }
    if (event.zone) {
        m_hoverRange.reset();
        return;
    }
    if (!m_layout->HitTest(*m_hoverRange, event.area.ToBlock(event.point))) {
        if (!HasSelection())
            PutOtherAtCaret();
        return;
    }
    // Equality, not a bit test: no button and no drag may be part of the kind.
    const bool plainMove = event.kind == EVENT_MOVE;
    const bool cancelled = (event.word & EVENT_CANCEL) != 0;
    const bool menu = (event.answer & POINTER_CONTEXT_MENU) && event.options.contextMenu;
    // The object stays active through plain moves, a right press, a cancelled event and a context
    // menu it asked for. Other events it did not take end its activity.
    if ((m_flags & EDIT_OBJECT_ACTIVE) && !event.taken && !plainMove && event.kind != KIND_RIGHT_PRESS && !cancelled &&
        !menu) {
        // The pointer went elsewhere: the object lets go and the caret follows the pointer.
        CCommandMessage none(0, event.message.GetTarget());
        const int answer = m_caret->ObjectMessage(this, none);
        event.answer |= answer;
        event.redrawObject |= (answer & POINTER_OBJECT_CHANGED) != 0;
        m_flags &= ~EDIT_OBJECT_ACTIVE;
        event.caretFollows = true;
        DropSelectionForMouse(event);
    }
    DevicePoint point;
    CBox box;
    // Slots 1 and 2 now hold the position's own point instead of the mouse's. Code that needs the
    // mouse reads slot 10 or event.point.
    if (GetCaretPoint(*m_hoverRange, point, box) & CPositionMark::MARK_POINT_MOVED) {
        event.message.SetInt(1, point.x);
        event.message.SetInt(2, point.y);
    }
    // A frame that accepts the press ends the tracking here; otherwise the pointer action below
    // could reach it a second time for the same event.
    if (!(m_flags & EDIT_OBJECT_ACTIVE) && !event.taken && event.kind == KIND_LEFT_PRESS && OfferPressToFrame(event))
        return;
    // While something is selected or dragged, paragraphs hear only of plain moves and cancelled
    // events, so that they do not react in the middle of a gesture.
    const bool idle = !HasSelection() && !(m_flags & (EDIT_DRAG_SELECTING | EDIT_DRAGGING | EDIT_OBJECT_ACTIVE));
    if (plainMove || cancelled || idle) {
        int result = 0;
        const int answer =
            m_hoverRange->PointerAction(m_caret.get(), m_caret.get(), m_other.get(), event.message, result);
        event.answer |= answer;
        event.redrawObject |= (answer & POINTER_REDRAW) != 0;
        if (answer & POINTER_SET_SHAPE)
            GetMessageValue(event.message, 6, event.shape);
        // A negative answer claims the event, and RunMouseEvent is skipped.
        if (answer < 0)
            event.taken = true;
    }
}

// The answer is a set of independent bits, each handled in turn, so one answer may ask for a
// redraw, a shape and a timer together.
void CEditController::OfferToActiveObject(CMouseEvent& event) {
    // The active object stands beside the caret, wherever the mouse is.
    DevicePoint at;
    CBox box;
    GetCaretPoint(*m_caret, at, box);
    // Without a selection m_other merely repeats the caret, so the object is told that there is no
    // other end.
    const CEditRange* start = HasSelection() ? m_other.get() : nullptr;
    int result = 0;
    const int answer = m_caret->PointerMessage(m_caret.get(), m_caret.get(), start, event.message, result);
    event.answer |= answer;
    if (answer & POINTER_PROPERTIES) {
        CCommandMessage properties(CMD_PROPERTIES, event.message.GetTarget());
        m_caret->ApplyEdit(properties, *m_layout);
        event.taken = true;
    }
    // The display is hidden at once, but the redraw waits for FinishMouseEvent, after the other
    // changes.
    if (answer & POINTER_REDRAW) {
        HideForMouse(event);
        event.redrawObject = true;
    }
    // Slot 4 holds a single answer, so the last write wins: the context menu over "taken", and
    // "taken" over the timer.
    if (answer & POINTER_START_TIMER)
        event.message.SetUnsigned(4, ANSWER_START_TIMER);
    if (answer & POINTER_TAKEN) {
        event.message.SetUnsigned(4, ANSWER_TAKEN_BY_OBJECT);
        event.taken = true;
        // The release that ends what the object took comes back to it.
        const unsigned track = (event.word & EVENT_LEFT) ? EDIT_TRACK_LEFT : EDIT_TRACK_RIGHT;
        // Without the track flag HandleMouse would turn the matching release away as untracked.
        if (event.word & EVENT_PRESS)
            m_flags |= track;
        else if (event.word & EVENT_RELEASE)
            m_flags &= ~track;
    }
    // With its controls gone the object is no longer active, unless it took this very event.
    if ((answer & POINTER_ITEMS_GONE) && !(answer & POINTER_TAKEN))
        m_flags &= ~EDIT_OBJECT_ACTIVE;
    if (answer & POINTER_SET_SHAPE)
        GetMessageValue(event.message, 6, event.shape);
    if ((answer & POINTER_CONTEXT_MENU) && event.options.contextMenu)
        event.message.SetUnsigned(4, ANSWER_CONTEXT_MENU);
}

// Both bits are required. If the paragraph answers with only one of them, nothing is changed here
// and the press goes on to the usual handling.
bool CEditController::OfferPressToFrame(CMouseEvent& event) {
    int result = 0;
    const int answer = m_hoverRange->PointerAction(m_caret.get(), m_caret.get(), m_other.get(), event.message, result);
    if ((answer & (POINTER_TAKEN | POINTER_ITEMS_MADE)) != (POINTER_TAKEN | POINTER_ITEMS_MADE))
        return false;
    // The frame keeps the mouse until a release outside it; the caret stands beside it.
    event.answer |= answer;
    event.taken = true;
    event.caretFollows = true;
    DropSelectionForMouse(event);
    // RunMouseEvent will not see this press, so the left button's tracking has to be set here.
    m_flags |= EDIT_OBJECT_ACTIVE | EDIT_TRACK_LEFT;
    if (answer & POINTER_SET_SHAPE)
        GetMessageValue(event.message, 6, event.shape);
    // The hover range is used because the caret reaches the frame only in FinishMouseEvent.
    if (answer & POINTER_REDRAW)
        m_layout->UpdateAfterEdit(*m_hoverRange, *m_hoverRange, kUpdateRangeLine, 0, nullptr);
    return true;
}

// Returns CompareSpan's answer for the hover position, or -1 when there is no selection, no hover
// position, or nothing left between the ends once they are normalized.
int CEditController::HoverPlacement(const CMouseEvent& event) {
    if (!HasSelection() || !m_hoverRange)
        return -1;
    const bool otherFirst = CEditRange::IsBefore(*m_other, *m_caret);
    // Copies in document order: normalizing may shift them, and the selection's own ends must stay
    // as they are.
    CEditRange first(otherFirst ? *m_other : *m_caret);
    CEditRange last(otherFirst ? *m_caret : *m_other);
    CCommandMessage normalize(CODE_NORMALIZE, event.message.GetTarget());
    first.ApplyEditThrough(last, normalize, *m_layout);
    return first.Differs(last) ? m_hoverRange->CompareSpan(first, last) : -1;
}

bool CEditController::IsInsideSelection(const CMouseEvent& event) {
    // Neither before the start (1) nor after the end (0x20); the paragraph may also name the inside (0x40).
    const int place = HoverPlacement(event);
    // The test for a positive value matters: -1 has every bit set and would otherwise pass as
    // inside. So 0 and 0x41 are inside, while 0x20 and -1 are not.
    return place == 0 || (place > 0 && (place & kInsideSpan));
}

// Repeats the double click's hit test on copies. If it gives exactly the present ends, the pointer
// is still over what was selected. The copies go in the order SelectAtPointer uses, caret first,
// because each is compared with its own end.
bool CEditController::SelectsAgainAtPointer(const CMouseEvent& event) {
    if (!HasSelection())
        return false;
    CEditRange first(*m_caret);
    CEditRange second(*m_other);
    return m_layout->HitTestRange(first, second, {event.point.x, event.point.y - event.area.height}) != 0 &&
           first.SamePosition(*m_caret) && second.SamePosition(*m_other);
}

// Safe to repeat within an event: only the first call changes the display state.
void CEditController::HideForMouse(CMouseEvent& event) {
    if (event.hidden)
        return;
    event.hidden = true;
    SetDisplayState(DISPLAY_OFF, false);
}

// Only the state is changed here. m_other stays until FinishMouseEvent, since later steps of the
// same event may still use it.
void CEditController::DropSelectionForMouse(CMouseEvent& event) {
    HideForMouse(event);
    m_selectionState = SELECTION_NONE;
    event.selectionDropped = true;
}

void CEditController::RunMouseEvent(CMouseEvent& event) {
    if (m_flags & EDIT_WORD_SELECTED) {
        // Released over the word or object a double click selected: it stays selected, for the properties that
        // double click may have asked for.
        if (event.word & EVENT_RELEASE) {
            // The flags are cleared before the test, so they are gone whichever way it ends. A
            // release elsewhere goes on to the switch below and is handled like any other.
            m_flags &= ~(EDIT_TRACK_LEFT | EDIT_TRACK_RIGHT | EDIT_WORD_SELECTED);
            if (IsInsideSelection(event) || SelectsAgainAtPointer(event))
                return;
        }
    }
    const bool ctrl = (event.word & EVENT_CTRL) != 0;
    switch (event.kind) {
    case KIND_LEFT_PRESS:
        m_flags |= EDIT_TRACK_LEFT;
        // OfferClick really sends the click, so it must stay last in this condition: it may run
        // only for a Ctrl press or a read-only document with a position under the pointer.
        if (m_hoverRange && (ctrl || event.readOnly) && OfferClick(event)) {
            event.caretFollows = true;
            DropSelectionForMouse(event);
            m_flags &= ~0x0d09u;
        } else {
            event.message.SetUnsigned(4, ANSWER_START_TIMER);
            // A press inside the selection only arms a drag. The selection stays until a move
            // starts the drag or a release without one drops it.
            if (event.options.leftDragDrop && !event.readOnly && IsInsideSelection(event)) {
                // With Ctrl the drag copies.
                m_flags |= EDIT_DRAG_ARMED;
                if (ctrl)
                    m_flags |= EDIT_DRAG_COPIES;
            } else if (m_hoverRange) {
                event.caretFollows = true;
                DropSelectionForMouse(event);
            }
        }
        break;
    case KIND_SHIFT_PRESS:
    case KIND_LEFT_MOVE:
    case KIND_LEFT_DRAG:
    case KIND_RIGHT_MOVE:
    case KIND_RIGHT_DRAG:
        MoveWithButton(event);
        break;
    case KIND_LEFT_RELEASE:
        // The mask drops the armed drag as well, so a simple click inside the selection ends with
        // the caret at the pointer and nothing selected.
        m_flags &= EDIT_OBJECT_ACTIVE | EDIT_TRACK_RIGHT;
        if (m_hoverRange) {
            event.caretFollows = true;
            DropSelectionForMouse(event);
        }
        break;
    case KIND_LEFT_DRAG_RELEASE:
        ReleaseAfterDrag(event, false);
        break;
    case KIND_DOUBLE_CLICK:
        SelectAtPointer(event);
        break;
    case KIND_RIGHT_PRESS:
        m_flags |= EDIT_TRACK_RIGHT;
        event.message.SetUnsigned(4, ANSWER_START_TIMER);
        // The selection is kept for the menu or the drag that may follow. The armed flag also
        // tells the right button's release that the press was inside.
        if ((event.options.contextMenu || event.options.rightDragCopies) && IsInsideSelection(event)) {
            m_flags |= EDIT_DRAG_ARMED;
            if (event.options.rightDragCopies && !event.readOnly)
                m_flags |= EDIT_DRAG_COPIES;
        } else if (!(m_flags & EDIT_OBJECT_ACTIVE) && m_hoverRange) {
            event.caretFollows = true;
            DropSelectionForMouse(event);
        }
        break;
    case KIND_RIGHT_RELEASE:
        // The armed flag has to be read before the mask below clears it.
        if (!(m_flags & EDIT_DRAG_ARMED) && m_hoverRange) {
            event.caretFollows = true;
            DropSelectionForMouse(event);
        }
        m_flags &= EDIT_OBJECT_ACTIVE | EDIT_TRACK_LEFT;
        if (event.options.contextMenu)
            event.message.SetUnsigned(4, ANSWER_CONTEXT_MENU);
        break;
    case KIND_RIGHT_DRAG_RELEASE:
        ReleaseAfterDrag(event, true);
        break;
    default:
        break;
    }
}

// Returns whether the click was accepted by what is under the pointer; only then does the caller
// treat the press as done.
bool CEditController::OfferClick(CMouseEvent& event) {
    CBusyScope busy(m_layout->GetMessageService());
    HideForMouse(event);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, event.message.GetTarget());
    // The objects take the point from the position the pointer is over, as the pointer's own messages give it.
    DevicePoint at;
    CBox box;
    // When the position has a valid point, the click is given relative to it: a pointer at (120,
    // 80) over a position at (100, 90) sends 20 and -10. Otherwise the view point itself is sent.
    const bool placed = (GetCaretPoint(*m_hoverRange, at, box) & CPositionMark::MARK_POINT_VALID) != 0;
    click.SetInt(0, placed ? event.point.x - at.x : event.point.x);
    click.SetInt(1, placed ? event.point.y - at.y : event.point.y);
    // The click is applied through a copy, because the caret may still be sent to m_hoverRange
    // afterwards.
    return CEditRange(*m_hoverRange).ApplyEdit(click, *m_layout);
}

// Decides whether a move with a button held extends a selection or drags one, and passes it to
// FollowWithMovingEnd or FollowWithDropMark.
void CEditController::MoveWithButton(CMouseEvent& event) {
    const bool right = event.kind == KIND_RIGHT_MOVE || event.kind == KIND_RIGHT_DRAG;
    // A move counts only if its button's press was tracked. A Shift press is let through, as it
    // starts the tracking itself.
    if (event.kind != KIND_SHIFT_PRESS && !(m_flags & (right ? EDIT_TRACK_RIGHT : EDIT_TRACK_LEFT)))
        return;
    // With nothing selected, or with Shift, the gesture selects. A Shift press also ends any drag,
    // so the moving end follows below.
    if (!HasSelection() || event.kind == KIND_SHIFT_PRESS) {
        if (!right)
            m_flags |= EDIT_TRACK_LEFT | EDIT_BUTTON_DRAG | EDIT_DRAG_SELECTING;
        else if (event.options.rightButtonSelects)
            m_flags |= EDIT_TRACK_RIGHT | EDIT_BUTTON_DRAG | EDIT_DRAG_SELECTING;
        m_flags &= ~EDIT_DRAGGING;
        if (right && !event.options.rightButtonSelects && !HasSelection())
            return;
    }
    // A read-only document stops here with the selection as it was: neither dragged nor extended.
    if (HasSelection() && (m_flags & EDIT_DRAG_ARMED)) {
        if (event.readOnly)
            return;
        // The first move after a press inside the selection starts dragging it.
        m_flags &= ~EDIT_DRAG_ARMED;
        m_flags |= EDIT_DRAGGING | EDIT_BUTTON_DRAG;
        // The shape that asks is for a right drag with no key held that does not copy by option.
        // Otherwise the copy flag set at the press chooses between the copy and move shapes.
        const bool asks = right && !event.options.rightDragCopies && !(event.word & (EVENT_SHIFT | EVENT_CTRL));
        event.shape = asks ? SHAPE_DRAG_MENU : (m_flags & EDIT_DRAG_COPIES) ? SHAPE_DRAG_COPY : SHAPE_DRAG_MOVE;
    }
    if (m_flags & EDIT_DRAGGING)
        FollowWithDropMark(event, right);
    else
        FollowWithMovingEnd(event);
}

void CEditController::FollowWithMovingEnd(CMouseEvent& event) {
    // Past an edge the view cannot scroll further, the moving end goes to the document's first or last position, or
    // to its line's start or end.
    if (!m_other)
        PutOtherAtCaret();
    CEditRange target(m_hoverRange ? *m_hoverRange : *m_other);
    // Only what TrackPointer could not scroll is left in the zone. The vertical part wins: 8
    // (below and right) goes to the document's end and ignores the right side.
    const int vertical = event.zone - event.zone % ZONE_ABOVE;
    const int horizontal = event.zone % ZONE_ABOVE;
    if (vertical)
        target.MoveToDocumentEdge(vertical == ZONE_ABOVE);
    else if (horizontal)
        m_layout->MoveCaretToLineEdge(horizontal == ZONE_RIGHT, target);
    else if (!m_hoverRange)
        return;
    // Repeated moves at one place end here, without a redraw.
    if (!target.Differs(*m_other))
        return;
    if (m_selectionState == SELECTION_NONE)
        HideForMouse(event);
    MoveOtherEnd(target);
    if (vertical && m_other)
        m_layout->EnsureVisible(*m_other, 2);
    // The selection's own display is up to date.
    event.hidden = true;
}

void CEditController::FollowWithDropMark(CMouseEvent& event, bool right) {
    if (!m_hoverRange)
        return;
    const bool ctrl = (event.word & EVENT_CTRL) != 0;
    // The mark already stands at this position, so only the keys can have changed. Ctrl copies,
    // and so does a right drag under its option unless Shift is held. The flag is toggled only
    // when the two differ, so the exclusive or sets it right.
    if (m_dropRange && !m_dropRange->Differs(*m_hoverRange) && m_device->IsMarkShown()) {
        const bool copies = ctrl || (right && event.options.rightDragCopies && !(event.word & EVENT_SHIFT));
        const bool was = (m_flags & EDIT_DRAG_COPIES) != 0;
        if (copies != was) {
            m_flags ^= EDIT_DRAG_COPIES;
            event.shape = copies ? SHAPE_DRAG_COPY : SHAPE_DRAG_MOVE;
        }
        return;
    }
    if (m_device->IsMarkShown())
        m_device->HideMark(this);
    // The drop range must be set first, because the mark's place is measured from it. If no mark
    // could be shown, the next move does not take the short way above and tries again.
    SetDropRange(m_hoverRange.get());
    DevicePoint point;
    CBox box;
    if (GetCaretPoint(*m_dropRange, point, box) & CPositionMark::MARK_POINT_MOVED)
        m_device->ShowMark(this, CaretFoot(point, box), m_device->GetCaretSize(this));
}

// Ends whichever gesture was running. A drag drops, offers the menu or puts the caret at the
// pointer; a selecting move gets its last step at the end.
void CEditController::ReleaseAfterDrag(CMouseEvent& event, bool right) {
    const bool ctrl = (event.word & EVENT_CTRL) != 0;
    const bool selecting = (m_flags & EDIT_DRAG_SELECTING) != 0;
    if (!right) {
        if (m_flags & EDIT_DRAGGING) {
            HideForMouse(event);
            if (m_device->IsMarkShown())
                m_device->HideMark(this);
            // Dropping the selection on itself moves nothing: the caret goes to the pointer and
            // the selection ends. With no position under the pointer the selection simply stays.
            if (IsInsideSelection(event) || !m_hoverRange) {
                if (m_hoverRange) {
                    event.caretFollows = true;
                    DropSelectionForMouse(event);
                }
            } else {
                // The Ctrl key at the moment of release decides, not the copy flag set during the
                // drag.
                DropAtHover(event, ctrl ? DROP_COPY : DROP_MOVE);
            }
        }
        m_flags &= ~(EDIT_DRAG_ARMED | EDIT_DRAGGING | EDIT_BUTTON_DRAG | EDIT_TRACK_LEFT);
    } else if (event.options.rightDragCopies || event.options.contextMenu) {
        const bool inside = IsInsideSelection(event);
        if (m_flags & EDIT_DRAGGING) {
            if (event.options.rightDragCopies)
                HideForMouse(event);
            // Outside the selection the right drag copies at once if its option is set, and
            // otherwise lets the user choose from the menu. Back on the selection, the context
            // menu takes the drop's place when it is enabled.
            if (m_hoverRange && !inside) {
                if (event.options.rightDragCopies) {
                    DropAtHover(event, DROP_COPY);
                } else {
                    OfferDropMenu(event);
                }
            } else if (!event.options.contextMenu) {
                if (m_hoverRange) {
                    event.caretFollows = true;
                    DropSelectionForMouse(event);
                }
            } else if (m_hoverRange || !event.options.rightDragCopies) {
                event.message.SetUnsigned(4, ANSWER_CONTEXT_MENU);
            }
        } else if (event.options.contextMenu && !(m_flags & EDIT_TRACK_LEFT)) {
            event.message.SetUnsigned(4, ANSWER_CONTEXT_MENU);
            if (!inside && m_hoverRange) {
                event.caretFollows = true;
                DropSelectionForMouse(event);
            }
        }
        m_flags &= ~(EDIT_DRAG_ARMED | EDIT_DRAGGING | EDIT_BUTTON_DRAG | EDIT_TRACK_RIGHT);
    } else {
        m_flags &= ~(EDIT_DRAG_ARMED | EDIT_DRAGGING | EDIT_BUTTON_DRAG | EDIT_TRACK_RIGHT);
    }
    if (selecting) {
        // The release is the moving end's last move.
        m_flags &= ~EDIT_DRAG_SELECTING;
        // After a dropped selection, or with the caret about to move to the pointer, there is no
        // moving end left to place.
        if (!event.selectionDropped && !event.caretFollows)
            FollowWithMovingEnd(event);
    }
}

void CEditController::DropAtHover(CMouseEvent& event, int kind) {
    // The drop range has to be set before DropCommand runs. FinishMouseEvent clears it afterwards,
    // since the callers' drag flag is off by then.
    SetDropRange(m_hoverRange.get());
    CCommandMessage drop(CMD_DROP, event.message.GetTarget());
    drop.SetUnsigned(0, static_cast<unsigned>(kind));
    DropCommand(drop);
}

void CEditController::OfferDropMenu(CMouseEvent& event) {
    // The drop menu's entries: move, copy, cancel; moving is offered unless the place refuses it.
    enum : int { ENTRY_MOVE = 8, ENTRY_COPY = 9, ENTRY_DELETE = 10, ENTRY_CANCEL = 11 };
    const CInputState fresh(this);
    // The menu starts from a fresh input state, so entries added for an earlier drop do not
    // remain.
    m_dropMenu.Assign(fresh);
    // A negative placement means that nothing could be compared, so it must not be tested for
    // refusal bits: -1 has them all set, and moving would wrongly disappear from the menu.
    const int placement = HoverPlacement(event);
    if (placement < 0 || !(placement & kRefusesMove))
        m_dropMenu.AddTag(ENTRY_MOVE);
    m_dropMenu.AddTag(ENTRY_COPY);
    m_dropMenu.AddTag(ENTRY_DELETE);
    m_dropMenu.AddTag(ENTRY_CANCEL);
    m_dropMenu.SetKind((event.word & EVENT_SHIFT) ? ENTRY_MOVE : ENTRY_COPY);
    SetDropRange(m_hoverRange.get());
    // Keeps FinishMouseEvent from clearing the drop position, which is needed once an entry is
    // chosen.
    event.dropMenuOffered = true;
    // The message receives only a pointer, so the menu is a member of the controller and outlives
    // this call.
    event.message.SetPointer(9, &m_dropMenu);
    if (event.options.contextMenu)
        event.message.SetUnsigned(4, ANSWER_CONTEXT_MENU);
}

// The hit test writes straight into the caret and m_other, which HandleMouse has made sure exists.
// No answer, or two ends at one position, leaves no selection.
void CEditController::SelectAtPointer(CMouseEvent& event) {
    HideForMouse(event);
    // HitTestRange measures the view point from the client box's bottom.
    const int16_t answer =
        m_layout->HitTestRange(*m_caret, *m_other, {event.point.x, event.point.y - event.area.height});
    if (!answer || m_caret->SamePosition(*m_other)) {
        DropSelectionForMouse(event);
    } else {
        SetStateByParagraphs();
        // An object selected by a double click opens its properties.
        if (answer == 2 && !event.readOnly && event.options.doubleClickProperties) {
            CCommandMessage properties(CMD_PROPERTIES, event.message.GetTarget());
            DispatchEditMessage(m_layout->GetAppServices(), properties, false);
        }
    }
    // The word flag makes the coming release keep this selection, and the left track flag lets
    // HandleMouse accept that release. The drag flags go, so that the release is not taken for the
    // end of a drag.
    m_flags =
        (m_flags & ~(EDIT_BUTTON_DRAG | EDIT_DRAG_SELECTING | EDIT_DRAG_ARMED)) | EDIT_TRACK_LEFT | EDIT_WORD_SELECTED;
}

// The order counts: the selection's state is settled first, then the object's old place is
// redrawn, the caret moved, and only after that the display restored.
void CEditController::FinishMouseEvent(CMouseEvent& event) {
    // A moving end that has come back to the caret leaves nothing selected.
    if (m_other && !event.selectionDropped && HasSelection()) {
        if (m_other->SamePosition(*m_caret))
            m_selectionState = SELECTION_NONE;
        else
            SetStateByParagraphs();
    }
    if (!HasSelection()) {
        HideForMouse(event);
        m_other.reset();
        m_selectionState = SELECTION_NONE;
        m_refreshGoal = true;
    }
    // The extent was copied when the event began, so the object's old line is redrawn wherever the
    // caret goes next.
    if (event.redrawObject)
        m_layout->UpdateAfterEdit(event.objectExtent, event.objectExtent, kUpdateRangeLine, 0, nullptr);
    if (event.caretFollows && m_hoverRange) {
        *m_caret = *m_hoverRange;
        if (!m_noDisplay) {
            CInputState input(this);
            if (m_caret->GetInputState(input, nullptr))
                ShowInputState(input);
        }
    }
    // The drop position outlasts the event only while a drag runs or the drop menu waits for its
    // answer.
    if (!(m_flags & EDIT_DRAGGING) && !event.dropMenuOffered)
        m_dropRange.reset();
    // Restored only now, so that the display comes back with the caret already at its new
    // position.
    if (event.hidden && m_displayState != event.startWord)
        SetDisplayState(event.startWord, true);
    // With no button tracked, no gesture can still be running.
    if (!(m_flags & (EDIT_TRACK_LEFT | EDIT_TRACK_RIGHT)))
        m_flags &= ~(EDIT_BUTTON_DRAG | EDIT_DRAG_SELECTING | EDIT_DRAGGING | EDIT_DRAG_COPIES);
    if (event.readOnly)
        m_flags &= ~(EDIT_DRAGGING | EDIT_DRAG_COPIES);
    // The object changed while a button was down, so the rest of this gesture no longer fits it.
    // HandleMouse ignores the mouse until the buttons are up.
    if ((event.answer & POINTER_OBJECT_CHANGED) && (m_flags & (EDIT_TRACK_LEFT | EDIT_TRACK_RIGHT)))
        m_flags |= EDIT_IGNORE_MOUSE;
    m_device->SetCursorShape(this, event.shape);
    if (!m_noDisplay) {
        CCharString hint;
        // Without a hint the current status text is copied, so the comparison below finds no
        // difference and nothing is sent.
        if (event.answer & POINTER_HINT)
            event.message.GetString(9, hint);
        else
            CopyStatusText(hint);
        CCharString shown;
        CopyStatusText(shown);
        if (hint != shown)
            ShowStatusText(m_layout->GetAppServices(), "%s", hint.GetString());
    }
}

// Brings the cursor shape and hint up to date for a pointer that has not moved, by sending the
// paragraph under it a move with no buttons.
void CEditController::UpdateHover(CDocumentHost* target) {
    DevicePoint mouse;
    if (!m_device || !m_device->GetMousePosition(this, mouse))
        return;
    const CMouseEvent::CViewArea area{m_device->GetSecondaryPoint(this), m_layout->GetLastBox().width,
                                      m_layout->GetLastBox().height};
    // Values from 3 up have a vertical part, so a pointer above or below ends here. One that is
    // only left (1) or right (2) goes on to the hit test.
    if (area.ZoneOf(mouse) >= ZONE_ABOVE)
        return;
    if (!m_hoverRange)
        m_hoverRange = std::make_unique<CEditRange>(*m_caret);
    // While an object is active the hover position is left where it was.
    if (!(m_flags & EDIT_OBJECT_ACTIVE)) {
        if (!m_layout->HitTest(*m_hoverRange, area.ToBlock(mouse)))
            return;
        if (CTexParagraphImpl* paragraph = m_hoverRange->GetParagraph())
            paragraph->SetMarkPoint(m_hoverRange->GetMark(), mouse, CPositionMark::MARK_POINT_VALID | 0x2 | 0x4);
    }
    CCharString shown;
    CopyStatusText(shown);
    CCommandMessage probe(CMD_KEY_MOVE, target);
    // The probe uses the same slots as a mouse message: 1 and 2 for the point, 3 for the event
    // word, 5 for the format state and 6 for the shape.
    probe.SetInt(1, mouse.x);
    probe.SetInt(2, mouse.y);
    probe.SetUnsigned(3, 0);
    probe.SetPointer(5, m_layout->GetFormatState());
    const int current = m_device->SetCursorShape(this, SHAPE_PROBE);
    probe.SetUnsigned(6, static_cast<unsigned>(current));
    int result = 0;
    const int answer = m_hoverRange->PointerAction(m_caret.get(), nullptr, nullptr, probe, result);
    // If the paragraph leaves slot 6 alone, the shape that was in force comes back and replaces
    // the probing one.
    int shape = current;
    GetMessageValue(probe, 6, shape);
    m_device->SetCursorShape(this, shape);
    // Stays empty when no hint is answered, so a text still shown differs from it and can be
    // cleared below.
    CCharString hint;
    if (answer & POINTER_HINT)
        probe.GetString(9, hint);
    constexpr uint32_t kDragBits = EDIT_BUTTON_DRAG | EDIT_DRAG_SELECTING | EDIT_DRAGGING | EDIT_DRAG_COPIES;
    if (((answer & POINTER_HINT) || (m_flags & kDragBits) != kDragBits) && !m_noDisplay && hint != shown)
        ShowStatusText(m_layout->GetAppServices(), "%s", hint.GetString());
}
