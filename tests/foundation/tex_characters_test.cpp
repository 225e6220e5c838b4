/*
 * Checks both directions between characters and TeX markup: a single character as a piece of
 * markup, a character written into a byte buffer where the bytes before it matter, and markup
 * turned back into plain text. The TexCharOutput tests run the writer with a built keyword
 * catalogue; a CTexWriterState, where given, carries the mark of a control word from one call to
 * the next. TexWriteNegation opens accent groups and gives their number to TexWriteEscapedChar,
 * which closes them. The TexUnescape tests go the other way, with and without a catalogue.
 */
#include "buffer_bytes.h"

#include "foundation/byte_buffer.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_unescape.h"
#include "foundation/tex_writer_state.h"
#include "support/built_keyword_catalog.h"

#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace {

std::string ByteMarkup(unsigned char byte) {
    CCharString markup;
    TexByteToMarkup(byte, markup);
    return markup.GetString();
}

std::string CharMarkup(char16_t c) {
    CCharString markup;
    TexCharToMarkup(c, markup);
    // Built from the length and not up to a terminator, so the empty result expected for character
    // 0 also rules out a stray zero byte.
    return std::string(markup.GetString(), markup.GetLength());
}

class TexCharOutput : public ::testing::Test {
protected:
    // Writes one character into a fresh buffer and checks that the answer counts the bytes appended.
    std::string Escaped(unsigned c, int math, CTexWriterState* state = nullptr, int groups = 0) {
        // The seed byte shows that the writer appends; it is left out of both the count and the
        // text. For 945 in math the buffer ends as "x\alpha ", 8 bytes, so the answer must be 7.
        CByteBuffer buffer("x");
        const int written = TexWriteEscapedChar(&m_catalog.Get(), buffer, c, math, state, groups);
        EXPECT_EQ(written, static_cast<int>(buffer.GetLength()) - 1);
        return Bytes(buffer).substr(1);
    }

    // What the writer appends after the output so far, character by character.
    std::string Appended(const char* before, std::initializer_list<unsigned> chars, int math) {
        CByteBuffer buffer(before);
        for (unsigned c : chars)
            TexWriteEscapedChar(&m_catalog.Get(), buffer, c, math, nullptr, 0);
        return Bytes(buffer).substr(std::strlen(before));
    }

    CBuiltKeywordCatalog m_catalog;
};

