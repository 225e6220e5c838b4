#pragma once

#include "foundation/custom_colors.h"

#include <QDialog>

class CColorCombo;
class QColorDialog;
class QLineEdit;

// The colour dialog of a colour chooser, with a field that names the colour picked. Its name follows the colour
// chosen; on OK the name goes to the chooser, asking before a name moves from one colour to another.
class CCustomColorDlg : public QDialog {
public:
    CCustomColorDlg(CColorCombo& combo, ColorValue color, const CustomColorTable& entries);

    // Shows the colour's name, or the bare unnamed label unless the field shows exactly that already.
    void UpdateName(bool setText);
    ColorValue GetCurrentColor() const;
    QColorDialog& GetColorDialog() { return *m_colors; }
    QLineEdit& GetNameField() { return *m_name; }

    void accept() override;

private:
    CColorCombo& m_combo;
    const CustomColorTable& m_entries;
    QColorDialog* m_colors;
    QLineEdit* m_name;
};
