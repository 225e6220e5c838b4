/*
 * Edits list items through EditAtMark and checks what becomes of their environment levels, their
 * lead-in and the format text written for undo. A test reads a body with ReadItem or Read, places
 * a mark, sends a message such as those built by Level and Numbering, then compares the body, the
 * environment count or the mark's text. The edits of one test work on the same m_paragraph, so the
 * result of one is the starting point of the next. A lead-in counts as the paragraph's first
 * child, which is why the item's text begins at PARA:1.
 */
#include "paragraph_edit_fixture.h"

#include "document/objects/leadin.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"

#include <memory>
#include <string>

namespace {

// Environment levels, numbering and the format text of list items edited at a mark.
class ParagraphEnvironmentEditTest : public ParagraphEditFixture {
protected:
    // ReadItem puts this before the text, so with the text "ab" the word is child 2 and PARA:2 is
    // the position after it.
    static constexpr const char* LEADIN = "\\QIT{\\QLC{}}";

    void SetUp() override {
        ParagraphEditFixture::SetUp();
        // The number is the environment's class, which decides how levels nest: one class 5 level
        // takes the place of another, and a class 8 level is refused inside a class 6 one.
        EnvironmentTag("enumerate", 5);
        EnvironmentTag("itemize", 6);
        EnvironmentTag("description", 8);
    }
    // A list item of the environments (outermost first) read with its lead-in.
    void ReadItem(std::initializer_list<const char*> environments, const std::string& text) {
        // The levels go on before the text is read, so the lead-in is read into a paragraph that
        // is already a list item. A failed ASSERT leaves this helper but not the test that called
        // it.
        for (const char* name : environments)
            ASSERT_TRUE(m_paragraph.PushEnvironmentTag(CTagHandle(name, &m_styles)));
        Read(LEADIN + text);
        ASSERT_TRUE(m_paragraph.StartsWithLeadin());
    }
    static CCommandMessage Level(const char* name) {
        CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
        message.SetString(0, name);
        return message;
    }
    // An unsigned in slot 3 turns the message that adds a level into one that switches the number
    // of an existing level, leaving the environment count as it was.
    static CCommandMessage Numbering(const char* name, unsigned numbered) {
        CCommandMessage message = Level(name);
        message.SetUnsigned(3, numbered);
        return message;
    }
    // The format text a deletion with undo writes.
    std::string FormatAfterDeletion(const char* at) {
        // The deletion is a real edit: the paragraph loses content at each call, so the body needs
        // enough text for the calls a test makes.
        CCommandMessage remove(CMD_DELETE_RIGHT, nullptr);
        CEditMaterial material;
        // Flag 1 asks the edit for the format text as well, which arrives in secondText.
        material.flag = 1;
        int changed = 0;
        EXPECT_TRUE(m_paragraph.EditAtMark(MarkAt(at), remove, changed, &m_state, &material));
        return material.secondText.GetString();
    }

    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(ParagraphEnvironmentEditTest, TheOutermostLevelsNumberingIsSetByItsTag) {
    ReadItem({"enumerate", "itemize"}, "ab");
    const std::string numbered = Body();
    ASSERT_EQ(numbered.rfind("\\QIT{", 0), 0u) << numbered;
    const int mark = MarkAt("PARA:1");
    struct Step {
        CCommandMessage message;
        bool result;
        int changed;
        bool marked;
    };
    // The steps run in this order on one paragraph. The second finds the number already off and
    // reports 0 where the first reported 32.
    Step steps[] = {
        {Numbering("enumerate", 0), true, 32, false},
        // No change the second time.
        {Numbering("enumerate", 0), true, 0, false},
        {Numbering("enumerate", 1), true, 32, true},
        // Only the outermost environment's tag names the level.
        {Numbering("itemize", 0), false, 0, true},
        {Numbering("Body", 0), false, 0, true},
    };
    for (Step& step : steps) {
        // Starting from -1 shows that a 0 found afterwards was written by the call.
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(mark, step.message, changed, &m_state, nullptr), step.result);
        EXPECT_EQ(changed, step.changed);
        EXPECT_EQ(m_paragraph.HasLeadinLevelMark(0), step.marked);
        // A lead-in that is not numbered writes nothing.
        EXPECT_EQ(Body(), step.marked ? numbered : "ab");
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 2);
    }
    // The number went off and on again, yet the mark still stands right behind the lead-in.
    EXPECT_EQ(MarkText(mark), "PARA:1");
}

