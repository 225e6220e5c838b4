/*
 * Exercises edits between two marks of a paragraph and the replay of the records these edits
 * leave. Typically a body is read from LaTeX, marks are set from position texts, a command message
 * goes through EditBetweenMarks, and the body is written out again for comparison. An edit given a
 * CEditMaterial can leave a record in it, and ReplaceRange turns that record back into content or
 * tags, guided by a kind number. Records are also built by hand here, to pin down their format and
 * how unreadable ones are refused.
 */
#include "paragraph_edit_fixture.h"

#include "document/objects/leadin.h"
#include "document/objects/tag_handle.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/fake_format_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using ParagraphRangeEditTest = ParagraphEditFixture;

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
    // A bare PARA:1 lies behind the first object, while PARA:1,WORD:2 lies inside it, behind two
    // letters. The first row thus deletes "llo wor" and leaves "Held"; the second covers the same
    // range from right to left.
    const Case cases[] = {
        {"Hello world", "PARA:1,WORD:2", "PARA:3,WORD:3", CMD_DELETE_RIGHT, 0, 1, true},
        {"Hello world", "PARA:3,WORD:3", "PARA:1,WORD:2", CMD_DELETE_LEFT, 0, 2, true},
        {"Hello world", "PARA:0", "PARA:3", CMD_DELETE_LEFT, 0, 2, true},
        {"a $x+y$ b", "PARA:3,MATH:1", "PARA:3,MATH:2", CMD_DELETE_LEFT, 0, 2, false},
        {"a $x+y$ b", "PARA:1", "PARA:4", CMD_DELETE_RIGHT, 0, 1, false},
        {"Let $\\alpha \\leq \\beta $ hold.", "PARA:2", "PARA:5", CMD_DELETE_LEFT, 0, 2, false},
        {"a\\frac{1}{2}b", "PARA:1", "PARA:2", CMD_DELETE_LEFT, 0, 2, false},
        {"\\QTR{em}{very $x$ good}", "PARA:1,TAGDRUN:1,WORD:2", "PARA:1,TAGDRUN:3", CMD_DELETE_LEFT, 0, 2, false},
        {"Hello world", "PARA:2", "PARA:3", CODE_WRAP_IN_RUN, RUN_TAGGED, 3, true},
        {"Hello big world", "PARA:1,WORD:2", "PARA:5,WORD:2", CODE_WRAP_IN_RUN, RUN_TAGGED, 3, true},
        {"a $x+y$ b", "PARA:0", "PARA:3", CODE_WRAP_IN_RUN, RUN_TAGGED, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b + " code " + std::to_string(c.code));
        CEditMaterial material;
        const auto [a, b] = EditBetween(c.body, c.a, c.b, c.code, c.argument, material);
        // Starts at a value that no expectation uses, so the check below shows that the replay
        // wrote it.
        int changed = -1;
        const std::string edited = Body();
        EXPECT_NE(edited, c.body);
        ASSERT_EQ(material.text.Left(4), "LST:");

        // The replay gets the marks as the edit left them, without setting them again.
        ASSERT_TRUE(m_paragraph.ReplaceRange(a, b, c.kind, &material, nullptr, changed));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.body);
        // The same answer is expected for rows whose marks ran from right to left: the replay
        // arranges both marks around the restored content instead of bringing back their old
        // order.
        EXPECT_EQ(m_paragraph.CompareMarks(a, b), 1);
        // The fifth row leaves the words a and b side by side, written as "ab". Reading that text
        // gives a single word, so a record made against two objects has no matching place in it.
        if (!c.reload)
            continue;
        // Undo after the paragraph was reloaded from its record.
        CTexParagraphImpl reloaded(8, &m_document);
        reloaded.SetTag(CTagHandle("Body", &m_styles));
        Read(reloaded, edited);
        // These marks are never moved to the place of the edit, so the replay has to find that
        // place from the record alone.
        const int start = reloaded.NewMark();
        const int end = reloaded.NewMark();
        ASSERT_TRUE(reloaded.ReplaceRange(start, end, c.kind, &material, nullptr, changed));
        EXPECT_EQ(Write(*reloaded.GetContentRoot()), c.body);
        EXPECT_EQ(reloaded.CompareMarks(start, end), 1);
    }
}

