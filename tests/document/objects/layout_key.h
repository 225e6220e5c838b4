#pragma once

#include "document/objects/device_types.h"

// The key of a layout whose boxes the tests store in objects: the address of a variable of their own.
inline int testLayout;
inline constexpr LayoutKey KEY = &testLayout;
