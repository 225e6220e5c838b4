#include "edit_range_fixture.h"
#include "quiet_layout.h"

namespace {

// Paragraph 3 holds a label whose key the document keeps; the key follows the label through the edits.
class EditRangeDependentsTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        InsertBodyAfter(2, "ab\\KEYFIELD{label}{eq:one}cd");
        ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", COwnerNotice::TYPE_TEXT, *CursorAt(3).GetReference()));
    }
    // The place (from 1) of the record the key refers to; 0 when the key is not kept.
    int KeyPlace() {
        const CRecordRef* reference = m_content->GetKeyTable().Find("eq:one", COwnerNotice::TYPE_TEXT);
        if (!reference)
            return 0;
        for (int place = 1; place <= 12; ++place) {
            CParaCursor cursor = CursorAt(place);
            if (cursor.GetReference() && cursor.GetReference()->Compare(*reference) == CRecordTable::ORDER_SAME)
                return place;
        }
        return -1;
    }

    CQuietLayout m_layout;
};

TEST_F(EditRangeDependentsTest, ALabelsKeyFollowsItsParagraphThroughSplitMergeAndDeletion) {
    EXPECT_EQ(KeyPlace(), 3);
    // Enter before the label: the label goes to the new paragraph, and so does its key.
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
    CCommandMessage split(CMD_SPLIT, nullptr);
    ASSERT_TRUE(caret->ApplyEdit(split, m_layout));
    EXPECT_EQ(KeyPlace(), 4);

    // Joining the paragraphs again brings the key back.
    const auto end = RangeAt(3);
    end->SetToEdge(false);
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(end->ApplyEdit(join, m_layout));
    EXPECT_EQ(KeyPlace(), 3);

    // The paragraph leaves the document: so does the key.
    caret->Set(nullptr, nullptr, 0);
    end->Set(nullptr, nullptr, 0);
    CParaCursor third = CursorAt(3);
    CParagraph* paragraph = third.GetParagraph();
    third.ReleaseParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(third.DeleteParagraph(paragraph), 2);
    EXPECT_EQ(KeyPlace(), 0);
}

} // namespace
