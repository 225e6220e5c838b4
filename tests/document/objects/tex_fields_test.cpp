/*
 * Checks the buttons that stand for TeX markup in a paragraph: raw and counted content, citations,
 * labels and references, include, bracket and page fields, and command fields with their paragraph
 * chains. Most tests read markup into a paragraph, take the one object it holds, and compare its
 * values, its written form, its properties message or its drawing. Others build the object from a
 * message or change it by one. In those messages slot 0 selects the kind of object, slot 1 gives
 * the button type and the later slots carry its values. The fixture supplies the styles, catalog,
 * device and view that the tests share.
 */
#include "button_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/field_paragraph.h"
#include "document/objects/index_entry.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/tex_command_field.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_writer_state.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Takes each body as a string parameter and gives the test the helpers of the fixture.
class ButtonRoundTrip : public ButtonFixture, public ::testing::WithParamInterface<const char*> {};

// Buttons as the program writes them: read into buttons and written back byte for byte; a copy writes the same.
TEST_P(ButtonRoundTrip, WritesTheButtonItRead) {
    ExpectRoundTrip<CTexButton>(GetParam());
}

// For counted content the number decides where it ends, not the braces: a{b}{c}{{d e has 12
// characters, though two of its braces stay open, and a}b{c has 5. The brace that follows the
// count closes the argument. Because of this, 50% in counted content needs no new line behind it,
// while a comment in a \TEXBUTTON does.
INSTANTIATE_TEST_SUITE_P(Bodies, ButtonRoundTrip,
                         ::testing::Values(
                             // Raw TeX whose last line holds a comment: a new line keeps the closing brace out of it.
                             "\\TEXBUTTON{c}{x % note\n}", "\\TEXBUTTON{c}{%only\n}",
                             "\\TEXBUTTON{c}{a % one\nb % two\n}",
                             // An escaped per cent sign is no comment; one after an escaped backslash is.
                             "\\TEXBUTTON{c}{a\\% b}", "\\TEXBUTTON{c}{a\\\\%b\n}", "\\TEXBUTTON{c}{\\foo{x}\\bar}",
                             // Counted content: exactly its length, braces unbalanced, no new line or blank added.
                             "\\RAWTEX{12}{a{b}{c}{{d e}", "\\RAWTEX{2}{x\\}", "\\RAWTEX{3}{50%} after",
                             "\\VERBATIM{5}{a}b{c}", "\\VERBATIMSTAR{1}{{}",
                             // Citations with several keys and an optional note.
                             "\\CITEFIELD{cite}{p.~3}{knuth84,lamport94}", "\\CITEFIELD{cite}{}{a,b,c}",
                             "\\NOCITEFIELD{nocite}{x}",
                             // Labels, references, page references and glossary entries.
                             "\\KEYFIELD{label}{eq:one}", "\\KEYFIELD{ref}{eq:one} and \\KEYFIELD{pageref}{eq:one}",
                             "\\KEYFIELD{glossary}{term}",
                             // Include fields and bracket fields.
                             "\\SUBDOCUMENT{Chapter}{\\input{chapters/one}}", "\\SUBDOCUMENT{c}{\\include{two}}",
                             "\\BIBFIELD{Bibliography}{\\bibliography{refs}}", "\\NAMEDTEXBUTTON{n}{\\foo}",
                             // Page fields: the keyword and a blank.
                             "a\\PAGEFIELDA b", "\\PAGEFIELDB \\PAGEFIELDC x"));

// A button whose arguments are not all there is kept as it was written.
TEST_F(ButtonFixture, MalformedButtonsAreKeptAsMarkup) {
    // The ways to fail: a missing argument, a character where a group should start, a count of 9
    // that runs past the text, a count of 2 after which c stands instead of the closing brace, and
    // a group that is not closed.
    for (const char* body : {"\\TEXBUTTON{a}", "\\TEXBUTTON{a}x", "\\RAWTEX{9}{ab}", "\\RAWTEX{2}{abc}",
                             "\\CITEFIELD{cite}{a}", "\\KEYFIELD{label}{unclosed"})
        ExpectKeptAsMarkup(body);
}

