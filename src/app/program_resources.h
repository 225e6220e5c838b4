#pragma once

#include "foundation/char_string.h"

#include <QString>
#include <utility>
#include <vector>

class CResourceModule;

// The program's resource library; start-up installs the module it loads. The libraries below the shell take the
// module their owner hands them instead.
const CResourceModule* GetResourceModule();
void SetResourceModule(const CResourceModule* module);

// The lookups of resource_strings.h and resource_table_entries.h in the program's library.
bool LoadResString(CCharString& text, unsigned id);
CCharString ResString(unsigned id);
bool LoadResStringLong(CCharString& text, unsigned id);
CCharString FormatResString(unsigned id, ...);
void ResNameFromId(unsigned tableId, unsigned short id, CCharString& name);
unsigned short ResIdFromName(unsigned tableId, const char* name);
std::vector<std::pair<CCharString, unsigned short>> ResIdNameEntries(unsigned tableId);
// A string resource as Qt text (empty when it is missing).
QString ResText(unsigned id);
