/*
 * Edits the current entry of a list of typesetting programs, with a different set of fields for
 * each kind. PlacesOf ties each edit control to a field and an item within it, and FillControls
 * and ReadFields both follow that table in opposite directions. Changes collect in the controls,
 * and m_changed tells accept whether there is anything to write. accept then settles whether the
 * values go to the edited entry, to another entry of the same title, to a new one or nowhere.
 * Restore is the exception, as it alters the entry before OK.
 */
#include "dialogs/typeset/typeset_choices_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/shell/app_file_dlg.h"
#include "foundation/file_system.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/modal/modal_seam.h"
#include "platform/typeset_processes/typeset_process.h"
#include "typeset/typeset_program.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title of the dialog of each kind.
unsigned TitleOf(int kind) {
    switch (kind) {
    case CTypesetProgram::KIND_PRINT_DRIVER:
        return STRING_TYPESET_PRINT_DRIVER_TITLE;
    case CTypesetProgram::KIND_PREVIEWER:
        return STRING_TYPESET_PREVIEWER_TITLE;
    default:
        return STRING_TYPESET_FORMATTER_TITLE;
    }
}

// The MakeIndex arguments the formatter page shows, {716,"IDX_ARG"}.
CCharString IndexArguments() {
    CSettingsKey key(SECTION_FORMATTERS, 0);
    key.SetKeyName("IDX_ARG");
    CCharString text;
    // Without a settings store or a stored value the page shows an empty text.
    if (!g_Settings || !g_Settings->ReadValue(key, text, SETTINGS_LEVEL_USER_MACHINE))
        text.Empty();
    return text;
}

// A path's folder when it names one: the path itself when `itself` allows and it is a folder, else the folder it
// lies in; empty otherwise.
CCharString ExistingFolderOf(const CCharString& text, bool itself) {
    if (text.IsEmpty())
        return CCharString();
    const CPathName path = CPathName::FromNative(text);
    // With `itself` false a folder is treated like a file, and the result is the folder that
    // contains it.
    if (itself && IsFolder(path))
        return path.GetOsText();
    const CPathName folder = path.GetFolder();
    return !folder.IsEmpty() && IsFolder(folder) ? folder.GetOsText() : CCharString();
}

// A program named bare is the one found on PATH, as a run finds it.
CCharString ProgramFile(const CCharString& text) {
    // A text with "/" is taken as a path and left alone. A bare name that can't be resolved comes
    // back unchanged, and having no folder part it then yields no starting folder.
    const QString resolved = text.Find('/') < 0 ? ResolveTypesetProgram(text) : QString();
    return resolved.isEmpty() ? text : FileNameText(resolved);
}

} // namespace

