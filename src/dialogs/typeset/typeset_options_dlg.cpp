/*
 * Builds the typesetting options sheet from one page class used for three kinds of program and a
 * general page for the BibTeX folders and the keep-aux flag. A choices page shows the entries of
 * its list in an editable combo whose rows hold pointers to them, and its handlers keep the
 * selected row, the list's current entry and the number to be stored in step. OnInitDialog has to
 * run first, because it creates the list and the controls that the handlers use. Edits stay in
 * memory until OnOK writes them to the settings.
 */
#include "dialogs/typeset/typeset_options_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/typeset/typeset_choices_dlg.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/typeset_processes/typeset_process.h"
#include "typeset/typeset_program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// What differs between the choices pages: the template and caption handed to the base page, and
// the word for the kind of program used in the missing-program message.
struct ChoicesPageLook {
    int templateId;
    unsigned caption;
    unsigned kindText;
};

// Any kind other than print driver or previewer gets the formatter page, so a new kind needs its
// own case here.
ChoicesPageLook LookOf(int kind) {
    switch (kind) {
    case CTypesetProgram::KIND_PRINT_DRIVER:
        return {6466, STRING_TYPESET_PRINT_DRIVERS_PAGE, STRING_TYPESET_KIND_PRINT_DRIVER};
    case CTypesetProgram::KIND_PREVIEWER:
        return {6467, STRING_TYPESET_PREVIEWERS_PAGE, STRING_TYPESET_KIND_PREVIEWER};
    default:
        return {6465, STRING_TYPESET_FORMATTERS_PAGE, STRING_TYPESET_KIND_FORMATTER};
    }
}

// The first line a TeX Live query prints; empty when it cannot run or prints nothing.
CCharString AskKpsewhich(const QStringList& arguments) {
    // The program is resolved first, so a system without TeX Live costs no process start.
    const QString program = ResolveTypesetProgram(CCharString("kpsewhich"));
    if (program.isEmpty())
        return CCharString();
    QProcess process;
    // With the null device as input, a query that tries to read gets end of file at once instead
    // of waiting for the user.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The wait blocks the dialog for at most five seconds. It also returns false when the process
    // never started, so one test covers a failed start, a timeout, a crash and a nonzero exit
    // code. A process still running then is killed when the QProcess object goes out of scope.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return CCharString();
    const QString line = QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    return FileNameText(line.trimmed());
}

// The control id becomes the object name, by which the button can be found. Auto-default is
// switched off so that Enter in a text field does not press one of these buttons.
QPushButton* MakeButton(QWidget* parent, unsigned textId, int controlId) {
    auto* button = new QPushButton(ResText(textId), parent);
    button->setObjectName(QString::number(controlId));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CTypesetChoicesPage::CTypesetChoicesPage(int kind)
    : CZJPropertyPage(LookOf(kind).templateId, LookOf(kind).caption), m_kind(kind),
      m_selectedNumber(ReadProgramSelection(*g_Settings, kind)) {}

CTypesetChoicesPage::~CTypesetChoicesPage() = default;

// Creates the list before the controls and connects the signals before filling the combo, which is
// why FillList has to block signals while it adds rows.
void CTypesetChoicesPage::OnInitDialog() {
    // A stored 0 stands for no selection and is taken as entry number 1, as a run does.
    if (m_selectedNumber == 0)
        m_selectedNumber = 1;
    m_list = std::make_unique<CTypesetProgramList>(*g_Settings, m_kind);
    m_list->Load();
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(COMBO_ID));
    m_combo->setEditable(true);
    // Typed text must never become a row of its own, since each row has to carry a pointer to an
    // entry of the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(260);
    auto* label = new QLabel(ResText(STRING_TYPESET_PROGRAM_LABEL), this);
    label->setBuddy(m_combo);
    auto* edit = MakeButton(this, STRING_TYPESET_EDIT, EDIT_ID);
    m_delete = MakeButton(this, STRING_TYPESET_DELETE, DELETE_ID);
    auto* row = new QHBoxLayout;
    row->addWidget(m_combo, 1);
    row->addWidget(edit);
    row->addWidget(m_delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch(1);
    // The activated signal comes only from a choice by the user, while editTextChanged also
    // follows changes made by code, so the methods below block signals around their own updates.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { OnSelectionChanged(index); });
    connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& text) { OnTextChanged(text); });
    connect(edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    FillList();
}

// The pointer stored in the row belongs to the list, so it is valid only while the list keeps that
// entry. An index of -1 or one past the last row gives null, which callers treat as no selection.
CTypesetProgram* CTypesetChoicesPage::EntryOf(int index) const {
    if (index < 0 || index >= m_combo->count())
        return nullptr;
    return reinterpret_cast<CTypesetProgram*>(m_combo->itemData(index).value<quintptr>());
}

