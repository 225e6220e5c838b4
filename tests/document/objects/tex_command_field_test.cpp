/*
 * Checks how a TeX command field is read from its markup, held, edited through messages and
 * written back. When the content is a plain sequence of \PARA groups, it becomes a linked chain of
 * CFieldParagraph objects; otherwise the field has no chain and keeps the content as text. A
 * paragraph may begin with a header whose first three digits give its length, those digits
 * included, and the rest of the group is its body. Reading, copying and writing the chain are also
 * tested without a field around it.
 */
#include "button_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/field_paragraph.h"
#include "document/objects/object_factory.h"
#include "document/objects/tex_command_field.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_writer_state.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using CommandFieldTest = ButtonFixture;

// Joins the fixture's readers and writers with a string parameter, so that TEST_P runs once for
// each body listed below.
class CommandFieldRoundTrip : public ButtonFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandFieldRoundTrip, WritesTheFieldItRead) {
    ExpectRoundTrip<CTexCommandField>(GetParam());
}

// The header length counts characters from the first digit: 006hdrone splits into 006hdr and one,
// while 004Xyzfirst splits into 004X and yzfirst. Number, bracket argument and text before the
// group are optional parts that must come back just as they stood, or be absent when they were
// absent.
INSTANTIATE_TEST_SUITE_P(Bodies, CommandFieldRoundTrip,
                         ::testing::Values("\\COMMANDFIELD{note}{\\PARA{006hdrone}\\PARA{006hdrtwo words}}",
                                           "\\NUMBEREDFIELD[3]{extra}{\\PARA{004Xyzfirst}}",
                                           "\\NUMBEREDFIELD{extra}{\\PARA{004Xyz}}", "\\TEXTFIELD{\\PARA{006hdr$x$}}",
                                           "\\TEXTFIELD before{\\PARA{006hdrx}}",
                                           "\\COMMANDFIELD[\\foo{x}]{cap}{\\PARA{006hdrx}}",
                                           // Content that is not a sequence of paragraphs is kept as it was read.
                                           "\\COMMANDFIELD{note}{plain text}",
                                           "\\COMMANDFIELD{note}{\\PARA{006hdrx} tail}", "\\COMMANDFIELD{note}{}",
                                           // A group without a header that fits it is all content.
                                           "\\COMMANDFIELD{n}{\\PARA{abc}}", "\\COMMANDFIELD{n}{\\PARA{999ab}}",
                                           "\\COMMANDFIELD{n}{\\PARA{}}"));

TEST_F(CommandFieldTest, TwoParagraphsMakeAChainOfTwo) {
    std::unique_ptr<CObjectList> paragraph = Read("\\COMMANDFIELD{note}{\\PARA{006hdrone}\\PARA{006hdrtwo words}}");
    CTexCommandField* field = Single<CTexCommandField>(*paragraph);
    // The checks below go through the pointer, so the test must end here when the paragraph does
    // not hold a field of this class.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetKeywordId(), KEYWORD_COMMANDFIELD);
    EXPECT_EQ(field->GetCaption(), "note");
    CFieldParagraph* first = field->GetParagraphs();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHeader(), "006hdr");
    EXPECT_EQ(Write(first->GetBody()), "one");
    CFieldParagraph* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Write(second->GetBody()), "two words");
    EXPECT_EQ(second->GetNext(), nullptr);
}

// The header is read only when the length it gives fits the group and ends outside the content's groups;
// otherwise the whole group is content.
TEST_F(CommandFieldTest, HeaderLengthIsCheckedAgainstTheGroup) {
    // 010 covers all ten characters and leaves an empty body; 011 is one too many, so all is body.
    // 008ab{cd}e would end the header inside the braces, 009 ends it just behind them. In
    // 007a}b{cd} the stray closing brace must not cancel the opening one that the seven characters
    // end on, so there is no header either. The braces of a group in the body are not written
    // back, hence 008abcde.
    const struct {
        const char* group;
        const char* header;
        const char* body;
    } cases[] = {
        {"006hdrtext", "006hdr", "text"},
        {"010hdrtext", "010hdrtext", ""},
        {"011hdrtext", "", "011hdrtext"},
        {"999ab", "", "999ab"},
        {"abc", "", "abc"},
        {"ab", "", "ab"},
        {"008ab{cd}e", "", "008abcde"},
        {"009ab{cd}e", "009ab{cd}", "e"},
        {"007a}b{cd}", "", "007a}bcd"},
        // A length shorter than its own three digits.
        {"002x", "", "002x"},
        {"\xd0\xc4"
         "1",
         "", "\\U{d0}\\U{c4}1"},
    };
    for (const auto& c : cases) {
        const std::string group = c.group;
        CFieldParagraph paragraph(group.data(), static_cast<int>(group.size()), nullptr, &m_styles, 0);
        EXPECT_EQ(paragraph.GetHeader(), c.header) << c.group;
        // An empty body writes an empty group, so the empty string in the table stands for {}.
        EXPECT_EQ(Write(paragraph.GetBody()), *c.body ? c.body : "{}") << c.group;
    }
}

