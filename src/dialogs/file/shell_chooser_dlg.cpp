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
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <iterator>
#include <utility>

CShellChooserDlg::CShellChooserDlg(const CCharString& folder, CShellIndex index, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_index(std::move(index)), m_kinds(new QListWidget(this)),
      m_shells(new QListWidget(this)) {
    setWindowTitle(ResText(STRING_SHELL_CHOOSER_TITLE));
    m_kinds->setObjectName(QString::number(KIND_LIST_ID));
    m_shells->setObjectName(QString::number(SHELL_LIST_ID));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    const std::pair<unsigned, QListWidget*> labelled[] = {{STRING_SHELL_FOLDERS_LABEL, m_kinds},
                                                          {STRING_SHELL_FILES_LABEL, m_shells}};
    int column = 0;
    for (const auto& [text, list] : labelled) {
        auto* label = new QLabel(ResText(text), this);
        label->setBuddy(list);
        layout->addWidget(label, 0, column);
        layout->addWidget(list, 1, column);
        ++column;
    }
    layout->addWidget(buttons, 2, 0, 1, 2);
    for (const auto& kind : m_index)
        m_kinds->addItem(FileNameString(kind.first));
    QObject::connect(m_kinds, &QListWidget::currentRowChanged, this,
                     [this](int kind) { ListShellsOfKind(*m_shells, m_index, kind); });
    QObject::connect(m_shells, &QListWidget::currentRowChanged, this,
                     [this](int shell) { m_ok->setEnabled(shell >= 0); });
    QObject::connect(m_shells, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    // The last shell, where it is still there; else the first kind with its first shell.
    CCharString last;
    if (g_Settings)
        g_Settings->GetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, last, SETTINGS_LEVEL_USER_MACHINE);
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
    m_shells->setCurrentRow(shellRow);
    m_ok->setEnabled(m_shells->currentRow() >= 0);
}

void ListShellsOfKind(QListWidget& list, const CShellIndex& index, int kind) {
    list.clear();
    if (kind < 0 || kind >= static_cast<int>(index.size()))
        return;
    for (const CPathName& shell : std::next(index.begin(), kind)->second)
        list.addItem(FileNameString(shell.GetFileName(true).GetText()));
    list.setCurrentRow(0);
}

void CShellChooserDlg::accept() {
    const int kind = m_kinds->currentRow();
    const int shell = m_shells->currentRow();
    if (kind < 0 || kind >= static_cast<int>(m_index.size()))
        return;
    const std::vector<CPathName>& shells = std::next(m_index.begin(), kind)->second;
    if (shell < 0 || shell >= static_cast<int>(shells.size()))
        return;
    m_chosen = shells[static_cast<size_t>(shell)];
    if (g_Settings)
        g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, ShellRelativeName(m_folder, m_chosen),
                              SETTINGS_LEVEL_USER);
    QDialog::accept();
}

bool CShellChooserDlg::Choose(CPathName& shell) {
    if (!g_App)
        return false;
    const CCharString folder = g_App->GetShellsFolder();
    CShellIndex index = BuildShellIndex(folder, ResString(STRING_SHELLS_TOP_KIND));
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
