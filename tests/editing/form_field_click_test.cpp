#include "edit_range_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/input_field.h"
#include "document/objects/object_list.h"
#include "foundation/tex_writer_state.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Input fields of paragraphs loaded into a document: they come into the form as their paragraphs load, and a click
// on a radio button turns off the checked one of its group in another paragraph, which then records the change.
class FormFieldClickTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        const char* words[] = {"checkbox", "submit", "image", "password", "radio", "reset", "text"};
        for (unsigned id = CInputField::TYPE_CHECKBOX; id <= CInputField::TYPE_TEXT; ++id)
            m_module.SetString(id, words[id - CInputField::TYPE_CHECKBOX]);
    }
    // The first input field of the paragraph at the place (from 1), loaded.
    CInputField* FieldAt(int place) {
        CParaCursor cursor = CursorAt(place);
        CTexParagraphImpl* paragraph = ParagraphAt(cursor);
        CObjectList* root = paragraph->GetContentRoot();
        for (int i = 0; i < root->GetChildCount(); ++i) {
            if (auto* field = dynamic_cast<CInputField*>(root->GetChildAt(i)))
                return field;
        }
        return nullptr;
    }
    CTexParagraphImpl* Loaded(int place) {
        CParaCursor cursor = CursorAt(place);
        return ParagraphAt(cursor);
    }
    static std::string Radio(const char* value, bool checked) {
        return std::string(R"(\FORMFIELD{<INPUT TYPE="radio" NAME="r" VALUE=")") + value + "\"" +
               (checked ? " CHECKED" : "") + ">}";
    }
    // Which radio buttons the records say are checked, after the loaded paragraphs were written back.
    std::vector<std::string> CheckedInRecords() {
        std::vector<std::string> checked;
        for (const std::string& record : WrittenRecords()) {
            const size_t at = record.find("CHECKED");
            if (at != std::string::npos)
                checked.push_back(record.substr(record.rfind("VALUE=", at), 9));
        }
        return checked;
    }
};

TEST_F(FormFieldClickTest, ARadioButtonClickedTurnsOffTheCheckedOneOfItsGroup) {
    InsertBodyAfter(1, "a " + Radio("1", true) + " b");
    InsertBodyAfter(2, "c " + Radio("2", false) + " d");
    CInputField* first = FieldAt(2);
    CInputField* second = FieldAt(3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(m_content->GetFormFieldTable().IsEmpty(), false) << "loaded fields come into the form";

    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    context.paragraph = Loaded(3);
    EXPECT_EQ(second->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 256) << "the content reports that a field changed";
    EXPECT_EQ(second->GetAttributes()->checked, 1);
    EXPECT_EQ(first->GetAttributes()->checked, 0);
    EXPECT_TRUE(Loaded(2)->IsModified()) << "the paragraph whose button went off is written back";
    // The clicked paragraph's edit records its own change.
    Loaded(3)->SetModified(true);
    EXPECT_EQ(CheckedInRecords(), (std::vector<std::string>{"VALUE=\"2\""}));
}
