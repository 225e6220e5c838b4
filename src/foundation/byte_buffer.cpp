/*
 * Keeps bytes in one heap block with a length and a capacity, and reads text entries and blocks
 * out of such buffers. Appending and assigning end in Put, which checks the locks, lets Grow
 * enlarge the block and then copies. The free functions at the end hold a CReadLock while they
 * look at the bytes, so the storage cannot move under them. The two Next functions keep their
 * place in the caller's `position`, which starts at 0 and is passed back unchanged between calls.
 */
#include "foundation/byte_buffer.h"

#include "foundation/char_string.h"

#include <cstdlib>
#include <cstring>

namespace {

// Holds a read lock for a scope; `data` is null when the buffer is write-locked or has no storage.
struct CReadLock {
    // Whether the lock was taken is recorded apart from `data`, because LockRead counts a reader
    // even when there is no storage and it returns null. Going by `data` would leave that reader
    // counted and block later writes.
    explicit CReadLock(const CByteBuffer& buffer)
        : buffer(buffer), locked(!buffer.IsLocked(CByteBuffer::ACCESS_READ)), data(buffer.LockRead()) {}
    ~CReadLock() {
        if (locked)
            buffer.UnlockRead();
    }
    CReadLock(const CReadLock&) = delete;
    CReadLock& operator=(const CReadLock&) = delete;

    const CByteBuffer& buffer;
    const bool locked;
    const unsigned char* const data;
};

const unsigned char kSeparator[3] = {10, 9, 10};

bool IsSeparatorAt(const unsigned char* data, uint32_t length, uint32_t position) {
    // The subtraction is unsigned, so callers must keep position <= length; beyond it the
    // difference would wrap and the comparison would read outside the storage.
    return length - position >= 3 && std::memcmp(data + position, kSeparator, 3) == 0;
}

} // namespace

CByteBuffer::CByteBuffer(int reserve) {
    if (reserve > 0)
        Reserve(static_cast<uint32_t>(reserve));
}

CByteBuffer::CByteBuffer(const CByteBuffer& other) {
    CReadLock lock(other);
    // A write-locked source yields an empty copy.
    if (lock.data && other.m_length > 0)
        Put(lock.data, static_cast<int>(other.m_length), PUT_REPLACE);
}

CByteBuffer::CByteBuffer(const char* text) {
    Assign(text);
}

CByteBuffer::~CByteBuffer() {
    std::free(m_data);
}

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other) {
    Assign(other);
    return *this;
}

bool CByteBuffer::IsLocked(int access) const {
    if (access == ACCESS_READ)
        return m_writeLocked;
    // Writing needs the buffer to itself, so one reader is enough to refuse it. ACCESS_READ_WRITE
    // is answered here too.
    return m_writeLocked || m_readers > 0;
}

unsigned char* CByteBuffer::LockWrite() {
    if (IsLocked(ACCESS_WRITE))
        return nullptr;
    m_writeLocked = true;
    return m_data;
}

const unsigned char* CByteBuffer::LockRead() const {
    if (m_writeLocked)
        return nullptr;
    // Readers nest: each successful LockRead needs its own UnlockRead before writing is possible
    // again.
    ++m_readers;
    return m_data;
}

int CByteBuffer::UnlockRead() const {
    if (m_readers > 0)
        --m_readers;
    return m_readers;
}

bool CByteBuffer::Grow(uint64_t needed, int mode) {
    if (IsLocked(ACCESS_WRITE))
        return false;
    // Starting from the larger of the two sizes means storage never shrinks. When appending,
    // capacity 10 and needed 13 give 26, so a run of small appends reallocates rarely.
    uint64_t size = needed > m_capacity ? needed : m_capacity;
    if (mode & PUT_APPEND)
        size *= 2;
    // When only the doubling passes 32 bits, the size is capped at the maximum. When `needed`
    // itself does, size becomes 0 and existing storage is kept; Put then refuses the write by its
    // own capacity check.
    if (size > UINT32_MAX)
        size = needed <= UINT32_MAX ? UINT32_MAX : 0;
    if (size == 0)
        return m_data != nullptr;
    if (!m_data) {
        m_data = static_cast<unsigned char*>(std::malloc(size));
        m_capacity = m_data ? static_cast<uint32_t>(size) : 0;
    } else if (size > m_capacity) {
        // A failed reallocation keeps the old storage and its contents: the write that needed it is refused.
        void* grown = std::realloc(m_data, size);
        if (!grown)
            return false;
        m_data = static_cast<unsigned char*>(grown);
        m_capacity = static_cast<uint32_t>(size);
    }
    return m_data != nullptr;
}

