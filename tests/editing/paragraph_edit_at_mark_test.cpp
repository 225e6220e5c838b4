/*
 * Sends command messages to a paragraph at a mark, or between marks, and checks the return value,
 * the change value, the TeX the body writes and where the marks went. A fixture reads TeX into the
 * paragraph and sets marks from path texts. EditAtMark then takes the mark, the message, a format
 * state holding pending input, and optionally a material that receives the record for undo. Some
 * requests write answers back into their message, so messages are not constant. Later groups cover
 * math objects, list environments, notices, word walks for proofing and the proofing session's own
 * text conversions.
 */
#include "../document/objects/edit_session.h"
#include "paragraph_edit_fixture.h"
#include "proofing_checker.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "document/objects/leadin.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/proofing_session.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"
#include "support/recording_owner.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Positions are written as paths whose numbers count from 1, and a position stands after the
// object it numbers. In "ab cd" the objects are the word, the space and the word, so PARA:0 is the
// start, PARA:2 lies after the space, and PARA:3,WORD:1 lies between "c" and "d".
class ParagraphEditAtMarkTest : public ParagraphEditFixture {
protected:
    static CCommandMessage Typed(char16_t c) { return CEditSession::Typed(c); }
    static CCommandMessage Selector(int selector) { return CEditSession::Selector(selector); }
    static CCommandMessage Named(int code, const char* name) {
        CCommandMessage message(code, nullptr);
        message.SetString(0, name);
        return message;
    }
    // A mark of the depth: inside a word in tagged runs nested two less deep.
    int NestedMark(int depth) {
        std::string body = "xy";
        std::string path = "PARA:1";
        // The depth is the number of path steps: one for PARA, one for each TAGDRUN and one for
        // WORD. Depth 40 therefore takes 38 turns of this loop, which wraps the body from the
        // inside out while the path grows inward.
        for (int i = 0; i < depth - 2; ++i) {
            body = "\\QTR{em}{" + body + "}";
            path += ",TAGDRUN:1";
        }
        Read(body);
        const int mark = MarkAt(path + ",WORD:1");
        // Checks the arithmetic above, since the limit test relies on marks that stand at exactly
        // the depth asked for.
        EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetPath()->GetDepth(), depth);
        return mark;
    }

    // Carries the pending input mode and tag from one edit to the next, so a test that depends on
    // them sets them first.
    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(ParagraphEditAtMarkTest, EditsWriteTheBodyAndMoveTheMarks) {
    // A request can succeed without changing anything, so the result and the change value are
    // separate columns. In this table 1 goes with edits of the content, 32 with a change of the
    // paragraph's tag and 0 with no change.
    struct Case {
        const char* name;
        const char* body;
        const char* caret;
        std::function<CCommandMessage()> message;
        bool result;
        int changed;
        const char* written;
        const char* caretAfter;
        const char* other;      // another mark
        const char* otherAfter; // where it went
    };
    // The marks follow the objects, not the character offsets. Deleting the space of "ab cd"
    // merges two words, so the caret at PARA:2 becomes PARA:1,WORD:2, and a mark behind "cd" falls
    // from PARA:3 to PARA:1. A space put into the middle of "abcd" does the reverse: PARA:1,WORD:3
    // becomes PARA:3,WORD:1, one character into the new third object.
    const Case cases[] = {
        {"typing joins the word", "ab cd", "PARA:1", [] { return Typed(u'x'); }, true, 1, "abx cd", "PARA:1", "PARA:3",
         "PARA:3"},
        {"typing inside a word", "ab cd", "PARA:3,WORD:1", [] { return Typed(u'x'); }, true, 1, "ab cxd",
         "PARA:3,WORD:2", "PARA:3,WORD:1", "PARA:3,WORD:2"},
        {"deleting left joins the words", "ab cd", "PARA:2", [] { return CCommandMessage(CMD_DELETE_LEFT, nullptr); },
         true, 1, "abcd", "PARA:1,WORD:2", "PARA:3", "PARA:1"},
        {"deleting right", "ab cd", "PARA:3,WORD:1", [] { return CCommandMessage(CMD_DELETE_RIGHT, nullptr); }, true, 1,
         "ab c", "PARA:3", "PARA:3", "PARA:3"},
        {"deleting at the end is left to the range", "ab", "PARA:1",
         [] { return CCommandMessage(CMD_DELETE_RIGHT, nullptr); }, false, 0, "ab", "PARA:1", "PARA:0", "PARA:0"},
        {"a space splits the word", "abcd", "PARA:1,WORD:2", [] { return Selector(10); }, true, 1, "ab cd", "PARA:2",
         "PARA:1,WORD:3", "PARA:3,WORD:1"},
        {"a special character", "a b", "PARA:1",
         [] {
             // Selector 8 takes its character from argument 1. The "!" becomes an object of its
             // own instead of joining the word, so the caret goes from PARA:1 to PARA:2 and the
             // mark behind "b" from PARA:3 to PARA:4.
             CCommandMessage message = Selector(8);
             message.SetUnsigned(1, u'!');
             return message;
         },
         true, 1, "a! b", "PARA:2", "PARA:3", "PARA:4"},
        {"a tag change", "ab", "PARA:1", [] { return Named(CODE_APPLY_TAG, "Note"); }, true, 32, "ab", "PARA:1",
         "PARA:0", "PARA:0"},
        {"the same tag again", "ab", "PARA:1", [] { return Named(CODE_APPLY_TAG, "Body"); }, false, 0, "ab", "PARA:1",
         "PARA:0", "PARA:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tag is set anew for each case because the case that applies "Note" changes it, and
        // the case after it needs "Body" in place for the repeated tag to count as no change.
        m_paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(c.body);
        const int caret = MarkAt(c.caret);
        const int other = MarkAt(c.other);
        CCommandMessage message = c.message();
        // Starts at a value that no case expects, so a refused edit must itself write 0.
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(caret, message, changed, &m_state, nullptr), c.result);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(Body(), c.written);
        EXPECT_EQ(MarkText(caret), c.caretAfter);
        EXPECT_EQ(MarkText(other), c.otherAfter);
        EXPECT_EQ(m_paragraph.IsModified(), c.changed != 0);
        m_paragraph.SetModified(false);
    }
}