// One byte is seen at a time, so CR and LF each give a whole CR LF. A caller that passes a CR LF
// pair byte by byte would get two line ends and has to pair them itself. Byte 160 becomes the tie,
// while 0xE9 stays a raw byte.
TEST(TexByteToMarkup, EscapesTheSpecialCharactersOfPlainText) {
    const struct {
        unsigned char byte;
        const char* markup;
    } cases[] = {
        {'<', "\\TEXTsymbol{<}"},
        {'>', "\\TEXTsymbol{>}"},
        {'\\', "\\TEXTsymbol{\\backslash}"},
        {'|', "\\TEXTsymbol{\\vert}"},
        {'^', "\\symbol{94}"},
        {'~', "\\symbol{126}"},
        {'\t', "\\quad"},
        {'\n', "\r\n"},
        {'\r', "\r\n"},
        {'#', "\\#"},
        {'$', "\\$"},
        {'%', "\\%"},
        {'&', "\\&"},
        {'_', "\\_"},
        {'{', "\\{"},
        {'}', "\\}"},
        {160, "~"},
        {'a', "a"},
        {'[', "["},
        {0xE9, "\xE9"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteMarkup(c.byte), c.markup) << int(c.byte);
}

TEST(TexCharToMarkup, FixedFormsAndTheHexadecimalFallback) {
    EXPECT_EQ(CharMarkup(0x4E00), "\\U{4e00}");
    EXPECT_EQ(CharMarkup(8211), "--");
    EXPECT_EQ(CharMarkup(8212), "---");
    EXPECT_EQ(CharMarkup(8216), "`");
    EXPECT_EQ(CharMarkup(8217), "'");
    EXPECT_EQ(CharMarkup(8220), "``");
    EXPECT_EQ(CharMarkup(8221), "''");
    EXPECT_EQ(CharMarkup(8193), "\\quad");
    EXPECT_EQ(CharMarkup(8195), "\\quad");
    EXPECT_EQ(CharMarkup(8201), "\\thinspace");
    EXPECT_EQ(CharMarkup(8208), "-");
    EXPECT_EQ(CharMarkup(0xFFEE), "\\U{ffee}");
    EXPECT_EQ(CharMarkup('<'), "\\TEXTsymbol{<}");
    EXPECT_EQ(CharMarkup(0), "");
    EXPECT_EQ(CharMarkup(13), "\r\n");
}

TEST_F(TexCharOutput, TexWriteCharWritesTheCatalogueName) {
    CByteBuffer buffer;
    EXPECT_EQ(TexWriteChar(&m_catalog.Get(), buffer, KEYWORD_FRAC), 5);
    // The answer counts this call's 6 bytes, not the 11 now in the buffer, and no blank is put
    // between the names; a caller that needs one must add it.
    EXPECT_EQ(TexWriteChar(&m_catalog.Get(), buffer, 945), 6);
    EXPECT_EQ(Bytes(buffer), "\\frac\\alpha");
}

TEST_F(TexCharOutput, TexWriteCharFallsBackToTheHexadecimalCode) {
    CByteBuffer buffer;
    EXPECT_EQ(TexWriteChar(&m_catalog.Get(), buffer, 0x4E00), 8);
    EXPECT_EQ(Bytes(buffer), "\\U{4e00}");
}

TEST_F(TexCharOutput, SymbolCodeIsDecimal) {
    CByteBuffer buffer;
    TexWriteSymbolCode(&m_catalog.Get(), buffer, 94);
    EXPECT_EQ(Bytes(buffer), "\\symbol{94}");
}

TEST(TexWriteCharWithoutCatalogue, TheFallbackKeepsTheReadableCommandName) {
    CByteBuffer buffer;
    // With no catalogue there is no name to find, so even a keyword id is written as its own
    // number, 0xF618 for KEYWORD_FRAC. The digits are not padded: 0xE9 gives two.
    TexWriteChar(nullptr, buffer, KEYWORD_FRAC);
    TexWriteCharFallback(nullptr, buffer, 0xE9);
    EXPECT_EQ(Bytes(buffer), "\\U{f618}\\U{e9}");
}

// A form that ends in a control word carries a blank so that a letter after it does not run into
// the name. The mode decides the form for some characters: 945 is \U{3b1} in text but \alpha in
// math, and 8221 is two apostrophes in text but a double quote in math. 0 and 0x85 write nothing,
// whereas 9, 19 and 127 keep their codes.
TEST_F(TexCharOutput, EscapedCharactersInTextAndMath) {
    const struct {
        unsigned c;
        const char* text;
        const char* math;
    } cases[] = {
        {'a', "a", "a"},
        {'7', "7", "7"},
        {']', "]", "]"},
        {'#', "\\#", "\\#"},
        {'_', "\\_", "\\_"},
        {'{', "\\{", "\\{"},
        {'<', "\\TEXTsymbol{<}", "<"},
        {'>', "\\TEXTsymbol{>}", ">"},
        {'|', "\\TEXTsymbol{\\vert}", "|"},
        {'\\', "\\TEXTsymbol{\\backslash}", "\\backslash "},
        {'[', "[", "["},
        {'^', "\\symbol{94}", "\\symbol{94}"},
        {'~', "\\symbol{126}", "\\symbol{126}"},
        {127, "\\U{7f}", "\\U{7f}"},
        // A blank or a control character written as itself would be read as a space.
        {' ', "\\symbol{32}", "\\symbol{32}"},
        {'\t', "\\U{9}", "\\U{9}"},
        {19, "\\U{13}", "\\U{13}"},
        {0xA0, "\\symbol{160}", "\\symbol{160}"},
        {0x2003, "\\symbol{8195}", "\\symbol{8195}"},
        {'+', "+", "+"},
        {0x85, "", ""},
        {0xE9, "\\U{e9}", "\\U{e9}"},
        {0x17F, "\\U{17f}", "\\U{17f}"},
        {305, "\\i ", "\\imath "},
        {57410, "\\j ", "\\jmath "},
        {8211, "--", "--"},
        {8212, "---", "---"},
        {8216, "`", "`"},
        {8217, "'", "'"},
        {8220, "``", "``"},
        {8221, "''", "\""},
        {172, "\\neg ", "\\neg "},
        {177, "\\pm ", "\\pm "},
        {215, "\\times ", "\\times "},
        {247, "\\div ", "\\div "},
        {8224, "\\dag ", "\\dag "},
        {8230, "\\ldots ", "\\ldots "},
        {8249, "\\guilsinglleft ", "\\guilsinglleft "},
        {945, "\\U{3b1}", "\\alpha "},
        {0x4E00, "\\U{4e00}", "\\U{4e00} "},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.c, 0), c.text) << c.c;
        EXPECT_EQ(Escaped(c.c, 1), c.math) << c.c;
    }
}

