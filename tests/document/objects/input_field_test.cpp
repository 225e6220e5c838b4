#include "field_strings.h"
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/input_field.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/hex_bytes.h"
#include "foundation/resource_module.h"
#include "foundation/value_pair.h"
#include "support/app_paragraph.h"
#include "support/test_tex_paragraph.h"

#include <string>
#include <vector>

namespace {

// A paragraph that records the form notices it is given, with the name and CHECKED of the record at that moment.
class CFormParagraph : public CParagraph {
public:
    explicit CFormParagraph(CParagraphOwner* owner) : CParagraph(0, 0, owner) {}

    struct Notice {
        int kind;
        std::string name;
        bool checked;
        bool hadBefore;
    };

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
    InputFieldTest() { m_document.app.m_resources = &m_strings.m_module; }

    static CInputField* FirstField(CObjectList& list) {
        for (int i = 1; i <= list.GetChildCount(); ++i) {
            if (auto* field = dynamic_cast<CInputField*>(list.GetChild(i)))
                return field;
        }
        return nullptr;
    }

    static CCommandMessage InsertMessage(unsigned type, const char* name, const char* value) {
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair{CInputField::SELECTOR, 1});
        message.SetUnsigned(1, type);
        message.SetString(2, CCharString(name));
        message.SetString(3, CCharString(value));
        return message;
    }

    CFieldStrings m_strings{m_styles};
    // Fields set by messages take the type names of their paragraph's document.
    CAppParagraph m_document;
};

TEST_F(InputFieldTest, EveryTypeRoundTripsByteForByte) {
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

TEST_F(InputFieldTest, QuotesAndClosersInSettingsSurviveARoundTrip) {
    CInputField field(MODE_TEXT);
    CCommandMessage message = InsertMessage(CInputField::TYPE_SUBMIT, R"(say "hi" > {x})", R"(50% \relax <b>)");
    field.ApplyMessage(message, &m_document.paragraph);
    CByteBuffer out;
    CTexWriterState state(&m_catalog.Get());
    field.WriteLatex(out, state, nullptr, nullptr);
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
    EXPECT_TRUE(read->GetAttributes()->value.IsEmpty());
    EXPECT_TRUE(read->IsEmpty());
    EXPECT_EQ(Write(*list), R"(\FORMFIELD{<INPUT TYPE="password" NAME="pw" VALUE="" SIZE=0>})");
}

TEST_F(InputFieldTest, ARadioButtonIsCreatedCheckedAndClearedByModeFive) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    CCommandMessage insert = InsertMessage(CInputField::TYPE_RADIO, "r", "1");
    CEditContext context;
    context.paragraph = &m_document.paragraph;
    EXPECT_EQ(field.HandleCommand(insert, 0, nullptr, MODE_TEXT, context), 1);
    ASSERT_NE(field.GetAttributes(), nullptr);
    EXPECT_TRUE(field.GetAttributes()->checked);
    EXPECT_EQ(field.CollectDependents(5, &paragraph), 0x100);
    EXPECT_FALSE(field.GetAttributes()->checked);
    EXPECT_EQ(field.CollectDependents(5, &paragraph), 0);
    EXPECT_TRUE(paragraph.m_notices.empty()) << "clearing a radio button sends no notice";
    EXPECT_EQ(Write(field), R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE="1">})");
}

TEST_F(InputFieldTest, TellsTheFormsOfNewChangedAndRemovedFields) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_CHECKBOX, "a", "x"), &paragraph);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_CHECKBOX, "b", "x"), &paragraph);
    field.CollectDependents(1, &paragraph);
    CInputField copy(field, nullptr);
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
    ASSERT_TRUE(message->GetPointer(0, record));
    EXPECT_EQ(record, field.GetAttributes());
}

TEST_F(InputFieldTest, AFieldWithoutTypeOrNameIsKeptAsWritten) {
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

} // namespace