TEST_F(ParagraphEditAtMarkTest, TheRecordOfAnEditReadsBackIntoWhatItRemoved) {
    Read("ab cd");
    int mark = MarkAt("PARA:0");
    CCommandMessage tag = Named(CODE_APPLY_TAG, "Note");
    CEditMaterial material;
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, tag, changed, &m_state, &material));
    // The record names the tag that was replaced, not the new one, because undo has to bring the
    // old one back. The field before the name is its length: 0x0004 for "Body".
    EXPECT_EQ(std::string(material.text.GetString()), "TAG:0x0004Body000000000000");

    struct Case {
        const char* body;
        const char* caret;
        int code;
        const char* removed;
    };
    // Removed material is written together with the runs around it, so that it reads back in the
    // same mode and with the same tag. The "+" taken out of a formula is recorded as "$+$", and
    // the "c" of the tagged run as "\QTR{em}{c}".
    const Case cases[] = {
        {"a $x+y$ b", "PARA:3,MATH:2", CMD_DELETE_LEFT, "$+$"},
        {"a \\QTR{em}{bc} d", "PARA:3,TAGDRUN:1,WORD:1", CMD_DELETE_RIGHT, "\\QTR{em}{c}"},
        {"ab cd", "PARA:1", CODE_DELETE_TEXT_ITEM, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        mark = MarkAt(c.caret);
        CCommandMessage message(c.code, nullptr);
        CEditMaterial removed;
        ASSERT_TRUE(m_paragraph.EditAtMark(mark, message, changed, &m_state, &removed));
        ASSERT_EQ(removed.text.Left(4), "LST:");
        CParaEditRecord record;
        // Reading takes two steps: ReadText parses the record's text, then ReadPaths takes the
        // paragraph's root to resolve the positions in it. The material and the start are checked
        // for presence before they are dereferenced.
        ASSERT_TRUE(record.ReadText(removed.text.GetString(), removed.text.GetLength(), &m_paragraph, &m_styles));
        ASSERT_TRUE(record.ReadPaths(&Root()));
        ASSERT_TRUE(record.material);
        EXPECT_EQ(Write(*record.material), c.removed);
        ASSERT_TRUE(record.start);
        // The recorded start is where the mark stands after the deletion. The replacement below
        // can therefore pass the same mark as both ends: an empty range, into which the material
        // goes without removing anything.
        EXPECT_EQ(std::string(record.start->ToText().GetString()), MarkText(mark));
        // Replayed, the record gives the body back.
        EXPECT_TRUE(m_paragraph.ReplaceRange(mark, mark, 2, &removed, &m_state, changed));
        EXPECT_EQ(Body(), c.body);
    }
}

TEST_F(ParagraphEditAtMarkTest, InsertionsStopAtTheNestingLimit) {
    struct Case {
        int depth;
        std::function<CCommandMessage()> message;
        bool accepted;
    };
    // Pasted material counts its depth less 3: a tagged run of a word is 4 deep, two nested ones 6.
    CByteBuffer run("\\QTR{em}{y}");
    CByteBuffer nested("\\QTR{em}{\\QTR{em}{y}}");
    // The message holds only a pointer to the buffer, and the inner function refers to it as well.
    // Both buffers are locals of the test and so outlive every message built from the table.
    auto paste = [](CByteBuffer& material) {
        return [&material] {
            CCommandMessage message(CMD_PASTE, nullptr);
            message.SetPointer(0, &material);
            return message;
        };
    };
    // Depth of the mark plus depth added may reach 41. A single run adds 1, so 40 passes and 41 is
    // refused; the nested one adds 3, so 38 passes and 39 is refused. A typed letter has the same
    // bounds as the single run, and the space of selector 10 the same as the nested one.
    const Case cases[] = {
        {40, [] { return Typed(u'z'); }, true},
        {41, [] { return Typed(u'z'); }, false},
        {38, [] { return Selector(10); }, true},
        {39, [] { return Selector(10); }, false},
        {40, paste(run), true},
        {41, paste(run), false},
        {38, paste(nested), true},
        {39, paste(nested), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const int mark = NestedMark(c.depth);
        const std::string before = Body();
        CCommandMessage message = c.message();
        int changed = 0;
        // The shown texts accumulate over the cases, so the count before the edit is kept: a
        // refusal must add exactly one message and an accepted edit none. The last case is a
        // refusal, which is why the final text can be checked after the loop.
        const size_t shown = ShownTexts().size();
        EXPECT_EQ(m_paragraph.EditAtMark(mark, message, changed, &m_state, nullptr), c.accepted);
        EXPECT_EQ(Body() != before, c.accepted);
        EXPECT_EQ(ShownTexts().size(), shown + (c.accepted ? 0 : 1));
    }
    EXPECT_EQ(ShownTexts().back(), "too deep");
}

TEST_F(ParagraphEditAtMarkTest, AnEditWhoseRecordCannotBeWrittenWholeIsTakenBack) {
    // The removed material is longer than a length field holds.
    const std::string raw(70000, 'r');
    // Length fields are four hexadecimal digits, as in 0x0004, and so reach 65535, while this raw
    // text has 70000 characters. It is a single object, and one backspace at PARA:1 removes all of
    // it.
    const std::string body = "\\RAWTEX{70000}{" + raw + "} b";
    Read(body);
    const int mark = MarkAt("PARA:1");
    const int after = MarkAt("PARA:3");
    CCommandMessage remove(CMD_DELETE_LEFT, nullptr);
    CEditMaterial material;
    int changed = -1;
    // An edit that could not be undone must leave no trace: the change value is 0, the body is
    // whole, the record is empty, and both marks are back. The second mark matters because it
    // stands behind the removed object and would have dropped from PARA:3 to PARA:2.
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, &material));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), body);
    EXPECT_TRUE(material.text.IsEmpty());
    EXPECT_EQ(MarkText(mark), "PARA:1");
    EXPECT_EQ(MarkText(after), "PARA:3");

    // The same over a selection.
    const int start = MarkAt("PARA:0");
    ASSERT_FALSE(m_paragraph.EditBetweenMarks(start, mark, remove, changed, &m_state, &material));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), body);
    EXPECT_TRUE(material.text.IsEmpty());

    // Without undo nothing needs the text, and the edit is made.
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), " b");
}

TEST_F(ParagraphEditAtMarkTest, ABackspaceRightAfterALeadinIsLeftToTheRange) {
    Read("ab");
    const int mark = MarkAt("PARA:0");
    CCommandMessage push = Named(CODE_PUSH_ENVIRONMENT, "itemize");
    int changed = -1;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
    ASSERT_TRUE(m_paragraph.StartsWithLeadin());
    const std::string body = Body();
    // The environment put a lead-in in front as the first object, which moved the mark from PARA:0
    // to PARA:1. What a backspace would now meet on the left is the lead-in and not text, so
    // EditAtMark declines and the caller has to deal with it.
    ASSERT_EQ(MarkText(mark), "PARA:1");
    CCommandMessage backspace(CMD_DELETE_LEFT, nullptr);
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, backspace, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), body);
    EXPECT_EQ(MarkText(mark), "PARA:1");
}

