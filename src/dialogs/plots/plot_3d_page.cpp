/*
 * Builds the controls for the look of 3D plots and converts between them and a comma-separated
 * value of six names and a colour text. One table gives the label, control id and name tables of
 * the six combos, and making, showing and reading all walk it by index. The colour text is left to
 * CPlotValue, which splits it into a preset and two colours and composes it again from them.
 */
#include "dialogs/plots/plot_3d_page.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_defaults.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_rgb.h"
#include "plots/plot_value.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <iterator>

namespace {

const CPlotDefaultsPage::Place k3DPlace = {CPlot3DPage::USER_TEMPLATE, CPlot3DPage::DOCUMENT_TEMPLATE,
                                           STRING_PLOT_3D_PAGE,        KEY_PLOT_DEFAULTS_PLOT3_D,
                                           PROPERTY_PLOT_3D,           3};

// The combo boxes in the order of the value's first six fields.
struct NameField {
    unsigned label;
    int id;
    // The table of the names written into the value.
    unsigned names;
    // The table of the texts the user sees. Both tables are used with the same ids, so the id
    // selected in the combo finds the stored name.
    unsigned display;
};
// The order is that of the fields in the value, and the combo arrays in the three methods below
// must follow it. An entry moved here alone would put one style's name into another's field.
constexpr NameField kNameFields[] = {
    {STRING_PLOT_LINE_STYLE_LABEL, CPlot3DPage::LINE_STYLE_ID, RCDATA_LINE_STYLE_NAMES, RCDATA_LINE_STYLE_DISPLAY},
    {STRING_PLOT_LINE_WIDTH_LABEL, CPlot3DPage::LINE_WIDTH_ID, RCDATA_LINE_WIDTH_NAMES, RCDATA_LINE_WIDTH_DISPLAY},
    {STRING_PLOT_POINT_STYLE_LABEL, CPlot3DPage::POINT_STYLE_ID, RCDATA_POINT_STYLE_NAMES, RCDATA_POINT_STYLE_DISPLAY},
    {STRING_PLOT_AXES_STYLE_LABEL, CPlot3DPage::AXES_ID, RCDATA_AXES_STYLE_3D_NAMES, RCDATA_AXES_STYLE_3D_DISPLAY},
    {STRING_PLOT_SURFACE_STYLE_LABEL, CPlot3DPage::SURFACE_STYLE_ID, RCDATA_SURFACE_STYLE_NAMES,
     RCDATA_SURFACE_STYLE_DISPLAY},
    {STRING_PLOT_SURFACE_MESH_LABEL, CPlot3DPage::SURFACE_MESH_ID, RCDATA_SURFACE_MESH_NAMES,
     RCDATA_SURFACE_MESH_DISPLAY},
};
// The colour comes right after the six names, fields being counted from 1.
constexpr int kColorField = 7;

// Puts a label and its control on one grid row and advances the caller's row. The label is
// returned so that it can be registered as a value control along with the control.
QLabel* AddRow(QWidget* page, QGridLayout& grid, int& row, unsigned text, QWidget* control) {
    auto* label = new QLabel(ResText(text), page);
    label->setBuddy(control);
    grid.addWidget(label, row, 0);
    grid.addWidget(control, row++, 1, 1, 3);
    return label;
}

} // namespace

CPlot3DPage::CPlot3DPage() : CPlotDefaultsPage(k3DPlace, nullptr) {}

CPlot3DPage::CPlot3DPage(CPreamble& properties) : CPlotDefaultsPage(k3DPlace, &properties) {}

