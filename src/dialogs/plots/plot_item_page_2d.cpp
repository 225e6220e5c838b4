/*
 * Builds the value controls of a plane plot's item page, fills them from the plot record and
 * writes them back. LoadValues copies one item's settings into m_loaded, ShowValues puts them into
 * the controls, and LayOut then hides or disables what the plot type has no use for. Shown reads
 * the controls back, ValuesChanged compares that with m_loaded, and ApplyItem stores it in the
 * record. LayOut reads the radio buttons and combos, so it needs the values shown first.
 */
#include "dialogs/plots/plot_item_page_2d.h"

#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/plots/plot_defaults_page.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "plots/plot_color.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"
#include "plots/plot_rgb.h"
#include "plots/plot_types.h"
#include "plots/plot_value.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <span>

namespace {

// Discontinuity values: found and drawn with gaps (the flag the page shows), and not looked for.
enum : int { DISCONT_SHOWN = 4, DISCONT_HIDDEN = 2, DISCONT_LEGACY_SHOWN = 1 };

// Bit 4 means shown in any combination, so 6 counts as shown. The value 1 counts only when it
// stands alone: 1 is shown, 3 is not.
bool MeansShown(int discontinuity) {
    return (discontinuity & DISCONT_SHOWN) != 0 || discontinuity == DISCONT_LEGACY_SHOWN;
}

bool TakesDiscontinuities(int type) {
    return type == PT_RECTANGULAR_2D || type == PT_LOG || type == PT_LOG_LOG;
}

bool IsParametric(int type) {
    return type == PT_PARAMETRIC_2D || type == PT_POLAR_PARAMETRIC;
}

// An id the combo doesn't list leaves the selection as it was.
void SelectIfThere(QComboBox* combo, int id) {
    const int index = combo->findData(id);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Sets visibility and enabling together, so a control shown here is also enabled, whatever state
// it had before. No entry may be null.
void SetShown(const std::initializer_list<QWidget*>& controls, bool shown) {
    for (QWidget* control : controls) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
}

} // namespace

CPlotItemPage2D::CPlotItemPage2D(CTesvikView& owner, CFramePlacement& frame)
    : CPlotItemPage(TEMPLATE, owner, frame, 1) {}

// Fills the grid from `row` downwards and leaves `row` below the last control, so that the caller
// can go on from there. The ids given here are also the object names that LayOut and
// OnLineOrPoints search for, so an id such as 6143 or 6014 has to stay the same in both places.
void CPlotItemPage2D::MakeValueControls(QGridLayout& grid, int& row) {
    grid.addWidget(MakeSettingsLabel(this, STRING_PLOT_ITEM_DRAWN_AS, 6143), row, 0);
    m_line = MakeSettingsRadio(this, STRING_PLOT_ITEM_LINE, LINE_ID);
    m_points = MakeSettingsRadio(this, STRING_PLOT_ITEM_POINTS, POINTS_ID);
    // Qt makes all radio buttons of one parent exclude each other unless they are grouped. The
    // line/points, form and box type choices therefore get a button group each; without them,
    // picking a box type would clear the form.
    auto* drawn = new QButtonGroup(this);
    drawn->addButton(m_line);
    drawn->addButton(m_points);
    grid.addWidget(m_line, row, 1);
    grid.addWidget(m_points, row++, 2);
    // The clicked signal comes from the user only; setChecked in ShowValues doesn't raise it.
    connect(m_line, &QRadioButton::clicked, this, [this] { OnLineOrPoints(false); });
    connect(m_points, &QRadioButton::clicked, this, [this] { OnLineOrPoints(true); });
    AddNameCombos(grid, row,
                  {
                      {STRING_PLOT_ITEM_LINE_STYLE, 6013, m_lineStyle, LINE_STYLE_ID, RCDATA_LINE_STYLE_DISPLAY},
                      {STRING_PLOT_ITEM_LINE_WIDTH, 6012, m_lineWidth, LINE_WIDTH_ID, RCDATA_LINE_WIDTH_DISPLAY},
                      {STRING_PLOT_ITEM_POINT_STYLE, 6014, m_pointStyle, POINT_STYLE_ID, RCDATA_POINT_STYLE_DISPLAY},
                  });
    m_color = new CColorCombo(this, COLOR_ID, 24, 4);
    m_color->setObjectName(QString::number(COLOR_ID));
    m_color->Init(0);
    PlaceColorRow(grid, row, MakeSettingsLabel(this, STRING_PLOT_ITEM_COLOR, 6015), *m_color);
    m_discont = MakeSettingsCheck(this, STRING_PLOT_ITEM_DISCONT, DISCONT_ID);
    grid.addWidget(m_discont, row++, 0, 1, 4);
    auto* forms = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // The position in m_forms is the form's value: 0 is Cartesian, 1 is polar.
        m_forms.push_back(
            MakeSettingsRadio(this, STRING_PLOT_ITEM_FORM_FIRST + static_cast<unsigned>(i), FORM_FIRST_ID + i));
        forms->addButton(m_forms.back());
        grid.addWidget(m_forms.back(), row, i);
    }
    ++row;
    grid.addWidget(MakeSettingsLabel(this, STRING_PLOT_ITEM_BOXES, 6029), row, 0);
    m_boxes = MakeSettingsSpinEdit(this, BOXES_ID, 6212, 1, MAX_BOXES, 1, 4);
    grid.addWidget(m_boxes, row++, 1);
    auto* boxTypes = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // The position in m_boxTypes is one less than the box type in the record, so types 1 to 4
        // sit at 0 to 3.
        m_boxTypes.push_back(
            MakeSettingsRadio(this, STRING_PLOT_ITEM_BOX_FIRST + static_cast<unsigned>(i), BOX_TYPE_FIRST_ID + i));
        boxTypes->addButton(m_boxTypes.back());
        grid.addWidget(m_boxTypes.back(), row, i);
    }
    ++row;
    // Stays hidden; it only supplies the field's name for the message in CheckValues.
    MakeSettingsLabel(this, STRING_PLOT_ITEM_BOXES_NAME, BOXES_NAME_ID)->hide();
}

