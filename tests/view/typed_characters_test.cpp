#include "view/typed_characters.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedCharacters, CompatibilityCharactersAreSplitAndControlUnitsLeftToTheirKeys) {
    const struct {
        char16_t unit;
        std::u16string sent;
    } cases[] = {
        {u'a', u"a"},
        {u'\u00e9', u"\u00e9"},
        {u'\u304b', u"\u304b"},
        {0xFF21, u"A"},                                // full-width A
        {0xFB03, u"ffi"},                              // a ligature
        {0xF900, u"\u8c48"},                           // a compatibility ideograph
        {0xFFE0, u"\u00a2"},                           // full-width cent sign, near the range's end
        {0xFFEF, std::u16string(1, char16_t(0xFFEF))}, // beyond the range
        {0xFDFA, std::u16string(1, char16_t(0xFDFA))}, // a decomposition of more than eight units stays whole
        {0xFF01, u"!"},
        {0x3000, std::u16string(1, char16_t(0x3000))}, // the ideographic space is typed text
        {u' ', u""},
        {u'\r', u""},
        {u'\t', u""},
        {0x1B, u""},
        {0x7F, u""}, // the Delete key's text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypedCharacterUnits(c.unit), c.sent) << std::hex << unsigned(c.unit);
    }
}

TEST(TypedCharacters, OnlyUnitsNoByteCarriesAsItsOwnValueCountAsConverted) {
    EXPECT_FALSE(IsConvertedCharacter(u'a'));
    EXPECT_FALSE(IsConvertedCharacter(u'\u00ff'));
    EXPECT_TRUE(IsConvertedCharacter(u'\u0100'));
    EXPECT_TRUE(IsConvertedCharacter(u'\u20ac'));
}

} // namespace
