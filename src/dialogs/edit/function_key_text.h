#pragma once

#include "foundation/char_string.h"

// The texts of function-key combinations as the function-keys dialog shows them: the words of the modifiers that are
// down, Shift before Ctrl before Alt, each followed by "+", then "F" and the key number.
struct FunctionKeyWords {
    CCharString ctrl, shift, alt;
};

// Modifier bits of a function-key code.
enum : int { KEY_MOD_ALT = 1, KEY_MOD_CTRL = 2, KEY_MOD_SHIFT = 4 };
enum : int { LAST_FUNCTION_KEY = 24 };

CCharString FunctionKeyText(int modifiers, int functionKey, const FunctionKeyWords& words);
// The code of a key text (as MakeFunctionKeyCode gives it); -1 when the text names no function key.
int FunctionKeyCodeOfText(const CCharString& text, const FunctionKeyWords& words);

// Which combinations the program keeps for itself: reserved ones are refused with a message, the window-closing
// Alt+F4 silently.
enum FunctionKeyUse : int { KEY_FREE = 0, KEY_RESERVED = 1, KEY_REFUSED_SILENTLY = 2 };
FunctionKeyUse FunctionKeyUseOf(int code);