TEST_F(ParagraphEditAtMarkTest, EnvironmentLevelsComeAndGoWithTheLeadin) {
    Read("ab cd");
    const int mark = MarkAt("PARA:3,WORD:1");
    CCommandMessage push = Named(CODE_PUSH_ENVIRONMENT, "itemize");
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 1);
    EXPECT_TRUE(m_paragraph.StartsWithLeadin());
    // The lead-in counts as an object of the paragraph, so every position behind it rises by one;
    // removing the level takes the lead-in away and brings the old numbers back.
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");

    CCommandMessage pop(CODE_POP_ENVIRONMENT, nullptr);
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, pop, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_FALSE(m_paragraph.StartsWithLeadin());
    EXPECT_EQ(Body(), "ab cd");
    EXPECT_EQ(MarkText(mark), "PARA:3,WORD:1");
    // No level is left after the first removal, so a second one is refused and reports no change.
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, pop, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
}

TEST_F(ParagraphEditAtMarkTest, InputModeChangesAreUsedOnce) {
    struct Case {
        unsigned value;
        unsigned before;
        bool tagBefore;
        unsigned after;
        bool tagAfter;
    };
    // A new mode displaces the one it contradicts: math replaces text, text replaces math, and a
    // tag replaces the request to leave a run. Only the tag request stores the named tag, although
    // every message in the loop carries "em" in argument 1. Asking to leave a run drops a pending
    // tag.
    const Case cases[] = {
        {PENDING_MATH, PENDING_TEXT, false, PENDING_MATH, false},
        {PENDING_TEXT, PENDING_MATH, false, PENDING_TEXT, false},
        {PENDING_TAG, PENDING_MARK, false, PENDING_TAG, true},
        // Outside any run a run without tags is no change.
        {PENDING_MARK, PENDING_TAG, true, 0, false},
        {PENDING_MARK, 0, false, 0, false},
        {PENDING_MATH, 0, false, PENDING_MATH, false},
    };
    Read("ab");
    const int mark = MarkAt("PARA:1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.before));
        m_state.SetPendingMode(c.before);
        // The format state owns the pending tag through this pointer, so it is replaced in each
        // case to keep the tag of an earlier one from deciding the result.
        m_state.PendingTag() = c.tagBefore ? std::make_unique<CTagHandle>("em", &m_styles) : nullptr;
        CCommandMessage mode(CODE_SET_INPUT_MODE, nullptr);
        mode.SetUnsigned(0, c.value);
        mode.SetString(1, "em");
        int changed = -1;
        EXPECT_TRUE(m_paragraph.EditAtMark(mark, mode, changed, &m_state, nullptr));
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(m_state.GetPendingMode(), c.after);
        EXPECT_EQ(m_state.PendingTag() != nullptr, c.tagAfter);
    }
    // Without the mode in argument 0 there is nothing to set, and the request is refused.
    CCommandMessage missing(CODE_SET_INPUT_MODE, nullptr);
    int changed = 0;
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, missing, changed, &m_state, nullptr));

    // The pending math goes into the next character, and only that one.
    m_state.SetPendingMode(PENDING_MATH);
    CCommandMessage x = Typed(u'x');
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, x, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), "ab$x$");
    EXPECT_EQ(m_state.GetPendingMode(), 0u);
}

TEST_F(ParagraphEditAtMarkTest, AnEmptyParagraphOfAMathTagStartsInMath) {
    const uint16_t id = m_styles.FindOrAddTag("Equation");
    // No pending mode is set in this test: the math comes from this flag of the tag alone. The tag
    // is given to the paragraph before the empty body is read and the first character typed.
    m_styles.SetTagProperty(id, PROP_CLASS_FLAGS, CTexParagraphImpl::TAG_STARTS_IN_MATH, 0);
    m_paragraph.SetTag(CTagHandle("Equation", &m_styles));
    Read("");
    const int mark = m_paragraph.NewMark();
    CCommandMessage x = Typed(u'x');
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, x, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), "$x$");
}

TEST_F(ParagraphEditAtMarkTest, PastedMaterialGoesInAtTheMark) {
    Read("ab cd");
    const int mark = MarkAt("PARA:2");
    const int end = MarkAt("PARA:0");
    const int after = MarkAt("PARA:3,WORD:1");
    CByteBuffer text("ignored x $y$ ");
    CCommandMessage paste(CMD_PASTE, nullptr);
    paste.SetPointer(0, &text);
    // Argument 1 is the offset at which reading starts, here past the eight characters of "ignored
    // ". Argument 6 names a second mark, which is moved to where the first one ends up.
    paste.SetUnsigned(1, 8);
    paste.SetUnsigned(6, static_cast<unsigned>(end));
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, paste, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "ab x $y$ cd");
    unsigned scanned = 0;
    EXPECT_TRUE(paste.GetUnsigned(9, scanned));
    // The answer in argument 9 is an offset from the beginning of the buffer, not a count of what
    // was used: 14 is the whole text, whereas only 6 characters follow the starting offset.
    EXPECT_EQ(scanned, 14u);
    EXPECT_EQ(MarkText(end), MarkText(mark));
    // Four objects went in before "cd": the "x", a space, the formula and another space. The
    // mark's first number rises from 3 to 7, and its place inside the word stays.
    EXPECT_EQ(MarkText(after), "PARA:7,WORD:1");

    // A list handed over is copied; with argument 4 the sender keeps it.
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    {
        // The list receives a clone of this paragraph's content, because the paragraph itself is
        // gone at the end of the block while the list is still needed.
        CTexParagraphImpl source(3);
        source.SetTag(CTagHandle("Body", &m_styles));
        Read(source, "zz");
        list->AdoptContent(source.GetContentRoot()->Clone(&source), nullptr);
        list->DeleteChild(list->GetChildCount(), false, nullptr);
    }
    CCommandMessage insert(CODE_INSERT_LIST, nullptr);
    insert.SetPointer(3, list.get());
    insert.SetUnsigned(4, 1);
    ASSERT_TRUE(m_paragraph.EditAtMark(MarkAt("PARA:0"), insert, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), "zzab x $y$ cd");
    // The request is turned into a paste within the message itself, so a sender that wants to use
    // the message again must set its code anew.
    EXPECT_EQ(insert.GetCode(), CMD_PASTE);
    // The list still has its content, and the unique_ptr still frees it. Had the paragraph taken
    // the list over, both would delete it.
    EXPECT_EQ(Write(*list), "zz");
}

