/*
 * Translates Qt's keys into the virtual keys and key codes of the key map. ViewKeyFromQtKey gives
 * a key either a virtual key or a punctuation character, and KeyCodeFromVirtualKey turns that pair
 * into a key code. IsCharacterKey separates keys that act from those that type text, and
 * SetKeyModifiers marks the modifiers on the keystroke. The functions keep no state, so each
 * result depends on the arguments alone.
 */
#include "view/view_key_codes.h"

#include "editing/key_stroke.h"

namespace {

// Qt's values for these keys equal their ASCII codes. The gaps between the ranges are the digits
// and the letters; space is left out too, as NamedKey handles it.
bool IsAsciiPunctuation(int qtKey) {
    return (qtKey >= 0x21 && qtKey <= 0x2F) || (qtKey >= 0x3A && qtKey <= 0x40) || (qtKey >= 0x5B && qtKey <= 0x60) ||
           (qtKey >= 0x7B && qtKey <= 0x7E);
}

// The keypad's operators, which Qt reports as the characters they type.
int KeypadOperator(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Comma:
        return VK_SEPARATOR;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Period:
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// Gives 0 for a key without a name here, which callers read as outside the tables.
int NamedKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt reports Shift+Tab as a key of its own.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Select:
        return VK_SELECT;
    case Qt::Key_Printer:
        return VK_PRINT;
    case Qt::Key_Execute:
        return VK_EXECUTE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

} // namespace

CViewKey ViewKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    CViewKey key;
    // Qt uses the same key values for the keypad and the main keys, so the keypad must be tried
    // first: 7 becomes 96 + 7 = 103 there and 0x37 on the main keys. Other keypad keys, such as
    // Enter, go on to the general tests.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            key.m_virtualKey = VK_NUMPAD0 + (qtKey - Qt::Key_0);
            return key;
        }
        if (const int op = KeypadOperator(qtKey)) {
            key.m_virtualKey = op;
            return key;
        }
    }
    // The runs are contiguous on both sides, so the offset carries over: F5 is 112 + 4 = 116.
    // Punctuation leaves the virtual key at 0.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        key.m_virtualKey = VK_DIGIT_0 + (qtKey - Qt::Key_0);
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        key.m_virtualKey = VK_LETTER_A + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        key.m_virtualKey = VK_F1 + (qtKey - Qt::Key_F1);
    else if (IsAsciiPunctuation(qtKey))
        key.m_punctuation = static_cast<char>(qtKey);
    else
        key.m_virtualKey = NamedKey(qtKey);
    return key;
}

int KeyCodeFromVirtualKey(const CViewKey& key, bool shift) {
    const int vk = key.m_virtualKey;
    switch (vk) {
    case VK_BACK:
        return KEY_BACKSPACE;
    case VK_TAB:
        return KEY_TAB;
    case VK_CLEAR:
        return KEY_CLEAR;
    case VK_RETURN:
        return KEY_ENTER;
    case VK_SHIFT:
        return KEY_SHIFT;
    case VK_CONTROL:
        return KEY_CTRL;
    case VK_MENU:
        return KEY_ALT;
    case VK_PAUSE:
        return KEY_PAUSE;
    case VK_CAPITAL:
        return KEY_CAPS_LOCK;
    case VK_ESCAPE:
        return KEY_ESCAPE;
    case VK_NUMLOCK:
        return KEY_NUM_LOCK;
    case VK_SCROLL:
        return KEY_SCROLL_LOCK;
    default:
        break;
    }
    // From here on whole runs are moved by an offset, which holds only while the KEY_ codes keep
    // the order of the virtual keys.
    if (vk >= VK_SPACE && vk <= VK_HELP)
        return vk - VK_SPACE + KEY_SPACE;
    // With Shift down a digit falls through to the punctuation lookup at the end.
    if (vk >= VK_DIGIT_0 && vk <= VK_DIGIT_0 + 9 && !shift)
        return vk - VK_DIGIT_0 + KEY_DIGIT_0;
    if (vk >= VK_LETTER_A && vk <= VK_LETTER_A + 25)
        return vk - VK_LETTER_A + KEY_LETTER_A;
    // Keypad digits, keypad operators and function keys form one run from 96 to 135, so F1 lands
    // 16 after KEY_PAD_0.
    if (vk >= VK_NUMPAD0 && vk <= VK_F1 + 23)
        return vk - VK_NUMPAD0 + KEY_PAD_0;
    return PunctuationKey(key.m_punctuation);
}

// Whatever is not listed counts as text, including virtual key 0, which punctuation has. Space and
// the keypad digits and operators are listed, so they count as keys although they also type a
// character.
bool IsCharacterKey(int virtualKey, bool ctrl, bool alt) {
    if (ctrl || alt)
        return false;
    const int vk = virtualKey;
    const bool isKey = vk == VK_BACK || vk == VK_TAB || vk == VK_CLEAR || vk == VK_RETURN ||
                       (vk >= VK_SHIFT && vk <= VK_CAPITAL) || vk == VK_ESCAPE || (vk >= VK_SPACE && vk <= VK_HELP) ||
                       (vk >= VK_NUMPAD0 && vk <= VK_F1 + 23) || vk == VK_NUMLOCK || vk == VK_SCROLL;
    return !isKey;
}

void SetKeyModifiers(CKeyStroke& stroke, Qt::KeyboardModifiers modifiers, bool typedCharacter) {
    stroke.SetShift(modifiers.testFlag(Qt::ShiftModifier));
    bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    bool alt = modifiers.testFlag(Qt::AltModifier);
    // Shift stays marked even here, and Ctrl or Alt held alone is kept; only the combination that
    // selects a character is dropped.
    if (typedCharacter && ((ctrl && alt) || modifiers.testFlag(Qt::GroupSwitchModifier)))
        ctrl = alt = false;
    stroke.SetCtrl(ctrl);
    stroke.SetAlt(alt);
}
