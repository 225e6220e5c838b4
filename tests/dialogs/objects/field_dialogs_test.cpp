/*
 * Checks the dialogs for keys and citations, form input fields and TeX buttons: when OK is
 * offered, what accept() refuses and with which message, and what is handed back. Most tests build
 * a dialog directly over a data structure and a view, set its controls and call accept(), then
 * read the structure. The citation test instead sends a request through the view and reads the
 * recorded answer. The presenter's messages are cleared before a checked accept(), since refusals
 * are recognised by the one message they show.
 */
#include "object_dialogs_fixture.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/input_field_dlg.h"
#include "dialogs/objects/key_name_dlg.h"
#include "dialogs/objects/tex_button_dlg.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/keyword_ids.h"
#include "foundation/setting_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

namespace {

using FieldDialogsTest = ObjectDialogsTest;

// A citation that lists its key without citing it keeps that kind when its key is changed in the key dialog; a
// citation stays a citation.
TEST_F(FieldDialogsTest, ACitationChangedInTheKeyDialogKeepsItsSubtype) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    // The request runs the key dialog within ExecuteRequest, so this handler must be set first. It
    // changes the key alone, and any other dialog is rejected.
    m_answer = [](QDialog& dialog) {
        auto* keys = dynamic_cast<CKeyNameDlg*>(&dialog);
        if (!keys)
            return static_cast<int>(QDialog::Rejected);
        keys->GetKeyCombo().setEditText("knuth84");
        return PressOk(dialog);
    };
    // Both subtypes take the same path with the same new key. 16 has to come back as 16 and 2 as
    // 2; a dialog that answered with one fixed kind would fail one of the passes.
    for (const unsigned subtype : {16u, 2u}) {
        CCommandMessage request(CMD_CITATION_FIELD_PROPERTIES, view->GetSource().owner->GetDocumentHost());
        request.SetUnsigned(0, 1);
        request.SetUnsigned(1, subtype);
        request.SetString(2, CCharString("knuth"));
        view->m_answers.clear();
        view->ExecuteRequest(request);
        ASSERT_EQ(view->m_answers.size(), 1u) << subtype;
        const CCommandMessage& answer = view->m_answers.front();
        // The answer has a code of its own, not that of the request, but keeps the slots: subtype
        // in 1 and key in 2.
        EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
        EXPECT_EQ(Slot(answer, 1), subtype);
        CCharString key;
        answer.GetString(2, key);
        EXPECT_STREQ(key.GetString(), "knuth84");
    }
}

// A new key field may not take a key the document has already; a changed one may. Keys and remarks must be valid
// key names.
TEST_F(FieldDialogsTest, TheKeyDialogRefusesDuplicateNewKeysAndInvalidNames) {
    CTesvikView* view = OpenView("First.\\label{sec2}\n\nLast.");
    ASSERT_NE(view, nullptr);
    // "sec2" is the label in the text above: refused as a new key, accepted as a changed one,
    // since a field keeping its own key would otherwise collide with itself. The remark is checked
    // like the key and with the same message: "p$2" is refused, while "p. 2" with its dot and
    // blank passes.
    const struct {
        int mode;
        const char* key;
        const char* remark;
        const char* message; // empty when accepted
    } cases[] = {
        {CKeyNameDlg::MODE_NEW_KEY, "sec2", "", "in the list already"},
        {CKeyNameDlg::MODE_CHANGE_KEY, "sec2", "", ""},
        {CKeyNameDlg::MODE_NEW_KEY, "sec3", "", ""},
        {CKeyNameDlg::MODE_NEW_KEY, "a{b", "", "This key cannot be used"},
        {CKeyNameDlg::MODE_NEW_CITATION, "knuth", "p$2", "This key cannot be used"},
        {CKeyNameDlg::MODE_CHANGE_CITATION, "knuth", "p. 2", ""},
    };
    for (const auto& c : cases) {
        KeyFieldDialogData data;
        data.mode = c.mode;
        data.text1 = c.key;
        data.text2 = c.remark;
        CKeyNameDlg dialog(data, *view);
        // The key from the data is enough to enable OK, before any edit; duplicates and invalid
        // characters are looked for in accept() only.
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        m_presenter->m_shown.clear();
        dialog.accept();
        const bool accepted = *c.message == 0;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted) << c.mode << " " << c.key;
        if (accepted) {
            EXPECT_TRUE(Shown().empty()) << c.key;
            EXPECT_STREQ(data.text1.GetString(), c.key);
        } else {
            ASSERT_EQ(Shown().size(), 1u) << c.key;
            EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
        }
    }
    KeyFieldDialogData blank;
    blank.mode = CKeyNameDlg::MODE_NEW_KEY;
    CKeyNameDlg dialog(blank, *view);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // The text is judged without its outer blanks: three blanks leave nothing and OK stays off,
    // while " k " leaves a key and turns it on.
    dialog.GetKeyCombo().setEditText("   ");
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "blanks alone are no key";
    dialog.GetKeyCombo().setEditText(" k ");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