TEST_F(ParagraphEnvironmentEditTest, NumberingAnItemWithoutLeadinGivesItOne) {
    Read("ab cd");
    // "ab", the blank and "cd" are children 1 to 3, so the mark stands after the "c".
    const int mark = MarkAt("PARA:3,WORD:1");
    int changed = -1;
    // Without environments there is no level to number.
    CCommandMessage first = Numbering("enumerate", 1);
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, first, changed, &m_state, nullptr));
    // Pushing the tag on the paragraph directly adds the level without making a lead-in.
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(CTagHandle("enumerate", &m_styles)));
    CCommandMessage off = Numbering("enumerate", 0);
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, off, changed, &m_state, nullptr));
    // Switching off a number that is not there succeeds, reports no change and makes no lead-in.
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(m_paragraph.StartsWithLeadin());
    CCommandMessage on = Numbering("enumerate", 1);
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, on, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_TRUE(m_paragraph.StartsWithLeadin());
    EXPECT_TRUE(m_paragraph.HasLeadinLevelMark(0));
    // The new lead-in becomes child 1, so the word moves from 3 to 4 while the offset inside it
    // stays 1.
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");
}

TEST_F(ParagraphEnvironmentEditTest, ANestedLevelOfTheSameNumberedListIsNotNumbered) {
    struct Case {
        const char* outer;
        const char* inner;
        unsigned equal;
        unsigned numbered;
        int levels;
    };
    // A class 5 environment takes the place of the outermost one of its class.
    const Case cases[] = {
        {"enumerate", "enumerate", 1, 0, 1},
        {"enumerate", "itemize", 0, 1, 2},
        {"itemize", "itemize", 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " " + c.inner);
        // Drops the levels of the previous case, because ReadItem pushes onto whatever is already
        // there.
        while (m_paragraph.PopEnvironmentTag()) {
        }
        ReadItem({c.outer}, "ab");
        const int mark = MarkAt("PARA:2");
        CTagHandle enclosing(c.outer, &m_styles);
        CCommandMessage push = Level(c.inner);
        // Slot 3 goes in as a pointer to the enclosing tag and comes back as an unsigned: 1 if
        // both environments are the same, 0 if not.
        push.SetPointer(3, &enclosing);
        int changed = -1;
        ASSERT_TRUE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
        EXPECT_EQ(changed, 32);
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), c.levels);
        // 9 is neither of the expected answers, so a value left untouched would show.
        unsigned value = 9;
        EXPECT_TRUE(push.GetUnsigned(3, value));
        EXPECT_EQ(value, c.equal);
        // Slot 1 answers whether the item is numbered. Being the same environment is not enough to
        // lose the number: itemize in itemize keeps it, enumerate in enumerate does not.
        EXPECT_TRUE(push.GetUnsigned(1, value));
        EXPECT_EQ(value, c.numbered);
        EXPECT_EQ(m_paragraph.HasLeadinLevelMark(0), c.numbered != 0);
        EXPECT_EQ(MarkText(mark), "PARA:2");
    }
}

TEST_F(ParagraphEnvironmentEditTest, ADescriptionListInsideAListIsRefused) {
    ReadItem({"itemize"}, "ab");
    const std::string body = Body();
    const int mark = MarkAt("PARA:1");
    CCommandMessage push = Level("description");
    int changed = -1;
    // The same push succeeds in a paragraph without environments, as the last test does it; here
    // it is the enclosing list that rules it out.
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 1);
    EXPECT_EQ(Body(), body);
}

