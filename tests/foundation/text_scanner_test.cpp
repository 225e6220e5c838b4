/*
 * Checks how the scanner cuts TeX markup into tokens and how the helpers for groups and blanks
 * find their ends. The table-driven scanner cases go through ScanWith, which sets up a scanner,
 * reads until TOKEN_END and lets Describe turn each token into a short string, so that a row can
 * list the tokens it expects. A token must be marked consumed before NextToken moves past it, and
 * the literal and line flags sit in that same token. The GroupEnd and Blanks tests work mainly on
 * character arrays and offsets, without a scanner.
 */
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// How a case sets up its scanner.
struct Setup {
    int mathState = CTextScanner::MATH_NONE;
    // Lets letters and digits gather into one word; without it each comes as its own character, as
    // x and 2 in x^2 do.
    bool multiItem = true;
    // Turns off joining: each blank is its own space, and -- stays two hyphens.
    bool literal = false;
    // Makes a line end a TOKEN_END, which stops ScanWith after the first line.
    bool lineFlag = false;
};

// The braces fill Setup in field order, so moving a field there could change what these sets mean
// without a compile error.
constexpr Setup TEXT{};
constexpr Setup MATH{CTextScanner::MATH_INLINE};
constexpr Setup SINGLE{CTextScanner::MATH_NONE, false};
constexpr Setup LITERAL{CTextScanner::MATH_NONE, true, true};
constexpr Setup LINES{CTextScanner::MATH_NONE, true, false, true};

std::string Hex(unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unit);
    return text;
}

// One token as text: "word:ab", "space:9", "char:0065+0301/0" (units, then the class), "keyword:63159",
// "unknown:\foo", "comment:...", or the markup of the kinds without payload.
std::string Describe(const CTextToken& token) {
    const std::string text(token.m_text, token.m_textLength);
    switch (token.m_kind) {
    case TOKEN_GROUP_OPEN:
        return "{";
    case TOKEN_GROUP_CLOSE:
        return "}";
    case TOKEN_MATH_SHIFT:
        return "$";
    case TOKEN_DISPLAY_SHIFT:
        return "$$";
    case TOKEN_ALIGN_TAB:
        return "&" + Hex(token.m_units[0]);
    case TOKEN_SUPERSCRIPT:
        return "^";
    case TOKEN_SUBSCRIPT:
        return "_";
    case TOKEN_SPACE:
        return "space:" + std::to_string(token.m_spaceType);
    case TOKEN_COMMENT:
        return "comment:" + text;
    case TOKEN_CHAR: {
        std::string units = Hex(token.m_units[0]);
        // The base is unit 0 and its marks follow, so m_markCount is one less than the units in
        // use: x with one acute gives 0078+0301.
        for (int i = 1; i <= token.m_markCount; ++i)
            units += "+" + Hex(token.m_units[i]);
        return "char:" + units + "/" + std::to_string(token.m_class);
    }
    case TOKEN_WORD:
        return "word:" + text;
    case TOKEN_LINE_BREAK:
        return "\\\\";
    case TOKEN_UNKNOWN_COMMAND:
        return "unknown:" + text;
    case TOKEN_KEYWORD:
        return "keyword:" + std::to_string(token.m_commandId) + (text.empty() ? "" : ":" + text);
    case TOKEN_END:
        return "end";
    default:
        return "kind " + std::to_string(token.m_kind);
    }
}

void Configure(CTextScanner& scanner, const Setup& setup) {
    scanner.SetMathState(setup.mathState);
    scanner.SetMultiItem(setup.multiItem);
    // These two flags live in the token, so they are set before the first NextToken and have to
    // survive the later ones.
    scanner.Token().m_literal = setup.literal;
    scanner.Token().m_lineFlag = setup.lineFlag;
}

// Every token up to the end, each taken as it is read.
std::vector<std::string> ScanWith(const CResourceCatalog* keywords, const std::string& markup,
                                  const Setup& setup = TEXT) {
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, keywords);
    Configure(scanner, setup);
    std::vector<std::string> tokens;
    while (scanner.NextToken() != TOKEN_END && tokens.size() < 1000) {
        tokens.push_back(Describe(scanner.Token()));
        // NextToken answers an unconsumed token again, so without this the loop would collect the
        // first token until the cap of 1000.
        scanner.Token().m_consumed = 1;
    }
    return tokens;
}

