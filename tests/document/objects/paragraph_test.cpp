#include "document/objects/paragraph.h"
#include "foundation/string_ids.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tags of the classes the stack rules tell apart, with an owner whose message service takes the refusals.
class ParagraphTags : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_owner.m_messages = &Messages();
        m_module.SetString(MSG_SPECIAL_TAG_IN_ENVIRONMENT, "special in environment");
        m_module.SetString(MSG_ENVIRONMENT_OF_SPECIAL_TAG, "environment of special");
    }

    CTagHandle Tag(const char* name, int tagClass, int32_t flags = 0, int32_t listLabel = 0) {
        const uint16_t id = m_styles.FindOrAddTag(name);
        m_styles.m_values[{id, PROP_KIND}] = tagClass;
        if (flags)
            m_styles.m_values[{id, PROP_CLASS_FLAGS}] = flags;
        if (listLabel)
            m_styles.m_values[{id, PROP_LIST_LABEL}] = listLabel;
        return CTagHandle(id, &m_styles);
    }
    static std::string Stack(const CParagraph& paragraph) {
        std::string names;
        for (int i = 0; i < paragraph.GetEnvironmentTagCount(); ++i) {
            CCharString name;
            paragraph.GetEnvironmentTag(i)->GetName(name, false);
            names += std::string(name.GetString()) + " ";
        }
        return names;
    }
    CTestStyleTable m_styles;
    CRecordingOwner m_owner;
};

} // namespace

TEST_F(ParagraphTags, OrdinaryEnvironmentsStackOnTopAndClassFiveGoesToTheBottom) {
    CParagraph paragraph(2, 1);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag(name, 6)));
    ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag("Outer", 5)));
    EXPECT_EQ(Stack(paragraph), "Outer A B C ");
    // The outermost class-5 entry is replaced; the full stack takes nothing more.
    ASSERT_TRUE(paragraph.PushEnvironmentTag(Tag("Other", 5)));
    EXPECT_EQ(Stack(paragraph), "Other A B C ");
    EXPECT_FALSE(paragraph.PushEnvironmentTag(Tag("D", 6)));

    CParagraph full(2, 2);
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(full.PushEnvironmentTag(Tag(name, 6)));
    EXPECT_FALSE(full.PushEnvironmentTag(Tag("Outer", 5)));
    // A class-5 tag with bit 4 of its flags starts the stack anew.
    EXPECT_TRUE(full.PushEnvironmentTag(Tag("Fresh", 5, 4)));
    EXPECT_EQ(Stack(full), "Fresh ");

    EXPECT_TRUE(full.PopEnvironmentTag());
    EXPECT_FALSE(full.PopEnvironmentTag());
    EXPECT_EQ(full.GetEnvironmentTag(0), nullptr);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ParagraphTags, SpecialTagsAndEnvironmentsExcludeEachOther) {
    CParagraph special(2, 1, &m_owner);
    ASSERT_TRUE(special.SetTag(Tag("Special", 4)));
    EXPECT_TRUE(special.TagIsSpecial());
    EXPECT_FALSE(special.PushEnvironmentTag(Tag("List", 6)));
    EXPECT_EQ(special.GetEnvironmentTagCount(), 0);

    CParagraph listed(2, 2, &m_owner);
    ASSERT_TRUE(listed.PushEnvironmentTag(Tag("List", 6)));
    EXPECT_FALSE(listed.SetTag(Tag("Special", 4)));
    EXPECT_EQ(listed.GetTag(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"environment of special", "special in environment"}));
}

TEST_F(ParagraphTags, TheOwnerHearsWhenTheListLabelPropertyComesChangesAndGoes) {
    CRecordingOwner owner;
    CParagraph paragraph(2, 1, &owner);
    ASSERT_TRUE(paragraph.SetTag(Tag("Body", 1)));
    EXPECT_FALSE(paragraph.SetTag(Tag("Body", 1)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Enum", 4, 0, 3)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Itemize", 4, 0, 5)));
    ASSERT_TRUE(paragraph.SetTag(Tag("Body", 1)));
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 3}, {2, 5}};
    EXPECT_EQ(owner.m_notices, expected);
    EXPECT_TRUE(paragraph.IsReadOnly());
}

TEST_F(ParagraphTags, CompareTagsTellsHowFarTheStacksAgree) {
    CParagraph a(2, 1);
    CParagraph b(2, 2);
    a.SetTag(Tag("Body", 1));
    b.SetTag(Tag("Body", 1));
    EXPECT_EQ(a.CompareTags(b, 0), 5);
    a.PushEnvironmentTag(Tag("List", 6));
    b.PushEnvironmentTag(Tag("List", 6));
    EXPECT_EQ(a.CompareTags(b, 0), 7);
    a.PushEnvironmentTag(Tag("Sub", 6));
    EXPECT_EQ(a.CompareTags(b, 0), 3);
    // Mode 3 leaves the other's innermost entry out.
    EXPECT_EQ(b.CompareTags(a, 0), 1);
    EXPECT_EQ(b.CompareTags(a, 3), 3);
    b.SetTag(Tag("Other", 1));
    EXPECT_EQ(a.CompareTags(b, 0), 2);
    CParagraph c(2, 3);
    c.SetTag(Tag("Body", 1));
    c.PushEnvironmentTag(Tag("Enum", 6));
    EXPECT_EQ(a.CompareTags(c, 0), 1);
    EXPECT_EQ(b.CompareTags(CParagraph(2, 4), 0), 2);
}

TEST(Paragraph, ModificationHoldsAndCountersFollowTheirCalls) {
    CParagraph paragraph(1000, 1000);
    EXPECT_EQ(paragraph.GetKind(), 1000);
    EXPECT_TRUE(paragraph.IsEmpty(false, nullptr));
    EXPECT_EQ(paragraph.GetBodyLength(), 0);
    const CTimeValue before = CTimeValue::Now();
    paragraph.SetModified(true);
    EXPECT_TRUE(paragraph.IsModified());
    EXPECT_TRUE(paragraph.IsModifiedSince(before));
    EXPECT_FALSE(paragraph.HasPositions());
    paragraph.Hold();
    EXPECT_TRUE(paragraph.HasPositions());
    paragraph.Release();
    paragraph.Release();
    EXPECT_FALSE(paragraph.HasPositions());
    paragraph.IncrementCounter();
    paragraph.IncrementCounter();
    paragraph.DecrementCounter();
    EXPECT_EQ(paragraph.GetGraphicsCount(), 1);
    EXPECT_EQ(paragraph.NotifyOwner(1, 1, COwnerNotice("k")), 0);
}
