/*
 * Checks the reading of one tag's text into key and value pairs, the lookup of keys in the result,
 * and the escaping that lets a value stand between quotes. A text goes in through Parse, and the
 * results come out of the same list through GetPairs, Get and Has, so the queries speak of the
 * latest Parse. The escaping test joins both halves: what EscapeAttributeValue writes, Parse must
 * give back unchanged.
 */
#include "document/objects/attribute_list.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs from the head of the list, as Parse leaves them.
Pairs ParsePairs(const char* text) {
    CAttributeList list;
    // Parse is expected to answer 0 even for the texts that break off, so a fault shows only in
    // the pairs that are missing.
    EXPECT_EQ(list.Parse(CCharString(text)), 0);
    Pairs pairs;
    for (const CAttributePair& pair : list.GetPairs())
        pairs.emplace_back(pair.key.GetString(), pair.value.GetString());
    return pairs;
}

TEST(CAttributeList, GivesThePairsOfTheTextLastFirst) {
    struct Case {
        const char* text;
        Pairs pairs;
    };
    const Case cases[] = {
        {R"(<INPUT TYPE="checkbox" NAME="agree" VALUE="yes" CHECKED>)",
         {{"CHECKED", ""}, {"VALUE", "yes"}, {"NAME", "agree"}, {"TYPE", "checkbox"}}},
        {R"(<INPUT TYPE="text" NAME="n" VALUE="" SIZE=12 GRADE MATH>)",
         {{"MATH", ""}, {"GRADE", ""}, {"SIZE", "12"}, {"VALUE", ""}, {"NAME", "n"}, {"TYPE", "text"}}},
        {"<input name=plain value=a\"b>", {{"value", "a"}, {"name", "plain"}}},
        {"  <INPUT\n\tNAME = \"spaced out\" >", {{"NAME", "spaced out"}}},
        {"<INPUT>", {}},
        {"", {}},
        {"INPUT NAME=\"x\">", {}},
        // A text that breaks off keeps the settings before the fault.
        {R"(<INPUT NAME="kept" VALUE="open)", {{"NAME", "kept"}}},
        {R"(<INPUT NAME="kept" VALUE=>)", {{"NAME", "kept"}}},
        {R"(<INPUT NAME="kept" ! VALUE="lost">)", {{"NAME", "kept"}}},
        {R"(<INPUT CHECKED)", {{"CHECKED", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePairs(c.text), c.pairs) << c.text;
}

TEST(CAttributeList, FindsKeysIgnoringCase) {
    CAttributeList list;
    list.Parse(CCharString(R"(<INPUT NAME="first" name="second" Checked>)"));
    // The two names differ only in case and the later one answers, which fits the last-first order
    // of the pairs.
    EXPECT_STREQ(list.Get("name").GetString(), "second");
    EXPECT_TRUE(list.Has("CHECKED"));
    EXPECT_FALSE(list.Has("VALUE"));
    // A missing key gives an empty string, as a key without a value does, so only Has tells the
    // two apart.
    EXPECT_TRUE(list.Get("VALUE").IsEmpty());
    // A second Parse drops the pairs of the first instead of adding to them.
    list.Parse(CCharString("<INPUT>"));
    EXPECT_FALSE(list.Has("NAME"));
}

TEST(CAttributeList, EscapedValuesReadBackAsTheyWere) {
    const char* values[] = {R"(say "hi")", "a > b < c", "&amp; stays", R"(\frac{1}{2} 50%)", "", "plain"};
    for (const char* value : values) {
        const CCharString escaped = EscapeAttributeValue(CCharString(value));
        // A raw quote would end the value early on reading, so none of these seven characters may
        // be left.
        EXPECT_EQ(escaped.FindOneOf("\"<>{}\\%"), -1) << value;
        CAttributeList list;
        list.Parse("<INPUT VALUE=\"" + escaped + "\">");
        EXPECT_STREQ(list.Get("VALUE").GetString(), value);
    }
}

TEST(CAttributeList, NamesItsTokens) {
    EXPECT_STREQ(CAttributeList::GetTokenName(1), "Tag");
    EXPECT_STREQ(CAttributeList::GetTokenName(10), "nullstring");
    EXPECT_STREQ(CAttributeList::GetTokenName(-2), "%error");
    EXPECT_STREQ(CAttributeList::GetTokenName(4), "SSLexTokenNotFound");
}

} // namespace
