/*
 * Checks form fields and the small CInputState record. Fields are read from markup or made from
 * insert messages, then written back, edited, clicked, measured and drawn. Paragraph classes that
 * override NotifyOwner stand in for the forms and record what a field reports about itself. The
 * layout tests need a field to be measured before it is drawn or hit, which their Field helper
 * takes care of. The grading test replaces the computation engine with a session whose commands
 * show what was asked of it.
 */
#include "field_strings.h"
#include "layout_fixture.h"
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/input_field.h"
#include "document/objects/input_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/hex_bytes.h"
#include "foundation/keyword_catalog.h"
#include "foundation/resource_module.h"
#include "foundation/tex_writer_state.h"
#include "foundation/value_pair.h"
#include "support/app_paragraph.h"
#include "support/scripted_cas_session.h"
#include "support/session_owner.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A paragraph that records the form notices it is given, with the name and CHECKED of the record at that moment.
class CFormParagraph : public CParagraph {
public:
    explicit CFormParagraph(CParagraphOwner* owner) : CParagraph(0, 0, owner) {}

    // The name and the mark are copied out at the time of the notice, because the record it points
    // to can change afterwards. hadBefore tells whether the notice also carried an older record.
    struct Notice {
        int kind;
        std::string name;
        bool checked;
        bool hadBefore;
    };

    // Notices on other channels, or without a field record, are dropped, so the tests can count
    // form notices exactly. The answer is 0 in either case.
    int NotifyOwner(int channel, int kind, const COwnerNotice& notice) override {
        if (channel == NOTICE_CHANNEL_FORMS && notice.field)
            m_notices.push_back(
                {kind, notice.field->name.GetString(), notice.field->checked != 0, notice.oldField != nullptr});
        return 0;
    }

    std::vector<Notice> m_notices;
};

class InputFieldTest : public MarkupFixture {
protected:
    // Reading markup finds the type names through the style table, while fields set by messages
    // find them through the document's application. Both must lead to the same module. The body
    // runs after all members are built, so m_strings and m_document are ready here.
    InputFieldTest() { m_document.app.m_resources = &m_strings.m_module; }

    // Children are numbered from 1, and the direct children alone are searched. A null result
    // means that the markup gave no field at this level, which some tests expect.
    static CInputField* FirstField(CObjectList& list) {
        for (int i = 1; i <= list.GetChildCount(); ++i) {
            if (auto* field = dynamic_cast<CInputField*>(list.GetChild(i)))
                return field;
        }
        return nullptr;
    }

    // Slot 0 holds the selector, 1 the type, 2 the name and 3 the value. No size is set, so text
    // and password fields made from this message are written with SIZE=0.
    static CCommandMessage InsertMessage(unsigned type, const char* name, const char* value) {
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair{CInputField::SELECTOR, 1});
        message.SetUnsigned(1, type);
        message.SetString(2, CCharString(name));
        message.SetString(3, CCharString(value));
        return message;
    }

    // Building this member also installs its module in m_styles, which belongs to the base fixture
    // and therefore exists already.
    CFieldStrings m_strings{m_styles};
    // Fields set by messages take the type names of their paragraph's document.
    CAppParagraph m_document;
};

TEST_F(InputFieldTest, EveryTypeRoundTripsByteForByte) {
    // The value of a text field is written in hexadecimal, so 616263 stands for abc. The password
    // has an empty value because a filled one would not come back from reading. The first body
    // also has text on both sides of the field.
    const char* bodies[] = {
        R"(A \FORMFIELD{<INPUT TYPE="checkbox" NAME="agree" VALUE="yes">} b)",
        R"(\FORMFIELD{<INPUT TYPE="checkbox" NAME="agree" VALUE="yes" CHECKED>})",
        R"(\FORMFIELD{<INPUT TYPE="submit" NAME="go" VALUE="Send it">})",
        R"(\FORMFIELD{<INPUT TYPE="image" NAME="pic" SRC="figs/a.png">})",
        R"(\FORMFIELD{<INPUT TYPE="password" NAME="pw" VALUE="" SIZE=8>})",
        R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE="1" CHECKED>})",
        R"(\FORMFIELD{<INPUT TYPE="reset" NAME="again" VALUE="Clear">})",
        R"(\FORMFIELD{<INPUT TYPE="text" NAME="answer" VALUE="616263" SIZE=12>})",
        R"(\FORMFIELD{<INPUT TYPE="text" NAME="answer" VALUE="" SIZE=0 GRADE>})",
    };
    for (const char* body : bodies) {
        auto list = Read(body);
        ASSERT_NE(FirstField(*list), nullptr) << body;
        EXPECT_EQ(Write(*list), body);
    }
}

