#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <memory>

class CTypesetProgram;
class CTypesetProgramList;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// A page listing the programs of one kind in an editable combo box (6132) with Edit (6064) and Delete (6065). The
// page holds its own list from its first showing; OK stores the whole list and the selected program when anything
// changed.
class CTypesetChoicesPage : public CZJPropertyPage {
public:
    enum : int { COMBO_ID = 6132, EDIT_ID = 6064, DELETE_ID = 6065 };

    explicit CTypesetChoicesPage(int kind);
    ~CTypesetChoicesPage() override;

    int GetKind() const { return m_kind; }
    int GetSelectedNumber() const { return m_selectedNumber; }
    bool IsChanged() const { return m_changed; }
    QComboBox* GetCombo() const { return m_combo; }
    CTypesetProgramList* GetList() const { return m_list.get(); }

    // What the buttons and the combo box do.
    void EditSelected();
    void DeleteSelected();
    void OnSelectionChanged(int index);
    void OnTextChanged(const QString& text);

    // Leaving the page with a program file that is not there asks whether to keep it.
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void FillList();
    CTypesetProgram* EntryOf(int index) const;
    void Select(int index);
    void SaveList();

    int m_kind;
    int m_selectedNumber;
    bool m_changed = false;
    // The item selected; -1 for none (typed text that names no program).
    int m_selected = -1;
    std::unique_ptr<CTypesetProgramList> m_list;
    QComboBox* m_combo = nullptr;
    QPushButton* m_delete = nullptr;
};

// The bibliography folders that BibTeX is given and the keep-aux setting.
class CTypesetOptionsGenPage : public CZJPropertyPage {
public:
    enum : int {
        DATABASE_FOLDER_ID = 6035,
        STYLE_FOLDER_ID = 6036,
        DATABASE_BROWSE_ID = 6064,
        STYLE_BROWSE_ID = 6065,
        KEEP_AUX_ID = 6100
    };

    CTypesetOptionsGenPage();

    // Chooses a folder as its Browse button does.
    void BrowseFolder(int buttonId);
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void ShowValues();
    void TakeValues();

    CCharString m_databaseFolder;
    CCharString m_styleFolder;
    int m_keepAux = 0;
    QLineEdit* m_databaseEdit = nullptr;
    QLineEdit* m_styleEdit = nullptr;
    QCheckBox* m_keepAuxBox = nullptr;
};

// The typesetting options: print drivers, previewers, formatters and the general page, reopening on the page last
// used.
class CTypesetOptionsDlg : public CZJPropertySheet {
public:
    explicit CTypesetOptionsDlg(QWidget* parent = nullptr);
};
