/*
 * Checks which notices to a paragraph's content mark the paragraph as modified. Each case sets the
 * tag and environments, reads the body, and only then clears the flag, so that a later change of
 * it comes from the notice. Notice 6 sets the flag where the body starts with a lead-in; notice 3
 * leaves it clear.
 */
#include "paragraph_edit_fixture.h"

namespace {

class ParagraphNoticesTest : public ParagraphEditFixture {};

TEST_F(ParagraphNoticesTest, ALeadinRefreshMarksOnlyAListItemModified) {
    struct Case {
        const char* body;
        std::vector<const char*> environments;
        bool refreshed;
    };
    for (const Case& c : {Case{"\\QIT{\\QLC{}}item", {"List"}, true}, Case{"plain text", {}, false}}) {
        SCOPED_TRACE(c.body);
        CTexParagraphImpl paragraph(3);
        paragraph.SetTag(CTagHandle("Body", &m_styles));
        for (const char* name : c.environments)
            paragraph.PushEnvironmentTag(EnvironmentTag(name, 5));
        Read(paragraph, c.body);
        paragraph.SetModified(false);
        ASSERT_EQ(paragraph.StartsWithLeadin(), c.refreshed);
        int changed = -1;
        EXPECT_TRUE(paragraph.NotifyContent(nullptr, 6, changed, nullptr));
        // Starting from -1 shows that the call writes 0 itself, even for the list item it marks as
        // modified.
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(paragraph.IsModified(), c.refreshed);
        // Other notices reach no object of the content yet: nothing changes.
        paragraph.SetModified(false);
        EXPECT_TRUE(paragraph.NotifyContent(nullptr, 3, changed, nullptr));
        EXPECT_EQ(changed, 0);
        EXPECT_FALSE(paragraph.IsModified());
    }
    // The base paragraph has no content to tell.
    CParagraph carrier;
    int changed = -1;
    EXPECT_FALSE(carrier.NotifyContent(nullptr, 6, changed, nullptr));
    EXPECT_EQ(changed, 0);
}

} // namespace
