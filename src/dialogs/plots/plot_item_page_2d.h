/*
 * Declares the item page for plane plots, which fills in the hooks that CPlotItemPage calls to
 * build, load, show and store an item's values. The state between those calls is m_loaded, the
 * values as they came from the record; Shown gives the same structure as the controls have it now,
 * and the difference decides whether the item is saved.
 */
#pragma once

#include "dialogs/plots/plot_item_page.h"

#include <cstdint>
#include <vector>

class CColorCombo;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The item page of plane plots: line or points with their styles, the colour, whether discontinuities are shown, the
// form of a parametric plot, and the boxes of an approximate integral.
class CPlotItemPage2D : public CPlotItemPage {
public:
    enum : int {
        TEMPLATE = 6392,
        // The first of two consecutive ids, 6075 and 6076, one for each form.
        FORM_FIRST_ID = 6075,
        LINE_ID = 6077,
        POINTS_ID = 6078,
        // The first of four consecutive ids, 6079 to 6082.
        BOX_TYPE_FIRST_ID = 6079,
        DISCONT_ID = 6100,
        LINE_STYLE_ID = 6132,
        LINE_WIDTH_ID = 6133,
        COLOR_ID = 6134,
        POINT_STYLE_ID = 6135,
        BOXES_ID = 6046,
        BOXES_NAME_ID = 6175,
        MAX_BOXES = 200,
    };

    CPlotItemPage2D(CTesvikView& owner, CFramePlacement& frame);

    void OnLineOrPoints(bool points);

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void LoadValues(int n) override;
    void ShowValues() override;
    void LayOut() override;
    bool ValuesChanged() const override;
    void ApplyItem(int n) override;
    void SaveCustomColors() override;
    bool CheckValues() override;

private:
    // One item's settings in a form that can be compared field by field.
    struct Values {
        bool points = false;
        int lineStyle = 1;
        int lineWidth = 1;
        int pointStyle = 1;
        uint32_t rgb = 0;
        bool discontinuities = false;
        // The record's own number, of which `discontinuities` is the yes/no reading.
        int discontinuity = 0;
        int boxes = 1;
        // Counted from 1, unlike the positions in m_boxTypes.
        int boxType = 1;
        // 1 for a polar parametric plot, otherwise 0.
        int form = 0;
    };
    Values Shown() const;
    bool IsBoxes() const;
    bool DrawsLineOrPoints() const;

    Values m_loaded;
    QRadioButton* m_line = nullptr;
    QRadioButton* m_points = nullptr;
    QComboBox* m_lineStyle = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QComboBox* m_pointStyle = nullptr;
    CColorCombo* m_color = nullptr;
    QCheckBox* m_discont = nullptr;
    // The buttons belong to the page as their Qt parent; the vector only keeps their order.
    std::vector<QRadioButton*> m_forms;
    CSpinEdit* m_boxes = nullptr;
    std::vector<QRadioButton*> m_boxTypes;
};
