#pragma once

#include "foundation/command_message.h"

// The message's argument, held signed or unsigned; false when it is absent.
inline bool GetMessageValue(const CCommandMessage& message, int slot, unsigned& value) {
    int signedValue = 0;
    if (message.GetUnsigned(slot, value))
        return true;
    if (!message.GetInt(slot, signedValue))
        return false;
    value = static_cast<unsigned>(signedValue);
    return true;
}

// Whether the message's argument, held signed or unsigned, has the bit set; false when it is absent.
inline bool HasMessageBit(const CCommandMessage& message, int slot, unsigned bit) {
    unsigned value = 0;
    return GetMessageValue(message, slot, value) && (value & bit) != 0;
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
