/*
 * Reports form fields to the document content as paragraphs do, by notices of adding, clicking,
 * changing, moving and removing, and checks the table of nodes that results. The attributes go
 * both ways: the content may write a checked state or a fresh value back into them, so a test
 * passes the same object on to the next notice. A notice is tied to the paragraph it comes from,
 * and the fixture's p1, p2 and p3 show in the nodes where each field is registered. The last tests
 * take the table through a scratch editor, the working file and an undo step.
 */
#include "form_field_fixture.h"

#include "foundation/byte_buffer.h"
#include "storage/record_store.h"
#include "storage/undo_step.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kCheckbox = CInputField::TYPE_CHECKBOX;
constexpr int32_t kRadio = CInputField::TYPE_RADIO;
constexpr int32_t kText = CInputField::TYPE_TEXT;
constexpr int32_t kImage = CInputField::TYPE_IMAGE;
constexpr int32_t kSubmit = CInputField::TYPE_SUBMIT;

// Splits a buffer of names, relying on a zero byte after each one, the last included. For "r\0r\0"
// the position goes 0, 2, 4 and the result is two strings "r"; an empty name would give an empty
// entry.
std::vector<std::string> Strings(const CByteBuffer& buffer) {
    std::vector<std::string> strings;
    const std::string text(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\0', at);
        strings.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return strings;
}

} // namespace

using FormFields = FormFieldTest;