// The caption names of reference fields give their caption ids, compared exactly.
TEST_F(ButtonFixture, CaptionNamesGiveTheirIdsExactly) {
    // An id of 0 means that the caption is not one of the known names. Cite and CITE get 0 for
    // their capitals alone, and the raw button gets 0 although its caption is spelled like a known
    // one.
    const struct {
        const char* body;
        int captionId;
    } cases[] = {
        {"\\CITEFIELD{cite}{}{k}", CTexButton::CAPTION_CITE},
        {"\\CITEFIELD{Cite}{}{k}", 0},
        {"\\CITEFIELD{CITE}{}{k}", 0},
        {"\\KEYFIELD{label}{k}", CTexButton::CAPTION_LABEL},
        {"\\KEYFIELD{glossary}{k}", CTexButton::CAPTION_GLOSSARY},
        {"\\KEYFIELD{ref}{k}", CTexButton::CAPTION_REF},
        {"\\KEYFIELD{pageref}{k}", CTexButton::CAPTION_PAGEREF},
        {"\\KEYFIELD{Ref}{k}", 0},
        {"\\NOCITEFIELD{nocite}{k}", CTexButton::CAPTION_NOCITE},
        // Only reference fields look their caption up.
        {"\\TEXBUTTON{cite}{k}", 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        CTexButton* button = Single<CTexButton>(*paragraph);
        ASSERT_NE(button, nullptr) << c.body;
        EXPECT_EQ(button->GetCaptionId(), c.captionId) << c.body;
    }
}

TEST_F(ButtonFixture, CitationKeepsItsNoteAndKeys) {
    // The second argument is the note and the third the keys. The blanks around the keys are there
    // to be trimmed; the tie inside the note stays.
    std::unique_ptr<CObjectList> paragraph = Read("\\CITEFIELD{cite}{p.~3}{ knuth84,lamport94 }");
    CTexButton* button = Single<CTexButton>(*paragraph);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetKeywordId(), KEYWORD_CITEFIELD);
    EXPECT_EQ(button->GetExtraText(), "p.~3");
    // The key list is trimmed at both ends.
    EXPECT_EQ(button->GetContent(), "knuth84,lamport94");
    EXPECT_TRUE(button->IsStandaloneItem());
    CCharString description;
    // The description is made of the keys alone, without the note.
    EXPECT_TRUE(button->GetDescriptionText(description));
    EXPECT_EQ(description, "knuth84,lamport94");
}

// The file an include field names is its command's argument, wherever the command stands in the content.
TEST_F(ButtonFixture, IncludeFieldTakesTheArgumentOfItsCommand) {
    // A blank between the command and its group is allowed, and without a group the following word
    // is the argument. \includegraphics must not pass for \include, so its p is skipped and real
    // is found. Content without either command gives an empty name.
    const struct {
        const char* body;
        const char* fileName;
    } cases[] = {
        {"\\SUBDOCUMENT{c}{\\input{chapters/one}}", "chapters/one"},
        {"\\SUBDOCUMENT{c}{\\include{two}}", "two"},
        {"\\SUBDOCUMENT{c}{\\clearpage\\include{three}\\clearpage}", "three"},
        {"\\SUBDOCUMENT{c}{\\include {spaced}}", "spaced"},
        {"\\SUBDOCUMENT{c}{\\input plain}", "plain"},
        {"\\SUBDOCUMENT{c}{\\includegraphics{p}\\input{real}}", "real"},
        {"\\SUBDOCUMENT{c}{nothing}", ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        CTexButton* button = Single<CTexButton>(*paragraph);
        ASSERT_NE(button, nullptr) << c.body;
        EXPECT_EQ(button->GetFileName(), c.fileName) << c.body;
        std::unique_ptr<CCommandMessage> properties = button->BuildPropertiesMessage(nullptr, nullptr);
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->GetCode(), CMD_INCLUDE_FIELD_PROPERTIES);
        CCharString fileName;
        // Slot 8 is set even when no file was found; it then holds an empty string, so GetString
        // still succeeds.
        EXPECT_TRUE(properties->GetString(8, fileName));
        EXPECT_EQ(fileName, c.fileName);
    }
}

