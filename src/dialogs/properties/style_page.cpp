/*
 * Lets the user pick a default shell by folder and file. OnInitDialog builds m_index from the
 * shells folder, preselects the stored shell and ends the sheet if there is nothing to list. List
 * rows are positions in m_index, and OnOK uses them to find the chosen path again, so the folder
 * list must keep the index's order.
 */
#include "dialogs/properties/style_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/file/shell_chooser_dlg.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <iterator>

CStylePage::CStylePage() : CZJPropertyPage(6383, STRING_STYLE_PAGE) {}

void CStylePage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QString::number(FOLDERS_ID));
    m_shells = new QListWidget(this);
    m_shells->setObjectName(QString::number(SHELLS_ID));
    QLabel* foldersLabel = MakePageLabel(this, STRING_SHELL_FOLDERS);
    QLabel* shellsLabel = MakePageLabel(this, STRING_SHELLS);
    foldersLabel->setBuddy(m_folders);
    shellsLabel->setBuddy(m_shells);
    layout->addWidget(foldersLabel, 0, 0);
    layout->addWidget(m_folders, 1, 0);
    layout->addWidget(shellsLabel, 0, 1);
    layout->addWidget(m_shells, 1, 1);

    // Without an application object the folder is empty too and leads to the same message.
    m_folder = g_App ? g_App->GetShellsFolder() : CCharString();
    if (m_folder.IsEmpty()) {
        EndSheet(MSG_NO_SHELL_FOLDER);
        return;
    }
    const CCharString topKind = ResString(STRING_SHELLS_TOP_KIND);
    m_index = BuildShellIndex(m_folder, topKind);
    if (m_index.empty()) {
        EndSheet(MSG_NO_SHELL_FILES);
        return;
    }
    // The default shell names its folder (none for the shells folder's own shells) and its file.
    const CCharString shell = ReadSettingText(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL);
    // The first slash ends the folder and the last one starts the file name: "Books/novel.shl"
    // gives the kind "Books" and the name "novel.shl". Without a slash the kind is topKind.
    const int slash = shell.Find('/');
    const CCharString kind = slash < 0 ? topKind : shell.Left(slash);
    const int nameStart = shell.ReverseFind('/') + 1;
    const CCharString name = shell.Mid(nameStart);
    // Row 0 stays chosen when the stored folder no longer exists; it is valid because m_index is
    // not empty here.
    int folderRow = 0;
    for (auto entry = m_index.begin(); entry != m_index.end(); ++entry) {
        m_folders->addItem(FileNameString(entry->first));
        if (entry->first.CompareNoCase(kind.GetString()) == 0)
            folderRow = static_cast<int>(std::distance(m_index.begin(), entry));
    }
    m_folders->setCurrentRow(folderRow);
    ListShellsOfKind(*m_shells, m_index, folderRow);
    const std::vector<CPathName>& shells = std::next(m_index.begin(), folderRow)->second;
    for (size_t row = 0; row < shells.size(); ++row) {
        // Names are compared without regard to case, like the folders above.
        if (shells[row].GetFileName(true).GetOsText().CompareNoCase(name.GetString()) == 0) {
            m_shells->setCurrentRow(static_cast<int>(row));
            break;
        }
    }
    // Connected only after the first selection, so setCurrentRow above does not trigger it; that
    // is why the shells were listed by a direct call.
    connect(m_folders, &QListWidget::currentRowChanged, this,
            [this](int row) { ListShellsOfKind(*m_shells, m_index, row); });
}

void CStylePage::EndSheet(unsigned message) {
    // Only this message takes the extension and the folder as arguments.
    if (message == MSG_NO_SHELL_FILES)
        ShowMessageFor(this, MSG_WARNING, message, ".shl", m_folder.GetString());
    else
        ShowMessageFor(this, MSG_WARNING, message);
    // If the page's window is not a property sheet, the message alone is shown.
    if (auto* sheet = dynamic_cast<CZJPropertySheet*>(window()))
        sheet->EndUnapplied();
}

void CStylePage::OnOK() {
    const int folder = m_folders->currentRow();
    const int shell = m_shells->currentRow();
    // A row of -1 means nothing is selected; the stored setting then stays. This also covers an
    // empty m_index after EndSheet, since both lists are created before the early returns.
    if (folder < 0 || folder >= static_cast<int>(m_index.size()))
        return;
    const std::vector<CPathName>& shells = std::next(m_index.begin(), folder)->second;
    if (shell < 0 || shell >= static_cast<int>(shells.size()))
        return;
    // The name is stored relative to the shells folder, the form OnInitDialog takes apart again.
    WriteSettingText(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL,
                     ShellRelativeName(m_folder, shells[static_cast<size_t>(shell)]));
}
