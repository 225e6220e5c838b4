#include "storage/order_key.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A key from its digit bytes written as hex pairs: "C0 80 80".
std::string Key(const char* hex) {
    std::string key;
    for (const char* c = hex; *c;) {
        if (*c == ' ') {
            ++c;
            continue;
        }
        key += static_cast<char>(std::stoi(std::string(c, 2), nullptr, 16));
        c += 2;
    }
    return key;
}

std::string Hex(const std::string& key) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : key) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

struct BetweenCase {
    const char* previous; // null: none
    const char* next;
    bool shortKey;
    const char* expected; // null: fails
};

TEST(OrderKey, KeysBetweenNeighbours) {
    const BetweenCase cases[] = {
        {nullptr, nullptr, false, "C0 80 80"},            // the first record of an empty table
        {"C0 80 80", nullptr, false, "C0 80 81"},         // appended after it
        {nullptr, "C0 80 80", false, "BF FF FF"},         // before it
        {"C0 80 80", "C0 80 81", false, "C0 80 80 C0"},   // the midpoint
        {"C0 80 80", "C0 80 81", true, "C0 80 80 80 81"}, // the short key
        {nullptr, "80 80 81", false, "80 80 80"},
        {nullptr, "80 80 80 81", false, nullptr}, // below one step: nothing fits before it
        {"FF FF FF", nullptr, false, nullptr},    // one step short of 1: nothing fits after it
        {"C0 80 81", "C0 80 80", false, nullptr}, // neighbours out of order give no key
        {"C0", "C0 80", false, nullptr},          // equal as fractions
    };
    for (const BetweenCase& c : cases) {
        const std::string previous = c.previous ? Key(c.previous) : "";
        const std::string next = c.next ? Key(c.next) : "";
        std::string key;
        const bool made = KeyBetween(c.previous ? &previous : nullptr, c.next ? &next : nullptr, c.shortKey, key);
        SCOPED_TRACE(std::string(c.previous ? c.previous : "-") + " / " + (c.next ? c.next : "-"));
        ASSERT_EQ(made, c.expected != nullptr) << Hex(key);
        if (made) {
            EXPECT_EQ(Hex(key), c.expected);
        }
    }
}

TEST(OrderKey, HalvesAndAdds) {
    std::string half;
    ASSERT_TRUE(HalveKey(Key("C0 80 81"), half));
    EXPECT_EQ(Hex(half), "A0 80 80 C0");
    ASSERT_TRUE(HalveKey(Key("81 81"), half));
    EXPECT_EQ(Hex(half), "80 C0 C0");
    std::string sum;
    ASSERT_TRUE(AddKeys(Key("A0 80 80"), Key("A0 80 80 C0"), sum));
    EXPECT_EQ(Hex(sum), "C0 80 80 C0");
    ASSERT_TRUE(AddKeys(Key("BF FF"), Key("80 81 85"), sum));
    EXPECT_EQ(Hex(sum), "C0 80 85");
    EXPECT_FALSE(AddKeys(Key("C0"), Key("C0"), sum)); // 1/2 + 1/2 leaves the first digit
    // A key at the length limit with an odd last digit has no half that fits.
    std::string longKey(ORDER_KEY_MAX, '\x80');
    EXPECT_TRUE(HalveKey(longKey, half));
    longKey += '\x81';
    EXPECT_FALSE(HalveKey(longKey, half));
}

TEST(OrderKey, ShortKeysRunOutWhereMidpointsDoNot) {
    // Inserting again and again just before the same key: each short key is two digits longer, each midpoint at
    // most one.
    const std::string next = Key("C0 80 81");
    for (bool shortKey : {true, false}) {
        std::string previous = Key("C0 80 80");
        int made = 0;
        std::string key;
        while (KeyBetween(&previous, &next, shortKey, key)) {
            ASSERT_LT(previous, key);
            ASSERT_LT(key, next);
            previous = key;
            ++made;
        }
        EXPECT_GT(made, shortKey ? 100 : 1000);
        EXPECT_LE(previous.size(), ORDER_KEY_MAX);
    }
}

TEST(OrderKey, SpreadKeysLieStrictlyBetweenTheirBounds) {
    struct SpreadCase {
        const char* low;  // "" for 0
        const char* high; // null for 1
        size_t count;
        size_t maxLength;
        bool fits;
    };
    const SpreadCase cases[] = {
        {"", nullptr, 100000, ORDER_KEY_MAX, true},
        {"C0 80 80", "C0 80 81", 5, ORDER_KEY_MAX, true},
        {"C0 80 80 FF FF FF", "C0 80 81", 1000, ORDER_KEY_MAX, true},
        {"C0 80 80", "C0 80 81", 5, 3, false}, // no room in three digits
        {"C0", "C0 80 80", 1, ORDER_KEY_MAX, false},
    };
    for (const SpreadCase& c : cases) {
        const std::string low = Key(c.low);
        const std::string high = c.high ? Key(c.high) : "";
        std::vector<std::string> keys;
        SCOPED_TRACE(c.low);
        ASSERT_EQ(SpreadKeys(low, c.high ? &high : nullptr, c.count, c.maxLength, keys), c.fits);
        if (!c.fits)
            continue;
        ASSERT_EQ(keys.size(), c.count);
        std::string before = low;
        for (const std::string& key : keys) {
            ASSERT_LT(before, key);
            ASSERT_LE(key.size(), c.maxLength);
            // Room for a midpoint between each pair.
            std::string middle;
            ASSERT_TRUE(before.empty() || KeyBetween(&before, &key, false, middle));
            before = key;
        }
        if (c.high) {
            EXPECT_LT(before, high);
        }
    }
}

} // namespace