// A label whose key the document knows already stays (it is the user's text); the user is told.
TEST_F(ButtonFixture, LabelWithAKnownKeyIsKeptWithAMessage) {
    CKeyOwnerParagraph owner(nullptr, &m_document);
    // eq:1 counts as taken before the reading starts, while eq:2 is new to the owner.
    owner.m_used = {"eq:1"};
    const std::string body = "\\KEYFIELD{label}{eq:1} \\KEYFIELD{label}{eq:2}";
    std::unique_ptr<CObjectList> paragraph = ReadOwned(body, owner);
    EXPECT_EQ(Write(*paragraph), body);
    // Reading changes nothing in the user's text, so the owner must not be marked as modified by
    // it.
    EXPECT_FALSE(owner.IsModified());
    // Both labels are announced, the known one and the new one, in the order of the text. Only the
    // known one leads to a message on the screen.
    ASSERT_EQ(owner.m_notices.size(), 2u);
    EXPECT_EQ(owner.m_notices[0].channel, NOTICE_CHANNEL_KEYS);
    EXPECT_EQ(owner.m_notices[0].kind, NOTICE_READ);
    EXPECT_EQ(owner.m_notices[0].text, "eq:1");
    EXPECT_EQ(owner.m_notices[1].text, "eq:2");
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, "The label eq:1 is used twice.");
    // References are no labels: the owner hears nothing of them.
    owner.m_notices.clear();
    // The key is again one the owner knows, so the silence comes from the button being a reference
    // and not from the key.
    ReadOwned("\\KEYFIELD{ref}{eq:1}", owner);
    EXPECT_TRUE(owner.m_notices.empty());
}

TEST_F(ButtonFixture, PageFieldsWriteTheirKeywordAndHaveNoProperties) {
    // Counting through the fields needs their keyword ids to be consecutive.
    for (unsigned keyword = KEYWORD_PAGEFIELDA; keyword <= KEYWORD_PAGEFIELDC; ++keyword) {
        CTexButton field(keyword, MODE_TEXT, &m_module);
        EXPECT_EQ(field.BuildPropertiesMessage(nullptr, nullptr), nullptr);
        CCharString name;
        KeywordIdToString(&m_catalog.Get(), keyword, name);
        // The blank belongs to the field's own output: it ends the command name, so that a letter
        // after the field does not become part of it.
        EXPECT_EQ(Write(field), std::string("\\") + name.GetString() + " ");
        // The caption id of a page field is also the id of its resource string.
        EXPECT_EQ(field.GetCaption(), ResString(&m_module, static_cast<unsigned>(field.GetCaptionId())));
        CEditContext context;
        CCommandMessage properties(CMD_PROPERTIES, nullptr);
        // The answer 0 says that the command was not handled, which fits a field that has no
        // properties to show.
        EXPECT_EQ(field.HandleCommand(properties, 2, nullptr, MODE_TEXT, context), 0);
    }
}

// Without caption and content not even the empty groups are written, so the button leaves no trace
// in the text.
TEST_F(ButtonFixture, EmptyButtonWritesNothing) {
    CTexButton button(KEYWORD_TEXBUTTON, MODE_TEXT, &m_module);
    EXPECT_EQ(Write(button), "");
}

// The properties request of each kind of button: its code, button type and values.
TEST_F(ButtonFixture, PropertiesRequestsCarryTheValues) {
    // For citations and keys, slot 2 carries the key and slot 3 the note, if the kind has one; for
    // the others they carry caption and content. The keyword \KEYFIELD alone does not settle the
    // type: its caption does, giving 3 for label, 4 for pageref, 5 for ref and 6 for glossary. A
    // null slot3 means that the message must not have that slot.
    const struct {
        const char* body;
        int code;
        unsigned type;
        const char* slot2;
        const char* slot3;
    } cases[] = {
        {"\\CITEFIELD{cite}{note}{k1,k2}", CMD_CITATION_FIELD_PROPERTIES, 2, "k1,k2", "note"},
        {"\\KEYFIELD{label}{eq}", CMD_CITATION_FIELD_PROPERTIES, 3, "eq", nullptr},
        {"\\KEYFIELD{pageref}{eq}", CMD_CROSS_REFERENCE_PROPERTIES, 4, "eq", nullptr},
        {"\\KEYFIELD{ref}{eq}", CMD_CROSS_REFERENCE_PROPERTIES, 5, "eq", nullptr},
        {"\\KEYFIELD{glossary}{g}", CMD_CITATION_FIELD_PROPERTIES, 6, "g", nullptr},
        {"\\NOCITEFIELD{nocite}{k}", CMD_CITATION_FIELD_PROPERTIES, 16, "k", nullptr},
        {"\\TEXBUTTON{cap}{\\foo}", CMD_TEXBUTTON_PROPERTIES, 0, "cap", "\\foo"},
        {"\\NAMEDTEXBUTTON{cap}{\\foo}", CMD_TEXBUTTON_PROPERTIES, 1, "cap", "\\foo"},
        {"\\BIBFIELD{cap}{\\foo}", CMD_BRACKET_FIELD_PROPERTIES, 15, "cap", "\\foo"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        CTexButton* button = Single<CTexButton>(*paragraph);
        ASSERT_NE(button, nullptr) << c.body;
        std::unique_ptr<CCommandMessage> message = button->BuildPropertiesMessage(nullptr, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetCode(), c.code) << c.body;
        unsigned value = 0;
        EXPECT_TRUE(message->GetUnsigned(0, value));
        EXPECT_EQ(value, 1u);
        EXPECT_TRUE(message->GetUnsigned(1, value));
        EXPECT_EQ(value, c.type) << c.body;
        CCharString text;
        EXPECT_TRUE(message->GetString(2, text));
        EXPECT_EQ(text, c.slot2) << c.body;
        // Compares whether the slot exists with whether the table expects it. The text is then
        // compared only for a slot that should be there, since otherwise it would still hold the
        // value of slot 2.
        EXPECT_EQ(message->GetString(3, text), c.slot3 != nullptr) << c.body;
        if (c.slot3) {
            EXPECT_EQ(text, c.slot3) << c.body;
        }
    }
}

// Builds an insert request with the selector and the type filled in; the tests add the values that
// their type uses.
CCommandMessage ButtonRequest(unsigned type) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    message.SetUnsigned(1, type);
    return message;
}