// The name makes the group: p1 and p2 share "r", while p3 has "s" and has to keep its state
// whatever happens in "r".
TEST_F(FormFields, ClickingARadioButtonTurnsTheOthersOfItsGroupOff) {
    CFieldAttributes first = Field(kRadio, "r", "1", 1);
    CFieldAttributes second = Field(kRadio, "r", "2", 1);
    CFieldAttributes other = Field(kRadio, "s", "1", 1);
    ASSERT_EQ(Notify(At(1), NOTICE_ADDED, first), 0);
    ASSERT_EQ(Notify(At(2), NOTICE_ADDED, second), 0);
    ASSERT_EQ(Notify(At(3), NOTICE_ADDED, other), 0);
    // A new radio button comes in unchecked, and the field learns it.
    EXPECT_EQ(first.checked, 0);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p1:r=1", "p2:r=2", "p3:s=1"}));

    // The button in p1 is turned on first, so that the later click in p2 has one to turn off. The
    // click on "s" falls between them to show that the click in p2 leaves it checked.
    EXPECT_EQ(Click(At(1), first), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(Click(At(3), other), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(Click(At(2), second), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(second.checked, 1);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p1:r=1", "p2:r=2*", "p3:s=1*"}));

    // A checked one clicked again changes nothing.
    EXPECT_EQ(Click(At(2), second), 0);
    EXPECT_EQ(second.checked, 1);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p1:r=1", "p2:r=2*", "p3:s=1*"}));
}

// The same attributes go through both clicks, so the state in the field and the one in the node
// are seen to change together: off, on, off.
TEST_F(FormFields, ACheckBoxTogglesWithItsNode) {
    CFieldAttributes box = Field(kCheckbox, "agree", "yes");
    ASSERT_EQ(Notify(At(2), NOTICE_ADDED, box), 0);
    EXPECT_EQ(Click(At(2), box), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p2:agree=yes*"}));
    EXPECT_EQ(Click(At(2), box), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(box.checked, 0);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p2:agree=yes"}));
}

// A field equal to one already there gets the kind's word and the next number as its value, so that the two can
// be told apart; fields whose value is a picture or the reader's text keep it.
TEST_F(FormFields, AFieldEqualToOneThereGetsAFreshValue) {
    struct Case {
        int32_t type;
        const char* value;
        // The value each field should hold once added, in the order p1, p2, p3.
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {kCheckbox, "yes", {"yes", "checkbox1", "checkbox2"}},
        {kSubmit, "Send", {"Send", "submit1", "submit2"}},
        {kText, "", {"", "", ""}},
        {kImage, "figs/go.png", {"figs/go.png", "figs/go.png", "figs/go.png"}},
    };
    for (const Case& test : cases) {
        for (int place = 1; place <= 3; ++place) {
            CFieldAttributes field = Field(test.type, "f", test.value);
            ASSERT_EQ(Notify(At(place), NOTICE_ADDED, field), 0);
            // An image carries its value in the source, as Field fills it, so that is the member
            // to compare.
            const CCharString& taken = test.type == kImage ? field.source : field.value;
            EXPECT_STREQ(taken.GetString(), test.values[place - 1].c_str()) << test.type << " in p" << place;
        }
        // Removal names the value the field was given, not the one it asked for: the check box of
        // p2 leaves as "checkbox1". Texts and images are alike in all three paragraphs. The table
        // must end empty, because the next case uses the name "f" again.
        for (int place = 1; place <= 3; ++place) {
            CFieldAttributes field = Field(test.type, "f", test.values[place - 1].c_str());
            EXPECT_EQ(Notify(At(place), NOTICE_REMOVED, field), 0);
        }
        EXPECT_EQ(Nodes(), std::vector<std::string>{}) << test.type;
    }
    // The numbers go on from the highest one taken.
    CFieldAttributes kept = Field(kCheckbox, "g", "checkbox7");
    CFieldAttributes first = Field(kCheckbox, "g", "on");
    CFieldAttributes second = Field(kCheckbox, "g", "on");
    // The first "on" has no equal and stays. The second one equals it and gets 7 + 1 = 8 from
    // "checkbox7", although the lower numbers are free.
    for (CFieldAttributes* field : {&kept, &first, &second})
        ASSERT_EQ(Notify(At(1), NOTICE_ADDED, *field), 0);
    EXPECT_STREQ(second.value.GetString(), "checkbox8");
}

TEST_F(FormFields, ChangesFollowTheFieldAndItsParagraph) {
    CFieldAttributes box = Field(kText, "answer", "");
    ASSERT_EQ(Notify(At(1), NOTICE_ADDED, box), 0);
    // A text box's value follows its content without old data; a changed setting names the old one.
    box.value = "42";
    Notify(At(1), NOTICE_CHANGED, box);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p1:answer=42"}));
    // The old settings are copied after the value became "42", so they match the node as it now
    // stands.
    const CFieldAttributes before = box;
    CFieldAttributes renamed = Field(kCheckbox, "answer", "42");
    Notify(At(1), NOTICE_CHANGED, renamed, &before);
    // Only the kind changed, and the node's text doesn't show the kind. This line proves that no
    // second node appeared; the two listings by kind below prove the change itself.
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p1:answer=42"}));
    CByteBuffer names;
    EXPECT_EQ(m_content->ListFormFieldNames(names, kCheckbox, Editor()), 1) << "registered anew as its new kind";
    EXPECT_EQ(m_content->ListFormFieldNames(names, kText, Editor()), 0);
    // The field moved into another paragraph.
    Notify(At(3), NOTICE_REATTACHED, renamed);
    // The notice came from the new paragraph alone, yet the node under p1 is gone: the field was
    // moved, not added twice.
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p3:answer=42"}));
}

// The result is the number of names listed, and a name is listed once per field: the two buttons
// called "r" give two entries.
TEST_F(FormFields, NamesAreListedForTheEditorsTableByKind) {
    CFieldAttributes fields[] = {Field(kRadio, "r", "1"), Field(kText, "t", ""), Field(kRadio, "r", "2")};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Notify(At(i + 1), NOTICE_ADDED, fields[i]), 0);
    CByteBuffer names;
    EXPECT_EQ(m_content->ListFormFieldNames(names, kRadio, Editor()), 2);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"r", "r"}));
    names.SetLength(0);
    // Kind 0 takes in every kind: two radio buttons and one text make 3.
    EXPECT_EQ(m_content->ListFormFieldNames(names, 0, Editor()), 3);
    names.SetLength(0);
    // The address of a local byte serves as an editor that was never attached, so no fields are
    // listed for it.
    char other = 0;
    EXPECT_EQ(m_content->ListFormFieldNames(names, 0, reinterpret_cast<CEditController*>(&other)), 0);
}

TEST_F(FormFields, FieldsOfAScratchTableAreNotKept) {
    char scratchEditor = 0;
    auto* editor = reinterpret_cast<CEditController*>(&scratchEditor);
    // The editor has to be attached as scratch before a cursor can be opened for it. The cursor
    // goes into the fixture's list, which keeps the paragraph loaded through both notices.
    ASSERT_TRUE(m_content->AttachEditor(editor, m_table.get(), CDocContent::EDITOR_SCRATCH));
    CParaCursor& cursor = m_cursors.emplace_back(m_content.get(), editor, m_table.get());
    ASSERT_TRUE(cursor.MoveFirst());
    CFieldAttributes box = Field(kCheckbox, "agree", "yes");
    EXPECT_EQ(Notify(cursor.GetParagraph(), NOTICE_ADDED, box), 0) << "a scratch record is not reported as failed";
    // The field was never registered, so the click finds nothing to change.
    EXPECT_EQ(Click(cursor.GetParagraph(), box), 0);
    EXPECT_EQ(Nodes(), std::vector<std::string>{});
}

// The table goes into the working file with the document's records and comes back whole when it is reopened,
// however many chunks it takes.
TEST_F(FormFields, TheTableSurvivesTheWorkingFile) {
    // A math field and a checked radio button bring in the second value and the check mark, which
    // plain fields would leave out of the comparison.
    CFieldAttributes math = Field(kText, "q", "$x^2$");
    math.math = 1;
    math.answerText = "x^2";
    CFieldAttributes radio = Field(kRadio, "r", "1");
    ASSERT_EQ(Notify(At(1), NOTICE_ADDED, math), 0);
    ASSERT_EQ(Notify(At(2), NOTICE_ADDED, radio), 0);
    ASSERT_EQ(Click(At(2), radio), CDocContent::FORM_FIELD_CHANGED);
    const std::string longValue(400, 'v');
    // The names c0 to c199 differ, so no field equals another and each keeps its long value: 200
    // times 400 characters, 80,000 in the values alone.
    for (int i = 0; i < 200; ++i) {
        CFieldAttributes field = Field(kCheckbox, ("c" + std::to_string(i)).c_str(), longValue.c_str());
        ASSERT_EQ(Notify(At(3), NOTICE_ADDED, field), 0);
    }
    const std::vector<std::string> before = Nodes();
    // Lets go of the loaded paragraphs before the records are written; the nodes to compare were
    // taken above.
    m_cursors.clear();
    ASSERT_TRUE(m_content->WriteDocRecords(CDocContent::SAVE_QUIET, Editor()));
    CByteBuffer chunk;
    // Unless the table is split, the comparison at the end would say nothing about joining chunks,
    // so one must be found at index 2.
    EXPECT_TRUE(m_content->GetRecordStore()->ReadTyped(chunk, CRecordStore::TYPED_FORM_FIELDS, 2))
        << "the table takes several chunks";
    ASSERT_TRUE(m_content->WriteCompanionCopy(CPathName(Path("kept.rf").c_str()), false));

    // A second content reads the copy, so the nodes compared come from the file and not from the
    // memory of the first.
    std::unique_ptr<CDocContent> reopened = NewContent();
    CDocStyleTable styles(m_settings, &m_app);
    ASSERT_EQ(reopened->OpenWorkingFile(CPathName(Path("kept.rf").c_str()), CPathName(""),
                                        CDocContent::ACCESS_READ_WRITE, &styles, CCharString("kept"), false),
              CDocContent::OPEN_REUSED);
    EXPECT_EQ(NodesOf(*reopened), before);
}

// A paragraph whose record goes into an undo step takes its fields with it; the step gives them back with the
// record, registered for the record restored.
TEST_F(FormFields, AnUndoStepKeepsTheFieldsOfItsRecords) {
    CFieldAttributes box = Field(kCheckbox, "agree", "yes");
    CFieldAttributes text = Field(kText, "t", "typed");
    ASSERT_EQ(Notify(At(2), NOTICE_ADDED, box), 0);
    ASSERT_EQ(Click(At(2), box), CDocContent::FORM_FIELD_CHANGED);
    ASSERT_EQ(Notify(At(3), NOTICE_ADDED, text), 0);
    m_cursors.clear();

    // The anchor stays on p1, outside the range, while p2 is both the first and the last paragraph
    // of the step. So only the check box leaves the table, and the text field of p3 stays.
    CParaCursor anchor(m_content.get(), Editor(), m_table.get());
    ASSERT_TRUE(anchor.MoveFirst());
    CParaCursor second = anchor;
    ASSERT_TRUE(second.MoveNext());
    ASSERT_TRUE(anchor.BeginUndoStep(nullptr, &second, &second));
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p3:t=typed"}));
    ASSERT_TRUE(anchor.RestoreUndoStep());
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p2:agree=yes*", "p3:t=typed"}));
    // The node stands on the record restored: the field is found from its paragraph.
    CFieldAttributes clicked = box;
    // The box was checked when the step took it, so this click turns it off; the missing star
    // shows that the restored node was reached.
    EXPECT_EQ(Click(At(2), clicked), CDocContent::FORM_FIELD_CHANGED);
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"p2:agree=yes", "p3:t=typed"}));
}
