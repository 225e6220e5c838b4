#pragma once

#include <Qt>

class CKeyStroke;

// The keyboard's virtual keys that the key tables are defined on.
enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_CLEAR = 12,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SELECT = 41,
    VK_PRINT = 42,
    VK_EXECUTE = 43,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_HELP = 47,
    VK_DIGIT_0 = 0x30,  // to 0x39
    VK_LETTER_A = 0x41, // to 0x5A
    VK_NUMPAD0 = 96,    // to 105
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SEPARATOR = 108,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112, // to 135, F24
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
};

// A key of a key event as the key tables see it: its virtual key (0 for a key outside them) and the ASCII
// punctuation character the key produces with the modifiers held (0 for none), by which a key outside the tables is
// known.
struct CViewKey {
    int m_virtualKey = 0;
    char m_punctuation = '\0';
};

// The key of Qt's key value; keypad digits and operators are told apart by the keypad modifier.
CViewKey ViewKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The key map's key code of a key (editing/key_stroke.h): digits count only with Shift up, keys outside the tables
// by their punctuation character; 0 for a key the key map does not know.
int KeyCodeFromVirtualKey(const CViewKey& key, bool shift);
// A key whose meaning comes as typed text rather than as a key: none while Ctrl or Alt is held.
bool IsCharacterKey(int virtualKey, bool ctrl, bool alt);
// Marks Shift, Ctrl and Alt on a keystroke. For a typed character Ctrl with Alt, or the group switch, is AltGr
// choosing the character, and marks neither.
void SetKeyModifiers(CKeyStroke& stroke, Qt::KeyboardModifiers modifiers, bool typedCharacter);
