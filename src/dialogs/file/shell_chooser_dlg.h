#pragma once

#include "dialog_tables/file/shell_chooser_dlg.h"

#include "dialogs/file/shell_index.h"
#include "dialogs/framework/described_dlg.h"

class QListWidget;

// The New Document dialog: a kind of document, then one of its shells. It starts at the shell chosen last ({704,706},
// relative to the shells folder and without extension), else at the first; OK remembers the choice there.
class CShellChooserDlg : public CDescribedDlg, public CShellChooserDlgTable {
public:
    CShellChooserDlg(const CCharString& folder, CShellIndex index, QWidget* parent = nullptr);

    QListWidget& GetKinds() { return *m_kinds; }
    QListWidget& GetShells() { return *m_shells; }
    // The shell chosen on OK.
    const CPathName& GetShell() const { return m_chosen; }

    void accept() override;

    // Runs the dialog over the active window on the application's shells folder; a folder without shells is
    // reported and cancels.
    static bool Choose(CPathName& shell);

private:
    CCharString m_folder;
    CShellIndex m_index;
    QListWidget* m_kinds;
    QListWidget* m_shells;
    CPathName m_chosen;
};

// Lists the shells of the index's kind by file name, without extension, the first selected.
void ListShellsOfKind(QListWidget& list, const CShellIndex& index, int kind);