// Moves the row only. Callers set the list's current entry and m_selectedNumber themselves.
// Signals are blocked because setCurrentIndex rewrites the edit text and would otherwise run
// OnTextChanged in the middle of the update.
void CTypesetChoicesPage::Select(int index) {
    m_selected = index;
    if (index >= 0 && m_combo->currentIndex() != index) {
        const QSignalBlocker quiet(m_combo);
        m_combo->setCurrentIndex(index);
    }
}

// Expects an empty combo, because the row count before each insertion is taken as the new entry's
// row. With entries numbered 1, 2 and 4 and a stored number 4, remembered becomes 2; with a stored
// number 3 it stays -1, so row 0 is shown and m_selectedNumber becomes 1.
void CTypesetChoicesPage::FillList() {
    int remembered = -1;
    for (const auto& entry : m_list->GetEntries()) {
        if (entry->GetNumber() == m_selectedNumber)
            remembered = m_combo->count();
        // Adding the first row to an empty combo makes it current and changes the text, which must
        // not count as an edit by the user.
        const QSignalBlocker quiet(m_combo);
        m_combo->addItem(FromAnsi(entry->GetValue(0)), QVariant::fromValue(reinterpret_cast<quintptr>(entry.get())));
    }
    if (m_combo->count() == 0) {
        Select(-1);
    } else {
        Select(remembered >= 0 ? remembered : 0);
        m_list->SetCurrent(EntryOf(m_selected));
        // The selection stored is the program shown, also when the stored one is gone.
        m_selectedNumber = m_list->GetCurrent()->GetNumber();
    }
    m_delete->setEnabled(m_selected >= 0);
}

void CTypesetChoicesPage::OnSelectionChanged(int index) {
    Select(index);
    CTypesetProgram* entry = EntryOf(index);
    m_list->SetCurrent(entry);
    if (entry)
        m_selectedNumber = entry->GetNumber();
    m_delete->setEnabled(entry != nullptr);
    m_changed = true;
}

// Follows the typed text: an exact title selects its entry, and any other text leaves none
// selected.
void CTypesetChoicesPage::OnTextChanged(const QString& text) {
    const int count = m_combo->count();
    int found = -1;
    // The search starts after the selected row and wraps round to end on it. With three rows and
    // row 1 selected it visits 2, 0 and 1; with none selected it visits 0, 1 and 2. An empty combo
    // skips the loop, which also avoids a modulo by zero.
    for (int step = 1; step <= count && found < 0; ++step) {
        const int index = ((m_selected < 0 ? -1 : m_selected) + step) % count;
        if (m_combo->itemText(index) == text)
            found = index;
    }
    if (found == m_selected)
        return;
    if (found < 0) {
        // The typed text stays; no program is selected.
        m_selected = -1;
        // Without a current entry, OnKillActive has no program to check. m_selectedNumber is left
        // alone, so saving in this state still stores the entry selected last.
        m_list->SetCurrent(nullptr);
        m_delete->setEnabled(false);
        m_changed = true;
        return;
    }
    // Selecting the row can rewrite the edit text and move the cursor to its end. Putting it back
    // lets the user go on typing in the middle of a title.
    const int cursor = m_combo->lineEdit()->cursorPosition();
    OnSelectionChanged(found);
    m_combo->lineEdit()->setCursorPosition(cursor);
}

void CTypesetChoicesPage::EditSelected() {
    CTypesetProgram* selected = EntryOf(m_selected);
    if (!selected)
        return;
    m_list->SetCurrent(selected);
    // Copied before the dialog runs, because OK may write a new title into this same entry.
    const CCharString oldTitle = selected->GetValue(0);
    CTypesetChoicesDlg dialog(*m_list, this);
    const int result = dialog.DoModal();
    m_changed = m_changed || dialog.IsChanged();
    if (result != QDialog::Accepted)
        return;
    CTypesetProgram* current = m_list->GetCurrent();
    // From here the combo is changed to match the list, so neither the new text nor the refill may
    // reach OnTextChanged.
    const QSignalBlocker quiet(m_combo);
    m_combo->setUpdatesEnabled(false);
    // The dialog may have kept the same entry or made another one current. The same entry needs
    // only its row text renewed, and only if the title changed; another one may be new to the
    // list, so all rows are built again.
    if (current == selected) {
        if (!(current->GetValue(0) == oldTitle)) {
            m_combo->setItemText(m_selected, FromAnsi(current->GetValue(0)));
            m_combo->setEditText(FromAnsi(current->GetValue(0)));
        }
    } else if (current) {
        m_combo->clear();
        // Set before FillList, which uses this number to find the row to select.
        m_selectedNumber = current->GetNumber();
        FillList();
    }
    m_combo->setUpdatesEnabled(true);
    if (current)
        m_selectedNumber = current->GetNumber();
}

