#pragma once

#include <cstdint>

// A small growable stack of 32-bit integers with a mark. Count, capacity and mark are 16-bit; the capacity starts
// at 5 and grows by 5.
class CIntStack {
public:
    enum : unsigned { INITIAL_CAPACITY = 5, GROWTH = 5, NO_VALUE = 0xFFFF };

    CIntStack();
    // A copy, as CopyFrom makes.
    CIntStack(const CIntStack& other);
    CIntStack& operator=(const CIntStack& other);
    virtual ~CIntStack();

    // Becomes a copy of the other stack: same capacity, count and mark, storage of its own.
    void CopyFrom(const CIntStack& other);
    // Stores the value on top, growing the capacity to count + 5 when it is full. A stack of 65535 values takes no
    // more.
    virtual void Push(int32_t value);
    // The top value, removed; 0 when empty.
    virtual int32_t Pop();
    // Count and mark 0.
    virtual void Reset();
    virtual unsigned GetCount() const { return m_count; }

    // For 1 ≤ n ≤ count (n taken as 16-bit): the n-th value from the bottom and result n − 1; otherwise NO_VALUE
    // and no value.
    unsigned Get(unsigned n, int32_t& value) const;
    // mark = count; returns it.
    unsigned Mark() { return m_mark = m_count; }
    unsigned GetMark() const { return m_mark; }
    unsigned GetCapacity() const { return m_capacity; }

private:
    int32_t* m_data;
    uint16_t m_count = 0;
    uint16_t m_capacity = INITIAL_CAPACITY;
    uint16_t m_mark = 0;
};
