#pragma once

#include "foundation/command_message.h"

// A pointer lent to the message for one edit: the caller's message keeps no pointer to it afterwards.
class CLentPointer {
public:
    CLentPointer(CCommandMessage& message, int slot, void* pointer)
        : m_message(message), m_slot(slot), m_pointer(pointer) {
        if (m_pointer)
            m_message.SetPointer(m_slot, m_pointer);
    }
    ~CLentPointer() {
        void* held = nullptr;
        if (m_pointer && m_message.GetPointer(m_slot, held) && held == m_pointer)
            m_message.ClearSlot(m_slot);
    }
    CLentPointer(const CLentPointer&) = delete;
    CLentPointer& operator=(const CLentPointer&) = delete;

private:
    CCommandMessage& m_message;
    const int m_slot;
    void* const m_pointer;
};
