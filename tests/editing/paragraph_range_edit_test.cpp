#include "paragraph_fixture.h"

#include "document/objects/tag_handle.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"
#include "support/built_keyword_catalog.h"
#include "support/message_fixture.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using ParagraphRangeEditTest = ParagraphFixture;

} // namespace

TEST_F(ParagraphRangeEditTest, ReplayingTheRecordOfAnEditRestoresTheBodyByteForByte) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        int code;
        unsigned argument; // 0: none
        int kind;          // what undo passes back
        bool reload;       // the edited body reads back into the same objects
    };
    const Case cases[] = {
        {"Hello world", "PARA:1,WORD:2", "PARA:3,WORD:3", CMD_DELETE_RIGHT, 0, 1, true},
        {"Hello world", "PARA:3,WORD:3", "PARA:1,WORD:2", CMD_DELETE_LEFT, 0, 2, true},
        {"Hello world", "PARA:0", "PARA:3", CMD_DELETE_LEFT, 0, 2, true},
        {"a $x+y$ b", "PARA:3,MATH:1", "PARA:3,MATH:2", CMD_DELETE_LEFT, 0, 2, false},
        {"a $x+y$ b", "PARA:1", "PARA:4", CMD_DELETE_RIGHT, 0, 1, false},
        {"Let $\\alpha \\leq \\beta $ hold.", "PARA:2", "PARA:5", CMD_DELETE_LEFT, 0, 2, false},
        {"a\\frac{1}{2}b", "PARA:1", "PARA:2", CMD_DELETE_LEFT, 0, 2, false},
        {"\\QTR{em}{very $x$ good}", "PARA:1,TAGDRUN:1,WORD:2", "PARA:1,TAGDRUN:3", CMD_DELETE_LEFT, 0, 2, false},
        {"Hello world", "PARA:2", "PARA:3", CODE_WRAP_IN_RUN, WRAP_TAGGED, 3, true},
        {"Hello big world", "PARA:1,WORD:2", "PARA:5,WORD:2", CODE_WRAP_IN_RUN, WRAP_TAGGED, 3, true},
        {"a $x+y$ b", "PARA:0", "PARA:3", CODE_WRAP_IN_RUN, WRAP_TAGGED, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b + " code " + std::to_string(c.code));
        Read(m_paragraph, c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage message(c.code, nullptr);
        if (c.argument)
            message.SetUnsigned(0, c.argument);
        message.SetString(1, "em");
        CEditMaterial material;
        int changed = -1;
        ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material));
        EXPECT_EQ(changed, 1);
        const std::string edited = Body();
        EXPECT_NE(edited, c.body);
        ASSERT_EQ(material.text.Left(4), "LST:");

        ASSERT_TRUE(m_paragraph.ReplaceRange(a, b, c.kind, &material, nullptr, changed));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(m_paragraph.CompareMarks(a, b), 1);
        if (!c.reload)
            continue;
        // Undo after the paragraph was reloaded from its record.
        CTexParagraphImpl reloaded(8);
        reloaded.SetTag(CTagHandle("Body", &m_styles));
        Read(reloaded, edited);
        const int start = reloaded.NewMark();
        const int end = reloaded.NewMark();
        ASSERT_TRUE(reloaded.ReplaceRange(start, end, c.kind, &material, nullptr, changed));
        EXPECT_EQ(Write(*reloaded.GetContentRoot()), c.body);
        EXPECT_EQ(reloaded.CompareMarks(start, end), 1);
    }
}

TEST_F(ParagraphRangeEditTest, DeletionsOfNothingChangeNothing) {
    Read(m_paragraph, "Hello world");
    const auto [a, b] = Marks("PARA:1,WORD:2", "PARA:1,WORD:2");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    CEditMaterial material;
    int changed = -1;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), "Hello world");
    EXPECT_TRUE(material.text.IsEmpty());
    EXPECT_FALSE(m_paragraph.IsModified());
}

TEST_F(ParagraphRangeEditTest, ADeletionCanTakeTheFollowingBlankAlong) {
    Read(m_paragraph, "Hello big world");
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    message.SetUnsigned(0, DELETE_WITH_SPACE);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "Hello world");
    EXPECT_EQ(m_paragraph.CompareMarks(a, b), 2);
}

TEST_F(ParagraphRangeEditTest, ASelectionIsReplacedByTheTextWhole) {
    Read(m_paragraph, "Hello world");
    const auto [a, b] = Marks("PARA:0", "PARA:1");
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    message.SetUnsigned(0, DELETE_REPLACE_BY_TEXT);
    // A stray closer is kept as markup by the reader, so the text is taken whole and nothing is said.
    CByteBuffer strayCloser("a}b");
    message.SetPointer(1, &strayCloser);
    int changed = 0;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "a}b world");
    EXPECT_TRUE(Shown().empty());
    Read(m_paragraph, "Hello world");
    const auto [c, d] = Marks("PARA:0", "PARA:1");
    changed = 0;

    CByteBuffer replacement("Bye $x$");
    message.SetPointer(1, &replacement);
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(c, d, message, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "Bye $x$ world");
}

