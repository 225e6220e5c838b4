#pragma once

#include <QDialog>

// The about box: the product's name (item 6013) and its version (item 6015), centred on the screen.
class CAboutDlg : public QDialog {
public:
    enum : int { PRODUCT_ID = 6013, VERSION_ID = 6015 };

    explicit CAboutDlg(QWidget* parent = nullptr);

    // Runs the box over the active window.
    static void Show();
};
