/*
 * Fixed-point geometry in plain 32-bit integers. The rectangle operations that change an object
 * sort its edges into low and high extents or branch on their order, then store the result in the
 * orientation found. The vector code sends its products through FixMulDiv, so the divisor d sets
 * the scale and a zero divisor yields zero. FromAngles16 feeds FromAngles, which needs FixSin and
 * FixCos; ProjectOnto is built from Dot and Scale; Length supports FromAngles and Normalize.
 */
#include "foundation/fix_geometry.h"

#include "foundation/fixed_point.h"

#include <algorithm>

namespace {

// Sets a pair of edges from an ascending extent [low, high], keeping the order the pair had.
void SetEdges(int32_t& first, int32_t& second, int32_t low, int32_t high, bool ascending) {
    first = ascending ? low : high;
    second = ascending ? high : low;
}

} // namespace

bool FixPoint::IsInBox(const FixPoint& corner1, const FixPoint& corner2) const {
    return x >= std::min(corner1.x, corner2.x) && x <= std::max(corner1.x, corner2.x) &&
           y >= std::min(corner1.y, corner2.y) && y <= std::max(corner1.y, corner2.y);
}

FixRect FixRect::FromBox(const FixPoint& origin, int32_t height, int32_t depth, int32_t width) {
    // The members are filled in the order left, top, right, bottom. With y growing upward, origin
    // (0, 100), height 30, depth 10 and width 50 give {0, 130, 50, 90}. The sums are plain signed
    // additions, so the coordinates must leave room for them.
    return {origin.x, origin.y + height, origin.x + width, origin.y - depth};
}

void FixRect::Union(const FixRect& other) {
    // The four extremes are taken before an edge is written. No rectangle counts as empty here:
    // {10, 20, 30, 5} united with {0, 0, 0, 0} stretches to the origin and becomes {0, 20, 30, 0}.
    const int32_t l = std::min(left, other.left), r = std::max(right, other.right);
    const int32_t t = std::max(top, other.top), b = std::min(bottom, other.bottom);
    // The orientation test is an argument passed by value, so it is settled from the old edges
    // before SetEdges overwrites them through its references.
    SetEdges(left, right, std::min(l, r), std::max(l, r), left <= right);
    SetEdges(bottom, top, std::min(t, b), std::max(t, b), top >= bottom);
}

void FixRect::ClipTo(const FixRect& other) {
    const int32_t ol = std::min(other.left, other.right), oh = std::max(other.left, other.right);
    const int32_t ob = std::min(other.top, other.bottom), ot = std::max(other.top, other.bottom);
    // The orientation decides which edge is the low one. A disjoint pair leaves crossed edges:
    // 0…10 clipped to 20…30 gives left 20, right 10. A later call would read that as a reversed
    // rectangle, so test for emptiness before using the result again.
    if (left <= right) {
        left = std::max(left, ol);
        right = std::min(right, oh);
    } else {
        // Reversed case: left is the high edge and takes the other's high limit. Left 10, right 0
        // clipped to 2…6 becomes left 6, right 2.
        left = std::min(left, oh);
        right = std::max(right, ol);
    }
    if (top >= bottom) {
        top = std::min(top, ot);
        bottom = std::max(bottom, ob);
    } else {
        top = std::max(top, ob);
        bottom = std::min(bottom, ot);
    }
}

