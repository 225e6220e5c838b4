/*
 * Shows a shell index as two linked lists: a change of kind refills the list of shells, and a
 * current shell enables OK. A list row is a position in the index, so both lists must keep the
 * index's order. Choose() builds the index, runs the dialog and returns the path that accept()
 * looked up and remembered in the settings.
 */
#include "dialogs/file/shell_chooser_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <iterator>
#include <utility>

// The folder must be the one the index was built from, because the remembered shell is found again
// by its path relative to that folder.
CShellChooserDlg::CShellChooserDlg(const CCharString& folder, CShellIndex index, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_folder(folder), m_index(std::move(index)),
      m_kinds(&GetControl<QListWidget>(CONTROL_KIND_LIST)), m_shells(&GetControl<QListWidget>(CONTROL_SHELL_LIST)) {
    for (const auto& kind : m_index)
        m_kinds->addItem(FileNameString(kind.first));
    QObject::connect(m_kinds, &QListWidget::currentRowChanged, this,
                     [this](int kind) { ListShellsOfKind(*m_shells, m_index, kind); });
    // Row -1 means that no shell is current, and OK is then disabled.
    QObject::connect(m_shells, &QListWidget::currentRowChanged, this,
                     [this](int shell) { GetOkButton().setEnabled(shell >= 0); });
    QObject::connect(m_shells, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    // The last shell, where it is still there; else the first kind with its first shell.
    CCharString last;
    if (g_Settings)
        g_Settings->GetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, last, SETTINGS_LEVEL_USER_MACHINE);
    // Both rows stay 0 when nothing was remembered or the remembered shell is gone.
    int kindRow = 0, shellRow = 0;
    for (auto kind = m_index.begin(); kind != m_index.end(); ++kind)
        for (size_t shell = 0; shell < kind->second.size(); ++shell)
            if (!last.IsEmpty() && ShellRelativeName(m_folder, kind->second[shell]) == last) {
                kindRow = static_cast<int>(std::distance(m_index.begin(), kind));
                shellRow = static_cast<int>(shell);
            }
    // Shown here as well: the list may have made the row current already, without a signal.
    m_kinds->setCurrentRow(kindRow);
    ListShellsOfKind(*m_shells, m_index, kindRow);
    // Must follow the listing, which makes row 0 current.
    m_shells->setCurrentRow(shellRow);
    GetOkButton().setEnabled(m_shells->currentRow() >= 0);
}

void ListShellsOfKind(QListWidget& list, const CShellIndex& index, int kind) {
    list.clear();
    // The range check also covers row -1, no current kind; the list is then left empty.
    if (kind < 0 || kind >= static_cast<int>(index.size()))
        return;
    // The map has no access by position, so the iterator is stepped forward from the start: row 2
    // is the third kind in name order.
    for (const CPathName& shell : std::next(index.begin(), kind)->second)
        list.addItem(FileNameString(shell.GetFileName(true).GetText()));
    list.setCurrentRow(0);
}

void CShellChooserDlg::accept() {
    const int kind = m_kinds->currentRow();
    const int shell = m_shells->currentRow();
    // Without a valid kind and shell the dialog stays open and stores nothing. A double click
    // comes here directly and not through the OK button.
    if (kind < 0 || kind >= static_cast<int>(m_index.size()))
        return;
    const std::vector<CPathName>& shells = std::next(m_index.begin(), kind)->second;
    if (shell < 0 || shell >= static_cast<int>(shells.size()))
        return;
    // Taken from the index and not from the list's text, which holds only the file name.
    m_chosen = shells[static_cast<size_t>(shell)];
    if (g_Settings)
        g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, ShellRelativeName(m_folder, m_chosen),
                              SETTINGS_LEVEL_USER);
    CDescribedDlg::accept();
}

bool CShellChooserDlg::Choose(CPathName& shell) {
    if (!g_App)
        return false;
    const CCharString folder = g_App->GetShellsFolder();
    CShellIndex index = BuildShellIndex(folder, ResString(STRING_SHELLS_TOP_KIND));
    // Checked before the dialog is made, so the dialog opens with at least one kind, and each kind
    // has at least one shell.
    if (index.empty()) {
        ShowMessage(MSG_WARNING, MSG_NO_SHELL_FILES, ".shl", folder.GetString());
        return false;
    }
    QWidget* owner = QApplication::activeWindow();
    CShellChooserDlg dialog(folder, std::move(index), owner);
    if (!RunChooser(dialog, owner))
        return false;
    shell = dialog.GetShell();
    return true;
}
