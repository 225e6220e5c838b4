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

// The message's argument as a signed value, whether held signed or unsigned; false when it is neither.
inline bool GetMessageValue(const CCommandMessage& message, int slot, int& value) {
    unsigned unsignedValue = 0;
    if (message.GetInt(slot, value))
        return true;
    if (!message.GetUnsigned(slot, unsignedValue))
        return false;
    value = static_cast<int>(unsignedValue);
    return true;
}
