#include "editing/key_stroke.h"

namespace {

// Punctuation keys whose characters may stand in a typed name: "~" to "=", the apostrophe, "." and ",".
bool IsNamePunctuation(int key) {
    return (key >= KEY_PUNCTUATION_FIRST && key <= PunctuationKey('=')) || key == PunctuationKey('\'') ||
           key == PunctuationKey('.') || key == PunctuationKey(',');
}

} // namespace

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