// The name and value hold characters that have a meaning in the markup around them: quotes, an
// angle bracket, braces, a percent sign and a backslash. How they are written is left open; they
// must read back unchanged, and a second writing must match the first.
TEST_F(InputFieldTest, QuotesAndClosersInSettingsSurviveARoundTrip) {
    CInputField field(MODE_TEXT);
    CCommandMessage message = InsertMessage(CInputField::TYPE_SUBMIT, R"(say "hi" > {x})", R"(50% \relax <b>)");
    field.ApplyMessage(message, &m_document.paragraph);
    CByteBuffer out;
    CTexWriterState state(&m_catalog.Get());
    field.WriteLatex(out, state, nullptr, nullptr);
    // The string is built from the pointer and the length, so it does not depend on the buffer
    // ending in a zero byte.
    const std::string written(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    auto list = Read(written);
    CInputField* read = FirstField(*list);
    ASSERT_NE(read, nullptr) << written;
    EXPECT_STREQ(read->GetAttributes()->name.GetString(), R"(say "hi" > {x})");
    EXPECT_STREQ(read->GetAttributes()->value.GetString(), R"(50% \relax <b>)");
    EXPECT_EQ(Write(*list), written);
}

TEST_F(InputFieldTest, ATextBoxKeepsItsContentHexEncoded) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_TEXT, "t", "A"), &paragraph);
    ASSERT_NE(field.GetContent(), nullptr);
    // The letter A is byte 41 in hexadecimal. The record keeps the plain text A and the content
    // list holds the same text as objects; the encoding belongs to the markup.
    EXPECT_EQ(Write(field), R"(\FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="41" SIZE=0>})");
    auto list = Read(Write(field));
    CInputField* read = FirstField(*list);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetAttributes()->value.GetString(), "A");
    EXPECT_EQ(Write(*read->GetContent()), "A");
}

TEST_F(InputFieldTest, APasswordIsNotKept) {
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_PASSWORD, "pw", "secret"), &m_document.paragraph);
    EXPECT_EQ(Write(field), R"(\FORMFIELD{<INPUT TYPE="password" NAME="pw" VALUE="secret" SIZE=0>})");
    auto list = Read(Write(field));
    CInputField* read = FirstField(*list);
    ASSERT_NE(read, nullptr);
    // The value is dropped by reading, not by writing. The field made from the message still
    // writes its value, while the field read from that markup has an empty one and writes
    // VALUE="".
    EXPECT_TRUE(read->GetAttributes()->value.IsEmpty());
    EXPECT_TRUE(read->IsEmpty());
    EXPECT_EQ(Write(*list), R"(\FORMFIELD{<INPUT TYPE="password" NAME="pw" VALUE="" SIZE=0>})");
}

TEST_F(InputFieldTest, ARadioButtonIsCreatedCheckedAndClearedByModeFive) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    CCommandMessage insert = InsertMessage(CInputField::TYPE_RADIO, "r", "1");
    CEditContext context;
    // The insert is given the document's paragraph and not the recording one, so the notice list
    // still starts out empty when the clearing is checked.
    context.paragraph = &m_document.paragraph;
    EXPECT_EQ(field.HandleCommand(insert, 0, nullptr, MODE_TEXT, context), 1);
    ASSERT_NE(field.GetAttributes(), nullptr);
    EXPECT_TRUE(field.GetAttributes()->checked);
    // Mode 5 answers 0x100 when it has cleared a mark. The second call finds nothing to clear and
    // answers 0, so the result tells whether the field changed.
    EXPECT_EQ(field.CollectDependents(5, &paragraph), 0x100);
    EXPECT_FALSE(field.GetAttributes()->checked);
    EXPECT_EQ(field.CollectDependents(5, &paragraph), 0);
    EXPECT_TRUE(paragraph.m_notices.empty()) << "clearing a radio button sends no notice";
    EXPECT_EQ(Write(field), R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE="1">})");
}

TEST_F(InputFieldTest, TellsTheFormsOfNewChangedAndRemovedFields) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    // The first message fills an empty field and counts as an addition. The second replaces an
    // existing record, so it is a change and brings the old record along.
    field.ApplyMessage(InsertMessage(CInputField::TYPE_CHECKBOX, "a", "x"), &paragraph);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_CHECKBOX, "b", "x"), &paragraph);
    // Mode 1 is the call made when a field goes away, and it sends the removal notice.
    field.CollectDependents(1, &paragraph);
    CInputField copy(field, nullptr);
    // The count is taken after the copy was made, so it also shows that copying a field sends no
    // notice of its own. It must hold before the entries are indexed.
    ASSERT_EQ(paragraph.m_notices.size(), 3u);
    EXPECT_EQ(paragraph.m_notices[0].kind, NOTICE_ADDED);
    EXPECT_FALSE(paragraph.m_notices[0].hadBefore);
    EXPECT_EQ(paragraph.m_notices[1].kind, NOTICE_CHANGED);
    EXPECT_EQ(paragraph.m_notices[1].name, "b");
    EXPECT_TRUE(paragraph.m_notices[1].hadBefore);
    EXPECT_EQ(paragraph.m_notices[2].kind, NOTICE_REMOVED);

    auto message = field.BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetCode(), CMD_INPUT_FIELD_PROPERTIES);
    void* record = nullptr;
    // Slot 0 points to the field's own record and not to a copy, so it is valid just as long as
    // the field keeps that record.
    ASSERT_TRUE(message->GetPointer(0, record));
    EXPECT_EQ(record, field.GetAttributes());
}

