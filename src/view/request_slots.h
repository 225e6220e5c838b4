#pragma once

#include "foundation/command_message.h"

// The unsigned value of a request's slot; 0 when the slot holds none.
inline unsigned SlotUnsigned(const CCommandMessage& request, int slot) {
    unsigned value = 0;
    request.GetUnsigned(slot, value);
    return value;
}
