#pragma once

#include <QEvent>
#include <Qt>

// The event word (editing/mouse_event_word.h) of a mouse event of the view: a press, release or double click of the
// left or right button, or a move (with the left button held, else the right one); Shift and Ctrl from the event's
// modifiers. A left double click with Shift is reported as a Shift press. 0 for an event the editor is not told of
// (the middle button, a right double click).
unsigned MouseEventWord(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                        Qt::KeyboardModifiers modifiers);
// The Shift and Ctrl bits of an event word.
unsigned ModifierEventBits(Qt::KeyboardModifiers modifiers);
