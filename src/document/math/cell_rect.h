#pragma once

#include <cstdint>

// The columns and rows one cell of a grid covers, counted from 0; right and bottom are exclusive, so the spans are
// right - left and bottom - top.
struct CCellRect {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t right = 0;
    uint16_t bottom = 0;

    int ColumnSpan() const { return right - left; }
    int RowSpan() const { return bottom - top; }
    bool IsSingle() const { return ColumnSpan() == 1 && RowSpan() == 1; }

    CCellRect& Offset(int dc, int dr);
    void Grow(int dc, int dr);
    bool Contains(const CCellRect& other) const;
    void Assign(const CCellRect& other) { *this = other; }
    // Widens this rectangle to take in the other; whether anything changed.
    bool Include(const CCellRect& other);
    // Starts in a higher row, and the two column ranges nest (either within the other, equal ones included).
    bool IsAboveNested(const CCellRect& other) const;
    // The other rectangle has an edge on or inside this one (bounds inclusive, so shared edges count).
    bool Touches(const CCellRect& other) const;

    friend bool operator==(const CCellRect&, const CCellRect&) = default;
};
