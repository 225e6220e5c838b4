#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/input_state.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"

#include <string>
#include <vector>

namespace {

// Marks held while the content around them is removed: each must still name a position and be usable.
class MarkSurvivalTest : public MathParagraphEditFixture {
protected:
    // The texts of every caret position from the start on.
    std::vector<std::string> Positions() {
        std::vector<std::string> texts;
        const int walker = m_paragraph.NewMark();
        int direction = 0;
        do {
            texts.push_back(MarkText(walker));
        } while (m_paragraph.MoveMarkForward(walker, nullptr, direction, false) && texts.size() < 100);
        m_paragraph.ReleaseMark(walker);
        return texts;
    }
    // The mark names a position, its format can be asked and typing there gives a body that reads back.
    void ExpectUsable(int mark) {
        ASSERT_EQ(DanglingMark(m_paragraph, mark), "");
        CInputState input;
        EXPECT_TRUE(m_paragraph.GetFormatAtMark(mark, input, nullptr));
        CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
        typed.SetPair(0, CValuePair(u'z', 0));
        int changed = 0;
        m_paragraph.EditAtMark(mark, typed, changed, &m_state, nullptr);
        const std::string written = Body();
        CTexParagraphImpl again(9);
        Read(again, written);
        EXPECT_EQ(Write(*again.GetContentRoot()), written);
    }

    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(MarkSurvivalTest, ADeletionNextToAStructureCarriesTheMarksInsideIt) {
    struct Case {
        const char* body;
        const char* after;  // the caret right after the structure
        const char* before; // and right before it
    };
    const Case cases[] = {
        {"x\\frac{1}{2}y", "PARA:2", "PARA:1"},
        {"$a\\sqrt{bc}d$", "PARA:1,MATH:2", "PARA:1,MATH:1"},
    };
    for (const Case& c : cases) {
        Read(c.body);
        const std::vector<std::string> positions = Positions();
        for (const std::string& inside : positions) {
            // Only the positions within the structure.
            if (inside.rfind(std::string(c.after) + ",", 0) != 0)
                continue;
            for (const int code : {CMD_DELETE_LEFT, CMD_DELETE_RIGHT}) {
                SCOPED_TRACE(std::string(c.body) + " with a mark at " + inside + " code " + std::to_string(code));
                Read(c.body);
                const int caret = MarkAt(code == CMD_DELETE_LEFT ? c.after : c.before);
                const int held = MarkAt(inside);
                CCommandMessage message(code, nullptr);
                int changed = 0;
                m_paragraph.EditAtMark(caret, message, changed, &m_state, nullptr);
                ExpectUsable(held);
                ExpectUsable(caret);
            }
        }
    }
}

TEST_F(MarkSurvivalTest, AJoinLeavesNoMarkPastTheEndAndEnterThereKeepsTheStart) {
    Read("ab");
    const int start = MarkAt("PARA:0");
    const int caret = MarkAt("PARA:1");
    const int joined = m_paragraph.NewMark();
    const int end = m_paragraph.NewMark();
    CTexParagraphImpl other(8);
    other.SetTag(CTagHandle("Body", &m_styles));
    Read(other, "cd");
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(m_paragraph.Merge(caret, &other, join, 0, joined, end));
    EXPECT_EQ(Body(), "abcd");
    for (const int mark : {start, caret, joined, end})
        EXPECT_EQ(DanglingMark(m_paragraph, mark), "") << mark;
    CTexParagraphImpl next(9);
    next.SetTag(CTagHandle("Body", &m_styles));
    CCommandMessage enter(CMD_SPLIT, nullptr);
    ASSERT_TRUE(m_paragraph.Split(end, &next, enter));
    EXPECT_EQ(Body(), "abcd");
    EXPECT_EQ(Write(*next.GetContentRoot()), "");
    ExpectUsable(start);
    ExpectUsable(end);
}
