#pragma once

#include "foundation/char_string.h"

// A catalogue of up to 31 names read from one resource text: "|Body|Heading|" (the first character is skipped, "|"
// separates names, "/" makes the next character literal, blanks around each name are dropped). Names past the 31st
// are ignored. A name's index is its place in the text, from 0.
class CNameList {
public:
    enum : int { MAX_NAMES = 31 };

    CNameList() = default;
    explicit CNameList(const CCharString& text) { Build(text); }

    void Build(const CCharString& text);
    int GetCount() const { return m_count; }
    // The index of an exact, case-sensitive match of the whole name; -1 when absent.
    int Find(const char* name, int length) const;
    int Find(const CCharString& name) const { return Find(name.GetString(), name.GetLength()); }
    // False beyond the count.
    bool NameAt(int index, CCharString& name) const;

private:
    // The names one after another, and the end offset of each.
    CCharString m_block;
    int m_ends[MAX_NAMES] = {};
    int m_count = 0;
};
