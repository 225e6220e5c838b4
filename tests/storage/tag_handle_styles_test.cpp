/*
 * Checks tag handles made from a name, from an alias and from another tag as template. SetUp
 * writes a small style file and loads it anew for each test, so the expected values can be read
 * from its text. Handles keep a pointer to the fixture's table and reach tag data through it, so a
 * write through one handle can be checked through another.
 */
#include "style_fixture.h"

#include "document/objects/tag_handle.h"

#include <gtest/gtest.h>

// Tag handles over the document's style table.
class TagHandleStyles : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        WriteStyle("handles.cst", "[Body Text]\nKind=Paragraph\n"
                                  "[section]\nKind=Heading\nListName=Section\nLevel=1\nClassFlags=SplitAtStart\n"
                                  "[appendix]\nKind=Heading\nAlias=section\n"
                                  "[itemize]\nKind=List\nLeftIndent=25\n"
                                  "[description]\nKind=Description\n");
        ASSERT_TRUE(Load(StylePath("handles.cst")));
    }
};

TEST_F(TagHandleStyles, ClassesNamesAndPropertiesComeFromTheTable) {
    const CTagHandle section("section*", m_table.get());
    // The star belongs to the handle: the id is that of plain "section", the tag defined in the
    // file.
    EXPECT_TRUE(section.IsStarred());
    EXPECT_EQ(section.GetId(), static_cast<uint32_t>(Tag("section")));
    EXPECT_TRUE(section.IsClass4());
    EXPECT_EQ(section.GetProperty5604(), 1);
    EXPECT_TRUE(section.TestProperty5613(512));
    CCharString name;
    section.GetName(name, false);
    EXPECT_EQ(name, "section*");
    // With true the name is the ListName value, "Section", and the star is gone.
    section.GetName(name, true);
    EXPECT_EQ(name, "Section");
    EXPECT_TRUE(CTagHandle("itemize", m_table.get()).IsBodyClass());
    EXPECT_EQ(CTagHandle("description", m_table.get()).GetKeywordId(), 63137u);
    EXPECT_TRUE(CTagHandle("itemize", m_table.get()).HasCompatibleClass(CTagHandle("description", m_table.get())));
    EXPECT_TRUE(CTagHandle("Body Text", m_table.get()).IsClass3Special());
    // An unknown name becomes an empty tag.
    const CTagHandle fresh("brandnew", m_table.get());
    EXPECT_NE(fresh.GetId(), 0u);
    EXPECT_EQ(fresh.GetTagClass(), 0);
}

TEST_F(TagHandleStyles, AnAliasRedirectsAndADerivedTagTakesItsTemplatesProperties) {
    const CTagHandle appendix("appendix", m_table.get());
    const CTagHandle resolved(appendix, true);
    EXPECT_EQ(resolved.GetId(), static_cast<uint32_t>(Tag("section")));

    // The new tag has no section in the file, so the 25 read below comes from itemize's
    // LeftIndent=25, while class 9 comes from the argument.
    const CTagHandle derived(CTagHandle("itemize", m_table.get()), "itemize_level", "Level", 9);
    EXPECT_EQ(derived.GetTagClass(), 9);
    int32_t indent = 0;
    ASSERT_TRUE(derived.GetPropertyValue(5591, indent));
    EXPECT_EQ(indent, 25);
    CTagHandle copy(derived);
    copy.SetProperty(5591, 30, 0);
    ASSERT_TRUE(CTagHandle("itemize", m_table.get()).GetPropertyValue(5591, indent));
    EXPECT_EQ(indent, 25); // the template keeps its own
}