using Tokens = std::vector<std::string>;

struct ScanCase {
    const char* markup;
    Setup setup;
    Tokens tokens;
};

class TextScanner : public ::testing::Test {
protected:
    // Written with :: because testing::Test has a member of its own named Setup, which would hide
    // the struct inside this class.
    std::vector<std::string> Scan(const std::string& markup, const ::Setup& setup = TEXT) const {
        return ScanWith(&m_catalog.Get(), markup, setup);
    }
    void Expect(const std::vector<ScanCase>& cases) {
        for (const auto& c : cases)
            EXPECT_EQ(Scan(c.markup, c.setup), c.tokens) << "markup: " << c.markup;
    }

    CBuiltKeywordCatalog m_catalog;
};

// A run of blanks is one space, and so is a line end between words, but a line end with nothing
// after it gives no token, unlike trailing blanks. In LINES the scan stops at the line end, so b
// is not reached.
TEST_F(TextScanner, WordsSpacesAndScripts) {
    Expect({
        {"ab12 cd", TEXT, {"word:ab12", "space:0", "word:cd"}},
        {"x^2", TEXT, {"word:x", "^", "word:2"}},
        {"x^2", SINGLE, {"char:0078/0", "^", "char:0032/0"}},
        {"a_b&c", TEXT, {"word:a", "_", "word:b", "&0026", "word:c"}},
        {"a \t b", TEXT, {"word:a", "space:0", "word:b"}},
        {"a \t b", LITERAL, {"word:a", "space:0", "space:0", "space:0", "word:b"}},
        {"a b", MATH, {"word:a", "word:b"}},
        {"a  ", TEXT, {"word:a", "space:0"}},
        {"a\r\n", TEXT, {"word:a"}},
        {"a\r\nb", TEXT, {"word:a", "space:0", "word:b"}},
        {"a\r\nb", LINES, {"word:a"}},
        {"a~b", TEXT, {"word:a", "space:2", "word:b"}},
        {"", TEXT, {}},
    });
}

TEST_F(TextScanner, LongWordsContinueAsTheNextToken) {
    const std::string letters(300, 'q');
    // A word token holds at most 254 bytes; the other 46 of the 300 come as a word of their own,
    // with nothing between.
    EXPECT_EQ(Scan(letters), (Tokens{"word:" + letters.substr(0, 254), "word:" + letters.substr(0, 46)}));
}

// An empty pair of braces is one token, a space of type 9; with a blank inside it is a real group.
// Within inline math $$ is read as two single shifts, not as a display shift.
TEST_F(TextScanner, GroupsAndMathShifts) {
    Expect({
        {"{}", TEXT, {"space:9"}},
        {"{ }", TEXT, {"{", "space:0", "}"}},
        {"$$", MATH, {"$", "$"}},
        {"$x$", TEXT, {"$", "word:x", "$"}},
    });
}

TEST_F(TextScanner, ShiftsChangeTheMathState) {
    const std::string markup = "$$ $";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    const struct {
        int kind;
        int state;
    } steps[] = {{TOKEN_DISPLAY_SHIFT, CTextScanner::MATH_DISPLAY}, {TOKEN_MATH_SHIFT, CTextScanner::MATH_NONE}};
    // In display math the blank is passed over and a single $ closes it, bringing the state back
    // to MATH_NONE.
    for (const auto& step : steps) {
        EXPECT_EQ(scanner.NextToken(), step.kind);
        EXPECT_EQ(scanner.GetMathState(), step.state);
        scanner.Token().m_consumed = 1;
    }
}

// The longest run wins, so --- is one em dash and not an en dash with a hyphen. In math hyphens
// and apostrophes stay apart, but two backquotes still join. Literal reading also leaves -- alone.
TEST_F(TextScanner, DashesQuotesAndInvertedMarks) {
    Expect({
        {"a--b", TEXT, {"word:a", "char:2013/13", "word:b"}},
        {"a---b", TEXT, {"word:a", "char:2014/13", "word:b"}},
        {"--", MATH, {"char:002D/2", "char:002D/2"}},
        {"--", LITERAL, {"char:002D/2", "char:002D/2"}},
        {"''", TEXT, {"char:201D/13"}},
        {"''", MATH, {"char:0027/13", "char:0027/13"}},
        {"``", MATH, {"char:201C/13"}},
        {"`", TEXT, {"char:0060/13"}},
        {"!`?`", TEXT, {"char:00A1/13", "char:00BF/13"}},
        {"!?", TEXT, {"char:0021/13", "char:003F/13"}},
    });
}

