#pragma once

#include <QDialog>

class CPreamble;
class QRadioButton;

// Typeset > Bibliography Mode: whether the document keeps its own bibliography items or has BibTeX make them. OK
// stores the mode in the preamble's slot 8 (1 manual, 2 BibTeX) and remembers it in the settings; the opener marks
// the document modified.
class CBibModeDlg : public QDialog {
public:
    enum : int { CONTROL_MANUAL = 6075, CONTROL_BIBTEX = 6076 };

    CBibModeDlg(CPreamble& preamble, QWidget* parent);
    void accept() override;

    // Runs the dialog over the active window; true for OK.
    static bool Edit(CPreamble& preamble);

private:
    CPreamble& m_preamble;
    QRadioButton* m_manual;
    QRadioButton* m_bibtex;
};