TEST_F(ParagraphRangeEditTest, EngineTextLeavesOutTheTrailingEquals) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        const char* bodyAfter;
        const char* engineText;
    };
    const Case cases[] = {
        {"$x+y=z$", "PARA:0", "PARA:1,MATH:4", "$x+y=z$", "x+y"},
        {"a+b = ", "PARA:0", "PARA:6", "a+b = ", "a+b "},
        {"$x+y$", "PARA:0", "PARA:1", "$x+y$", "$x+y$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(m_paragraph, c.body);
        const auto [a, b] = Marks(c.b, c.a);
        CCommandMessage message(CMD_ENGINE_TEXT, nullptr);
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
        EXPECT_EQ(Body(), c.bodyAfter);
        CObjectList* list = nullptr;
        ASSERT_TRUE(message.GetPointer(3, list));
        ASSERT_NE(list, nullptr);
        std::unique_ptr<CObjectList> owned(list);
        EXPECT_EQ(owned->GetKind(), PASTELIST);
        EXPECT_EQ(Write(*owned), c.engineText);
    }
}

TEST_F(ParagraphRangeEditTest, QueriesAnswerWithoutChangingTheContent) {
    Read(m_paragraph, "Hello \\QTR{em}{very big} world");
    const auto [a, b] = Marks("PARA:3,TAGDRUN:1", "PARA:3,TAGDRUN:2");
    CCommandMessage name(CODE_TAG_NAME, nullptr);
    int changed = -1;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, name, changed, nullptr, nullptr));
    CCharString text;
    ASSERT_TRUE(name.GetString(0, text));
    EXPECT_STREQ(text.GetString(), "em");
    EXPECT_EQ(changed, 0);

    CCommandMessage step(CODE_STEP_TOWARD, nullptr);
    step.SetUnsigned(0, 1);
    const auto [from, to] = Marks("PARA:1,WORD:1", "PARA:3");
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(from, to, step, changed, nullptr, nullptr));
    EXPECT_EQ(MarkText(from), "PARA:1,WORD:2");
    const auto [c, d] = Marks("PARA:1", "PARA:1");
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(c, d, step, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "Hello \\QTR{em}{very big} world");

    CCommandMessage unknown(CMD_SCROLL, nullptr);
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(a, b, unknown, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 0);
}

TEST_F(ParagraphRangeEditTest, TheFormatTextRestoresTagAndEnvironments) {
    CTexParagraphImpl source(9);
    source.SetTag(CTagHandle("Item", &m_styles));
    source.PushEnvironmentTag(CTagHandle("itemize", &m_styles));
    Read(source, "Hello world");
    const int a = source.NewMark();
    const int b = source.NewMark();
    ASSERT_TRUE(source.SetMarkFromText(a, "PARA:0"));
    ASSERT_TRUE(source.SetMarkFromText(b, "PARA:1"));
    CEditMaterial material;
    material.flag = 1;
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    int changed = 0;
    ASSERT_TRUE(source.EditBetweenMarks(a, b, message, changed, nullptr, &material));
    EXPECT_EQ(std::string(material.secondText.GetString()), "0x0004Item0x00010x0007itemize");

    Read(m_paragraph, Write(*source.GetContentRoot()));
    ASSERT_TRUE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
    EXPECT_EQ(changed, 32);
    EXPECT_EQ(Body(), "Hello world");
    EXPECT_EQ(m_paragraph.CompareTags(source, 0), CParagraph::TAGS_SAME_ENVIRONMENTS);
}

TEST_F(ParagraphRangeEditTest, RecordTextsThatCannotBeReadReplayNothing) {
    Read(m_paragraph, "Hello world");
    for (const char* text :
         {"XYZ:0x0001a000000000000", "LST:0x0001}000000000000", "LST:0x0001a0x0007PARA:40000000", "LST:0x0009a"}) {
        SCOPED_TRACE(text);
        CEditMaterial material;
        material.text = text;
        int changed = -1;
        EXPECT_FALSE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(Body(), "Hello world");
    }
}

TEST(ParagraphEditRecordTest, LengthFieldsAreSixCharacters) {
    EXPECT_STREQ(FormatLengthField(0).GetString(), "000000");
    EXPECT_STREQ(FormatLengthField(26).GetString(), "0x001a");
    const char* text = "0x001aXY";
    int length = 0;
    ASSERT_TRUE(ReadLengthField(text, text + 8, length));
    EXPECT_EQ(length, 26);
    EXPECT_STREQ(text, "XY");
    const char* shortText = "0x01";
    EXPECT_FALSE(ReadLengthField(shortText, shortText + 4, length));
}

TEST_F(ParagraphRangeEditTest, ATagRecordRestoresTheTag) {
    Read(m_paragraph, "Hello world");
    CEditMaterial material;
    material.text = "TAG:0x0004Note000000000000";
    int changed = 0;
    EXPECT_FALSE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
    EXPECT_TRUE(m_paragraph.ReplaceRange(0, 0, 5, &material, nullptr, changed));
    EXPECT_EQ(changed, 32);
    CCharString name;
    m_paragraph.GetTag()->GetName(name, false);
    EXPECT_STREQ(name.GetString(), "Note");
    EXPECT_EQ(Body(), "Hello world");
}
