/*
 * Shows the program's file settings on a page and writes them back on OK. OnInitDialog builds the
 * controls and fills them from the stored settings. After that a change lives only in the
 * controls, in m_rows and in m_typeNames, and OnOK is where it reaches the settings. The folder
 * list and m_rows run in parallel, so a list row is also the index of its record; ChangeFolder
 * hands the folder picked to SetFolder, which updates both. OnKillActive checks the numbers that
 * OnOK later reads.
 */
#include "dialogs/properties/files_page.h"

#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/file_type_list.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/file_dialogs/file_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Minutes offered when auto-save is off.
constexpr int kDefaultMinutes = 20;
// The name of the fragments' folder, the folder Insert Fragment looks in.
constexpr unsigned kFragmentsFolderName = 4104;
// The lines of the folder list, in the order shown: the string that names the folder, then the
// section and key that hold it. OnInitDialog copies each entry into m_rows, and OnOK takes the
// section and key from there.
constexpr struct {
    unsigned name;
    int section;
    int key;
} kFolderSettings[] = {
    {kFragmentsFolderName, SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER},
    {STRING_FOLDER_ENGINE_LIBRARY, SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER},
    {STRING_FOLDER_ENGINE, SECTION_MAPLE, KEY_MAPLE_KERNEL_FOLDER},
    {STRING_FOLDER_SHELLS, SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER},
    {STRING_FOLDER_STYLES, SECTION_STYLES, KEY_STYLES_STYLE_FOLDER},
    {STRING_FOLDER_HELP, SECTION_HELP_FILES, KEY_HELP_FILES_HELP_FOLDER},
    {STRING_FOLDER_HELP_INDEX, SECTION_HELP_FILES, KEY_HELP_FILES_INDEX_FOLDER},
    {STRING_FOLDER_TEMPORARY, SECTION_FILES, KEY_FILES_TEMP_FOLDER},
};

// The tab parts the name from the folder. OnInitDialog and SetFolder both build their text here,
// so a changed line keeps the form of the others.
QString LineOf(unsigned name, const CCharString& folder) {
    return ResText(name) + QLatin1Char('\t') + FromAnsi(folder);
}

// The settings of the type Open and Save start with.
constexpr int kTypeKeys[2] = {KEY_DOCUMENT_FILES_OPEN_TYPE, KEY_DOCUMENT_FILES_SAVE_TYPE};

// Lists the types by name and selects the one the setting names (the first when none is).
void FillTypes(QComboBox& combo, const CFileTypeList& types, int key) {
    const CCharString chosen = ReadSettingText(SECTION_DOCUMENT_FILES, key);
    int cursor = types.First() ? types.First()->GetId() : -1;
    while (const CFileTypeEntry* entry = types.NextEntry(cursor)) {
        CCharString name;
        entry->GetField(1, name);
        combo.addItem(FromAnsi(name));
        // Qt makes the first item added to a combo current by itself, so index 0 may only mean
        // that nothing has matched yet. A later match then moves the selection, and once it is
        // above 0 it stays: with matches at 2 and 4, entry 2 is kept. Case is ignored in the
        // comparison.
        if (name.CompareNoCase(chosen.GetString()) == 0 && combo.currentIndex() <= 0)
            combo.setCurrentIndex(combo.count() - 1);
    }
    if (combo.currentIndex() < 0 && combo.count() > 0)
        combo.setCurrentIndex(0);
}

} // namespace

CFilesPage::CFilesPage() : CZJPropertyPage(6386, STRING_FILES_PAGE) {}

void CFilesPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    const unsigned boxTexts[4] = {STRING_AUTO_SAVE, STRING_BACKUP_COPY, STRING_REMOTE_DRIVES, STRING_REMOVABLE_DRIVES};
    // Box n gets the id AUTO_SAVE_ID + n, so the texts must stand in the order of the ids 6100 to
    // 6103. The code below and OnOK also pick the boxes by this index.
    for (int n = 0; n < 4; ++n)
        m_boxes[n] = MakePageCheck(this, boxTexts[n], AUTO_SAVE_ID + n);
    const unsigned labelTexts[3] = {STRING_AUTO_SAVE_MINUTES, STRING_RECENT_COUNT, STRING_READ_ONLY_COUNT};
    // Fields and labels share an index: 0 minutes, 1 recent files, 2 read-only documents.
    // OnKillActive relies on it to pass the label that belongs to a failing field.
    for (int n = 0; n < 3; ++n) {
        m_fields[n] = MakePageSpin(this, MINUTES_ID + n);
        m_labels[n] = MakePageLabel(this, labelTexts[n], MINUTES_LABEL_ID + n);
    }
    for (int n = 0; n < 3; ++n)
        m_labels[n]->setBuddy(m_fields[n]);
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QString::number(FOLDERS_ID));
    QPushButton* change = MakePageButton(this, STRING_CHANGE_FOLDER, CHANGE_FOLDER_ID);
    layout->addWidget(m_boxes[0], 0, 0);
    layout->addLayout(SpinCell(m_fields[0]), 0, 1);
    layout->addWidget(m_labels[0], 0, 2);
    for (int n = 1; n < 4; ++n)
        layout->addWidget(m_boxes[n], n, 0, 1, 3);
    for (int n = 1; n < 3; ++n) {
        layout->addWidget(m_labels[n], 3 + n, 0);
        layout->addLayout(SpinCell(m_fields[n]), 3 + n, 1);
    }
    QLabel* folders = MakePageLabel(this, STRING_FOLDERS);
    folders->setBuddy(m_folders);
    layout->addWidget(folders, 6, 0);
    layout->addWidget(m_folders, 7, 0, 1, 3);
    layout->addWidget(change, 8, 2);
    const unsigned typeTexts[2] = {STRING_OPEN_TYPE, STRING_SAVE_TYPE};
    for (int n = 0; n < 2; ++n) {
        m_types[n] = new QComboBox(this);
        m_types[n]->setObjectName(QString::number(OPEN_TYPE_ID + n));
        QLabel* label = MakePageLabel(this, typeTexts[n]);
        label->setBuddy(m_types[n]);
        layout->addWidget(label, 9 + n, 0);
        layout->addWidget(m_types[n], 9 + n, 1, 1, 2);
        // Without an application object there are no type lists to read, and the combos stay
        // empty.
        if (g_App)
            FillTypes(*m_types[n], n == 0 ? g_App->GetOpenTypes() : g_App->GetSaveTypes(), kTypeKeys[n]);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the
        // selection made by FillTypes is not recorded as a choice.
        connect(m_types[n], &QComboBox::activated, this, [this, n] { OnTypeChosen(n); });
    }

    // One setting holds both the box and the number: 0 minutes means auto-save is off.
    const int minutes = ReadSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, 0);
    m_boxes[0]->setChecked(minutes != 0);
    // The field cannot show the stored 0, since its range starts at 1. With 0 stored it shows 20
    // and is disabled; with 15 stored it shows 15 and is enabled.
    m_fields[0]->SetValues(1, 100, minutes != 0 ? minutes : kDefaultMinutes, false, 0, UNIT_TWIPS);
    m_fields[0]->setMaxLength(3);
    m_fields[0]->setEnabled(minutes != 0);
    m_boxes[1]->setChecked(ReadSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_BACKUP_COPY, 1) != 0);
    m_boxes[2]->setChecked(ReadSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_REMOTE_DRIVES, 0) != 0);
    m_boxes[3]->setChecked(ReadSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_REMOVABLE_DRIVES, 0) != 0);
    m_fields[1]->SetValues(0, 9, ReadSettingInt(SECTION_RECENT_FILE_LIST, KEY_RECENT_FILE_LIST_COUNT, 6), false, 0,
                           UNIT_TWIPS);
    m_fields[1]->setMaxLength(1);
    m_fields[2]->SetValues(1, 99, ReadSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_READ_ONLY_LIMIT, 10), false, 0,
                           UNIT_TWIPS);
    m_fields[2]->setMaxLength(2);
    // The record and the list item are added in the same pass, which is what makes the list row a
    // valid index into m_rows.
    for (const auto& setting : kFolderSettings) {
        m_rows.push_back({setting.name, setting.section, setting.key, ReadSettingText(setting.section, setting.key)});
        m_folders->addItem(LineOf(setting.name, m_rows.back().folder));
    }
    m_folders->setCurrentRow(0);
    m_folders->setFocus();
    connect(m_boxes[0], &QCheckBox::clicked, this, [this] { OnAutoSaveClicked(); });
    connect(change, &QPushButton::clicked, this, [this] { ChangeFolder(); });
    connect(m_folders, &QListWidget::itemDoubleClicked, this, [this] { ChangeFolder(); });
}