void CTypesetChoicesPage::DeleteSelected() {
    CTypesetProgram* entry = EntryOf(m_selected);
    if (!entry)
        return;
    {
        const QSignalBlocker quiet(m_combo);
        // The row goes before the entry, so that the combo never holds a pointer to an entry the
        // list has already removed.
        m_combo->removeItem(m_selected);
    }
    m_list->Remove(entry);
    const int count = m_combo->count();
    if (count == 0) {
        Select(-1);
        const QSignalBlocker quiet(m_combo);
        m_combo->setEditText(QString());
        m_list->SetCurrent(nullptr);
        m_selectedNumber = 0;
    } else {
        // The entry that moves up into the freed row is selected, or the new last one when the
        // last was deleted: removing row 2 of three leaves two rows, and min(2, 1) gives 1.
        const int index = std::min(m_selected, count - 1);
        m_selected = -1;
        Select(index);
        {
            const QSignalBlocker quiet(m_combo);
            // Select leaves the combo alone when it already stands on the row, so the text is set
            // here in either case.
            m_combo->setEditText(m_combo->itemText(index));
        }
        m_list->SetCurrent(EntryOf(index));
        m_selectedNumber = m_list->GetCurrent()->GetNumber();
    }
    m_changed = true;
}

// Returns whether the page may be left. A current program that cannot be resolved raises a
// warning, and only the answer Yes lets the user go on with it. The list is null until
// OnInitDialog has run, and then there is nothing to check.
bool CTypesetChoicesPage::OnKillActive() {
    const CTypesetProgram* current = m_list ? m_list->GetCurrent() : nullptr;
    if (!current)
        return true;
    const CCharString program = current->GetProgramPath();
    if (!ResolveTypesetProgram(program).isEmpty())
        return true;
    return ShowMessageFor(this, MSG_YESNO_WARN, MSG_TYPESET_PROGRAM_MISSING,
                          ResString(LookOf(m_kind).kindText).GetString(), program.GetString()) == ANSWER_YES;
}

void CTypesetChoicesPage::OnOK() {
    if (m_changed)
        SaveList();
}

void CTypesetChoicesPage::SaveList() {
    // The entry is found by its number before Save and asked for its number again afterwards, so
    // the selection stored matches the numbering that the saved list has.
    const CTypesetProgram* selected = m_list->Find(m_selectedNumber);
    m_list->Save();
    // An empty list selects nothing: 0, which a run reads as the first entry.
    m_selectedNumber = selected ? selected->GetNumber() : 0;
    StoreProgramSelection(*g_Settings, m_kind, m_selectedNumber);
    m_changed = false;
}

CTypesetOptionsGenPage::CTypesetOptionsGenPage() : CZJPropertyPage(6464, STRING_TYPESET_GENERAL_PAGE) {}

