#pragma once

// The event word of a mouse message (CMD_KEY_MOVE, argument 3): the event, the button, the keys held and the cancel
// bit that the view sets; the controller adds the drag bit while a drag with a button down is under way.
enum : unsigned {
    EVENT_MOVE = 0x01,
    EVENT_PRESS = 0x02,
    EVENT_RELEASE = 0x04,
    EVENT_DOUBLE_CLICK = 0x08,
    EVENT_DRAG = 0x10,
    EVENT_LEFT = 0x100,
    EVENT_RIGHT = 0x200,
    EVENT_BUTTONS = EVENT_LEFT | EVENT_RIGHT,
    EVENT_CANCEL = 0x400,
    EVENT_SHIFT = 0x1000,
    EVENT_CTRL = 0x2000,
};
