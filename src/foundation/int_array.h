#pragma once

#include <cstdint>

// A growable array of 32-bit values that grows on access: reaching element i past the end makes room for i + 5
// elements, the new ones zero.
class CIntArray {
public:
    CIntArray() { ClearPair(); }
    CIntArray(const CIntArray& other);
    CIntArray& operator=(const CIntArray& other);
    ~CIntArray() { Free(); }

    // Both fields zero (no storage); what the constructor does.
    void ClearPair() {
        m_data = nullptr;
        m_size = 0;
    }
    // Size 0 and the storage freed.
    void Free();

    // Element i; 0 when i is not below the size (compared unsigned). Allocates nothing.
    int32_t Get(int i) const { return static_cast<uint32_t>(i) < m_size ? m_data[i] : 0; }
    // Pointer to element i, growing the array first when i is not below the size; null when memory runs out.
    int32_t* ElementAt(int i);
    // Element i as a reference, growing like ElementAt; throws std::bad_alloc when memory runs out.
    int32_t& At(int i);
    // New zero-filled storage of i + 5 elements keeping the old ones; false, changing nothing, when memory runs out.
    bool Grow(int i);

    uint32_t GetSize() const { return m_size; }

private:
    int32_t* m_data;
    uint32_t m_size; // number of elements allocated
};