TEST_F(TextScanner, CommentsKeepTheirFirstBytesAndSwallowBlankLines) {
    const std::string body(300, 'c');
    EXPECT_EQ(Scan("%" + body + "\r\n\r\n\nab"), (Tokens{"comment:" + body.substr(0, 254), "word:ab"}));
    EXPECT_EQ(Scan("% note"), (Tokens{"comment: note"}));
    // The blanks that start the next line go with the comment, as in TeX.
    EXPECT_EQ(Scan("a % note\n \t b"), (Tokens{"word:a", "space:0", "comment: note", "word:b"}));
}

// After a control symbol a blank still counts, as in \# x, whereas a control word swallows it. A
// backslash with nothing after it gives no token.
TEST_F(TextScanner, ControlSymbols) {
    Expect({
        {"\\ ", TEXT, {"space:1"}},
        {"\\!\\,\\-\\/\\;\\>\\@",
         TEXT,
         {"space:8", "space:5", "space:12", "space:7", "space:6", "space:14", "space:42"}},
        {"\\\\", TEXT, {"\\\\"}},
        // A backslash before a line end or a tab is a control space; CR LF goes with it whole.
        {"\\\r\nx\\\nx\\\tx", TEXT, {"space:1", "word:x", "space:1", "word:x", "space:1", "word:x"}},
        {"\\{\\}\\|", TEXT, {"char:007B/4", "char:007D/5", "char:2016/13"}},
        {"\\# x", TEXT, {"char:0023/13", "space:0", "word:x"}},
        {"ab\\", TEXT, {"word:ab"}},
    });
}

TEST_F(TextScanner, OneLetterControlWords) {
    Expect({
        {"\\L\\O\\P\\S", TEXT, {"char:0141/0", "char:00D8/0", "char:00B6/13", "char:00A7/13"}},
        {"\\i \\j \\l \\o", TEXT, {"char:0131/0", "char:E042/0", "char:0142/0", "char:00F8/0"}},
        // Any other one-letter name is a command like a longer one.
        {"\\x y", TEXT, {"unknown:\\x", "word:y"}},
        {"\\R* ", TEXT, {"unknown:\\R*"}},
        {"\\c{c}\\v s", TEXT, {"char:00E7/0", "char:0161/0"}},
        {"\\d{a}", TEXT, {"char:0061+0323/0"}},
        {"\\t{o}", TEXT, {"char:006F+E0C9/0"}},
    });
}

TEST_F(TextScanner, ControlWordsByCatalogueClass) {
    Expect({
        {"\\alpha", TEXT, {"char:03B1/0"}},
        {"\\leq", MATH, {"char:2264/3"}},
        {"\\thinspace x", TEXT, {"keyword:63093", "word:x"}},
        {"\\arccos", MATH, {"keyword:63192:arccos"}},
        {"\\root", MATH, {"keyword:63118"}},
        {"\\emspace", TEXT, {"char:2003/15"}},
        {"\\hat x", MATH, {"char:0078+0302/0"}},
        {"\\acute e", MATH, {"char:00E9/0"}},
    });
}

// A star belongs to a name that the catalogue lacks; after a known one it is a character of its
// own.
TEST_F(TextScanner, UnknownCommandsKeepAStarAndLoseTheirTail) {
    const std::string longName(150, 'z');
    Expect({
        {"\\foo* x", TEXT, {"unknown:\\foo*", "word:x"}},
        {"\\alpha*", TEXT, {"char:03B1/0", "char:002A/2"}},
        {"\\foo2", TEXT, {"unknown:\\foo", "word:2"}},
    });
    // The command keeps 100 bytes with its backslash: of 150 letters 99 remain, and no room is
    // left for the star, which comes as a character. With 98 letters the star is the hundredth
    // byte.
    EXPECT_EQ(Scan("\\" + longName + "*"), (Tokens{"unknown:\\" + longName.substr(0, 99), "char:002A/2"}));
    EXPECT_EQ(Scan("\\" + longName.substr(0, 98) + "*"), (Tokens{"unknown:\\" + longName.substr(0, 98) + "*"}));
}

