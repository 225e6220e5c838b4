/*
 * Checks the label that GetListLabelText gives for the last record's paragraph at a chosen nesting
 * level. A test sets a bullet or number style on a tag through m_table, adds records, and then
 * calls LastLabel, so the record under test has to be the last one added. The cursor opened by the
 * first such call serves the later ones until TearDown.
 */
#include "styled_content_fixture.h"

#include <gtest/gtest.h>

// List item labels of paragraphs in the article style: bullets by nesting depth, numbers by the items before.
class ListLabels : public StyledContentTest {
protected:
    void TearDown() override {
        if (m_handle)
            m_content->ReleaseHandle(m_handle);
        StyledContentTest::TearDown();
    }
    // The label at the level of the last record's paragraph.
    std::string LastLabel(int level) {
        if (!m_handle)
            m_handle = m_content->OpenCursor(Editor());
        // Moving to the end on every call lets a test add records between two calls and get the
        // label of the newest.
        EXPECT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_LAST));
        CParagraph* paragraph = m_content->GetParagraph(m_handle, m_table.get());
        EXPECT_NE(paragraph, nullptr);
        CCharString text;
        const bool has = paragraph && m_content->GetListLabelText(text, level, *paragraph);
        m_content->ReleaseParagraph(m_handle);
        return has ? text.GetString() : "(none)";
    }
    void SetStyles(const char* tag, int property, int32_t value) {
        m_table->SetTagProperty(static_cast<uint16_t>(Tag(tag)), property, value, 0);
    }

    int m_handle = 0;
};

TEST_F(ListLabels, NestedBulletsTakeTheByteOfTheirDepth) {
    SetStyles("itemize", PROP_BULLETS, 0x010203);
    Add({"itemize", "itemize", "itemize"}, "\\QIT{\\QLE\\QLE\\QLD}x");
    EXPECT_EQ(LastLabel(0), "-");
    EXPECT_EQ(LastLabel(1), "*");
    EXPECT_EQ(LastLabel(2), "+");
    EXPECT_EQ(LastLabel(3), "(none)") << "no environment at that level";
}

TEST_F(ListLabels, AnItemsNumberCountsTheItemsOfItsListBeforeIt) {
    Add({}, "before the list");
    Add({"enumerate"}, "\\QIT{\\QLD}one");
    Add({"enumerate"}, "continued, no item");
    // At level 0 this record has \QLE rather than \QLD, and the expected 3 leaves it out: only
    // one, two and three count.
    Add({"enumerate", "enumerate"}, "\\QIT{\\QLE\\QLD}nested");
    Add({"enumerate"}, "\\QIT{\\QLD}two");
    Add({"enumerate"}, "\\QIT{\\QLD}three");
    struct Case {
        int32_t style;
        const char* label;
    };
    for (const Case& c : {Case{0, "3."}, Case{1, "III."}, Case{4, "c."}, Case{5, "3"}, Case{13, "3"}}) {
        SetStyles("enumerate", PROP_NUMBERS, c.style);
        EXPECT_EQ(LastLabel(0), c.label) << c.style;
    }
}

TEST_F(ListLabels, AnotherListOrAUserLabelEndsTheCount) {
    SetStyles("enumerate", PROP_NUMBERS, 0);
    Add({"enumerate"}, "\\QIT{\\QLD}a");
    Add({"itemize"}, "\\QIT{\\QLD}b");
    Add({"enumerate"}, "\\QIT{\\QLD}c");
    EXPECT_EQ(LastLabel(0), "1.") << "the itemize list between ends the walk";
    Add({"enumerate"}, "\\QIT{\\QLS{7}}d");
    Add({"enumerate"}, "\\QIT{\\QLD}e");
    // Two is d and e; a walk that went on to c would give 3.
    EXPECT_EQ(LastLabel(0), "2.") << "counting ends at the item whose label the user set";
}
