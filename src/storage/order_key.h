#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Order keys of record tables: texts of 1 to 219 digit bytes 0x80 + d (d from 0 to 127), read as the base-128
// fraction 0.d1 d2 d3 ... Keys compare as unsigned byte strings, which orders them as these fractions. A new record
// takes a key between its neighbours, so records go anywhere without touching the others; when no key fits,
// SpreadKeys gives a stretch of records fresh keys.
enum : size_t { ORDER_KEY_MAX = 219 };

// The first key of an empty table (one half), the step after the last key (one unit in the third digit) and the
// step before the first (one step short of 1).
inline const std::string ORDER_KEY_FIRST = "\xC0\x80\x80";
inline const std::string ORDER_KEY_STEP = "\x80\x80\x81";
inline const std::string ORDER_KEY_BEFORE = "\xFF\xFF\xFF";

// Digit by digit, d >> 1 plus 64 when the previous digit was odd; an odd last digit appends 64. False for a key
// longer than ORDER_KEY_MAX whose last digit is odd.
bool HalveKey(const std::string& key, std::string& half);
// The sum, as long as the longer key (the shorter padded with zero digits); false for a key longer than
// ORDER_KEY_MAX or when a carry leaves the first digit.
bool AddKeys(const std::string& a, const std::string& b, std::string& sum);
// A key strictly between the previous and the next key (null: none): with neither the first key; with no previous
// the next one less a step, with no next the previous one plus a step; with both their midpoint, or with `shortKey`
// a short key just after the previous one. False when no such key fits in ORDER_KEY_MAX digits.
bool KeyBetween(const std::string* previous, const std::string* next, bool shortKey, std::string& key);
// The midpoint of two keys where an empty low key stands for 0 and a null high key for 1; false when it does not
// fit or lies on a bound.
bool MiddleKey(const std::string& low, const std::string* high, std::string& key);
// `count` keys evenly spread strictly between a low key (empty: 0) and a high key (null: 1), each at most
// `maxLength` digits and with room for further keys between them; false when they do not fit.
bool SpreadKeys(const std::string& low, const std::string* high, size_t count, size_t maxLength,
                std::vector<std::string>& keys);