TEST_F(InputFieldTest, AFieldWithoutTypeOrNameIsKeptAsWritten) {
    // The first body has a type that is not among the seven names in the string table, and the
    // second has no name. Neither may become a field, and neither may lose a byte.
    const char* bodies[] = {
        R"(\FORMFIELD{<INPUT TYPE="hidden" NAME="h" VALUE="v">})",
        R"(\FORMFIELD{<INPUT TYPE="text" VALUE="41">})",
    };
    for (const char* body : bodies) {
        auto list = Read(body);
        EXPECT_EQ(FirstField(*list), nullptr) << body;
        EXPECT_EQ(Write(*list), body);
    }
}

TEST_F(InputFieldTest, AClickOnAButtonTellsTheForms) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_SUBMIT, "go", "Send"), &paragraph);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    // The result 1 says that the field took the click. The effect on the forms is told apart from
    // it, in context.changed.
    EXPECT_EQ(field.HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 1) << "the click went to the forms";

    // A text box takes clicks into its content.
    CInputField box(MODE_TEXT);
    // A message can also be applied without a paragraph. There is then nobody to notify, but the
    // box still gets its record and content.
    box.ApplyMessage(InsertMessage(CInputField::TYPE_TEXT, "t", "x"), nullptr);
    // The result 0 means that the click is not used up, which leaves it to the content of the box.
    EXPECT_EQ(box.HandleCommand(click, 3, nullptr, MODE_TEXT, context), 0);
}

TEST_F(InputFieldTest, TabNavigationSelectsATextBoxsContent) {
    // The value decodes to "x + y": 78 is x, 20 a space, 2B the plus sign and 79 y.
    auto list = Read(R"(a \FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="78202B2079" SIZE=0>} b)");
    CInputField* field = FirstField(*list);
    ASSERT_NE(field, nullptr);
    CCommandMessage message(CMD_NEXT_FIELD, nullptr);
    // Slot 1 names the kinds of field to stop at. Slot 3 holds the state of the search: it starts
    // at 0 and is changed by the call, as the end of the test checks.
    message.SetUnsigned(1, CInputField::FIELD_MASK);
    message.SetUnsigned(3, 0);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    // The count of interest is in the low byte, so higher bits of the result are masked off.
    EXPECT_EQ(list->FindNextField(message, start, end) & 0xFF, 1);
    // The paths run from the list through the field to its content, so two deeper levels must
    // exist before they are followed.
    ASSERT_TRUE(start && start->GetDeeper() && start->GetDeeper()->GetDeeper());
    ASSERT_TRUE(end && end->GetDeeper() && end->GetDeeper()->GetDeeper());
    EXPECT_EQ(start->GetDeeper()->GetObject(), field);
    EXPECT_EQ(start->GetDeeper()->GetDeeper()->GetObject(), field->GetContent());
    EXPECT_EQ(start->GetDeeper()->GetDeeper()->GetIndex(), 0);
    EXPECT_EQ(end->GetDeeper()->GetDeeper()->GetIndex(), field->GetContent()->GetChildCount());
    // With empty content, start and end would both be 0 and the selection would prove nothing.
    EXPECT_GT(field->GetContent()->GetChildCount(), 0);
    unsigned state = 0;
    ASSERT_TRUE(message.GetUnsigned(3, state));
    EXPECT_EQ(state, static_cast<unsigned>(CInputField::FIELD_MASK));
}

TEST_F(InputFieldTest, TheFactoryMakesFieldsFromInsertMessages) {
    CCommandMessage message = InsertMessage(CInputField::TYPE_RADIO, "r", "1");
    // The factory fills in the caret and the forced flag through these arguments. The test looks
    // at the object alone.
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> object =
        CreateObjectFromMessage(message, MODE_TEXT, caret, &m_document.paragraph, nullptr, 0, forced);
    auto* field = dynamic_cast<CInputField*>(object.get());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetAttributes()->checked) << "a radio button is created checked";
    EXPECT_EQ(Write(*field), R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE="1" CHECKED>})");
}

TEST_F(InputFieldTest, ATextBoxKeepsItsValueInStepWithItsContent) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_TEXT, "t", "ab"), &paragraph);
    // The text just set by the message already matches the content, so nothing is updated and no
    // notice is sent.
    EXPECT_FALSE(field.KeepValueInStep(&paragraph)) << "unchanged";
    auto typed = Read("c");
    std::unique_ptr<CDocObject> word;
    // Exchanging an empty pointer for child 1 takes the word out of its list, so that it can be
    // handed on to the field's content.
    typed->ReplaceChild(word, 1);
    ASSERT_TRUE(field.GetContent()->InsertChild(word, field.GetContent()->GetChildCount(), nullptr));
    EXPECT_TRUE(field.KeepValueInStep(&paragraph));
    // The expected value is written from the content as it now stands, so the check does not
    // depend on how the inserted word joins the one before it.
    EXPECT_STREQ(field.GetAttributes()->value.GetString(), Write(*field.GetContent()).c_str());
    // One notice comes from the first message and one from the update. The earlier call that found
    // no change must not have added a third.
    ASSERT_EQ(paragraph.m_notices.size(), 2u);
    EXPECT_EQ(paragraph.m_notices[1].kind, NOTICE_CHANGED);
    EXPECT_EQ(Write(field), "\\FORMFIELD{<INPUT TYPE=\"text\" NAME=\"t\" VALUE=\"" +
                                std::string(BytesToHex(field.GetAttributes()->value).GetString()) + "\" SIZE=0>}");
}