void FixRect::Subtract(const FixRect& other) {
    // Work on sorted copies; the members keep the old edges until the end, where they still tell
    // the orientation.
    int32_t xl = std::min(left, right), xh = std::max(left, right);
    int32_t yl = std::min(top, bottom), yh = std::max(top, bottom);
    const int32_t oxl = std::min(other.left, other.right), oxh = std::max(other.left, other.right);
    const int32_t oyl = std::min(other.top, other.bottom), oyh = std::max(other.top, other.bottom);

    // Each test cuts one end when the other rectangle reaches past it. If the other covers the
    // whole extent of an axis, both cuts on that axis apply and its low and high values cross,
    // which the code below takes as the sign of full cover.
    if (oyh >= yh && oyl < yh)
        yh = oyl;
    if (oyl <= yl && oyh > yl)
        yl = oyh;
    if (oxh >= xh && oxl < xh)
        xh = oxl;
    if (oxl <= xl && oxh > xl)
        xl = oxh;

    // The x extent is covered, so the y cut is valid. For x 0…100, y 0…50 minus x 0…100, y 30…60,
    // the x values cross (100, 0), yh drops to 30, and y 0…30 remains. When neither axis is
    // covered, the remainder would not be a rectangle and nothing is written.
    if (xh <= xl) {
        if (yl < yh)
            SetEdges(bottom, top, yl, yh, top >= bottom);
        else
            left = top = right = bottom = 0;
    } else if (yh <= yl) {
        SetEdges(left, right, xl, xh, left <= right);
    }
}

bool FixRect::OverlapsHorizontally(const FixRect& other) const {
    // The clauses ask whether the left edge lies inside the other, whether the right edge does,
    // and whether this rectangle spans the other. The strict comparisons keep touching neighbours
    // apart: 0…10 and 10…20 fail all three.
    return (other.left <= left && left < other.right) || (other.left < right && right <= other.right) ||
           (left <= other.left && right >= other.right);
}

bool FixRect::OverlapsVertically(const FixRect& other) const {
    // The same three cases with bottom as the low edge and top as the high one.
    return (other.bottom < top && top <= other.top) || (other.bottom <= bottom && bottom < other.top) ||
           (top >= other.top && bottom <= other.bottom);
}

FixVector FixVector::FromAngles(int16_t aDegrees, int16_t bDegrees, int32_t radius, uint16_t aMinutes,
                                uint16_t bMinutes) {
    const int32_t sinB = FixSin(bDegrees, bMinutes), cosB = FixCos(bDegrees, bMinutes);
    const int32_t sinA = FixSin(aDegrees, aMinutes), cosA = FixCos(aDegrees, aMinutes);
    // m is the length of the vector's shadow on the xy plane; angle A then splits it into x and y.
    const int32_t m = FixMulDiv(radius, sinB, FIX_ONE);
    FixVector v{FixMulDiv(m, cosA, FIX_ONE), FixMulDiv(m, sinA, FIX_ONE), FixMulDiv(radius, cosB, FIX_ONE)};
    // Held in 64 bits so that the comparisons with the signed limits stay signed. For radius 65536
    // the limits are 69632 and 61440, and a length strictly between them leaves v as it is. A zero
    // vector reaches Scale with divisor 0 and stays zero.
    const int64_t length = v.Length();
    if (length >= FixMulDiv(radius, FIX_ONE + FIX_ONE / 16, FIX_ONE) ||
        length <= FixMulDiv(radius, FIX_ONE - FIX_ONE / 16, FIX_ONE))
        v.Scale(v, FIX_ONE, static_cast<int32_t>(length));
    return v;
}

FixVector FixVector::FromAngles16(int32_t a, int32_t b, int32_t radius) {
    // Each angle is brought into [0°, 360°) first: a negative angle between -1° and 0° has no signed whole degree
    // to carry its sign.
    const auto split = [](int32_t v, int16_t& degrees, uint16_t& minutes) {
        // The remainder takes the sign of v, hence the correction after it. For −0.5°, −32768
        // becomes 23560192, which splits into 359 degrees and 30 minutes.
        v %= 360 * FIX_ONE;
        if (v < 0)
            v += 360 * FIX_ONE;
        // The fraction is rounded to whole arc minutes and can come out as 60, as it does for
        // 0xFFFF. FixSin adds minutes to degrees × 60, so that simply carries into the next
        // degree.
        minutes = static_cast<uint16_t>(FixMulDiv(v & 0xFFFF, 60, FIX_ONE));
        degrees = static_cast<int16_t>(v >> 16);
    };
    int16_t aDegrees, bDegrees;
    uint16_t aMinutes, bMinutes;
    split(a, aDegrees, aMinutes);
    split(b, bDegrees, bMinutes);
    return FromAngles(aDegrees, bDegrees, radius, aMinutes, bMinutes);
}

