#pragma once

#include "foundation/char_string.h"

#include <cstdint>

// Function-key codes: the high byte holds the modifier bits, the low byte the function-key number minus 1.
int MakeFunctionKeyCode(int modifiers, int keyValue);
void SplitFunctionKeyCode(int code, int& modifiers, int& functionKey);
// The code of function key n (1-based) without modifiers.
inline int FunctionKeyCode(int functionKey) {
    return functionKey - 1;
}
// "0x" and four lowercase hexadecimal digits.
CCharString FunctionKeyCodeText(int code);

// Assignments of function-key codes to tag names: up to 96 pairs of a code text and a tag name.
class CTagKeyTable {
public:
    enum : int { MAX_PAIRS = 96 };

    // Replaces the tag name of an equal code text (compared with case) or appends a pair; false when the table is
    // full.
    bool Set(const CCharString& code, const CCharString& name);
    // Set for each code of a comma-separated list.
    bool SetList(const CCharString& codes, const CCharString& name);
    bool Get(const CCharString& code, CCharString& name) const;
    // Every code bound to the tag name, comma-separated; false when none.
    bool KeysFor(const CCharString& name, CCharString& codes) const;
    // Deletes the code's pair, moving the later pairs down; false when absent.
    bool Remove(const CCharString& code);
    bool KeyAt(int index, CCharString& code) const;
    bool NameAt(int index, CCharString& name) const;
    int GetCount() const { return m_count; }
    void Clear();

private:
    int IndexOf(const CCharString& code) const;

    CCharString m_codes[MAX_PAIRS];
    CCharString m_names[MAX_PAIRS];
    uint16_t m_count = 0;
};