// Each row gives the control, the field, the item in that field and the label, and the rows' order
// is the order on screen. The same control number can mean different fields: 6039 is item 0 of
// field 4 for a print driver, but of field 6 for a previewer. An item index must stay below the
// field's sub-item count, because ReadFields uses it as an index.
const std::vector<CTypesetChoicesDlg::ControlPlace>& CTypesetChoicesDlg::PlacesOf(int kind) {
    static const std::vector<ControlPlace> printDriver = {
        {6035, 0, 0, STRING_TYPESET_TITLE_LABEL},       {6036, 1, 0, STRING_TYPESET_PROGRAM_FILE_LABEL},
        {6037, 3, 0, STRING_TYPESET_SECOND_PATH_LABEL}, {6038, 2, 0, STRING_TYPESET_TEMPLATE_LABEL},
        {6039, 4, 0, STRING_TYPESET_REVERSE_LABEL},     {6040, 4, 1, STRING_TYPESET_NORMAL_LABEL},
        {6041, 5, 0, STRING_TYPESET_COLLATED_LABEL},    {6042, 5, 1, STRING_TYPESET_UNCOLLATED_LABEL},
        {6043, 6, 0, STRING_TYPESET_LANDSCAPE_LABEL},   {6044, 6, 1, STRING_TYPESET_PORTRAIT_LABEL},
        {6045, 7, 0, STRING_TYPESET_SUBSTITUTE_LABEL},  {6046, 8, 0, STRING_TYPESET_SUBSTITUTED_LABEL},
    };
    static const std::vector<ControlPlace> previewer = {
        {6035, 0, 0, STRING_TYPESET_TITLE_LABEL},       {6036, 1, 0, STRING_TYPESET_PROGRAM_FILE_LABEL},
        {6037, 3, 0, STRING_TYPESET_SECOND_PATH_LABEL}, {6038, 2, 0, STRING_TYPESET_TEMPLATE_LABEL},
        {6039, 6, 0, STRING_TYPESET_LANDSCAPE_LABEL},   {6040, 6, 1, STRING_TYPESET_PORTRAIT_LABEL},
        {6041, 7, 0, STRING_TYPESET_SUBSTITUTE_LABEL},  {6042, 8, 0, STRING_TYPESET_SUBSTITUTED_LABEL},
    };
    static const std::vector<ControlPlace> formatter = {
        {6035, 0, 0, STRING_TYPESET_TITLE_LABEL},       {6036, 2, 0, STRING_TYPESET_PROGRAM_FILE_LABEL},
        {6037, 5, 0, STRING_TYPESET_SECOND_PATH_LABEL}, {6038, 3, 0, STRING_TYPESET_TEMPLATE_LABEL},
        {6039, 4, 0, STRING_TYPESET_FORMAT_LABEL},
    };
    switch (kind) {
    case CTypesetProgram::KIND_PRINT_DRIVER:
        return printDriver;
    case CTypesetProgram::KIND_PREVIEWER:
        return previewer;
    default:
        return formatter;
    }
}

CTypesetChoicesDlg::CTypesetChoicesDlg(CTypesetProgramList& list, QWidget* parent)
    : QDialog(parent), m_list(list), m_edited(list.GetCurrent()) {
    const int kind = list.GetKind();
    setObjectName(QString::number(kind == CTypesetProgram::KIND_PRINT_DRIVER ? 6469
                                  : kind == CTypesetProgram::KIND_PREVIEWER  ? 6470
                                                                             : 6468));
    setWindowTitle(ResText(TitleOf(kind)));
    // Stays empty when the list has no current entry, which also leaves the restore button
    // disabled.
    if (m_edited)
        m_defaultText = m_edited->GetDefaultText();
    auto* grid = new QGridLayout;
    int row = 0;
    for (const ControlPlace& place : PlacesOf(kind)) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(place.control));
        auto* label = new QLabel(ResText(place.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        m_edits[place.control] = edit;
        // textChanged fires for setText as well as for typing, so m_filling keeps the dialog's own
        // filling from counting as a change.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                m_changed = true;
        });
        if (place.control == PROGRAM_ID || place.control == SECOND_PATH_ID) {
            const int buttonId = place.control == PROGRAM_ID ? BROWSE_PROGRAM_ID : BROWSE_SECOND_ID;
            auto* browse = new QPushButton(
                ResText(buttonId == BROWSE_PROGRAM_ID ? STRING_TYPESET_BROWSE_PROGRAM : STRING_TYPESET_BROWSE_SECOND),
                this);
            browse->setObjectName(QString::number(buttonId));
            browse->setAutoDefault(false);
            connect(browse, &QPushButton::clicked, this, [this, buttonId] { Browse(buttonId); });
            grid->addWidget(browse, row, 2);
            m_buttons[buttonId] = browse;
        }
        ++row;
    }
    // This field is for show only: it is read-only and has no row in PlacesOf, so ReadFields
    // doesn't collect it.
    if (kind == CTypesetProgram::KIND_FORMATTER) {
        auto* arguments = new QLineEdit(FromAnsi(IndexArguments()), this);
        arguments->setObjectName(QString::number(INDEX_ARGUMENTS_ID));
        arguments->setReadOnly(true);
        grid->addWidget(new QLabel(ResText(STRING_TYPESET_INDEX_ARGUMENTS_LABEL), this), row, 0);
        grid->addWidget(arguments, row, 1);
        m_edits[INDEX_ARGUMENTS_ID] = arguments;
    }
    auto* restore = new QPushButton(ResText(STRING_TYPESET_RESTORE), this);
    restore->setObjectName(QString::number(RESTORE_ID));
    restore->setAutoDefault(false);
    restore->setEnabled(!m_defaultText.IsEmpty());
    connect(restore, &QPushButton::clicked, this, [this] { Restore(); });
    m_buttons[RESTORE_ID] = restore;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // The reset role makes the button neither accept nor reject, so the dialog stays open after a
    // restore.
    buttons->addButton(restore, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Filling comes last because it expects an edit in m_edits for every row of the table.
    FillControls();
}

