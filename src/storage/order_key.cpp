#include "storage/order_key.h"

#include <algorithm>
#include <cstdint>

namespace {

// The least room, in units of the last digit, that SpreadKeys leaves between two keys.
constexpr uint64_t kMinimumGap = 16;
// SpreadKeys works on up to this many digits past the common prefix at a time (56 bits).
constexpr size_t kSpreadDigits = 8;

// Digit i of a key; past its end a key reads as zero digits.
unsigned Digit(const std::string& key, size_t i) {
    return i < key.size() ? (static_cast<unsigned char>(key[i]) - 0x80u) & 0x7Fu : 0;
}

char DigitByte(unsigned digit) {
    return static_cast<char>(0x80u + digit);
}

// The sum of two keys as AddKeys makes it; the carry out of the first digit, or -1 for a key that is too long.
int AddDigits(const std::string& a, const std::string& b, std::string& sum) {
    if (a.size() > ORDER_KEY_MAX || b.size() > ORDER_KEY_MAX)
        return -1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    const size_t common = std::min(a.size(), b.size());
    sum = longer;
    unsigned carry = 0;
    for (size_t i = common; i-- > 0;) {
        const unsigned total = Digit(a, i) + Digit(b, i) + carry;
        carry = total >= 128 ? 1 : 0;
        sum[i] = DigitByte(total & 0x7F);
    }
    return static_cast<int>(carry);
}

// A computed key stands only strictly between its bounds, as bytes: a neighbour's key is never repeated.
bool IsBetween(const std::string& key, const std::string* previous, const std::string* next) {
    return !key.empty() && key.size() <= ORDER_KEY_MAX && (!previous || *previous < key) && (!next || key < *next);
}

// The short key just after the previous key: the previous key plus one unit in digit r, r chosen from where the
// two keys part.
bool ShortKeyAfter(const std::string& previous, const std::string& next, std::string& key) {
    const size_t shorter = std::min(previous.size(), next.size());
    size_t i = 0;
    while (i < shorter && previous[i] == next[i])
        ++i;
    size_t r = 0;
    if (i == shorter) {
        while (i < next.size() && static_cast<unsigned char>(next[i]) == 0x80)
            ++i;
        r = i + 3;
    } else if (Digit(next, i) - Digit(previous, i) != 1) {
        r = i + 3;
    } else if (std::max(previous.size(), next.size()) - shorter < 4) {
        r = std::max(previous.size(), next.size()) + 2;
    } else {
        ++i;
        while (i < shorter && (Digit(next, i) - Digit(previous, i) == 1 || Digit(previous, i) == 127))
            ++i;
        r = i + 3;
    }
    if (r >= ORDER_KEY_MAX)
        return false;
    std::string unit(r - 1, DigitByte(0));
    unit += DigitByte(1);
    return AddDigits(previous, unit, key) == 0;
}

} // namespace

bool HalveKey(const std::string& key, std::string& half) {
    const bool oddLast = !key.empty() && (Digit(key, key.size() - 1) & 1) != 0;
    if (key.size() > ORDER_KEY_MAX && oddLast)
        return false;
    half.clear();
    half.reserve(key.size() + 1);
    unsigned previousOdd = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned digit = Digit(key, i);
        half += DigitByte((digit >> 1) + (previousOdd ? 64 : 0));
        previousOdd = digit & 1;
    }
    if (oddLast)
        half += DigitByte(64);
    return true;
}

bool AddKeys(const std::string& a, const std::string& b, std::string& sum) {
    return AddDigits(a, b, sum) == 0;
}

bool KeyBetween(const std::string* previous, const std::string* next, bool shortKey, std::string& key) {
    if (!previous && !next) {
        key = ORDER_KEY_FIRST;
        return true;
    }
    bool made = false;
    if (!previous) {
        // The sum passes 1 exactly when the next key is above one step; what is left is the next key less a step.
        made = AddDigits(*next, ORDER_KEY_BEFORE, key) == 1;
    } else if (!next) {
        made = AddDigits(*previous, ORDER_KEY_STEP, key) == 0;
    } else if (shortKey) {
        made = ShortKeyAfter(*previous, *next, key);
    } else {
        std::string low;
        std::string high;
        made = HalveKey(*previous, low) && HalveKey(*next, high) && AddKeys(low, high, key);
    }
    return made && IsBetween(key, previous, next);
}

bool MiddleKey(const std::string& low, const std::string* high, std::string& key) {
    // Half of 1 is one digit 64.
    std::string lowHalf;
    std::string highHalf(1, DigitByte(64));
    if (!HalveKey(low, lowHalf) || (high && !HalveKey(*high, highHalf)) || !AddKeys(lowHalf, highHalf, key))
        return false;
    return IsBetween(key, low.empty() ? nullptr : &low, high);
}

bool SpreadKeys(const std::string& low, const std::string* high, size_t count, size_t maxLength,
                std::vector<std::string>& keys) {
    keys.clear();
    if (count == 0)
        return true;
    // The keys share the digits on which the bounds agree; below 1 there is no such digit.
    size_t prefix = 0;
    if (high) {
        const size_t longest = std::max(low.size(), high->size());
        while (prefix < longest && Digit(low, prefix) == Digit(*high, prefix))
            ++prefix;
        if (prefix == longest)
            return false;
    }
    for (size_t digits = 1; digits <= kSpreadDigits && prefix + digits <= maxLength; ++digits) {
        uint64_t lowValue = 0;
        uint64_t highValue = 0;
        for (size_t i = 0; i < digits; ++i) {
            lowValue = lowValue * 128 + Digit(low, prefix + i);
            highValue = highValue * 128 + (high ? Digit(*high, prefix + i) : 0);
        }
        if (!high)
            highValue = uint64_t(1) << (7 * digits);
        // Each key lies a whole gap above the low bound's digits and below the high bound's, so strictly between
        // the bounds whatever digits they have further on.
        const uint64_t gap = (highValue - lowValue) / (count + 1);
        if (gap < kMinimumGap)
            continue;
        std::string head;
        for (size_t i = 0; i < prefix; ++i)
            head += DigitByte(Digit(low, i));
        keys.reserve(count);
        for (size_t j = 1; j <= count; ++j) {
            uint64_t value = lowValue + gap * j;
            std::string key = head + std::string(digits, DigitByte(0));
            for (size_t i = digits; i-- > 0; value >>= 7)
                key[prefix + i] = DigitByte(static_cast<unsigned>(value & 0x7F));
            // Trailing zero digits say nothing; without them the keys stay short and still order as fractions.
            while (key.size() > 1 && static_cast<unsigned char>(key.back()) == 0x80)
                key.pop_back();
            keys.push_back(std::move(key));
        }
        return true;
    }
    return false;
}
