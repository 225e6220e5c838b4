#pragma once

#include "document/objects/device_types.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPoint>
#include <array>
#include <optional>

class CCommandMessage;
class CTesvikView;
class QInputEvent;
class QMouseEvent;
class QTimer;

// The mouse in a view: every press, release, double click and move becomes a mouse message of the editor; while a
// button is held a timer repeats the last move so that a selection goes on growing while the pointer rests outside.
// It also sets the pointer's shape the editor asks for.
class CViewMouse {
public:
    // Cursor types of SetCursorShape: 0 none, 1 arrow, 2 text, 3 wait, 4-13 sizing, cross and the program's own.
    enum : int { CURSOR_TYPE_COUNT = 14 };

    explicit CViewMouse(CTesvikView& view) : m_view(view) {}
    CViewMouse(const CViewMouse&) = delete;
    CViewMouse& operator=(const CViewMouse&) = delete;

    // The view's mouse events; a press or release that is not the editor's goes on to the widget (false).
    bool Press(QMouseEvent& event);
    void DoubleClick(QMouseEvent& event);
    bool Release(QMouseEvent& event);
    void Move(QMouseEvent& event);

    // Whether a button went down in the view and is not released yet.
    bool IsButtonHeld() const { return m_leftButtonHeld || m_rightButtonHeld; }
    // Cancels the drag under way, as the frame under it hears it.
    void CancelDrag();
    // Ends the scrolling that dragging beyond the window runs.
    void StopAutoScroll();
    // The auto-scroll timer's interval while it runs, else 0.
    int GetAutoScrollInterval() const;
    // Presses and double clicks that are already on their way are ignored.
    void FlushMouseClicks();
    bool GetMousePosition(LayoutKey key, DevicePoint& point);
    // The previous type; a type out of range, or one whose cursor cannot be loaded, changes nothing.
    int SetCursorShape(LayoutKey key, int type);

private:
    // A point of the client area in the logical units of the editor's drawing context.
    DevicePoint DeviceToLogical(const QPoint& point);
    CCommandMessage MouseMessage(const QPoint& point, unsigned word);
    void NoteInputTime(const QInputEvent& event);
    // Moves without a button reach the editor while an object (a frame's tools) follows the mouse.
    void FollowActiveObject();
    bool IsFlushedClick(const QMouseEvent& event) const;
    void StartAutoScroll(int interval);
    void OnAutoScrollTick();

    CTesvikView& m_view;
    bool m_leftButtonHeld = false;
    bool m_rightButtonHeld = false;
    QTimer* m_autoScrollTimer = nullptr;
    bool m_autoScrollArmed = false;
    // The clock of the input events: the last event's time stamp, and the time since it came.
    quint64 m_lastInputTimestamp = 0;
    QElapsedTimer m_sinceLastInput;
    quint64 m_clicksFlushedBefore = 0;
    // Loaded at first use.
    std::array<std::optional<QCursor>, CURSOR_TYPE_COUNT> m_cursors;
};