void CPlot3DPage::MakeValueControls(QGridLayout& grid, int& row) {
    // These are the addresses of the members, because the combos do not exist yet; the loop fills
    // them in. The later methods need only the pointers themselves.
    QComboBox** combos[] = {&m_lineStyle, &m_lineWidth, &m_pointStyle, &m_axes, &m_surfaceStyle, &m_mesh};
    for (size_t i = 0; i < std::size(kNameFields); ++i) {
        *combos[i] = MakeNameCombo(this, kNameFields[i].id, kNameFields[i].display);
        AddValueControl(AddRow(this, grid, row, kNameFields[i].label, *combos[i]));
        AddValueControl(*combos[i]);
    }
    m_preset = MakeNameCombo(this, PRESET_ID, RCDATA_SURFACE_COLOR_DISPLAY);
    AddValueControl(AddRow(this, grid, row, STRING_PLOT_SURFACE_COLOR_LABEL, m_preset));
    AddValueControl(m_preset);
    const unsigned labels[] = {STRING_PLOT_COLOR_FROM_LABEL, STRING_PLOT_COLOR_TO_LABEL};
    // Makes the colours the preset runs from and to. The ids are consecutive, so the second gets
    // SECOND_COLOR_ID: 6140 + 1 = 6141.
    for (int i = 0; i < 2; ++i) {
        m_colors[i] = new CColorCombo(this, FIRST_COLOR_ID + i, 24, 4);
        m_colors[i]->setObjectName(QString::number(FIRST_COLOR_ID + i));
        auto* label = new QLabel(ResText(labels[i]), this);
        PlaceColorRow(grid, row, label, *m_colors[i]);
        AddValueControl(label);
        m_colors[i]->Init(0);
        AddValueControl(m_colors[i]);
        // Only a combo that has a button registers one.
        if (m_colors[i]->GetButton())
            AddValueControl(m_colors[i]->GetButton());
    }
}

void CPlot3DPage::ShowValues(const CCharString& values) {
    QComboBox* combos[] = {m_lineStyle, m_lineWidth, m_pointStyle, m_axes, m_surfaceStyle, m_mesh};
    // Index i reads field i + 1, so the axes combo at index 3 takes the fourth field.
    for (size_t i = 0; i < std::size(kNameFields); ++i)
        SelectNameId(combos[i], IdOfField(values, static_cast<int>(i) + 1, kNameFields[i].names));
    CPlotValue color;
    CCustomColors* names = ProgramCustomColors();
    // The colour text is parsed once, and both the preset and the two colours are then asked of
    // the same object, so the controls show one consistent colouring.
    color.SetColorText(PA_SURFACE_COLOR, ValueField(values, kColorField), names);
    unsigned table = 0;
    SelectNameId(m_preset, color.GetColorChoice(table, names));
    // Both start at 0, so an entry that GetColorRGBs does not fill is shown as the colour for RGB
    // 0.
    uint32_t rgbs[2] = {0, 0};
    color.GetColorRGBs(rgbs, names);
    for (int i = 0; i < 2; ++i)
        m_colors[i]->SelectColorNotify(ColorValueFromPlotRGB(rgbs[i]));
}

// The reverse of ShowValues. Each of the six names is followed by its comma, so the colour text
// can be added at the end without another separator and lands in field 7.
CCharString CPlot3DPage::ReadValues() {
    QComboBox* combos[] = {m_lineStyle, m_lineWidth, m_pointStyle, m_axes, m_surfaceStyle, m_mesh};
    CCharString values;
    for (size_t i = 0; i < std::size(kNameFields); ++i)
        values += NameOfId(kNameFields[i].names, SelectedNameId(combos[i])) + ",";
    const uint32_t rgbs[2] = {PlotRGBFromColorValue(m_colors[0]->GetColor()),
                              PlotRGBFromColorValue(m_colors[1]->GetColor())};
    CPlotValue color;
    // The preset alone is not enough for the text, so the RGB values of both combos go in with it,
    // in the order from and to.
    color.SetColorPreset(PA_SURFACE_COLOR, SelectedNameId(m_preset), rgbs);
    return values + color.GetColorText();
}

void CPlot3DPage::OnOK() {
    CPlotDefaultsPage::OnOK();
    m_colors[0]->SaveCustomColors();
}