// A picture field takes an existing bitmap file whatever the letter case of its extension; names and files must be
// valid link names. A new field's values are remembered.
TEST_F(FieldDialogsTest, AnInputFieldsPictureMustBeAnExistingBitmapAndANewFieldIsRemembered) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    // Both files exist, so the refusal of pic.txt can only concern its kind, while none.bmp has a
    // fitting extension and fails for being absent.
    WriteFile("pics/pic.BMP", "BM");
    WriteFile("pics/pic.txt", "text");
    const struct {
        const char* name;
        const char* file;
        const char* message; // empty when accepted
    } cases[] = {
        {"photo", "pics/pic.txt", "is not a bitmap file"},
        {"photo", "pics/none.bmp", "does not exist"},
        {"say\"cheese", "pics/pic.BMP", "This key cannot be used"},
        {"photo", "pics/pic.BMP", ""},
    };
    // The accepted case is the last one, so the defaults read after the loop are those it stored.
    for (const auto& c : cases) {
        InputFieldDialogData data;
        CInputFieldDlg dialog(data, *view);
        dialog.GetTypeCombo().setCurrentIndex(CInputFieldDlg::TYPE_PICTURE);
        dialog.GetNameCombo().setEditText(c.name);
        dialog.GetText().setText(QString::fromStdString(Path(c.file)));
        EXPECT_TRUE(dialog.OkButton()->isEnabled()) << c.file;
        m_presenter->m_shown.clear();
        dialog.accept();
        const bool accepted = *c.message == 0;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted) << c.name << " " << c.file;
        if (!accepted) {
            ASSERT_EQ(Shown().size(), 1u) << c.file;
            EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
            continue;
        }
        EXPECT_EQ(data.fieldType, 2u);
        EXPECT_STREQ(data.texts[0].GetString(), "photo");
        // The file is answered exactly as entered, with the capitals of its extension.
        EXPECT_EQ(std::string(data.texts[2].GetString()), Path("pics/pic.BMP"));
    }
    EXPECT_EQ(StoredText(SECTION_INPUT_FIELD_DEFAULTS, KEY_INPUT_FIELD_DEFAULTS_NAME), "photo");
    EXPECT_EQ(StoredText(SECTION_INPUT_FIELD_DEFAULTS, KEY_INPUT_FIELD_DEFAULTS_PICTURE), Path("pics/pic.BMP"));
    // The folder is stored beside the full file name and is derived from it: pics/pic.BMP gives
    // pics.
    EXPECT_EQ(StoredText(SECTION_INPUT_FIELD_DEFAULTS, KEY_INPUT_FIELD_DEFAULTS_FOLDER), Path("pics"));
    // Fresh data without any values: the type and name shown by the second dialog can only come
    // from the stored defaults.
    InputFieldDialogData next;
    CInputFieldDlg again(next, *view);
    EXPECT_EQ(again.GetTypeCombo().currentIndex(), CInputFieldDlg::TYPE_PICTURE) << "a new field starts as the last";
    EXPECT_EQ(again.GetNameCombo().currentText(), "photo");
}