TEST_F(InputFieldTest, ATextBoxsValueFollowsAReplacementInsideIt) {
    CTestTexParagraph paragraph;
    auto list = Read(R"(a \FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="616263" SIZE=0>} b)");
    CInputField* field = FirstField(*list);
    ASSERT_NE(field, nullptr);
    // The old value, abc in decoded form, is kept for comparison because the replacement rewrites
    // the record.
    const CCharString before = field->GetAttributes()->value;
    // Index 1 on the field together with a deeper step means a place inside its content. The
    // deeper indexes run from 0 to the child count, so the whole content is replaced.
    CPositionPath start(field, 1);
    start.SetDeeper(std::make_unique<CPositionPath>(field->GetContent(), 0));
    CPositionPath end(field, 1);
    end.SetDeeper(std::make_unique<CPositionPath>(field->GetContent(), field->GetContent()->GetChildCount()));
    PasteRecord paste;
    paste.material = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    paste.material->AdoptContent(Read("xyz"), nullptr);
    ASSERT_TRUE(field->ReplaceInRange(&start, &end, paste, &paragraph));
    EXPECT_EQ(Write(*field->GetContent()), "xyz");
    EXPECT_NE(std::string(field->GetAttributes()->value.GetString()), before.GetString());
    // The paste record reports where the new material begins, and the path must again start at the
    // field so that the caller can use it from outside.
    ASSERT_NE(paste.start, nullptr);
    EXPECT_EQ(paste.start->GetObject(), field);
    EXPECT_EQ(paste.start->GetIndex(), 1);
    // A range that is not inside the content is no field's to replace.
    CPositionPath outside(field, 0);
    PasteRecord other;
    other.material = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    EXPECT_FALSE(field->ReplaceInRange(&outside, &end, other, &paragraph));
}

// A paragraph that records the form notices it is given and answers them with m_reply.
class CFormsParagraph : public CTestTexParagraph {
public:
    using CTestTexParagraph::CTestTexParagraph;

    // The answer text is copied as it stands when the notice arrives, together with the point of a
    // click.
    struct Notice {
        int kind;
        std::string answer;
        DevicePoint point;
    };

    // The set reply is returned for other channels too, although those notices are not recorded.
    int NotifyOwner(int channel, int kind, const COwnerNotice& notice) override {
        if (channel == NOTICE_CHANNEL_FORMS && notice.field)
            m_notices.push_back({kind, notice.field->answerText.GetString(), notice.point});
        return m_reply;
    }

    std::vector<Notice> m_notices;
    int m_reply = 0;
};

// Lays fields out on the test device, where the expected boxes can be computed from the same font
// parameters and text measures that the field uses.
class InputFieldLayout : public LayoutFixture {
protected:
    // A field of the type, made from an insert message and laid out.
    std::unique_ptr<CInputField> Field(unsigned type, const std::string& value, unsigned size = 0,
                                       CParagraph* paragraph = nullptr) {
        // The slots are those of the insert messages above, with the size in slot 5. The selector
        // is left out because the message goes straight to the constructor and ApplyMessage and
        // not through HandleCommand.
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetUnsigned(1, type);
        message.SetString(2, CCharString("f"));
        message.SetString(3, CCharString(value.data(), static_cast<int>(value.size())));
        message.SetUnsigned(5, size);
        auto field = std::make_unique<CInputField>(nullptr, MODE_TEXT, message);
        field->ApplyMessage(message, paragraph);
        CLineSpacingState line;
        // Measuring fills the cached box and width that the tests read. A field returned without
        // it could not be compared, drawn or hit.
        field->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
        return field;
    }

    int32_t Param(int n) { return m_device.GetFontParam(KEY, FONT, n); }
    CBox Narrow(const std::string& text) {
        CBox box;
        m_device.MeasureNarrowText(box, KEY, FONT, text.data(), static_cast<int>(text.size()));
        return box;
    }
    // Earlier draws are cleared so that the tests can index the calls from 0. The starting x is
    // saved because Draw moves the position it is given.
    void DrawAt(CDocObject& object, DevicePoint position) {
        m_device.m_draws.clear();
        int32_t skip = 0;
        int32_t remaining = 100000;
        const int32_t x = position.x;
        object.Draw(m_state, position, nullptr, skip, remaining);
        EXPECT_EQ(position.x, x + object.GetCachedWidth(KEY)) << "the position advances by the field";
    }

    static inline const FontHandle FONT = CTestOutputDevice::MakeFont(1, 10);
    CFieldStrings m_strings{m_styles};
};

