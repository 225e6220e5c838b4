#pragma once

#include "dialogs/file/shell_index.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The New Document dialog: a kind of document, then one of its shells. It starts at the shell chosen last ({704,706},
// relative to the shells folder and without extension), else at the first; OK remembers the choice there.
class CShellChooserDlg : public QDialog {
public:
    enum : int { KIND_LIST_ID = 6061, SHELL_LIST_ID = 6062 };

    CShellChooserDlg(const CCharString& folder, CShellIndex index, QWidget* parent = nullptr);

    QListWidget& GetKinds() { return *m_kinds; }
    QListWidget& GetShells() { return *m_shells; }
    QPushButton& GetOkButton() { return *m_ok; }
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
    QPushButton* m_ok;
    CPathName m_chosen;
};

// Lists the shells of the index's kind by file name, without extension, the first selected.
void ListShellsOfKind(QListWidget& list, const CShellIndex& index, int kind);
