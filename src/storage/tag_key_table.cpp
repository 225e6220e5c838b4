/*
 * Keeps function-key assignments as code texts paired with tag names, and converts between numeric
 * codes and their text. The pairs lie in two parallel arrays filled from the front without gaps.
 * Lookups by code go through IndexOf, a linear search, and Set uses it to keep each code unique.
 * Get, KeyAt and NameAt leave their output untouched when they fail.
 */
#include "storage/tag_key_table.h"

#include "foundation/format_string.h"

namespace {

// Key values of the function keys: F1 is 83.
constexpr int FUNCTION_KEY_BASE = 82;

} // namespace

// Modifiers 2 with key value 87 give 512 + 87 - 83 = 516, or 0x0204. A key value below 83 would
// borrow from the modifier byte.
int MakeFunctionKeyCode(int modifiers, int keyValue) {
    return modifiers * 256 + keyValue - (FUNCTION_KEY_BASE + 1);
}

// Code 516 gives modifiers 2 and function key 5, which is the key's number and not its key value.
void SplitFunctionKeyCode(int code, int& modifiers, int& functionKey) {
    modifiers = (code >> 8) & 0xFF;
    functionKey = (code & 0xFF) + 1;
}

CCharString FunctionKeyCodeText(int code) {
    return FormatString("0x%04x", static_cast<unsigned>(code) & 0xFFFF);
}

bool CTagKeyTable::Set(const CCharString& code, const CCharString& name) {
    const int index = IndexOf(code);
    if (index >= 0) {
        m_names[index] = name;
        return true;
    }
    if (m_count >= MAX_PAIRS)
        return false;
    m_codes[m_count] = code;
    m_names[m_count] = name;
    ++m_count;
    return true;
}

bool CTagKeyTable::SetList(const CCharString& codes, const CCharString& name) {
    bool all = true;
    for (int start = 0; start <= codes.GetLength();) {
        int end = codes.Find(',', start);
        if (end < 0)
            end = codes.GetLength();
        CCharString code = codes.Mid(start, end - start);
        code.TrimLeft();
        code.TrimRight();
        // Set stands first in the condition so that later codes are still tried after one fails;
        // in a full table they can still replace existing pairs.
        if (!code.IsEmpty())
            all = Set(code, name) && all;
        start = end + 1;
    }
    return all;
}

bool CTagKeyTable::Get(const CCharString& code, CCharString& name) const {
    const int index = IndexOf(code);
    if (index < 0)
        return false;
    name = m_names[index];
    return true;
}

bool CTagKeyTable::KeysFor(const CCharString& name, CCharString& codes) const {
    codes.Empty();
    for (int i = 0; i < m_count; ++i) {
        if (m_names[i] == name) {
            if (!codes.IsEmpty())
                codes += ",";
            codes += m_codes[i];
        }
    }
    return !codes.IsEmpty();
}

bool CTagKeyTable::Remove(const CCharString& code) {
    const int index = IndexOf(code);
    if (index < 0)
        return false;
    // Closing the gap keeps the order but shifts the indexes that KeyAt and NameAt take.
    for (int i = index; i + 1 < m_count; ++i) {
        m_codes[i] = m_codes[i + 1];
        m_names[i] = m_names[i + 1];
    }
    --m_count;
    m_codes[m_count].Empty();
    m_names[m_count].Empty();
    return true;
}

bool CTagKeyTable::KeyAt(int index, CCharString& code) const {
    if (index < 0 || index >= m_count)
        return false;
    code = m_codes[index];
    return true;
}

bool CTagKeyTable::NameAt(int index, CCharString& name) const {
    if (index < 0 || index >= m_count)
        return false;
    name = m_names[index];
    return true;
}

void CTagKeyTable::Clear() {
    for (int i = 0; i < m_count; ++i) {
        m_codes[i].Empty();
        m_names[i].Empty();
    }
    m_count = 0;
}

int CTagKeyTable::IndexOf(const CCharString& code) const {
    for (int i = 0; i < m_count; ++i) {
        if (m_codes[i] == code)
            return i;
    }
    return -1;
}
