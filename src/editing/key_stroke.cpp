/*
 * Turns key numbers into text, both the names shown to the user and the characters collected into
 * a typed name. Both conversions walk the number ranges declared with the key enumeration and use
 * the offset within a range as a table index or character offset. The tables and the enumeration
 * therefore have to change together.
 */
#include "editing/key_stroke.h"

#include <string>

namespace {

// Punctuation keys whose characters may stand in a typed name: "~" to "=", the apostrophe, "." and ",".
bool IsNamePunctuation(int key) {
    // The first range covers numbers 109 to 124 in the order of kPunctuationKeys. The slash is 126
    // and stays out, so a typed name cannot hold a path separator.
    return (key >= KEY_PUNCTUATION_FIRST && key <= PunctuationKey('=')) || key == PunctuationKey('\'') ||
           key == PunctuationKey('.') || key == PunctuationKey(',');
}

// The names of the keys from Backspace to Help, by number from KEY_BACKSPACE; empty where a number names no key.
const char* const kNamedKeys[] = {
    "Backspace", "Tab",    "Clear", "Enter",   "Shift",        "Ctrl", "Alt",  "Pause", "CapsLock",
    "Esc",       "Space",  "PgUp",  "PgDown",  "End",          "Home", "Left", "Up",    "Right",
    "Down",      "Select", "Print", "Execute", "Print Screen", "Ins",  "Del",  "Help",
};
// Ties the table to the numbers 2 to 27, 26 names in all. KEY_INSERT, 25, reads index 23, "Ins"; a
// missing entry would shift the names after it.
static_assert(sizeof kNamedKeys / sizeof kNamedKeys[0] == KEY_HELP - KEY_BACKSPACE + 1);
// The keypad's operators from KEY_PAD_MULTIPLY on, by the characters they type.
const char kPadOperators[] = "*+,-./";
// One is subtracted for the terminating null: six characters for the keys 77 to 82.
static_assert(sizeof kPadOperators - 1 == KEY_PAD_DIVIDE - KEY_PAD_MULTIPLY + 1);

CCharString Character(char c) {
    return CCharString(c, 1);
}

// Returns an empty string for numbers in no range: 0, 1, 64 to 66, and anything negative or above
// 140.
CCharString KeyName(int key) {
    if (key >= KEY_BACKSPACE && key <= KEY_HELP)
        return kNamedKeys[key - KEY_BACKSPACE];
    if (key >= KEY_DIGIT_0 && key <= DigitKey(9))
        return Character(static_cast<char>('0' + key - KEY_DIGIT_0));
    if (key >= KEY_LETTER_A && key <= LetterKey('Z'))
        return Character(static_cast<char>('A' + key - KEY_LETTER_A));
    if (key >= KEY_PAD_0 && key <= KEY_PAD_0 + 9)
        return "Num+" + Character(static_cast<char>('0' + key - KEY_PAD_0));
    if (key >= KEY_PAD_MULTIPLY && key <= KEY_PAD_DIVIDE)
        return "Num+" + Character(kPadOperators[key - KEY_PAD_MULTIPLY]);
    // NumLock's number follows the last function key, so it bounds the range: key 106 gives 106 -
    // 83 + 1, "F24".
    if (key >= KEY_F1 && key < KEY_NUM_LOCK)
        return "F" + CCharString(std::to_string(key - KEY_F1 + 1).c_str());
    if (key == KEY_NUM_LOCK)
        return "NumLock";
    if (key == KEY_SCROLL_LOCK)
        return "ScrollLock";
    if (key >= KEY_PUNCTUATION_FIRST && key <= KEY_PUNCTUATION_LAST)
        return Character(kPunctuationKeys[key - KEY_PUNCTUATION_FIRST]);
    return CCharString();
}

} // namespace

CCharString KeyStrokeName(int key, int modifiers) {
    const CCharString name = KeyName(key);
    // Tested before the modifiers are written, so an unnamed key never yields a lone "Ctrl+".
    if (name.IsEmpty())
        return name;
    CCharString text;
    // The order is fixed here and does not follow the bit values: key 40 with bits 6 becomes
    // "Ctrl+Shift+C".
    if (modifiers & MOD_CTRL)
        text += "Ctrl+";
    if (modifiers & MOD_ALT)
        text += "Alt+";
    if (modifiers & MOD_SHIFT)
        text += "Shift+";
    return text + name;
}

// Shift matters for letters only: key 40 gives "c" or "C". A punctuation key's number already
// stands for the shifted character.
char TypedNameCharacter(int key, bool shift) {
    if (key == KEY_SPACE)
        return ' ';
    if (key >= KEY_DIGIT_0 && key <= DigitKey(9))
        return static_cast<char>('0' + key - KEY_DIGIT_0);
    if (key >= KEY_LETTER_A && key <= LetterKey('Z'))
        return static_cast<char>((shift ? 'A' : 'a') + key - KEY_LETTER_A);
    if (IsNamePunctuation(key))
        return kPunctuationKeys[key - KEY_PUNCTUATION_FIRST];
    return '\0';
}
