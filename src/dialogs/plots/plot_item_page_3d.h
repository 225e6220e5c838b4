#pragma once

#include "dialogs/plots/plot_item_page.h"

#include <array>
#include <cstdint>

class CColorCombo;
class QComboBox;
class QLabel;

// The item page of plots in space: the colouring with up to two colours, line and point styles, how a surface is
// drawn and meshed or how a curve is drawn, and the radius of a tube in a second math pane.
class CPlotItemPage3D : public CPlotItemPage {
public:
    enum : int {
        TEMPLATE = 6393,
        RADIUS_PANE = 1,
        PRESET_ID = 6132,
        FIRST_COLOR_ID = 6133,
        SECOND_COLOR_ID = 6134,
        LINE_STYLE_ID = 6135,
        LINE_WIDTH_ID = 6136,
        POINT_STYLE_ID = 6137,
        SURFACE_STYLE_ID = 6138,
        MESH_ID = 6139,
        CURVE_STYLE_ID = 6140,
        // The surface style drawn with points, the curve style drawn as a line, and the colouring that takes the
        // user's colour with Maple.
        SURFACE_POINTS = 4,
        CURVE_LINE = 1,
        PRESET_USER_COLOR = 6,
    };

    CPlotItemPage3D(CTesvikView& owner, CFramePlacement& frame);

    void OnSurfaceStyle();
    void OnCurveStyle();
    void OnPreset();

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void LoadValues(int n) override;
    void ShowValues() override;
    void LayOut() override;
    bool ValuesChanged() const override;
    bool OtherPaneChanged() override;
    void ApplyItem(int n) override;
    void SaveCustomColors() override;
    unsigned TypeNameStringId() const override;

private:
    struct Values {
        int preset = 0;
        std::array<uint32_t, 2> rgbs{};
        int lineStyle = 1;
        int lineWidth = 1;
        int pointStyle = 1;
        int surfaceStyle = 1;
        int mesh = 1;
        int curveStyle = 1;
    };
    Values Shown() const;
    bool IsSurfaceItem() const;

    Values m_loaded;
    QLabel* m_radiusCaption = nullptr;
    QWidget* m_radius = nullptr;
    QComboBox* m_preset = nullptr;
    std::array<CColorCombo*, 2> m_colors{};
    QComboBox* m_lineStyle = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QComboBox* m_pointStyle = nullptr;
    QComboBox* m_surfaceStyle = nullptr;
    QComboBox* m_mesh = nullptr;
    QComboBox* m_curveStyle = nullptr;
};
