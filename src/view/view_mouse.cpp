// The mouse in the view: every press, release, double click and move becomes a mouse message of the editor; while a
// button is held a timer repeats the last move so that a selection goes on growing while the pointer rests outside.

#include "view/view_mouse.h"

#include "app/program_resources.h"
#include "editing/edit_controller.h"
#include "editing/mouse_event_word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/edit_dispatch.h"
#include "platform/resources/resource_pictures.h"
#include "view/mouse_event_words.h"
#include "view/tesvik_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The editor's answer in slot 4 of a right release: show the context menu described in slot 9.
constexpr unsigned kAnswerContextMenu = 0x200000;
// Intervals of the auto-scroll timer: after a press the editor asked for it, and while the pointer moves.
constexpr int kPressInterval = 100;
constexpr int kMoveInterval = 10;
// The cancel message of a drag menu closed without a choice: code 15 with 0, while code 9 was offered.
constexpr int kDropMenuCopyCode = 9;

// The cursor of each cursor type: a shape of Qt's or a cursor resource.
struct CursorSource {
    Qt::CursorShape shape;
    unsigned resource;
};
constexpr CursorSource kCursorSources[CViewMouse::CURSOR_TYPE_COUNT] = {
    {Qt::BlankCursor, 0},     {Qt::ArrowCursor, 0},     {Qt::IBeamCursor, 0},     {Qt::WaitCursor, 0},
    {Qt::ArrowCursor, 10500}, {Qt::ArrowCursor, 10501}, {Qt::SizeBDiagCursor, 0}, {Qt::SizeVerCursor, 0},
    {Qt::SizeFDiagCursor, 0}, {Qt::SizeHorCursor, 0},   {Qt::ArrowCursor, 10503}, {Qt::ArrowCursor, 10506},
    {Qt::CrossCursor, 0},     {Qt::ArrowCursor, 10502},
};

} // namespace

DevicePoint CViewMouse::DeviceToLogical(const QPoint& point) {
    DevicePoint result{point.x(), point.y()};
    CEditController* editor = m_view.GetEditor();
    const bool created = editor != nullptr && m_view.BeginDrawing(editor, nullptr);
    if (CViewDeviceContext* dc = m_view.GetDrawingDC())
        result = dc->DPtoLP(result);
    if (created)
        m_view.EndDrawing(editor, nullptr);
    return result;
}

CCommandMessage CViewMouse::MouseMessage(const QPoint& point, unsigned word) {
    const DevicePoint logical = DeviceToLogical(point);
    CCommandMessage message(CMD_KEY_MOVE, m_view.GetDocumentEngine());
    message.SetPointer(0, static_cast<CViewServices*>(&m_view));
    message.SetInt(1, logical.x);
    message.SetInt(2, logical.y);
    message.SetUnsigned(3, word);
    message.SetUnsigned(8, m_view.GetDocument() != nullptr && m_view.GetDocument()->IsReadOnly() ? 1 : 0);
    return message;
}

void CViewMouse::NoteInputTime(const QInputEvent& event) {
    m_lastInputTimestamp = event.timestamp();
    m_sinceLastInput.start();
}

void CViewMouse::FollowActiveObject() {
    m_view.setMouseTracking(m_view.GetEditor() &&
                            (m_view.GetEditor()->GetFlags() & CEditController::EDIT_OBJECT_ACTIVE));
}

void CViewMouse::FlushMouseClicks() {
    // Presses queued so far carry earlier times than now, on the clock of the events.
    const qint64 elapsed = m_sinceLastInput.isValid() ? m_sinceLastInput.elapsed() : 0;
    m_clicksFlushedBefore = m_lastInputTimestamp + static_cast<quint64>(elapsed) + 1;
}

bool CViewMouse::IsFlushedClick(const QMouseEvent& event) const {
    return event.timestamp() < m_clicksFlushedBefore;
}

bool CViewMouse::Press(QMouseEvent& event) {
    const unsigned word = MouseEventWord(event.type(), event.button(), event.buttons(), event.modifiers());
    if (word == 0 || IsFlushedClick(event))
        return false;
    NoteInputTime(event);
    (event.button() == Qt::LeftButton ? m_leftButtonHeld : m_rightButtonHeld) = true;
    m_view.setFocus(Qt::MouseFocusReason);
    m_autoScrollArmed = true;
    CCommandMessage message = MouseMessage(event.position().toPoint(), word);
    message.SetUnsigned(4, 0);
    m_view.ExecuteRequest(message);
    FollowActiveObject();
    if (message.GetUnsignedOr(4) != 0)
        StartAutoScroll(kPressInterval);
    return true;
}

void CViewMouse::DoubleClick(QMouseEvent& event) {
    const unsigned word = MouseEventWord(event.type(), event.button(), event.buttons(), event.modifiers());
    if (word == 0 || IsFlushedClick(event)) {
        event.ignore();
        return;
    }
    NoteInputTime(event);
    m_leftButtonHeld = true;
    CCommandMessage message = MouseMessage(event.position().toPoint(), word);
    m_view.ExecuteRequest(message);
}

