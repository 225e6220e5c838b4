#pragma once

#include <memory>

// The preamble as the plain text block exchanged with the style filter: 64 pairs of an owned text (or none) and a
// length. Some slots carry only their length (a number the filter reports or is given).
class CPreambleText {
public:
    enum : int { SLOT_COUNT = 64 };
    // A new block carries these lengths; every other slot is empty with length 0.
    enum : int { SLOT_NEW_MINUS_ONE = 29, SLOT_GRAPHICS_OPTIONS = 60, NEW_GRAPHICS_OPTIONS = 32 };

    CPreambleText();
    CPreambleText(const CPreambleText&) = delete;
    CPreambleText& operator=(const CPreambleText&) = delete;

    // Null and 0 for a slot outside 0 to 63.
    const char* GetText(int n) const;
    int GetLength(int n) const;
    // Copies `length` bytes and adds a NUL; a null text (or a negative length) stores only the length.
    void SetText(int n, const char* text, int length);
    // Takes the text, which holds at least `length` bytes and a NUL after them.
    void TakeText(int n, std::unique_ptr<char[]> text, int length);
    // Copies every pair of the other block.
    void Assign(const CPreambleText& other);

private:
    struct Pair {
        std::unique_ptr<char[]> text;
        int length = 0;
    };

    Pair m_pairs[SLOT_COUNT];
};
