#pragma once

// Compatibility characters replaced by their ordinary forms: the CJK compatibility ideographs (U+F900-U+FA2D, table
// RCDATA 10002), the Latin ligatures U+FB00-U+FB06 and the vertical and small forms U+FE30-U+FE6F (table RCDATA
// 10001). The tables are data resources of the resource module: one 16-bit little-endian code per character of
// their range (U+F900-U+FAFF and U+FE30-U+FE6F), 0 where a character has no replacement.

class CResourceModule;

enum : unsigned { RCDATA_SMALL_FORMS = 10001, RCDATA_COMPATIBILITY_IDEOGRAPHS = 10002 };

// The number of characters that replace c (0: none), with the tables of the module (null: none). `out` receives them
// only when it is given and `capacity` holds them all.
int DecomposeCompatibilityChar(const CResourceModule* module, char16_t c, char16_t* out, int capacity);
