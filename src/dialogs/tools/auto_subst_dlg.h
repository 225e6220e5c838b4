#pragma once

#include "dialogs/framework/dlg_view.h"
#include "foundation/char_string.h"

class CAutoSubstTable;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Tools > Automatic Substitution: a framed modeless dialog that edits the application's substitution table. A key is
// typed or chosen from the list of stored keys and its fragment edited as mathematics in the one pane; Save and
// Remove change the table and write it to the settings at once, so Cancel only closes. OK saves what is pending and
// writes the on/off setting when its check box changed.
class CAutoSubstDlg : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6342, PANE_KIND = 3063 };
    enum : int {
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_KEY = 6035,
        CONTROL_KEYS = 6061,
        CONTROL_SAVE = 6064,
        CONTROL_REMOVE = 6065,
        CONTROL_ON = 6100,
    };

    CAutoSubstDlg(CTesvikView& owner, CAutoSubstTable& table);

    // Opens the dialog over the view; false on a read-only document, in a minimized frame or without a table.
    static bool Open(CTesvikView& view);

    // Save: the key with the pane's fragment; false when nothing was saved (a refused fragment is reported).
    bool OnSave();
    // Remove: the listed key leaves the table.
    void OnRemove();
    // OK: a pending save, then the on/off setting; the dialog closes unless the save failed.
    void OnAccept();

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    // The key edit's text, and the list row that holds it exactly (-1: none).
    CCharString Key() const;
    int ListedRow(const CCharString& key) const;
    // The pane's content as LaTeX, one blank before the closing dollar sign dropped; empty for an empty pane.
    CCharString PaneFragment();
    // A list entry chosen: its fragment goes into the pane, its key into the key edit.
    void LoadEntry(int row);
    // The key edit or the pane changed: the list follows the key, the buttons the rules.
    void FollowKey();
    void UpdateButtons();
    bool CanSave();
    // After a save or removal, which the table has written already.
    void Committed();

    CAutoSubstTable& m_table;
    QLineEdit* m_key = nullptr;
    QListWidget* m_keys = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_on = nullptr;
    bool m_initiallyOn = true;
    bool m_onClicked = false;
    // Set while the dialog itself fills the key edit, the list or the pane.
    bool m_loading = false;
};