// A relative picture name is one of the program's own files, found in its resource folder; it is answered as typed.
// One there that is no bitmap is refused as such, not as missing.
TEST_F(FieldDialogsTest, ARelativePictureNameIsFoundInTheProgramsResourceFolder) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    const std::string folder = AppFolder(m_app.get(), CAppServices::FOLDER_RESOURCES).GetString();
    ASSERT_FALSE(folder.empty());
    // A precondition of the test: if this file were absent from the resource folder, the dialog
    // would have reason to call it missing, and the message checked below would prove nothing.
    ASSERT_TRUE(std::filesystem::is_regular_file(folder + "/strings.txt"));
    InputFieldDialogData data;
    CInputFieldDlg dialog(data, *view);
    dialog.GetTypeCombo().setCurrentIndex(CInputFieldDlg::TYPE_PICTURE);
    dialog.GetNameCombo().setEditText("photo");
    dialog.GetText().setText("strings.txt");
    m_presenter->m_shown.clear();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Shown().size(), 1u);
    // This message, and not "does not exist", shows that the bare name was looked up in the
    // resource folder and found there.
    EXPECT_NE(Shown()[0].find("is not a bitmap file"), std::string::npos) << Shown()[0];
}

// The name list offers the names the document's fields of the chosen type have; what was typed stays.
TEST_F(FieldDialogsTest, AnInputFieldsNameListHoldsTheDocumentsFieldsOfItsType) {
    CTesvikView* view = OpenView("Tick \\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\">} or "
                                 "\\FORMFIELD{<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">} and "
                                 "\\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"also\" VALUE=\"\">}.");
    ASSERT_NE(view, nullptr);
    InputFieldDialogData data;
    CInputFieldDlg dialog(data, *view);
    // Type 0 matches the two checkboxes, 4 the radio button and 6 no field of this text. Going
    // back to 0 at the end shows that the list is rebuilt at a change of type: names that were
    // merely added would leave "pick" in it or list "agree" twice.
    const struct {
        int type;
        QStringList names;
    } cases[] = {{0, {"agree", "also"}}, {4, {"pick"}}, {6, {}}, {0, {"agree", "also"}}};
    for (const auto& c : cases) {
        // Typed before the type changes, so that the refill of the list has a text it could
        // overwrite.
        dialog.GetNameCombo().setEditText("typed");
        dialog.GetTypeCombo().setCurrentIndex(c.type);
        QStringList listed;
        for (int n = 0; n < dialog.GetNameCombo().count(); ++n)
            listed << dialog.GetNameCombo().itemText(n);
        // Sorted because the order in the list is no part of this check; the expected names are
        // given in alphabetical order.
        listed.sort();
        EXPECT_EQ(listed, c.names) << c.type;
        EXPECT_EQ(dialog.GetNameCombo().currentText(), "typed") << c.type;
    }
}

// The TeX button dialog's caption names the kind of text the button holds; OK waits for a text.
TEST_F(FieldDialogsTest, ATexButtonsCaptionNamesItsKindAndOkWaitsForText) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    CCommandMessage request(CMD_TEXBUTTON_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    request.SetUnsigned(1, 0);
    request.SetString(3, CCharString("\\relax"));
    // Slot 7 names the kind of text, and the starred verbatim keyword is what gives the caption
    // its ending "(verbatim)*".
    request.SetUnsigned(7, KEYWORD_VERBATIMSTAR);
    TexButtonDialogData data;
    // The data holds a pointer to the request, which is declared first and so outlives both the
    // data and the dialog.
    data.request = &request;
    CTexButtonDlg dialog(data, *view);
    EXPECT_TRUE(dialog.windowTitle().endsWith("(verbatim)*")) << dialog.windowTitle().toStdString();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.GetText().clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.GetText().setText("x");
    dialog.GetShowName().setChecked(true);
    dialog.GetName().setText("Mark");
    dialog.accept();
    // With the name shown, the answer has subtype 1, the name in text1 and the button's own text
    // in text2.
    EXPECT_EQ(data.subtype, 1u);
    EXPECT_STREQ(data.text1.GetString(), "Mark");
    EXPECT_STREQ(data.text2.GetString(), "x");
}

} // namespace
