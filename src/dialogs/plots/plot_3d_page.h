#pragma once

#include "dialogs/plots/plot_defaults_page.h"

class CColorCombo;
class QComboBox;

// The look of new 3D plot items: line style and thickness, point symbol, axes, surface style and mesh, and the
// surface colouring (a preset between two colours). Its value is "line style,thickness,point style,axes style,
// surface style,mesh,colour" (names of the plot name tables, then a surface colour text).
class CPlot3DPage : public CPlotDefaultsPage {
public:
    enum : int {
        USER_TEMPLATE = 6388,
        DOCUMENT_TEMPLATE = 6391,
        LINE_STYLE_ID = 6132,
        SURFACE_STYLE_ID = 6133,
        SURFACE_MESH_ID = 6134,
        PRESET_ID = 6135,
        AXES_ID = 6137,
        LINE_WIDTH_ID = 6138,
        POINT_STYLE_ID = 6139,
        FIRST_COLOR_ID = 6140,
        SECOND_COLOR_ID = 6141,
    };

    CPlot3DPage();
    explicit CPlot3DPage(CPreamble& properties);

    void OnOK() override;

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void ShowValues(const CCharString& values) override;
    CCharString ReadValues() override;

private:
    QComboBox* m_lineStyle = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QComboBox* m_pointStyle = nullptr;
    QComboBox* m_axes = nullptr;
    QComboBox* m_surfaceStyle = nullptr;
    QComboBox* m_mesh = nullptr;
    QComboBox* m_preset = nullptr;
    CColorCombo* m_colors[2] = {};
};
