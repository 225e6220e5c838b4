#pragma once

#include <cstdint>
#include <vector>

class CResourceModule;

// The East Asian line-breaking lists: characters that may not start a line (RCDATA 10004) and characters that may
// not end one (RCDATA 10005). Each resource is a sorted list of 16-bit little-endian codes ended by 0xFFFF; the lists
// here hold the codes without that end mark and are empty while not loaded.

enum : unsigned { RCDATA_NO_LINE_START_CHARS = 10004, RCDATA_NO_LINE_END_CHARS = 10005 };

extern std::vector<uint16_t> g_NoLineStartChars;
extern std::vector<uint16_t> g_NoLineEndChars;

// Loads both lists from the module; a list whose resource is missing is left empty.
void LoadLineBreakCharLists(const CResourceModule& module);
bool IsNoLineStartChar(char16_t c);
bool IsNoLineEndChar(char16_t c);
