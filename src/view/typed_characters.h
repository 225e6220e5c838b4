#pragma once

#include <string>

// The units a typed unit reaches the key map as, one event each: a compatibility character of U+F900..U+FFEE as
// its compatibility decomposition when that has 1 to 8 units (else as itself), any other unit as itself; control
// characters (the Delete key's U+007F among them) and the space are left out, since their keys reach the key map
// as keys.
std::u16string TypedCharacterUnits(char16_t unit);
// Whether a typed unit stands for a character that a byte of the keyboard's code page could not carry as its own
// value, i.e. one that a code-page conversion made.
bool IsConvertedCharacter(char16_t unit);
