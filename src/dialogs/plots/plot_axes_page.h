#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <array>
#include <cstdint>

class CFramePlacement;
class CPlotRecord;
class CSpinEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The plot's axes: the scaling of a plane rectangular plot (linear, logarithmic, log-log), the axes style, equal
// scaling, the tick marks and the axis labels. It writes into the sheet's copy of the plot on OK, and only when a
// control differs from what it showed. A custom tick count that is not a number from 0 to 100 keeps the page.
class CPlotAxesPage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6413,
        LINEAR_ID = 6075,
        LOG_ID = 6076,
        LOG_LOG_ID = 6077,
        STYLE_CAPTION_ID = 6010,
        STYLE_ID = 6132,
        EQUAL_CAPTION_ID = 6001,
        EQUAL_ID = 6100,
        TICKS_CAPTION_ID = 6002,
        TICKS_AUTO_ID = 6078,
        TICKS_COUNT_ID = 6079,
        COUNT_CAPTION_FIRST_ID = 6011,
        COUNT_FIRST_ID = 6035,
        NO_TICKS_CAPTION_ID = 6003,
        NO_TICKS_ID = 6101,
        LABEL_DEFAULT_FIRST_ID = 6080,
        LABEL_EDIT_FIRST_ID = 6038,
        X_LABEL_CAPTION_ID = 6004,
        Z_LABEL_CAPTION_ID = 6095,
        COUNT_NAME_ID = 6174,
        // The axes style that draws no axes: ticks and labels mean nothing with it.
        STYLE_NO_AXES = 5,
        MAX_TICKS = 100,
    };

    explicit CPlotAxesPage(CFramePlacement& frame);

    bool OnKillActive() override;
    void OnOK() override;
    void OnScaling(int plotType);
    void OnTickMode();
    void OnLabelChoice(int axis);
    void OnStyleChange();

protected:
    void OnInitDialog() override;

private:
    void MakeControls();
    void ShowTickCounts();
    void EnableTicksAndLabels();
    int SelectedStyle() const;
    int CheckedScaling() const;
    int LabelFlags() const;
    bool Changed();

    CFramePlacement& m_frame;
    CPlotRecord* m_record = nullptr;
    int m_plotType = 0;
    // As shown at opening.
    int m_style = 1;
    uint8_t m_constrained = 0;
    int m_initialType = 0;
    uint16_t m_tickMode = 0;
    uint8_t m_noTicks = 0;
    std::array<uint16_t, 3> m_counts{};
    int m_labelFlags = 0;
    std::array<CCharString, 3> m_labels;

    QRadioButton* m_scaling[3] = {};
    QComboBox* m_styles = nullptr;
    QCheckBox* m_equal = nullptr;
    QRadioButton* m_ticksAuto = nullptr;
    QRadioButton* m_ticksCount = nullptr;
    std::array<CSpinEdit*, 3> m_countEdits{};
    QCheckBox* m_noTicksCheck = nullptr;
    std::array<QRadioButton*, 3> m_labelDefault{};
    std::array<QRadioButton*, 3> m_labelOwn{};
    std::array<QLineEdit*, 3> m_labelEdits{};
};
