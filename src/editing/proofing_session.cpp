#include "editing/proofing_session.h"

#include "foundation/byte_buffer.h"

#include <cstdio>

void CProofingSession::SetWord(const CByteBuffer& units) {
    const unsigned char* data = units.GetData();
    m_word.clear();
    for (uint32_t i = 0; i + 1 < units.GetLength(); i += 2)
        m_word.push_back(static_cast<char16_t>((data[i] << 8) | data[i + 1]));
}

void CProofingSession::WriteReplacementAsTeX(CByteBuffer& buffer) const {
    for (const char16_t unit : m_replacement) {
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\U{%04x}", static_cast<unsigned>(unit));
        buffer.Append(escape);
    }
}
