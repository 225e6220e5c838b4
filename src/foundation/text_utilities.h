#pragma once

#include "foundation/char_string.h"

class CResourceModule;

// Small text checks and pickers shared by many places.

// Field n (from 0) of a text whose fields are separated by "|"; empty past the last field.
CCharString PipeField(const char* text, int n);
// Whether the text is a decimal number: optional blanks, an optional "-", digits with an optional "." (at least one
// digit on either side), an optional exponent ("E" or "e", an optional "-" and at least one digit), blanks.
bool IsNumberText(const char* text);
// The digit character of a value 0-35: "0"-"9", then "A"-"Z"; 0 for any other value.
char HexDigitChar(int value);
// The string id among 4139-4145 of the resource library whose text equals the name, ignoring case; 0 when none does.
unsigned MatchNamedKind(const CResourceModule* resources, const char* name);
