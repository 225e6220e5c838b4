#include "paragraph_edit_fixture.h"

#include "document/objects/tag_handle.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "support/recording_owner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// An edit between two marks and the replay of its record give back the body byte for byte, in the paragraph as the
// edit left it and in one reloaded from the edited body.
class ParagraphUndoTest : public MathParagraphEditFixture {
protected:
    // Replays the material over the paragraph as it stands and over one read from its body; both must give the body.
    void ExpectReplayGives(const CEditMaterial& material, int kind, const std::string& original) {
        const std::string edited = Body();
        CTexParagraphImpl reloaded(8);
        reloaded.SetTag(CTagHandle("Body", &m_styles));
        Read(reloaded, edited);
        for (CTexParagraphImpl* paragraph : {&m_paragraph, &reloaded}) {
            SCOPED_TRACE(paragraph == &reloaded ? "reloaded" : "as edited");
            const int start = paragraph->NewMark();
            const int end = paragraph->NewMark();
            CEditMaterial kept;
            kept.text = material.text;
            int changed = 0;
            EXPECT_TRUE(paragraph->ReplaceRange(start, end, kind, &kept, nullptr, changed));
            EXPECT_EQ(Write(*paragraph->GetContentRoot()), original);
            EXPECT_EQ(paragraph->CompareMarks(start, end), 1);
        }
    }
    // The body written reads back into objects that write the same bytes.
    void ExpectStableBody() {
        const std::string written = Body();
        CTexParagraphImpl again(9);
        again.SetTag(CTagHandle("Body", &m_styles));
        Read(again, written);
        EXPECT_EQ(Write(*again.GetContentRoot()), written);
    }
};

TEST_F(ParagraphUndoTest, ReplayingTheRecordOfARangeEditGivesBackTheBody) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        int code;
        unsigned argument; // 0: none
        const char* edited;
    };
    const Case cases[] = {
        // The emphasized stretch joins the tagged run before it.
        {"\\QTR{em}{very good} and more text", "PARA:1", "PARA:4", CODE_WRAP_IN_RUN, RUN_TAGGED,
         "\\QTR{em}{very good and }more text"},
        // From inside a formula to its end, and on past it.
        {"a $x+y$ b", "PARA:3,MATH:1", "PARA:3", CODE_WRAP_IN_RUN, RUN_TAGGED, "a $x\\QTR{em}{+y}$ b"},
        {"a $x+y$ b", "PARA:3,MATH:1", "PARA:4", CODE_WRAP_IN_RUN, RUN_TAGGED, "a $x\\QTR{em}{+y}$b"},
        // The formulas brought together join; so do the scripts.
        {"Let $x$ and $y$ be given.", "PARA:3", "PARA:6", CMD_DELETE_LEFT, 0, "Let $xy$ be given."},
        {"$R^{2}\\mapsto R^{2}$", "PARA:1,MATH:2", "PARA:1,MATH:4", CMD_DELETE_LEFT, 0, "$R^{22}$"},
        // Into a subscript or a numerator: what is removed is less than the structure.
        {"We have $H_{c}$ by 2.", "PARA:0", "PARA:5,MATH:2,SCRIPT:2,SUB:1", CMD_DELETE_LEFT, 0, "$H_{c}$ by 2."},
        {"We have $\\frac{a}{b}$ by 2.", "PARA:0", "PARA:5,MATH:1,FRACTION:1,NUM:1", CMD_DELETE_RIGHT, 0,
         "$\\frac{a}{b}$ by 2."},
        // Material in text that math would take goes back as text.
        {"a \\U{3b1} b", "PARA:2", "PARA:3", CMD_DELETE_LEFT, 0, "a \\ b"},
        {"a\\frac{1}{2}b", "PARA:1", "PARA:2", CMD_DELETE_LEFT, 0, "ab"},
        {"\\QTR{em}{very good} and more", "PARA:1,TAGDRUN:1,WORD:2", "PARA:4", CMD_DELETE_LEFT, 0, "\\QTR{em}{ve}more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b + " code " + std::to_string(c.code));
        CEditMaterial material;
        EditBetween(c.body, c.a, c.b, c.code, c.argument, material);
        EXPECT_EQ(Body(), c.edited);
        ExpectStableBody();
        ExpectReplayGives(material, c.code == CODE_WRAP_IN_RUN ? 3 : 2, c.body);
    }
}

