#pragma once

#include "foundation/char_string.h"

#include <cstdarg>

class CResourceModule;

// String resources and id/name tables of a resource module. A null module holds no resource: every lookup answers
// as for a missing one.

// Loads string resource id, at most 255 characters; whether it exists and is non-empty.
bool LoadResString(const CResourceModule* module, CCharString& text, unsigned id);
CCharString ResString(const CResourceModule* module, unsigned id);
// Loads a string resource of any length below 16383 characters; false with an empty text when it is missing,
// empty or longer.
bool LoadResStringLong(const CResourceModule* module, CCharString& text, unsigned id);
// printf-style formatting with the format taken from string resource id; empty when it is missing.
CCharString FormatResString(const CResourceModule* module, unsigned id, ...);
CCharString FormatResStringV(const CResourceModule* module, unsigned id, va_list arguments);

// Id/name tables (data resources of type 10): records of a name, a zero byte and a 16-bit little-endian id, ended by
// an empty name. The name of id is left in `name` unchanged when the id is absent.
void ResNameFromId(const CResourceModule* module, unsigned tableId, unsigned short id, CCharString& name);
// The id of a name (exact comparison); 0 when absent.
unsigned short ResIdFromName(const CResourceModule* module, unsigned tableId, const char* name);