// Each command reads digits by its own rule: \CHARCODE takes C notation, so 0351 is octal, 3*64 +
// 5*8 + 1 = 233, while \U is hexadecimal without a prefix. \char keeps the low 16 bits, 65601 -
// 65536 = 65. A missing number gives a question mark. The blank after \char233 goes with the
// number, but one after a closing brace stays.
TEST_F(TextScanner, CharactersByCode) {
    Expect({
        {"\\char233 x", TEXT, {"char:00E9/0", "word:x"}},
        {"\\char", TEXT, {"char:003F/0"}},
        {"\\char65601", TEXT, {"char:0041/0"}},
        {"\\symbol{19}", TEXT, {"char:00AB/13"}},
        {"\\symbol{ 65}x", TEXT, {"char:0041/13", "word:x"}},
        {"\\symbol{}", TEXT, {"char:003F/13"}},
        {"\\CHARCODE{233}", TEXT, {"char:00E9/0"}},
        {"\\CHARCODE{0x4e00} x", TEXT, {"char:4E00/13", "space:0", "word:x"}},
        {"\\CHARCODE{0351}", TEXT, {"char:00E9/0"}},
        {"\\CHARCODE[x]{233}", TEXT, {"char:00E9/0"}},
        {"\\U{e9}", TEXT, {"char:00E9/0"}},
        {"\\U[x]{E9}", TEXT, {"char:00E9/0"}},
        {"\\U{2003}", TEXT, {"space:3"}},
        {"\\U{}", TEXT, {"char:003F/5"}},
        {"\\U", TEXT, {"char:003F/5"}},
    });
}

// An accent inside the argument reaches past the closing brace for its base, so \TEXTsymbol{\'}e
// is one é. With no argument at all nothing comes out.
TEST_F(TextScanner, TextSymbols) {
    Expect({
        {"\\TEXTsymbol{<}", TEXT, {"char:003C/3"}},
        {"\\TEXTsymbol{\\backslash}x", TEXT, {"char:005C/13", "word:x"}},
        {"\\TEXTsymbol{\\{}", TEXT, {"char:007B/4"}},
        {"\\TEXTsymbol{\\'}e", TEXT, {"char:00E9/0"}},
        {"\\TEXTsymbol", TEXT, {}},
    });
}

// The scanner looks into the group for an input tag, in upper or lower case, to choose between the
// keyword and an unknown command.
TEST_F(TextScanner, FormFieldIsAnInputFieldWhenItHoldsOne) {
    Expect({
        {"\\FORMFIELD{<input>}", TEXT, {"keyword:63258", "{", "char:003C/3", "word:input", "char:003E/3", "}"}},
        {"\\FORMFIELD{<SELECT>}", TEXT, {"unknown:\\FORMFIELD", "{", "char:003C/3", "word:SELECT", "char:003E/3", "}"}},
    });
    const std::string markup = "\\FORMFIELD{<INPUT>}";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    ASSERT_EQ(scanner.NextToken(), TOKEN_KEYWORD);
    // Right behind \FORMFIELD, 1 + 9 bytes, so looking ahead has not consumed the group.
    EXPECT_EQ(scanner.GetPosition(), 10u);
}

// An accent and its base become one code where the scanner has one; a second acute on é has none
// and stays as a mark, 00E9+0301. Nested braces are peeled off, and a group that is not closed
// still gives its letter.
TEST_F(TextScanner, AccentsTakeOneCharacter) {
    Expect({
        {"\\'e", TEXT, {"char:00E9/0"}},
        {"\\'{e}x", TEXT, {"char:00E9/0", "word:x"}},
        {"\\'{{e}}", TEXT, {"char:00E9/0"}},
        {"\\'x", TEXT, {"char:0078+0301/0"}},
        {"\\'{\\'e}", TEXT, {"char:00E9+0301/0"}},
        {"\\\"a", TEXT, {"char:00E4/0"}},
        {"\\'{e", TEXT, {"char:00E9/0"}},
    });
}

