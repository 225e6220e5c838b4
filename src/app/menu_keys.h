#pragma once

#include "foundation/char_string.h"

class CKeyMap;

// The key a menu entry shows for its command: the first key with which the key map runs the editor action that does
// what the command does; empty when no single key runs it (Save has none: Ctrl+S begins the symbol sequences).
CCharString MenuKeyName(const CKeyMap& keys, unsigned command);
