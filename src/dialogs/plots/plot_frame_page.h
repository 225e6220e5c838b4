#pragma once

#include "dialogs/plots/plot_defaults_page.h"

#include <vector>

class CSpinEdit;
class QCheckBox;
class QComboBox;
class QLabel;

// Where new plot frames sit and how large they are: "0,width,height,unit,display mode,printed,placement,
// offset,float here,float page,top,bottom" (lengths in twips, names of the frame defaults' name tables, floats 0 or
// 1). The lengths are checked whenever the page is left, even while the user's settings are shown.
class CPlotFramePage : public CPlotDefaultsPage {
public:
    enum : int {
        USER_TEMPLATE = 6378,
        DOCUMENT_TEMPLATE = 6379,
        WIDTH_ID = 6037,
        HEIGHT_ID = 6038,
        OFFSET_ID = 6039,
        SPIN_FIRST_ID = 6207,
        WIDTH_CAPTION_ID = 6013,
        HEIGHT_CAPTION_ID = 6014,
        OFFSET_CAPTION_ID = 6016,
        UNIT_ID = 6132,
        DISPLAY_CAPTION_ID = 6143,
        DISPLAY_FIRST_ID = 6144,
        PRINTED_CAPTION_ID = 6004,
        PRINTED_FIRST_ID = 6075,
        PLACEMENT_CAPTION_ID = 6148,
        PLACEMENT_FIRST_ID = 6149,
        FLOAT_FIRST_ID = 6154,
        WIDTH_NAME_ID = 6176,
        MIN_LENGTH = 20,
        MAX_LENGTH = 31680,
    };

    CPlotFramePage();
    explicit CPlotFramePage(CPreamble& properties);

    bool OnKillActive() override;
    // The placement radios (1 in the line, 2 displayed, 3 floating) and the unit's selection.
    void OnPlacement(int placement);
    void OnUnitChange();

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void ShowValues(const CCharString& values) override;
    CCharString ReadValues() override;
    void EnableValues(bool enable) override;

private:
    int CheckedPlacement() const;
    void SetLengthMode(int unit);

    CSpinEdit* m_lengths[3] = {};
    QLabel* m_lengthCaptions[3] = {};
    QLabel* m_lengthNames[3] = {};
    QComboBox* m_unit = nullptr;
    std::vector<QRadioButton*> m_display;
    std::vector<QRadioButton*> m_printed;
    std::vector<QRadioButton*> m_placement;
    std::vector<QCheckBox*> m_floats;
};