TEST_F(TextScanner, AnAccentWithoutOneCharacterIsAnAccentOverAGroup) {
    // The position expected is just past the accent command, so the argument is scanned again as
    // ordinary markup. For \c that includes the blank that ends the name, hence 3; after \' a
    // blank is not skipped.
    const struct {
        const char* markup;
        uint32_t position;
    } cases[] = {{"\\'{}", 2},
                 {"\\'{ab}", 2},
                 {"\\' e", 2},
                 {"\\'\\root", 2},
                 {"\\c $x$", 3},
                 // A brace that closes an enclosing group is no argument, nor what follows it.
                 {"\\c }{,", 3},
                 {"\\'}x", 2},
                 // The markup ends before any character.
                 {"\\'", 2},
                 {"\\'{\x03}", 2}};
    for (const auto& c : cases) {
        const std::string markup = c.markup;
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
        ASSERT_EQ(scanner.NextToken(), TOKEN_KEYWORD) << c.markup;
        EXPECT_EQ(scanner.Token().m_commandId, KEYWORD_NEG) << c.markup;
        EXPECT_EQ(scanner.GetPosition(), c.position) << c.markup;
        // Trying the argument may meet a $ or read single characters; neither may leave a trace in
        // the scanner's state.
        EXPECT_EQ(scanner.GetMathState(), CTextScanner::MATH_NONE) << c.markup;
        EXPECT_TRUE(scanner.IsMultiItem()) << c.markup;
        const char16_t mark = markup[1] == 'c' ? 0x0327 : 0x0301;
        EXPECT_EQ(scanner.Token().m_units[0], mark) << c.markup;
    }
}

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST_F(TextScanner, AnAccentBeyondTheMostMarksIsRefused) {
    // x takes no precomposed form, so forty accents leave forty marks.
    const std::string forty = Repeat("\\'", 40) + "x";
    const std::string fortyMarks = "char:0078" + Repeat("+0301", 40) + "/0";
    EXPECT_EQ(Scan(forty), (Tokens{fortyMarks}));
    // One accent more than fits is answered as a keyword, and the forty behind it still make one
    // character.
    EXPECT_EQ(Scan("\\'" + forty), (Tokens{"keyword:63159", fortyMarks}));
}

TEST_F(TextScanner, DeepNestingIsBounded) {
    const std::vector<std::string> markups = {
        Repeat("\\'", 2000) + "x",
        Repeat("\\TEXTsymbol{", 2000) + "x" + Repeat("}", 2000),
        "\\'" + Repeat("{", 100000) + "e" + Repeat("}", 100000),
        Repeat("\\'\\TEXTsymbol{", 1000) + "e",
    };
    for (const auto& markup : markups) {
        const Tokens tokens = Scan(markup);
        EXPECT_FALSE(tokens.empty());
    }
    // Braces alone do not use up the limit on nesting: under 100000 of them the e still gets its
    // accent.
    EXPECT_EQ(Scan(markups[2]), (Tokens{"char:00E9/0"}));
}

// High bytes are read by the code page, so 0x80 is the euro sign, U+20AC. Codes that are passed
// over still end a word, which is why b and c come apart.
TEST_F(TextScanner, CodePageCharacters) {
    Expect({
        {"\xE9t\xE9", TEXT, {"char:00E9/0", "word:t", "char:00E9/0"}},
        {"\x80", TEXT, {"char:20AC/0"}},
        // Bytes the code page leaves undefined, and codes, that give C1 control codes or zero are passed over.
        {"a\x8F\x81 b\\U{8f}\\symbol{144}\\TEXTsymbol{\x8D}c", TEXT, {"word:a", "space:0", "word:b", "word:c"}},
        {"(+)", TEXT, {"char:0028/4", "char:002B/2", "char:0029/5"}},
    });
}

TEST_F(TextScanner, LineFlagEndsEachLine) {
    // Joined as std::string pieces because a single literal would end at the zero byte. That byte
    // gives no token.
    const std::string markup = std::string("ab \r\n") + '\0' + "cd\r\nef";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    scanner.Token().m_lineFlag = 1;
    // The blank before CR LF is still a space, and the line end itself is the end token. The last
    // end is that of the whole markup; its kind is the same.
    const char* expected[] = {"word:ab", "space:0", "end", "word:cd", "end", "word:ef", "end"};
    for (const char* token : expected) {
        scanner.NextToken();
        EXPECT_EQ(Describe(scanner.Token()), token);
        scanner.Token().m_consumed = 1;
    }
}