TEST_F(InputFieldLayout, ATextBoxIsAFrameAroundItsContent) {
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_TEXT, "ab", 3);
    const int32_t e = Param(33);
    const int32_t p = Param(13);
    // The size 3 asks for room for three letters m, so the sample sets the least width of the box.
    const CBox sample = Narrow("mmm");
    const CBox content = field->GetContent()->GetCachedBox(KEY);
    // If the content were the wider one, the expected width below, which uses the sample alone,
    // would not be the right measure.
    ASSERT_GT(sample.width, content.width) << "three letters m are wider than the content";
    // The values are height, depth and width in that order. Height and depth take the larger of
    // sample and content plus 4p, and the width gets e on either side.
    const CBox box{std::max(sample.height, content.height) + 4 * p, std::max(sample.depth, content.depth) + 4 * p,
                   sample.width + 2 * e};
    EXPECT_EQ(field->GetCachedBox(KEY), box);

    DrawAt(*field, DevicePoint{1000, 5000});
    ASSERT_EQ(m_device.m_draws.size(), 3u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::FILL_BACKGROUND);
    // Vertical positions grow downward here, so the top of the box is the baseline less the height
    // and the bottom is the baseline plus the depth.
    EXPECT_EQ(m_device.m_draws[0].position, (DevicePoint{1000, 5000 - box.height}));
    EXPECT_EQ(m_device.m_draws[0].end, (DevicePoint{1000 + box.width, 5000 + box.depth}));
    const CDrawCall& frame = m_device.m_draws[1];
    EXPECT_EQ(frame.kind, CDrawCall::RULE);
    // The rule is placed by its middle. With a height of 30 and a depth of 10 the box runs from 30
    // above the baseline to 10 below it, and (10 - 30) / 2 puts the middle 10 above.
    EXPECT_EQ(frame.position, (DevicePoint{1000 + e / 2, 5000 + (box.depth - box.height) / 2}));
    EXPECT_EQ(frame.first, (box.height + box.depth) / 2 - 2 * p);
    // The frame starts e / 2 inside the left edge and is e narrower than the box, so the same
    // margin of e / 2 remains on the right.
    EXPECT_EQ(frame.second, box.width - e);
    EXPECT_EQ(m_device.m_draws[2].kind, CDrawCall::RUN);
    EXPECT_EQ(m_device.m_draws[2].text, u"ab");
    EXPECT_EQ(m_device.m_draws[2].position, (DevicePoint{1000 + e, 5000 + p}));

    // A password's content is never drawn.
    std::unique_ptr<CInputField> password = Field(CInputField::TYPE_PASSWORD, "secret", 3);
    DrawAt(*password, DevicePoint{0, 0});
    // The two remaining draws are the background and the frame.
    EXPECT_EQ(m_device.m_draws.size(), 2u);
}

TEST_F(InputFieldLayout, HitsInATextBoxAgreeWithWhereItsContentIsDrawn) {
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_TEXT, "ab", 3);
    const int32_t e = Param(33);
    const int32_t width = field->GetCachedWidth(KEY);
    CDocObject* word = field->GetContent()->GetChild(1);

    // Between "a" and "b": where the caret is drawn and where a hit lands.
    int32_t x = e + WordWidth(1);
    int32_t rightX = 0;
    std::unique_ptr<CPositionPath> hit = field->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr);
    ASSERT_TRUE(hit && hit->GetDeeper() && hit->GetDeeper()->GetDeeper());
    EXPECT_EQ(hit->GetObject(), field.get());
    EXPECT_EQ(hit->GetDeeper()->GetObject(), field->GetContent());
    EXPECT_EQ(hit->GetDeeper()->GetDeeper()->GetObject(), word);
    EXPECT_EQ(hit->GetDeeper()->GetDeeper()->GetIndex(), 1);
    // The hit is turned back into an offset, which must give the x it came from. If the two
    // directions used different margins, the caret would appear beside the place clicked.
    EXPECT_EQ(field->GetPositionOffset(m_state, nullptr, hit.get()->GetDeeper() ? hit.get() : nullptr).x,
              e + WordWidth(1));

    // The frame's halves fall before and after the field.
    struct Case {
        int32_t x;
        bool before;
    };
    // With e at 10 these points are 4 from the left edge and 4 from the right edge, each just
    // outside the line of the frame.
    const Case edges[] = {{e / 2 - 1, true}, {width - e / 2 + 1, false}};
    for (const Case& c : edges) {
        // HitTest changes the x it is given, so it works on a copy and the table stays as it is.
        int32_t at = c.x;
        int32_t right = 0;
        EXPECT_EQ(field->HitTest(at, nullptr, m_state, 0, 0, right, nullptr), nullptr) << c.x;
        // No path comes back for a miss, so the side is told by the arguments: a negative x and a
        // right edge of 0 mean before the field, while an x that is not negative and the full
        // width mean after it.
        EXPECT_EQ(at < 0, c.before) << c.x;
        EXPECT_EQ(right, c.before ? 0 : width) << c.x;
    }
}

