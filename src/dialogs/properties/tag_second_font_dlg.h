#pragma once

#include "storage/tag_look.h"

#include <QDialog>

class CColorCombo;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;
class QRadioButton;

// The label of a tag (lists and theorems): its font, its three colours, its minimum width and indent in a unit of the
// user's choice, whether it runs into the text and how it is aligned in its box. A length out of range is reported
// and keeps the dialog open.
class CTagSecondFontDlg : public QDialog {
public:
    enum : int { FIRST_COLOUR_ID = 6132, RUN_IN_ID = 6100, UNIT_ID = 6135, WIDTH_ID = 6035, INDENT_ID = 6036 };
    enum : int { FIRST_ALIGNMENT_ID = 6074, FONT_ID = 6064, FIRST_CUSTOM_ID = 6159 };
    // Lengths in twentieths of a point: the minimum width up to 6 inches, the indent up to 4.
    enum : int { WIDTH_MAX = 8640, INDENT_MAX = 5760 };

    CTagSecondFontDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    CSpinEdit& GetField(int index) { return *m_fields[index]; }
    // The label's font dialog; its result is taken on OK.
    void ChooseLabelFont();
    void accept() override;

private:
    int32_t* FieldValue(int index);

    TagLook m_defaults;
    TagLook m_edit;
    CColorCombo* m_colours[3];
    CSpinEdit* m_fields[2];
    QLabel* m_labels[2];
    CUnitCombo* m_unit;
    QCheckBox* m_runIn;
    QRadioButton* m_alignments[3];
};
