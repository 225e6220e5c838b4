#pragma once

#include "dialog_tables/help/about_dlg.h"

#include "dialogs/framework/described_dlg.h"

// The about box: the product's name and its version, centred on the screen.
class CAboutDlg : public CDescribedDlg, public CAboutDlgTable {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Runs the box over the active window.
    static void Show();
};
