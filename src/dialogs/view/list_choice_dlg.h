#pragma once

#include "dialog_tables/view/list_choice_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"

#include <vector>

class QListWidget;

// One entry picked from the caller's texts, listed up to the first empty one; a double click chooses at once.
class CListChoiceDlg : public CDescribedDlg, public CListChoiceDlgTable {
public:
    CListChoiceDlg(const std::vector<CCharString>& texts, const CCharString& title, QWidget* parent = nullptr);

    QListWidget& GetList() { return *m_list; }
    // The index of the chosen text, -1 for none.
    int GetChosen() const { return m_chosen; }

    // Runs the dialog over the active window; false (Cancel) without a text to show.
    static bool Choose(const std::vector<CCharString>& texts, const CCharString& title, int& chosen);

private:
    QListWidget* m_list;
    int m_chosen = -1;
};