TEST_F(TextScanner, AnUntakenTokenIsAnsweredAgain) {
    const std::string markup = "ab cd";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    EXPECT_EQ(scanner.NextToken(), TOKEN_WORD);
    EXPECT_EQ(scanner.NextToken(), TOKEN_WORD);
    EXPECT_EQ(scanner.GetPosition(), 2u);
    scanner.Token().m_consumed = 1;
    EXPECT_EQ(scanner.NextToken(), TOKEN_SPACE);
}

TEST_F(TextScanner, TheEndIsScannedAnew) {
    const std::string markup = "ab";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    scanner.SetPosition(10);
    EXPECT_EQ(scanner.GetPosition(), 2u);
    EXPECT_EQ(scanner.NextToken(), TOKEN_END);
    EXPECT_EQ(scanner.NextToken(), TOKEN_END);
    scanner.SetPosition(1);
    // No m_consumed was set: an end is not held like other tokens, so a new position takes effect
    // at once.
    EXPECT_EQ(scanner.NextToken(), TOKEN_WORD);
    EXPECT_EQ(Describe(scanner.Token()), "word:b");
}

TEST_F(TextScanner, CopiesHaveTheirOwnToken) {
    const std::string markup = "ab cd";
    CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), nullptr, &m_catalog.Get());
    scanner.NextToken();
    CTextScanner copy(scanner);
    EXPECT_NE(&copy.Token(), &scanner.Token());
    EXPECT_EQ(Describe(copy.Token()), "word:ab");
    copy.Token().m_consumed = 1;
    // The copy moves on by itself; the original keeps its word until the assignment brings both
    // position and token over.
    copy.NextToken();
    EXPECT_EQ(Describe(scanner.Token()), "word:ab");
    scanner = copy;
    EXPECT_EQ(scanner.GetPosition(), 3u);
    EXPECT_EQ(Describe(scanner.Token()), "space:0");
}

// Every prefix of markup full of commands cut short scans to its end within the markup.
TEST_F(TextScanner, EveryPrefixEnds) {
    const std::string markup = "\\CHARCODE[x]{0x4e00}\\U[x]{e9}\\symbol{19}\\TEXTsymbol{\\backslash}\\FORMFIELD{<INPUT "
                               "a>}\\'{\\\"e}\\foo*%c\r\n$$x^{2}$$\\char65 --- `` ?` \\\\";
    for (size_t n = 0; n <= markup.size(); ++n) {
        // The prefix gets its own storage, so that its end is the end of a string and not the
        // middle of the longer markup.
        const std::string prefix = markup.substr(0, n);
        CTextScanner scanner(prefix.data(), static_cast<uint32_t>(prefix.size()), nullptr, &m_catalog.Get());
        int tokens = 0;
        while (scanner.NextToken() != TOKEN_END && tokens < 1000) {
            EXPECT_LE(scanner.GetPosition(), prefix.size());
            scanner.Token().m_consumed = 1;
            ++tokens;
        }
        EXPECT_LT(tokens, 1000) << prefix;
    }
}

// Here only \alpha needs the catalogue; the accent and \L are read without it. The blank after
// \alpha goes with the unknown command.
TEST(TextScannerWithoutCatalogue, UnknownNamesAndFixedReadings) {
    EXPECT_EQ(ScanWith(nullptr, "\\alpha \\'e \\L"),
              (Tokens{"unknown:\\alpha", "char:00E9/0", "space:0", "char:0141/0"}));
}

TEST(SymbolCodeToChar, GuillemetsAndInvertedMarks) {
    EXPECT_EQ(SymbolCodeToChar(19), 0x00AB);
    EXPECT_EQ(SymbolCodeToChar(20), 0x00BB);
    EXPECT_EQ(SymbolCodeToChar(189), 0x00A1);
    EXPECT_EQ(SymbolCodeToChar(190), 0x00BF);
    EXPECT_EQ(SymbolCodeToChar(65), 65);
}

constexpr int NOT_CLOSED = -1;

uint32_t LengthOf(const char* text) {
    return static_cast<uint32_t>(std::strlen(text));
}

} // namespace

