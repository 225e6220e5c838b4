#pragma once

#include <QDialog>

class QRadioButton;

// The question asked before a read-only file is saved over: keep the saved file read-only (choice 1) or leave it
// writable (choice 2).
class CReadOnlyChoiceDlg : public QDialog {
public:
    enum : int { CHOICE_KEEP_READ_ONLY = 1, CHOICE_MAKE_WRITABLE = 2 };

    explicit CReadOnlyChoiceDlg(QWidget* parent = nullptr);

    // Runs the dialog through the modal seam; the choice on OK, 0 on Cancel.
    int AskChoice();
    int GetChoice() const;
    // Picks a choice as the user would.
    void SetChoice(int choice);

private:
    QRadioButton* m_keep = nullptr;
    QRadioButton* m_writable = nullptr;
};
