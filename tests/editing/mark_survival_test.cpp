#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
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

TEST_F(MarkSurvivalTest, AStructureTypedInTextTakesTheCaretThroughItsMathRun) {
    for (const int selector : {SELECT_RADICAL, SELECT_FRACTION}) {
        SCOPED_TRACE(selector);
        Read("\\QTR{section*}{Intro} text");
        const int caret = MarkAt("PARA:0");
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditAtMark(caret, message, changed, &m_state, nullptr));
        EXPECT_EQ(MarkText(caret).rfind("PARA:1,MATH:1,", 0), 0u) << MarkText(caret);
        ExpectUsable(caret);
    }
}

TEST_F(MarkSurvivalTest, ASplitInsideAStructureLeavesEveryMarkInTheFirstPart) {
    Read("a\\frac{1}{2}b");
    const int start = MarkAt("PARA:0");
    const int inside = MarkAt("PARA:2,FRACTION:1,NUM:1");
    const int end = MarkAt("PARA:3");
    CTexParagraphImpl next(9);
    next.SetTag(CTagHandle("Body", &m_styles));
    CCommandMessage enter(CMD_SPLIT, nullptr);
    ASSERT_TRUE(m_paragraph.Split(inside, &next, enter));
    for (const int mark : {start, inside, end})
        ExpectUsable(mark);
}

TEST_F(MarkSurvivalTest, EditsAtTheParagraphsEndKeepItsEndObject) {
    // Taking the following blank along at the end finds the paragraph's end, which is no blank of the text.
    Read("ab cd");
    const auto [a, b] = Marks("PARA:1", "PARA:3");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    message.SetUnsigned(0, DELETE_WITH_SPACE);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), "ab");
    ExpectUsable(a);
    ExpectUsable(b);
}

TEST_F(MarkSurvivalTest, ARefusedWrapLeavesTheContentAsItWas) {
    // A tagged run takes no fraction of the text: the selection from inside the run to past the fraction stays.
    const std::string body = "\\QTR{bf}{Therem.} If $p$ is prime.\\frac{a}{b}";
    Read(body);
    const int a = MarkAt("PARA:1,TAGDRUN:1,WORD:5");
    const int b = m_paragraph.NewMark();
    m_paragraph.SetMarkToEdge(b, false);
    CCommandMessage message(CODE_WRAP_IN_RUN, nullptr);
    message.SetUnsigned(0, RUN_TAGGED);
    message.SetString(1, "em");
    int changed = 0;
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(a, b, message, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), body);
    ExpectUsable(a);
    ExpectUsable(b);
}

TEST_F(MarkSurvivalTest, JoiningASplitBackKeepsScriptsThatStoodSideBySide) {
    // Scripts in a row are written with a guard between them; Enter between them and joining back must not make the
    // first take over the second's lists.
    struct Case {
        const char* body;
        const char* at;
        const char* written;
    };
    const Case cases[] = {
        {"$^{a}^{b}$", "PARA:1,MATH:1", "$^{a}{}^{b}$"},
        {"$x_{i}^{a}_{j}$", "PARA:1,MATH:2", "$x_{i}^{a}{}_{j}$"},
        {"$\\sum_{i}^{n}^{2}$", "PARA:1,MATH:1", "$\\sum_{i}^{n}{}^{2}$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        ASSERT_EQ(Body(), c.written);
        const int caret = MarkAt(c.at);
        CTexParagraphImpl next(9);
        next.SetTag(CTagHandle("Body", &m_styles));
        CCommandMessage enter(CMD_SPLIT, nullptr);
        ASSERT_TRUE(m_paragraph.Split(caret, &next, enter));
        CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
        ASSERT_TRUE(m_paragraph.Merge(caret, &next, join, 0, 0, 0));
        EXPECT_EQ(Body(), c.written);
        EXPECT_EQ(MarkText(caret), c.at);
    }
}

TEST_F(MarkSurvivalTest, WalksFoundByTheMarksFuzzerHold) {
    // Each walk as the fuzz program takes it: the body, then two bytes a step (operation and mark, argument).
    struct Case {
        const char* why;
        const char* body;
        std::vector<uint8_t> steps;
    };
    const Case cases[] = {
        // A deletion from one superscript into the next leaves the two side by side; Enter between them and joining
        // back made one script of them.
        {"a script next to a script", "$a-b$", {0xb8, 0x43, 0x01, 0x07, 0x12, 0xda, 0x38, 0xf6, 0xc5, 0xf3}},
    };
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CParagraphEditWalk walk(c.body, &m_styles, &m_document, marksOnly);
        EXPECT_EQ(walk.Run(c.steps.data(), c.steps.size(), c.steps.size()), CParagraphEditWalk::STEP_OK)
            << walk.Failure();
    }
}
