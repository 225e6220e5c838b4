#pragma once

#include "dialogs/plots/plot_defaults_page.h"

class CColorCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The look of new 2D plot items: curve style, line style and thickness, point symbol, colour, axes and, with the
// Maple engine, the handling of discontinuities. Its value is "curve style,line style,thickness,point style,colour,
// axes style,discontinuity" (names of the plot name tables, a colour text, and 0, 2 or 4).
class CPlot2DPage : public CPlotDefaultsPage {
public:
    enum : int {
        USER_TEMPLATE = 6387,
        DOCUMENT_TEMPLATE = 6390,
        LINE_ID = 6075,
        POINTS_ID = 6076,
        DISCONT_LABEL_ID = 6004,
        DISCONT_CHECK_ID = 6102,
        GAPS_ID = 6077,
        JUMPS_ID = 6078,
        AXES_ID = 6132,
        COLOR_ID = 6133,
        LINE_STYLE_ID = 6134,
        POINT_STYLE_ID = 6135,
        LINE_WIDTH_ID = 6139,
    };

    // The user's variant.
    CPlot2DPage();
    // The document's variant over its properties.
    explicit CPlot2DPage(CPreamble& properties);

    void OnDiscontinuityCheck();
    void OnOK() override;

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void ShowValues(const CCharString& values) override;
    CCharString ReadValues() override;
    void EnableValues(bool enable) override;

private:
    // Only the Maple engine finds discontinuities; without it the controls are hidden and the shown value is kept.
    bool m_maple = false;
    int m_hiddenDiscontinuity = 0;
    QRadioButton* m_line = nullptr;
    QRadioButton* m_points = nullptr;
    QComboBox* m_lineStyle = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QComboBox* m_pointStyle = nullptr;
    QComboBox* m_axes = nullptr;
    CColorCombo* m_color = nullptr;
    QLabel* m_discontLabel = nullptr;
    QCheckBox* m_discontCheck = nullptr;
    QRadioButton* m_gaps = nullptr;
    QRadioButton* m_jumps = nullptr;
};
