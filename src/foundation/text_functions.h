#pragma once

// Helpers over C strings and 16-bit (UTF-16) text.

int SafeStrLen(const char* text);
char* UpperCaseInPlace(char* text); // C-locale letters only
char* LowerCaseInPlace(char* text);

// Upper-case fold of one UTF-16 unit: ASCII, Latin-1 letters, ÿ and ź.
char16_t WideFoldCase(char16_t unit);
// Compare at most n units as unsigned numbers: -1 or 1 at the first difference, 0 when equal or both end together.
int WideCompareN(const char16_t* a, const char16_t* b, int n);
int WideCompareNoCaseN(const char16_t* a, const char16_t* b, int n);
// Copies min(count, size - 1) bytes zero-extended into units and terminates them; returns the count copied.
int WidenBytes(const char* bytes, int count, char16_t* units, int size);

// Copies the text and its terminator into a caller-owned heap block (allocated with new[]), replacing the block by
// one of exactly length + 1 bytes when `size` is too small for it; `size` follows the block.
void CopyToHeapText(const char* text, char*& block, int& size);
