#pragma once

#include <QComboBox>
#include <QDialog>

struct CSubdocumentChoice;
class QCheckBox;
class QLabel;

// The sub-document a master document includes: its folder (in the master's folder tree), its name (typed, or one of
// the folder's sub-documents of this master) and whether typesetting leaves it out. OK checks the choice against the
// file system and an existing file's link to its master, and fills the choice's answers.
class CSubDocumentDlg : public QDialog {
public:
    enum : int {
        TEMPLATE_ID = 6343,
        MASTER_ID = 6012,
        INCLUDED_ID = 6014,
        EXCLUDED_ID = 6015,
        FOLDER_ID = 6017,
        EXCLUDE_ID = 6100,
        NAME_ID = 6132,
        FOLDER_BUTTON_ID = 6064,
    };

    CSubDocumentDlg(CSubdocumentChoice& choice, QWidget* parent);

    // Runs the dialog over the active window; true for OK, with the choice's answers filled.
    static bool Choose(CSubdocumentChoice& choice);

    void accept() override;

private:
    void ChooseFolder();
    void ShowFolder();
    void FillNames();
    void Refuse();

    CSubdocumentChoice& m_choice;
    QComboBox* m_name;
    QCheckBox* m_exclude;
    QLabel* m_folder;
    QLabel* m_included;
    QLabel* m_excluded;
};
