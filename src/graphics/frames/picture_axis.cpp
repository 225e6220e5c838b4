/*
 * Does the fixed-point arithmetic for one axis of a framed picture. Init has to run first, because
 * both limits start at 0 and would hold the sizes there. After that the setters store just the
 * extent and the two crop fractions, and visible size, scale, percentage and crop lengths are
 * computed from those through MulDiv when asked for. Two axes are linked by
 * SetVisibleSizeKeepAspect, which tries the change on copies, and SetScaleKeepAspect goes through
 * it.
 */
#include "graphics/frames/picture_axis.h"

#include <cstdint>
#include <limits>

int32_t CPictureAxis::MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return 0;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    // INT32_MIN has no positive counterpart in 32 bits, so c is widened before its sign is
    // dropped.
    const uint64_t divisor = c < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    uint64_t quotient = magnitude / divisor;
    // Rounding works on magnitudes: for -5 × 1 / 2, 5 / 2 leaves 2 with remainder 1, 2 × 1 >= 2
    // raises it to 3, and the result is -3.
    if (2 * (magnitude % divisor) >= divisor)
        ++quotient;
    constexpr uint64_t largest = std::numeric_limits<int32_t>::max();
    if (quotient > largest)
        quotient = largest;
    const auto result = static_cast<int32_t>(quotient);
    return negative ? -result : result;
}

int32_t CPictureAxis::PercentToScale(int32_t percent) {
    return MulDiv(percent, WHOLE, 100);
}

void CPictureAxis::Init(int32_t natural, int32_t minimum, int32_t maximum, int32_t start, int32_t end,
                        int32_t visible) {
    m_natural = natural;
    m_max = maximum;
    m_min = minimum;
    m_start = start;
    m_end = end;
    // A visible size of 300 over the window 16384 to 49152 (half the picture) gives an extent of
    // 600. The limits are stored but not applied here.
    m_extent = end == start ? maximum : MulDiv(visible, WHOLE, end - start);
    if (m_natural == 0)
        m_natural = m_extent;
}

int32_t CPictureAxis::GetVisible() const {
    return MulDiv(m_end - m_start, m_extent, WHOLE);
}

int32_t CPictureAxis::GetScale() const {
    return MulDiv(m_extent, WHOLE, m_natural);
}

int32_t CPictureAxis::GetPercent() const {
    return MulDiv(m_extent, 100, m_natural);
}

int32_t CPictureAxis::GetCropStartLength() const {
    return MulDiv(m_start, m_extent, WHOLE);
}

int32_t CPictureAxis::GetCropEndLength() const {
    return MulDiv(WHOLE - m_end, m_extent, WHOLE);
}

int CPictureAxis::SetScale(int32_t& scale) {
    const int32_t span = Span();
    const int32_t extent = MulDiv(m_natural, scale, WHOLE);
    const int32_t visible = MulDiv(extent, span, WHOLE);
    int answer = 0;
    // The maximum bounds the larger of extent and visible size, the minimum the smaller.
    if (span <= WHOLE) {
        // The maximum is tested first and wins if both limits fail. With natural size 1000,
        // maximum 1500, no crop and scale 131072, the extent 2000 is held at 1500 and `scale`
        // comes back as 98304.
        if (extent > m_max) {
            m_extent = m_max;
            answer = HELD_MAX;
        } else if (visible < m_min) {
            m_extent = MulDiv(m_min, WHOLE, span);
            answer = HELD_MIN;
        }
    } else {
        if (visible > m_max) {
            m_extent = MulDiv(m_max, WHOLE, span);
            answer = HELD_MAX;
        } else if (extent < m_min) {
            m_extent = m_min;
            answer = HELD_MIN;
        }
    }
    if (answer == 0)
        m_extent = extent;
    else
        scale = GetScale();
    return answer;
}

int CPictureAxis::ResetNatural() {
    m_start = 0;
    m_end = WHOLE;
    if (m_natural > m_max) {
        m_extent = m_max;
        return HELD_MAX;
    }
    if (m_natural < m_min) {
        m_extent = m_min;
        return HELD_MIN;
    }
    m_extent = m_natural;
    return 0;
}

int CPictureAxis::Uncrop() {
    m_start = 0;
    m_end = WHOLE;
    if (m_extent > m_max) {
        m_extent = m_max;
        return HELD_MAX;
    }
    if (m_extent < m_min) {
        m_extent = m_min;
        return HELD_MIN;
    }
    return 0;
}