TEST_F(ParagraphUndoTest, TextTypedOverASelectionIsTakenBackWhole) {
    // The selection runs from inside a tagged run to past it; the typed text goes into the run.
    Read("\\QTR{em}{very good} and more");
    const auto [a, b] = Marks("PARA:1,TAGDRUN:1,WORD:2", "PARA:4");
    CCommandMessage remove(CMD_DELETE_RIGHT, nullptr);
    remove.SetUnsigned(0, 9);
    CEditMaterial material;
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, remove, changed, nullptr, &material));
    CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
    typed.SetPair(0, CValuePair(u'z', 0));
    ASSERT_TRUE(m_paragraph.EditAtMark(a, typed, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "\\QTR{em}{vez}more");
    // Undo deletes the typed stretch, then replays the removed selection.
    const auto [typedStart, typedEnd] = Marks("PARA:1,TAGDRUN:1,WORD:2", "PARA:1");
    CCommandMessage removeTyped(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(typedStart, typedEnd, removeTyped, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "\\QTR{em}{ve}more");
    ExpectReplayGives(material, 9, "\\QTR{em}{very good} and more");
}

TEST_F(ParagraphUndoTest, ReplayingTheRecordOfAnEditAtAMarkGivesBackTheBody) {
    struct Case {
        const char* body;
        const char* caret;
        int code;
        const char* edited;
    };
    const Case cases[] = {
        // The formulas on both sides of what is removed join.
        {"$x$a$y$", "PARA:2", CMD_DELETE_LEFT, "$xy$"},
        {"$x$ $y$", "PARA:1", CMD_DELETE_RIGHT, "$xy$"},
        {"\\QTR{em}{a} \\QTR{em}{b}", "PARA:1", CODE_DELETE_TEXT_ITEM, "\\QTR{em}{ab}"},
        // So do the tagged runs around a formula.
        {"\\QTR{em}{a}$x$\\QTR{em}{b}", "PARA:2", CMD_DELETE_LEFT, "\\QTR{em}{ab}"},
        // The first item of a tagged run goes back into the run.
        {"+\\QTR{em}{$x$ go}", "PARA:1", CMD_DELETE_RIGHT, "+\\QTR{em}{ go}"},
        // A text run in text comes back as a text run, not as its content.
        {"a \\text{x}", "PARA:3", CMD_DELETE_LEFT, "a "},
        // A two-line superscript leaves its script behind.
        {"a$x\\MLSUPER{\\CELL{}\\CELL{}}$", "PARA:2,MATH:2,SCRIPT:1,SUPER:1", CMD_DELETE_LEFT, "a$x^{}$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.caret + " code " + std::to_string(c.code));
        Read(c.body);
        const int mark = MarkAt(c.caret);
        CCommandMessage message(c.code, nullptr);
        CEditMaterial material;
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditAtMark(mark, message, changed, nullptr, &material));
        EXPECT_EQ(Body(), c.edited);
        ExpectReplayGives(material, c.code == CMD_DELETE_RIGHT ? 1 : 2, c.body);
    }
}

TEST_F(ParagraphUndoTest, MaterialGivenBackRegistersItsLabelsAgain) {
    CRecordingOwner owner;
    owner.m_app = &m_app;
    CTexParagraphImpl paragraph(9, &owner);
    paragraph.SetTag(CTagHandle("Body", &m_styles));
    Read(paragraph, "ab\\KEYFIELD{label}{eq:one}cd");
    const int a = paragraph.NewMark();
    const int b = paragraph.NewMark();
    ASSERT_TRUE(paragraph.SetMarkFromText(a, "PARA:1"));
    ASSERT_TRUE(paragraph.SetMarkFromText(b, "PARA:2"));
    CCommandMessage remove(CMD_DELETE_RIGHT, nullptr);
    CEditMaterial material;
    int changed = 0;
    ASSERT_TRUE(paragraph.EditBetweenMarks(a, b, remove, changed, nullptr, &material));
    ASSERT_EQ(Write(*paragraph.GetContentRoot()), "abcd");

    owner.m_notices.clear();
    ASSERT_TRUE(paragraph.ReplaceRange(a, b, 1, &material, nullptr, changed));
    EXPECT_EQ(Write(*paragraph.GetContentRoot()), "ab\\KEYFIELD{label}{eq:one}cd");
    const std::pair<int, int> added(NOTICE_CHANNEL_KEYS, NOTICE_ADDED);
    EXPECT_EQ(std::count(owner.m_notices.begin(), owner.m_notices.end(), added), 1);
}
