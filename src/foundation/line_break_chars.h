#pragma once

#include <cstdint>
#include <vector>

class CResourceModule;

// The East Asian line-breaking lists: characters that may not start a line (RCDATA 10004) and characters that may
// not end one (RCDATA 10005). Each resource is a sorted list of 16-bit little-endian codes ended by 0xFFFF; the lists
// here hold the codes without that end mark. The application loads them once; layout reads them through it.

enum : unsigned { RCDATA_NO_LINE_START_CHARS = 10004, RCDATA_NO_LINE_END_CHARS = 10005 };

class CLineBreakChars {
public:
    // Both lists from the module; a list whose resource is missing is empty.
    explicit CLineBreakChars(const CResourceModule& module);

    bool IsNoLineStartChar(char16_t c) const;
    bool IsNoLineEndChar(char16_t c) const;
    bool IsEmpty() const { return m_noLineStart.empty() && m_noLineEnd.empty(); }

private:
    std::vector<uint16_t> m_noLineStart;
    std::vector<uint16_t> m_noLineEnd;
};

// The answers of the lists, or false for every character without them.
inline bool IsNoLineStartChar(const CLineBreakChars* chars, char16_t c) {
    return chars && chars->IsNoLineStartChar(c);
}
inline bool IsNoLineEndChar(const CLineBreakChars* chars, char16_t c) {
    return chars && chars->IsNoLineEndChar(c);
}
