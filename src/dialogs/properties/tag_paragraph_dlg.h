#pragma once

#include "storage/tag_look.h"

#include <QDialog>

class CColorCombo;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// A tag's paragraph values: indents, line spacing, spaces before and after, alignment and background colour, the
// lengths shown in a unit of the user's choice. A length out of range is reported and keeps the dialog open.
class CTagParagraphDlg : public QDialog {
public:
    enum : int {
        LEFT_ID = 6035,
        FIRST_ID = 6036,
        OTHER_ID = 6037,
        SPACING_ID = 6038,
        BEFORE_ID = 6039,
        AFTER_ID = 6040
    };
    enum : int { FIELD_COUNT = 6 };

    CTagParagraphDlg(const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    CSpinEdit& GetField(int index) { return *m_fields[index]; }
    void accept() override;

private:
    int32_t* FieldValue(int index);
    void ShowUnit();

    TagLook m_edit;
    CSpinEdit* m_fields[FIELD_COUNT];
    QLabel* m_labels[FIELD_COUNT];
    CUnitCombo* m_unit;
    QComboBox* m_alignment;
    CColorCombo* m_colour;
    QCheckBox* m_follows;
    QRadioButton* m_automatic;
    QRadioButton* m_exact;
};