void CByteBuffer::Put(const void* bytes, int count, int mode) {
    if (IsLocked(ACCESS_WRITE))
        return;
    // Bytes taken from this buffer's own storage are found again after a reallocation.
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    // Remembered as an offset, since realloc may move the block and leave `source` dangling.
    const bool own = m_data && source >= m_data && source < m_data + m_capacity;
    const size_t ownOffset = own ? source - m_data : 0;
    if (mode & PUT_REPLACE) {
        // Must come before the length is cleared, or assigning a buffer to itself would go on to
        // copy its own bytes needlessly.
        if (own && ownOffset == 0 && count >= 0 && uint32_t(count) == m_length)
            return; // assigning a buffer to itself
        m_length = 0;
    }
    // Checked after the replace step, so replacing with null or with no bytes empties the buffer,
    // while appending them changes nothing.
    if (!bytes || count <= 0)
        return;
    const uint64_t needed = uint64_t(m_length) + uint32_t(count);
    if (needed >= m_capacity && !Grow(needed, mode))
        return;
    if (needed > m_capacity)
        return; // beyond what 32-bit lengths can hold
    if (own)
        source = m_data + ownOffset;
    // memmove, because a source inside this buffer can overlap the destination, as when a buffer
    // is replaced by its own tail.
    std::memmove(m_data + m_length, source, count);
    m_length = static_cast<uint32_t>(needed);
}

void CByteBuffer::Append(const CByteBuffer& other) {
    Put(other.m_data, static_cast<int>(other.m_length), PUT_APPEND);
}

void CByteBuffer::Append(const char* text) {
    if (text)
        Put(text, static_cast<int>(std::strlen(text)), PUT_APPEND);
}

void CByteBuffer::AppendSz(const char* text) {
    // The zero is stored as part of the content, which makes the entries that BufferNextString
    // walks. An empty text adds a lone zero, which ends a BufferHasPrefixEntry search.
    if (text)
        Put(text, static_cast<int>(std::strlen(text)) + 1, PUT_APPEND);
}

void CByteBuffer::Assign(const char* text) {
    Put(text, text ? static_cast<int>(std::strlen(text)) : 0, PUT_REPLACE);
}

void CByteBuffer::Assign(const CByteBuffer& other) {
    Put(other.m_data, static_cast<int>(other.m_length), PUT_REPLACE);
}

bool CByteBuffer::Reserve(uint32_t size) {
    if (size > m_capacity)
        return Grow(size, 0);
    return m_data != nullptr && !IsLocked(ACCESS_WRITE);
}

bool CByteBuffer::SetLength(uint32_t length) {
    // Storage is not enlarged here: with capacity 8, a length of 12 becomes 8 and the result is
    // false. Bytes gained by a longer length hold whatever the storage held.
    m_length = length < m_capacity ? length : m_capacity;
    return length <= m_capacity;
}

bool CByteBuffer::IsEqual(const CByteBuffer& other) const {
    if (m_writeLocked || other.m_writeLocked || m_length != other.m_length)
        return false;
    return m_data && other.m_data && std::memcmp(m_data, other.m_data, m_length) == 0;
}

bool CByteBuffer::SwapWords(uint32_t words) {
    unsigned char* data = LockWrite();
    if (!data)
        return false;
    // Bounded by the capacity, not the length, so words beyond the current length can be swapped
    // as well. Capacity 7 allows 3 words and leaves the last byte alone.
    if (words > m_capacity / 2)
        words = m_capacity / 2;
    for (uint32_t i = 0; i < words; ++i) {
        const unsigned char first = data[2 * i];
        data[2 * i] = data[2 * i + 1];
        data[2 * i + 1] = first;
    }
    UnlockWrite();
    return true;
}