// Takes every type from PT_BOXES_LEFT to PT_BOXES_RIGHT, so the box types have to stay next to
// each other in the enumeration.
bool CPlotItemPage2D::IsBoxes() const {
    return PlotType() >= PT_BOXES_LEFT && PlotType() <= PT_BOXES_RIGHT;
}

bool CPlotItemPage2D::DrawsLineOrPoints() const {
    const int type = PlotType();
    return type != PT_GRADIENT_2D && type != PT_VECTOR_FIELD_2D && type != PT_SPACE_CURVE;
}

void CPlotItemPage2D::LoadValues(int n) {
    const CPlotRecord& record = *Record();
    Values values;
    values.points = record.IsPointPlot(n);
    values.lineStyle = record.GetLineStyle(n);
    values.lineWidth = record.GetLineWidth(n);
    values.pointStyle = record.GetPointStyle(n);
    record.GetItemFirstColorRGB(n, values.rgb);
    // The raw value is kept beside its yes/no meaning, so that ApplyItem can hand it back
    // unaltered when the check box wasn't switched.
    values.discontinuity = record.GetDiscontBehavior(n);
    values.discontinuities = MeansShown(values.discontinuity);
    values.boxes = record.GetNumApproxIntBoxes(n);
    values.boxType = record.GetApproxIntBoxType(n);
    // The form isn't stored with the item; it follows from the type of the whole plot.
    values.form = PlotType() == PT_POLAR_PARAMETRIC ? 1 : 0;
    m_loaded = values;
}