TEST_F(InputFieldLayout, ADoubleClickInATextBoxSelectsAnItemOfItsContent) {
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_TEXT, "ab cd", 3);
    const int32_t e = Param(33);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    // The point lies one unit inside the content's left edge, and thus on the first word. The
    // result is 1 here and -1 where there is nothing to select.
    EXPECT_EQ(field->GetItemRangeAt({e + 1, 0}, nullptr, m_state, MODE_TEXT, start, end), 1) << "the word ab";
    ASSERT_TRUE(start && end && start->GetDeeper() && end->GetDeeper());
    EXPECT_EQ(start->GetObject(), field.get());
    EXPECT_EQ(start->GetDeeper()->GetObject(), field->GetContent());
    EXPECT_EQ(end->GetDeeper()->GetObject(), field->GetContent());
    // The paths are emptied so that the second call starts from the same state as the first.
    start.reset();
    end.reset();
    EXPECT_EQ(field->GetItemRangeAt({e / 2, 0}, nullptr, m_state, MODE_TEXT, start, end), -1) << "on the frame";

    // The caret enters a text box into its content.
    std::unique_ptr<CPositionPath> edge = field->MakeEdgePath(2);
    ASSERT_TRUE(edge && edge->GetDeeper());
    EXPECT_EQ(edge->GetObject(), field.get());
    EXPECT_EQ(edge->GetDeeper()->GetObject(), field->GetContent());
    // A text box adds one level of nesting to whatever its content has.
    EXPECT_EQ(field->GetNestingDepth(nullptr, nullptr), 1 + field->GetContent()->GetNestingDepth(nullptr, nullptr));
}

// A range in a text box is its content's: over the content's items, the content's box; a field without content is
// its own box.
TEST_F(InputFieldLayout, ARangeInAFieldCoversItsContentOrItself) {
    for (const unsigned type : {unsigned(CInputField::TYPE_TEXT), unsigned(CInputField::TYPE_SUBMIT)}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CInputField> field = Field(type, "ab cd", 3);
        CDocObject* content = field->GetContent();
        // With content, both paths carry index 1 and the deeper steps mark the range. A submit
        // button has no content, so the range runs from 0 to 1 and spans the field itself.
        auto start = std::make_unique<CPositionPath>(field.get(), content ? 1 : 0);
        auto end = std::make_unique<CPositionPath>(field.get(), 1);
        if (content) {
            start->SetDeeper(std::make_unique<CPositionPath>(content, 0));
            end->SetDeeper(std::make_unique<CPositionPath>(content, content->GetChildCount()));
        }
        const CBox box = (content ? content : field.get())->GetCachedBox(KEY);
        ASSERT_GT(box.height, 0);
        // Here the height is added to the baseline and the depth taken from it, the reverse of the
        // drawing positions. A height of 12 and a depth of 4 at 5000 would give 5012 and 4996.
        // Left and right are the 1000 and 1300 passed in.
        EXPECT_EQ(field->GetRangeCaretX(start.get(), end.get(), {1000, 5000}, 1300, m_state),
                  (FixRect{1000, 5000 + box.height, 1300, 5000 - box.depth}));
    }
}

TEST_F(InputFieldLayout, ButtonsShowTheirCaptionOnAFace) {
    // Longer than a button shows: of the 200 letters, the first 120 are measured and drawn.
    const std::string longCaption(200, 'x');
    struct Case {
        unsigned type;
        std::string value;
        uint32_t displayFlags;
        std::string shown;
    };
    // The display flag hides the caption of a submit button but not that of a reset button. A
    // button without a shown caption has an empty box and draws nothing.
    const Case cases[] = {
        {CInputField::TYPE_SUBMIT, "Send", 0, "Send"},
        {CInputField::TYPE_SUBMIT, longCaption, 0, std::string(120, 'x')},
        {CInputField::TYPE_SUBMIT, "Send", 1, ""}, // captions of submit buttons hidden
        {CInputField::TYPE_RESET, "Clear", 1, "Clear"},
        {CInputField::TYPE_RESET, "", 0, ""},
    };
    for (const Case& c : cases) {
        // The flag has to be set before the field is made, because Field measures it and the
        // hidden caption already matters for the box.
        m_device.m_displayFlags = c.displayFlags;
        std::unique_ptr<CInputField> field = Field(c.type, c.value);
        const std::u16string shown(c.shown.begin(), c.shown.end());
        if (c.shown.empty()) {
            EXPECT_EQ(field->GetCachedBox(KEY), CBox()) << c.value;
            DrawAt(*field, DevicePoint{0, 0});
            EXPECT_TRUE(m_device.m_draws.empty()) << c.value;
            continue;
        }
        const CBox caption = Narrow(c.shown);
        // The margins are the same as those of a text box: 4 times parameter 13 in height and
        // depth, and parameter 33 on either side.
        const CBox box{caption.height + 4 * Param(13), caption.depth + 4 * Param(13), caption.width + 2 * Param(33)};
        EXPECT_EQ(field->GetCachedBox(KEY), box) << c.value;
        DrawAt(*field, DevicePoint{100, 200});
        // The face is filled first and the caption drawn over it.
        ASSERT_EQ(m_device.m_draws.size(), 2u) << c.value;
        EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::FILL_BOX);
        EXPECT_EQ(m_device.m_draws[0].mode, 4);
        EXPECT_EQ(m_device.m_draws[0].colour, 1u) << "the stock face without a style colour";
        EXPECT_EQ(m_device.m_draws[0].box, box);
        EXPECT_EQ(m_device.m_draws[1].kind, CDrawCall::GLYPH);
        EXPECT_EQ(m_device.m_draws[1].text, shown);
        EXPECT_EQ(m_device.m_draws[1].position, (DevicePoint{100 + Param(33), 200}));
    }

    m_device.m_displayFlags = 0;
    m_styles.m_defaults[CInputField::PROP_BUTTON_FACE] = 0x00C0C0C0;
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_RESET, "Clear");
    DrawAt(*field, DevicePoint{0, 0});
    ASSERT_FALSE(m_device.m_draws.empty());
    // The style value 00C0C0C0 reaches the device with its top byte set to 40, while the stock
    // face above is passed as the plain number 1.
    EXPECT_EQ(m_device.m_draws[0].colour, 0x40C0C0C0u) << "the style's face colour";
}