// A chain needs the content to start with \PARA followed by a group. Text in front, a longer
// command name such as \PARAX, or a missing group each leave the field without one.
TEST_F(CommandFieldTest, ContentWithoutParagraphCommandsHasNoChain) {
    for (const char* body : {"\\COMMANDFIELD{n}{plain}", "\\COMMANDFIELD{n}{x\\PARA{006hdrx}}",
                             "\\COMMANDFIELD{n}{\\PARAX{006hdrx}}", "\\COMMANDFIELD{n}{\\PARA 006}"}) {
        std::unique_ptr<CObjectList> paragraph = Read(body);
        CTexCommandField* field = Single<CTexCommandField>(*paragraph);
        ASSERT_NE(field, nullptr) << body;
        EXPECT_EQ(field->GetParagraphs(), nullptr) << body;
    }
}

TEST_F(CommandFieldTest, ChainsAreWrittenAndCopied) {
    const std::string text = "\\PARA{006hdrone}\\PARA{006hdrtwo}";
    std::unique_ptr<CFieldParagraph> chain;
    ASSERT_TRUE(ReadFieldParagraphs(chain, text.data(), static_cast<int>(text.size()), &m_paragraph, &m_styles, 0));
    // The copy is made without an owner and writes the same text as the chain it came from.
    std::unique_ptr<CFieldParagraph> copy = CopyFieldParagraphs(chain.get(), nullptr);
    CByteBuffer buffer;
    CTexWriterState state(&m_catalog.Get());
    // The writer answers the number of bytes it added, here the full length of the text read.
    EXPECT_EQ(WriteFieldParagraphs(buffer, copy.get(), state), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()), text);
    // The chain still holds two paragraphs at this point. A failed read must empty it, so that a
    // caller does not go on with paragraphs of earlier content.
    EXPECT_FALSE(ReadFieldParagraphs(chain, "", 0, nullptr, &m_styles, 0));
    EXPECT_EQ(chain, nullptr);
}

TEST_F(CommandFieldTest, PropertiesCarryTheChainAsText) {
    std::unique_ptr<CObjectList> paragraph = Read("\\NUMBEREDFIELD[4]{extra}{\\PARA{006hdrone}}");
    CTexCommandField* field = Single<CTexCommandField>(*paragraph);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetNumber(), 4);
    EXPECT_EQ(field->GetExtraText(), "extra");
    std::unique_ptr<CCommandMessage> message = field->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetCode(), CMD_TEX_COMMAND_FIELD_PROPERTIES);
    unsigned value = 0;
    // Slot 1 holds the button type, 9 for a numbered field, and slot 2 the number. Slot 3 carries
    // the extra text, and slot 4 the paragraphs as markup, header digits included.
    EXPECT_TRUE(message->GetUnsigned(1, value));
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(message->GetUnsigned(2, value));
    EXPECT_EQ(value, 4u);
    CCharString text;
    EXPECT_TRUE(message->GetString(3, text));
    EXPECT_EQ(text, "extra");
    EXPECT_TRUE(message->GetString(4, text));
    EXPECT_EQ(text, "\\PARA{006hdrone}");
}

// A field made from a message reads its paragraphs; new values replace them.
TEST_F(CommandFieldTest, MessagesSetTheContentAndItsParagraphs) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // Type 11 makes a \COMMANDFIELD, whose caption comes from slot 5; the paragraphs come from
    // slot 4.
    message.SetUnsigned(1, 11);
    message.SetString(4, "\\PARA{006hdrone}");
    message.SetString(5, "theorem");
    CTexCommandField field(message, MODE_TEXT, &m_paragraph, &m_styles);
    ASSERT_NE(field.GetParagraphs(), nullptr);
    EXPECT_EQ(Write(field), "\\COMMANDFIELD{theorem}{\\PARA{006hdrone}}");

    CCommandMessage values(CMD_DECORATE, nullptr);
    values.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // Type 9 turns the same object into a \NUMBEREDFIELD, with its number from slot 2 and its
    // extra text from slot 3. The old caption is gone from the output.
    values.SetUnsigned(1, 9);
    values.SetUnsigned(2, 2);
    values.SetString(3, "x");
    values.SetString(4, "\\PARA{006hdrtwo}\\PARA{006hdrtri}");
    CEditContext context;
    context.paragraph = &m_paragraph;
    EXPECT_EQ(field.HandleCommand(values, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Write(field), "\\NUMBEREDFIELD[2]{x}{\\PARA{006hdrtwo}\\PARA{006hdrtri}}");
    ASSERT_NE(field.GetParagraphs(), nullptr);
    // The chain had one paragraph before; a second one shows that it was built anew from slot 4.
    EXPECT_NE(field.GetParagraphs()->GetNext(), nullptr);
}

// A reader flag drops TeX command fields.
TEST_F(CommandFieldTest, ReaderFlagDropsFields) {
    const std::string body = "a\\COMMANDFIELD{n}{x}b";
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
    // The flag has to be set before ReadLatex runs. The field then leaves nothing behind, and the
    // text on both sides closes up to ab.
    scanner.SetReaderFlags(0x40);
    CObjectList paragraph(PARA, MODE_TEXT);
    paragraph.ReadLatex(nullptr, MODE_TEXT, scanner);
    EXPECT_EQ(Write(paragraph), "ab");
}

} // namespace
