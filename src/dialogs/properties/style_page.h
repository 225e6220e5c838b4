#pragma once

#include "dialogs/file/shell_index.h"
#include "dialogs/framework/property_sheet.h"

class QListWidget;

// The shell File New starts from when no shell is chosen: a folder of shells, then one of its shells.
class CStylePage : public CZJPropertyPage {
public:
    enum : int { FOLDERS_ID = 6061, SHELLS_ID = 6062 };

    CStylePage();

    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    // Without shells there is nothing to choose: the message, and the whole sheet ends unapplied.
    void EndSheet(unsigned message);

    CCharString m_folder;
    CShellIndex m_index;
    QListWidget* m_folders = nullptr;
    QListWidget* m_shells = nullptr;
};