TEST_F(ParagraphEditAtMarkTest, QueriesAndWalksChangeNoContent) {
    // With the environment in place one object stands ahead of the "a". The positions below count
    // it: the "a" is object 2, the tagged run 4, the key field 6 and the formula 8.
    m_paragraph.PushEnvironmentTag(CTagHandle("itemize", &m_styles));
    Read("a \\QTR{em}{bc} \\KEYFIELD{label}{eq:one} $x+y$ d");
    const std::string body = Body();
    int changed = -1;

    const int inRun = MarkAt("PARA:4,TAGDRUN:1,WORD:1");
    CCommandMessage names(CODE_TAG_NAME, nullptr);
    // False here does not mean that the question went unanswered. The names are written into the
    // message's string arguments from 0 up, from the innermost outward: the run's tag, the
    // environment, then the paragraph's tag. The loop below reads until an argument is missing.
    EXPECT_FALSE(m_paragraph.EditAtMark(inRun, names, changed, &m_state, nullptr));
    CCharString name;
    std::vector<std::string> reported;
    for (int i = 0; names.GetString(i, name); ++i)
        reported.emplace_back(name.GetString());
    EXPECT_EQ(reported, (std::vector<std::string>{"em", "itemize", "Body"}));

    const int start = MarkAt("PARA:1");
    CCommandMessage marker = Named(CMD_FOLLOW_LINK, "eq:one");
    EXPECT_TRUE(m_paragraph.EditAtMark(start, marker, changed, &m_state, nullptr));
    // The mark goes right behind the key field that carries the name; for a name that is not found
    // the request fails.
    EXPECT_EQ(MarkText(start), "PARA:6");
    CCommandMessage missing = Named(CMD_FOLLOW_LINK, "eq:two");
    EXPECT_FALSE(m_paragraph.EditAtMark(start, missing, changed, &m_state, nullptr));

    const int inMath = MarkAt("PARA:8,MATH:1");
    CCommandMessage leave(CODE_LEAVE_MATH, nullptr);
    // The mark moves out of the formula to the position right behind it, although the answer is
    // false.
    EXPECT_FALSE(m_paragraph.EditAtMark(inMath, leave, changed, &m_state, nullptr));
    EXPECT_EQ(MarkText(inMath), "PARA:8");

    CCommandMessage content(CODE_CONTENT_FOR_ENGINE, nullptr);
    EXPECT_FALSE(m_paragraph.EditAtMark(start, content, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    CObjectList* copy = nullptr;
    // Argument 3 hands over a copy made for the caller, who has to delete it; the unique_ptr below
    // takes that over.
    ASSERT_TRUE(content.GetPointer(3, copy));
    std::unique_ptr<CObjectList> owned(copy);
    EXPECT_EQ(owned->GetKind(), LIST);
    EXPECT_EQ(Write(*owned), body);

    // The two marks are passed to the copy with the later one first, and the text still comes out
    // in reading order. The number returned is the length of the text: 42 characters from the
    // space after "a" to the closing "$".
    const int a = MarkAt("PARA:2");
    const int b = MarkAt("PARA:8,MATH:1");
    CByteBuffer copied;
    bool done = false;
    // The part of the formula keeps its delimiters: without them it would read back as text.
    EXPECT_EQ(m_paragraph.CopyRangeText(b, a, done, copied, 0), 42);
    EXPECT_TRUE(done);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.GetData()), copied.GetLength()),
              " \\QTR{em}{bc} \\KEYFIELD{label}{eq:one} $x$");
    EXPECT_EQ(Body(), body);
    EXPECT_FALSE(m_paragraph.IsModified());
}

TEST_F(ParagraphEditAtMarkTest, ATextItemDeletionStaysOutOfMath) {
    struct Case {
        const char* body;
        const char* caret;
        bool result;
        const char* written;
        const char* caretAfter;
    };
    // The request concerns the object to the right of the mark. At PARA:2 of the first body that
    // is a formula, and in the second the mark is inside one, so both are refused unchanged. In
    // the third it is the space, whose removal joins "cd" and "ef" and leaves the caret between
    // them at PARA:3,WORD:2.
    const Case cases[] = {
        {"ab $x$", "PARA:2", false, "ab $x$", "PARA:2"},
        {"a $x+y$", "PARA:3,MATH:1", false, "a $x+y$", "PARA:3,MATH:1"},
        {"ab cd ef", "PARA:3", true, "ab cdef", "PARA:3,WORD:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        const int mark = MarkAt(c.caret);
        CCommandMessage remove(CODE_DELETE_TEXT_ITEM, nullptr);
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(mark, remove, changed, &m_state, nullptr), c.result);
        EXPECT_EQ(changed, c.result ? 1 : 0);
        EXPECT_EQ(Body(), c.written);
        EXPECT_EQ(MarkText(mark), c.caretAfter);
    }
}

TEST_F(ParagraphEditAtMarkTest, ASpaceTypedInMathInputIsNotInserted) {
    Read("ab");
    const int mark = MarkAt("PARA:1");
    int changed = -1;
    m_state.SetPendingMode(PENDING_MATH);
    CCommandMessage space = Selector(10);
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, space, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Body(), "ab");
    // Nothing was inserted: the pending math waits for the next object.
    EXPECT_EQ(m_state.GetPendingMode(), unsigned(PENDING_MATH));
    // With argument 2 set, the same space still inserts nothing but does use up the pending math.
    // This separates a space that leaves the mode waiting from one that ends it.
    space.SetUnsigned(2, 1);
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, space, changed, &m_state, nullptr));
    EXPECT_EQ(m_state.GetPendingMode(), 0u);
    EXPECT_EQ(Body(), "ab");

    // A modify request keeps the pending mode; any other code uses it up.
    m_state.SetPendingMode(PENDING_MATH);
    CCommandMessage modify(CMD_MODIFY_OBJECT, nullptr);
    m_paragraph.EditAtMark(mark, modify, changed, &m_state, nullptr);
    EXPECT_EQ(m_state.GetPendingMode(), unsigned(PENDING_MATH));
    CCommandMessage other(CMD_SCROLL, nullptr);
    m_paragraph.EditAtMark(mark, other, changed, &m_state, nullptr);
    EXPECT_EQ(m_state.GetPendingMode(), 0u);
}

TEST_F(ParagraphEditAtMarkTest, RemovedFormFieldsLeaveTheOwnersTable) {
    m_module.SetString(CInputField::TYPE_CHECKBOX, "checkbox");
    // The owner is declared before the paragraph that holds a pointer to it, so it is destroyed
    // after the paragraph.
    CRecordingOwner owner;
    CTexParagraphImpl paragraph(3, &owner);
    paragraph.SetTag(CTagHandle("Body", &m_styles));
    Read(paragraph, R"(a \FORMFIELD{<INPUT TYPE="checkbox" NAME="agree" VALUE="yes">} b)");
    const int mark = paragraph.NewMark();
    ASSERT_TRUE(paragraph.SetMarkFromText(mark, "PARA:3"));
    ASSERT_EQ(paragraph.GetContentRoot()->GetChildAt(3)->GetKind(), VMR_INPUT);
    ASSERT_TRUE(dynamic_cast<CInputField*>(paragraph.GetContentRoot()->GetChildAt(3)));
    // Notices that reading the body may have sent are dropped, so the list holds only what the
    // edits below cause.
    owner.m_notices.clear();
    // Typing removes nothing.
    CCommandMessage x = Typed(u'x');
    int changed = 0;
    ASSERT_TRUE(paragraph.EditAtMark(mark, x, changed, &m_state, nullptr));
    CCommandMessage backspace(CMD_DELETE_LEFT, nullptr);
    // This backspace takes back the typed "x", which puts the mark behind the form field again.
    // Only the next one removes the field and sends the single notice.
    ASSERT_TRUE(paragraph.EditAtMark(mark, backspace, changed, &m_state, nullptr));
    EXPECT_TRUE(owner.m_notices.empty());
    CEditMaterial material;
    ASSERT_TRUE(paragraph.EditAtMark(mark, backspace, changed, &m_state, &material));
    // With the field gone two spaces stand side by side. The second is written as a control space,
    // because TeX reads a row of plain spaces as one.
    EXPECT_EQ(Write(*paragraph.GetContentRoot()), "a \\ b");
    EXPECT_EQ(owner.m_notices, (std::vector<std::pair<int, int>>{{int(NOTICE_CHANNEL_FORMS), int(NOTICE_REMOVED)}}));
}