TEST_F(InputFieldLayout, AClickOnAButtonTellsTheFormsWhereAndOneBesideItDoesNothing) {
    CFormsParagraph paragraph;
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_RESET, "Clear", 0, &paragraph);
    const int32_t width = field->GetCachedWidth(KEY);
    // The table pairs a click with the answer of the forms and the change expected in the context.
    // An answer of 0 gives 1 and an answer of 4 gives 256.
    struct Case {
        DevicePoint point; // relative to the field's end
        int reply;         // the forms' answer
        int changed;       // 0: the forms were not told
    };
    // Since x counts from the field's end, points on the button lie between -width and 0. The
    // third point is to the right of the button, and the fourth is level with it but far off
    // vertically.
    const Case cases[] = {
        {{-width / 2, 3}, 0, 1},
        {{-width + 1, 0}, 4, 256},
        {{5, 0}, 0, 0},
        {{-width / 2, 10000}, 0, 0},
    };
    for (const Case& c : cases) {
        // The same paragraph serves every case, so the notices of the last one must go before they
        // are counted again.
        paragraph.m_notices.clear();
        paragraph.m_reply = c.reply;
        CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
        click.SetInt(0, c.point.x);
        click.SetInt(1, c.point.y);
        CEditContext context;
        context.paragraph = &paragraph;
        context.pending = &m_state;
        // The result is 1 even for a click beside the button. Whether the forms were told shows in
        // context.changed and in the notices.
        EXPECT_EQ(field->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
        EXPECT_EQ(context.changed, c.changed) << c.point.x;
        ASSERT_EQ(paragraph.m_notices.size(), c.changed ? 1u : 0u) << c.point.x;
        if (c.changed) {
            EXPECT_EQ(paragraph.m_notices[0].kind, NOTICE_CLICKED);
            EXPECT_EQ(paragraph.m_notices[0].point, c.point) << "the test device's units are the device's own";
        }
    }
}

TEST_F(InputFieldLayout, OverAButtonThePointerTakesTheFieldShape) {
    std::unique_ptr<CInputField> field = Field(CInputField::TYPE_RESET, "Clear");
    const int32_t width = field->GetCachedWidth(KEY);
    struct Case {
        int32_t x;
        unsigned shape;
    };
    // The first point is in the middle of the button and the second just past its end, where the
    // pointer keeps its text shape.
    const Case cases[] = {{-width / 2, POINTER_OVER_FIELD}, {5, MOUSE_OVER_TEXT}};
    for (const Case& c : cases) {
        CCommandMessage message(0, nullptr);
        message.SetInt(1, c.x);
        message.SetInt(2, 0);
        message.SetUnsigned(3, 0);
        // The state is cast to its base type before it is stored, so that the slot holds the
        // pointer type a format state is passed by.
        message.SetPointer(5, static_cast<CFormatState*>(&m_state));
        message.SetUnsigned(6, 0);
        // The mouse counts as noted in both cases. The shape comes back in slot 6, which was set
        // to 0 beforehand.
        EXPECT_TRUE(field->TrackMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT) & MOUSE_NOTED);
        unsigned shape = 0;
        ASSERT_TRUE(message.GetUnsigned(6, shape));
        EXPECT_EQ(shape, c.shape) << c.x;
    }
}

// A computation session whose computations write their operation and the markup of the object they carry.
class CGradingSession : public CScriptedCasSession {
public:
    // Keeps a plain pointer to the object, so that object must live until the command has been
    // written.
    class CGrading : public CComputation {
    public:
        CGrading(unsigned operation, const CDocObject* object, const CResourceCatalog* keywords)
            : m_operation(operation), m_object(object), m_keywords(keywords) {}
        bool IsBuilt() const override { return true; }
        void ClearFirstOutputOption() override {}
        // The command is the operation number, a colon and the object's markup, for example
        // 20001:$x+1$. Comparing the answer therefore checks both the chosen operation and the
        // object that was sent.
        bool WriteCommand(unsigned&, CByteBuffer& command) override {
            CByteBuffer markup;
            CTexWriterState state(m_keywords);
            const_cast<CDocObject*>(m_object)->WriteLatex(markup, state, nullptr, nullptr);
            command.Assign((std::to_string(m_operation) + ":" +
                            std::string(reinterpret_cast<const char*>(markup.GetData()), markup.GetLength()))
                               .c_str());
            return true;
        }

    private:
        unsigned m_operation;
        const CDocObject* m_object;
        const CResourceCatalog* m_keywords;
    };

    // The operation is read from slot 4 and the object from slot 3. Without an object there is
    // nothing to compute, and a null pointer is returned.
    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override {
        unsigned operation = 0;
        message.GetUnsigned(4, operation);
        CDocObject* object = nullptr;
        message.GetPointer(3, object);
        return object ? std::make_unique<CGrading>(operation, object, KeywordCatalogOf(GetAppServices())) : nullptr;
    }
};

