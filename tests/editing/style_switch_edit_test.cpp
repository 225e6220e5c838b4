#include "edit_controller_fixture.h"

#include "support/memory_clipboard.h"

#include <algorithm>

// A formula holding a style switch made with "\let" (the markup keeps the word "\ds"), edited through the
// controller: typed beside, deleted and undone, copied and pasted into another paragraph and undone.
class StyleSwitchEditing : public EditControllerFixture {
protected:
    StyleSwitchEditing() { m_app.m_clipboard = &m_clipboard; }

    std::vector<std::string> Paragraphs() const override {
        return {"Half $x=\\MATHSTYLE{1}{\\ds}\\frac{1}{2}$ here", "next"};
    }
    // How many times the text stands in the document's records.
    int Count(const std::string& text) {
        int count = 0;
        for (const std::string& record : Records())
            for (size_t at = record.find(text); at != std::string::npos; at = record.find(text, at + 1))
                ++count;
        return count;
    }

    CMemoryClipboard m_clipboard;
};

TEST_F(StyleSwitchEditing, TheSwitchKeepsItsWordThroughTypingDeletionUndoCopyAndPaste) {
    const std::string kSwitch = "\\MATHSTYLE{1}{\\ds}\\frac{1}{2}";
    ASSERT_EQ(Count(kSwitch), 1);

    Select(1, -1, 1, -1);
    Type(u" z");
    EXPECT_EQ(Count(kSwitch + "$ here z"), 1);
    const std::vector<std::string> typed = Records();

    Select(1, 0, 1, -1);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    EXPECT_EQ(Count(kSwitch), 0);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), typed);

    Select(1, 0, 1, -1);
    ASSERT_TRUE(Send(CMD_COPY));
    Select(2, -1, 2, -1);
    CCommandMessage paste(CMD_PASTE, nullptr);
    paste.SetInt(3, 0);
    ASSERT_TRUE(Send(paste));
    EXPECT_EQ(Count("next" + std::string("Half $x=") + kSwitch), 1);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), typed);
}
