#include "article_paragraphs.h"
#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/leadin.h"
#include "document/objects/object_factory.h"
#include "document/objects/round_trip_bodies.h"
#include "document/objects/run_kinds.h"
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
#include "foundation/value_pair.h"
#include "storage/style_table.h"
#include "support/fake_format_state.h"
#include "support/recording_owner.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
        int changed = -1;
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
        CTexParagraphImpl reloaded(8, &m_document);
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
    for (const Source& s : {Source{"Hello world", "0x0004Item0x00010x0004List"},
                            Source{"\\QIT{\\QLS{a}}Hello world", "0x0004Item0x00010x0004List0x000d\\QIT{\\QLS{a}}"}}) {
        SCOPED_TRACE(s.body);
        CTexParagraphImpl source(9, &m_document);
        source.SetTag(CTagHandle("Item", &m_styles));
        source.PushEnvironmentTag(list);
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
            target.SetMarkToEdge(end, false);
            const int second = target.NewLineStart(end, true);
            CFakeFormatState state(nullptr);
            ASSERT_TRUE(target.ReplaceRange(start, end, 2, &material, &state, changed));
            EXPECT_EQ(changed, 32);
            EXPECT_EQ(Write(*target.GetContentRoot()), s.body);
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
    EnvironmentTag("List", 5);
    Read(m_paragraph, "world");
    CEditMaterial material;
    material.secondText = "0x0004Item0x00010x0004List0x000d\\QIT{\\QLS{a}}";
    const std::string latex = "\\QIT{\\QLS{b}}Hello ";
    material.text =
        CCharString("LST:") + FormatLengthField(static_cast<int>(latex.size())) + latex.c_str() + "0x0006PARA:0000000";
    int changed = 0;
    ASSERT_TRUE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
    EXPECT_EQ(Body(), "\\QIT{\\QLS{b}}Hello world");
    EXPECT_EQ(m_paragraph.GetContentRoot()->GetChild(2)->GetKind(), WORD);
}

TEST_F(ParagraphRangeEditTest, LeadinDialogValuesGoToTheLeadinOfTheItem) {
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("List", 5)));
    Read(m_paragraph, "\\QIT{\\QLS{a}}Hello world");
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, {CLeadin::SELECTOR, 1});
    message.SetUnsigned(1, 1);
    const uint16_t ids[] = {KEYWORD_QLS};
    message.SetBytes(2, ids, sizeof(ids));
    CTextScanner scanner("b", 1, &m_styles, &m_catalog.Get());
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
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Write(*plain.GetContentRoot()), "Hello world");
}

TEST_F(ParagraphRangeEditTest, AFormatTextWhoseLeadinCannotBeReadGivesTheItemANewOne) {
    EnvironmentTag("List", 5);
    for (const char* leadIn : {"0x0003abc", "000000", "0x0004\\QLE", ""}) {
        SCOPED_TRACE(leadIn);
        Read(m_paragraph, "world");
        CEditMaterial material;
        material.secondText = CCharString("0x0004Item0x00010x0004List") + leadIn;
        int changed = 0;
        ASSERT_TRUE(m_paragraph.ReplaceRange(0, 0, 2, &material, nullptr, changed));
        EXPECT_EQ(changed, 32);
        EXPECT_TRUE(m_paragraph.StartsWithLeadin());
        EXPECT_FALSE(m_paragraph.HasLeadinLevelMark(0));
        EXPECT_EQ(Body(), "world");
    }
}

namespace {

// Selections of a paragraph that objects take the place of, with the math layer's classes installed as start-up
// installs them.
class ParagraphRangeInsertTest : public MathParagraphEditFixture {
protected:
    void Read(const std::string& body) { ParagraphEditFixture::Read(m_paragraph, body); }
};

} // namespace

