/*
 * Builds the controls for the look of 2D plots and converts between them and one comma-separated
 * value. The base page is given a fixed description of the place its value belongs to, and with it
 * either the document's properties or null. MakeValueControls decides once whether the Maple
 * engine is active, and the other methods follow that decision for the discontinuity controls.
 * ShowValues spreads the fields over the controls and ReadValues puts them together again in the
 * same order, so the two must change together.
 */
#include "dialogs/plots/plot_2d_page.h"

#include "app/program_resources.h"
#include "app/program_session.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/settings_controls.h"
#include "foundation/cas_session.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "plots/plot_color.h"
#include "plots/plot_defaults.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_rgb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

namespace {

const CPlotDefaultsPage::Place k2DPlace = {CPlot2DPage::USER_TEMPLATE, CPlot2DPage::DOCUMENT_TEMPLATE,
                                           STRING_PLOT_2D_PAGE,        KEY_PLOT_DEFAULTS_PLOT2_D,
                                           PROPERTY_PLOT_2D,           2};

// Discontinuities found and drawn with gaps (4) or jumps (2).
enum : int { DISCONT_GAPS = 4, DISCONT_JUMPS = 2 };

} // namespace

CPlot2DPage::CPlot2DPage() : CPlotDefaultsPage(k2DPlace, nullptr) {}

CPlot2DPage::CPlot2DPage(CPreamble& properties) : CPlotDefaultsPage(k2DPlace, &properties) {}

void CPlot2DPage::MakeValueControls(QGridLayout& grid, int& row) {
    // Asked once, while the controls are made. Showing, reading and enabling all rely on this
    // answer, so they agree even if the engine changes while the page is open.
    m_maple = g_CasSession && g_CasSession->GetActiveEngine() == CCasSession::ENGINE_MAPLE;
    auto* curve = new QLabel(ResText(STRING_PLOT_CURVE_STYLE_LABEL), this);
    m_line = MakeSettingsRadio(this, STRING_PLOT_CURVE_LINE, LINE_ID);
    m_points = MakeSettingsRadio(this, STRING_PLOT_CURVE_POINTS, POINTS_ID);
    // Radio buttons with the same parent exclude each other by default. The group keeps this pair
    // apart from the gaps and jumps pair on the same page.
    auto* curveGroup = new QButtonGroup(this);
    curveGroup->addButton(m_line);
    curveGroup->addButton(m_points);
    grid.addWidget(curve, row, 0);
    grid.addWidget(m_line, row, 1);
    grid.addWidget(m_points, row++, 2);
    for (QWidget* control :
         {static_cast<QWidget*>(curve), static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_points)})
        AddValueControl(control);

    // Each entry refers to the member pointer itself, so the loop below both makes the combo and
    // stores it in its member.
    const struct {
        unsigned label;
        QComboBox*& combo;
        int id;
        unsigned table;
    } combos[] = {
        {STRING_PLOT_LINE_STYLE_LABEL, m_lineStyle, LINE_STYLE_ID, RCDATA_LINE_STYLE_DISPLAY},
        {STRING_PLOT_LINE_WIDTH_LABEL, m_lineWidth, LINE_WIDTH_ID, RCDATA_LINE_WIDTH_DISPLAY},
        {STRING_PLOT_POINT_STYLE_LABEL, m_pointStyle, POINT_STYLE_ID, RCDATA_POINT_STYLE_DISPLAY},
        {STRING_PLOT_AXES_STYLE_LABEL, m_axes, AXES_ID, RCDATA_AXES_STYLE_2D_DISPLAY},
    };
    for (const auto& c : combos) {
        c.combo = MakeNameCombo(this, c.id, c.table);
        auto* label = new QLabel(ResText(c.label), this);
        label->setBuddy(c.combo);
        grid.addWidget(label, row, 0);
        // The combo spans three columns, and the row advances only after the label and the combo
        // have both been placed.
        grid.addWidget(c.combo, row++, 1, 1, 3);
        AddValueControl(label);
        AddValueControl(c.combo);
    }
    m_color = new CColorCombo(this, COLOR_ID, 24, 4);
    m_color->setObjectName(QString::number(COLOR_ID));
    auto* colorLabel = new QLabel(ResText(STRING_PLOT_CURVE_COLOR_LABEL), this);
    PlaceColorRow(grid, row, colorLabel, *m_color);
    m_color->Init(0);
    AddValueControl(colorLabel);
    AddValueControl(m_color);
    // The combo may come without a button; when there is one, it is registered too, so that it is
    // enabled and disabled with the rest.
    if (m_color->GetButton())
        AddValueControl(m_color->GetButton());

    m_discontLabel = MakeSettingsLabel(this, STRING_PLOT_DISCONT_LABEL, DISCONT_LABEL_ID);
    m_discontCheck = MakeSettingsCheck(this, STRING_PLOT_DISCONT_CHECK, DISCONT_CHECK_ID);
    m_gaps = MakeSettingsRadio(this, STRING_PLOT_DISCONT_GAPS, GAPS_ID);
    m_jumps = MakeSettingsRadio(this, STRING_PLOT_DISCONT_JUMPS, JUMPS_ID);
    auto* discontGroup = new QButtonGroup(this);
    discontGroup->addButton(m_gaps);
    discontGroup->addButton(m_jumps);
    grid.addWidget(m_discontLabel, row++, 0, 1, 4);
    grid.addWidget(m_discontCheck, row, 0);
    grid.addWidget(m_gaps, row, 1);
    grid.addWidget(m_jumps, row++, 2);
    // clicked comes from the user's action and not from setChecked, so ShowValues has to set the
    // state of the two radios itself.
    connect(m_discontCheck, &QCheckBox::clicked, this, [this] { OnDiscontinuityCheck(); });
    // The two radios are not registered as value controls, because they depend on the check box as
    // well; EnableValues takes care of them. Without Maple none of the four is registered, and
    // they stay disabled and hidden.
    if (m_maple) {
        AddValueControl(m_discontLabel);
        AddValueControl(m_discontCheck);
    } else {
        for (QWidget* control : {static_cast<QWidget*>(m_discontLabel), static_cast<QWidget*>(m_discontCheck),
                                 static_cast<QWidget*>(m_gaps), static_cast<QWidget*>(m_jumps)}) {
            control->setEnabled(false);
            control->hide();
        }
    }
}

