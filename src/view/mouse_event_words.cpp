/*
 * Packs a Qt mouse event into one word of bits: the event type picks the action, the button or the
 * held buttons add theirs, and the modifiers come last. A word of 0 means there is nothing to
 * report.
 */
#include "view/mouse_event_words.h"

#include "editing/mouse_event_word.h"

namespace {

unsigned ButtonBit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return EVENT_LEFT;
    case Qt::RightButton:
        return EVENT_RIGHT;
    default:
        return 0;
    }
}

} // namespace

unsigned ModifierEventBits(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? EVENT_SHIFT : 0u) |
           (modifiers.testFlag(Qt::ControlModifier) ? EVENT_CTRL : 0u);
}

unsigned MouseEventWord(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                        Qt::KeyboardModifiers modifiers) {
    unsigned word = 0;
    switch (type) {
    case QEvent::MouseButtonPress:
        // An unmapped button must give 0 here, not a bare press bit, or the event would be
        // reported without a button.
        word = ButtonBit(button) != 0 ? ButtonBit(button) | EVENT_PRESS : 0;
        break;
    case QEvent::MouseButtonRelease:
        word = ButtonBit(button) != 0 ? ButtonBit(button) | EVENT_RELEASE : 0;
        break;
    case QEvent::MouseButtonDblClick:
        if (button == Qt::LeftButton)
            word = modifiers.testFlag(Qt::ShiftModifier) ? EVENT_LEFT | EVENT_PRESS : EVENT_LEFT | EVENT_DOUBLE_CLICK;
        break;
    case QEvent::MouseMove:
        // Qt names no button for a move, so the held set is asked; left wins when both are down.
        word = EVENT_MOVE | (held.testFlag(Qt::LeftButton)    ? EVENT_LEFT
                             : held.testFlag(Qt::RightButton) ? EVENT_RIGHT
                                                              : 0u);
        break;
    default:
        break;
    }
    // Modifiers join only a non-zero word; otherwise a middle press with Shift would return the
    // Shift bit instead of 0.
    return word != 0 ? word | ModifierEventBits(modifiers) : 0;
}
