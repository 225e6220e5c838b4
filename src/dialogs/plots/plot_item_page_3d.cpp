/*
 * Builds the value controls of a space plot's item page and moves an item's settings between them
 * and the plot record. The record gives most styles as names, which LoadValues turns into the ids
 * the combos carry; ShowValues selects them, and Shown, ValuesChanged and ApplyItem take them
 * back. LayOut sorts the item into surface, field curve or other curve and enables controls
 * accordingly, and the combo handlers adjust this while the user chooses. A tube's radius bypasses
 * m_loaded and lives in the second math pane.
 */
#include "dialogs/plots/plot_item_page_3d.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/plots/plot_defaults_page.h"
#include "foundation/string_ids.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"
#include "plots/plot_rgb.h"
#include "plots/plot_types.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <span>

namespace {

// The meshes Maple cannot draw.
constexpr int kMapleLacksMeshes[] = {3, 4};

// An item without a stored name gives 0.
int IdOf(unsigned table, const CCharString& name) {
    return name.IsEmpty() ? 0 : ResIdFromName(table, name.GetString());
}

// An id the combo doesn't list, such as the 0 of a missing name, selects the first entry, so the
// combo doesn't end up blank.
void SelectOrFirst(QComboBox* combo, int id) {
    const int index = combo->findData(id);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

CPlotItemPage3D::CPlotItemPage3D(CTesvikView& owner, CFramePlacement& frame)
    : CPlotItemPage(TEMPLATE, owner, frame, 2) {}

// Types outside this list give 0, which leaves the type field empty. The range check relies on the
// order of the plot types from PT_TUBE to PT_IMPLICIT_3D.
unsigned CPlotItemPage3D::TypeNameStringId() const {
    const int type = PlotType();
    const bool named = type == PT_RECTANGULAR_3D || (type >= PT_TUBE && type <= PT_IMPLICIT_3D) ||
                       type == PT_SPACE_CURVE || type == PT_PARAMETRIC_SURFACE;
    return named ? PlotTypeNameStringId(type) : 0;
}

void CPlotItemPage3D::MakeValueControls(QGridLayout& grid, int& row) {
    m_radiusCaption = MakeSettingsLabel(this, STRING_PLOT_ITEM_RADIUS, 6023);
    grid.addWidget(m_radiusCaption, row++, 0, 1, 4);
    m_radius = new QWidget(this);
    // The widget is the place for the radius pane; its control id is the first pane id plus the
    // pane's number, 1.
    CPaneSet::SetControlId(*m_radius, int{CPaneSet::PANE_CONTROL_FIRST} + int{RADIUS_PANE});
    m_radius->setMinimumSize(360, 40);
    grid.addWidget(m_radius, row++, 0, 1, 4);
    AddNameCombos(
        grid, row,
        {
            {STRING_PLOT_ITEM_PRESET, 6011, m_preset, PRESET_ID, RCDATA_SURFACE_COLOR_DISPLAY},
            {STRING_PLOT_ITEM_LINE_STYLE, 6014, m_lineStyle, LINE_STYLE_ID, RCDATA_LINE_STYLE_DISPLAY},
            {STRING_PLOT_ITEM_LINE_WIDTH, 6015, m_lineWidth, LINE_WIDTH_ID, RCDATA_LINE_WIDTH_DISPLAY},
            {STRING_PLOT_ITEM_POINT_STYLE, 6016, m_pointStyle, POINT_STYLE_ID, RCDATA_POINT_STYLE_DISPLAY},
            {STRING_PLOT_ITEM_SURFACE_STYLE, 6017, m_surfaceStyle, SURFACE_STYLE_ID, RCDATA_SURFACE_STYLE_DISPLAY},
            {STRING_PLOT_ITEM_MESH, 6018, m_mesh, MESH_ID, RCDATA_SURFACE_MESH_DISPLAY},
            {STRING_PLOT_ITEM_CURVE_STYLE, 6019, m_curveStyle, CURVE_STYLE_ID, RCDATA_CURVE_STYLE_DISPLAY},
        });
    // The index is looked up anew for each mesh, because removing one entry moves those behind it.
    // With Maple, an item stored with a removed mesh shows the first one left.
    if (ActiveEngine() == PLOT_ENGINE_MAPLE)
        for (int id : kMapleLacksMeshes)
            if (const int index = m_mesh->findData(id); index >= 0)
                m_mesh->removeItem(index);
    const unsigned colorLabels[2] = {STRING_PLOT_ITEM_COLOR, STRING_PLOT_ITEM_SECOND_COLOR};
    for (size_t i = 0; i < 2; ++i) {
        m_colors[i] = new CColorCombo(this, FIRST_COLOR_ID + static_cast<int>(i), 24, 4);
        m_colors[i]->setObjectName(QString::number(FIRST_COLOR_ID + static_cast<int>(i)));
        m_colors[i]->Init(0);
        PlaceColorRow(grid, row, MakeSettingsLabel(this, colorLabels[i], 6012 + static_cast<int>(i)), *m_colors[i]);
    }
    // The activated signal comes only from a choice by the user, so filling the combos in
    // ShowValues doesn't run these handlers; LayOut sets the same state after loading.
    connect(m_surfaceStyle, &QComboBox::activated, this, [this] { OnSurfaceStyle(); });
    connect(m_curveStyle, &QComboBox::activated, this, [this] { OnCurveStyle(); });
    connect(m_preset, &QComboBox::activated, this, [this] { OnPreset(); });
}

// A surface needs more than two dimensions and must be neither a list of points nor a vector
// field. The image of a function counts only with two or more parameters; with one it is a curve.
// The answer is for the current item, so ApplyItem has to be called with that item's number.
bool CPlotItemPage3D::IsSurfaceItem() const {
    const PlotObjectStyle style = Record()->GetItemStyle(GetCurrentItem());
    return style.dimension > 2 && style.kind != PO_EXPLICIT_LIST && style.kind != PO_VECTOR_FIELD &&
           !(style.kind == PO_FUNCTION_IMAGE && style.parameterCount < 2);
}

void CPlotItemPage3D::LoadValues(int n) {
    const CPlotRecord& record = *Record();
    Values values;
    values.preset = IdOf(RCDATA_SURFACE_COLOR_NAMES, record.GetItemColorName(n, false));
    record.GetItemColorRGBs(n, values.rgbs);
    values.lineStyle = IdOf(RCDATA_LINE_STYLE_NAMES, record.GetLineStyleName(n));
    values.lineWidth = IdOf(RCDATA_LINE_WIDTH_NAMES, record.GetLineWidthName(n));
    values.pointStyle = IdOf(RCDATA_POINT_STYLE_NAMES, record.GetPointStyleName(n, false));
    values.surfaceStyle = IdOf(RCDATA_SURFACE_STYLE_NAMES, record.GetSurfaceStyleName(n));
    values.mesh = IdOf(RCDATA_SURFACE_MESH_NAMES, record.GetSurfaceMeshName(n));
    const int curve = IdOf(RCDATA_CURVE_STYLE_NAMES, record.GetCurveStyleName(n));
    // An item without a curve style counts as drawn with a line, which makes LayOut enable the
    // line controls.
    values.curveStyle = curve > 0 ? curve : CURVE_LINE;
    m_loaded = values;
}

void CPlotItemPage3D::ShowValues() {
    SelectOrFirst(m_preset, m_loaded.preset);
    for (size_t i = 0; i < 2; ++i)
        m_colors[i]->SelectColorNotify(ColorValueFromPlotRGB(m_loaded.rgbs[i]));
    SelectOrFirst(m_lineStyle, m_loaded.lineStyle);
    SelectOrFirst(m_lineWidth, m_loaded.lineWidth);
    SelectOrFirst(m_pointStyle, m_loaded.pointStyle);
    SelectOrFirst(m_surfaceStyle, m_loaded.surfaceStyle);
    SelectOrFirst(m_mesh, m_loaded.mesh);
    SelectOrFirst(m_curveStyle, m_loaded.curveStyle);
    // The radius is a math expression and goes straight from the record into its pane. The current
    // item's number has to be set before this runs.
    if (PlotType() == PT_TUBE) {
        const std::unique_ptr<CObjectList> radius = Record()->GetItemRadiusCopy(GetCurrentItem(), nullptr);
        Panes().PutPaneList(RADIUS_PANE, radius.get());
    }
}

// Surfaces show surface style and mesh; field curves show both greyed out; other curves show the
// curve style instead. The line and point controls are then enabled by what is really drawn.
void CPlotItemPage3D::LayOut() {
    const auto control = [this](int id) { return findChild<QWidget*>(QString::number(id)); };
    const auto set = [](QWidget* widget, bool shown, bool enabled) {
        widget->setVisible(shown);
        widget->setEnabled(enabled);
    };
    const int type = PlotType();
    const bool surface = IsSurfaceItem();
    // Items of gradient and vector field plots that aren't surfaces are drawn with lines, without
    // a choice.
    const bool fieldCurve = !surface && (type == PT_GRADIENT_3D || type == PT_VECTOR_FIELD_3D);
    const bool tube = type == PT_TUBE;
    for (int id : std::initializer_list<int>{6017, SURFACE_STYLE_ID, 6018, MESH_ID})
        set(control(id), surface || fieldCurve, surface);
    for (int id : std::initializer_list<int>{6019, CURVE_STYLE_ID})
        set(control(id), !surface && !fieldCurve, !surface && !fieldCurve);
    bool lines = false;
    bool points = false;
    if (surface) {
        // A surface never enables the line controls, and the point style only when it is drawn as
        // points.
        points = SelectedNameId(m_surfaceStyle) == SURFACE_POINTS;
    } else if (fieldCurve) {
        lines = true;
    } else {
        lines = SelectedNameId(m_curveStyle) == CURVE_LINE;
        // Exactly one of the two holds for a curve: any style other than CURVE_LINE takes the
        // point style.
        points = !lines;
    }
    // A tube hides line style and width, and ApplyItem doesn't store them for it.
    for (int id : std::initializer_list<int>{6014, LINE_STYLE_ID, 6015, LINE_WIDTH_ID})
        set(control(id), !tube, lines);
    for (int id : std::initializer_list<int>{6016, POINT_STYLE_ID})
        control(id)->setEnabled(points);
    m_radiusCaption->setVisible(tube);
    m_radius->setVisible(tube);
    const PlotObjectStyle style = Record()->GetItemStyle(GetCurrentItem());
    // A list of points has no intervals to set.
    IntervalsButton()->setEnabled(!(type == PT_RECTANGULAR_3D && !surface && style.kind == PO_EXPLICIT_LIST));
    // Maple takes one colour at most, so the second stays disabled and OnPreset decides about the
    // first.
    if (ActiveEngine() == PLOT_ENGINE_MAPLE) {
        OnPreset();
        for (int id : std::initializer_list<int>{6013, SECOND_COLOR_ID})
            control(id)->setEnabled(false);
    }
    // Comes last, so that nothing above enables a control again.
    if (ActiveEngine() == 0)
        EnableForBrowsing();
}

// Repeats LayOut's rule for surfaces when the user picks another style.
void CPlotItemPage3D::OnSurfaceStyle() {
    findChild<QWidget*>("6016")->setEnabled(SelectedNameId(m_surfaceStyle) == SURFACE_POINTS);
    m_pointStyle->setEnabled(SelectedNameId(m_surfaceStyle) == SURFACE_POINTS);
}

// Line style and width go with a line, the point style with every other curve style.
void CPlotItemPage3D::OnCurveStyle() {
    const bool line = SelectedNameId(m_curveStyle) == CURVE_LINE;
    for (QWidget* widget : {static_cast<QWidget*>(m_lineStyle), static_cast<QWidget*>(m_lineWidth)})
        widget->setEnabled(line);
    m_pointStyle->setEnabled(!line);
}

// With other engines both colours stay as they are, whatever the colouring.
void CPlotItemPage3D::OnPreset() {
    if (ActiveEngine() != PLOT_ENGINE_MAPLE)
        return;
    const bool user = SelectedNameId(m_preset) == PRESET_USER_COLOR;
    findChild<QWidget*>("6012")->setEnabled(user);
    m_colors[0]->setEnabled(user);
}

// Every field is read from its control, including disabled and hidden ones.
CPlotItemPage3D::Values CPlotItemPage3D::Shown() const {
    Values values;
    values.preset = SelectedNameId(m_preset);
    for (size_t i = 0; i < 2; ++i)
        values.rgbs[i] = PlotRGBFromColorValue(m_colors[i]->GetColor());
    values.lineStyle = SelectedNameId(m_lineStyle);
    values.lineWidth = SelectedNameId(m_lineWidth);
    values.pointStyle = SelectedNameId(m_pointStyle);
    values.surfaceStyle = SelectedNameId(m_surfaceStyle);
    values.mesh = SelectedNameId(m_mesh);
    values.curveStyle = SelectedNameId(m_curveStyle);
    return values;
}

bool CPlotItemPage3D::ValuesChanged() const {
    const Values shown = Shown();
    return shown.preset != m_loaded.preset || shown.rgbs != m_loaded.rgbs || shown.lineStyle != m_loaded.lineStyle ||
           shown.lineWidth != m_loaded.lineWidth || shown.pointStyle != m_loaded.pointStyle ||
           shown.surfaceStyle != m_loaded.surfaceStyle || shown.mesh != m_loaded.mesh ||
           shown.curveStyle != m_loaded.curveStyle;
}

// The radius isn't part of Values, so the pane's own modified mark tells whether it was edited.
bool CPlotItemPage3D::OtherPaneChanged() {
    return PlotType() == PT_TUBE && Panes().IsPaneModified(RADIUS_PANE);
}

// Writes each setting with a call of its own, and only those that suit the item, so the record
// keeps its values for the rest.
void CPlotItemPage3D::ApplyItem(int n) {
    CPlotRecord& record = *Record();
    const Values shown = Shown();
    if (PlotType() == PT_TUBE) {
        // An emptied radius pane resets the radius instead of storing an empty expression.
        if (Panes().IsPaneEmpty(RADIUS_PANE))
            record.ResetItemRadius(n);
        else
            record.SetItemRadius(n, Panes().GetPaneText(RADIUS_PANE));
    } else {
        record.SetLineStyle(n, shown.lineStyle);
        record.SetLineWidth(n, shown.lineWidth);
    }
    // An expression that wasn't edited is left alone in the record, not rewritten from the pane's
    // text.
    if (Panes().IsPaneModified(0))
        record.SetItemExpression(n, Panes().GetPaneText(0));
    record.SetItemColorPreset(n, shown.preset, shown.rgbs);
    record.SetPointStyle(n, shown.pointStyle);
    // A surface stores its style and mesh, a curve its curve style; the hidden counterpart isn't
    // written.
    if (IsSurfaceItem()) {
        record.SetSurfaceStyle(n, shown.surfaceStyle);
        record.SetSurfaceMesh(n, shown.mesh);
    } else {
        record.SetCurveStyle(n, shown.curveStyle);
    }
}

void CPlotItemPage3D::SaveCustomColors() {
    for (CColorCombo* color : m_colors)
        color->SaveCustomColors();
}
