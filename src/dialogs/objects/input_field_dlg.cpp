/*
 * Collects a form field's name, type, size and text and writes them to the caller's record on OK.
 * One edit serves both the default text and the picture file, so m_default and m_file keep the
 * value that is not on screen, and m_shownType says which of them the edit belongs to. On a type
 * change TakeControls must run before ShowType, because ShowType refills the controls from these
 * members. accept() takes the controls once more and checks them in turn; the record and the
 * remembered settings are written after the last check, so a refused entry changes neither.
 */
#include "dialogs/objects/input_field_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/shell/app_file_dlg.h"
#include "document/objects/input_field.h"
#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <filesystem>

namespace {

constexpr int kInputFieldCaptionLimit = 30;
constexpr unsigned kBitmapFilter = STRING_INPUT_FIELD_BITMAP_FILTER;

// Without a settings store the text stays empty, so a new field then starts with blank entries.
CCharString Remembered(int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(SECTION_INPUT_FIELD_DEFAULTS, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

// A failed read returns `missing` itself, so nothing depends on what GetInt leaves in `value`.
int RememberedInt(int key, int missing) {
    int value = missing;
    if (!g_Settings || !g_Settings->GetInt(SECTION_INPUT_FIELD_DEFAULTS, key, value, SETTINGS_LEVEL_USER_MACHINE))
        return missing;
    return value;
}

void Remember(int key, const CCharString& text) {
    if (g_Settings)
        g_Settings->SetString(SECTION_INPUT_FIELD_DEFAULTS, key, text, SETTINGS_LEVEL_USER);
}

// "pics/a.bmp" gives "pics"; a bare "a.bmp" has no parent and gives an empty folder.
CCharString FolderOf(const CCharString& file) {
    return CCharString(std::filesystem::path(file.GetString()).parent_path().string().c_str());
}

// Goes by the name alone and does not open the file: "LOGO.BMP" passes, "logo.png" does not.
bool IsBitmapName(const CCharString& file) {
    std::string extension = std::filesystem::path(file.GetString()).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for accented
    // letters, hence the cast to unsigned char first.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp" || extension == ".dib";
}

} // namespace

CInputFieldDlg::CInputFieldDlg(InputFieldDialogData& data, CTesvikView& view)
    : CZJCustomDlg(TEMPLATE_ID, &view), m_data(data), m_document(view.GetSource().owner),
      m_name(Identified(new QComboBox(this), CONTROL_NAME)), m_type(Identified(new QComboBox(this), CONTROL_TYPE)),
      m_text(Identified(new QLineEdit(this), CONTROL_TEXT)), m_size(Identified(new CSpinEdit(this), CONTROL_SIZE)),
      m_sizeLabel(Identified(new QLabel(ResText(STRING_INPUT_FIELD_SIZE), this), CONTROL_SIZE_LABEL)),
      m_browse(Identified(new QPushButton(ResText(STRING_INPUT_FIELD_BROWSE), this), CONTROL_BROWSE)) {
    setObjectName(QString::number(TEMPLATE_ID));
    SetPipeCaption(*this, STRING_INPUT_FIELD_TITLE, data.request ? 1 : 0, kInputFieldCaptionLimit);
    m_size->GetButton().setObjectName(QString::number(CONTROL_SIZE_SPIN));
    const unsigned labelTexts[3] = {STRING_INPUT_FIELD_DEFAULT_TEXT, STRING_INPUT_FIELD_FILE, STRING_INPUT_FIELD_VALUE};
    for (int n = 0; n < 3; ++n) {
        // The ids run on from CONTROL_TEXT_LABEL: 6011, 6012 and 6013 for the default text, file
        // and value labels. All three are buddies of the same edit.
        m_labels[n] = Identified(new QLabel(ResText(labelTexts[n]), this), CONTROL_TEXT_LABEL + n);
        m_labels[n]->setBuddy(m_text);
    }
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->lineEdit()->setMaxLength(TEXT_LIMIT);
    m_text->setMaxLength(TEXT_LIMIT);
    m_sizeLabel->setBuddy(m_size);
    auto* nameLabel = new QLabel(ResText(STRING_INPUT_FIELD_NAME), this);
    nameLabel->setBuddy(m_name);
    auto* typeLabel = new QLabel(ResText(STRING_INPUT_FIELD_TYPE), this);
    typeLabel->setBuddy(m_type);
    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(m_type, 1, 1, 1, 2);
    // The three labels share one grid cell; ShowType leaves one of them visible.
    for (QLabel* label : m_labels)
        grid->addWidget(label, 2, 0);
    grid->addWidget(m_text, 2, 1);
    grid->addWidget(m_browse, 2, 2);
    grid->addWidget(m_sizeLabel, 3, 0);
    grid->addWidget(m_size, 3, 1);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    grid->addWidget(buttons, 4, 0, 1, 3);
    // Must be set before ShowType below, which ends in UpdateOk and uses m_ok.
    m_ok = buttons->button(QDialogButtonBox::Ok);

    const CCommandMessage* request = data.request;
    // Stays null for a new field, which then starts from the remembered values.
    const CFieldAttributes* record = nullptr;
    if (request)
        request->GetPointer(0, record);
    if (record) {
        m_fieldName = record->name;
        m_default = record->value;
        m_file = record->source;
        // A size of 0 in the record counts as not given: the remembered size is used, or 20 if
        // there is none.
        m_sizeValue = record->size != 0 ? record->size : RememberedInt(KEY_INPUT_FIELD_DEFAULTS_SIZE, DEFAULT_SIZE);
        // Turns the type code into a combo index, so the first type's code plus 2 gives 2, the
        // picture type. The result may lie outside the list and is checked before it is used
        // there.
        m_typeIndex = record->type - CInputField::TYPE_CHECKBOX;
        m_folder = !m_file.IsEmpty() ? FolderOf(ResolveResourcePath(g_App, m_file))
                                     : Remembered(KEY_INPUT_FIELD_DEFAULTS_FOLDER);
    } else {
        m_typeIndex = RememberedInt(KEY_INPUT_FIELD_DEFAULTS_TYPE, 0);
        m_sizeValue = RememberedInt(KEY_INPUT_FIELD_DEFAULTS_SIZE, DEFAULT_SIZE);
        m_fieldName = Remembered(KEY_INPUT_FIELD_DEFAULTS_NAME);
        m_default = Remembered(KEY_INPUT_FIELD_DEFAULTS_TEXT);
        m_file = Remembered(KEY_INPUT_FIELD_DEFAULTS_PICTURE);
        m_folder = Remembered(KEY_INPUT_FIELD_DEFAULTS_FOLDER);
    }
    // The type names are the types' own strings.
    for (int type = 0; type < TYPE_COUNT; ++type)
        m_type->addItem(ResText(CInputField::TYPE_CHECKBOX + type));
    // An index outside 0 to 6 selects nothing. ShowType then gets -1, and accept() does not close
    // the dialog until a type is picked.
    m_type->setCurrentIndex(m_typeIndex >= 0 && m_typeIndex < TYPE_COUNT ? m_typeIndex : -1);
    m_size->SetValues(MIN_SIZE, MAX_SIZE, m_sizeValue, false, 0, 0);
    ShowType(m_type->currentIndex());
    // Connected after the first ShowType: adding the first item to an empty combo already changes
    // its index, and TakeControls would then replace m_fieldName with the still empty name edit.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int type) {
        TakeControls();
        ShowType(type);
    });
    connect(m_name, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
    connect(m_text, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
    m_name->setFocus();
}

// Goes by m_shownType rather than the combo, which already has the new index when its signal
// arrives while the edit still holds the old type's text. Going from picture (2) to text (6), the
// edit's content is therefore stored in m_file, not m_default. With -1 only the name is taken.
void CInputFieldDlg::TakeControls() {
    m_fieldName = ToAnsi(m_name->currentText());
    if (m_shownType == TYPE_PICTURE)
        m_file = ToAnsi(m_text->text());
    else if (m_shownType >= 0)
        m_default = ToAnsi(m_text->text());
}

void CInputFieldDlg::ShowType(int type) {
    m_typeIndex = type;
    m_shownType = type;
    // The names the document's fields of the type have, the typed name kept.
    m_name->clear();
    if (type >= 0)
        FillFieldNameCombo(m_document, *m_name, CInputField::TYPE_CHECKBOX + type);
    // Clearing the combo also emptied its edit, so the name is put back from m_fieldName once the
    // list is filled.
    m_name->setEditText(FromAnsi(m_fieldName));
    const bool sized = type == TYPE_REFUSED || type == TYPE_TEXT;
    m_sizeLabel->setVisible(sized);
    m_size->Show(sized);
    m_sizeLabel->setEnabled(sized);
    m_size->setEnabled(sized);
    // Types 3 and 6 show label 0, type 2 shows label 1, and the rest, with -1 for no type, show
    // label 2.
    const int shownLabel = sized ? 0 : type == TYPE_PICTURE ? 1 : 2;
    for (int n = 0; n < 3; ++n)
        m_labels[n]->setVisible(n == shownLabel);
    m_browse->setVisible(type == TYPE_PICTURE);
    m_text->setText(FromAnsi(type == TYPE_PICTURE ? m_file : m_default));
    // Called directly because setText sends no signal when the text stays the same, while the new
    // type may need a text where the old one did not.
    UpdateOk();
}

// A sized type needs a name alone; the others need a text too. A name with an empty text enables
// OK for type 6 but not for type 2.
void CInputFieldDlg::UpdateOk() {
    const bool named = !m_name->currentText().isEmpty();
    const bool texted = !m_text->text().isEmpty();
    const bool sized = m_typeIndex == TYPE_REFUSED || m_typeIndex == TYPE_TEXT;
    m_ok->setEnabled(named && (sized || texted));
}

void CInputFieldDlg::Browse() {
    // Brings a typed file name into m_file, so that the file dialog can preselect it.
    TakeControls();
    CAppFileDlg dialog(true, CCharString("bmp"), m_folder, ResString(kBitmapFilter), g_MessageService.get(), this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_file.IsEmpty())
        dialog.selectFile(FromAnsi(m_file));
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Reached after a confirmed choice only; a cancelled dialog leaves the edit and the folder as
    // they were.
    m_file = dialog.GetPathName();
    m_folder = FolderOf(m_file);
    m_text->setText(FromAnsi(m_file));
    UpdateOk();
}

// accept() returns through this call, so the message also ends the OK and the dialog stays open
// for another try.
void CInputFieldDlg::RefuseText(unsigned message, const CCharString& argument, int type) {
    ShowMessageFor(this, type, message, argument.GetString());
    m_text->selectAll();
    m_text->setFocus();
}

void CInputFieldDlg::accept() {
    TakeControls();
    const bool sized = m_typeIndex == TYPE_REFUSED || m_typeIndex == TYPE_TEXT;
    int32_t size = 0;
    // The size is read for sized types only, so an unusable number left in the hidden field cannot
    // block the others.
    if (sized && !m_size->GetValue(size)) {
        m_size->ReportInvalid(this, m_sizeLabel);
        return;
    }
    if (m_typeIndex < 0 || m_fieldName.IsEmpty())
        return;
    if (!IsValidLinkName(m_fieldName)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_name->setFocus();
        return;
    }
    // The refused type can be picked in the list like any other; it is turned down here, after the
    // size and the name have passed.
    if (m_typeIndex >= TYPE_COUNT || m_typeIndex == TYPE_REFUSED) {
        ShowMessageFor(this, MSG_INFO, MSG_INPUT_FIELD_TYPE_REFUSED);
        return;
    }
    if (m_typeIndex == TYPE_PICTURE) {
        if (m_file.IsEmpty())
            return;
        if (!IsValidLinkName(m_file))
            return RefuseText(MSG_INVALID_KEY);
        // A relative name is one of the program's own pictures; it is written as typed.
        const CCharString resolved = ResolveResourcePath(g_App, m_file);
        // With an error code the file test does not throw: a path that cannot be examined counts
        // as no file and gets the same message.
        std::error_code error;
        if (!std::filesystem::is_regular_file(resolved.GetString(), error))
            return RefuseText(MSG_INPUT_FIELD_NO_FILE, resolved, MSG_WARNING);
        // Checked after existence, so a missing "a.png" is reported as missing, not as the wrong
        // kind.
        if (!IsBitmapName(m_file))
            return RefuseText(MSG_INPUT_FIELD_NOT_BITMAP, m_file, MSG_WARNING);
        // The next browse starts where the picture is, typed or chosen.
        m_folder = FolderOf(resolved);
    } else {
        // Only the sized text type may go without a default text.
        if (m_default.IsEmpty() && m_typeIndex != TYPE_TEXT)
            return;
        if (!IsValidLinkName(m_default))
            return RefuseText(MSG_INVALID_KEY);
    }
    // For an unsized type m_sizeValue keeps the size it started with, and that value still goes
    // into the record.
    if (sized)
        m_sizeValue = size;
    // Changing an existing field leaves the remembered values alone, so they stay those of the
    // last insert.
    if (!m_data.request) {
        if (g_Settings) {
            g_Settings->SetInt(SECTION_INPUT_FIELD_DEFAULTS, KEY_INPUT_FIELD_DEFAULTS_TYPE, m_typeIndex,
                               SETTINGS_LEVEL_USER);
            // A zero is not stored, so a size remembered earlier survives.
            if (m_sizeValue != 0)
                g_Settings->SetInt(SECTION_INPUT_FIELD_DEFAULTS, KEY_INPUT_FIELD_DEFAULTS_SIZE, m_sizeValue,
                                   SETTINGS_LEVEL_USER);
        }
        Remember(KEY_INPUT_FIELD_DEFAULTS_NAME, m_fieldName);
        Remember(KEY_INPUT_FIELD_DEFAULTS_TEXT, m_default);
        Remember(KEY_INPUT_FIELD_DEFAULTS_PICTURE, m_file);
        Remember(KEY_INPUT_FIELD_DEFAULTS_FOLDER, m_folder);
    }
    // The index is within 0 to 6 by now, so the cast cannot wrap. Both the default text and the
    // file are handed over whatever the type; the reader has to choose by fieldType.
    m_data.fieldType = static_cast<unsigned>(m_typeIndex);
    m_data.texts[0] = m_fieldName;
    m_data.texts[1] = m_default;
    m_data.texts[2] = m_file;
    m_data.number = static_cast<unsigned>(m_sizeValue);
    QDialog::accept();
}

// Returns true after OK. The dialog holds `data` by reference, and on Cancel the record is as the
// caller passed it.
bool CInputFieldDlg::Run(CTesvikView& view, InputFieldDialogData& data) {
    CInputFieldDlg dialog(data, view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