TEST_F(ParagraphRangeEditTest, DeletionsOfNothingChangeNothing) {
    Read(m_paragraph, "Hello world");
    // Both marks share one place, so the range is empty. The command still counts as handled and
    // returns true, but it writes no record and so leaves undo nothing to replay.
    const auto [a, b] = Marks("PARA:1,WORD:2", "PARA:1,WORD:2");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    CEditMaterial material;
    int changed = -1;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), "Hello world");
    EXPECT_TRUE(material.text.IsEmpty());
    // The flag is not cleared after Read in this test, so the check also relies on reading a body
    // leaving the paragraph unmodified.
    EXPECT_FALSE(m_paragraph.IsModified());
}

TEST_F(ParagraphRangeEditTest, ADeletionCanTakeTheFollowingBlankAlong) {
    Read(m_paragraph, "Hello big world");
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    // Without the extra blank, taking out "big" would leave two blanks between "Hello" and
    // "world".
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
    // The message points to a local buffer, which must therefore live until the edit has run.
    message.SetPointer(1, &strayCloser);
    int changed = 0;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "a}b world");
    EXPECT_TRUE(Shown().empty());
    Read(m_paragraph, "Hello world");
    const auto [c, d] = Marks("PARA:0", "PARA:1");
    changed = 0;

    // The message is used again with only its text exchanged. This text holds a word, a blank and
    // a formula, so one selected word can give way to several objects.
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
    // In the first row the selection ends behind the fourth object of the formula, the equals
    // sign, which is dropped to give "x+y". In the second the blank behind the sign goes with it,
    // while the blank before it stays. The third has no equals sign and comes back whole, with its
    // dollar signs.
    const Case cases[] = {
        {"$x+y=z$", "PARA:0", "PARA:1,MATH:4", "$x+y=z$", "x+y"},
        {"a+b = ", "PARA:0", "PARA:6", "a+b = ", "a+b "},
        {"$x+y$", "PARA:0", "PARA:1", "$x+y$", "$x+y$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(m_paragraph, c.body);
        // The marks are passed in reverse, the end of the selection first, so the command has to
        // put them in order itself.
        const auto [a, b] = Marks(c.b, c.a);
        CCommandMessage message(CMD_ENGINE_TEXT, nullptr);
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
        EXPECT_EQ(Body(), c.bodyAfter);
        CObjectList* list = nullptr;
        ASSERT_TRUE(message.GetPointer(3, list));
        ASSERT_NE(list, nullptr);
        // The list comes back through the message as a separate object that the caller must
        // delete; the paragraph keeps its own content.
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
    // One step takes the first mark from behind the "H" to behind the "e", in the direction of the
    // second mark.
    const auto [from, to] = Marks("PARA:1,WORD:1", "PARA:3");
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(from, to, step, changed, nullptr, nullptr));
    EXPECT_EQ(MarkText(from), "PARA:1,WORD:2");
    const auto [c, d] = Marks("PARA:1", "PARA:1");
    // With both marks in one place there is nowhere to step, and the command answers false.
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(c, d, step, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "Hello \\QTR{em}{very big} world");

    CCommandMessage unknown(CMD_SCROLL, nullptr);
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(a, b, unknown, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 0);
}

TEST_F(ParagraphRangeEditTest, RecordTextsThatCannotBeReadReplayNothing) {
    Read(m_paragraph, "Hello world");
    // A list record is "LST:" followed by a text, a position and one more field, each behind its
    // length. The four texts fail on an unknown prefix, a closing brace without an opener,
    // position 40 in a paragraph of three objects, and a length of 9 with only one character left.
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
    // Zero is written as six plain zeros, without the 0x prefix that other lengths carry: 26
    // becomes 0x001a. An empty field is thus exactly "000000".
    EXPECT_STREQ(FormatLengthField(0).GetString(), "000000");
    EXPECT_STREQ(FormatLengthField(26).GetString(), "0x001a");
    const char* text = "0x001aXY";
    int length = 0;
    // Reading moves the pointer past the field, so what the length counts starts right there. The
    // second argument bounds the reading: a field cut off after four characters is refused.
    ASSERT_TRUE(ReadLengthField(text, text + 8, length));
    EXPECT_EQ(length, 26);
    EXPECT_STREQ(text, "XY");
    const char* shortText = "0x01";
    EXPECT_FALSE(ReadLengthField(shortText, shortText + 4, length));
}