TEST_F(ParagraphEditAtMarkTest, AModifyRequestWithoutFormatStateConcernsTheObjectAtTheMark) {
    Read("a b");
    const int mark = MarkAt("PARA:2");
    CCommandMessage query(CMD_MODIFY_OBJECT, nullptr);
    int changed = -1;
    // Without a format state the request is a question: the object left of the mark, here the
    // space, is described in the message. Its answer, 10, is the selector that inserts a space
    // elsewhere in these tests.
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, query, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 0);
    unsigned selector = 0;
    EXPECT_TRUE(query.GetUnsigned(0, selector));
    EXPECT_EQ(selector, 10u);
    EXPECT_EQ(Body(), "a b");
}

namespace {

// Objects inserted at a mark, with the math objects made by their classes.
class ParagraphInsertAtMarkTest : public MathParagraphEditFixture {
protected:
    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(ParagraphInsertAtMarkTest, NewObjectsJoinTheRunsTheirPlaceAndThePendingInputAsk) {
    struct Case {
        const char* name;
        const char* body;
        const char* caret;
        unsigned pending;
        CCommandMessage (*message)();
        const char* written;
    };
    const auto x = [] { return CEditSession::Typed(u'x'); };
    const auto fraction = [] { return CEditSession::Selector(3); };
    // Pending text splits a formula in the running text into two, but in a superscript there is
    // nothing to split into, so the letter goes into \text{}. Leaving a tagged run splits that
    // run, while a pending tag equal to the run's own just lets the letter join the word. With a
    // tag and math together, the math goes outside and the run inside it.
    const Case cases[] = {
        {"typed text", "ab", "PARA:1", 0, x, "abx"},
        {"pending math", "ab", "PARA:1", PENDING_MATH, x, "ab$x$"},
        {"pending text in math splits the math", "$a+b$", "PARA:1,MATH:2", PENDING_TEXT, x, "$a+$x$b$"},
        {"pending math in math", "$a+b$", "PARA:1,MATH:2", PENDING_MATH, x, "$a+xb$"},
        {"a pending tag", "ab", "PARA:1", PENDING_TAG, x, "ab\\QTR{em}{x}"},
        {"a pending tag in its own run", "\\QTR{em}{ab}", "PARA:1,TAGDRUN:1,WORD:1", PENDING_TAG, x, "\\QTR{em}{axb}"},
        {"leaving the tagged run", "\\QTR{em}{ab}", "PARA:1,TAGDRUN:1,WORD:1", PENDING_MARK, x,
         "\\QTR{em}{a}x\\QTR{em}{b}"},
        {"a pending tag and math: the tagged run goes inside the math", "ab", "PARA:1", PENDING_TAG | PENDING_MATH, x,
         "ab$\\QTR{em}{x}$"},
        {"pending text in a sub-list", "$x^{a+b}$", "PARA:1,MATH:2,SCRIPT:1,SUPER:2", PENDING_TEXT, x,
         "$x^{a+\\text{x}b}$"},
        {"a pending tag and text", "ab", "PARA:1", PENDING_TAG | PENDING_TEXT, x, "ab\\QTR{em}{x}"},
        {"a fraction in text", "ab", "PARA:1", 0, fraction, "ab$\\frac{}{}$"},
        {"a fraction in math", "$a+b$", "PARA:1,MATH:2", 0, fraction, "$a+\\frac{}{}b$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.body);
        const int mark = MarkAt(c.caret);
        m_state.SetPendingMode(c.pending);
        // The mode bit and the tag itself are kept apart in the state, so they are set together:
        // the tag exists only in the cases whose mode has the tag bit.
        m_state.PendingTag() = c.pending & PENDING_TAG ? std::make_unique<CTagHandle>("em", &m_styles) : nullptr;
        CCommandMessage message = c.message();
        int changed = 0;
        EXPECT_TRUE(m_paragraph.EditAtMark(mark, message, changed, &m_state, nullptr));
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Body(), c.written);
        // The pending input is used once.
        EXPECT_EQ(m_state.GetPendingMode(), 0u);
        EXPECT_FALSE(m_state.PendingTag());
    }
}

TEST_F(ParagraphInsertAtMarkTest, AMatrixTextIsPastedAtTheMark) {
    Read("ab cd");
    const int mark = MarkAt("PARA:2");
    const int after = MarkAt("PARA:3,WORD:1");
    const std::string grid = "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}";
    CByteBuffer matrix(("$" + grid + "$").c_str());
    CCommandMessage fill(CMD_FILL_MATRIX, nullptr);
    fill.SetPointer(5, &matrix);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, fill, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 1);
    // As with an inserted list, the message comes back as a paste.
    EXPECT_EQ(fill.GetCode(), CMD_PASTE);
    EXPECT_EQ(Body(), "ab $" + grid + "$cd");
    // The matrix arrives inside one formula, and so as one object: the mark behind it goes from
    // PARA:3 to PARA:4.
    EXPECT_EQ(MarkText(after), "PARA:4,WORD:1");

