/*
 * Keeps a stack of integers in one heap block that the object owns. Copying and growing both fill
 * a new block before the old one is deleted, so a failed allocation leaves the stack as it was.
 * Popping and resetting only lower the count and keep the block.
 */
#include "foundation/int_stack.h"

#include <algorithm>

CIntStack::CIntStack() : m_data(new int32_t[INITIAL_CAPACITY]) {}

// CopyFrom deletes the current block, so the pointer has to start as null.
CIntStack::CIntStack(const CIntStack& other) : m_data(nullptr) {
    CopyFrom(other);
}

CIntStack& CIntStack::operator=(const CIntStack& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CIntStack::~CIntStack() {
    delete[] m_data;
}

void CIntStack::CopyFrom(const CIntStack& other) {
    int32_t* data = new int32_t[other.m_capacity];
    std::copy(other.m_data, other.m_data + other.m_count, data);
    delete[] m_data;
    m_data = data;
    m_count = other.m_count;
    m_capacity = other.m_capacity;
    m_mark = other.m_mark;
}

void CIntStack::Push(int32_t value) {
    if (m_count == UINT16_MAX)
        return;
    if (m_count >= m_capacity) {
        // The cap keeps the new capacity within its 16-bit field.
        const uint16_t capacity = static_cast<uint16_t>(std::min<unsigned>(m_count + GROWTH, UINT16_MAX));
        int32_t* data = new int32_t[capacity];
        std::copy(m_data, m_data + m_count, data);
        delete[] m_data;
        m_data = data;
        m_capacity = capacity;
    }
    m_data[m_count++] = value;
}

int32_t CIntStack::Pop() {
    return m_count == 0 ? 0 : m_data[--m_count];
}

void CIntStack::Reset() {
    m_count = 0;
    m_mark = 0;
}

unsigned CIntStack::Get(unsigned n, int32_t& value) const {
    // Only the low 16 bits count, so 65537 asks for value 1. The highest result is 65534, which
    // keeps NO_VALUE (65535) distinct from every index.
    const uint16_t index = static_cast<uint16_t>(n);
    if (index < 1 || index > m_count)
        return NO_VALUE;
    value = m_data[index - 1];
    return index - 1u;
}
