/*
 * Integer-only arithmetic for 16.16 numbers: multiply-divide, square root, sine, logarithm and
 * power of ten. The last three reduce their argument to the range of a small table, pick three
 * neighbouring points and let FixInterpolate3 fit a parabola through them, with FixMulDiv doing
 * the multiplications. FixCos is a shifted FixSin. The functions keep no state, and out-of-range
 * input gives a fixed result rather than an error.
 */
#include "foundation/fixed_point.h"

#include <cstdlib>

namespace {

// 65536 × sin(5k°), 65536 × log10(1 + k/2) and 65536 × 10^(k/16), each rounded to the nearest integer.
constexpr int32_t kSine[19] = {0,     5712,  11380, 16962, 22415, 27697, 32768, 37590, 42126, 46341,
                               50203, 53684, 56756, 59396, 61584, 63303, 64540, 65287, 65536};
// Entry k belongs to 1 + k/2, so the table runs from 1.0 to 10.0 and a three-point window may
// start at 16 at the latest.
constexpr int32_t kLog10[19] = {0,     11540, 19728, 26079, 31269, 35656, 39457, 42809, 45808, 48520,
                                50997, 53275, 55384, 57348, 59185, 60910, 62537, 64076, 65536};
// Entry k belongs to the exponent k/16. The seventeenth entry, 10.0, closes the last interval.
constexpr int32_t kPow10[17] = {65536,  75680,  87394,  100921, 116541, 134580, 155410, 179465, 207243,
                                239321, 276363, 319139, 368536, 425579, 491451, 567518, 655360};

// Indexed by the integer part of an exponent, which FixPow10 limits to −5…4.
constexpr int32_t kPowersOfTen[6] = {1, 10, 100, 1000, 10000, 100000};

uint32_t Magnitude(int32_t v) {
    // Subtracting from unsigned zero gives 2^31 for INT32_MIN, where a signed negation would
    // overflow.
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

} // namespace

int32_t FixMulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return 0;
    // The sign is set aside and the magnitudes are divided, which makes halves round away from
    // zero: −5 × 1 / 2 has quotient 2 and remainder 1, becomes 3, and returns −3.
    const bool negative = ((a < 0) ^ (b < 0) ^ (c < 0)) != 0;
    const uint64_t divisor = Magnitude(c);
    const uint64_t product = static_cast<uint64_t>(Magnitude(a)) * Magnitude(b);
    uint64_t quotient = product / divisor;
    const uint64_t remainder = product % divisor;
    // The short form (b and c of 16 bits) keeps 30 quotient bits, the long division 32.
    const bool shortForm = b >= 0 && b <= 65535 && c >= 0 && c <= 65535;
    // The limit is tested before rounding. In the long form, quotients from 2^31 up pass the test
    // and come back wrapped into the signed range.
    if (quotient >= (shortForm ? (uint64_t(1) << 30) : (uint64_t(1) << 32)))
        return 0;
    if (2 * remainder >= divisor)
        ++quotient;
    const uint32_t result = static_cast<uint32_t>(quotient);
    return static_cast<int32_t>(negative ? 0u - result : result);
}

void FixMul64(int32_t a, int32_t b, int32_t& high, uint32_t& low) {
    const uint64_t product = static_cast<uint64_t>(static_cast<int64_t>(a) * b);
    high = static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
    low = static_cast<uint32_t>(product);
}

