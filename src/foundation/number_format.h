#pragma once

#include "foundation/char_string.h"

// Numbers to text and back.

CCharString IntToString(int n);
CCharString UIntToString(unsigned n);
// printf "%#0*x" with width digits + 2; without the prefix the first two characters are dropped.
CCharString HexToString(unsigned n, int digits, bool keepPrefix);
// Digits of n in base 1-62 (above 62 counts as 62, 0 gives ""), from `digitSet` or 0-9A-Za-z, in a field of `width`
// (below 1: 32) whose most significant digits are dropped when it is too narrow.
CCharString IntToBaseString(int n, int base, const char* digitSet, int width);
CCharString IntToRoman(int n, bool upper);
// Alphabetic counter: 1 a, 26 z, 27 aa, 53 aaa (at most 100 letters).
CCharString IntToAlpha(int n, bool upper);
CCharString CharToString(char c); // one byte, also for byte 0

// StringToHex when the text contains "0x", else StringToDecimal.
int StringToInt(const char* text);
// Decimal value from the first byte of "-+0123456789"; 0 when there is none. Clamped to the int range.
int StringToDecimal(const char* text);
// Hexadecimal digits after "0x", or from the first hexadecimal digit; only the last eight digits count.
int StringToHex(const char* text);
