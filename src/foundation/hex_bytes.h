#pragma once

#include "foundation/char_string.h"

// Bytes as pairs of hexadecimal digits and back.

// The value 0-15 of a hexadecimal digit of either case, -1 for any other byte.
int HexDigitValue(char c);
unsigned char HexPairToByte(char high, char low); // both letter cases; nothing is validated
CCharString ByteToHex(unsigned char byte);        // two upper-case digits
CCharString BytesToHex(const CCharString& bytes);
CCharString HexToBytes(const CCharString& text); // an odd last digit is ignored