    // Anything but one matrix in math changes nothing; text the reader cannot take is refused with its message.
    for (const std::string& text : {std::string("$x$"), "$" + grid + "x$", std::string("\\QTR{em}{")}) {
        SCOPED_TRACE(text);
        const std::string body = Body();
        CByteBuffer other(text.c_str());
        CCommandMessage again(CMD_FILL_MATRIX, nullptr);
        again.SetPointer(5, &other);
        EXPECT_FALSE(m_paragraph.EditAtMark(mark, again, changed, &m_state, nullptr));
        EXPECT_EQ(Body(), body);
    }
}

TEST_F(ParagraphInsertAtMarkTest, OnlyAStructureSplitsItselfAtTheMark) {
    struct Case {
        const char* body;
        const char* caret;
        bool result;
        const char* written;
    };
    const Case cases[] = {
        // In the text flow the paragraph is split by the range.
        {"ab cd", "PARA:2", false, "ab cd"},
        {"$x^{a+b}$", "PARA:1,MATH:2,SCRIPT:1,SUPER:2", true, "$x\\MLSUPER{\\CELL{a+}\\CELL{b}}$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        const int mark = MarkAt(c.caret);
        // Sets the flag for cached geometry by hand, so that the check at the end can tell a
        // split, which must clear it, from a refusal, which must leave it.
        m_paragraph.GetMarks().Get(mark)->SetMarkFlags(CPositionMark::MARK_POINT_VALID);
        CCommandMessage split(CMD_SPLIT, nullptr);
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(mark, split, changed, &m_state, nullptr), c.result);
        EXPECT_EQ(Body(), c.written);
        // The caret's cached geometry went with a split.
        EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetFlags(), c.result ? 0 : CPositionMark::MARK_POINT_VALID);
    }
}

namespace {

// Environment levels, numbering and the format text of list items edited at a mark.
class ParagraphEnvironmentEditTest : public ParagraphEditFixture {
protected:
    // A lead-in as it is written, with an empty label in its inner braces.
    static constexpr const char* LEADIN = "\\QIT{\\QLC{}}";

    // The base fixture comes first because the tags go into its style table. The numbers are the
    // environments' classes, on which the tests below depend: a class 5 level can replace another,
    // and one of class 8 is refused inside a list.
    void SetUp() override {
        ParagraphEditFixture::SetUp();
        EnvironmentTag("enumerate", 5);
        EnvironmentTag("itemize", 6);
        EnvironmentTag("description", 8);
    }
    // A list item of the environments (outermost first) read with its lead-in.
    void ReadItem(std::initializer_list<const char*> environments, const std::string& text) {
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
    // Shares its code with the request for a new level. The unsigned value in argument 3 makes it
    // a change of numbering, 0 for off and 1 for on, and the number of environments stays as it
    // is.
    static CCommandMessage Numbering(const char* name, unsigned numbered) {
        CCommandMessage message = Level(name);
        message.SetUnsigned(3, numbered);
        return message;
    }
    // The format text a deletion with undo writes.
    std::string FormatAfterDeletion(const char* at) {
        // The text comes as a by-product of a real deletion, so each call takes something away to
        // the right of the position and shortens the body for the next. The flag set to 1 in the
        // material asks for the format text, which is returned in its second text.
        CCommandMessage remove(CMD_DELETE_RIGHT, nullptr);
        CEditMaterial material;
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
    // The steps run on one paragraph and build on each other. Switching off what is already off
    // succeeds with a change value of 0, whereas naming the inner environment or the paragraph's
    // own tag is refused and leaves the numbering as the third step set it.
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
        int changed = -1;
        EXPECT_EQ(m_paragraph.EditAtMark(mark, step.message, changed, &m_state, nullptr), step.result);
        EXPECT_EQ(changed, step.changed);
        EXPECT_EQ(m_paragraph.HasLeadinLevelMark(0), step.marked);
        // A lead-in that is not numbered writes nothing.
        EXPECT_EQ(Body(), step.marked ? numbered : "ab");
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 2);
    }
    EXPECT_EQ(MarkText(mark), "PARA:1");
}

TEST_F(ParagraphEnvironmentEditTest, NumberingAnItemWithoutLeadinGivesItOne) {
    Read("ab cd");
    const int mark = MarkAt("PARA:3,WORD:1");
    int changed = -1;
    // Without environments there is no level to number.
    CCommandMessage first = Numbering("enumerate", 1);
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, first, changed, &m_state, nullptr));
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(CTagHandle("enumerate", &m_styles)));
    CCommandMessage off = Numbering("enumerate", 0);
    // Switching off what was never numbered is accepted but adds no lead-in. Only switching on
    // creates one, and that moves the mark from object 3 to object 4.
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, off, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(m_paragraph.StartsWithLeadin());
    CCommandMessage on = Numbering("enumerate", 1);
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, on, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_TRUE(m_paragraph.StartsWithLeadin());
    EXPECT_TRUE(m_paragraph.HasLeadinLevelMark(0));
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");
}

TEST_F(ParagraphEnvironmentEditTest, ANestedLevelOfTheSameNumberedListIsNotNumbered) {
    // The last three columns are the answers to look for: whether the new level has the name of
    // the enclosing one, whether it is numbered, and how many levels remain. Only "enumerate" in
    // "enumerate" goes unnumbered, and it leaves one level because the new one replaces the old.
    // "itemize" in "itemize" has equal names too, but stays numbered and nests to two levels.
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
        // All the cases share the fixture's paragraph, so the levels left by the one before are
        // taken off first.
        while (m_paragraph.PopEnvironmentTag()) {
        }
        ReadItem({c.outer}, "ab");
        const int mark = MarkAt("PARA:2");
        CTagHandle enclosing(c.outer, &m_styles);
        CCommandMessage push = Level(c.inner);
        // Argument 3 goes in as a pointer to the enclosing environment's tag and comes back as a
        // number that says whether the names are equal. The handle is a local and must live until
        // the edit has returned.
        push.SetPointer(3, &enclosing);
        int changed = -1;
        ASSERT_TRUE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
        EXPECT_EQ(changed, 32);
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), c.levels);
        unsigned value = 9;
        EXPECT_TRUE(push.GetUnsigned(3, value));
        EXPECT_EQ(value, c.equal);
        EXPECT_TRUE(push.GetUnsigned(1, value));
        EXPECT_EQ(value, c.numbered);
        EXPECT_EQ(m_paragraph.HasLeadinLevelMark(0), c.numbered != 0);
        // The lead-in was already there before the push, so no object is added in front of the
        // mark and its position stays.
        EXPECT_EQ(MarkText(mark), "PARA:2");
    }
}

TEST_F(ParagraphEnvironmentEditTest, ADescriptionListInsideAListIsRefused) {
    ReadItem({"itemize"}, "ab");
    const std::string body = Body();
    const int mark = MarkAt("PARA:1");
    CCommandMessage push = Level("description");
    int changed = -1;
    // The refusal must come before any change: the level count, the body and the change value are
    // all as if nothing had been asked.
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, push, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 1);
    EXPECT_EQ(Body(), body);
}