TEST_F(ParagraphRangeInsertTest, AnInsertedObjectTakesTheSelectionsPlaceAndUndoBringsItBack) {
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        CValuePair pair;
        const char* inserted;
        const char* caret;
    };
    // Structures take the selection inside, with the caret behind it; other objects replace it, with the caret
    // behind them.
    const Case cases[] = {
        {"Hello world",
         "PARA:2",
         "PARA:3",
         {SELECT_FRACTION, 1},
         "Hello $\\frac{world}{}$",
         "PARA:3,MATH:1,FRACTION:1,NUM:1"},
        {"$a+x+y=b$ z",
         "PARA:1,MATH:2",
         "PARA:1,MATH:5",
         {SELECT_RADICAL, 1},
         "$a+\\sqrt{x+y}=b$ z",
         "PARA:1,MATH:3,RADICAL:1,RADICAND:3"},
        {"a $x+y+z$ b",
         "PARA:3,MATH:2",
         "PARA:3,MATH:3",
         {SELECT_SUPERSCRIPT, 1},
         "a $x+^{y}+z$ b",
         "PARA:3,MATH:3,SCRIPT:1,SUPER:1"},
        {"Hello world", "PARA:2", "PARA:3", {'Z', 0}, "Hello Z", "PARA:3"},
        {"Hello world", "PARA:3", "PARA:1", {SELECT_SPACE, 1}, "Hello ", "PARA:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b);
        Read(c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, c.pair);
        CEditMaterial material;
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.inserted);
        EXPECT_EQ(MarkText(a), c.caret);
        EXPECT_EQ(MarkText(b), c.caret);
        ASSERT_TRUE(m_paragraph.ReplaceRange(a, b, 3, &material, nullptr, changed));
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(m_paragraph.CompareMarks(a, b), 1);
        // Undo after the paragraph was reloaded from its record.
        Read(c.inserted);
        const int start = m_paragraph.NewMark();
        const int end = m_paragraph.NewMark();
        ASSERT_TRUE(m_paragraph.ReplaceRange(start, end, 3, &material, nullptr, changed));
        EXPECT_EQ(Body(), c.body);
    }
}

TEST_F(ParagraphRangeInsertTest, InsertionsThatCannotBeMadeChangeNothing) {
    // Forty nested fractions: a structure over them would nest deeper than the limit.
    std::string deep = "x";
    for (int i = 0; i < 20; ++i)
        deep = "\\frac{" + deep + "}{}";
    const std::string body = "$" + deep + "$ end";
    struct Case {
        CValuePair pair;
        bool handled;
        bool warned;
    };
    // A lead-in, a geometric space and a frame from a message are not inserted this way, nor a pair of another flag.
    for (const Case& c : {Case{{SELECT_FRACTION, 1}, false, true}, Case{{SELECT_LEADIN, 1}, false, false},
                          Case{{SELECT_GEOSPACE, 1}, false, false}, Case{{SELECT_FRACTION, 2}, false, false}}) {
        SCOPED_TRACE(c.pair.m_first);
        m_presenter.m_shown.clear();
        Read(body);
        const auto [a, b] = Marks("PARA:0", "PARA:1");
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, c.pair);
        CEditMaterial material;
        int changed = 0;
        EXPECT_EQ(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, &material), c.handled);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(Body(), body);
        EXPECT_TRUE(material.text.IsEmpty());
        EXPECT_EQ(Shown().size(), c.warned ? 1u : 0u);
    }
    // A character may replace it.
    const auto [a, b] = Marks("PARA:0", "PARA:1");
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, {'Z', 0});
    int changed = 0;
    EXPECT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(Body(), "Z end");
}

