#pragma once

#include "foundation/char_string.h"

#include <QDialog>

class QListWidget;

// The bibliography field of a BibTeX document: one style of the style folder and one or more databases of the
// database folder. Its text is the style name, then "," and each database's name, without extensions. OK does
// nothing until a style and a database are chosen, and refuses a choice whose text would not fit the field.
class CBibliographyDlg : public QDialog {
public:
    enum : int { CONTROL_DATABASES = 6061, CONTROL_STYLES = 6062 };
    // The field's text holds at most this many characters.
    enum : int { TEXT_CHARS = 159 };

    CBibliographyDlg(const CCharString& text, bool editing, QWidget* parent);
    void accept() override;
    const CCharString& GetText() const { return m_text; }

    // Runs the dialog over the active window from the field's text; true for OK with the text chosen.
    static bool Edit(CCharString& text, bool editing);

private:
    CCharString m_text;
    QListWidget* m_databases;
    QListWidget* m_styles;
};