TEST_F(ParagraphEnvironmentEditTest, TheFormatTextFollowsTheTagAndTheNumbering) {
    ReadItem({"enumerate"}, "ab cd ef");
    // What the body writes ahead of the eight characters of "ab cd ef" is the lead-in. Cutting it
    // out of the body keeps the expectation below independent of how the reader fills the lead-in.
    // Its text follows the tag and the environment, with a length field of its own.
    const std::string leadIn = Body().substr(0, Body().size() - std::string("ab cd ef").size());
    EXPECT_EQ(FormatAfterDeletion("PARA:1"),
              "0x0004Body0x00010x0009enumerate" +
                  std::string(FormatLengthField(static_cast<int>(leadIn.size())).GetString()) + leadIn);

    const int mark = MarkAt("PARA:1");
    int changed = 0;
    CCommandMessage off = Numbering("enumerate", 0);
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, off, changed, &m_state, nullptr));
    // An unnumbered lead-in writes nothing, so its length and text are missing from the format
    // text altogether.
    EXPECT_EQ(FormatAfterDeletion("PARA:1"), "0x0004Body0x00010x0009enumerate");

    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Note");
    CEditMaterial material;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, tag, changed, &m_state, &material));
    EXPECT_EQ(std::string(material.text.GetString()), "TAG:0x0004Body000000000000");
    // The undo record above keeps the former tag "Body", whereas the format text of the next edit
    // already names the new one.
    EXPECT_EQ(FormatAfterDeletion("PARA:1"), "0x0004Note0x00010x0009enumerate");
}

TEST_F(ParagraphEnvironmentEditTest, AnEditWhoseFormatTextCannotBeWrittenWholeIsTakenBack) {
    // The lead-in's label is longer than a length field holds.
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(CTagHandle("enumerate", &m_styles)));
    // The removed text here is a single letter and would fit its field. The format text fails
    // because it contains the whole lead-in, 70000 characters of label against a limit of 65535,
    // and that alone is enough to take the edit back.
    const std::string body = "\\QIT{\\QLC{\\RAWTEX{70000}{" + std::string(70000, 'r') + "}}}ab cd";
    Read(body);
    ASSERT_TRUE(Body() == body);
    const int mark = MarkAt("PARA:2");
    CCommandMessage remove(CMD_DELETE_LEFT, nullptr);
    CEditMaterial material;
    material.flag = 1;
    int changed = -1;
    EXPECT_FALSE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, &material));
    EXPECT_EQ(changed, 0);
    // Compared as a truth value, since EXPECT_EQ would print both long texts on a failure.
    EXPECT_TRUE(Body() == body);
    EXPECT_TRUE(material.text.IsEmpty());
    EXPECT_TRUE(material.secondText.IsEmpty());
    EXPECT_EQ(MarkText(mark), "PARA:2");

    // Without the format text the edit is made.
    material.flag = 0;
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, remove, changed, &m_state, &material));
    EXPECT_TRUE(Body() == "\\QIT{\\QLC{\\RAWTEX{70000}{" + std::string(70000, 'r') + "}}}a cd");
    // The record holds the removed "b" with length 1 and the path "PARA:2" with length 6. The
    // length is needed to read the path: the digits that follow it would otherwise run into its
    // number.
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
    // The first argument pairs the lead-in's selector with a value, and the second holds the text
    // for the label. The mark stands inside the word "cd", yet the text ends up in the lead-in, so
    // the selector and not the position picks the target.
    term.SetPair(0, CValuePair(CLeadin::SELECTOR, 1));
    term.SetString(1, "Term");
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, term, changed, &m_state, nullptr));
    EXPECT_NE(changed, 0);
    EXPECT_NE(Body().find("{Term}"), std::string::npos) << Body();
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");
}

namespace {

class ParagraphNoticesTest : public ParagraphEditFixture {};

TEST_F(ParagraphNoticesTest, ALeadinRefreshMarksOnlyAListItemModified) {
    // The last column serves twice: as whether the body is expected to start with a lead-in, and
    // as whether the notice must mark the paragraph modified.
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
        // Building and reading the paragraph may set the flag, so it is cleared to let the check
        // below see the notice's effect alone.
        paragraph.SetModified(false);
        ASSERT_EQ(paragraph.StartsWithLeadin(), c.refreshed);
        int changed = -1;
        // The notice is accepted for plain text too. What differs is only the modified flag, as
        // the change value stays 0 even where the lead-in was refreshed.
        EXPECT_TRUE(paragraph.NotifyContent(nullptr, 6, changed, nullptr));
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

using ParagraphWordWalkTest = MathParagraphEditFixture;

// One word walk of code 21 between the marks up to the limit: the answer.
bool Walk(CTexParagraphImpl& paragraph, int a, int b, int limit, CProofReader* checker, CProofingSession* session) {
    // The checker goes into argument 0 and the session into argument 2. A null one is left out of
    // the message, which is how the tests ask for a walk without it. On success the marks a and b
    // enclose the reported word; a limit of 0 lets the walk run to the paragraph's end.
    CCommandMessage message(CMD_FIND_NEXT, nullptr);
    if (checker)
        message.SetPointer(0, checker);
    if (session)
        message.SetPointer(2, session);
    int changed = 0;
    return paragraph.MessageAtMark(a, b, limit, message, changed, nullptr);
}

TEST_F(ParagraphWordWalkTest, TheWalkReportsTheCheckersWordsInOrderWithTheirFlags) {
    Read("Helo world, a tset of $x$ here");
    CListChecker checker({u"Helo", u"tset"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    ASSERT_TRUE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(MarkText(a) + " | " + MarkText(b), "PARA:0 | PARA:1");
    EXPECT_EQ(session.GetWord(), u"Helo");
    EXPECT_EQ(session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD], 1) << "set after each word";
    // The walk goes on after the reported word (the caret takes the other end).
    m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    ASSERT_TRUE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(session.GetWord(), u"tset");
    m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD], 0) << "a walk that ends reports nothing";

    // The number beside each word is the session's flag at the time the checker was asked. Only
    // "Helo" has 0, since every later word follows another, even when a new walk begins in
    // between.
    const std::vector<std::pair<std::u16string, int>> asked = {{u"Helo", 0}, {u"world", 1}, {u"a", 1},
                                                               {u"tset", 1}, {u"of", 1},    {u"here", 1}};
    EXPECT_EQ(checker.m_asked, asked) << "letters in math are no words; only a walk's first word from the "
                                         "paragraph's start has flag 0";
    EXPECT_EQ(Body(), "Helo world, a tset of $x$ here");
}

// Brackets, quotes and other punctuation next to a word are not part of the word the checker is asked about, nor of
// the stretch reported, which a replacement takes the place of.
TEST_F(ParagraphWordWalkTest, PunctuationBesideAWordIsLeftOutOfIt) {
    Read("Press (Alt) and [I], ``quoted'' or `single' words; why? yes!");
    CListChecker checker({u"Alt", u"quoted", u"why"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    std::vector<std::string> stretches;
    // Each walk starts from the end of the word just reported; without moving the first mark the
    // same word would be found again and the loop would not end.
    while (Walk(m_paragraph, a, b, 0, &checker, &session)) {
        // Every bracket, quote and stop is an object of its own, and a double quote is one object.
        // "Press (Alt)" is thus the word, the space, the bracket and then "Alt" as object 4, which
        // gives PARA:3 | PARA:4.
        stretches.push_back(MarkText(a) + " | " + MarkText(b));
        m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    }
    std::vector<std::u16string> asked;
    for (const auto& [word, follows] : checker.m_asked)
        asked.push_back(word);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"Press", u"Alt", u"and", u"I", u"quoted", u"or", u"single", u"words",
                                                  u"why", u"yes"}));
    // Each reported stretch holds the word alone.
    EXPECT_EQ(stretches, (std::vector<std::string>{"PARA:3 | PARA:4", "PARA:14 | PARA:15", "PARA:26 | PARA:27"}));
    EXPECT_EQ(Body(), "Press (Alt) and [I], ``quoted'' or `single' words; why? yes!");
}

