#pragma once

#include "dialogs/framework/property_sheet.h"

// The program options sheet: each page reads its settings when first shown and, on OK, writes them and puts them
// in force at once where the program allows.
class CUserSetupDlg : public CZJPropertySheet {
public:
    CUserSetupDlg(QWidget* parent, int startPage);

    // The sheet over the main window, run modally.
    static void Run(QWidget* parent);
};
