/*
 * Checks that a tag handle answers questions about its name, class and properties from the style
 * table it was built on, so a later change in the table shows through an existing handle.
 * CClassedStyleTable serves as that table: tests fill its map through Define or directly, and its
 * overrides read the map or record what they are given. A star at the end of a name belongs to the
 * handle, not to the tag. The last test covers CCaretNotes, which holds two separate notes that
 * are cleared together.
 */
#include "document/objects/tag_handle.h"
#include "foundation/keyword_ids.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A style table whose tags have classes (property 5631), alternate names (5634) and one designated tag, and that
// records the definitions it is given.
class CClassedStyleTable : public CTestStyleTable {
public:
    // An existing name keeps its tag and only has its class overwritten, so tests that need
    // separate tags must use different names.
    uint16_t Define(const char* name, int tagClass) {
        const uint16_t id = FindOrAddTag(name);
        m_values[{id, PROP_KIND}] = tagClass;
        return id;
    }
    // A tag without a class answers 0, which belongs to none of the class groups tested below.
    int GetTagDefinition(uint16_t tag) override {
        const auto found = m_values.find({tag, PROP_KIND});
        return found != m_values.end() ? found->second : 0;
    }
    // Keeps only the latest definition, joined with bars so that a test can compare all arguments
    // at once, and then passes the call on to the base class.
    bool AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                          bool apply) override {
        m_definition = std::string(name) + "|" + text + "|" + std::to_string(value) + "|" + templateName +
                       (apply ? "|applied" : "");
        return CTestStyleTable::AddTagDefinition(name, text, value, templateName, apply);
    }
    bool IsDesignatedTag(uint16_t tag) override { return tag == m_designated; }

    std::string m_definition;
    uint16_t m_designated = 0;
};

class TagHandleTest : public ::testing::Test {
protected:
    CClassedStyleTable m_styles;
};

TEST(TagClassTests, GroupClassNumbers) {
    // The range runs one past the body classes at the top and includes 0 at the bottom, so both
    // outer edges of the groups are checked.
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(IsTagClassBody(c), c >= 5 && c <= 9) << c;
        EXPECT_EQ(IsTagClass3or4(c), c == 3 || c == 4) << c;
        EXPECT_EQ(IsTagClass4(c), c == 4) << c;
        EXPECT_EQ(IsTagClass1or2(c), c == 1 || c == 2) << c;
    }
}

TEST_F(TagHandleTest, TrailingStarMakesAStarredHandleOnThePlainName) {
    const CTagHandle plain("section", &m_styles);
    const CTagHandle starred("section*", &m_styles);
    EXPECT_FALSE(plain.IsStarred());
    EXPECT_TRUE(starred.IsStarred());
    EXPECT_EQ(starred.GetId(), plain.GetId());
    // Equality looks at the tag and ignores the star.
    EXPECT_TRUE(starred == plain);

    const CTagHandle onlyStar("*", &m_styles);
    EXPECT_TRUE(onlyStar.IsStarred());
    // Taking the star off leaves an empty name, and the handle gets whatever id the table has for
    // that.
    EXPECT_EQ(onlyStar.GetId(), m_styles.FindTagByName(""));
}

TEST_F(TagHandleTest, NameOfAStarredHandleCarriesTheStarWhenItFits) {
    const CTagHandle starred("abc*", &m_styles);
    CCharString name;
    starred.GetName(name, false);
    EXPECT_STREQ(name.GetString(), "abc*");

    // The full name needs five bytes with its terminator. In four bytes the star is dropped and 3
    // is returned; with five it fits and 4 is returned.
    char exact[4];
    EXPECT_EQ(starred.GetNameInto(exact, sizeof exact, false), 3);
    EXPECT_STREQ(exact, "abc");
    char room[5];
    EXPECT_EQ(starred.GetNameInto(room, sizeof room, false), 4);
    EXPECT_STREQ(room, "abc*");
    // A last argument of true leaves the star out even when there is room for it.
    EXPECT_EQ(starred.GetNameInto(room, sizeof room, true), 3);
    EXPECT_STREQ(room, "abc");
}

TEST_F(TagHandleTest, KeywordThatIntroducesTheTagFollowsItsClass) {
    const struct {
        int tagClass;
        int32_t flags; // style property 5613, -1 for none
        unsigned keyword;
    } cases[] = {
        {5, -1, KEYWORD_QLC},   {7, -1, KEYWORD_QLC},   {8, -1, KEYWORD_QDT}, {9, -1, KEYWORD_QLD},
        {9, 0x7F, KEYWORD_QLD}, {9, 0x80, KEYWORD_QLS}, {1, -1, KEYWORD_QLE}, {4, 0x80, KEYWORD_QLE},
    };
    // The flag 0x80 changes the keyword for class 9 but not for class 4, and 0x7F, with every
    // lower bit set, changes nothing.
    for (const auto& c : cases) {
        // Class and flags are both part of the name, as in tag9_128, so flags stored for one case
        // cannot carry over to the next.
        const uint16_t id =
            m_styles.Define(("tag" + std::to_string(c.tagClass) + "_" + std::to_string(c.flags)).c_str(), c.tagClass);
        if (c.flags >= 0)
            m_styles.m_values[{id, PROP_CLASS_FLAGS}] = c.flags;
        EXPECT_EQ(CTagHandle(id, &m_styles).GetKeywordId(), c.keyword) << c.tagClass << " " << c.flags;
    }
}

