#pragma once

#include "storage/tag_look.h"

#include <QDialog>

class CColorCombo;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;

// How mathematics in a tag looks: slanted variables, the colours of numbers, function names and a third kind, the
// margin around tables in a unit of the user's choice and the sizes of scripts, in percent of the text size; or the
// style's defaults for all of them. A sample shows the choice. A value out of range is reported and keeps the dialog
// open.
class CTagMathDlg : public QDialog {
public:
    enum : int {
        SLANTED_ID = 6100,
        DEFAULTS_ID = 6101,
        UNIT_ID = 6132,
        FIRST_COLOUR_ID = 6133,
        FIRST_CUSTOM_ID = 6159
    };
    enum : int { MARGIN_ID = 6037, FIRST_PERCENT_ID = 6038, SAMPLE_ID = 6010 };
    // The margin in twentieths of a point, up to 4 inches.
    enum : int { MARGIN_MAX = 5760 };

    CTagMathDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    void OnDefaultsClicked();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the record's values in the controls.
    void ShowValues();
    void EnableValues();
    // A script size typed: its value when valid, else the default's, and the sample follows.
    void OnPercentEdited(int index);
    void DrawSample(QWidget& area);

    TagLook m_defaults;
    TagLook m_edit;
    QCheckBox* m_useDefaults;
    QCheckBox* m_slanted;
    CColorCombo* m_colours[3];
    CUnitCombo* m_unit;
    CSpinEdit* m_margin;
    QLabel* m_marginLabel;
    CSpinEdit* m_percents[4];
    QLabel* m_percentLabels[4];
    QWidget* m_sample;
};
