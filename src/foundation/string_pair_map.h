#pragma once

#include "foundation/char_string.h"

// A small two-way map of string pairs compared ignoring case: a first string (an alias) maps to its second string
// (the target), and a target maps to itself. Each pair sits in two of 16 sorted chains: heads 0-7 by the second
// string, heads 8-15 by the first string, the bucket being the byte sum of the string mod 8.
class CStringPairMap {
public:
    struct StringPairNode {
        CCharString first;
        CCharString second;
        StringPairNode* nextBySecond;
        StringPairNode* nextByFirst;
    };

    CStringPairMap() { Init(); }
    CStringPairMap(const CStringPairMap&) = delete;
    CStringPairMap& operator=(const CStringPairMap&) = delete;
    ~CStringPairMap() { Clear(); }

    // All 16 heads null (what the constructor does; it does not free stored pairs).
    void Init();
    // Sum of the text's bytes up to its first zero byte, mod 8.
    static int Hash(const char* text);
    // Adds a pair; false, adding nothing, when a pair with an equal first string (ignoring case) exists.
    bool Insert(const CCharString& first, const CCharString& second);
    // The second string of the pair whose first string equals the text, else the second string that equals the text
    // itself, else null (all ignoring case). The pointer lives until the map is cleared.
    const CCharString* Lookup(const char* text) const;
    bool IsEmpty() const;
    // Frees every pair.
    void Clear();

private:
    enum : int { BUCKETS = 8 };
    StringPairNode* m_heads[2 * BUCKETS];
};