bool CViewMouse::Release(QMouseEvent& event) {
    const unsigned word = MouseEventWord(event.type(), event.button(), event.buttons(), event.modifiers());
    if (word == 0)
        return false;
    NoteInputTime(event);
    StopAutoScroll();
    if (event.button() == Qt::LeftButton) {
        m_leftButtonHeld = false;
        CCommandMessage message = MouseMessage(event.position().toPoint(), word);
        m_view.ExecuteRequest(message);
        FollowActiveObject();
        return true;
    }
    m_rightButtonHeld = false;
    if (!m_view.GetEditor())
        return true;
    CCommandMessage message = MouseMessage(event.position().toPoint(), word);
    message.SetUnsigned(4, 0);
    m_view.ExecuteRequest(message);
    if ((message.GetUnsignedOr(4) & kAnswerContextMenu) == 0)
        return true;
    // The description belongs to the editor; the view only reads it.
    const CInputState* description = nullptr;
    message.GetPointer(9, description);
    if (m_view.ShowContextMenu(description, event.position().toPoint()) == 0 && description != nullptr &&
        description->HasTag(kDropMenuCopyCode)) {
        CCommandMessage cancel(CMD_DROP, m_view.GetDocumentEngine());
        cancel.SetUnsigned(0, CEditController::DROP_CANCEL);
        m_view.ExecuteRequest(cancel);
    }
    return true;
}

void CViewMouse::Move(QMouseEvent& event) {
    NoteInputTime(event);
    if (!m_view.GetEditor())
        return;
    CCommandMessage message = MouseMessage(
        event.position().toPoint(), MouseEventWord(event.type(), event.button(), event.buttons(), event.modifiers()));
    if (m_leftButtonHeld || m_rightButtonHeld) {
        StartAutoScroll(kMoveInterval);
        m_autoScrollArmed = true;
    }
    m_view.ExecuteRequest(message);
    FollowActiveObject();
}

void CViewMouse::StartAutoScroll(int interval) {
    if (!m_autoScrollTimer) {
        m_autoScrollTimer = new QTimer(&m_view);
        QObject::connect(m_autoScrollTimer, &QTimer::timeout, &m_view, [this] { OnAutoScrollTick(); });
    }
    m_autoScrollTimer->start(interval);
}

void CViewMouse::StopAutoScroll() {
    if (m_autoScrollTimer)
        m_autoScrollTimer->stop();
}

int CViewMouse::GetAutoScrollInterval() const {
    return m_autoScrollTimer != nullptr && m_autoScrollTimer->isActive() ? m_autoScrollTimer->interval() : 0;
}

void CViewMouse::OnAutoScrollTick() {
    // A tick after a pause only arms the timer again, so that the next one moves.
    if (!m_autoScrollArmed) {
        m_autoScrollArmed = true;
        return;
    }
    if (!m_view.GetEditor())
        return;
    const unsigned word = EVENT_MOVE | (m_leftButtonHeld ? EVENT_LEFT : EVENT_RIGHT) |
                          ModifierEventBits(QGuiApplication::keyboardModifiers());
    CCommandMessage message = MouseMessage(m_view.mapFromGlobal(QCursor::pos()), word);
    DispatchEditMessage(m_view.GetAppServices(), message, false);
}

bool CViewMouse::GetMousePosition(LayoutKey, DevicePoint& point) {
    point = DeviceToLogical(m_view.mapFromGlobal(QCursor::pos()));
    return true;
}

int CViewMouse::SetCursorShape(LayoutKey key, int type) {
    CViewRenderState* state = m_view.GetRenderState(key);
    const int current = state != nullptr ? state->m_cursorKind : 1;
    if (type < 0 || type >= CURSOR_TYPE_COUNT)
        return current;
    std::optional<QCursor>& cursor = m_cursors[static_cast<size_t>(type)];
    if (!cursor) {
        const CursorSource& source = kCursorSources[type];
        if (source.resource == 0)
            cursor = QCursor(source.shape);
        else if (HasResourceCursor(GetResourceModule(), source.resource))
            cursor = ResourceCursor(GetResourceModule(), source.resource);
    }
    // A cursor that cannot be loaded leaves the shape as it is.
    if (!cursor)
        return current;
    m_view.setCursor(*cursor);
    if (state)
        state->m_cursorKind = type;
    return current;
}

void CViewMouse::CancelDrag() {
    const unsigned word = (m_leftButtonHeld ? EVENT_LEFT : EVENT_RIGHT) |
                          ModifierEventBits(QGuiApplication::keyboardModifiers()) | EVENT_CANCEL;
    // The frame under a drag hears it as the mouse's own events do: the release that follows changes nothing.
    CCommandMessage message = MouseMessage(m_view.mapFromGlobal(QCursor::pos()), word);
    m_view.ExecuteRequest(message);
}