TEST_F(ParagraphRangeInsertTest, AMatrixReadFromTheTextFillsTheSelectedMatrix) {
    const std::string grid = "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}";
    Read("Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
    const auto [a, b] = Marks("PARA:2", "PARA:3");
    CByteBuffer text(("$" + grid + "\\CELL{x}\\CELL{y^{2}}$").c_str());
    CCommandMessage message(CMD_FILL_MATRIX, nullptr);
    message.SetPointer(3, &text);
    // The whole grid (two rows of one column) from its first cell.
    message.SetUnsigned(6, 1);
    message.SetUnsigned(7, 1);
    message.SetUnsigned(9, 1);
    message.SetUnsigned(1, 2);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "Let $" + grid + "\\CELL{x}\\CELL{y^{2}}$ be");
    EXPECT_EQ(m_paragraph.CompareMarks(a, b), 2);
    // The message no longer points into the list the matrix was read into.
    void* pointer = nullptr;
    EXPECT_FALSE(message.GetPointer(3, pointer) && pointer);

    // Text that holds anything but one matrix in math fills nothing.
    for (const char* other : {"x", "$x$", "$\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{p}\\CELL{q}x$"}) {
        SCOPED_TRACE(other);
        Read("Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
        const auto [c, d] = Marks("PARA:2", "PARA:3");
        CByteBuffer otherText(other);
        message.SetPointer(3, &otherText);
        EXPECT_FALSE(m_paragraph.EditBetweenMarks(c, d, message, changed, nullptr, nullptr));
        EXPECT_EQ(Body(), "Let $" + grid + "\\CELL{a}\\CELL{b}$ be");
    }
}

namespace {

class ParagraphRangeMarksTest : public ParagraphEditFixture {
protected:
    int LineStartAt(const char* text) {
        const int mark = MarkAt(text);
        const int line = m_paragraph.NewLineStart(mark, true);
        m_paragraph.ReleaseMark(mark);
        return line;
    }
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

// Edits that put a selection into a run or a structure: the paragraph they leave writes a body that reads back into
// the same objects, and an edit that cannot do so leaves the body as it was.
class ParagraphRangeReadBackTest : public MathParagraphEditFixture {
protected:
    enum Edit { FRACTION_OVER, RADICAL_OVER, WRAP_MATH, WRAP_TEXT, WRAP_TAGGED };
    struct Case {
        const char* body;
        const char* a;
        const char* b;
        Edit edit;
        const char* edited; // null: the edit is refused
    };

    static CCommandMessage Message(Edit edit) {
        if (edit == FRACTION_OVER || edit == RADICAL_OVER) {
            CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
            message.SetPair(0, CValuePair(edit == FRACTION_OVER ? SELECT_FRACTION : SELECT_RADICAL, 1));
            return message;
        }
        CCommandMessage message(CODE_WRAP_IN_RUN, nullptr);
        message.SetUnsigned(0, edit == WRAP_MATH ? RUN_MATH : edit == WRAP_TEXT ? RUN_TEXT : RUN_TAGGED);
        message.SetString(1, "em");
        return message;
    }

    void Check(const Case& c) {
        SCOPED_TRACE(std::string(c.body) + " " + c.a + " " + c.b + " edit " + std::to_string(c.edit));
        Read(c.body);
        const auto [a, b] = Marks(c.a, c.b);
        CCommandMessage message = Message(c.edit);
        CFakeFormatState state(nullptr);
        int changed = 0;
        const bool done = m_paragraph.EditBetweenMarks(a, b, message, changed, &state, nullptr);
        EXPECT_EQ(done, c.edited != nullptr);
        const std::string written = Body();
        EXPECT_EQ(written, c.edited ? c.edited : c.body);
        CTexParagraphImpl again(9);
        again.SetTag(CTagHandle("Body", &m_styles));
        Read(again, written);
        EXPECT_EQ(Write(*again.GetContentRoot()), written);
    }
};

TEST_F(ParagraphRangeReadBackTest, AMathRunMadeOverASelectionHoldsMath) {
    const Case cases[] = {
        // Blanks have no place in math; a formula taken in joins the new one, and so does the one after it.
        {"a $x$ b", "PARA:2", "PARA:5", WRAP_MATH, "a $xb$"},
        {"Let $\\alpha \\leq \\beta $ hold.", "PARA:0", "PARA:4", WRAP_MATH, "$Let\\alpha \\leq \\beta $hold."},
        {"Heq $\\alpha _{i}$ r", "PARA:0", "PARA:2", WRAP_MATH, "$Heq\\alpha _{i}$ r"},
        // A tagged run taken in holds math too.
        {"\\QTR{em}{ab cd}", "PARA:0", "PARA:1", WRAP_MATH, "$\\QTR{em}{abcd}$"},
        {"\\QTR{em}{a b} c", "PARA:0", "PARA:3", WRAP_MATH, "$\\QTR{em}{ab}c$"},
        // Math in math, or text in text, makes no run.
        {"$x+y$", "PARA:1,MATH:1", "PARA:1,MATH:2", WRAP_MATH, nullptr},
        {"Hello world", "PARA:0", "PARA:1", WRAP_TEXT, nullptr},
        // A tagged run holding math stands in a math run.
        {"a\\times\\ x", "PARA:0", "PARA:3", WRAP_TAGGED, "$\\QTR{em}{a\\times \\ }$x"},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ParagraphRangeReadBackTest, AStructureMadeOverATextSelectionTakesItAsMath) {
    const Case cases[] = {
        {"Hello world", "PARA:0", "PARA:3", RADICAL_OVER, "$\\sqrt{Helloworld}$"},
        // The control space keeps the blank that ends the command before it, as math reads it.
        {"a\\times\\ x", "PARA:0", "PARA:4", FRACTION_OVER, "$\\frac{a\\times \\ x}{}$"},
        {"\\QTR{section*}{Intro} text", "PARA:1,TAGDRUN:1,WORD:3", "PARA:2", RADICAL_OVER,
         "\\QTR{section*}{Int$\\sqrt{\\QTR{section*}{ro}}$}text"},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ParagraphRangeReadBackTest, ASelectionEndingInsideAStructureIsNotTakenTwice) {
    // The structure an end lies in would go into the new object whole and stay where it was as well.
    const Case cases[] = {
        {"We have $H_{c}$ by 2.", "PARA:0", "PARA:5,MATH:2,SCRIPT:2,SUB:1", WRAP_MATH, nullptr},
        {"Heq $\\alpha _{i}$ r", "PARA:0", "PARA:3,MATH:2,SCRIPT:2,SUB:0", WRAP_MATH, nullptr},
        {"We have $H_{c}$ by 2.", "PARA:0", "PARA:5,MATH:2,SCRIPT:2,SUB:1", FRACTION_OVER, nullptr},
        {"$x+\\frac{a}{b}$", "PARA:1,MATH:1", "PARA:1,MATH:3,FRACTION:1,NUM:1", FRACTION_OVER, nullptr},
    };
    for (const Case& c : cases)
        Check(c);
}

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

namespace {

class ParagraphEditWalkTest : public MathParagraphEditFixture {
protected:
    // Random walks from the body, each of `steps` steps; the first failure, empty when every walk held.
    // The edits give the paragraph the tags and environments of the default style.
    std::string Walk(const char* body, int walks, int steps, CEditWalkChecks checks) {
        CDocStyleTable& styles = DefaultStyleTable();
        const CWalkTags tags = CWalkTags::Of(styles);
        std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(body)));
        for (int w = 0; w < walks; ++w) {
            std::vector<uint8_t> bytes(static_cast<size_t>(2 * steps));
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            CParagraphEditWalk walk(body, &styles, &m_document, checks, tags);
            if (walk.Run(bytes.data(), bytes.size(), static_cast<size_t>(steps)) != CParagraphEditWalk::STEP_OK)
                return walk.Failure();
        }
        return std::string();
    }
};

} // namespace

TEST_F(ParagraphEditWalkTest, ArticleParagraphsReadBackByteForByte) {
    for (const char* body : kArticleParagraphs) {
        Read(body);
        EXPECT_EQ(Body(), body);
    }
}

TEST_F(ParagraphEditWalkTest, HeldMarksSurviveRandomEditsOfEveryBody) {
    // The marks alone, undo's replay included: replay and read-back faults have tests of their own.
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    std::vector<const char*> bodies(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
    bodies.insert(bodies.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Walk(body, 8, 40, marksOnly), "");
    }
}

using ParagraphReplayWalkTest = MathParagraphEditFixture;

// Random edits at and between marks over every round-trip body and article paragraph, giving it the tags and
// environments of the default style: each recorded edit replays to the format and the body byte for byte, each body
// written reads back the same, undo on the paragraph itself gives it back and every held mark stays valid.
TEST_F(ParagraphReplayWalkTest, EveryRecordedEditReplaysToTheParagraphItChanged) {
    constexpr int WALKS = 40;
    constexpr size_t STEPS = 48;
    // The walk's operations: 0 and 1 at a mark, 2 between marks, 3 and 4 moving and placing a mark, 7 undo.
    constexpr uint8_t OPS[] = {0, 1, 2, 3, 4, 7};
    CDocStyleTable& styles = DefaultStyleTable();
    const CWalkTags tags = CWalkTags::Of(styles);
    ASSERT_FALSE(tags.environment.empty());
    std::mt19937 random(39);
    std::vector<const char*> bodies(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
    bodies.insert(bodies.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
    int failed = 0;
    std::string first;
    for (const char* body : bodies) {
        for (int w = 0; w < WALKS; ++w) {
            // Steps of the edits at and between marks, of placing and moving marks, and of undo.
            std::vector<uint8_t> bytes(2 * STEPS);
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] =
                    static_cast<uint8_t>(i % 2 ? random() : OPS[random() % std::size(OPS)] + 8 * (random() % 32));
            CParagraphEditWalk walk(body, &styles, &m_document, {}, tags);
            if (walk.Run(bytes.data(), bytes.size(), STEPS) == CParagraphEditWalk::STEP_OK)
                continue;
            if (!failed++)
                first = walk.Failure() + "\n" + walk.Log();
        }
    }
    EXPECT_EQ(failed, 0) << first;
}
