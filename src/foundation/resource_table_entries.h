#pragma once

#include "foundation/char_string.h"

#include <utility>
#include <vector>

class CResourceModule;

// Every record of an id/name table of the resource module (resource_strings.h reads single records), in its order:
// what a chooser of the table's choices lists.
std::vector<std::pair<CCharString, unsigned short>> ResIdNameEntries(const CResourceModule* module, unsigned tableId);
