#pragma once

#include <cstdint>

// Points, rectangles and vectors of 16.16 numbers (see fixed_point.h).

struct FixPoint {
    int32_t x = 0;
    int32_t y = 0;

    // Whether the point lies in the closed box spanned by two corners, given in either order, on both axes.
    bool IsInBox(const FixPoint& corner1, const FixPoint& corner2) const;

    friend bool operator==(const FixPoint&, const FixPoint&) = default;
};

// The normal orientation has left ≤ right and top ≥ bottom (y grows upward: a box's top is its baseline plus its
// height). The operations accept corners in either order and keep the orientation of the rectangle they change.
struct FixRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // The rectangle of a box of the given height, depth and width with its baseline origin at the point.
    static FixRect FromBox(const FixPoint& origin, int32_t height, int32_t depth, int32_t width);

    // Grows the rectangle to cover the other one.
    void Union(const FixRect& other);
    // Limits the edges by the other rectangle's extent; the result may be empty (edges crossed).
    void ClipTo(const FixRect& other);
    // Removes the part that the other rectangle covers when what remains is a rectangle: when the other covers a full
    // width or a full height at one side; a rectangle covered whole becomes {0, 0, 0, 0}.
    void Subtract(const FixRect& other);

    // Overlap tests for rectangles in the normal orientation.
    bool OverlapsHorizontally(const FixRect& other) const;
    bool OverlapsVertically(const FixRect& other) const;
    bool Overlaps(const FixRect& other) const { return OverlapsHorizontally(other) && OverlapsVertically(other); }

    friend bool operator==(const FixRect&, const FixRect&) = default;
};

struct FixVector {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    // Spherical coordinates to a vector: with sines and cosines of the angles A = aDegrees° aMinutes′ and
    // B = bDegrees° bMinutes′, x = r·sin B·cos A, y = r·sin B·sin A, z = r·cos B (every product rounded through
    // FixMulDiv); a result whose length strays from r by 1/16 or more is scaled to length 1.0.
    static FixVector FromAngles(int16_t aDegrees, int16_t bDegrees, int32_t radius, uint16_t aMinutes,
                                uint16_t bMinutes);
    // The same with both angles given as 16.16 numbers of degrees.
    static FixVector FromAngles16(int32_t a, int32_t b, int32_t radius);

    // Σ FixMulDiv(component, other component, d): the 16.16 dot product with d = 65536.
    int32_t Dot(const FixVector& other, int32_t d) const;
    // result = this × m / d, component by component.
    void Scale(FixVector& result, int32_t m, int32_t d) const;
    // result = this × other, each product divided by d.
    void Cross(FixVector& result, const FixVector& other, int32_t d) const;
    // Replaces the vector by its projection on the axis; a zero axis leaves it unchanged.
    void ProjectOnto(const FixVector& axis, int32_t d);
    // √(x² + y² + z²) from the exact 64-bit squares.
    uint32_t Length() const;
    // Scales the vector to the length 1.0, each coordinate rounded as FixMulDiv rounds; the zero vector stays zero.
    // A very short vector comes out longer than 1.0 (its length is rounded down).
    FixVector& Normalize();

    friend bool operator==(const FixVector&, const FixVector&) = default;
};
