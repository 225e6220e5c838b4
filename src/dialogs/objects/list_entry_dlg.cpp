/*
 * Edits one entry, a name and two items, in a dialog whose wording, id and refusal messages come
 * from a table for each kind of entry. The shared base builds the fields, enables OK as they
 * change and checks them in accept; the program and location dialogs add their table and their way
 * of browsing. The caller's entry is written only after every check has passed, so a cancelled
 * dialog leaves it unchanged.
 */
#include "dialogs/objects/list_entry_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/shell/app_file_dlg.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog keeps a reference to its table, so the table must outlive it. The refusals stand in
// the order of the fields in accept.
const CListEntryDlg::Texts kProgramTexts = {
    CProgramEntryDlg::TEMPLATE_ID,
    STRING_PROGRAM_ENTRY_TITLE,
    STRING_PROGRAM_ENTRY_PATH,
    STRING_PROGRAM_ENTRY_ARGUMENTS,
    {MSG_PROGRAM_NAME_REFUSED, MSG_PROGRAM_PATH_REFUSED, MSG_PROGRAM_ARGUMENTS_REFUSED}};
const CListEntryDlg::Texts kLocationTexts = {
    CLocationEntryDlg::TEMPLATE_ID,
    STRING_LOCATION_ENTRY_TITLE,
    STRING_LOCATION_ENTRY_FOLDER,
    STRING_LOCATION_ENTRY_EXTENSION,
    {MSG_LOCATION_NAME_REFUSED, MSG_LOCATION_FOLDER_REFUSED, MSG_LOCATION_EXTENSION_REFUSED}};

bool HasComma(const QLineEdit& field) {
    return field.text().contains(QLatin1Char(','));
}

// Runs an entry editor over the active window, which has the keyboard back afterwards.
template <typename Dialog>
bool EditOverActiveWindow(CListEntryInput& entry) {
    // Asked for before the dialog opens, since the dialog then becomes the active window itself.
    // It is null when the program has no active window.
    QWidget* owner = QApplication::activeWindow();
    Dialog dialog(entry, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    return accepted;
}

} // namespace

CListEntryDlg::CListEntryDlg(CListEntryInput& entry, const Texts& texts, QWidget* parent)
    : QDialog(parent), m_entry(entry), m_texts(texts), m_name(Identified(new QLineEdit(this), CONTROL_NAME)),
      m_first(Identified(new QLineEdit(this), CONTROL_FIRST)),
      m_second(Identified(new QLineEdit(this), CONTROL_SECOND)) {
    setObjectName(QString::number(texts.templateId));
    setWindowTitle(ResText(texts.title));
    auto* nameLabel = Identified(new QLabel(ResText(STRING_LIST_ENTRY_NAME), this), CONTROL_NAME_LABEL);
    auto* fixedName = Identified(new QLabel(this), CONTROL_FIXED_NAME);
    auto* firstLabel = new QLabel(ResText(texts.firstLabel), this);
    firstLabel->setBuddy(m_first);
    auto* secondLabel = new QLabel(ResText(texts.secondLabel), this);
    secondLabel->setBuddy(m_second);
    auto* browse = Identified(new QPushButton(ResText(STRING_LIST_ENTRY_BROWSE), this), CONTROL_BROWSE);
    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    // Shares its cell with the edit field; nameFixed decides below which of the two is hidden.
    grid->addWidget(fixedName, 0, 1);
    grid->addWidget(firstLabel, 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(secondLabel, 2, 0);
    grid->addWidget(m_second, 2, 1);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    grid->addWidget(buttons, 3, 0, 1, 3);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    if (entry.nameFixed) {
        // The hidden field is still given the name further down, so UpdateOk and accept read it
        // the same way in both cases.
        m_name->hide();
        fixedName->setText(FromAnsi(entry.name));
    } else {
        fixedName->hide();
        nameLabel->setBuddy(m_name);
    }
    m_name->setText(FromAnsi(entry.name));
    m_first->setText(FromAnsi(entry.first));
    m_second->setText(FromAnsi(entry.second));
    // Connected after the first texts are in place, which is why UpdateOk is then called once by
    // hand.
    for (QLineEdit* field : {m_name, m_first, m_second})
        connect(field, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    UpdateOk();
    (entry.nameFixed ? m_first : m_name)->setFocus();
}

void CListEntryDlg::UpdateOk() {
    // The second item may stay empty: a name and a path without arguments are enough for OK.
    m_ok->setEnabled(!m_name->text().isEmpty() && !m_first->text().isEmpty());
}

void CListEntryDlg::SetFirst(const QString& text) {
    m_first->setText(text);
}

void CListEntryDlg::accept() {
    const CCharString name = ToAnsi(m_name->text());
    QLineEdit* const fields[3] = {m_name, m_first, m_second};
    for (int n = 0; n < 3; ++n) {
        // The fields are checked from top to bottom and the first refusal ends the attempt, so one
        // message appears at a time. The index also picks the message: a comma in the second item
        // gives refusals[2]. The key name test applies to the name alone.
        if (HasComma(*fields[n]) || (n == 0 && !IsValidKeyName(name))) {
            QApplication::beep();
            ShowMessageFor(this, MSG_INFO, m_texts.refusals[n]);
            fields[n]->setFocus();
            fields[n]->selectAll();
            return;
        }
    }
    // Reached only when all three fields have passed, so the entry is not left half written.
    m_entry.name = name;
    m_entry.first = ToAnsi(m_first->text());
    m_entry.second = ToAnsi(m_second->text());
    QDialog::accept();
}

CProgramEntryDlg::CProgramEntryDlg(CListEntryInput& entry, QWidget* parent)
    : CListEntryDlg(entry, kProgramTexts, parent) {}

bool CProgramEntryDlg::Edit(CListEntryInput& entry) {
    return EditOverActiveWindow<CProgramEntryDlg>(entry);
}

void CProgramEntryDlg::Browse() {
    const CCharString filter =
        ResString(STRING_PROGRAM_FILES_FILTER) + ResString(STRING_TYPESET_ALL_FILES_FILTER) + "|";
    CAppFileDlg dialog(true, CCharString(), CCharString(), filter, g_MessageService.get(), this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves the field as it was. A chosen path changes the text, and with that
    // UpdateOk runs through textChanged.
    if (dialog.DoModal() == QDialog::Accepted)
        SetFirst(FromAnsi(dialog.GetPathName()));
}

CLocationEntryDlg::CLocationEntryDlg(CListEntryInput& entry, QWidget* parent)
    : CListEntryDlg(entry, kLocationTexts, parent) {}

bool CLocationEntryDlg::Edit(CListEntryInput& entry) {
    return EditOverActiveWindow<CLocationEntryDlg>(entry);
}

void CLocationEntryDlg::Browse() {
    // Goes into the folder dialog with the field's present text and comes back as the folder
    // chosen.
    CCharString folder = ToAnsi(GetFirst().text());
    if (OpenFolderDialog(folder, true, ResString(STRING_LOCATION_FOLDER_TITLE), this) != QDialog::Accepted)
        return;
    SetFirst(FromAnsi(folder));
}
