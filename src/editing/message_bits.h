#pragma once

#include "foundation/command_message.h"

// The readers of arguments that their writers hold signed or unsigned by design: the value is read as the type the
// slot holds and taken over bit for bit, so that the message's own check of a reader's type stays quiet.

// The message's argument as an unsigned value; false when it is absent.
inline bool GetMessageValue(const CCommandMessage& message, int slot, unsigned& value) {
    int signedValue = 0;
    if (message.GetSlotType(slot) != CCommandMessage::SLOT_INT)
        return message.GetUnsigned(slot, value);
    message.GetInt(slot, signedValue);
    value = static_cast<unsigned>(signedValue);
    return true;
}

// Whether the message's argument, held signed or unsigned, has the bit set; false when it is absent.
inline bool HasMessageBit(const CCommandMessage& message, int slot, unsigned bit) {
    unsigned value = 0;
    return GetMessageValue(message, slot, value) && (value & bit) != 0;
}

// The message's argument as a signed value; false when it is absent.
inline bool GetMessageValue(const CCommandMessage& message, int slot, int& value) {
    unsigned unsignedValue = 0;
    if (message.GetSlotType(slot) != CCommandMessage::SLOT_UNSIGNED)
        return message.GetInt(slot, value);
    message.GetUnsigned(slot, unsignedValue);
    value = static_cast<int>(unsignedValue);
    return true;
}
