/*
 * Checks how runs of plain text, in 16-bit units or single bytes, are appended to a buffer as TeX
 * markup. Both converters treat CR LF as one line end, while a lone CR or LF becomes a whole CR
 * LF.
 */
#include "resource_tables_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/text_markup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Wide(const CResourceModule& module, const std::u16string& text) {
    // The seed byte shows that the markup is appended, and is cut off again.
    CByteBuffer buffer("<");
    WideTextToMarkup(&module, text.data(), static_cast<int>(text.size()), buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()).substr(1);
}

std::string Ansi(const std::string& text) {
    CByteBuffer buffer("<");
    AnsiTextToMarkup(text.data(), static_cast<int>(text.size()), buffer);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()).substr(1);
}

using TextMarkup = BuiltResourceModule;

// An en dash and an em dash give 2 + 3 hyphens in a row, with no empty group between them. A zero
// unit writes nothing, and the text after it still follows, since the length sets the end.
TEST_F(TextMarkup, WideTextBecomesMarkup) {
    const struct {
        std::u16string text;
        const char* markup;
    } cases[] = {
        {u"a<b", "a\\TEXTsymbol{<}b"},
        {u"x\r\ny", "x\r\ny"},
        {u"x\ry", "x\r\ny"}, // a lone CR goes through the character markup
        {u"x\ny", "x\r\ny"},
        {u"\r", "\r\n"},
        {u"50% off", "50\\% off"},
        {u"\u00E9t\u00E9", "\xE9t\xE9"},
        {u"\u4E00", "\\U{4e00}"},
        {u"\uFB01ne", "fine"},    // a ligature is replaced by its letters
        {u"\uF900", "\\U{8c48}"}, // a compatibility ideograph by its unified one
        {u"\uFE50", ","},
        {u"\uFFEE", "\\U{ffee}"},
        {u"\u2013\u2014", "-----"},
        {u"a\tb", "a\\quadb"},
        {std::u16string(u"a\0b", 3), "ab"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wide(m_module, c.text), c.markup) << c.markup;
}

TEST_F(TextMarkup, AnsiTextBecomesMarkup) {
    EXPECT_EQ(Ansi("a<b>c"), "a\\TEXTsymbol{<}b\\TEXTsymbol{>}c");
    EXPECT_EQ(Ansi("x\r\ny\rz\n"), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(Ansi("~^"), "\\symbol{126}\\symbol{94}");
    EXPECT_EQ(Ansi("\xA0\xE9"), "~\xE9");
    EXPECT_EQ(Ansi(""), "");
}

TEST(TextMarkupNullInput, AppendsNothing) {
    CByteBuffer buffer;
    // Null text with a length of 3, and text with a negative length, must both leave the buffer as
    // it was.
    WideTextToMarkup(nullptr, nullptr, 3, buffer);
    AnsiTextToMarkup(nullptr, 3, buffer);
    AnsiTextToMarkup("abc", -1, buffer);
    EXPECT_EQ(buffer.GetLength(), 0u);
}

} // namespace