TEST_F(ParagraphWordWalkTest, TheWalkStopsAtTheFirstWordNotBeforeTheLimit) {
    Read("one two three");
    CListChecker checker({u"three"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    // The objects are "one", a space, "two", a space and "three", so this limit falls inside the
    // last word. That word ends at PARA:5, beyond the limit, and the checker is not asked about
    // it. Once the limit is moved to PARA:5, the word ends on it and is found.
    const int limit = MarkAt("PARA:5,WORD:2");
    EXPECT_FALSE(Walk(m_paragraph, a, b, limit, &checker, &session));
    ASSERT_EQ(checker.m_asked.size(), 2u);
    EXPECT_EQ(checker.m_asked.back().first, u"two");
    m_paragraph.SetMarkFromText(limit, "PARA:5");
    m_paragraph.SetMarkFromText(a, "PARA:0");
    EXPECT_TRUE(Walk(m_paragraph, a, b, limit, &checker, &session));
}

TEST_F(ParagraphWordWalkTest, WithoutCheckerOrSessionNothingIsWalked) {
    Read("one two");
    CListChecker checker({u"one"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:2", "PARA:2");
    // Both are needed: the checker to judge words and the session to hold the one found. Lacking
    // either, the walk ends before any word is asked about and the marks stay.
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, nullptr, &session));
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, &checker, nullptr));
    EXPECT_TRUE(checker.m_asked.empty());
    EXPECT_EQ(MarkText(a), "PARA:2");
    CCommandMessage other(CMD_COPY, nullptr);
    int changed = 0;
    EXPECT_FALSE(m_paragraph.MessageAtMark(a, b, 0, other, changed, nullptr));
}

TEST_F(ParagraphWordWalkTest, AStretchEndingInMathIsWidenedAndLosesAClosingEqualsSign) {
    // Widening, trimming and the answer are separate effects. A stretch that touches a formula
    // grows to the whole of it, from PARA:2 to PARA:3 here, and a closing "=" goes unless it is
    // the formula's only content. The answer is true only where the caret lies in the widened
    // stretch: with the caret at PARA:0 it is false, though the "=" of "$x=$" is still removed.
    struct Case {
        const char* name;
        const char* body;
        const char* caret;
        const char* start;
        const char* end;
        bool answer;
        const char* expected;
        const char* stretch;
    };
    const Case cases[] = {
        {"end in math", "a $x+y=$ b", "PARA:3,MATH:2", "PARA:2", "PARA:3,MATH:2", true, "a $x+y$ b", "PARA:2 | PARA:3"},
        {"start in math", "a $x+y$ b", "PARA:3,MATH:2", "PARA:3,MATH:1", "PARA:3", true, "a $x+y$ b",
         "PARA:2 | PARA:3"},
        {"no math at the end", "a $x$ b", "PARA:1", "PARA:0", "PARA:1", false, "a $x$ b", "PARA:0 | PARA:1"},
        {"a lone equals sign stays", "a $=$ b", "PARA:3", "PARA:2", "PARA:3", true, "a $=$ b", "PARA:2 | PARA:3"},
        {"caret before the equals sign", "a $x+y=$ b", "PARA:3,MATH:3", "PARA:2", "PARA:3,MATH:1", true, "a $x+y$ b",
         "PARA:2 | PARA:3"},
        {"caret outside", "a $x=$ b", "PARA:0", "PARA:2", "PARA:3,MATH:1", false, "a $x$ b", "PARA:2 | PARA:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.body);
        m_paragraph.SetModified(false);
        const int caret = MarkAt(c.caret);
        const auto [start, end] = Marks(c.start, c.end);
        CCommandMessage message(CODE_WIDEN_TO_MATH, nullptr);
        int changed = 0;
        // The marks come in a different order than for a word walk: the caret first, then the two
        // ends of the stretch.
        EXPECT_EQ(m_paragraph.MessageAtMark(caret, start, end, message, changed, nullptr), c.answer);
        EXPECT_EQ(Body(), c.expected);
        // A paragraph that lost its "=" is one to write back.
        const bool trimmed = std::string(c.body) != c.expected;
        EXPECT_EQ(changed, trimmed ? 1 : 0);
        EXPECT_EQ(m_paragraph.IsModified(), trimmed);
        EXPECT_EQ(MarkText(start) + " | " + MarkText(end), c.stretch);
        // The caret may have stood right before the "=" that was removed. Setting the mark from
        // its own text succeeds only if that position still exists.
        CCharString caretText;
        EXPECT_TRUE(m_paragraph.SetMarkFromText(caret, m_paragraph.GetMarkText(caretText, caret).GetString()))
            << "the caret names a position of the content";
    }
}

TEST(ProofingSession, TheReplacementIsWrittenAsEscapesOfItsUnits) {
    CProofingSession session;
    session.SetReplacement(u"\u00e9A\u4e2d");
    CByteBuffer buffer;
    buffer.Append("x");
    session.WriteReplacementAsTeX(buffer);
    // Every UTF-16 unit is escaped as four lower-case hexadecimal digits, plain letters included:
    // "A" becomes \U{0041}. The escapes are appended behind what the buffer already holds, and an
    // empty replacement adds nothing.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()),
              "x\\U{00e9}\\U{0041}\\U{4e2d}");
    CByteBuffer none;
    session.SetReplacement(u"");
    session.WriteReplacementAsTeX(none);
    EXPECT_EQ(none.GetLength(), 0u);
}

TEST(ProofingSession, TheWordComesFromBigEndianUnits) {
    CProofingSession session;
    CByteBuffer units;
    const unsigned char bytes[] = {0x00, 0x61, 0x00, 0xe9, 0x4e, 0x2d, 0x7f};
    units.Append(bytes, sizeof bytes);
    // The units are taken two bytes at a time with the high byte first, so 0x4e and 0x2d give the
    // unit 4e2d. The seventh byte has no partner and is dropped.
    session.SetWord(units);
    EXPECT_EQ(session.GetWord(), u"a\u00e9\u4e2d") << "a trailing odd byte is no unit";
}

} // namespace
