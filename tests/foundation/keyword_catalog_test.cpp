/*
 * Checks the built keyword catalogue, which ties ids to names and class values, both directly and
 * through the free lookup functions that take a catalogue pointer. Ids below FIRST_KEYWORD stand
 * for characters and those up to LAST_KEYWORD for keywords, so the loops need these two constants
 * to be the lowest and highest keyword ids. A name has to lead back to its id, be readable by the
 * scanner once written, and carry a class that fits its use. With a null catalogue no name is
 * found and character classes come from fixed ranges alone.
 */
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_catalog.h"
#include "support/built_keyword_catalog.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr unsigned FIRST_KEYWORD = KEYWORD_FRAC;
constexpr unsigned LAST_KEYWORD = KEYWORD_INPUT;

bool IsLetters(const std::string& name) {
    for (char c : name) {
        // The cast is needed because isalpha is undefined for negative values, which a plain char
        // above 127 can have.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    }
    return !name.empty();
}

bool IsReserved(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return name.rfind("reserved", 0) == 0;
}

class KeywordCatalog : public ::testing::Test {
protected:
    // The pointer leads into m_catalog, so it is valid only while the fixture lives, which is one
    // test.
    const CResourceCatalog* Keywords() const { return &m_catalog.Get(); }
    std::string NameOf(unsigned id) const {
        CCharString name;
        KeywordIdToString(Keywords(), id, name);
        return name.GetString();
    }

    CBuiltKeywordCatalog m_catalog;
};

TEST_F(KeywordCatalog, IsBuiltAndLoaded) {
    ASSERT_TRUE(m_catalog.Get().IsLoaded());
}

TEST_F(KeywordCatalog, EveryKeywordIdHasAName) {
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id)
        EXPECT_FALSE(NameOf(id).empty()) << id;
}

TEST_F(KeywordCatalog, NamesAndIdsMapBothWaysWithoutAClash) {
    int entries = 0;
    for (unsigned key = 1; key < CResourceCatalog::EMPTY_KEY; ++key) {
        CCharString name;
        if (m_catalog.Get().NameFromKey(key, name) == 0)
            continue;
        ++entries;
        // A name given to two keys would lead back to only one of them.
        EXPECT_EQ(m_catalog.Get().KeyFromNameStr(name), key) << name;
    }
    // Unnamed keys are skipped above, so an almost empty catalogue would pass the loop; this lower
    // bound catches it.
    EXPECT_GT(entries, 259 + 200);
}

TEST_F(KeywordCatalog, WrittenKeywordNamesCanBeReadBack) {
    // Writers emit "\" and the name; the scanner reads a control word as letters, and TexWriteChar keeps 29 of them.
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id) {
        const std::string name = NameOf(id);
        // The second exempt name begins with a quotation mark, as the plot block test below shows,
        // so it cannot consist of letters alone.
        if (IsReserved(name) || id == KEYWORD_LUMETRA)
            continue;
        EXPECT_TRUE(IsLetters(name)) << id << " " << name;
        EXPECT_LE(name.size(), 29u) << id;
    }
}

TEST_F(KeywordCatalog, CharacterNamesAreControlWordsOrTheCharacterItself) {
    for (unsigned code = 1; code < FIRST_KEYWORD; ++code) {
        const std::string name = NameOf(code);
        // Three kinds of name pass without a check: an empty one, and a single letter under
        // whatever code. A single sign must be its own code, as "+" is for 43.
        if (name.size() > 1) {
            EXPECT_TRUE(IsLetters(name)) << code << " " << name;
        } else if (name.size() == 1 && !std::isalpha(static_cast<unsigned char>(name[0]))) {
            EXPECT_EQ(static_cast<unsigned char>(name[0]), code) << code;
        }
    }
}

TEST_F(KeywordCatalog, KeywordClassesMakeTheScannerReturnKeywords) {
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id) {
        const unsigned char value = m_catalog.Get().ValueFromKey(id);
        // One unbroken run of ids plus a single id must have class 0. An id added inside the run
        // falls under that rule too.
        const bool spaceOrPicture = (id >= KEYWORD_THINSPACE && id <= KEYWORD_CLEARPAGE) || id == KEYWORD_PICTURE;
        if (spaceOrPicture)
            EXPECT_EQ(value, 0) << id;
        else
            EXPECT_TRUE(value == 1 || value == 7 || value == 8 || value == 9 || value == 11 || value == 12) << id;
    }
    // Big operators and function names are class 1.
    for (unsigned id : {63021u, 63046u, 63065u, 63192u, 63211u, 63229u, 63230u, 63232u})
        EXPECT_EQ(m_catalog.Get().ValueFromKey(id), 1) << id;
}