uint32_t FixSqrt64(uint32_t high, uint32_t low) {
    uint64_t remainder = (static_cast<uint64_t>(high) << 32) | low;
    uint64_t root = 0;
    uint64_t bit = uint64_t(1) << 62;
    // Finds the highest power of four not above the value; for 0, bit itself runs down to 0 and
    // the root is 0.
    while (bit > remainder)
        bit >>= 2;
    while (bit != 0) {
        // One result bit per round. For 10, bit 4 fits and leaves 6 with root 4; then bit 1 fits,
        // as 6 ≥ 5, and the root becomes 2 + 1 = 3.
        if (remainder >= root + bit) {
            remainder -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<uint32_t>(root);
}

int32_t FixInterpolate3(int32_t x, int n, const int32_t* xs, const int32_t* ys) {
    uint32_t sum = 0; // wraps like the 32-bit sum it stands for
    for (int i = 0; i < n; ++i) {
        // The xs must differ from one another, since a zero difference would make FixMulDiv return
        // 0. At x = xs[i] the factors of term i are 1 and each other term contains a factor 0, so
        // table points come back exactly.
        int32_t term = ys[i];
        for (int j = 0; j < n; ++j) {
            if (j != i)
                term = FixMulDiv(term, x - xs[j], xs[i] - xs[j]);
        }
        sum += static_cast<uint32_t>(term);
    }
    return static_cast<int32_t>(sum);
}

int32_t FixSin(int16_t degrees, uint16_t minutes) {
    bool negative = degrees < 0;
    const int32_t magnitude = std::abs(static_cast<int32_t>(degrees));
    // Minutes are added to the magnitude, so −10 degrees 30 minutes means −10.5°.
    int32_t t = (magnitude * 60 + minutes) % 21600; // arc minutes, never negative here
    // The second half circle repeats the first with the sign turned, and the first is symmetric
    // about 90°. For 270°, t goes from 16200 to 5400 and the result is −65536.
    if (t >= 10800) {
        negative = !negative;
        t -= 10800;
    }
    if (t > 5400)
        t = 10800 - t;

    int32_t value;
    if (t == 5400) {
        value = 65536;
    } else if (t % 300 == 0) {
        value = kSine[t / 300];
    } else {
        int32_t k = t / 300;
        if (k > 0 && t - 300 * k < 150)
            --k;
        if (k > 0)
            --k;
        if (k > 17)
            k = 17;
        // The points are in arc minutes, like t. With t below 5400, k is at most 16 here, so the
        // last entry read is kSine[18].
        const int32_t xs[3] = {300 * k, 300 * k + 300, 300 * k + 600};
        value = FixInterpolate3(t, 3, xs, kSine + k);
    }
    return negative ? -value : value;
}

int32_t FixCos(int16_t degrees, uint16_t minutes) {
    // cos θ = sin(θ + 90°). Degrees carry the sign of the whole angle and the cosine is even, so the magnitude is
    // used; for 0-89 degrees this is the table point of sin(90° − θ) exactly.
    const int32_t magnitude = std::abs(static_cast<int32_t>(degrees)) % 360;
    // Reducing modulo 360 keeps the sum at 449 or less, well within 16 bits. For −60° this is sin
    // 150°, which folds to 30° and gives 32768.
    return FixSin(static_cast<int16_t>(magnitude + 90), minutes);
}

int32_t FixLog10(int32_t x) {
    if (x < 0)
        return 0x7FFF;
    if (x == 0)
        return INT32_MIN;
    int32_t characteristic = 0;
    while (x >= 10 * FIX_ONE) {
        x /= 10;
        characteristic += FIX_ONE;
    }
    // Exactly 1.0 is scaled up too: it becomes 10.0 with characteristic −1.0, and the table's 1.0
    // brings the sum back to 0. Zero must have been turned away before, as this loop would not end
    // for it.
    while (x <= FIX_ONE) {
        x *= 10;
        characteristic -= FIX_ONE;
    }
    // Now 1.0 < x ≤ 10.0.
    int32_t k = x / (FIX_ONE / 2) - 2;
    if (k > 0)
        --k;
    if (k > 16)
        k = 16;
    const int32_t base = FIX_ONE + k * (FIX_ONE / 2);
    const int32_t xs[3] = {base, base + FIX_ONE / 2, base + FIX_ONE};
    return characteristic + FixInterpolate3(x, 3, xs, kLog10 + k);
}

int32_t FixPow10(int32_t x) {
    if (x > 4 * FIX_ONE)
        return INT32_MAX;
    if (x < -5 * FIX_ONE)
        return 0;
    // For −0.25 the whole part is −1 and the fraction 0.75, whose power 368536 divided by 10 gives
    // 36854.
    const int32_t whole = x >> 16; // floor, so the fraction is never negative
    const int32_t fraction = x & 0xFFFF;
    int32_t k = fraction >> 12;
    if (k > 0)
        --k;
    const int32_t xs[3] = {k << 12, (k + 1) << 12, (k + 2) << 12};
    const int32_t value = FixInterpolate3(fraction, 3, xs, kPow10 + k);
    // The product fits in 32 bits: 4.0 is the largest exponent admitted, giving 10000 × 65536.
    if (whole >= 0)
        return kPowersOfTen[whole] * value;
    return FixMulDiv(value, 1, kPowersOfTen[-whole]);
}
