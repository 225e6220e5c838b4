/*
 * Manages the storage of an integer array that enlarges itself on access. At relies on ElementAt,
 * which calls Grow; growing moves the elements, so pointers and references taken earlier become
 * invalid.
 */
#include "foundation/int_array.h"

#include <algorithm>
#include <new>

CIntArray::CIntArray(const CIntArray& other) {
    // The assignment frees the old storage, so the pointer must be null before it runs.
    ClearPair();
    *this = other;
}

CIntArray& CIntArray::operator=(const CIntArray& other) {
    if (this == &other)
        return *this;
    // Allocated before Free, so that this array is unchanged when new throws.
    int32_t* data = other.m_size ? new int32_t[other.m_size] : nullptr;
    std::copy(other.m_data, other.m_data + other.m_size, data);
    Free();
    m_data = data;
    m_size = other.m_size;
    return *this;
}

void CIntArray::Free() {
    delete[] m_data;
    ClearPair();
}

int32_t* CIntArray::ElementAt(int i) {
    if (static_cast<uint32_t>(i) >= m_size && !Grow(i))
        return nullptr;
    return &m_data[static_cast<uint32_t>(i)];
}

int32_t& CIntArray::At(int i) {
    int32_t* element = ElementAt(i);
    if (!element)
        throw std::bad_alloc();
    return *element;
}

bool CIntArray::Grow(int i) {
    // Summed in 64 bits so that it cannot wrap: i = -1 becomes 4294967295 and the size 4294967300,
    // which the limit of 1073741823 elements refuses.
    const uint64_t size = static_cast<uint64_t>(static_cast<uint32_t>(i)) + 5;
    if (size > UINT32_MAX / sizeof(int32_t))
        return false;
    int32_t* data = new (std::nothrow) int32_t[size]();
    if (!data)
        return false;
    std::copy(m_data, m_data + std::min<uint64_t>(m_size, size), data);
    delete[] m_data;
    m_data = data;
    m_size = static_cast<uint32_t>(size);
    return true;
}