// Runs the factory without styles and with an empty caret, and drops what it reports through
// forced. The caller owns the object. The owner may be left out when the test does not look at
// notices.
std::unique_ptr<CDocObject> Create(CCommandMessage& message, CTexParagraph* owner = nullptr) {
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    return CreateObjectFromMessage(message, MODE_TEXT, caret, owner, nullptr, 0, forced);
}

// The factory makes the class and keyword of each button type.
TEST_F(ButtonFixture, FactoryMakesEachButtonType) {
    // Each type gets the same two strings, so the output shows where they go. A citation writes
    // slot 3 as its note before the key from slot 2. The other reference types use slot 2 alone,
    // and the page field uses neither. Types 0 and 12 lead to the same keyword.
    const struct {
        unsigned type;
        unsigned keyword;
        const char* written;
    } cases[] = {
        {0, KEYWORD_TEXBUTTON, "\\TEXBUTTON{cap}{body}"},
        {12, KEYWORD_TEXBUTTON, "\\TEXBUTTON{cap}{body}"},
        {1, KEYWORD_NAMEDTEXBUTTON, "\\NAMEDTEXBUTTON{cap}{body}"},
        {2, KEYWORD_CITEFIELD, "\\CITEFIELD{cite}{body}{cap}"},
        {4, KEYWORD_KEYFIELD, "\\KEYFIELD{pageref}{cap}"},
        {5, KEYWORD_KEYFIELD, "\\KEYFIELD{ref}{cap}"},
        {6, KEYWORD_KEYFIELD, "\\KEYFIELD{glossary}{cap}"},
        {14, KEYWORD_SUBDOCUMENT, "\\SUBDOCUMENT{cap}{body}"},
        {15, KEYWORD_BIBFIELD, "\\BIBFIELD{cap}{body}"},
        {16, KEYWORD_NOCITEFIELD, "\\NOCITEFIELD{nocite}{cap}"},
        {17, KEYWORD_PAGEFIELDA, "\\PAGEFIELDA "},
    };
    for (const auto& c : cases) {
        CCommandMessage message = ButtonRequest(c.type);
        message.SetString(2, "cap");
        message.SetString(3, "body");
        std::unique_ptr<CDocObject> object = Create(message, &m_paragraph);
        // The cast checks the class, and the assertion after it keeps the checks below from using
        // a null pointer.
        auto* button = dynamic_cast<CTexButton*>(object.get());
        ASSERT_NE(button, nullptr) << c.type;
        EXPECT_EQ(button->GetKind(), TEXBUTTON);
        EXPECT_EQ(button->GetKeywordId(), c.keyword) << c.type;
        EXPECT_EQ(Write(*button), c.written) << c.type;
    }
    // Two types leave the CTexButton table: 9 gives a command field and 8 an index entry. Neither
    // needs further values to be created.
    CCommandMessage field = ButtonRequest(9);
    EXPECT_NE(dynamic_cast<CTexCommandField*>(Create(field).get()), nullptr);
    CCommandMessage entry = ButtonRequest(8);
    std::unique_ptr<CDocObject> index = Create(entry);
    ASSERT_NE(dynamic_cast<CIndexEntry*>(index.get()), nullptr);
    EXPECT_EQ(static_cast<CIndexEntry*>(index.get())->GetKeywordId(), KEYWORD_INDEX);
}

