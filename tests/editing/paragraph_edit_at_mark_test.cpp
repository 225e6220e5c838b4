#include "paragraph_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "editing/edit_material.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/fake_format_state.h"

#include <functional>
#include <memory>
#include <string>

namespace {

class ParagraphEditAtMarkTest : public ParagraphFixture {
protected:
    static CCommandMessage Typed(char16_t c) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        return message;
    }
    static CCommandMessage Selector(int selector) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        return message;
    }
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
        {"deleting right", "ab cd", "PARA:3,WORD:1", [] { return CCommandMessage(CMD_DELETE_RIGHT, nullptr); }, true,
         1, "ab c", "PARA:3", "PARA:3", "PARA:3"},
        {"deleting at the end is left to the range", "ab", "PARA:1",
         [] { return CCommandMessage(CMD_DELETE_RIGHT, nullptr); }, false, 0, "ab", "PARA:1", "PARA:0", "PARA:0"},
        {"a space splits the word", "abcd", "PARA:1,WORD:2", [] { return Selector(10); }, true, 1, "ab cd",
         "PARA:2", "PARA:1,WORD:3", "PARA:3,WORD:1"},
        {"a fraction", "a b", "PARA:1", [] { return Selector(3); }, true, 1, "a$\\frac{}{}$ b", "PARA:2", "PARA:3",
         "PARA:4"},
        {"a tag change", "ab", "PARA:1", [] { return Named(CODE_APPLY_TAG, "Note"); }, true, 32, "ab", "PARA:1",
         "PARA:0", "PARA:0"},
        {"the same tag again", "ab", "PARA:1", [] { return Named(CODE_APPLY_TAG, "Body"); }, false, 0, "ab",
         "PARA:1", "PARA:0", "PARA:0"},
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
        ASSERT_TRUE(record.FromText(removed.text.GetString(), removed.text.GetLength(), &m_paragraph, &Root(),
                                    &m_styles));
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
    // Pasted material counts its depth less 3: a tagged run of a word is 4 deep, a script in math 6.
    CByteBuffer run("\\QTR{em}{y}");
    CByteBuffer script("$x^{y}$");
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
        {38, paste(script), true},
        {39, paste(script), false},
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


