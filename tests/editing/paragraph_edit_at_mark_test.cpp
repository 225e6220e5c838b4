#include "../document/objects/edit_session.h"
#include "paragraph_edit_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"
#include "support/recording_owner.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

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
        for (int i = 0; i < depth - 2; ++i) {
            body = "\\QTR{em}{" + body + "}";
            path += ",TAGDRUN:1";
        }
        Read(body);
        const int mark = MarkAt(path + ",WORD:1");
        EXPECT_EQ(m_paragraph.GetMarks().Get(mark)->GetPath()->GetDepth(), depth);
        return mark;
    }

    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(ParagraphEditAtMarkTest, EditsWriteTheBodyAndMoveTheMarks) {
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
        m_paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(c.body);
        const int caret = MarkAt(c.caret);
        const int other = MarkAt(c.other);
        CCommandMessage message = c.message();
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
    EXPECT_EQ(std::string(material.text.GetString()), "TAG:0x0004Body000000000000");

    struct Case {
        const char* body;
        const char* caret;
        int code;
        const char* removed;
    };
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
        ASSERT_TRUE(record.ReadText(removed.text.GetString(), removed.text.GetLength(), &m_paragraph, &m_styles));
        ASSERT_TRUE(record.ReadPaths(&Root()));
        ASSERT_TRUE(record.material);
        EXPECT_EQ(Write(*record.material), c.removed);
        ASSERT_TRUE(record.start);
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
    auto paste = [](CByteBuffer& material) {
        return [&material] {
            CCommandMessage message(CMD_PASTE, nullptr);
            message.SetPointer(0, &material);
            return message;
        };
    };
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
    const std::string body = "\\RAWTEX{70000}{" + raw + "} b";
    Read(body);
    const int mark = MarkAt("PARA:1");
    const int after = MarkAt("PARA:3");
    CCommandMessage remove(CMD_DELETE_LEFT, nullptr);
    CEditMaterial material;
    int changed = -1;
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
    EXPECT_EQ(MarkText(mark), "PARA:4,WORD:1");

    CCommandMessage pop(CODE_POP_ENVIRONMENT, nullptr);
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, pop, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 32);
    EXPECT_FALSE(m_paragraph.StartsWithLeadin());
    EXPECT_EQ(Body(), "ab cd");
    EXPECT_EQ(MarkText(mark), "PARA:3,WORD:1");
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
    paste.SetUnsigned(1, 8);
    paste.SetUnsigned(6, static_cast<unsigned>(end));
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditAtMark(mark, paste, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Body(), "ab x $y$ cd");
    unsigned scanned = 0;
    EXPECT_TRUE(paste.GetUnsigned(9, scanned));
    EXPECT_EQ(scanned, 14u);
    EXPECT_EQ(MarkText(end), MarkText(mark));
    EXPECT_EQ(MarkText(after), "PARA:7,WORD:1");

    // A list handed over is copied; with argument 4 the sender keeps it.
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    {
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
    EXPECT_EQ(insert.GetCode(), CMD_PASTE);
    EXPECT_EQ(Write(*list), "zz");
}

TEST_F(ParagraphEditAtMarkTest, QueriesAndWalksChangeNoContent) {
    m_paragraph.PushEnvironmentTag(CTagHandle("itemize", &m_styles));
    Read("a \\QTR{em}{bc} \\KEYFIELD{label}{eq:one} $x+y$ d");
    const std::string body = Body();
    int changed = -1;

    const int inRun = MarkAt("PARA:4,TAGDRUN:1,WORD:1");
    CCommandMessage names(CODE_TAG_NAME, nullptr);
    EXPECT_FALSE(m_paragraph.EditAtMark(inRun, names, changed, &m_state, nullptr));
    CCharString name;
    std::vector<std::string> reported;
    for (int i = 0; names.GetString(i, name); ++i)
        reported.emplace_back(name.GetString());
    EXPECT_EQ(reported, (std::vector<std::string>{"em", "itemize", "Body"}));

    const int start = MarkAt("PARA:1");
    CCommandMessage marker = Named(CMD_FOLLOW_LINK, "eq:one");
    EXPECT_TRUE(m_paragraph.EditAtMark(start, marker, changed, &m_state, nullptr));
    EXPECT_EQ(MarkText(start), "PARA:6");
    CCommandMessage missing = Named(CMD_FOLLOW_LINK, "eq:two");
    EXPECT_FALSE(m_paragraph.EditAtMark(start, missing, changed, &m_state, nullptr));

    const int inMath = MarkAt("PARA:8,MATH:1");
    CCommandMessage leave(CODE_LEAVE_MATH, nullptr);
    EXPECT_FALSE(m_paragraph.EditAtMark(inMath, leave, changed, &m_state, nullptr));
    EXPECT_EQ(MarkText(inMath), "PARA:8");

    CCommandMessage content(CODE_CONTENT_FOR_ENGINE, nullptr);
    EXPECT_FALSE(m_paragraph.EditAtMark(start, content, changed, &m_state, nullptr));
    EXPECT_EQ(changed, 0);
    CObjectList* copy = nullptr;
    ASSERT_TRUE(content.GetPointer(3, copy));
    std::unique_ptr<CObjectList> owned(copy);
    EXPECT_EQ(owned->GetKind(), LIST);
    EXPECT_EQ(Write(*owned), body);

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
    CRecordingOwner owner;
    CTexParagraphImpl paragraph(3, &owner);
    paragraph.SetTag(CTagHandle("Body", &m_styles));
    Read(paragraph, R"(a \FORMFIELD{<INPUT TYPE="checkbox" NAME="agree" VALUE="yes">} b)");
    const int mark = paragraph.NewMark();
    ASSERT_TRUE(paragraph.SetMarkFromText(mark, "PARA:3"));
    ASSERT_EQ(paragraph.GetContentRoot()->GetChildAt(3)->GetKind(), VMR_INPUT);
    ASSERT_TRUE(dynamic_cast<CInputField*>(paragraph.GetContentRoot()->GetChildAt(3)));
    owner.m_notices.clear();
    // Typing removes nothing.
    CCommandMessage x = Typed(u'x');
    int changed = 0;
    ASSERT_TRUE(paragraph.EditAtMark(mark, x, changed, &m_state, nullptr));
    CCommandMessage backspace(CMD_DELETE_LEFT, nullptr);
    ASSERT_TRUE(paragraph.EditAtMark(mark, backspace, changed, &m_state, nullptr));
    EXPECT_TRUE(owner.m_notices.empty());
    CEditMaterial material;
    ASSERT_TRUE(paragraph.EditAtMark(mark, backspace, changed, &m_state, &material));
    EXPECT_EQ(Write(*paragraph.GetContentRoot()), "a \\ b");
    EXPECT_EQ(owner.m_notices, (std::vector<std::pair<int, int>>{{int(NOTICE_CHANNEL_FORMS), int(NOTICE_REMOVED)}}));
}

TEST_F(ParagraphEditAtMarkTest, AModifyRequestWithoutFormatStateConcernsTheObjectAtTheMark) {
    Read("a b");
    const int mark = MarkAt("PARA:2");
    CCommandMessage query(CMD_MODIFY_OBJECT, nullptr);
    int changed = -1;
    EXPECT_TRUE(m_paragraph.EditAtMark(mark, query, changed, nullptr, nullptr));
    EXPECT_EQ(changed, 0);
    unsigned selector = 0;
    EXPECT_TRUE(query.GetUnsigned(0, selector));
    EXPECT_EQ(selector, 10u);
    EXPECT_EQ(Body(), "a b");
}