void CPlotItemPage2D::ShowValues() {
    SelectIfThere(m_lineStyle, m_loaded.lineStyle);
    SelectIfThere(m_lineWidth, m_loaded.lineWidth);
    SelectIfThere(m_pointStyle, m_loaded.pointStyle);
    m_color->SelectColorNotify(ColorValueFromPlotRGB(m_loaded.rgb));
    m_discont->setChecked(m_loaded.discontinuities);
    if (IsBoxes()) {
        // A count outside the field's range is pulled to the nearer end: 0 shows as 1, 500 as 200.
        // The cast gives std::clamp three arguments of one type.
        m_boxes->SetValues(1, MAX_BOXES, std::clamp(m_loaded.boxes, 1, static_cast<int>(MAX_BOXES)), false, 0,
                           UNIT_PLAIN);
        CheckIndex(m_boxTypes, m_loaded.boxType - 1);
    } else {
        (m_loaded.points ? m_points : m_line)->setChecked(true);
    }
    // For other plot types the form buttons are hidden and keep whatever state they had.
    if (IsParametric(PlotType()))
        m_forms[static_cast<size_t>(m_loaded.form)]->setChecked(true);
}

// Decides from the plot type which groups of controls are visible. Integral boxes replace the item
// selector, the line/points choice and the point style with the box count and box types; a
// conformal plot loses only the selector of these.
void CPlotItemPage2D::LayOut() {
    const int type = PlotType();
    const bool boxes = IsBoxes();
    const bool selector = !boxes && type != PT_CONFORMAL;
    const bool lineOrPoints = !boxes && DrawsLineOrPoints() && type != PT_IMPLICIT_2D;
    const bool pointStyle = lineOrPoints;
    for (int id : {NUMBER_CAPTION_ID, NUMBER_ID, NUMBER_SPIN_ID, ADD_ID, DELETE_ID})
        if (auto* control = findChild<QWidget*>(QString::number(id)))
            control->setVisible(selector);
    SetShown({findChild<QWidget*>("6029"), m_boxes, &m_boxes->GetButton()}, boxes);
    for (QRadioButton* radio : m_boxTypes)
        SetShown({radio}, boxes);
    SetShown({findChild<QWidget*>("6143"), m_line, m_points}, lineOrPoints || type == PT_IMPLICIT_2D);
    SetShown({findChild<QWidget*>("6014"), m_pointStyle}, pointStyle || type == PT_IMPLICIT_2D);
    SetShown({m_discont}, TakesDiscontinuities(type));
    for (QRadioButton* radio : m_forms)
        SetShown({radio}, IsParametric(type));
    const PlotObjectStyle style = Record()->GetItemStyle(GetCurrentItem());
    // A rectangular item given as an explicit list of points has no intervals to set.
    IntervalsButton()->setEnabled(!(type == PT_RECTANGULAR_2D && style.kind == PO_EXPLICIT_LIST));
    // SetShown has just enabled the point style, so the line/points rule is applied again from the
    // button that is checked.
    if (!boxes && DrawsLineOrPoints())
        OnLineOrPoints(m_points->isChecked());
    // Has to come last, because the steps above enable controls again.
    if (ActiveEngine() == 0)
        EnableForBrowsing();
}

// Line style and width can be changed only while a line is drawn, the point style only while
// points are. The button is checked here too, so that a call from code leaves the choice and the
// enabled controls in agreement.
void CPlotItemPage2D::OnLineOrPoints(bool points) {
    if (!DrawsLineOrPoints())
        return;
    (points ? m_points : m_line)->setChecked(true);
    for (QWidget* control : {findChild<QWidget*>("6013"), static_cast<QWidget*>(m_lineStyle),
                             findChild<QWidget*>("6012"), static_cast<QWidget*>(m_lineWidth)})
        control->setEnabled(!points);
    for (QWidget* control : {findChild<QWidget*>("6014"), static_cast<QWidget*>(m_pointStyle)})
        control->setEnabled(points);
}