// Where the group that opens at the start ends under each reader's rules: past its closer, or NOT_CLOSED. Every
// reader of groups and arguments walks with one of these rule sets.
TEST(GroupEnd, EachRuleSetEndsAGroupWhereItsReadersDo) {
    const CBuiltKeywordCatalog catalog;
    // Each rule set adds to the one before: escapes, then comments, then content counted in bytes
    // by commands such as \RAWTEX. In {\RAWTEX{2}{}}}}x the reader takes }} at 12 as the two bytes
    // of content, then the closers at 14 and 15, so the end is 16; the others close at the first
    // unmatched brace, 13, and give 14.
    const struct {
        const char* markup;
        int raw, escaped, commented, reader;
    } rows[] = {
        {"{a}b", 3, 3, 3, 3},
        {"{}", 2, 2, 2, 2},
        {"{a[b}c", 5, 5, 5, 5},   // brackets are text in a brace group
        {"[a{]}b]c", 7, 7, 7, 7}, // braces nest in a bracket group
        {"[a[b]c]d", 7, 7, 7, 7}, // and so do brackets
        {"[{]}]", 5, 5, 5, 5},    // a closer of another pair than the innermost is text
        {"{a\\}b}c", 4, 6, 6, 6}, // an escaped brace closes nothing
        {"{a\\%}b}", 5, 5, 5, 5}, // an escaped percent starts no comment
        {"{a%}\n}b", 4, 4, 6, 6}, // a "}" in a comment closes nothing
        {"{a%}\r}b", 4, 4, 6, 6}, // a comment ends at a carriage return
        {"{a%}", 4, 4, NOT_CLOSED, NOT_CLOSED},
        {"{a\\", NOT_CLOSED, NOT_CLOSED, NOT_CLOSED, NOT_CLOSED},
        {"{\\RAWTEX{2}{}}}}x", 14, 14, 14, 16},          // counted content goes as its count gives
        {"{\\VERBATIM{1}{%}}x", 17, 17, NOT_CLOSED, 17}, // its bytes hold no comment
        {"{\\RAWTEX{{1}}{x}}", 17, 17, 17, 17},          // a count group holding a brace counts nothing
        {"{\\RAWTEX{5}{ab}}", 16, 16, 16, NOT_CLOSED},   // content short of its count takes the rest
        {"{\\RAWTEXT{1}{}}}", 15, 15, 15, 15},           // another command's groups are no counted content
    };
    const unsigned ruleSets[] = {RAW_TEXT, ESCAPED_TEXT, COMMENTED_TEXT, READER_TEXT};
    for (const auto& row : rows) {
        const uint32_t length = LengthOf(row.markup);
        const int expected[] = {row.raw, row.escaped, row.commented, row.reader};
        for (int i = 0; i < 4; ++i) {
            bool closed = false;
            const uint32_t end =
                GroupEnd(row.markup, length, 0, PairsInGroup(row.markup[0]), ruleSets[i], closed, &catalog.Get());
            EXPECT_EQ(closed ? static_cast<int>(end) : NOT_CLOSED, expected[i]) << row.markup << " rules " << i;
            if (!closed) {
                EXPECT_EQ(end, length) << row.markup << " rules " << i;
            }
        }
        // The named readers keep to their rule sets.
        bool closed = false;
        const uint32_t end = MarkupGroupEnd(row.markup, length, 0, &catalog.Get(), closed);
        EXPECT_EQ(closed ? static_cast<int>(end) : NOT_CLOSED, row.reader) << row.markup;
        const char* p = row.markup;
        // Moves p past the group, or to the end of the text if it is not closed, by the rules with
        // comments but without counted content.
        FindBracedGroup(p, static_cast<int>(length), nullptr);
        EXPECT_EQ(p - row.markup, row.commented == NOT_CLOSED ? length : row.commented) << row.markup;
        uint32_t position = 0;
        CCharString content;
        EXPECT_EQ(
            TakeClosedGroupAfter(row.markup, length, position, Blanks::NONE, row.markup[0], &catalog.Get(), content),
            row.reader != NOT_CLOSED)
            << row.markup;
    }
}

