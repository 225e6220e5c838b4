#pragma once

#include <cstdint>

class CCharString;

// A growable block of raw bytes with no terminator. Appends double the storage, replacing and constructing size it
// exactly. A write lock and a reader count guard a raw pointer that has been handed out: while either is held the
// storage is never reallocated, and changes are refused without a word (these are guards within one thread, not
// thread locks).
class CByteBuffer {
public:
    // Access modes of IsLocked.
    enum : int { ACCESS_READ = 4, ACCESS_WRITE = 8, ACCESS_READ_WRITE = 12 };
    // Write modes of Put and Grow.
    enum : int { PUT_REPLACE = 1, PUT_APPEND = 2 };

    CByteBuffer() = default;
    explicit CByteBuffer(int reserve);
    CByteBuffer(const CByteBuffer& other);
    explicit CByteBuffer(const char* text);
    ~CByteBuffer();
    CByteBuffer& operator=(const CByteBuffer& other);

    // Core writer: refused while write access is refused; PUT_REPLACE empties first, PUT_APPEND grows by doubling.
    void Put(const void* bytes, int count, int mode);
    void Append(const void* bytes, int count) { Put(bytes, count, PUT_APPEND); }
    void Append(const CByteBuffer& other);
    void Append(const char* text);
    void AppendSz(const char* text); // with the terminator
    void AppendByte(unsigned char byte) { Put(&byte, 1, PUT_APPEND); }
    void Assign(const char* text);
    void Assign(const CByteBuffer& other);

    // Makes the capacity at least `size` without doubling; whether storage exists afterwards.
    bool Reserve(uint32_t size);
    // Length = min(length, capacity); whether it fitted.
    bool SetLength(uint32_t length);

    bool IsLocked(int access) const;
    unsigned char* LockWrite();
    void UnlockWrite() { m_writeLocked = false; }
    const unsigned char* LockRead() const;
    int UnlockRead() const;

    unsigned char* GetData() { return m_data; }
    const unsigned char* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }

    bool IsEqual(const CByteBuffer& other) const;
    // Exchanges the bytes of each of the first `words` 16-bit words (big-endian data to the machine's order).
    // Refused while write access is refused; never goes past the storage.
    bool SwapWords(uint32_t words);

private:
    bool Grow(uint64_t needed, int mode);

    unsigned char* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
    mutable bool m_writeLocked = false;
    mutable int m_readers = 0;
};

// Readers over buffers of text; each holds a read lock while it works, and a write-locked buffer holds nothing.

// Next zero-terminated entry from `position`; false for an empty entry (the position still moves past it) or at
// the end.
bool BufferNextString(const CByteBuffer& buffer, uint32_t& position, CCharString& text);
// Next block of a buffer whose blocks are separated by LF TAB LF. `separatorSeen` is set when a separator was
// skipped and is never cleared here; with `keepSeparator` a block that follows one starts with it. Whether the
// block is non-empty.
bool BufferNextBlock(const CByteBuffer& buffer, uint32_t& position, CByteBuffer& block, bool& separatorSeen,
                     bool keepSeparator);
// Whether one of the zero-terminated entries from the start (up to the first empty one) begins with the text.
bool BufferHasPrefixEntry(const CByteBuffer& buffer, const char* text);
// Index of the first occurrence of the text; 0 for an empty text, -1 when absent.
int BufferFind(const CByteBuffer& buffer, const char* text);
bool BufferStartsWith(const CByteBuffer& buffer, const char* text);
// Whether the buffer holds exactly the text's bytes; a null text asks whether it is empty.
bool BufferEquals(const CByteBuffer& buffer, const char* text);
int BufferFindByte(const CByteBuffer& buffer, unsigned char byte);
