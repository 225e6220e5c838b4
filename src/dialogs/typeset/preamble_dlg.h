#pragma once

#include <QDialog>
#include <string>

class CPreamble;
class CTabEdit;

// The document's preamble text (the lines between the class line with its packages and the body) edited freely;
// OK stores the whole text back, and a save writes it as it stands.
class CPreambleDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6368, EDIT_ID = 6035 };

    CPreambleDlg(CPreamble& preamble, QWidget* parent);

    // Runs the dialog over the active window; true for OK.
    static bool Edit(CPreamble& preamble);

    void accept() override;

private:
    CPreamble& m_preamble;
    CTabEdit* m_edit;
};

// The preamble slot that holds the preamble text, and its text.
enum : int { PREAMBLE_TEXT_SLOT = 2 };
std::string PreambleTextOf(const CPreamble& preamble);
void SetPreambleText(CPreamble& preamble, const std::string& text);