// The braces stand at 2, escaped, at 4, inside the comment, and at 6. With each rule taken away
// the search stops one brace earlier: 6, 4, 2.
TEST(GroupEnd, FindsMarkupOutsideText) {
    const char text[] = "a\\{%{\n{b";
    const uint32_t length = LengthOf(text);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", COMMENTED_TEXT), 6u);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", ESCAPED_TEXT), 4u);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", RAW_TEXT), 2u);
    EXPECT_EQ(FindMarkup(text, length, 7, "{", RAW_TEXT), length) << "none after the position";
    EXPECT_EQ(SkipText(text, length, 1, ESCAPED_TEXT), 3u);
    EXPECT_EQ(SkipText(text, length, 3, COMMENTED_TEXT), 5u) << "the comment's line end is markup";
}

TEST(GroupEnd, GroupAfterBlanksTakesOnlyItsOwnBlanks) {
    const char text[] = " \t{x}";
    MarkupGroup group;
    EXPECT_FALSE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACE, '{', READER_TEXT, group));
    ASSERT_TRUE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACING, '{', READER_TEXT, group));
    EXPECT_EQ(group.open, 2u);
    EXPECT_EQ(group.end, 5u);
    EXPECT_EQ(group.Content(text), "x");
    EXPECT_FALSE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACING, '[', READER_TEXT, group));

    // A group never closed takes the rest of the text, with no content.
    const char open[] = "{ab";
    CTextScanner scanner(open, LengthOf(open), nullptr, nullptr);
    CCharString content("old");
    // True even though the group is never closed, where TakeClosedGroupAfter answers false; the
    // old content is cleared.
    EXPECT_TRUE(TakeScannerGroup(scanner, Blanks::NONE, content));
    EXPECT_EQ(content, "");
    EXPECT_EQ(scanner.GetPosition(), LengthOf(open));
}

// Each class of blanks, over the bytes where the classes differ.
TEST(Blanks, EachClassHoldsItsBytes) {
    const Blanks classes[] = {Blanks::NONE,    Blanks::SPACE,   Blanks::SPACING,
                              Blanks::C_SPACE, Blanks::CONTROL, Blanks::CONTROL_IN_LINE};
    // Column i of member belongs to classes[i], so both must change together. From NONE to CONTROL
    // each class adds to the one before; CONTROL_IN_LINE is CONTROL without the two line ends.
    // 0xA0 is negative where char is signed and must still not count as a control byte.
    const struct {
        char c;
        const char* member; // per class, "1" when the byte is a blank of it
    } rows[] = {
        {' ', "011111"},  {'\t', "001111"},   {'\n', "001110"},   {'\r', "001110"},
        {'\v', "000111"}, {'\f', "000111"},   {'\x01', "000011"}, {'\0', "000011"},
        {'a', "000000"},  {'\x7f', "000000"}, {'\xa0', "000000"},
    };
    for (const auto& row : rows) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(IsBlank(row.c, classes[i]), row.member[i] == '1') << static_cast<int>(row.c) << " class " << i;
    }
    const char text[] = "\\ab \t\r";
    EXPECT_EQ(BlanksBefore(text, 6, Blanks::CONTROL_IN_LINE), 6u) << "a line end is no blank of the class";
    EXPECT_EQ(BlanksBefore(text, 5, Blanks::CONTROL_IN_LINE), 3u);
    EXPECT_EQ(BlanksBefore(text, 5, Blanks::SPACE), 5u);
    EXPECT_EQ(SkipBlanks(text, 6, 3, Blanks::SPACING), 6u);
    EXPECT_EQ(SkipBlanks(text, 6, 3, Blanks::SPACE), 4u);
}

// With no backslash directly before the letters the answer is nameEnd itself. \a1 with 3 fails on
// the digit, and a lone backslash has no letters, while \ab with 2 looks at \a alone and gives 0.
TEST(Blanks, ControlWordStartFindsTheBackslashBeforeLetters) {
    const struct {
        const char* text;
        uint32_t nameEnd;
        uint32_t start;
    } rows[] = {
        {"x\\ab", 4, 1}, {"\\ab", 3, 0}, {"ab", 2, 2}, {"\\", 1, 1}, {"\\a1", 3, 3}, {"\\ab", 2, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ControlWordStart(row.text, row.nameEnd), row.start) << row.text << " " << row.nameEnd;
}