int32_t FixVector::Dot(const FixVector& other, int32_t d) const {
    // Added as unsigned values so that a sum beyond 32 bits wraps instead of being a signed
    // overflow.
    const uint32_t sum = static_cast<uint32_t>(FixMulDiv(x, other.x, d)) +
                         static_cast<uint32_t>(FixMulDiv(y, other.y, d)) +
                         static_cast<uint32_t>(FixMulDiv(z, other.z, d));
    return static_cast<int32_t>(sum);
}

void FixVector::Scale(FixVector& result, int32_t m, int32_t d) const {
    // The three products form a temporary before the assignment, so result may be this same
    // vector, as in FromAngles.
    result = {FixMulDiv(x, m, d), FixMulDiv(y, m, d), FixMulDiv(z, m, d)};
}

void FixVector::Cross(FixVector& result, const FixVector& other, int32_t d) const {
    // Here too result may be one of the operands. The differences are plain signed subtractions
    // and must fit in 32 bits. With d = 65536, (1.0, 0, 0) × (0, 1.0, 0) gives z = 1.0.
    result = {FixMulDiv(y, other.z, d) - FixMulDiv(z, other.y, d), FixMulDiv(z, other.x, d) - FixMulDiv(x, other.z, d),
              FixMulDiv(x, other.y, d) - FixMulDiv(y, other.x, d)};
}

void FixVector::ProjectOnto(const FixVector& axis, int32_t d) {
    // Also 0 for a very short axis: with d = 65536, the axis (100, 0, 0) has 10000 / 65536, which
    // rounds to 0, and the vector is left alone.
    const int32_t axisSquare = axis.Dot(axis, d);
    if (axisSquare == 0)
        return;
    // The factor is (this·axis) / (axis·axis), so d cancels out. Projecting (3.0, 4.0, 0) on (2.0,
    // 0, 0) gives 2.0 × 6.0 / 4.0 = 3.0 in x.
    axis.Scale(*this, Dot(axis, d), axisSquare);
}

uint32_t FixVector::Length() const {
    // A square is at most 2^62, so three of them fit in the unsigned 64 bits, and the root fits in
    // an unsigned 32-bit number though not always in a signed one.
    uint64_t sum = 0;
    for (const int32_t c : {x, y, z}) {
        int32_t high;
        uint32_t low;
        FixMul64(c, c, high, low);
        sum += (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low;
    }
    return FixSqrt64(static_cast<uint32_t>(sum >> 32), static_cast<uint32_t>(sum));
}

FixVector& FixVector::Normalize() {
    const uint32_t length = Length();
    if (length == 0)
        return *this;
    // The length of a vector whose coordinates are near the 32-bit limits exceeds the signed divisor that
    // FixMulDiv takes: the division is done here on the unsigned length, with FixMulDiv's rounding (halves away from
    // zero). No coordinate is longer than the length, so every result lies within ±1.0.
    const auto scale = [length](int32_t c) {
        // Negating as an unsigned number also handles INT32_MIN, whose magnitude has no signed
        // 32-bit form.
        const uint64_t magnitude =
            c < 0 ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
        const uint64_t scaled = magnitude * FIX_ONE;
        // Adds one when the remainder is at least half the length. For (3.0, 4.0, 0), x is 196608
        // × 65536 / 327680 = 39321.6, rounded to 39322.
        const uint64_t quotient = scaled / length + (2 * (scaled % length) >= length ? 1 : 0);
        return c < 0 ? -static_cast<int32_t>(quotient) : static_cast<int32_t>(quotient);
    };
    *this = {scale(x), scale(y), scale(z)};
    return *this;
}
