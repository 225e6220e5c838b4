#include "support/text_letters.h"

#include "foundation/text_scanner.h"

#include <array>
#include <cstddef>

namespace {

bool IsLetterOrDigit(unsigned c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

using Counts = std::array<size_t, 128>;

Counts TextLettersAndDigits(const std::string& body, bool math) {
    Counts counts{};
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr);
    for (;;) {
        if (math)
            scanner.SetMathState(CTextScanner::MATH_INLINE);
        const uint16_t kind = scanner.NextToken();
        if (kind == TOKEN_END)
            break;
        const CTextToken& token = scanner.Token();
        if (kind == TOKEN_WORD) {
            for (int i = 0; i < token.m_textLength; ++i)
                ++counts[static_cast<unsigned char>(token.m_text[i]) & 127];
        } else if (kind == TOKEN_CHAR && IsLetterOrDigit(token.m_units[0])) {
            ++counts[token.m_units[0]];
        }
        scanner.Token().m_consumed = 1;
    }
    return counts;
}

} // namespace

bool KeepsTextLettersAndDigits(const std::string& body, const std::string& markup, bool math) {
    const Counts text = TextLettersAndDigits(body, math);
    Counts written{};
    for (char c : markup) {
        if (IsLetterOrDigit(static_cast<unsigned char>(c)))
            ++written[static_cast<unsigned char>(c)];
    }
    for (size_t c = 0; c < text.size(); ++c) {
        if (written[c] < text[c])
            return false;
    }
    return true;
}