// Two hyphens read back as one en dash, so the writer puts an empty group between characters whose
// bytes would merge. Whether the last byte is free to merge depends on the backslashes before it:
// in \- the hyphen belongs to the control symbol and nothing is added, but in \\- the two
// backslashes are a line break, the hyphen is free and {} is written.
TEST_F(TexCharOutput, CharactersThatTheScannerWouldJoinAreKeptApart) {
    const struct {
        const char* before;
        // The arrays behind these lists live as long as the table whose braces create them; a row
        // copied out to outlive the table would refer to dead storage.
        std::initializer_list<unsigned> chars;
        int math;
        const char* written;
    } cases[] = {
        {"", {'-', 0x2013}, 0, "-{}--"},
        {"", {0x2013, 0x2013}, 0, "--{}--"},
        {"", {'-', 0x2014}, 0, "-{}---"},
        {"", {0x2013, '-'}, 0, "--{}-"},
        {"", {'-', '-'}, 0, "-{}-"},
        {"", {'!', 0x2018}, 0, "!{}`"},
        {"", {'?', 0x2018}, 0, "?{}`"},
        {"", {0x2018, 0x2018}, 0, "`{}`"},
        {"", {0x2019, 0x2019}, 0, "'{}'"},
        {"", {0x2019, 0x201D}, 0, "'{}''"},
        {"", {0x201C, 0x2018}, 0, "``{}`"},
        // In math dashes and apostrophes are not joined; backquotes and the inverted marks are.
        {"", {'-', '-'}, 1, "--"},
        {"", {0x2019, 0x2019}, 1, "''"},
        {"", {'!', 0x2018}, 1, "!{}`"},
        // A byte made a control symbol by a backslash joins nothing.
        {"\\-", {'-'}, 0, "-"},
        {"\\!", {0x2018}, 0, "`"},
        {"\\\\-", {'-'}, 0, "{}-"},
        {"a", {'-', 'b', '-'}, 0, "-b-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Appended(c.before, c.chars, c.math), c.written) << c.before << " " << c.written;
}

TEST_F(TexCharOutput, BracketOrStarAfterALineBreakIsNotReadAsPartOfIt) {
    // A line break may take a star and then a bracketed length, so a bracket right after it is
    // wrapped in a group; the 1 and the ] that follow need nothing.
    EXPECT_EQ(Appended("a\\\\", {'[', '1', ']'}, 0), "{[}1]");
    EXPECT_EQ(Appended("a\\\\", {'*'}, 0), "{*}");
    EXPECT_EQ(Appended("a\\\\*", {'['}, 0), "{[}");
    // Even with a length already present a new bracket is wrapped, but a star is not, since a star
    // can only come before the length.
    EXPECT_EQ(Appended("a\\\\[2pt]", {'['}, 1), "{[}");
    EXPECT_EQ(Appended("a\\\\[2pt]", {'*'}, 0), "*");
    // A bracket elsewhere is no line break's.
    EXPECT_EQ(Appended("a[2pt]", {'['}, 0), "[");
    EXPECT_EQ(Appended("\\\\x[2pt]", {'['}, 0), "[");
    EXPECT_EQ(Appended("a", {'[', '*'}, 0), "[*");
}

TEST_F(TexCharOutput, TextSymbolsWriteWhatPlainTextMarkupWrites) {
    for (unsigned char c : {'<', '>', '\\', '|'})
        EXPECT_EQ(Escaped(c, 0), ByteMarkup(c)) << c;
}

// Each call to Escaped writes into a new buffer, so the memory of a preceding control word can
// come only from the state shared by these steps. Their order matters: \alpha sets the mark, ^ and
// the silent 0x90 leave it at 1, and 'a' clears it, after which [ is plain again.
TEST_F(TexCharOutput, ControlWordMarkIsSetBySeparatorAndClearedOnEntry) {
    CTexWriterState state(&m_catalog.Get());
    EXPECT_EQ(Escaped(945, 1, &state), "\\alpha ");
    EXPECT_EQ(state.m_controlWordMark, 1);
    // After a control word, a "[" must not be read as an optional argument.
    EXPECT_EQ(Escaped('[', 0, &state), "\\lbrack ");
    EXPECT_EQ(state.m_controlWordMark, 1);
    // A character written by its code passes blanks over as a control word does.
    EXPECT_EQ(Escaped('^', 0, &state), "\\symbol{94}");
    EXPECT_EQ(state.m_controlWordMark, 1);
    // A character that writes nothing leaves the mark as it was.
    EXPECT_EQ(Escaped(0x90, 0, &state), "");
    EXPECT_EQ(state.m_controlWordMark, 1);
    EXPECT_EQ(Escaped('a', 0, &state), "a");
    EXPECT_EQ(state.m_controlWordMark, 0);
    EXPECT_EQ(Escaped('[', 0, &state), "[");
}

TEST_F(TexCharOutput, BracketInsideAnOptionalArgumentIsACommand) {
    CTexWriterState state(&m_catalog.Get());
    state.m_inOptionalArgument = 1;
    EXPECT_EQ(Escaped('[', 1, &state), "\\lbrack ");
}

TEST_F(TexCharOutput, PendingGroupsAreClosedWithoutSeparator) {
    CTexWriterState state(&m_catalog.Get());
    // The closing braces already end the control word, so the blank is left out and the mark is 0;
    // the 2 is the number of braces to write.
    EXPECT_EQ(Escaped(945, 1, &state, 2), "\\alpha}}");
    EXPECT_EQ(state.m_controlWordMark, 0);
    EXPECT_EQ(Escaped('e', 0, &state, 1), "e}");
    EXPECT_EQ(Escaped('<', 0, &state, 1), "\\TEXTsymbol{<}}");
}

// The last mark is the outermost and is written first: U+0301 U+0308 gives \"{\'{ with two groups
// open. \not takes no group, so U+0338 U+0302 with useNot leaves just one open, that of \hat. A
// skipped mark opens none.
TEST_F(TexCharOutput, NegationAndAccentsWriteFromTheLastMark) {
    const struct {
        std::u16string marks;
        int math;
        bool useNot;
        const char* written;
        int groups;
    } cases[] = {
        {u"\u0301", 0, false, "\\'{", 1},
        {u"\u0301", 1, false, "\\acute{", 1},
        {u"\u0301\u0308", 0, false, "\\\"{\\'{", 2},
        {u"\u0338", 1, true, "\\not", 0},
        {u"\u0338", 1, false, "\\NEG{", 1},
        {u"\u0338", 0, false, "\\NEG{", 1},
        {u"\u0323", 1, false, "", 0}, // no math accent: skipped
        {u"\u0323", 0, false, "\\d{", 1},
        // No text accent: a math accent is written as math writes it, which the scanner reads in text too; a
        // mark with neither form is skipped (a blank and a group would read back as a space and the bare base).
        {u"\u20D7", 0, false, "\\vec{", 1},
        {u"\u0340", 0, false, "", 0},
        {u"\u20D7", 1, false, "\\vec{", 1},
        {u"\uE0C0", 0, false, "\\'{", 1}, // the private acute
        {u"\uE0C9", 0, false, "\\t{", 1}, // the private tie
        {u"\u0338\u0302", 1, true, "\\hat{\\not", 1},
    };
    for (const auto& c : cases) {
        CByteBuffer buffer;
        int open = 0;
        const int written = TexWriteNegation(&m_catalog.Get(), buffer, c.marks.data(), static_cast<int>(c.marks.size()),
                                             c.math, open, c.useNot);
        EXPECT_EQ(Bytes(buffer), c.written) << c.written;
        EXPECT_EQ(written, static_cast<int>(buffer.GetLength()));
        EXPECT_EQ(open, c.groups) << c.written;
    }
}

TEST_F(TexCharOutput, AnEAcuteIsWrittenAsAnAccentAroundTheBase) {
    CByteBuffer buffer;
    int open = 0;
    const char16_t mark = 769;
    TexWriteNegation(&m_catalog.Get(), buffer, &mark, 1, 0, open, false);
    // The count of open groups passes from one writer to the other: the first leaves \'{ and 1,
    // the second writes e and that one closing brace.
    TexWriteEscapedChar(&m_catalog.Get(), buffer, 'e', 0, nullptr, open);
    EXPECT_EQ(Bytes(buffer), "\\'{e}");
}

TEST(IsMathAccentMark, TheMarksMathCanWrite) {
    for (unsigned mark : {768u, 772u, 774u, 776u, 778u, 780u, 824u, 8407u, 8411u, 8412u, 57536u, 57544u, 57546u})
        EXPECT_TRUE(IsMathAccentMark(mark)) << mark;
    // Apart from 803 these are direct neighbours of accepted codes, to catch a range that is too
    // wide. 803 and 57545 are the dot below and the tie, which are written as accents in text.
    for (unsigned mark : {767u, 773u, 777u, 779u, 781u, 803u, 8406u, 8408u, 57535u, 57545u, 57547u})
        EXPECT_FALSE(IsMathAccentMark(mark)) << mark;
}

// Every form here ends in one blank, which the answer counts: \langle and its blank make 8.
// GLYPH_NONE gives the dot that stands for no delimiter, and 57495 gives code 0 and not its own
// number.
TEST_F(TexCharOutput, DelimitersAndTheirBlank) {
    const struct {
        unsigned glyph;
        const char* written;
    } cases[] = {
        {GLYPH_LEFT_PAREN, "( "},
        {GLYPH_LEFT_BRACKET, "[ "},
        {GLYPH_LEFT_BRACE, "\\{ "},
        {GLYPH_LEFT_ANGLE, "\\langle "},
        {GLYPH_LEFT_FLOOR, "\\lfloor "},
        {GLYPH_LEFT_CEILING, "\\lceil "},
        {GLYPH_VERTICAL_BAR, "| "},
        {GLYPH_DOUBLE_BAR, "\\| "},
        {GLYPH_SLASH, "/ "},
        {GLYPH_BACKSLASH, "\\backslash "},
        {GLYPH_UP_DOWN_ARROW, "\\updownarrow "},
        {GLYPH_NONE, ". "},
        {GLYPH_DOUBLE_UP_DOWN_ARROW, "\\Updownarrow "},
        {GLYPH_UP_ARROW, "\\uparrow "},
        {GLYPH_DOUBLE_UP_ARROW, "\\Uparrow "},
        {GLYPH_DOWN_ARROW, "\\downarrow "},
        {GLYPH_DOUBLE_DOWN_ARROW, "\\Downarrow "},
        {GLYPH_RIGHT_CEILING, "\\rceil "},
        {GLYPH_RIGHT_FLOOR, "\\rfloor "},
        {GLYPH_RIGHT_ANGLE, "\\rangle "},
        {GLYPH_RIGHT_BRACE, "\\} "},
        {GLYPH_RIGHT_BRACKET, "] "},
        {GLYPH_RIGHT_PAREN, ") "},
        {57495, "\\U{0} "},
    };
    for (const auto& c : cases) {
        CByteBuffer buffer;
        EXPECT_EQ(TexWriteDelimiter(&m_catalog.Get(), buffer, c.glyph),
                  static_cast<int>(std::string(c.written).size()));
        EXPECT_EQ(Bytes(buffer), c.written) << c.glyph;
    }
}

TEST_F(TexCharOutput, NamedDelimitersReadBackAsTheirGlyphs) {
    for (unsigned glyph = GLYPH_LEFT_PAREN; glyph <= GLYPH_RIGHT_PAREN; ++glyph) {
        CByteBuffer buffer;
        TexWriteDelimiter(&m_catalog.Get(), buffer, glyph);
        const std::string text = Bytes(buffer);
        // Only control words have a name to look up, so ( and \{ are passed over. The size test
        // comes first so that text[1] exists.
        if (text.size() < 3 || text[0] != '\\' || text[1] == '{' || text[1] == '}' || text[1] == '|')
            continue;
        const std::string name = text.substr(1, text.size() - 2);
        EXPECT_EQ(DelimiterGlyphOfChar(KeywordLookup(&m_catalog.Get(), name.data(), static_cast<int>(name.size()))),
                  glyph)
            << name;
    }
}

TEST(DelimiterGlyphOfChar, CharactersAfterAFenceKeyword) {
    EXPECT_EQ(DelimiterGlyphOfChar('('), GLYPH_LEFT_PAREN);
    EXPECT_EQ(DelimiterGlyphOfChar('{'), GLYPH_LEFT_BRACE);
    EXPECT_EQ(DelimiterGlyphOfChar(0x2329), GLYPH_LEFT_ANGLE);
    EXPECT_EQ(DelimiterGlyphOfChar('<'), GLYPH_LEFT_ANGLE);
    EXPECT_EQ(DelimiterGlyphOfChar(0x232A), GLYPH_RIGHT_ANGLE);
    EXPECT_EQ(DelimiterGlyphOfChar(0x2016), GLYPH_DOUBLE_BAR);
    EXPECT_EQ(DelimiterGlyphOfChar(0x21D5), GLYPH_DOUBLE_UP_DOWN_ARROW);
    EXPECT_EQ(DelimiterGlyphOfChar('x'), 0u);
    EXPECT_EQ(DelimiterGlyphOfChar(0), 0u);
}

std::string UnescapeWith(const CResourceCatalog* keywords, const char* markup, int maximum = 200) {
    // The old content shows that the result replaces it, even where nothing is written, as for
    // empty or null markup.
    CCharString out("stale");
    TexUnescapeText(markup, keywords, out, maximum);
    return out.GetString();
}

class TexUnescape : public ::testing::Test {
protected:
    std::string Unescape(const char* markup, int maximum = 200) const {
        return UnescapeWith(&m_catalog.Get(), markup, maximum);
    }

    CBuiltKeywordCatalog m_catalog;
};

// Outside math the blank after a control word is kept as text, so x\backslash y has it before the
// y. In math \left( a \right) loses the blank after the parenthesis but keeps the one after the a,
// and \right\| comes out as two bars.
TEST_F(TexUnescape, TitlesFromMarkup) {
    const struct {
        const char* markup;
        const char* text;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"Escaped \\{ brace \\}", "Escaped { brace }"},
        {"100\\% \\$5 \\& more", "100% $5 & more"},
        {"Item \\#3", "Item 3"},                         // only blank, $, %, &, { and } come back
        {"A \\textbf{bold} word", "A  word"},            // unknown commands go with their arguments
        {"\\QTR{emph}{Stressed} text", "Stressed text"}, // a tagged run keeps its text
        {"See \\LINK{the site}{}{http://x}", "See the site"},
        {"a\\TEXTsymbol{<}b", "a<b"},
        {"\\TEXTsymbol{\\backslash}\\TEXTsymbol{\\vert}", "\\|"},
        {"x\\backslash y", "x\\ y"},
        {"\\section[Short]{Long title}", "Short"}, // an optional argument is the whole result
        {"Lead [a [nested] one] tail", " one"},    // text before a bracket or brace is dropped
        {"Before\\lbrack Inside]", " Inside"},
        {"$\\sin x$", "sinx"}, // operator names stay in math; leading blanks go
        {"\\sin x", " x"},     // outside math they are dropped
        {"$\\left( a \\right)$", "(a )"},
        {"$\\left\\{ a \\right\\|$", "{a ||"},
        {"$\\left\\langle a\\right\\rangle $", "<a>"},
        {"{x}y", "y"},
        {"a}b", "ab"},
        {"trailing\\", "trailing"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unescape(c.markup), c.text) << c.markup;
}

TEST_F(TexUnescape, StopsAtTheMaximum) {
    EXPECT_EQ(Unescape("abcdefghij\\% klmnop", 5), "abcde");
    // A maximum equal to the length cuts nothing, so no place is lost to a terminator.
    EXPECT_EQ(Unescape("abc", 3), "abc");
    EXPECT_EQ(Unescape("abc", 0), "");
}

TEST(TexUnescapeWithoutCatalogue, EveryControlWordIsDropped) {
    // Without names \TEXTsymbol goes together with its argument, but \{ is a control symbol and
    // still gives its brace.
    EXPECT_EQ(UnescapeWith(nullptr, "a\\TEXTsymbol{<}b\\{"), "ab{");
    EXPECT_EQ(UnescapeWith(nullptr, nullptr), "");
}

} // namespace
