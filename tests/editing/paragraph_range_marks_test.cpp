/*
 * Checks what an edit between two marks does to the body, to other marks and to line starts held
 * in the same paragraph. Each test reads a short body, places marks from position texts, sends one
 * command message through EditBetweenMarks and then compares the written body and the surviving
 * positions. Marks and line starts are integer handles into the fixture's paragraph, so they must
 * be taken after the body is read and before the edit.
 */
#include "paragraph_edit_fixture.h"

#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <string>
#include <vector>

namespace {

class ParagraphRangeMarksTest : public ParagraphEditFixture {
protected:
    // The mark only serves to place the line start and is released at once; the line start is
    // followed through later edits on its own.
    int LineStartAt(const char* text) {
        const int mark = MarkAt(text);
        const int line = m_paragraph.NewLineStart(mark, true);
        m_paragraph.ReleaseMark(mark);
        return line;
    }
    // Validity is asked first, so a line start lost in an edit shows up as "dropped" and not as a
    // position.
    std::string LineStartText(int line) {
        if (!m_paragraph.IsLineStartValid(line))
            return "dropped";
        const int mark = m_paragraph.NewMarkAtLineStart(line);
        const std::string text = MarkText(mark);
        m_paragraph.ReleaseMark(mark);
        return text;
    }
};

} // namespace

TEST_F(ParagraphRangeMarksTest, MarksAndLineStartsAfterADeletionMoveByItsLength) {
    Read("ab cd ef gh");
    // The marks are given in reverse order. The range 2 to 4 covers two items, "cd" and the blank
    // after it, so PARA:7 becomes PARA:5 and PARA:6 becomes PARA:4.
    const auto [a, b] = Marks("PARA:4", "PARA:2");
    const int after = MarkAt("PARA:7,WORD:1");
    const int inside = MarkAt("PARA:3,WORD:1");
    const int before = MarkAt("PARA:1,WORD:1");
    const int atEnd = MarkAt("PARA:4");
    const int first = LineStartAt("PARA:0");
    const int removed = LineStartAt("PARA:3");
    const int later = LineStartAt("PARA:6");
    CCommandMessage remove(CMD_DELETE_LEFT, nullptr);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, remove, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "ab ef gh");
    EXPECT_EQ(MarkText(a), "PARA:2");
    EXPECT_EQ(MarkText(b), "PARA:2");
    EXPECT_EQ(MarkText(after), "PARA:5,WORD:1");
    // A mark within the removed stretch falls back to where the deletion began, while a line start
    // there is invalidated.
    EXPECT_EQ(MarkText(inside), "PARA:2");
    EXPECT_EQ(MarkText(atEnd), "PARA:2");
    EXPECT_EQ(MarkText(before), "PARA:1,WORD:1");
    EXPECT_EQ(LineStartText(first), "PARA:0");
    EXPECT_EQ(LineStartText(removed), "dropped");
    EXPECT_EQ(LineStartText(later), "PARA:4");
}

TEST_F(ParagraphRangeMarksTest, ATextItemDeletionTakesTheItemAfterTheSelection) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        bool result;
        const char* written;
        const char* removed; // the record text
    };
    const Case cases[] = {
        // At a caret the space after it goes and the words join.
        {"ab cd", "PARA:1", "PARA:1", true, "abcd", "LST:0x0001 0x000dPARA:1,WORD:2000000"},
        // A selection takes the item after it along.
        {"ab cd", "PARA:0", "PARA:1", true, "cd", "LST:0x0003ab 0x0006PARA:0000000"},
        {"ab cd", "PARA:1", "PARA:0", true, "cd", "LST:0x0003ab 0x0006PARA:0000000"},
        // At the paragraph's end there is nothing to take.
        {"ab", "PARA:1", "PARA:1", true, "ab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b);
        Read(c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage remove(CODE_DELETE_TEXT_ITEM, nullptr);
        CEditMaterial material;
        // Starting at -1 shows that the call itself writes 0 when nothing is removed.
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditBetweenMarks(a, b, remove, changed, nullptr, &material), c.result);
        EXPECT_EQ(Body(), c.written);
        EXPECT_EQ(std::string(material.text.GetString()), c.removed);
        EXPECT_EQ(changed, *c.removed ? 1 : 0);
        EXPECT_EQ(m_paragraph.CompareMarks(a, b), 2);
    }
}

TEST_F(ParagraphRangeMarksTest, APasteOverASelectionGoesInAtTheFirstMark) {
    Read("ab cd");
    // The selection covers just the "c" of "cd", which stays: the paste adds "xy" and a blank
    // before it, moving b on by two items.
    const auto [a, b] = Marks("PARA:2", "PARA:3,WORD:1");
    CByteBuffer text("xy ");
    CCommandMessage paste(CMD_PASTE, nullptr);
    paste.SetPointer(0, &text);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, paste, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "ab xy cd");
    EXPECT_EQ(MarkText(b), "PARA:5,WORD:1");
}