// The number stays in the disabled field, so ticking the box again brings it back.
void CFilesPage::OnAutoSaveClicked() {
    m_fields[0]->setEnabled(m_boxes[0]->isChecked());
}

void CFilesPage::ChangeFolder() {
    const int row = m_folders->currentRow();
    // Qt gives -1 as the current row when no line is current. The upper bound protects the access
    // to m_rows below.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        ShowMessageFor(this, MSG_WARNING, MSG_FOLDER_LINE_UNREADABLE);
        return;
    }
    // The dialog gets a copy, so the record stays as it was when the result is 0.
    CCharString folder = m_rows[static_cast<size_t>(row)].folder;
    if (OpenFolderDialog(folder, true, ResString(STRING_CHOOSE_FOLDER), this) != 0)
        SetFolder(row, folder);
}

// A row outside the list is ignored without a message. The record counts as changed even when the
// folder equals the old one, so OnOK writes it again.
void CFilesPage::SetFolder(int row, const CCharString& folder) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    FolderRow& entry = m_rows[static_cast<size_t>(row)];
    entry.folder = folder;
    entry.changed = true;
    m_folders->item(row)->setText(LineOf(entry.name, folder));
    m_folders->setCurrentRow(row);
    m_folders->setFocus();
}

void CFilesPage::OnTypeChosen(int combo) {
    const QString text = m_types[combo]->currentText();
    // An entry such as "Text (*.txt)" gives "Text". Without a "(" indexOf returns -1, and left(-1)
    // returns the whole text, so a plain name is kept entire.
    m_typeNames[combo] = ToAnsi(text.left(text.indexOf(QLatin1Char('('))).trimmed());
}

bool CFilesPage::OnKillActive() {
    // With auto-save off the check starts at field 1, because the minutes are then disabled and
    // OnOK stores 0 whatever they say. The first field that fails is reported and ends the check.
    for (int n = m_boxes[0]->isChecked() ? 0 : 1; n < 3; ++n) {
        if (!m_fields[n]->Validate()) {
            m_fields[n]->ReportInvalid(this, m_labels[n]);
            return false;
        }
    }
    return true;
}

void CFilesPage::OnOK() {
    int32_t value = 0;
    // A ticked box with 15 gives 15. A cleared box gives 0, and so does a number that cannot be
    // read.
    const int minutes = m_boxes[0]->isChecked() && m_fields[0]->GetValue(value) ? value : 0;
    // The running program takes the new interval at once; the setting is written even when there
    // is no main frame.
    if (g_App && g_App->GetMainFrame())
        g_App->GetMainFrame()->SetAutoSaveInterval(minutes);
    WriteSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, minutes);
    // A number that cannot be read leaves its stored setting untouched.
    if (m_fields[1]->GetValue(value))
        WriteSettingInt(SECTION_RECENT_FILE_LIST, KEY_RECENT_FILE_LIST_COUNT, value);
    if (m_fields[2]->GetValue(value))
        WriteSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_READ_ONLY_LIMIT, value);
    // The backup choice goes to the running application as well as into the settings.
    if (g_App)
        g_App->SetSaveOption(m_boxes[1]->isChecked());
    WriteSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_BACKUP_COPY, m_boxes[1]->isChecked() ? 1 : 0);
    WriteSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_REMOTE_DRIVES, m_boxes[2]->isChecked() ? 1 : 0);
    WriteSettingInt(SECTION_PROGRAMS, KEY_PROGRAMS_REMOVABLE_DRIVES, m_boxes[3]->isChecked() ? 1 : 0);
    // Folders the user did not touch are not written.
    for (const FolderRow& row : m_rows)
        if (row.changed)
            WriteSettingText(row.section, row.key, row.folder);
    for (int n = 0; n < 2; ++n) {
        if (!m_typeNames[n].IsEmpty())
            WriteSettingText(SECTION_DOCUMENT_FILES, kTypeKeys[n], m_typeNames[n]);
    }
}