void CTypesetOptionsGenPage::OnInitDialog() {
    if (g_Settings) {
        // A value that cannot be read falls back to off or to an empty folder, and two empty
        // folders lead to the queries below.
        if (!g_Settings->GetInt(SECTION_FORMATTERS, KEY_FORMATTERS_KEEP_AUX, m_keepAux, SETTINGS_LEVEL_USER_MACHINE))
            m_keepAux = 0;
        if (!g_Settings->GetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER, m_databaseFolder,
                                   SETTINGS_LEVEL_USER_MACHINE))
            m_databaseFolder.Empty();
        if (!g_Settings->GetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER, m_styleFolder,
                                   SETTINGS_LEVEL_USER_MACHINE))
            m_styleFolder.Empty();
    }
    // Until the user chose folders, they are TeX Live's own: where its styles lie and the user's database folder.
    if (m_databaseFolder.IsEmpty() && m_styleFolder.IsEmpty()) {
        // The style folder is the one that holds plain.bst, so an answer of
        // /tex/bst/base/plain.bst gives /tex/bst/base. A query without an answer leaves its folder
        // empty.
        const CCharString plainStyle = AskKpsewhich({QStringLiteral("plain.bst")});
        if (!plainStyle.IsEmpty())
            m_styleFolder = FileNameText(QFileInfo(FileNameString(plainStyle)).absolutePath());
        // A TEXMFHOME of /home/u/texmf gives /home/u/texmf/bibtex/bib. Both defaults are merely
        // shown at first, and OnOK stores them like typed folders, after which the queries are no
        // longer needed.
        const CCharString home = AskKpsewhich({QStringLiteral("-var-value"), QStringLiteral("TEXMFHOME")});
        if (!home.IsEmpty())
            m_databaseFolder = home + "/bibtex/bib";
    }
    m_databaseEdit = new QLineEdit(this);
    m_databaseEdit->setObjectName(QString::number(DATABASE_FOLDER_ID));
    m_styleEdit = new QLineEdit(this);
    m_styleEdit->setObjectName(QString::number(STYLE_FOLDER_ID));
    m_keepAuxBox = new QCheckBox(ResText(STRING_TYPESET_KEEP_AUX), this);
    m_keepAuxBox->setObjectName(QString::number(KEEP_AUX_ID));
    auto* grid = new QGridLayout(this);
    const struct {
        unsigned label;
        QLineEdit* edit;
        int button;
        unsigned buttonText;
    } rows[] = {
        {STRING_TYPESET_DATABASE_FOLDER_LABEL, m_databaseEdit, DATABASE_BROWSE_ID, STRING_TYPESET_BROWSE_PROGRAM},
        {STRING_TYPESET_STYLE_FOLDER_LABEL, m_styleEdit, STYLE_BROWSE_ID, STRING_TYPESET_BROWSE_SECOND}};
    int line = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(ResText(row.label), this);
        label->setBuddy(row.edit);
        auto* browse = MakeButton(this, row.buttonText, row.button);
        // Copied out of the row because the lambda outlives the local array.
        const int button = row.button;
        connect(browse, &QPushButton::clicked, this, [this, button] { BrowseFolder(button); });
        grid->addWidget(label, line++, 0, 1, 2);
        grid->addWidget(row.edit, line, 0);
        grid->addWidget(browse, line++, 1);
    }
    grid->addWidget(m_keepAuxBox, line++, 0, 1, 2);
    grid->setRowStretch(line, 1);
    ShowValues();
}

// ShowValues and TakeValues are a pair that converts between stored file name bytes and Qt text,
// so a value added to one needs its counterpart in the other.
void CTypesetOptionsGenPage::ShowValues() {
    m_databaseEdit->setText(FileNameString(m_databaseFolder));
    m_styleEdit->setText(FileNameString(m_styleFolder));
    m_keepAuxBox->setChecked(m_keepAux != 0);
}

void CTypesetOptionsGenPage::TakeValues() {
    m_databaseFolder = FileNameText(m_databaseEdit->text());
    m_styleFolder = FileNameText(m_styleEdit->text());
    m_keepAux = m_keepAuxBox->isChecked() ? 1 : 0;
}

void CTypesetOptionsGenPage::BrowseFolder(int buttonId) {
    // Typed text is taken first, so that the folder dialog gets what the edit shows and the final
    // ShowValues does not undo unsaved typing in the other field.
    TakeValues();
    const bool database = buttonId == DATABASE_BROWSE_ID;
    CCharString folder = database ? m_databaseFolder : m_styleFolder;
    const CCharString title =
        ResString(database ? STRING_TYPESET_DATABASE_FOLDER_TITLE : STRING_TYPESET_STYLE_FOLDER_TITLE);
    if (OpenFolderDialog(folder, true, title, this) != QDialog::Accepted)
        return;
    (database ? m_databaseFolder : m_styleFolder) = folder;
    ShowValues();
}

void CTypesetOptionsGenPage::OnOK() {
    TakeValues();
    // BibTeX takes the folders from the run's environment (BIBINPUTS, BSTINPUTS): it has no settings file to write.
    if (!g_Settings)
        return;
    // Values are read at SETTINGS_LEVEL_USER_MACHINE but written at SETTINGS_LEVEL_USER. Empty
    // folders are stored too, and if both are empty, the next opening of the page asks TeX Live
    // again.
    g_Settings->SetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER, m_databaseFolder,
                          SETTINGS_LEVEL_USER);
    g_Settings->SetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER, m_styleFolder, SETTINGS_LEVEL_USER);
    g_Settings->SetInt(SECTION_FORMATTERS, KEY_FORMATTERS_KEEP_AUX, m_keepAux, SETTINGS_LEVEL_USER);
}

// The pages appear in the order they are added: print drivers, previewers, formatters, then the
// general page.
CTypesetOptionsDlg::CTypesetOptionsDlg(QWidget* parent) : CZJPropertySheet(STRING_TYPESET_OPTIONS_TITLE, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_TYPESET_OPTIONS);
    for (int kind :
         {CTypesetProgram::KIND_PRINT_DRIVER, CTypesetProgram::KIND_PREVIEWER, CTypesetProgram::KIND_FORMATTER})
        AddPage(new CTypesetChoicesPage(kind));
    AddPage(new CTypesetOptionsGenPage);
}