// Content from a dialog that ends in a backslash gets a blank, so that the backslash does not escape the closing
// brace; it reads back as it was.
TEST_F(ButtonFixture, TrailingBackslashIsFollowedByABlank) {
    CCommandMessage message = ButtonRequest(0);
    message.SetString(2, "cap");
    message.SetString(3, "x\\");
    std::unique_ptr<CDocObject> button = Create(message);
    const std::string written = Write(*button);
    // Without the blank, the backslash and the closing brace would read as an escaped brace and
    // the group would stay open.
    EXPECT_EQ(written, "\\TEXBUTTON{cap}{x\\ }");
    std::unique_ptr<CObjectList> paragraph = Read(written);
    CTexButton* read = Single<CTexButton>(*paragraph);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetContent(), "x\\");
    // The reader takes the blank off again and the writer puts it back, so repeated saving does
    // not add one blank after another.
    EXPECT_EQ(Write(*paragraph), written);
}

TEST_F(ButtonFixture, NewLabelOffersItsKeyToTheOwner) {
    CKeyOwnerParagraph owner;
    CCommandMessage message = ButtonRequest(3);
    // The key is trimmed before it is offered. The constructor reports it as added, where a label
    // found while reading is reported as read.
    message.SetString(2, " eq:new ");
    CTexButton label(message, MODE_TEXT, &owner);
    EXPECT_TRUE(label.IsLabel());
    EXPECT_EQ(label.GetLabelKey(), "eq:new");
    ASSERT_EQ(owner.m_notices.size(), 1u);
    EXPECT_EQ(owner.m_notices[0].kind, NOTICE_ADDED);
    EXPECT_EQ(owner.m_notices[0].text, "eq:new");
}