TEST_F(TagHandleTest, ClassQueriesGoThroughTheStyleTable) {
    const CTagHandle item(m_styles.Define("item", 4), &m_styles);
    const CTagHandle other(m_styles.Define("other", 4), &m_styles);
    const CTagHandle body(m_styles.Define("body", 6), &m_styles);
    const CTagHandle theorem(m_styles.Define("theorem", 9), &m_styles);
    const CTagHandle heading(m_styles.Define("heading", 3), &m_styles);

    EXPECT_TRUE(item.IsClass4());
    EXPECT_TRUE(theorem.IsClass9());
    EXPECT_TRUE(body.IsBodyClass());
    EXPECT_TRUE(item.HasCompatibleClass(other));
    // Classes 6 and 9 differ but are both body classes, which is enough; class 4 and class 6 share
    // no group.
    EXPECT_TRUE(body.HasCompatibleClass(theorem));
    EXPECT_FALSE(item.HasCompatibleClass(body));

    EXPECT_FALSE(heading.IsClass3Special());
    // The handle already exists when its tag is designated, and the answer still changes, so
    // nothing about it was kept from construction.
    m_styles.m_designated = static_cast<uint16_t>(heading.GetId());
    EXPECT_TRUE(heading.IsClass3Special());

    // Without a value of the class flags every test answers no.
    EXPECT_FALSE(item.TestProperty5613(0xFF));
    EXPECT_EQ(item.GetProperty5613LowBits(), 0);
    EXPECT_FALSE(item.TestClassBit5613(4));
    // In binary this is 1011. The low bits give 3, and the bit worth 8 is not part of that number.
    m_styles.m_values[{static_cast<uint16_t>(item.GetId()), PROP_CLASS_FLAGS}] = 0x0B;
    EXPECT_EQ(item.GetProperty5613LowBits(), 3);
    EXPECT_TRUE(item.TestClassBit5613(4));
    EXPECT_FALSE(item.TestClassBit5613(6));
    EXPECT_FALSE(item.TestClassBit5613(3));

    EXPECT_EQ(item.GetProperty5604(), 0);
    m_styles.m_values[{static_cast<uint16_t>(item.GetId()), PROP_LIST_LABEL}] = 77;
    // The value is stored for the body tag as well, yet it reads as 0 there: the class decides
    // whether the property counts.
    m_styles.m_values[{static_cast<uint16_t>(body.GetId()), PROP_LIST_LABEL}] = 78;
    EXPECT_EQ(item.GetProperty5604(), 77);
    EXPECT_EQ(body.GetProperty5604(), 0);
}

TEST_F(TagHandleTest, PropertiesAreReadAndSetThroughTheStyleTable) {
    CTagHandle tag("para", &m_styles);
    tag.SetProperty(5000, 12, 0);
    int32_t value = 0;
    EXPECT_TRUE(tag.GetPropertyValue(5000, value));
    EXPECT_EQ(value, 12);
    const int properties[] = {5000, 5001};
    int32_t values[2] = {};
    bool found[2] = {};
    // The result is the number of properties found, here 1 of 2, and the found array tells which
    // ones they are.
    EXPECT_EQ(tag.GetPropertyValues(2, properties, values, found), 1);
    EXPECT_TRUE(found[0]);
    EXPECT_FALSE(found[1]);
    EXPECT_EQ(values[0], 12);
}

TEST_F(TagHandleTest, ResolvingCopyNamesTheAlternateTagWithoutStar) {
    const CTagHandle source("chapter*", &m_styles);
    // The alternate name is looked up when the resolving copy is made, so it may be set after the
    // source handle was built.
    m_styles.m_strings[{static_cast<uint16_t>(source.GetId()), PROP_FOURTH_NAME}] = "appendix";
    const CTagHandle plainCopy(source, false);
    EXPECT_EQ(plainCopy.GetId(), source.GetId());
    EXPECT_TRUE(plainCopy.IsStarred());
    const CTagHandle resolved(source, true);
    EXPECT_EQ(resolved.GetId(), m_styles.FindTagByName("appendix"));
    EXPECT_FALSE(resolved.IsStarred());
}

TEST_F(TagHandleTest, TemplateConstructionRecordsAndAppliesTheNewDefinition) {
    const CTagHandle base("list", &m_styles);
    const CTagHandle derived(base, "mylist*", "text", 5);
    // The definition is recorded under the name without its star, and the name of the base handle
    // is passed as the template.
    EXPECT_EQ(m_styles.m_definition, "mylist|text|5|list|applied");
    EXPECT_TRUE(derived.IsStarred());
    EXPECT_EQ(derived.GetId(), m_styles.FindTagByName("mylist"));
}

TEST(CaretNotesTest, EachNoteIsKeptUntilCleared) {
    CCaretNotes notes;
    uint16_t value = 0;
    DevicePoint a;
    DevicePoint b;
    EXPECT_FALSE(notes.GetFirst(value, a, b));
    EXPECT_TRUE(notes.NoteFirst(7, {1, 2}, {3, 4}));
    // A note already held wins: the second attempt is refused and the values of the first stay.
    EXPECT_FALSE(notes.NoteFirst(8, {5, 6}, {7, 8}));
    ASSERT_TRUE(notes.GetFirst(value, a, b));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(a, (DevicePoint{1, 2}));
    EXPECT_EQ(b, (DevicePoint{3, 4}));
    // Setting the first note does not fill the second.
    EXPECT_FALSE(notes.GetSecond(value, a, b));
    EXPECT_TRUE(notes.NoteSecond(9, {0, 0}, {1, 1}));
    notes.Clear();
    EXPECT_FALSE(notes.GetFirst(value, a, b));
    EXPECT_FALSE(notes.GetSecond(value, a, b));
}

} // namespace
