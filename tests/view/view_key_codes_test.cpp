/*
 * Checks how Qt key presses are translated for the editor. ViewKeyFromQtKey first turns a Qt key
 * and its modifiers into a CViewKey, which then goes either to KeyCodeFromVirtualKey for the key
 * map's code or to IsCharacterKey, which tells whether the press types text. SetKeyModifiers is
 * checked separately, by the bits it leaves on a CKeyStroke. Each test runs its own table through
 * one loop of non-fatal expectations, so a failing row does not hide the rows after it.
 */
#include "editing/key_stroke.h"
#include "view/view_key_codes.h"

#include <gtest/gtest.h>

namespace {

// The keypad modifier can change the code: Key_Slash gives KEY_PAD_DIVIDE with it and
// PunctuationKey('/') without it, while Return and the keypad's Enter share KEY_ENTER. Keys with
// no code of their own must give KEY_NONE.
TEST(ViewKeyCodes, QtKeysBecomeTheKeyMapsCodes) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // A bare number pins the code's value itself; a row with a named constant would follow a
        // renumbering unnoticed.
        int code;
    } cases[] = {
        {Qt::Key_Backspace, none, KEY_BACKSPACE},
        {Qt::Key_Tab, none, KEY_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, KEY_TAB}, // Qt's own name of Shift+Tab
        {Qt::Key_Return, none, KEY_ENTER},
        {Qt::Key_Enter, Qt::KeypadModifier, KEY_ENTER},
        {Qt::Key_Control, none, KEY_CTRL},
        {Qt::Key_Escape, none, KEY_ESCAPE},
        {Qt::Key_Space, none, KEY_SPACE},
        {Qt::Key_PageUp, none, KEY_PAGE_UP},
        {Qt::Key_Down, none, KEY_DOWN},
        {Qt::Key_Print, none, 24},
        {Qt::Key_Delete, none, KEY_DELETE},
        {Qt::Key_Help, none, KEY_HELP},
        {Qt::Key_0, none, DigitKey(0)},
        {Qt::Key_9, none, DigitKey(9)},
        // A digit with Shift down is known by the punctuation it types, and a digit is none.
        {Qt::Key_9, Qt::ShiftModifier, KEY_NONE},
        {Qt::Key_Exclam, Qt::ShiftModifier, PunctuationKey('!')},
        {Qt::Key_A, none, LetterKey('A')},
        {Qt::Key_Z, Qt::ShiftModifier, LetterKey('Z')},
        {Qt::Key_7, Qt::KeypadModifier, KEY_PAD_0 + 7},
        {Qt::Key_Asterisk, Qt::KeypadModifier, KEY_PAD_MULTIPLY},
        {Qt::Key_Slash, Qt::KeypadModifier, KEY_PAD_DIVIDE},
        {Qt::Key_Slash, none, PunctuationKey('/')},
        {Qt::Key_F1, none, FunctionKey(1)},
        {Qt::Key_F24, none, FunctionKey(24)},
        {Qt::Key_NumLock, none, KEY_NUM_LOCK},
        {Qt::Key_ScrollLock, none, KEY_SCROLL_LOCK},
        {Qt::Key_QuoteLeft, none, 110},
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, 109},
        {Qt::Key_Backslash, none, 127},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 135},
        {Qt::Key_Apostrophe, none, 134},
        {Qt::Key_Period, none, 138},
        {Qt::Key_Comma, none, 139},
        {Qt::Key_Question, Qt::ShiftModifier, 140},
        {Qt::Key_Adiaeresis, none, KEY_NONE},
        {Qt::Key_Menu, none, KEY_NONE},
    };
    for (const auto& c : cases) {
        const CViewKey key = ViewKeyFromQtKey(c.qtKey, c.modifiers);
        EXPECT_EQ(KeyCodeFromVirtualKey(key, c.modifiers.testFlag(Qt::ShiftModifier)), c.code) << std::hex << c.qtKey;
    }
}

// Having a code and typing text are separate questions: Space has a code but is no character key,
// and Key_Adiaeresis is a character key though its code is KEY_NONE.
TEST(ViewKeyCodes, OnlyKeysThatTypeTextWithoutCtrlOrAltAreCharacterKeys) {
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        bool character;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, true},         {Qt::Key_A, Qt::ShiftModifier, true},
        {Qt::Key_A, Qt::ControlModifier, false},   {Qt::Key_A, Qt::AltModifier, false},
        {Qt::Key_5, Qt::NoModifier, true},         {Qt::Key_5, Qt::KeypadModifier, false},
        {Qt::Key_Exclam, Qt::ShiftModifier, true}, {Qt::Key_Adiaeresis, Qt::NoModifier, true},
        {Qt::Key_Space, Qt::NoModifier, false},    {Qt::Key_Return, Qt::NoModifier, false},
        {Qt::Key_Left, Qt::NoModifier, false},     {Qt::Key_F5, Qt::NoModifier, false},
        {Qt::Key_Shift, Qt::ShiftModifier, false}, {Qt::Key_ScrollLock, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        const CViewKey key = ViewKeyFromQtKey(c.qtKey, c.modifiers);
        // The keypad modifier is not passed here, so m_virtualKey alone must tell the keypad's 5
        // (false) from the main row's 5 (true).
        EXPECT_EQ(IsCharacterKey(key.m_virtualKey, c.modifiers.testFlag(Qt::ControlModifier),
                                 c.modifiers.testFlag(Qt::AltModifier)),
                  c.character)
            << std::hex << c.qtKey;
    }
}

TEST(ViewKeyCodes, AltGrMarksNeitherAltNorCtrlOnATypedCharacterOnly) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        // Decides what Ctrl+Alt means: the first and third rows differ only in this flag, and give
        // 0 and MOD_CTRL | MOD_ALT.
        bool typedCharacter;
        int bits;
    } cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, true, 0},
        {Qt::GroupSwitchModifier | Qt::ShiftModifier, true, MOD_SHIFT},
        {Qt::ControlModifier | Qt::AltModifier, false, MOD_CTRL | MOD_ALT},
        {Qt::ControlModifier, true, MOD_CTRL},
        {Qt::AltModifier | Qt::ShiftModifier, true, MOD_ALT | MOD_SHIFT},
    };
    for (const auto& c : cases) {
        // A new stroke for each row keeps one row's bits from reaching the next.
        CKeyStroke stroke(u'@', nullptr);
        SetKeyModifiers(stroke, c.modifiers, c.typedCharacter);
        EXPECT_EQ(stroke.GetModifierBits(), c.bits) << c.modifiers.toInt() << " " << c.typedCharacter;
    }
}

} // namespace
