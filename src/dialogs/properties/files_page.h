#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <vector>

class CSpinEdit;
class QCheckBox;
class QLabel;
class QListWidget;

// Auto-save, backup copies, which drives count as fixed ones, the recent-file list, read-only documents kept open
// and the program's folders, shown and stored as the system writes paths.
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
    };

    CFilesPage();

    void OnAutoSaveClicked();
    // Offers the selected line's folder in the folder dialog; a folder chosen replaces it.
    void ChangeFolder();
    // Sets the folder of a line as the folder dialog would.
    void SetFolder(int row, const CCharString& folder);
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
};