QLineEdit* CTypesetChoicesDlg::GetEdit(int controlId) const {
    const auto found = m_edits.find(controlId);
    return found == m_edits.end() ? nullptr : found->second;
}

QPushButton* CTypesetChoicesDlg::GetButton(int controlId) const {
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

int CTypesetChoicesDlg::DoModal() {
    return RunModal(*this);
}

void CTypesetChoicesDlg::FillControls() {
    m_filling = true;
    for (const ControlPlace& place : PlacesOf(m_list.GetKind())) {
        CCharString item;
        // Without a current entry the controls are filled with empty text.
        if (m_edited)
            m_edited->GetSubItem(item, place.field, place.item);
        m_edits[place.control]->setText(FromAnsi(item));
    }
    m_filling = false;
}

CCharString CTypesetChoicesDlg::ControlText(int controlId) const {
    const QLineEdit* edit = GetEdit(controlId);
    return edit ? ToAnsi(edit->text()) : CCharString();
}

std::vector<CCharString> CTypesetChoicesDlg::ReadFields() const {
    // A temporary entry of the same kind supplies the field and item counts and joins the items
    // into field texts; it is dropped afterwards.
    std::unique_ptr<CTypesetProgram> shape = CTypesetProgram::Create(*g_Settings, m_list.GetKind(), 0);
    std::vector<CCharString> fields;
    for (int field = 0; field < shape->GetFieldCount(); ++field) {
        // Items start empty, so an item that no control shows is passed on as empty text.
        std::vector<CCharString> items(static_cast<size_t>(shape->GetSubItemCount(field)));
        for (const ControlPlace& place : PlacesOf(m_list.GetKind()))
            if (place.field == field)
                items[static_cast<size_t>(place.item)] = ControlText(place.control);
        fields.push_back(shape->SetFieldFromItems(field, items));
    }
    return fields;
}

void CTypesetChoicesDlg::Restore() {
    if (m_defaultText.IsEmpty() || !m_edited)
        return;
    // The entry of the list changes at once, whatever ends the dialog.
    m_edited->ParseEntry(m_defaultText, false);
    FillControls();
    // FillControls suppresses the change flag, so it is set by hand; otherwise OK would skip the
    // checks in accept.
    m_changed = true;
}

// Tries ever weaker sources until one gives a folder: the text in the control, for the second path
// the program's folder, then the stored value, and last the application's program folder.
CCharString CTypesetChoicesDlg::BrowseStartFolder(int buttonId) const {
    const bool program = buttonId == BROWSE_PROGRAM_ID;
    const bool formatter = m_list.GetKind() == CTypesetProgram::KIND_FORMATTER;
    // Only a formatter's second path may name a folder itself; in the other cases the folder
    // around the named file is used.
    CCharString folder = ExistingFolderOf(program ? ProgramFile(ControlText(PROGRAM_ID)) : ControlText(SECOND_PATH_ID),
                                          !program && formatter);
    if (folder.IsEmpty() && !program)
        folder = ExistingFolderOf(ProgramFile(ControlText(PROGRAM_ID)), false);
    if (folder.IsEmpty() && m_edited) {
        // These numbers repeat the fields that PlacesOf gives to the program and second path
        // controls, 2 and 5 for a formatter and 1 and 3 otherwise, so they must change together
        // with the tables.
        const int field = program ? (formatter ? 2 : 1) : (formatter ? 5 : 3);
        const CCharString stored = m_edited->GetValue(field);
        if (!stored.IsEmpty() && IsFolder(CPathName::FromNative(stored)))
            folder = stored;
    }
    if (folder.IsEmpty() && g_App)
        folder = g_App->GetFolder(CAppServices::FOLDER_PROGRAM);
    return folder;
}

void CTypesetChoicesDlg::Browse(int buttonId) {
    const CCharString first =
        ResString(buttonId == BROWSE_PROGRAM_ID ? STRING_TYPESET_PROGRAM_FILTER : STRING_TYPESET_SECOND_PATH_FILTER);
    const CCharString filter = first + "|" + ResString(STRING_TYPESET_ALL_FILES_FILTER) + "||";
    // The default extension is the first filter's pattern without its wildcard.
    CCharString extension = first.Find('|') < 0 ? CCharString() : first.Mid(first.Find('|') + 1);
    // From "Programs|*.exe" the part after the bar is "*.exe", which loses "*" and "." and leaves
    // "exe". A pattern of "*.*" is stripped to nothing, so there is no default extension.
    while (!extension.IsEmpty() && (extension[0] == '*' || extension[0] == '.'))
        extension = extension.Mid(1);
    CAppFileDlg dialog(true, extension, BrowseStartFolder(buttonId), filter, g_MessageService.get(), this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const int control = buttonId == BROWSE_PROGRAM_ID ? PROGRAM_ID : SECOND_PATH_ID;
    m_edits[control]->setText(FromAnsi(dialog.GetPathName()));
    // Picking the path already shown fires no textChanged, so the choice is marked as a change
    // here.
    m_changed = true;
}

void CTypesetChoicesDlg::accept() {
    // With nothing changed or no entry to edit, OK closes without touching the list or asking
    // anything.
    if (!m_changed || !m_edited) {
        QDialog::accept();
        return;
    }
    const std::vector<CCharString> fields = ReadFields();
    // Field 0 is the title in all three tables.
    const CCharString title = fields[0];
    const CCharString oldTitle = m_edited->GetValue(0);
    CTypesetProgram* target = m_edited;
    if (!(title == oldTitle)) {
        CTypesetProgram* named = nullptr;
        // Looks for a different entry that already has the new title; the edited entry is left
        // out, and titles must match exactly.
        for (const auto& entry : m_list.GetEntries())
            if (entry.get() != m_edited && entry->GetValue(0) == title)
                named = entry.get();
        if (named) {
            // Anything but Yes returns to the open dialog. Yes directs the values to the entry
            // that has the title, and the edited entry isn't written below.
            if (ShowMessageFor(this, MSG_YESNO, MSG_TYPESET_REPLACE_ENTRY, title.GetString(), oldTitle.GetString()) !=
                ANSWER_YES)
                return;
            target = named;
        } else if (ShowMessageFor(this, MSG_YESNO, MSG_TYPESET_ADD_ENTRY, title.GetString(), oldTitle.GetString()) ==
                   ANSWER_YES) {
            // Yes adds a new entry and leaves the old one under its old title. Any other answer
            // keeps `target` on the edited entry, which is thereby renamed.
            target = m_list.Add(fields);
        }
        m_list.SetCurrent(target);
    } else {
        // The same values as another entry: the user says whether to keep them.
        std::unique_ptr<CTypesetProgram> edited = CTypesetProgram::Create(*g_Settings, m_list.GetKind(), 0);
        // The fields are parsed into a temporary entry so that two entries can be compared before
        // the list is changed.
        edited->ParseFields(fields, false);
        for (const auto& entry : m_list.GetEntries())
            if (entry.get() != m_edited && edited->SameValuesAs(*entry)) {
                // Anything but Yes clears `target`, so the dialog still closes but these values
                // are not written. Only the first matching entry is asked about.
                if (ShowMessageFor(this, MSG_YESNO, MSG_TYPESET_SAME_VALUES, title.GetString(),
                                   entry->GetValue(0).GetString()) != ANSWER_YES)
                    target = nullptr;
                break;
            }
    }
    // The one place where the collected values are written into an existing entry, whichever
    // branch chose it.
    if (target)
        target->ParseFields(fields, false);
    QDialog::accept();
}