// Fields are counted from 1. Curve style id 2 checks the points radio, and every other id, an
// unknown one included, the line radio.
void CPlot2DPage::ShowValues(const CCharString& values) {
    (IdOfField(values, 1, RCDATA_CURVE_STYLE_NAMES) == 2 ? m_points : m_line)->setChecked(true);
    SelectNameId(m_lineStyle, IdOfField(values, 2, RCDATA_LINE_STYLE_NAMES));
    SelectNameId(m_lineWidth, IdOfField(values, 3, RCDATA_LINE_WIDTH_NAMES));
    SelectNameId(m_pointStyle, IdOfField(values, 4, RCDATA_POINT_STYLE_NAMES));
    CPlotColor color;
    // The colour text is parsed with the program's custom colours, reduced to the RGB of its first
    // entry, and converted to the form the colour combo takes.
    color.Parse(ValueField(values, 5), ProgramCustomColors());
    uint32_t rgb = 0;
    color.GetEntryRGB(rgb, 0, ProgramCustomColors());
    m_color->SelectColorNotify(ColorValueFromPlotRGB(rgb));
    SelectNameId(m_axes, IdOfField(values, 6, RCDATA_AXES_STYLE_2D_NAMES));
    // atoi gives 0 for an empty or non-numeric field, which means no handling of discontinuities.
    const int discontinuity = std::atoi(ValueField(values, 7).GetString());
    // Stored before the early return below, since without Maple this is the number that ReadValues
    // hands back.
    m_hiddenDiscontinuity = discontinuity;
    if (!m_maple)
        return;
    // 4 checks the box and gaps, 2 the box and jumps. With 0 the box is clear, and jumps is
    // checked but disabled, so that one of the pair is marked when the user turns the box on.
    const bool found = (discontinuity & (DISCONT_GAPS | DISCONT_JUMPS)) != 0;
    m_discontCheck->setChecked(found);
    ((discontinuity & DISCONT_GAPS) ? m_gaps : m_jumps)->setChecked(true);
    m_gaps->setEnabled(found && ValuesEnabled());
    m_jumps->setEnabled(found && ValuesEnabled());
}

// Builds the seven fields in the order that ShowValues reads. The stored names come from the name
// tables, not from the display texts in the combos.
CCharString CPlot2DPage::ReadValues() {
    const uint32_t rgb = PlotRGBFromColorValue(m_color->GetColor());
    CPlotColor color;
    // The single RGB becomes a flat colour with one entry, whose formatted text is the fifth
    // field.
    color.InitWithEntries(PCS_FLAT, 0, std::span<const uint32_t>(&rgb, 1));
    int discontinuity = m_hiddenDiscontinuity;
    // A clear box writes 0 whichever radio is marked; otherwise gaps writes 4 and jumps 2.
    if (m_maple)
        discontinuity = !m_discontCheck->isChecked() ? 0 : m_gaps->isChecked() ? DISCONT_GAPS : DISCONT_JUMPS;
    char number[16];
    std::snprintf(number, sizeof number, "%d", discontinuity);
    return NameOfId(RCDATA_CURVE_STYLE_NAMES, m_points->isChecked() ? 2 : 1) + "," +
           NameOfId(RCDATA_LINE_STYLE_NAMES, SelectedNameId(m_lineStyle)) + "," +
           NameOfId(RCDATA_LINE_WIDTH_NAMES, SelectedNameId(m_lineWidth)) + "," +
           NameOfId(RCDATA_POINT_STYLE_NAMES, SelectedNameId(m_pointStyle)) + "," + color.Format() + "," +
           NameOfId(RCDATA_AXES_STYLE_2D_NAMES, SelectedNameId(m_axes)) + "," + number;
}

// The base goes first, as OnDiscontinuityCheck then asks ValuesEnabled for the state and combines
// it with the check box.
void CPlot2DPage::EnableValues(bool enable) {
    CPlotDefaultsPage::EnableValues(enable);
    if (m_maple)
        OnDiscontinuityCheck();
}

// The radios need all three conditions: the Maple engine, values that may be edited, and a checked
// box.
void CPlot2DPage::OnDiscontinuityCheck() {
    const bool enable = m_maple && ValuesEnabled() && m_discontCheck->isChecked();
    m_gaps->setEnabled(enable);
    m_jumps->setEnabled(enable);
}

// The custom colours are stored after the base page has dealt with its value.
void CPlot2DPage::OnOK() {
    CPlotDefaultsPage::OnOK();
    m_color->SaveCustomColors();
}