namespace {

TEST_F(InputFieldTest, AClickOnAButtonTellsTheForms) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_SUBMIT, "go", "Send"), &paragraph);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    EXPECT_EQ(field.HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 1) << "the click went to the forms";

    // A text box takes clicks into its content.
    CInputField box(MODE_TEXT);
    box.ApplyMessage(InsertMessage(CInputField::TYPE_TEXT, "t", "x"), nullptr);
    EXPECT_EQ(box.HandleCommand(click, 3, nullptr, MODE_TEXT, context), 0);
}

TEST_F(InputFieldTest, TabNavigationSelectsATextBoxsContent) {
    auto list = Read(R"(a \FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="78202B2079" SIZE=0>} b)");
    CInputField* field = FirstField(*list);
    ASSERT_NE(field, nullptr);
    CCommandMessage message(CMD_NEXT_FIELD, nullptr);
    message.SetUnsigned(1, CInputField::FIELD_MASK);
    message.SetUnsigned(3, 0);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    EXPECT_EQ(list->FindNextField(message, start, end) & 0xFF, 1);
    ASSERT_TRUE(start && start->GetDeeper() && start->GetDeeper()->GetDeeper());
    ASSERT_TRUE(end && end->GetDeeper() && end->GetDeeper()->GetDeeper());
    EXPECT_EQ(start->GetDeeper()->GetObject(), field);
    EXPECT_EQ(start->GetDeeper()->GetDeeper()->GetObject(), field->GetContent());
    EXPECT_EQ(start->GetDeeper()->GetDeeper()->GetIndex(), 0);
    EXPECT_EQ(end->GetDeeper()->GetDeeper()->GetIndex(), field->GetContent()->GetChildCount());
    EXPECT_GT(field->GetContent()->GetChildCount(), 0);
    unsigned state = 0;
    ASSERT_TRUE(message.GetUnsigned(3, state));
    EXPECT_EQ(state, static_cast<unsigned>(CInputField::FIELD_MASK));
}

TEST_F(InputFieldTest, TheFactoryMakesFieldsFromInsertMessages) {
    CCommandMessage message = InsertMessage(CInputField::TYPE_RADIO, "r", "1");
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> object =
        CreateObjectFromMessage(message, MODE_TEXT, caret, &m_document.paragraph, nullptr, 0, forced);
    auto* field = dynamic_cast<CInputField*>(object.get());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetAttributes()->checked) << "a radio button is created checked";
    EXPECT_EQ(Write(*field), R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE="1" CHECKED>})");
}

} // namespace

namespace {

TEST_F(InputFieldTest, ATextBoxKeepsItsValueInStepWithItsContent) {
    CFormParagraph paragraph(&m_document.owner);
    CInputField field(MODE_TEXT);
    field.ApplyMessage(InsertMessage(CInputField::TYPE_TEXT, "t", "ab"), &paragraph);
    EXPECT_FALSE(field.KeepValueInStep(&paragraph)) << "unchanged";
    auto typed = Read("c");
    std::unique_ptr<CDocObject> word;
    typed->ReplaceChild(word, 1);
    ASSERT_TRUE(field.GetContent()->InsertChild(word, field.GetContent()->GetChildCount(), nullptr));
    EXPECT_TRUE(field.KeepValueInStep(&paragraph));
    EXPECT_STREQ(field.GetAttributes()->value.GetString(), Write(*field.GetContent()).c_str());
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
    const CCharString before = field->GetAttributes()->value;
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
    ASSERT_NE(paste.start, nullptr);
    EXPECT_EQ(paste.start->GetObject(), field);
    EXPECT_EQ(paste.start->GetIndex(), 1);
    // A range that is not inside the content is no field's to replace.
    CPositionPath outside(field, 0);
    PasteRecord other;
    other.material = std::make_unique<CObjectList>(PASTELIST, MODE_TEXT);
    EXPECT_FALSE(field->ReplaceInRange(&outside, &end, other, &paragraph));
}

} // namespace
