#pragma once

#include "foundation/char_string.h"

class CResourceModule;

// String resources and id/name tables of the resource module (GetResourceModule unless one is given).

// Loads string resource id, at most 255 characters; whether it exists and is non-empty.
bool LoadResString(CCharString& text, unsigned id);
CCharString ResString(unsigned id);
// Loads a string resource of any length below 16383 characters; false with an empty text when it is missing,
// empty or longer.
bool LoadResStringLong(CCharString& text, unsigned id, const CResourceModule* module = nullptr);
// printf-style formatting with the format taken from string resource id; empty when it is missing.
CCharString FormatResString(unsigned id, ...);

// Id/name tables (data resources of type 10): records of a name, a zero byte and a 16-bit little-endian id, ended by
// an empty name. The name of id is left in `name` unchanged when the id is absent.
void ResNameFromId(unsigned tableId, unsigned short id, CCharString& name);
// The id of a name (exact comparison); 0 when absent.
unsigned short ResIdFromName(unsigned tableId, const char* name);
