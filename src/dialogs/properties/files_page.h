#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <vector>

class CFileTypeList;
class CSpinEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

// Auto-save, backup copies, which drives count as fixed ones, the recent-file list, read-only documents kept open
// the program's folders, shown and stored as the system writes paths, and the file types Open and Save start with.
class CFilesPage : public CZJPropertyPage {
public:
    enum : int {
        AUTO_SAVE_ID = 6100,
        BACKUP_ID = 6101,
        REMOTE_ID = 6102,
        REMOVABLE_ID = 6103,
        MINUTES_ID = 6035,
        RECENT_ID = 6036,
        READ_ONLY_ID = 6037,
        MINUTES_LABEL_ID = 6174,
        RECENT_LABEL_ID = 6175,
        READ_ONLY_LABEL_ID = 6176,
        FOLDERS_ID = 6061,
        CHANGE_FOLDER_ID = 6064,
        OPEN_TYPE_ID = 6133,
        SAVE_TYPE_ID = 6134,
    };

    CFilesPage();

    void OnAutoSaveClicked();
    // Offers the selected line's folder in the folder dialog; a folder chosen replaces it.
    void ChangeFolder();
    // Sets the folder of a line as the folder dialog would.
    void SetFolder(int row, const CCharString& folder);
    // Remembers the type chosen in a combo (0 open, 1 save) by its name: the entry's text before any "(".
    void OnTypeChosen(int combo);
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    struct FolderRow {
        unsigned name;
        int section;
        int key;
        CCharString folder;
        bool changed = false;
    };

    QCheckBox* m_boxes[4] = {};
    CSpinEdit* m_fields[3] = {};
    QLabel* m_labels[3] = {};
    QListWidget* m_folders = nullptr;
    std::vector<FolderRow> m_rows;
    QComboBox* m_types[2] = {};
    // The names chosen, written on OK; empty while nothing was chosen.
    CCharString m_typeNames[2];
};
