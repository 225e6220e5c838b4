#pragma once

#include "foundation/command_message.h"

// Whether the message's argument, held signed or unsigned, has the bit set; false when it is absent.
inline bool HasMessageBit(const CCommandMessage& message, int slot, unsigned bit) {
    unsigned value = 0;
    int signedValue = 0;
    if (message.GetUnsigned(slot, value))
        return (value & bit) != 0;
    return message.GetInt(slot, signedValue) && (static_cast<unsigned>(signedValue) & bit) != 0;
}
