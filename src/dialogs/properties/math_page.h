#pragma once

#include "dialogs/framework/property_sheet.h"

class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;
class QRadioButton;

// How mathematics is entered: new displays, the space around operators, the smart space and the mode keys, and
// what new fractions, radicals and math names start from.
class CMathPage : public CZJPropertyPage {
public:
    enum : int {
        MATH_EDITING_ID = 6100,
        TOGGLES_ID = 6101,
        LENGTH_ID = 6035,
        LENGTH_LABEL_ID = 6174,
        UNIT_ID = 6132,
        FRACTION_ID = 6064,
        RADICAL_ID = 6065,
        MATH_NAMES_ID = 6066,
    };
    // The radio groups, each by its first control id.
    enum Group : int { SMART_SPACE, TEXT_KEY, MATH_KEY, INSERT_KEY, GROUP_COUNT };
    // The space around operators when the field holds no valid length.
    enum : int { LENGTH_DEFAULT = 1200, LENGTH_MAX = 2880 };

    CMathPage();

    // The buttons: each dialog starts from what was chosen in it before, else from the settings; OK keeps its choice
    // for the page's OK.
    void ChooseFraction();
    void ChooseRadical();
    void ChooseMathNames();
    void OnUnitChanged(int index);
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    // The choice of a group as its setting holds it, and the radio button of a setting's value.
    int GroupValue(Group group) const;
    void ShowGroupValue(Group group, int value);

    QCheckBox* m_mathEditing = nullptr;
    QCheckBox* m_toggles = nullptr;
    CSpinEdit* m_length = nullptr;
    QLabel* m_lengthLabel = nullptr;
    CUnitCombo* m_unit = nullptr;
    QRadioButton* m_radios[GROUP_COUNT][3] = {};
    // What was shown at open: the length and the groups and box written only when changed.
    int32_t m_shownLength = 0;
    int m_shownGroups[GROUP_COUNT] = {};
    bool m_shownToggles = false;
    // The dialogs' choices, -1 until a dialog ends with OK.
    int m_fractionBar = -1;
    int m_fractionSize = -1;
    int m_radical = -1;
    int m_limits = -1;
    int m_addNames = -1;
};
