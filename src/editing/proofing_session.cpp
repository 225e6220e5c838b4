/*
 * Fills the word and replacement of a proofing record and writes the replacement as escape text;
 * both are stripped of zero units at the end, so padding cannot upset later comparisons.
 */
#include "editing/proofing_session.h"

#include "foundation/byte_buffer.h"

#include <cstdio>

namespace {

void TrimZeroUnits(std::u16string& text) {
    while (!text.empty() && text.back() == 0)
        text.pop_back();
}

} // namespace

void CProofingSession::SetWord(const CByteBuffer& units) {
    const unsigned char* data = units.GetData();
    m_word.clear();
    // Five bytes give two units, since the bound leaves out an odd last byte.
    for (uint32_t i = 0; i + 1 < units.GetLength(); i += 2)
        m_word.push_back(static_cast<char16_t>((data[i] << 8) | data[i + 1]));
    TrimZeroUnits(m_word);
}

void CProofingSession::SetWord(std::u16string word) {
    m_word = std::move(word);
    TrimZeroUnits(m_word);
}

void CProofingSession::SetReplacement(std::u16string replacement) {
    m_replacement = std::move(replacement);
    TrimZeroUnits(m_replacement);
}

void CProofingSession::WriteReplacementAsTeX(CByteBuffer& buffer) const {
    for (const char16_t unit : m_replacement) {
        // A 16-bit unit fits four digits, so the escape takes 8 characters and its terminator.
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\U{%04x}", static_cast<unsigned>(unit));
        buffer.Append(escape);
    }
}
