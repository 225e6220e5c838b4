#pragma once

#include <iosfwd>

// The system's 8-bit string: a length, an exact-size heap buffer and a terminator. Every value owns its bytes (no
// sharing, no reference counting); every empty value points at the one shared zero byte and allocates nothing.
// Searches and comparisons are C-string based and see only the bytes before the first zero byte.

// The shared terminator of every empty string: constant, never freed and never written (no member writes through a
// value of capacity 0).
extern const char g_EmptyStringByte;

class CCharString {
public:
    constexpr CCharString() noexcept : m_length(0), m_capacity(0), m_data(EmptyData()) {}
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept;
    CCharString(const char* text);
    CCharString(const unsigned char* text);
    CCharString(const char* bytes, int count);
    CCharString(char c, int repeat);
    ~CCharString();

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(CCharString&& other) noexcept;
    CCharString& operator=(const char* text);

    CCharString& operator+=(const CCharString& other);
    CCharString& operator+=(const char* text);
    CCharString& operator+=(char c);

    friend CCharString operator+(const CCharString& a, const CCharString& b);
    friend CCharString operator+(const CCharString& a, const char* b);
    friend CCharString operator+(const char* a, const CCharString& b);
    friend CCharString operator+(char a, const CCharString& b);
    friend CCharString operator+(const CCharString& a, char b);

    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_length == 0; }
    const char* GetString() const { return m_data; }
    char GetAt(int index) const { return m_data[index]; }
    char operator[](int index) const { return m_data[index]; }
    void SetAt(int index, char c) { m_data[index] = c; }

    // strcmp and strcasecmp orders.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    friend bool operator==(const CCharString& a, const CCharString& b) { return a.Compare(b.m_data) == 0; }
    friend bool operator==(const CCharString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CCharString& a, const CCharString& b) { return a.Compare(b.m_data) < 0; }

    void Empty();

    // Writable storage of at least `size` bytes plus terminator, keeping the contents. On an empty value with size 0
    // the result is the shared empty byte, which may only be read.
    char* GetBuffer(int size);
    // Sets the length (-1: the C-string length of the buffer, capped at the capacity) and writes the terminator.
    char* ReleaseBuffer(int length = -1);
    char* GetBufferSetLength(int length);

    CCharString Mid(int start, int count) const;
    CCharString Mid(int start) const;
    CCharString Left(int count) const;
    CCharString Right(int count) const;

    // Byte positions, -1 when absent. A start below 0 or at or past the end finds nothing, except that start 0 is
    // always accepted.
    int Find(char c, int start = 0) const;
    int FindNoCase(char c, int start = 0) const;
    int ReverseFind(char c) const;
    int Find(const char* text, int start = 0) const;
    int FindNoCase(const char* text, int start = 0) const;
    int FindOneOf(const char* set, int start = 0) const;
    int FindFirstNotOf(const char* set, int start = 0) const;
    // Whether every byte of the text occurs in this string, read as a set of bytes.
    bool ConsistsOf(const char* text) const;

    // Replaces every occurrence of `from` at or after start, left to right without overlap; returns the count.
    int Replace(const char* from, const char* to, int start = 0);
    void TrimRight();
    void TrimLeft();

private:
    // The shared empty byte as the data of an empty value, which is only read.
    static constexpr char* EmptyData() { return const_cast<char*>(&g_EmptyStringByte); }
    bool IsValidStart(int start) const { return start == 0 || (start > 0 && start < m_length); }
    void AllocBuffer(int size);
    static void FreeData(char* data);
    void AssignCopy(const char* bytes, int count);
    void ConcatCopy(const char* a, int countA, const char* b, int countB);
    void ConcatInPlace(const char* bytes, int count);
    CCharString AllocCopy(int start, int count) const;

    int m_length;
    int m_capacity;
    char* m_data;
};

// The one global empty string; functions that return "nothing" return a copy of it.
extern const CCharString g_EmptyCharString;

// For diagnostics and test output.
std::ostream& operator<<(std::ostream& out, const CCharString& text);
