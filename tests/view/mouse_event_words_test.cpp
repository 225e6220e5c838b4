/*
 * Tests MouseEventWord, which packs a Qt mouse event into one number. The low byte tells the
 * event, the next hexadecimal digit the button and the top digit the keys; zero means that the
 * event is not reported.
 */
#include "view/mouse_event_words.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseEventWords, EventsButtonsAndKeysMakeTheWord) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Low byte: 1 move, 2 press, 4 release, 8 double click. Then 0x0100 is left, 0x0200 right,
    // 0x1000 Shift and 0x2000 Ctrl, so a left press with both keys is 0x3102. A release takes its
    // button from the event, since that button is no longer held, but a move looks at the held
    // buttons, and left wins over right. The middle button gives no word when pressed and is left
    // out of a move.
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        unsigned word;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, none, 0x0102},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, shift, 0x1102},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, shift | ctrl, 0x3102},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, ctrl, 0x2104},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, none, 0x0108},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, ctrl, 0x2108},
        // A Shift double click is a Shift press.
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, shift, 0x1102},
        {QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, none, 0},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, shift, 0x1202},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, none, 0x0204},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, none, 0},
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, none, 0x0001},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, shift, 0x1101},
        {QEvent::MouseMove, Qt::NoButton, Qt::RightButton, ctrl, 0x2201},
        {QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, none, 0x0001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MouseEventWord(c.type, c.button, c.held, c.modifiers), c.word)
            << c.type << " " << c.button << " " << c.modifiers.toInt();
}

} // namespace
