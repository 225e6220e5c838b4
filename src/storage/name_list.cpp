/*
 * Joins the names into one block and records where each ends, so a name runs from the previous end
 * to its own: "|Body|Heading|" gives the ends 4 and 11.
 */
#include "storage/name_list.h"

#include <cstring>

void CNameList::Build(const CCharString& text) {
    m_block.Empty();
    m_count = 0;
    CCharString name;
    // True only when characters came since the last bar: "|A|" gets no empty extra name, while
    // "||" does count one empty name.
    bool pending = false;
    auto finish = [&]() {
        name.TrimLeft();
        name.TrimRight();
        if (m_count < MAX_NAMES) {
            m_block += name;
            m_ends[m_count++] = m_block.GetLength();
        }
        name.Empty();
        pending = false;
    };
    const int length = text.GetLength();
    for (int i = 1; i < length; ++i) {
        char c = text[i];
        if (c == '|') {
            finish();
            continue;
        }
        // A slash that is the last character has nothing to escape and is kept.
        if (c == '/' && i + 1 < length)
            c = text[++i];
        name += c;
        pending = true;
    }
    // A text without its closing bar still ends its last name.
    if (pending)
        finish();
}

int CNameList::Find(const char* name, int length) const {
    for (int i = 0, start = 0; i < m_count; start = m_ends[i++]) {
        // The lengths must agree first, which keeps memcmp inside the block.
        if (m_ends[i] - start == length && std::memcmp(m_block.GetString() + start, name, length) == 0)
            return i;
    }
    return -1;
}

bool CNameList::NameAt(int index, CCharString& name) const {
    if (index < 0 || index >= m_count)
        return false;
    const int start = index == 0 ? 0 : m_ends[index - 1];
    name = CCharString(m_block.GetString() + start, m_ends[index] - start);
    return true;
}
