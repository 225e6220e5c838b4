#include "storage/string_pool.h"

#include <cstring>
#include <string_view>

CStringPool::CStringPool() {
    m_bytes.reserve(INITIAL_CAPACITY);
}

int CStringPool::Intern(const char* text, int length) {
    if (text == nullptr || length < 0 || std::memchr(text, '!', length) || std::memchr(text, 0, length))
        return 0;
    const std::string_view wanted(text, static_cast<size_t>(length));
    // A match starts after a "!" and ends at the next "!" or the end of the pool.
    for (size_t mark = m_bytes.find('!'); mark != std::string::npos; mark = m_bytes.find('!', mark + 1)) {
        const size_t start = mark + 1;
        if (m_bytes.compare(start, wanted.size(), wanted) == 0 &&
            (start + wanted.size() == m_bytes.size() || m_bytes[start + wanted.size()] == '!'))
            return static_cast<int>(start);
    }
    // The bytes, the new "!" and the closing NUL must stay addressable by 16-bit offsets.
    const size_t needed = m_bytes.size() + 1 + wanted.size() + 1;
    if (needed > MAX_SIZE)
        return 0;
    while (static_cast<size_t>(m_capacity) < needed)
        m_capacity += GROWTH;
    m_bytes += '!';
    const int offset = static_cast<int>(m_bytes.size());
    m_bytes += wanted;
    return offset;
}

CCharString CStringPool::GetText(int offset) const {
    if (offset <= 0 || static_cast<size_t>(offset) > m_bytes.size())
        return CCharString();
    size_t end = m_bytes.find('!', static_cast<size_t>(offset));
    if (end == std::string::npos)
        end = m_bytes.size();
    return CCharString(m_bytes.data() + offset, static_cast<int>(end - offset));
}