TEST_F(ParagraphRangeEditTest, ATagRecordRestoresTheTag) {
    Read(m_paragraph, "Hello world");
    CEditMaterial material;
    // The name "Note" stands behind its length of 4, and the two fields after it are empty.
    material.text = "TAG:0x0004Note000000000000";
    int changed = 0;
    // A tag record is refused under kind 2 and accepted under kind 5, so the kind has to match the
    // record. The refusal leaves the material usable for the second call.
    EXPECT_FALSE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
    EXPECT_TRUE(m_paragraph.ReplaceRange(0, 0, 5, &material, nullptr, changed));
    EXPECT_EQ(changed, 32);
    CCharString name;
    m_paragraph.GetTag()->GetName(name, false);
    EXPECT_STREQ(name.GetString(), "Note");
    EXPECT_EQ(Body(), "Hello world");
}

TEST_F(ParagraphRangeEditTest, ReplayRestoresTheFormatOfAListItemWithItsLeadin) {
    struct Source {
        const char* body;
        // What the deletion of its first word writes as the format: a numbered lead-in is part of it.
        const char* format;
    };
    // The paragraph that undo finds may have lost the item's format or be an item of another list.
    struct Target {
        const char* environment;
        const char* body;
    };
    const CTagHandle list = EnvironmentTag("List", 5);
    const CTagHandle other = EnvironmentTag("Enum", 6);
    // The lead-in of the first source is a plain one, which the writer leaves out of the body, so
    // its format ends after the list name. The numbered lead-in adds its LaTeX of 13 characters,
    // hence 0x000d.
    for (const Source& s : {Source{"Hello world", "0x0004Item0x00010x0004List"},
                            Source{"\\QIT{\\QLS{a}}Hello world", "0x0004Item0x00010x0004List0x000d\\QIT{\\QLS{a}}"}}) {
        SCOPED_TRACE(s.body);
        CTexParagraphImpl source(9, &m_document);
        source.SetTag(CTagHandle("Item", &m_styles));
        source.PushEnvironmentTag(list);
        // The environment has to be in place before the body is read: a list item gets a lead-in
        // even when its text names none. That is why "Hello" lies between PARA:1 and PARA:2 for
        // both sources.
        Read(source, s.body);
        const int a = source.NewMark();
        const int b = source.NewMark();
        // "Hello", behind the list item's lead-in.
        ASSERT_TRUE(source.SetMarkFromText(a, "PARA:1"));
        ASSERT_TRUE(source.SetMarkFromText(b, "PARA:2"));
        CEditMaterial material;
        material.flag = 1;
        CCommandMessage message(CMD_DELETE_LEFT, nullptr);
        int changed = 0;
        ASSERT_TRUE(source.EditBetweenMarks(a, b, message, changed, nullptr, &material));
        EXPECT_EQ(std::string(material.secondText.GetString()), s.format);

        // The targets cover a paragraph without a list, an item of another list with its own
        // lead-in, and an item of the right list. All three must end up the same.
        for (const Target& t :
             {Target{nullptr, " world"}, Target{"Enum", "\\QIT{\\QLC{}} world"}, Target{"List", " world"}}) {
            SCOPED_TRACE(t.body);
            CTexParagraphImpl target(10, &m_document);
            target.SetTag(CTagHandle("Body", &m_styles));
            if (t.environment)
                target.PushEnvironmentTag(t.environment[0] == 'E' ? other : list);
            Read(target, t.body);
            const int start = target.NewMark();
            const int end = target.NewMark();
            const int first = target.NewLineStart(0, false);
            // The mark goes to this edge only to place the second line start; the replay then
            // moves both marks around the restored word.
            target.SetMarkToEdge(end, false);
            const int second = target.NewLineStart(end, true);
            CFakeFormatState state(nullptr);
            ASSERT_TRUE(target.ReplaceRange(start, end, 2, &material, &state, changed));
            EXPECT_EQ(changed, 32);
            EXPECT_EQ(Write(*target.GetContentRoot()), s.body);
            // The environments are replaced, not added to: a target that was in "Enum" must have
            // left it to match the source.
            EXPECT_EQ(target.CompareTags(source, 0), CParagraph::TAGS_SAME_ENVIRONMENTS);
            // Exactly one lead-in, and the marks around what came back.
            EXPECT_TRUE(target.StartsWithLeadin());
            EXPECT_EQ(target.GetContentRoot()->GetChild(2)->GetKind(), WORD);
            EXPECT_EQ(MarkTextOf(target, start), "PARA:1");
            EXPECT_EQ(MarkTextOf(target, end), "PARA:2");
            // The whole paragraph is laid out again under its restored tags.
            EXPECT_TRUE(target.IsLineStartValid(first));
            EXPECT_FALSE(target.IsLineStartValid(second));
            EXPECT_EQ(state.m_stackResets, 1);
        }
    }
}