TEST_F(InputFieldLayout, GradingAsksTheEngineForTheAnswerText) {
    CGradingSession session;
    CSessionOwner document;
    document.m_session = &session;
    struct Case {
        const char* body;
        const char* answer;
    };
    // A submit button asks for operation 20001 and a text box for 20168. The value 247824 decodes
    // to $x$, as 24 is the dollar sign and 78 is x. Without GRADE, or on a reset button, the
    // answer stays empty.
    const Case cases[] = {
        {R"(\FORMFIELD{<INPUT TYPE="submit" NAME="q" VALUE="$x+1$" GRADE>})", "20001:$x+1$"},
        {R"(\FORMFIELD{<INPUT TYPE="text" NAME="q" VALUE="247824" SIZE=0 GRADE>})", "20168:$x$"},
        {R"(\FORMFIELD{<INPUT TYPE="submit" NAME="q" VALUE="$x+1$">})", ""},
        {R"(\FORMFIELD{<INPUT TYPE="reset" NAME="q" VALUE="$x+1$" GRADE>})", ""},
    };
    for (const Case& c : cases) {
        auto list = Read(c.body);
        auto* field = dynamic_cast<CInputField*>(list->GetChild(1));
        ASSERT_NE(field, nullptr) << c.body;
        // A new paragraph for each case keeps the notice count at one. It belongs to the document
        // that holds the session, which is how the field reaches the engine.
        CFormsParagraph paragraph(nullptr, &document);
        field->CollectDependents(10, &paragraph);
        ASSERT_EQ(paragraph.m_notices.size(), 1u) << c.body;
        // Mode 10 sends the change notice even when nothing was graded; the answer text is then
        // empty.
        EXPECT_EQ(paragraph.m_notices[0].kind, NOTICE_CHANGED);
        EXPECT_EQ(paragraph.m_notices[0].answer, c.answer) << c.body;
    }
}

} // namespace

TEST(InputState, KeepsItsValuesAndIgnoresNumbersOutOfRange) {
    // The number itself does not matter. Its address serves as an editor to be recognised by.
    const int editor = 0;
    CInputState state(&editor);
    EXPECT_EQ(state.GetEditor(), &editor);
    for (int n = 0; n < 7; ++n)
        state.SetValue(n, 10 + n);
    // The seven values have the numbers 0 to 6 and the three alternative ones 0 to 2. Writing
    // outside these ranges must change nothing, which the loops below confirm for the neighbours,
    // and reading there gives 0.
    state.SetValue(7, 99);
    state.SetValue(-1, 99);
    for (int n = 0; n < 3; ++n)
        state.SetAltValue(n, 20 + n);
    state.SetAltValue(3, 99);
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(state.GetValue(n), 10 + n);
    EXPECT_EQ(state.GetValue(7), 0);
    EXPECT_EQ(state.GetValue(-1), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(state.GetAltValue(n), 20 + n);
    EXPECT_EQ(state.GetAltValue(3), 0);
    EXPECT_EQ(CInputState().GetEditor(), nullptr);
}

TEST(InputState, HoldsThirteenItems) {
    CInputState state;
    // AddTag returns the number of tags held afterwards, so the thirteen distinct codes return 1
    // to 13. A fourteenth is not stored and the count stays at 13.
    for (int code = 1; code <= 13; ++code)
        EXPECT_EQ(state.AddTag(code), code);
    EXPECT_EQ(state.AddTag(14), 13);
    EXPECT_EQ(state.GetTagCount(), 13);
    EXPECT_TRUE(state.HasTag(13));
    EXPECT_FALSE(state.HasTag(14));
}

TEST(InputState, AssignCopiesWhatDiffersTells) {
    const int editor = 0;
    CInputState source(&editor);
    source.SetValue(3, 2);
    source.SetAltValue(2, 17);
    source.AddTag(8);
    source.SetKind(9);
    source.SetName(CCharString("item"));
    CInputState copy;
    EXPECT_TRUE(copy.Differs(source));
    copy.Assign(source);
    EXPECT_FALSE(copy.Differs(source));
    EXPECT_EQ(copy.GetEditor(), &editor);
    EXPECT_TRUE(copy.HasTag(8));
    EXPECT_STREQ(copy.GetName().GetString(), "item");

    // Each field on its own makes a difference.
    const auto changes = {
        +[](CInputState& s) { s.SetValue(6, 1); },
        +[](CInputState& s) { s.SetAltValue(0, 1); },
        +[](CInputState& s) { s.AddTag(1); },
        +[](CInputState& s) { s.SetKind(8); },
        +[](CInputState& s) { s.SetName(CCharString("x")); },
    };
    // Every change starts from a new copy of source, so a difference comes from that one change
    // and not from an earlier one.
    for (auto change : changes) {
        CInputState changed;
        changed.Assign(source);
        change(changed);
        EXPECT_TRUE(changed.Differs(source));
    }
    // The editor has no place in the table above, so two otherwise empty states check that it
    // counts as a difference too.
    EXPECT_TRUE(CInputState(nullptr).Differs(CInputState(&editor)));
}