TEST_F(KeywordCatalog, FixedNamesOfTheMarkup) {
    // The spelling is fixed down to the case of each letter, as in "TEXTsymbol" beside "symbol".
    const struct {
        unsigned id;
        const char* name;
    } cases[] = {
        {KEYWORD_SYMBOL, "symbol"},
        {KEYWORD_TEXTSYMBOL, "TEXTsymbol"},
        {KEYWORD_MATRIX, "MATRIX"},
        {KEYWORD_CELL, "CELL"},
        {KEYWORD_HR, "HR"},
        {KEYWORD_VR, "VR"},
        {KEYWORD_U, "U"},
        {KEYWORD_PARA, "PARA"},
        {KEYWORD_QTR, "QTR"},
        {KEYWORD_QIT, "QIT"},
        {KEYWORD_QLS, "QLS"},
        {KEYWORD_FRAME, "FRAME"},
        {KEYWORD_SPECIAL, "special"},
        {KEYWORD_NEG, "NEG"},
        {KEYWORD_FUNC, "func"},
        {KEYWORD_LIMFUNC, "limfunc"},
        {KEYWORD_CITE, "cite"},
        {KEYWORD_LABEL, "label"},
        {KEYWORD_PAGEREF, "pageref"},
        {KEYWORD_REF, "ref"},
        {KEYWORD_GLOSSARY, "glossary"},
        {KEYWORD_NOCITE, "nocite"},
        {KEYWORD_LIM, "lim"},
        {KEYWORD_RIGHT, "right"},
        {KEYWORD_LEFT, "left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.id), c.name) << c.id;
}

TEST_F(KeywordCatalog, LengthsThatReadersRelyOn) {
    // The row rules are looked up by their first five letters, the lead-in levels by three.
    EXPECT_EQ(NameOf(KEYWORD_HLINE).size(), 5u);
    EXPECT_EQ(NameOf(KEYWORD_CLINE).size(), 5u);
    // The loop relies on KEYWORD_QIT being the lowest and KEYWORD_QLS the highest of these ids; in
    // the other order it would check nothing.
    for (unsigned id = KEYWORD_QIT; id <= KEYWORD_QLS; ++id)
        EXPECT_EQ(NameOf(id).size(), 3u) << id;
    // The field paragraph command is a backslash and four letters.
    EXPECT_EQ(NameOf(KEYWORD_PARA).size(), 4u);
}

TEST_F(KeywordCatalog, PlotBlockWordsMatchTheBlockThatFramesWrite) {
    const std::string block = "{language \"Lumetra\";type \"MAPLEPLOT\";";
    const size_t k1 = block.find(NameOf(KEYWORD_LANGUAGE));
    ASSERT_NE(k1, std::string::npos);
    const size_t k2 = block.find(NameOf(KEYWORD_LUMETRA), k1);
    // With "language" found at 1, the second name must start at 1 + 8 + 1 = 10, which is the
    // opening quotation mark. That mark is therefore part of the stored name.
    ASSERT_EQ(k2, k1 + NameOf(KEYWORD_LANGUAGE).size() + 1);
    EXPECT_NE(block.find(NameOf(KEYWORD_TYPE), k2), std::string::npos);
    EXPECT_EQ(KeywordLookup(Keywords(), "MAPLEPLOT", 9), 63257u);
}

TEST_F(KeywordCatalog, KeywordTextToIdGivesIdAndClass) {
    int charClass = -1;
    // For a character the id is its Unicode code: 8804 is 0x2264, the less-or-equal sign, and 945
    // is the Greek alpha.
    EXPECT_EQ(KeywordTextToId(Keywords(), "leq", 3, charClass), 8804u);
    EXPECT_EQ(charClass, CHAR_CLASS_RELATION);
    // An id from 8192 to 12287 whose class is 0 counts as ideographic.
    EXPECT_EQ(KeywordTextToId(Keywords(), "infty", 5, charClass), 8734u);
    // GetCharClass gives class 0 for this same code, 0x221E, in the table further down, so the two
    // functions treat a stored 0 differently.
    EXPECT_EQ(charClass, CHAR_CLASS_IDEOGRAPHIC);
    EXPECT_EQ(KeywordTextToId(Keywords(), "alpha", 5, charClass), 945u);
    EXPECT_EQ(charClass, CHAR_CLASS_WORD);
    charClass = 99;
    EXPECT_EQ(KeywordTextToId(Keywords(), "nosuchcommand", 13, charClass), 0u);
    // A failed lookup leaves the class argument as it was, so callers must test the returned id
    // first.
    EXPECT_EQ(charClass, 99);
    EXPECT_EQ(KeywordLookup(Keywords(), "frac", 4), 63000u);
    // Only whole names match; the beginning of "frac" finds nothing.
    EXPECT_EQ(KeywordLookup(Keywords(), "fra", 3), 0u);
}

TEST_F(KeywordCatalog, KeywordIdToTextCutsToTheBuffer) {
    char buffer[5];
    // Five bytes hold four letters and the terminating zero, and the result counts the letters
    // only.
    EXPECT_EQ(KeywordIdToText(Keywords(), KEYWORD_TEXTSYMBOL, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "TEXT");
    EXPECT_EQ(KeywordIdToText(Keywords(), 65000, buffer, sizeof buffer), 0);
    // An unknown id empties the buffer, so the "TEXT" of the previous call does not linger.
    EXPECT_STREQ(buffer, "");
}

TEST_F(KeywordCatalog, CharClassesFromTheCatalogueAndTheFallbackRanges) {
    // A record takes precedence over the ranges: 0x221E lies in the ideographic range from 0x2000
    // but has class 0, and 0x3000 has 15 here yet 13 without a catalogue. 0x33FF and 0x3400 sit on
    // either side of a range's end.
    const struct {
        unsigned c;
        int charClass;
        int mathClass;
    } cases[] = {
        {'a', 0, 0},    {'+', 2, 2},     {'=', 3, 3},     {'(', 4, 4},     {')', 5, 5},
        {',', 6, 6},    {' ', 15, 0},    {0x00A0, 15, 0}, {0x0301, 10, 0}, {0x2211, 13, 8},
        {0x2264, 3, 3}, {0x221E, 0, 0},  {0x4E00, 13, 8}, {0xFF01, 13, 8}, {0xE000, 0, 0},
        {0xD7A4, 0, 0}, {0x33FF, 13, 8}, {0x3400, 0, 0},  {57545, 10, 0},  {0x3000, 15, 0},
    };
    for (const auto& c : cases) {
        int mathClass = -1;
        int charClass = -1;
        // The math class comes before the character class; both are plain ints, so swapped
        // arguments would still compile.
        GetCharClass(Keywords(), c.c, mathClass, charClass);
        EXPECT_EQ(charClass, c.charClass) << std::hex << c.c;
        EXPECT_EQ(mathClass, c.mathClass) << std::hex << c.c;
    }
    EXPECT_TRUE(IsCharOfClass10(Keywords(), 0x0308));
    EXPECT_FALSE(IsCharOfClass10(Keywords(), 'e'));
}

TEST_F(KeywordCatalog, RememberedCharClassesAgreeWithTheRecordsForEveryCode) {
    // The second round asks for each code again, so an answer remembered from the first is held
    // against the record as well.
    for (int round = 0; round < 2; ++round) {
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            char name[2];
            unsigned char value = 0;
            // A code without a name must give -1, which keeps it apart from a named code whose
            // value is 0. The two-byte buffer suffices because only the presence of a name
            // matters.
            const int expected = m_catalog.Get().NameFromKeyBuf(c, name, sizeof name, &value) > 0 ? value : -1;
            ASSERT_EQ(m_catalog.Get().NamedValueFromKey(c), expected) << std::hex << c;
        }
    }
}

TEST(KeywordCatalogNotLoaded, LookupsFindNothingAndClassesComeFromTheRanges) {
    CCharString name("old");
    EXPECT_EQ(KeywordIdToString(nullptr, KEYWORD_FRAC, name), 0);
    EXPECT_TRUE(name.IsEmpty());
    char buffer[8] = "x";
    EXPECT_EQ(KeywordIdToText(nullptr, KEYWORD_FRAC, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    int charClass = 7;
    EXPECT_EQ(KeywordTextToId(nullptr, "frac", 4, charClass), 0u);
    EXPECT_EQ(KeywordLookup(nullptr, "frac", 4), 0u);

    // These are the first and last codes of eight ranges, the first two of which adjoin at 0x2FFF
    // and 0x3000.
    const unsigned ideographic[] = {0x2000, 0x2FFF, 0x3000, 0x33FF, 0x4E00, 0x9FFF, 0xAC00, 0xD7A3,
                                    0xD800, 0xDFFF, 0xF900, 0xFAFF, 0xFE30, 0xFE6F, 0xFF00, 0xFFEF};
    for (unsigned c : ideographic) {
        int mathClass = 0;
        GetCharClass(nullptr, c, mathClass, charClass);
        EXPECT_EQ(charClass, 13) << std::hex << c;
        EXPECT_EQ(mathClass, 8);
    }
    // Six codes just outside the ranges, then two that owe their classes, 2 for the plus sign and
    // 10 for 0x0301, to the catalogue alone.
    for (unsigned c : {0x1FFFu, 0x3400u, 0xD7A4u, 0xFE2Fu, 0xFE70u, 0xFFF0u, unsigned('+'), 0x0301u}) {
        int mathClass = 5;
        GetCharClass(nullptr, c, mathClass, charClass);
        EXPECT_EQ(charClass, 0) << std::hex << c;
        EXPECT_EQ(mathClass, 0);
    }
    EXPECT_FALSE(IsCharOfClass10(nullptr, 0x0301));
}

TEST(MathClassOfCharClass, MapsTheMathClassesAndIdeographs) {
    // The index is the character class: 1 to 6 map to themselves, 13 maps to 8 and the rest to 0.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0};
    for (int charClass = 0; charClass <= 16; ++charClass)
        EXPECT_EQ(MathClassOfCharClass(charClass), expected[charClass]) << charClass;
}

} // namespace
