#pragma once

#include "foundation/char_string.h"

// Lengths of pictures as texts in a unit: 1 inch, 2 centimetre, 3 pica, 4 point (1440, 567, 240 and 20 twips per
// unit; any other unit counts single twips).
enum : int { TWIPS_ERROR = 65535, TWIPS_NEGATIVE_ERROR = -32768, TWIPS_LIMIT = 31681 };

int TwipsPerUnit(int unit);
// The number text in the unit as whole twips, rounded: TWIPS_ERROR (TWIPS_NEGATIVE_ERROR for a text that starts
// with "-") when the text is no number or the magnitude reaches TWIPS_LIMIT.
int TextToTwips(const char* text, int unit);
// The twips in the unit with two decimals, rounded to the nearest hundredth ("3.00" for 4320 in inches).
CCharString& TwipsToText(int twips, CCharString& out, int unit);
