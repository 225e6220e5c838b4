#pragma once

#include "foundation/char_string.h"

#include <cstdint>

class CDocumentHost;

// Key numbers: the key space of the key map. The view computes them from its key events, and for punctuation from
// the character the key produces. Numbers 0, 1 and 64-66 name no key.
enum KeyNumber : int {
    KEY_NONE = 0,
    KEY_BACKSPACE = 2,
    KEY_TAB = 3,
    KEY_CLEAR = 4,
    KEY_ENTER = 5,
    KEY_SHIFT = 6,
    KEY_CTRL = 7,
    KEY_ALT = 8,
    KEY_PAUSE = 9,
    KEY_CAPS_LOCK = 10,
    KEY_ESCAPE = 11,
    KEY_SPACE = 12,
    KEY_PAGE_UP = 13,
    KEY_PAGE_DOWN = 14,
    KEY_END = 15,
    KEY_HOME = 16,
    KEY_LEFT = 17,
    KEY_UP = 18,
    KEY_RIGHT = 19,
    KEY_DOWN = 20,
    KEY_INSERT = 25,
    KEY_DELETE = 26,
    KEY_HELP = 27,
    KEY_DIGIT_0 = 28,  // to 37, digit 9 (only without Shift)
    KEY_LETTER_A = 38, // to 63, letter Z
    KEY_PAD_0 = 67,    // to 76, keypad 9
    KEY_PAD_MULTIPLY = 77,
    KEY_PAD_ADD = 78,
    KEY_PAD_SEPARATOR = 79,
    KEY_PAD_SUBTRACT = 80,
    KEY_PAD_DECIMAL = 81,
    KEY_PAD_DIVIDE = 82,
    KEY_F1 = 83, // to 106, F24
    KEY_NUM_LOCK = 107,
    KEY_SCROLL_LOCK = 108,
    KEY_PUNCTUATION_FIRST = 109, // to 140, by character (PunctuationKey)
    KEY_PUNCTUATION_LAST = 140,
    KEY_COUNT = 141,
};

// Modifier bits of a keystroke and of a binding.
enum : int { MOD_ALT = 1, MOD_CTRL = 2, MOD_SHIFT = 4 };

constexpr int DigitKey(int digit) {
    return KEY_DIGIT_0 + digit;
}
constexpr int LetterKey(char upper) {
    return KEY_LETTER_A + (upper - 'A');
}
constexpr int FunctionKey(int n) {
    return KEY_F1 + n - 1;
}
// The characters of the punctuation keys in the order of their numbers from KEY_PUNCTUATION_FIRST.
inline constexpr char kPunctuationKeys[] = "~`!@#$%^&*()_-+=|/\\{}[]:;'\"<>.,?";
static_assert(sizeof kPunctuationKeys - 1 == KEY_PUNCTUATION_LAST - KEY_PUNCTUATION_FIRST + 1);

// The key number of a punctuation character; KEY_NONE for any other character.
constexpr int PunctuationKey(char c) {
    for (int n = 0; c != '\0' && kPunctuationKeys[n] != '\0'; ++n) {
        if (kPunctuationKeys[n] == c)
            return KEY_PUNCTUATION_FIRST + n;
    }
    return KEY_NONE;
}
// The character that Ctrl-typing appends for a key: digits, letters (upper case with Shift), the blank and the
// punctuation keys that can stand in a name; 0 for any other key.
char TypedNameCharacter(int key, bool shift);
// The name of a key with modifier bits as menus show it, as "Ctrl+Shift+C" or "Alt+Backspace"; empty for a number
// that names no key.
CCharString KeyStrokeName(int key, int modifiers);

// One keystroke as the view hands it to the key translator: a typed character (with the key it came from) or a key
// event, its modifiers, a second key when it completes a sequence, and the document host every action addresses.
class CKeyStroke {
public:
    // A typed character; the view sets its character key afterwards.
    CKeyStroke(char16_t character, CDocumentHost* target) : m_character(character), m_target(target) {}
    // A key event.
    CKeyStroke(int key, CDocumentHost* target) : m_key(key), m_target(target) {}

    void SetAlt(bool held) { m_alt = held; }
    // Ignored for the punctuation keys: their character already carries Shift.
    void SetShift(bool held) {
        const int key = GetLookupKey();
        if (key < KEY_PUNCTUATION_FIRST || key > KEY_PUNCTUATION_LAST)
            m_shift = held;
    }
    void SetCtrl(bool held) { m_ctrl = held; }

    // The key, or the character key of a typed character.
    int GetLookupKey() const { return m_key != KEY_NONE ? m_key : m_characterKey; }
    int GetModifierBits() const { return (m_alt ? MOD_ALT : 0) | (m_ctrl ? MOD_CTRL : 0) | (m_shift ? MOD_SHIFT : 0); }

    char16_t m_character = 0;
    int m_characterKey = KEY_NONE;
    int m_key = KEY_NONE;
    bool m_alt = false;
    bool m_shift = false;
    bool m_ctrl = false;
    int m_secondKey = KEY_NONE;
    bool m_secondShift = false;
    CDocumentHost* m_target = nullptr;
    // The typed character came through a code-page conversion.
    bool m_converted = false;
};
