#pragma once

#include <cstdint>

// 16.16 fixed-point numbers: a signed 32-bit integer n standing for n / 65536 (1.0 = FIX_ONE). Stored TeX lengths are
// 16.16 points; the multiply-divide also scales between them and the output device's integer units.

constexpr int32_t FIX_ONE = 65536;

// a × b / c through a 64-bit intermediate, rounded to the nearest integer with halves away from zero; negative when
// an odd number of a, b, c is. 0 when c is 0, and 0 when the quotient does not fit: 2^30 or more when b and c both
// lie in 0…65535, 2^32 or more otherwise (callers keep their results below 2^30).
int32_t FixMulDiv(int32_t a, int32_t b, int32_t c);
// The exact signed 64-bit product of a and b as its two 32-bit halves.
void FixMul64(int32_t a, int32_t b, int32_t& high, uint32_t& low);
// ⌊√v⌋ of the unsigned 64-bit value v = high × 2^32 + low; for the square of a 16.16 number, a 16.16 number.
uint32_t FixSqrt64(uint32_t high, uint32_t low);

// Sine of the angle degrees° minutes′ in 16.16, from a table of 5° steps with three-point interpolation. degrees
// carries the sign of the angle; minutes is normally 0…60.
int32_t FixSin(int16_t degrees, uint16_t minutes);
// Cosine of the angle degrees° minutes′, the sign of degrees being the sign of the angle.
int32_t FixCos(int16_t degrees, uint16_t minutes);
// log10 of a 16.16 number, in 16.16; 0x7FFF for x < 0, INT32_MIN for 0.
int32_t FixLog10(int32_t x);
// 10^x of a 16.16 exponent in 16.16: INT32_MAX when x > 4.0, 0 when x < −5.0; below 0 the fraction's power is divided
// by the power of ten of the integer part.
int32_t FixPow10(int32_t x);
// Lagrange interpolation at x through the n points (xs[i], ys[i]), every factor (x − xs[j]) / (xs[i] − xs[j]) applied
// in turn with FixMulDiv. The points may be in any unit as long as xs and x share it.
int32_t FixInterpolate3(int32_t x, int n, const int32_t* xs, const int32_t* ys);
