/*
 * Implements an owning byte string: a value is either empty, pointing at one shared constant byte
 * with capacity 0, or holds a private heap buffer of capacity plus one bytes. Constructors,
 * assignment and concatenation go through a few helpers that allocate, copy and terminate, keeping
 * m_length at or below m_capacity. Searches hand the buffer to C string functions and turn the
 * pointer found into an index. Substring calls clamp their range and return new strings.
 */
#include "foundation/char_string.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <strings.h>
#include <utility>

const char g_EmptyStringByte = 0;
// Initialised at compile time, so static constructors in other files can copy it whatever order
// they run in.
constinit const CCharString g_EmptyCharString;

namespace {

// Sizes are 32-bit: a string that would outgrow them is as impossible to hold as one that outgrows memory.
int CheckedSize(int64_t size) {
    // Callers add in 64 bits, so 2147483647 + 1 arrives as 2147483648 and throws instead of
    // wrapping negative.
    if (size > INT_MAX)
        throw std::bad_alloc();
    return static_cast<int>(size);
}

bool IsTrimmedByte(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

} // namespace

// Delegating sets up the empty form first, which AllocBuffer relies on; if the allocation throws,
// the destructor finds only the shared byte. The new capacity is the source's length, not its
// capacity.
CCharString::CCharString(const CCharString& other) : CCharString() {
    if (other.m_length > 0) {
        AllocBuffer(other.m_length);
        std::memcpy(m_data, other.m_data, other.m_length);
    }
}

CCharString::CCharString(CCharString&& other) noexcept
    : m_length(other.m_length), m_capacity(other.m_capacity), m_data(other.m_data) {
    // Back in the empty form, the source no longer frees the buffer taken here.
    other.m_length = other.m_capacity = 0;
    other.m_data = EmptyData();
}

CCharString::CCharString(const char* text) : CCharString(text, text ? static_cast<int>(std::strlen(text)) : 0) {}

CCharString::CCharString(const unsigned char* text) : CCharString(reinterpret_cast<const char*>(text)) {}

CCharString::CCharString(const char* bytes, int count) : CCharString() {
    if (bytes && count > 0) {
        AllocBuffer(count);
        std::memcpy(m_data, bytes, count);
    }
}

CCharString::CCharString(char c, int repeat) : CCharString() {
    if (repeat > 0) {
        AllocBuffer(repeat);
        std::memset(m_data, c, repeat);
    }
}

CCharString::~CCharString() {
    FreeData(m_data);
}

// Overwrites m_data without freeing it, so the value must be in the empty form beforehand. The
// bytes before the terminator are left for the caller to fill.
void CCharString::AllocBuffer(int size) {
    // Callers never ask for 0 bytes: that is the empty form.
    m_data = new char[static_cast<size_t>(size) + 1];
    m_data[size] = 0;
    m_length = size;
    m_capacity = size;
}

void CCharString::FreeData(char* data) {
    if (data != &g_EmptyStringByte)
        delete[] data;
}

void CCharString::Empty() {
    FreeData(m_data);
    m_length = m_capacity = 0;
    m_data = EmptyData();
}

CCharString& CCharString::operator=(const CCharString& other) {
    if (this != &other)
        AssignCopy(other.m_data, other.m_length);
    return *this;
}

CCharString& CCharString::operator=(CCharString&& other) noexcept {
    // Without this test a self-move would free the very buffer it is about to take.
    if (this != &other) {
        FreeData(m_data);
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        m_data = other.m_data;
        other.m_length = other.m_capacity = 0;
        other.m_data = EmptyData();
    }
    return *this;
}

CCharString& CCharString::operator=(const char* text) {
    AssignCopy(text, text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

// Reuses a buffer that is large enough: assigning 3 bytes to a value of capacity 10 leaves the
// capacity at 10. A null source comes with count 0.
void CCharString::AssignCopy(const char* bytes, int count) {
    if (bytes == m_data && count == m_length)
        return;
    if (m_capacity < count) {
        // A source inside this buffer does not get here, since its count cannot exceed the
        // capacity, so the old bytes may go first.
        Empty();
        AllocBuffer(count);
    } else if (m_capacity == 0) {
        return; // empty into empty: the shared byte stays untouched
    }
    // The source may lie inside this buffer (an assignment of a tail of itself).
    std::memmove(m_data, bytes, count);
    m_length = count;
    m_data[count] = 0;
}

// Must be called on an empty value, because AllocBuffer would lose an existing buffer. A null
// operand comes with count 0.
void CCharString::ConcatCopy(const char* a, int countA, const char* b, int countB) {
    const int total = CheckedSize(int64_t(countA) + countB);
    if (total == 0)
        return;
    AllocBuffer(total);
    std::memcpy(m_data, a, countA);
    std::memcpy(m_data + countA, b, countB);
}

// Grows to the exact total with no slack, so appending single bytes to a full buffer reallocates
// on each call.
void CCharString::ConcatInPlace(const char* bytes, int count) {
    if (count <= 0)
        return;
    const int total = CheckedSize(int64_t(m_length) + count);
    if (m_capacity < total) {
        // The new buffer is filled before the old one is freed, so appending a piece of this string is safe.
        char* data = new char[static_cast<size_t>(total) + 1];
        std::memcpy(data, m_data, m_length);
        std::memcpy(data + m_length, bytes, count);
        FreeData(m_data);
        m_data = data;
        m_capacity = total;
    } else {
        std::memmove(m_data + m_length, bytes, count);
    }
    m_length = total;
    m_data[total] = 0;
}

CCharString& CCharString::operator+=(const CCharString& other) {
    ConcatInPlace(other.m_data, other.m_length);
    return *this;
}

CCharString& CCharString::operator+=(const char* text) {
    ConcatInPlace(text, text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

CCharString& CCharString::operator+=(char c) {
    ConcatInPlace(&c, 1);
    return *this;
}

CCharString operator+(const CCharString& a, const CCharString& b) {
    CCharString result;
    result.ConcatCopy(a.m_data, a.m_length, b.m_data, b.m_length);
    return result;
}

CCharString operator+(const CCharString& a, const char* b) {
    CCharString result;
    result.ConcatCopy(a.m_data, a.m_length, b, b ? static_cast<int>(std::strlen(b)) : 0);
    return result;
}

CCharString operator+(const char* a, const CCharString& b) {
    CCharString result;
    result.ConcatCopy(a, a ? static_cast<int>(std::strlen(a)) : 0, b.m_data, b.m_length);
    return result;
}

CCharString operator+(char a, const CCharString& b) {
    CCharString result;
    result.ConcatCopy(&a, 1, b.m_data, b.m_length);
    return result;
}

CCharString operator+(const CCharString& a, char b) {
    CCharString result;
    result.ConcatCopy(a.m_data, a.m_length, &b, 1);
    return result;
}

int CCharString::Compare(const char* text) const {
    return std::strcmp(m_data, text ? text : "");
}

int CCharString::CompareNoCase(const char* text) const {
    return strcasecmp(m_data, text ? text : "");
}

// Leaves m_length as it was, so after writing a different length the caller must use ReleaseBuffer
// to set it and restore the terminator.
char* CCharString::GetBuffer(int size) {
    if (m_capacity < size) {
        char* data = new char[static_cast<size_t>(size) + 1];
        // The extra byte carries the terminator over, so the new buffer is a valid C string even
        // if nothing is written to it.
        std::memcpy(data, m_data, static_cast<size_t>(m_length) + 1);
        FreeData(m_data);
        m_data = data;
        m_capacity = size;
    }
    return m_data;
}

char* CCharString::ReleaseBuffer(int length) {
    if (length < 0)
        length = static_cast<int>(strnlen(m_data, m_capacity));
    // A length past the storage would write the terminator out of bounds.
    if (length > m_capacity)
        length = m_capacity;
    m_length = length;
    // With capacity 0 the length is already cut to 0 and m_data is the shared byte, which must not
    // be written.
    if (m_capacity > 0)
        m_data[length] = 0;
    return m_data;
}

// When the string grows, the bytes past the old terminator are not cleared; the caller has to fill
// them.
char* CCharString::GetBufferSetLength(int length) {
    GetBuffer(length);
    return ReleaseBuffer(length < 0 ? 0 : length);
}

CCharString CCharString::AllocCopy(int start, int count) const {
    return count > 0 ? CCharString(m_data + start, count) : CCharString();
}

// Clamps instead of failing: on "hello", Mid(3, 10) finds 5 < 13 and returns the 2 bytes "lo". The
// 64-bit sum keeps a huge count from overflowing.
CCharString CCharString::Mid(int start, int count) const {
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    int n = count;
    if (m_length < start)
        n = 0;
    else if (int64_t(m_length) < int64_t(start) + count)
        n = m_length - start;
    return AllocCopy(start, n);
}

CCharString CCharString::Mid(int start) const {
    // A negative start yields a count above the length, which the other form cuts back: on
    // "hello", Mid(-2) asks for 7 bytes from 0 and gets all 5.
    return Mid(start, m_length - start);
}

CCharString CCharString::Left(int count) const {
    return AllocCopy(0, count < 0 ? 0 : (count < m_length ? count : m_length));
}

CCharString CCharString::Right(int count) const {
    const int n = count < 0 ? 0 : (count < m_length ? count : m_length);
    return AllocCopy(m_length - n, n);
}

int CCharString::Find(char c, int start) const {
    // strchr would match the terminator for a zero byte and report the end as a hit.
    if (!IsValidStart(start) || c == 0)
        return -1;
    const char* hit = std::strchr(m_data + start, c);
    return hit ? static_cast<int>(hit - m_data) : -1;
}

int CCharString::FindNoCase(char c, int start) const {
    // The ctype functions need an unsigned char value. Bytes from 128 up and non-letters are
    // matched exactly.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 128 || !std::isalpha(u))
        return Find(c, start);
    // Both cases are searched and the earlier hit wins: 'a' in "xAa" gives lower 2 and upper 1, so
    // the result is 1.
    const int lower = Find(static_cast<char>(std::tolower(u)), start);
    const int upper = Find(static_cast<char>(std::toupper(u)), start);
    if (lower < 0)
        return upper;
    if (upper < 0)
        return lower;
    return lower < upper ? lower : upper;
}

int CCharString::ReverseFind(char c) const {
    if (c == 0)
        return -1;
    const char* hit = std::strrchr(m_data, c);
    return hit ? static_cast<int>(hit - m_data) : -1;
}

int CCharString::Find(const char* text, int start) const {
    if (!text || !IsValidStart(start))
        return -1;
    const char* hit = std::strstr(m_data + start, text);
    return hit ? static_cast<int>(hit - m_data) : -1;
}

int CCharString::FindNoCase(const char* text, int start) const {
    if (!text || !IsValidStart(start))
        return -1;
    const int64_t textLength = std::strlen(text);
    if (start + textLength > m_length)
        return -1;
    // Visits each place where the first byte matches and compares the whole text there. An empty
    // text starts with a zero byte, which the single-byte search refuses, so it gives -1.
    for (int p = FindNoCase(text[0], start); p >= 0; p = FindNoCase(text[0], p + 1)) {
        // Candidates only move right, so once the text no longer fits, no later one can match.
        if (p + textLength > m_length)
            return -1;
        if (strncasecmp(m_data + p, text, textLength) == 0)
            return p;
    }
    return -1;
}

int CCharString::FindOneOf(const char* set, int start) const {
    if (!set || !IsValidStart(start))
        return -1;
    const char* hit = std::strpbrk(m_data + start, set);
    return hit ? static_cast<int>(hit - m_data) : -1;
}

int CCharString::FindFirstNotOf(const char* set, int start) const {
    if (!set || !IsValidStart(start))
        return -1;
    const int p = start + static_cast<int>(std::strspn(m_data + start, set));
    // Stopping on a zero byte means everything before it was in the set, which counts as a miss.
    return m_data[p] != 0 ? p : -1;
}

// Here this string is the set and the argument is scanned; a null or empty argument gives true.
bool CCharString::ConsistsOf(const char* text) const {
    for (const char* p = text; p && *p; ++p) {
        if (!std::strchr(m_data, *p))
            return false;
    }
    return true;
}

int CCharString::Replace(const char* from, const char* to, int start) {
    if (!from || !*from || !IsValidStart(start))
        return 0;
    if (!to)
        to = "";
    const int fromLength = static_cast<int>(std::strlen(from));
    const int toLength = static_cast<int>(std::strlen(to));

    if (fromLength == toLength) {
        int count = 0;
        // Searching on from behind the replaced bytes keeps a replacement that contains `from`
        // from being matched again.
        for (char* p = std::strstr(m_data + start, from); p; p = std::strstr(p + fromLength, from)) {
            std::memcpy(p, to, toLength);
            ++count;
        }
        return count;
    }

    int count = 0;
    for (const char* p = std::strstr(m_data + start, from); p; p = std::strstr(p + fromLength, from))
        ++count;
    if (count == 0)
        return 0;

    // Replacing "X" by "yz" in "aXbX" gives 4 + (2 - 1) * 2 = 6. A total of 0 skips the copying
    // and leaves the result empty.
    const int total = CheckedSize(int64_t(m_length) + int64_t(toLength - fromLength) * count);
    // Built separately, so the old bytes stay readable until the final move, even if `from` or
    // `to` points into them.
    CCharString result;
    if (total > 0) {
        result.AllocBuffer(total);
        char* out = result.m_data;
        std::memcpy(out, m_data, start);
        out += start;
        const char* in = m_data + start;
        for (const char* p = std::strstr(in, from); p; p = std::strstr(in, from)) {
            std::memcpy(out, in, p - in);
            out += p - in;
            std::memcpy(out, to, toLength);
            out += toLength;
            in = p + fromLength;
        }
        // Measured by m_length, so bytes behind an embedded zero are carried over although no
        // match is sought there.
        std::memcpy(out, in, m_data + m_length - in);
    }
    *this = std::move(result);
    return count;
}

void CCharString::TrimRight() {
    int n = m_length;
    while (n > 0 && IsTrimmedByte(m_data[n - 1]))
        --n;
    // A shorter n implies a non-empty value with its own buffer, so the terminator never lands on
    // the shared byte. The capacity is kept.
    if (n < m_length) {
        m_length = n;
        m_data[n] = 0;
    }
}

void CCharString::TrimLeft() {
    int skip = 0;
    while (skip < m_length && IsTrimmedByte(m_data[skip]))
        ++skip;
    if (skip > 0) {
        // Source and target overlap, which memcpy does not allow.
        std::memmove(m_data, m_data + skip, m_length - skip);
        m_length -= skip;
        m_data[m_length] = 0;
    }
}

std::ostream& operator<<(std::ostream& out, const CCharString& text) {
    // Writing by length also emits embedded zero bytes, where C-string output would stop.
    return out.write(text.GetString(), text.GetLength());
}