TEST_F(ParagraphEnvironmentEditTest, TheFormatTextFollowsTheTagAndTheNumbering) {
    ReadItem({"enumerate"}, "ab cd ef");
    // Cutting the 8 characters of the text off the body leaves the lead-in. This has to happen
    // before the first deletion shortens the text.
    const std::string leadIn = Body().substr(0, Body().size() - std::string("ab cd ef").size());
    // Names follow their length in hex: 0x0004 before "Body", 0x0009 before "enumerate". The
    // lead-in comes last, behind its own length.
    EXPECT_EQ(FormatAfterDeletion("PARA:1"),
              "0x0004Body0x00010x0009enumerate" +
                  std::string(FormatLengthField(static_cast<int>(leadIn.size())).GetString()) + leadIn);

    const int mark = MarkAt("PARA:1");
    int changed = 0;
    CCommandMessage off = Numbering("enumerate", 0);
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, off, changed, &m_state, nullptr));
    // A lead-in without a number writes nothing, so the format text now ends with the environment.
    EXPECT_EQ(FormatAfterDeletion("PARA:1"), "0x0004Body0x00010x0009enumerate");

    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Note");
    CEditMaterial material;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, tag, changed, &m_state, &material));
    // The undo text names the replaced tag, Body, while the format text of the next edit names the
    // new one.
    EXPECT_EQ(std::string(material.text.GetString()), "TAG:0x0004Body000000000000");
    EXPECT_EQ(FormatAfterDeletion("PARA:1"), "0x0004Note0x00010x0009enumerate");
}

TEST_F(ParagraphEnvironmentEditTest, AnEditWhoseFormatTextCannotBeWrittenWholeIsTakenBack) {
    // The lead-in's label is longer than a length field holds.
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(CTagHandle("enumerate", &m_styles)));
    // A length field has four hex digits and so ends at 65535; the label's 70000 characters do not
    // fit.
    const std::string body = "\\QIT{\\QLC{\\RAWTEX{70000}{" + std::string(70000, 'r') + "}}}ab cd";
    Read(body);
    // Comparing inside ASSERT_TRUE keeps the long strings out of a failure message.
    ASSERT_TRUE(Body() == body);
    const int mark = MarkAt("PARA:2");
    CCommandMessage remove(CMD_DELETE_LEFT, nullptr);
    CEditMaterial material;
    material.flag = 1;
    int changed = -1;
    // The deletion alone would work, as the second half shows. The format text fails, and then
    // body, mark and both undo texts must be as they were before the call.
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, &material));
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(Body() == body);
    EXPECT_TRUE(material.text.IsEmpty());
    EXPECT_TRUE(material.secondText.IsEmpty());
    EXPECT_EQ(MarkText(mark), "PARA:2");

    // Without the format text the edit is made.
    material.flag = 0;
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, &material));
    EXPECT_TRUE(Body() == "\\QIT{\\QLC{\\RAWTEX{70000}{" + std::string(70000, 'r') + "}}}a cd");
    // The undo text holds the removed "b" behind its length 1 and the position "PARA:2" behind its
    // length 6.
    EXPECT_EQ(std::string(material.text.GetString()), "LST:0x0001b0x0006PARA:2000000");
}

TEST_F(ParagraphEnvironmentEditTest, TheLeadinsValuesAreAppliedToItWhereverTheMarkIs) {
    Read("ab cd");
    const int mark = MarkAt("PARA:3,WORD:1");
    CCommandMessage push = Level("description");
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
    ASSERT_TRUE(m_paragraph.StartsWithLeadin());
    CCommandMessage term(CMD_DECORATE, nullptr);
    // The selector in slot 0 directs the values to the lead-in although the mark stands inside
    // "cd".
    term.SetPair(0, CValuePair(CLeadin::SELECTOR, 1));
    term.SetString(1, "Term");
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, term, changed, &m_state, nullptr));
    EXPECT_NE(changed, 0);
    EXPECT_NE(Body().find("{Term}"), std::string::npos) << Body();
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");
}