int CPictureAxis::SetVisibleSize(int32_t& size) {
    const int32_t span = Span();
    const int32_t extent = MulDiv(size, WHOLE, span);
    int answer = 0;
    if (span <= WHOLE) {
        if (extent > m_max) {
            size = MulDiv(m_max, span, WHOLE);
            answer = HELD_MAX;
        } else if (size < m_min) {
            size = m_min;
            answer = HELD_MIN;
        }
    } else {
        if (size > m_max) {
            size = m_max;
            answer = HELD_MAX;
        } else if (extent < m_min) {
            size = MulDiv(m_min, span, WHOLE);
            answer = HELD_MIN;
        }
    }
    // Taken from `size` after any limit has changed it, so the extent follows the held size and
    // not the one asked for.
    m_extent = MulDiv(size, WHOLE, span);
    return answer;
}

void CPictureAxis::SetVisibleSpan(int32_t size, Anchor anchor) {
    const int32_t span = MulDiv(size, WHOLE, m_extent);
    switch (anchor) {
    case KEEP_START:
        m_end = m_start + span;
        break;
    case KEEP_END:
        m_start = m_end - span;
        break;
    case CENTRE:
        // Half the change goes to each side: from 0 to 65536, a new span of 32768 moves the start
        // to 16384 and the end to 49152.
        m_start += (m_end - m_start - span) / 2;
        m_end = m_start + span;
        break;
    }
}

int CPictureAxis::SetCropStart(int32_t offset) {
    const int32_t fraction = MulDiv(offset, WHOLE, m_extent);
    m_start = fraction < WHOLE ? fraction : WHOLE;
    const int32_t visible = MulDiv(m_extent, m_end - m_start, WHOLE);
    // A limit answer is returned in place of CROP_PAST_END, whereas SetCropEnd can combine its
    // flags.
    if (visible < m_min) {
        m_end = m_start + MulDiv(m_min, WHOLE, m_extent);
        return CROP_END_AT_MIN;
    }
    if (visible > m_max) {
        m_end = m_start + MulDiv(m_max, WHOLE, m_extent);
        return CROP_END_AT_MAX;
    }
    return fraction > WHOLE ? CROP_PAST_END : 0;
}

int CPictureAxis::SetCropEnd(int32_t offset) {
    int answer = 0;
    int32_t end = WHOLE - MulDiv(offset, WHOLE, m_extent);
    if (end < 0) {
        end = 0;
        answer |= CROP_PAST_START;
    }
    m_end = end;
    const int32_t visible = MulDiv(m_extent, m_end - m_start, WHOLE);
    // The start moves here, so the limit flags name the opposite edge from SetCropStart's.
    if (visible < m_min) {
        m_start = m_end - MulDiv(m_min, WHOLE, m_extent);
        answer |= CROP_END_AT_MAX;
    } else if (visible > m_max) {
        m_start = m_end - MulDiv(m_max, WHOLE, m_extent);
        answer |= CROP_END_AT_MIN;
    }
    return answer;
}

int CPictureAxis::SetVisibleSizeKeepAspect(int32_t& size, CPictureAxis& other) {
    CPictureAxis self = *this;
    CPictureAxis follower = other;
    const int first = self.SetVisibleSize(size);
    int32_t scale = self.GetScale();
    const int second = follower.SetScale(scale);
    // If the other axis was held, this one retries at the scale that axis reached. With natural
    // sizes 1000 and 2000 and maximum 1500, size 1000 asks for scale 65536, the other axis stops
    // at 49152, and this one follows to 750.
    const int third = second != 0 ? self.SetScale(scale) : 0;
    if (second == 0 || third == 0) {
        *this = self;
        other = follower;
    }
    if (first != 0 || second != 0 || third != 0)
        size = GetVisible();
    return first | second;
}

int CPictureAxis::SetScaleKeepAspect(int32_t& scale, CPictureAxis& other) {
    int32_t size = MulDiv(MulDiv(m_natural, scale, WHOLE), Span(), WHOLE);
    int answer = SetVisibleSizeKeepAspect(size, other);
    if (CompareScale(other) != 0)
        answer |= SCALES_DIFFER;
    // When neither axis could follow, nothing was stored, so `scale` returns to the current one.
    if (answer != 0)
        scale = GetScale();
    return answer;
}

int CPictureAxis::CompareScale(const CPictureAxis& other) const {
    const int64_t mine = GetScale();
    const int64_t theirs = other.GetScale();
    if (mine - theirs >= 257)
        return 2;
    if (theirs - mine > 256)
        return 1;
    return 0;
}

bool CPictureAxis::IsNatural(bool byPercentage) const {
    // The percentage is rounded and so is the looser test: extent 1004 of natural 1000 is 100 %,
    // but its scale 65798 is 262 above WHOLE and fails the other one.
    if (byPercentage)
        return GetPercent() == 100;
    const int64_t scale = GetScale();
    return scale - WHOLE <= 256 && WHOLE - scale <= 256;
}