TEST_F(ParagraphRangeEditTest, RecordedMaterialThatStartsWithALeadinBringsItsOwn) {
    // The returned handle is not used and the paragraph gets no environment here, so "List"
    // reaches it only through the format text below.
    EnvironmentTag("List", 5);
    Read(m_paragraph, "world");
    CEditMaterial material;
    material.secondText = "0x0004Item0x00010x0004List0x000d\\QIT{\\QLS{a}}";
    const std::string latex = "\\QIT{\\QLS{b}}Hello ";
    // The LaTeX has 19 characters, so its length field is 0x0013. The closing literal reads as the
    // length 6, the position "PARA:0" and an empty last field.
    material.text =
        CCharString("LST:") + FormatLengthField(static_cast<int>(latex.size())) + latex.c_str() + "0x0006PARA:0000000";
    int changed = 0;
    ASSERT_TRUE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
    // The format text names lead-in "a" and the recorded content brings "b". The content wins, and
    // the next check shows that no second lead-in stands before the word.
    EXPECT_EQ(Body(), "\\QIT{\\QLS{b}}Hello world");
    EXPECT_EQ(m_paragraph.GetContentRoot()->GetChild(2)->GetKind(), WORD);
}

TEST_F(ParagraphRangeEditTest, LeadinDialogValuesGoToTheLeadinOfTheItem) {
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("List", 5)));
    Read(m_paragraph, "\\QIT{\\QLS{a}}Hello world");
    // The selection is the blank behind "Hello" and does not touch the lead-in. The values must
    // still reach the lead-in, and the first mark must keep its place.
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, {CLeadin::SELECTOR, 1});
    message.SetUnsigned(1, 1);
    const uint16_t ids[] = {KEYWORD_QLS};
    message.SetBytes(2, ids, sizeof(ids));
    CTextScanner scanner("b", 1, &m_styles, &m_catalog.Get());
    // Only the first level gets a list; the language sets the remaining entries to null. Its
    // content is read from the one-character scanner, so "b" takes the place of "a".
    CObjectList* lists[CLeadin::MAX_LEVELS] = {new CObjectList(LEADIN_TEXT, MODE_TEXT)};
    lists[0]->ReadLatex(&m_paragraph, MODE_TEXT, scanner);
    message.SetPointer(3, lists);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_EQ(Body(), "\\QIT{\\QLS{b}}Hello world");
    EXPECT_EQ(MarkText(a), "PARA:2");
    EXPECT_TRUE(m_paragraph.IsModified());

    // A paragraph outside lists has no lead-in to take them.
    CTexParagraphImpl plain(8, &m_document);
    plain.SetTag(CTagHandle("Body", &m_styles));
    Read(plain, "Hello world");
    const int c = plain.NewMark();
    const int d = plain.NewMark();
    plain.SetMarkToEdge(d, false);
    EXPECT_FALSE(plain.EditBetweenMarks(c, d, message, changed, nullptr, nullptr));
    // The variable still held 32 from the edit before, so the refused command must have reset it.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Write(*plain.GetContentRoot()), "Hello world");
}

TEST_F(ParagraphRangeEditTest, AFormatTextWhoseLeadinCannotBeReadGivesTheItemANewOne) {
    EnvironmentTag("List", 5);
    // These are a text that is no lead-in, an empty field, a bare command with nothing behind it,
    // and a format that ends after the list name. None of them makes the replay fail.
    for (const char* leadIn : {"0x0003abc", "000000", "0x0004\\QLE", ""}) {
        SCOPED_TRACE(leadIn);
        Read(m_paragraph, "world");
        CEditMaterial material;
        material.secondText = CCharString("0x0004Item0x00010x0004List") + leadIn;
        int changed = 0;
        // The material's text is left empty, so the format alone is enough for a successful
        // replay.
        ASSERT_TRUE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
        EXPECT_EQ(changed, 32);
        EXPECT_TRUE(m_paragraph.StartsWithLeadin());
        EXPECT_FALSE(m_paragraph.HasLeadinLevelMark(0));
        // The new lead-in has no level mark and is not written out, so only the lead-in checks
        // above can tell that it is there.
        EXPECT_EQ(Body(), "world");
    }
}