bool BufferNextString(const CByteBuffer& buffer, uint32_t& position, CCharString& text) {
    text.Empty();
    CReadLock lock(buffer);
    const uint32_t length = buffer.GetLength();
    if (!lock.data || position >= length)
        return false;
    const unsigned char* start = lock.data + position;
    const void* zero = std::memchr(start, 0, length - position);
    // A last entry without a terminator runs to the end of the buffer.
    const uint32_t count =
        zero ? static_cast<uint32_t>(static_cast<const unsigned char*>(zero) - start) : length - position;
    text = CCharString(reinterpret_cast<const char*>(start), static_cast<int>(count));
    // For "ab", zero, zero, the first call gives "ab" and moves to 3; the second returns false but
    // still moves to 4, so a caller can tell an empty entry from the end by the position.
    position += count + (zero ? 1 : 0);
    return count > 0;
}

bool BufferNextBlock(const CByteBuffer& buffer, uint32_t& position, CByteBuffer& block, bool& separatorSeen,
                     bool keepSeparator) {
    block.SetLength(0);
    CReadLock lock(buffer);
    const uint32_t length = buffer.GetLength();
    // Ruling out a position past the end here protects the subtraction in IsSeparatorAt.
    if (!lock.data || length == 0 || position > length)
        return false;
    if (IsSeparatorAt(lock.data, length, position)) {
        position += 3;
        separatorSeen = true;
    }
    uint32_t start = position;
    while (position < length && !IsSeparatorAt(lock.data, length, position))
        ++position;
    // Two separators in a row end up here: the first has been skipped and the second stops the
    // scan at once. The position stays past the first, so another call can go on.
    if (position == start)
        return false;
    // With "A", LF TAB LF, "B", the second call has start 4 and moves it back to 1, so the block
    // is the separator and "B". The test for 3 keeps start from wrapping when the caller passes
    // the flag already set.
    if (keepSeparator && separatorSeen && start >= 3)
        start -= 3;
    block.Append(lock.data + start, static_cast<int>(position - start));
    return true;
}

bool BufferHasPrefixEntry(const CByteBuffer& buffer, const char* text) {
    if (!text)
        return false;
    const size_t textLength = std::strlen(text);
    uint32_t position = 0;
    CCharString entry;
    while (BufferNextString(buffer, position, entry)) {
        // The length test comes first so that memcmp stays inside the entry. An empty text matches
        // the first non-empty entry.
        if (static_cast<size_t>(entry.GetLength()) >= textLength &&
            std::memcmp(entry.GetString(), text, textLength) == 0)
            return true;
    }
    return false;
}

int BufferFind(const CByteBuffer& buffer, const char* text) {
    if (!text || !*text)
        return 0;
    const uint32_t textLength = static_cast<uint32_t>(std::strlen(text));
    CReadLock lock(buffer);
    const uint32_t length = buffer.GetLength();
    if (!lock.data || textLength > length)
        return -1;
    // textLength <= length was checked above, so the last start tried is length - textLength and
    // no comparison passes the end.
    for (uint32_t p = 0; p + textLength <= length; ++p) {
        if (std::memcmp(lock.data + p, text, textLength) == 0)
            return static_cast<int>(p);
    }
    return -1;
}

bool BufferStartsWith(const CByteBuffer& buffer, const char* text) {
    if (!text || !*text)
        return true;
    const size_t textLength = std::strlen(text);
    CReadLock lock(buffer);
    return lock.data && textLength <= buffer.GetLength() && std::memcmp(lock.data, text, textLength) == 0;
}

bool BufferEquals(const CByteBuffer& buffer, const char* text) {
    if (!text)
        return buffer.GetLength() == 0;
    const size_t textLength = std::strlen(text);
    if (textLength != buffer.GetLength())
        return false;
    CReadLock lock(buffer);
    // An empty text equals an empty buffer even when that has no storage, so memcmp is not reached
    // with a null pointer.
    return textLength == 0 || (lock.data && std::memcmp(lock.data, text, textLength) == 0);
}

int BufferFindByte(const CByteBuffer& buffer, unsigned char byte) {
    CReadLock lock(buffer);
    if (!lock.data || buffer.GetLength() == 0)
        return -1;
    const void* hit = std::memchr(lock.data, byte, buffer.GetLength());
    return hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - lock.data) : -1;
}
