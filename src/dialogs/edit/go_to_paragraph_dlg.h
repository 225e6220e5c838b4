#pragma once

#include <QDialog>

class CSpinEdit;
class CTesvikView;
class QLabel;

// The number of the paragraph to go to, from 1 to the document's count; a number out of range or no number is
// reported and keeps the dialog open.
class CGoToParagraphDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6417, CONTROL_NUMBER = 6035, CONTROL_SPIN = 6207, CONTROL_LABEL = 6174 };

    CGoToParagraphDlg(int number, int count, QWidget* parent);

    int GetNumber() const { return m_number; }
    CSpinEdit& GetEdit() { return *m_edit; }

    void accept() override;

    static bool Choose(CTesvikView& view, int& number, int count);

private:
    int m_number;
    QLabel* m_label;
    CSpinEdit* m_edit;
};