CPlotItemPage2D::Values CPlotItemPage2D::Shown() const {
    // Starting from the loaded values keeps fields without a control in use, such as the box count
    // of a curve, equal to m_loaded, so they never count as a change.
    Values values = m_loaded;
    values.points = m_points->isChecked();
    values.lineStyle = SelectedNameId(m_lineStyle);
    values.lineWidth = SelectedNameId(m_lineWidth);
    values.pointStyle = SelectedNameId(m_pointStyle);
    values.rgb = PlotRGBFromColorValue(m_color->GetColor());
    values.discontinuities = m_discont->isChecked();
    if (IsBoxes()) {
        int32_t boxes = 0;
        // A count that can't be read leaves the loaded one in place.
        if (m_boxes->GetValue(boxes))
            values.boxes = boxes;
        values.boxType = CheckedIndex(m_boxTypes) + 1;
    }
    if (IsParametric(PlotType()))
        values.form = m_forms[1]->isChecked() ? 1 : 0;
    return values;
}

bool CPlotItemPage2D::ValuesChanged() const {
    const Values shown = Shown();
    return shown.points != m_loaded.points || shown.lineStyle != m_loaded.lineStyle ||
           shown.lineWidth != m_loaded.lineWidth || shown.pointStyle != m_loaded.pointStyle ||
           shown.rgb != m_loaded.rgb || shown.discontinuities != m_loaded.discontinuities ||
           shown.boxes != m_loaded.boxes || shown.boxType != m_loaded.boxType || shown.form != m_loaded.form;
}

// Only the box count can be refused; the other controls offer fixed choices.
bool CPlotItemPage2D::CheckValues() {
    if (!IsBoxes() || m_boxes->Validate())
        return true;
    m_boxes->ReportInvalid(this, findChild<QLabel*>(QString::number(BOXES_NAME_ID)));
    return false;
}

// Box settings go straight into the record; everything else is collected in one PlotItemProperties
// and set in a single call. The style and coordinate system start from what the record holds, so
// that the parts this page doesn't show are passed on.
void CPlotItemPage2D::ApplyItem(int n) {
    CPlotRecord& record = *Record();
    const Values shown = Shown();
    if (IsBoxes()) {
        record.SetNumApproxIntBoxes(n, shown.boxes);
        record.SetApproxIntBoxType(n, shown.boxType);
    }
    PlotItemProperties properties;
    properties.item = n;
    properties.expression = Panes().GetPaneText(0);
    properties.style = record.GetItemStyle(n);
    if (const CPlotCoordSystem* coordinates = record.GetCoordinateSystem(n))
        properties.coordSystem = *coordinates;
    if (IsParametric(PlotType())) {
        // The form belongs to the whole plot, so switching it changes the type in the page and in
        // the record, and with it the form of the plot's other items. The coordinate system copied
        // above is replaced to match.
        SetPlotType(shown.form == 1 ? PT_POLAR_PARAMETRIC : PT_PARAMETRIC_2D);
        record.SetPlotType(PlotType());
        properties.coordSystem = CPlotCoordSystem(shown.form == 1 ? PCOORD_POLAR : PCOORD_CARTESIAN_2D, CCharString());
    }
    if (TakesDiscontinuities(PlotType()))
        properties.discontinuity = shown.discontinuities == MeansShown(m_loaded.discontinuity)
                                       ? m_loaded.discontinuity
                                       : (shown.discontinuities ? DISCONT_SHOWN : DISCONT_HIDDEN);
    properties.lineStyle = shown.lineStyle;
    properties.lineWidth = shown.lineWidth;
    properties.pointStyle = shown.pointStyle;
    properties.styleValue = shown.points ? 2 : 1;
    // A plane item has one flat colour, passed as a list of a single entry.
    properties.color.InitWithEntries(PCS_FLAT, 0, std::span<const uint32_t>(&shown.rgb, 1));
    record.SetItemProperties(std::move(properties));
}

void CPlotItemPage2D::SaveCustomColors() {
    m_color->SaveCustomColors();
}