// Apply-values messages: a reference becomes a page reference, a changed label tells the owner its old and new key.
TEST_F(ButtonFixture, ApplyValuesChangesTheButton) {
    std::unique_ptr<CObjectList> paragraph = Read("\\KEYFIELD{ref}{a} \\KEYFIELD{label}{old}");
    // Children are counted from 1, and the blank between the two buttons is child 2, so the label
    // is child 3.
    auto* reference = dynamic_cast<CTexButton*>(paragraph->GetChildAt(1));
    auto* label = dynamic_cast<CTexButton*>(paragraph->GetChildAt(3));
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(label, nullptr);
    CCommandMessage toPage(CMD_DECORATE, nullptr);
    toPage.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // Type 4 is the page reference. The button keeps its keyword, and its caption goes from ref to
    // pageref together with the new key.
    toPage.SetUnsigned(1, 4);
    toPage.SetString(2, "b");
    CEditContext context;
    context.paragraph = &m_paragraph;
    EXPECT_EQ(reference->HandleCommand(toPage, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // The handler marks the change in the context, through which the caller learns of it.
    EXPECT_EQ(context.changed, 1);
    EXPECT_EQ(Write(*reference), "\\KEYFIELD{pageref}{b}");

    CKeyOwnerParagraph owner;
    CCommandMessage rename(CMD_DECORATE, nullptr);
    rename.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // Type 3 keeps the button a label, so the key is all that changes in its markup.
    rename.SetUnsigned(1, 3);
    rename.SetString(2, "new");
    // The context is used again, now without a paragraph; the command must be handled all the
    // same.
    context.paragraph = nullptr;
    EXPECT_EQ(label->HandleCommand(rename, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Write(*label), "\\KEYFIELD{label}{new}");

    // A raw TeX button takes a new caption and content.
    CTexButton raw(KEYWORD_TEXBUTTON, MODE_TEXT, &m_module);
    CCommandMessage values(CMD_DECORATE, nullptr);
    values.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // Type 14 makes the raw button an include field: the keyword changes along with the values, on
    // the same object. Slot 3 brings the whole command and slot 8 the file name by itself.
    values.SetUnsigned(1, 14);
    values.SetString(2, "Chapter");
    values.SetString(3, "\\input{c1}");
    values.SetString(8, "c1");
    EXPECT_EQ(raw.HandleCommand(values, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(raw.GetKeywordId(), KEYWORD_SUBDOCUMENT);
    EXPECT_EQ(raw.GetFileName(), "c1");
    EXPECT_EQ(Write(raw), "\\SUBDOCUMENT{Chapter}{\\input{c1}}");
    // Another selector is not the button's.
    values.SetPair(0, CValuePair{SELECT_SPACE, 1});
    // The values are still complete, so it is the selector in slot 0 that makes the button refuse
    // the message.
    EXPECT_EQ(raw.HandleCommand(values, 2, nullptr, MODE_TEXT, context), 0);
}

TEST_F(ButtonFixture, SearchComparesByKeyword) {
    // 2 is the answer for a match and 0 for none. Citations must agree in their note as well as
    // the key, and a reference does not match a page reference to the same key. A named button
    // compares its caption without regard to case and also its content. A raw button ignores the
    // caption, so a and b match. Different keywords do not match even with equal content.
    const struct {
        const char* pattern;
        const char* target;
        int expected;
    } cases[] = {
        {"\\CITEFIELD{cite}{n}{k}", "\\CITEFIELD{cite}{n}{k}", 2},
        {"\\CITEFIELD{cite}{n}{k}", "\\CITEFIELD{cite}{m}{k}", 0},
        {"\\KEYFIELD{ref}{k}", "\\KEYFIELD{ref}{k}", 2},
        {"\\KEYFIELD{ref}{k}", "\\KEYFIELD{pageref}{k}", 0},
        {"\\NAMEDTEXBUTTON{CAP}{x}", "\\NAMEDTEXBUTTON{cap}{x}", 2},
        {"\\NAMEDTEXBUTTON{cap}{x}", "\\NAMEDTEXBUTTON{cap}{y}", 0},
        {"\\TEXBUTTON{a}{x}", "\\TEXBUTTON{b}{x}", 2},
        {"\\TEXBUTTON{a}{x}", "\\RAWTEX{1}{x}", 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> pattern = Read(c.pattern);
        std::unique_ptr<CObjectList> target = Read(c.target);
        // The comparison is between single objects, so each side must have been read as exactly
        // one child.
        ASSERT_EQ(pattern->GetChildCount(), 1);
        ASSERT_EQ(target->GetChildCount(), 1);
        EXPECT_EQ(pattern->GetChildAt(1)->FindText(*target->GetChildAt(1), 0, 0, nullptr, nullptr, nullptr, nullptr),
                  c.expected)
            << c.pattern << " in " << c.target;
    }
}

// Each button measures its display text in the field look and draws it as a button in its box.
TEST_F(ButtonFixture, ButtonsMeasureAndDrawTheirDisplayText) {
    // Raw counted content shows a fixed name, but verbatim shows the content itself. Include,
    // bracket and named buttons put their caption in square brackets, and references put a word
    // for their kind before the key. A \TEXBUTTON with an empty caption shows Empty, so that there
    // is still something to see and measure.
    const struct {
        const char* body;
        const char* shown;
    } cases[] = {
        {"\\TEXBUTTON{Caption}{\\foo}", "Caption"},
        {"\\RAWTEX{4}{\\foo}", "Raw TeX"},
        {"\\VERBATIM{3}{a b}", "a b"},
        {"\\NAMEDTEXBUTTON{n}{x}", "[n]"},
        {"\\SUBDOCUMENT{Chapter}{\\input{c}}", "[Chapter]"},
        {"\\BIBFIELD{Refs}{\\bibliography{r}}", "[Refs]"},
        {"\\CITEFIELD{cite}{}{k1,k2}", "Cite: k1,k2"},
        {"\\NOCITEFIELD{nocite}{k}", "No cite: k"},
        {"\\KEYFIELD{label}{eq}", "Label: eq"},
        {"\\KEYFIELD{ref}{eq}", "Ref: eq"},
        {"\\KEYFIELD{pageref}{eq}", "Page ref: eq"},
        {"\\KEYFIELD{glossary}{g}", "Glossary: g"},
        {"\\PAGEFIELDA ", "Page"},
        {"\\TEXBUTTON{}{x}", "Empty"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        CTexButton* button = Single<CTexButton>(*paragraph);
        ASSERT_NE(button, nullptr) << c.body;
        CMeasureResult result;
        CLineSpacingState line;
        button->Measure(0, m_state, MODE_TEXT, &result, &line, nullptr);
        const CBox expected = CaptionBox(c.shown);
        EXPECT_EQ(button->GetDisplayText(), c.shown) << c.body;
        // The box is kept under the key of the view and also handed out through the result; both
        // must be the box worked out for the caption.
        EXPECT_EQ(button->GetCachedBox(&m_view), expected) << c.body;
        EXPECT_EQ(result.box, expected) << c.body;
        // The first measuring has no earlier record to compare with, so it counts as a change of
        // the line.
        EXPECT_TRUE(line.changed);

        // Measuring and drawing share one device across all cases; clearing the records makes the
        // count of one below speak for this Draw alone.
        m_device.m_draws.clear();
        DevicePoint position{100, 500};
        int32_t skip = 0;
        int32_t remaining = 0;
        button->Draw(m_state, position, nullptr, skip, remaining);
        // Draw moves the position on by the width of the button, ready for the next object in the
        // line. The recorded call has the position from before that step, still 100.
        EXPECT_EQ(position.x, 100 + expected.width) << c.body;
        ASSERT_EQ(m_device.m_draws.size(), 1u) << c.body;
        const CDrawCall& call = m_device.m_draws[0];
        EXPECT_EQ(call.kind, CDrawCall::NARROW_TEXT);
        // Widens the expected text character by character for the comparison with the record,
        // which holds 16-bit characters. This works because the table has plain ASCII texts.
        EXPECT_EQ(call.text, std::u16string(c.shown, c.shown + std::char_traits<char>::length(c.shown)));
        EXPECT_EQ(call.box, expected);
        EXPECT_EQ(call.mode, 1);
        EXPECT_EQ((call.position), (DevicePoint{100, 500}));

        // Measured again in the same style, the record stays and its width goes to the line.
        CLineSpacingState again;
        // Passing no result is allowed. The old width is reported to the line although nothing
        // changed.
        button->Measure(0, m_state, MODE_TEXT, nullptr, &again, nullptr);
        EXPECT_FALSE(again.changed);
        EXPECT_EQ(again.widthBefore, expected.width);
    }
}

// With a page context a page field shows the page text plainly.
class PagedFormatState : public CTestFormatState {
public:
    using CTestFormatState::CTestFormatState;
    // Makes the format state report a page context, which is what switches page fields from their
    // button look to the page text.
    bool PageContextTest() const override { return true; }
    // 17 is the button type of the first page field. Any other code gives 99, so a field that asks
    // with the wrong code fails the test below.
    bool GetPageText(int code, CCharString& text) const override {
        text = code == 17 ? "12" : "99";
        return true;
    }
};

TEST_F(ButtonFixture, PageFieldShowsThePageTextWhilePrinting) {
    // This state draws on the fixture's device and uses its view, so the records and the cached
    // box are found in the usual places.
    PagedFormatState state(m_device, m_styles, &m_view);
    CTexButton field(KEYWORD_PAGEFIELDA, MODE_TEXT, &m_module);
    // Both the result and the line may be null; the box is still cached, as the check below shows.
    // Measuring also has to come first because it leaves its font as the current one, which the
    // comparison then uses.
    field.Measure(0, state, MODE_TEXT, nullptr, nullptr, nullptr);
    CBox plain;
    m_device.MeasureNarrowText(plain, &m_view, state.GetCurrentFont(), "12", 2);
    // The box is that of the bare text, with nothing added for a button frame.
    EXPECT_EQ(field.GetCachedBox(&m_view), plain);
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 0;
    field.Draw(state, position, nullptr, skip, remaining);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    // A button would be recorded as NARROW_TEXT; the page text goes out as ordinary glyphs.
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::GLYPH);
    EXPECT_EQ(m_device.m_draws[0].text, u"12");
    EXPECT_EQ(position.x, plain.width);
}

using CommandFieldTest = ButtonFixture;

// Command fields get their own parameterised fixture, as their bodies are checked against
// CTexCommandField and not CTexButton.
class CommandFieldRoundTrip : public ButtonFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandFieldRoundTrip, WritesTheFieldItRead) {
    ExpectRoundTrip<CTexCommandField>(GetParam());
}

// The fields differ in what may stand before the paragraphs: a caption or extra text in braces, a
// number or a command in square brackets, or loose text after \TEXTFIELD. A tail behind the last
// \PARA group is enough to make the content plain text, and it must survive that.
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
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetKeywordId(), KEYWORD_COMMANDFIELD);
    EXPECT_EQ(field->GetCaption(), "note");
    CFieldParagraph* first = field->GetParagraphs();
    ASSERT_NE(first, nullptr);
    // The header keeps its three digits, since they are written back with it.
    EXPECT_EQ(first->GetHeader(), "006hdr");
    EXPECT_EQ(Write(first->GetBody()), "one");
    CFieldParagraph* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Write(second->GetBody()), "two words");
    // The end of the chain is a null pointer, so a walk along GetNext stops here.
    EXPECT_EQ(second->GetNext(), nullptr);
}

// The header is read only when the length it gives fits the group and ends outside the content's groups;
// otherwise the whole group is content.
TEST_F(CommandFieldTest, HeaderLengthIsCheckedAgainstTheGroup) {
    // A header is cut at a fixed number of characters, so it may contain braces as long as they
    // are closed: 009ab{cd} is one. Two characters are too few for a length, and bytes that are
    // not digits give none; the latter are written in the \U form. In that last row the literal is
    // split so that the 1 is not taken as a further hex digit of the escape before it.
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
        // The paragraph gets the text with its length and has no owner, so header and body depend
        // on the text alone.
        CFieldParagraph paragraph(group.data(), static_cast<int>(group.size()), nullptr, &m_styles, 0);
        EXPECT_EQ(paragraph.GetHeader(), c.header) << c.group;
        EXPECT_EQ(Write(paragraph.GetBody()), *c.body ? c.body : "{}") << c.group;
    }
}

TEST_F(CommandFieldTest, ContentWithoutParagraphCommandsHasNoChain) {
    // The second body does hold a well formed paragraph, but the x in front of it rules out the
    // chain for the whole content.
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
    // Copies the whole chain, not just its first paragraph: the text written from the copy below
    // has both.
    std::unique_ptr<CFieldParagraph> copy = CopyFieldParagraphs(chain.get(), nullptr);
    CByteBuffer buffer;
    CTexWriterState state(&m_catalog.Get());
    EXPECT_EQ(WriteFieldParagraphs(buffer, copy.get(), state), static_cast<int>(text.size()));
    // The buffer is compared by its length, so the check does not depend on a terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()), text);
    // Empty content has no paragraph to build, which counts as a failed read, and the two
    // paragraphs held so far are released.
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
    EXPECT_TRUE(message->GetUnsigned(1, value));
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(message->GetUnsigned(2, value));
    EXPECT_EQ(value, 4u);
    CCharString text;
    EXPECT_TRUE(message->GetString(3, text));
    EXPECT_EQ(text, "extra");
    EXPECT_TRUE(message->GetString(4, text));
    // The chain is turned back into markup for the message, the same form that the insert and
    // apply messages below bring in slot 4.
    EXPECT_EQ(text, "\\PARA{006hdrone}");
}

// A field made from a message reads its paragraphs; new values replace them.
TEST_F(CommandFieldTest, MessagesSetTheContentAndItsParagraphs) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    // The type in slot 1 picks the keyword. With 11 the text in slot 5 becomes the caption, and
    // the chain exists as soon as the constructor is done.
    message.SetUnsigned(1, 11);
    message.SetString(4, "\\PARA{006hdrone}");
    message.SetString(5, "theorem");
    CTexCommandField field(message, MODE_TEXT, &m_paragraph, &m_styles);
    ASSERT_NE(field.GetParagraphs(), nullptr);
    EXPECT_EQ(Write(field), "\\COMMANDFIELD{theorem}{\\PARA{006hdrone}}");

    CCommandMessage values(CMD_DECORATE, nullptr);
    values.SetPair(0, CValuePair{SELECT_TEXBUTTON, 1});
    values.SetUnsigned(1, 9);
    // The number 2 is written in square brackets and the x from slot 3 takes the place where the
    // caption theorem stood.
    values.SetUnsigned(2, 2);
    values.SetString(3, "x");
    values.SetString(4, "\\PARA{006hdrtwo}\\PARA{006hdrtri}");
    CEditContext context;
    context.paragraph = &m_paragraph;
    EXPECT_EQ(field.HandleCommand(values, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Write(field), "\\NUMBEREDFIELD[2]{x}{\\PARA{006hdrtwo}\\PARA{006hdrtri}}");
    // Written text alone could also come from stored content, so the chain itself is checked,
    // including its second paragraph.
    ASSERT_NE(field.GetParagraphs(), nullptr);
    EXPECT_NE(field.GetParagraphs()->GetNext(), nullptr);
}

// A reader flag drops TeX command fields.
TEST_F(CommandFieldTest, ReaderFlagDropsFields) {
    const std::string body = "a\\COMMANDFIELD{n}{x}b";
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
    // Given to the scanner ahead of the reading, the flag makes the reader skip the field with its
    // arguments; neither n nor x shows up in the text.
    scanner.SetReaderFlags(0x40);
    CObjectList paragraph(PARA, MODE_TEXT);
    paragraph.ReadLatex(nullptr, MODE_TEXT, scanner);
    EXPECT_EQ(Write(paragraph), "ab");
}

} // namespace
