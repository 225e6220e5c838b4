/*
 * Edits the bounds, sample counts, grid counts and variable order of one plot item. The
 * constructor makes all controls, fills them from the record and lets ApplyLayout show the groups
 * that LayoutOf picks for the plot type. The exchange button changes just the names and m_order;
 * the record stays untouched until accept, which validates the shown fields, writes what differs
 * from the loaded values and then replays the exchanges. Validate and accept ask LayoutOf again,
 * so they agree with the display on which fields count.
 */
#include "dialogs/plots/plot_intervals_dlg.h"

#include "app/program_resources.h"
#include "app/program_session.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/cas_session.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

namespace {

constexpr int32_t MIN_SAMPLES = 1;
constexpr int32_t FEW_SAMPLES = 99;
constexpr int32_t MANY_SAMPLES = 999;
constexpr int32_t MIN_GRID = 2;

bool IsThreeVariableType(int type) {
    return type >= PT_GRADIENT_3D && type <= PT_IMPLICIT_3D;
}

// Types 10, 11 and 16-18 sample few points per variable.
int SamplesLimit(int type) {
    return type == PT_GRADIENT_2D || type == PT_VECTOR_FIELD_2D || IsThreeVariableType(type) ? FEW_SAMPLES
                                                                                             : MANY_SAMPLES;
}

// The plot types outside the layout table: a space curve has one variable like a plane function, a parametric
// surface up to two like a surface.
int LayoutType(int type) {
    return type == PT_SPACE_CURVE ? PT_RECTANGULAR_2D : type == PT_PARAMETRIC_SURFACE ? PT_RECTANGULAR_3D : type;
}

QString FormatText(const QString& format, const QString& argument) {
    QString text = format;
    return text.replace("%s", argument);
}

} // namespace

CPlotIntervalsDlg::CPlotIntervalsDlg(CPlotRecord& record, int item, bool& changed, const CCharString& caption,
                                     QWidget* parent)
    : QDialog(parent), m_record(record), m_item(item), m_changed(changed) {
    setObjectName(QString::number(TEMPLATE));
    m_plotType = record.GetPlotType();
    const PlotObjectStyle style = record.GetItemStyle(item);
    // A complex parameter counts as two variables, so a surface with one complex parameter gets 2
    // here and two rows from LayoutOf.
    m_variableCount = style.parameterCount * (style.complex ? 2 : 1);
    m_parametricLike =
        style.kind == PO_FUNCTION_IMAGE || style.kind == PO_COMPLEX_IMAGE || style.kind == PO_CURVI_LINEAR;
    std::string title = caption.GetString();
    // Drops the marks of a menu caption, so that "&Tube..." reads "Tube" in the title.
    std::erase_if(title, [](char c) { return c == '&' || c == '.'; });
    const bool space = !IsPlotType2D(m_plotType) && m_plotType != PT_SPACE_CURVE;
    setWindowTitle(ResText(STRING_PLOT_INTERVALS_TITLE) + (space ? " - 3D " : " - 2D ") + FromAnsi(title.c_str()));
    MakeControls();

    for (int v = 0; v < 3; ++v) {
        // Variables count from 1 in the name calls and from 0 in the range calls further down. A
        // variable named neither by the item nor by the record is marked in m_hasName, which
        // blocks its exchange.
        CCharString name = record.GetItemVarDisplayText(item, v + 1);
        if (name.IsEmpty() && record.GetVarName(v + 1))
            name = CCharString(record.GetVarName(v + 1));
        m_names[static_cast<size_t>(v)] = name;
        m_hasName[static_cast<size_t>(v)] = !name.IsEmpty();
    }
    const std::span<const int32_t> sizes = record.GetGridSizes(item);
    // m_samples keeps the counts as loaded, with 0 where the record gives none, while the fields
    // show them clamped. accept compares with the loaded counts, so a stored 0 in a shown row
    // appears as 1 and is written as 1 on OK.
    for (size_t k = 0; k < m_samples.size(); ++k)
        m_samples[k] = k < sizes.size() ? sizes[k] : 0;
    const std::span<const int32_t> grid = record.GetPtsPerImageCurve(item);
    for (size_t k = 0; k < m_grid.size(); ++k)
        m_grid[k] = k < grid.size() ? grid[k] : 0;
    m_loadedRangeBits = record.GetRangeSetBits(item);

    const int limit = SamplesLimit(m_plotType);
    for (int v = 0; v < 3; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        row.low->setText(FromAnsi(record.GetRangeLowText(v, item, 16, false)));
        row.high->setText(FromAnsi(record.GetRangeHighText(v, item, 16, false)));
        row.samples->SetValues(MIN_SAMPLES, v == 2 ? FEW_SAMPLES : limit,
                               std::clamp(m_samples[static_cast<size_t>(v)], MIN_SAMPLES, v == 2 ? FEW_SAMPLES : limit),
                               false, 0, UNIT_PLAIN);
    }
    // The record holds one more than the tube field shows, in the second grid size: a stored 13
    // shows as 12, and accept adds the 1 back.
    m_tube->SetValues(MIN_GRID, MANY_SAMPLES, std::clamp(m_samples[1] - 1, MIN_GRID, MANY_SAMPLES), false, 0,
                      UNIT_PLAIN);
    if (grid.size() >= 2)
        for (size_t k = 0; k < m_grids.size(); ++k)
            m_grids[k]->SetValues(MIN_GRID, MANY_SAMPLES, std::clamp(m_grid[k], MIN_GRID, MANY_SAMPLES), false, 0,
                                  UNIT_PLAIN);
    ApplyLayout();
    ShowNames();
}

void CPlotIntervalsDlg::MakeControls() {
    auto* grid = new QGridLayout;
    for (int v = 0; v < 3; ++v) {
        Row& row = m_rows[static_cast<size_t>(v)];
        row.caption = MakeSettingsLabel(this, STRING_PLOT_INTERVAL_FROM, ROW_CAPTION_FIRST_ID + v);
        row.name = MakeSettingsLabel(this, 0, NAME_FIRST_ID + v);
        row.low = new QLineEdit(this);
        // Each row takes three ids in turn, for low, high and samples: v = 1 has 6039, 6040 and
        // 6041. The third row ends at 6044, just below TUBE_ID, so there is no room for a fourth
        // field per row.
        row.low->setObjectName(QString::number(LOW_FIRST_ID + 3 * v));
        row.to = MakeSettingsLabel(this, STRING_PLOT_RANGE_HIGH_LABEL, TO_CAPTION_FIRST_ID + v);
        row.high = new QLineEdit(this);
        row.high->setObjectName(QString::number(LOW_FIRST_ID + 3 * v + 1));
        row.samples =
            MakeSettingsSpinEdit(this, LOW_FIRST_ID + 3 * v + 2, 6208 + v, MIN_SAMPLES, MANY_SAMPLES, MIN_SAMPLES, 4);
        grid->addWidget(row.name, v + 1, 0);
        grid->addWidget(row.caption, v + 1, 1);
        grid->addWidget(row.low, v + 1, 2);
        grid->addWidget(row.to, v + 1, 3);
        grid->addWidget(row.high, v + 1, 4);
        grid->addWidget(row.samples, v + 1, 5);
    }
    m_samplesCaption = MakeSettingsLabel(this, STRING_PLOT_INTERVAL_SAMPLES, SAMPLES_CAPTION_ID);
    grid->addWidget(m_samplesCaption, 0, 5);
    m_tubeCaption = MakeSettingsLabel(this, STRING_PLOT_INTERVAL_TUBE, TUBE_CAPTION_ID);
    m_tube = MakeSettingsSpinEdit(this, TUBE_ID, 6211, MIN_GRID, MANY_SAMPLES, MIN_GRID, 4);
    grid->addWidget(m_tubeCaption, 4, 0, 1, 5);
    grid->addWidget(m_tube, 4, 5);
    for (int k = 0; k < 2; ++k) {
        m_gridCaptions[static_cast<size_t>(k)] = MakeSettingsLabel(
            this, STRING_PLOT_INTERVAL_GRID_FIRST + static_cast<unsigned>(k), GRID_CAPTION_FIRST_ID + k);
        m_grids[static_cast<size_t>(k)] =
            MakeSettingsSpinEdit(this, GRID_FIRST_ID + k, 6213 + k, MIN_GRID, MANY_SAMPLES, MIN_GRID, 4);
        grid->addWidget(m_gridCaptions[static_cast<size_t>(k)], 5 + k, 0, 1, 5);
        grid->addWidget(m_grids[static_cast<size_t>(k)], 5 + k, 5);
    }
    m_exchange = MakeSettingsButton(this, STRING_PLOT_INTERVAL_EXCHANGE, EXCHANGE_ID);
    grid->addWidget(m_exchange, 7, 0, 1, 2);
    connect(m_exchange, &QPushButton::clicked, this, [this] { OnExchange(); });
    // The texts the layout and the messages take.
    const unsigned texts[] = {STRING_PLOT_INTERVAL_SAMPLES,     STRING_PLOT_INTERVAL_GRID_SAMPLES,
                              STRING_PLOT_INTERVAL_POLAR,       STRING_PLOT_INTERVAL_SPHERICAL,
                              STRING_PLOT_INTERVAL_CYLINDRICAL, STRING_PLOT_INTERVAL_REAL,
                              STRING_PLOT_INTERVAL_IMAGINARY,   STRING_PLOT_RANGE_POINTS_NAME,
                              STRING_PLOT_RANGE_REVERSED,       STRING_PLOT_RANGE_NOT_NUMBER};
    // The hidden labels keep these texts so that they can be found by id. The order of the array
    // must follow the ids from SAMPLES_TEXT_ID on: STRING_PLOT_RANGE_REVERSED at index 8 gets
    // 6182, which is REVERSED_TEXT_ID. An entry put in the middle would give the later ids the
    // wrong text.
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i)
        MakeSettingsLabel(this, texts[i], SAMPLES_TEXT_ID + i)->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
}

// Starts from one row with samples and changes only what the type needs, so a type with no case
// here gets just that. LayoutType first maps the space curve and the parametric surface to types
// that have the same rows.
CPlotIntervalsDlg::Layout CPlotIntervalsDlg::LayoutOf() const {
    Layout layout;
    const int twoOrOne = m_variableCount >= 2 ? 2 : 1;
    switch (LayoutType(m_plotType)) {
    case PT_BOXES_LEFT:
    case PT_BOXES_MIDDLE:
    case PT_BOXES_RIGHT:
        layout.samples = false;
        break;
    case PT_CONFORMAL:
        layout.rows = 2;
        layout.grid = true;
        break;
    case PT_GRADIENT_2D:
    case PT_VECTOR_FIELD_2D:
    case PT_IMPLICIT_2D:
        layout.rows = 2;
        layout.exchange = true;
        break;
    case PT_RECTANGULAR_3D:
        layout.rows = twoOrOne;
        layout.exchange = !m_parametricLike;
        break;
    case PT_TUBE:
        layout.tube = true;
        break;
    case PT_CYLINDRICAL:
    case PT_SPHERICAL:
        layout.rows = twoOrOne;
        layout.exchange = true;
        break;
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
    case PT_IMPLICIT_3D:
        layout.rows = 3;
        layout.exchange = true;
        break;
    default:
        break;
    }
    return layout;
}

void CPlotIntervalsDlg::ApplyLayout() {
    const Layout layout = LayoutOf();
    for (int v = 0; v < 3; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        const bool shown = v < layout.rows;
        for (QWidget* control :
             {static_cast<QWidget*>(row.caption), static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.low),
              static_cast<QWidget*>(row.to), static_cast<QWidget*>(row.high)})
            control->setVisible(shown);
        row.samples->Show(shown && layout.samples);
    }
    m_samplesCaption->setVisible(layout.samples);
    m_tubeCaption->setVisible(layout.tube);
    m_tube->Show(layout.tube);
    for (size_t k = 0; k < m_grids.size(); ++k) {
        m_gridCaptions[k]->setVisible(layout.grid);
        m_grids[k]->Show(layout.grid);
    }
    m_exchange->setVisible(layout.exchange);

    // Every id passed here must belong to a label made in MakeControls, as the pointer found is
    // used at once.
    const auto text = [this](int id) { return findChild<QLabel*>(QString::number(id))->text(); };
    if (layout.samples)
        m_samplesCaption->setText(text(m_plotType == PT_CONFORMAL ? GRID_SAMPLES_TEXT_ID : SAMPLES_TEXT_ID));
    // The switch hides or rewords single captions, so it has to come after the loop above, which
    // would show them again.
    QLabel* first = m_rows[0].caption;
    QLabel* second = m_rows[1].caption;
    switch (LayoutType(m_plotType)) {
    case PT_RECTANGULAR_2D:
        first->setVisible(!m_parametricLike);
        break;
    case PT_ODE_NUMERIC:
    case PT_PARAMETRIC_2D:
    case PT_POLAR_PARAMETRIC:
    case PT_TUBE:
        first->hide();
        break;
    case PT_POLAR:
        first->setText(text(POLAR_TEXT_ID));
        break;
    case PT_CONFORMAL:
    case PT_RECTANGULAR_3D:
        if (m_plotType == PT_CONFORMAL || m_parametricLike) {
            first->hide();
            second->hide();
        }
        break;
    case PT_CYLINDRICAL:
    case PT_SPHERICAL:
        first->setText(text(POLAR_TEXT_ID));
        second->setText(text(m_plotType == PT_CYLINDRICAL ? CYLINDRICAL_TEXT_ID : SPHERICAL_TEXT_ID));
        break;
    default:
        break;
    }
    // Controls with a number above 0 as object name are the ones switched here; a name that is no
    // number converts to 0 and is passed over. isHidden is asked because the dialog is not on
    // screen yet, when isVisible would be false for each control. Without a running engine all of
    // them and OK are disabled.
    const bool active = g_CasSession && g_CasSession->IsEngineRunning();
    for (QWidget* control : findChildren<QWidget*>())
        if (control->objectName().toInt() > 0 && control->objectName().toInt() != TEMPLATE)
            control->setEnabled(active && !control->isHidden());
    m_ok->setEnabled(active);
}

void CPlotIntervalsDlg::ShowNames() {
    // A conformal plot shows two rows for one variable: its name goes into the formats with the
    // ids 6179 and 6180, and m_names is not used.
    if (m_plotType == PT_CONFORMAL) {
        const QString variable = FromAnsi(m_record.GetItemVarDisplayText(1, 1));
        for (int k = 0; k < 2; ++k)
            m_rows[static_cast<size_t>(k)].name->setText(
                FormatText(findChild<QLabel*>(QString::number(CONFORMAL_FORMAT_FIRST_ID + k))->text(), variable));
        return;
    }
    for (size_t v = 0; v < m_rows.size(); ++v)
        m_rows[v].name->setText(FromAnsi(m_names[v]));
}

// Swaps two neighbouring variables in the dialog alone; the bounds stay in their rows. For
// three-variable types the pair alternates, which walks through all six orders: xyz, yxz, yzx,
// zyx, zxy, xzy and back to xyz. Other types keep state 1 and swap the first two back and forth.
// If either variable has no name, nothing moves and the state stays.
void CPlotIntervalsDlg::OnExchange() {
    const int first = m_exchangeState == 1 ? 0 : 1;
    if (!m_hasName[static_cast<size_t>(first)] || !m_hasName[static_cast<size_t>(first + 1)])
        return;
    std::swap(m_names[static_cast<size_t>(first)], m_names[static_cast<size_t>(first + 1)]);
    std::swap(m_order[static_cast<size_t>(first)], m_order[static_cast<size_t>(first + 1)]);
    if (IsThreeVariableType(m_plotType))
        m_exchangeState = 1 - m_exchangeState;
    ShowNames();
}

// Accepts two numbers whose high is not below the low: 3 to 3 passes, 5 to 3 is refused at the low
// field. When neither text is a number, the low field is the one reported.
bool CPlotIntervalsDlg::CheckInterval(int v) {
    const Row& row = m_rows[static_cast<size_t>(v)];
    const CCharString low = ToAnsi(row.low->text().trimmed());
    const CCharString high = ToAnsi(row.high->text().trimmed());
    QLineEdit* wrong = nullptr;
    int refusal = 0;
    if (!IsNumberText(low.GetString()) || !IsNumberText(high.GetString())) {
        wrong = IsNumberText(low.GetString()) ? row.high : row.low;
        refusal = NOT_NUMBER_TEXT_ID;
    } else if (std::strtod(high.GetString(), nullptr) < std::strtod(low.GetString(), nullptr)) {
        wrong = row.low;
        refusal = REVERSED_TEXT_ID;
    }
    return !wrong || RefuseField(this, refusal, wrong);
}

bool CPlotIntervalsDlg::CheckSpin(CSpinEdit* spin) {
    if (spin->Validate())
        return true;
    spin->ReportInvalid(this, findChild<QLabel*>(QString::number(BAD_NUMBER_TEXT_ID)));
    return false;
}

// Checks only the groups the layout shows and stops at the first refusal, so the user deals with
// one field at a time. accept relies on this before it reads any field.
bool CPlotIntervalsDlg::Validate() {
    const Layout layout = LayoutOf();
    if (layout.grid && !(CheckSpin(m_grids[0]) && CheckSpin(m_grids[1])))
        return false;
    // The rows from the last: the variables a surface or a solid adds are checked before its first.
    for (int v = layout.rows - 1; v >= 0; --v)
        if (!CheckInterval(v))
            return false;
    if (layout.samples)
        for (int v = 0; v < layout.rows; ++v)
            if (!CheckSpin(m_rows[static_cast<size_t>(v)].samples))
                return false;
    return !layout.tube || CheckSpin(m_tube);
}

// Follows the same path as OnExchange, from xyz and state 1, so the two must be changed together.
// For the order yzx it exchanges variables 1 and 2, then 2 and 3. Only the final order counts:
// seven clicks on a three-variable plot leave the same order as one and are replayed as one. Six
// steps make the full round, which bounds the loop.
void CPlotIntervalsDlg::ReplayExchanges() {
    std::array<char, 3> order{'x', 'y', 'z'};
    int state = 1;
    for (int step = 0; step < 6 && order != m_order; ++step) {
        const int first = state == 1 ? 0 : 1;
        std::swap(order[static_cast<size_t>(first)], order[static_cast<size_t>(first + 1)]);
        m_record.ExchangeItemVariables(m_item, first + 1, first + 2);
        if (IsThreeVariableType(m_plotType))
            state = 1 - state;
    }
}

void CPlotIntervalsDlg::accept() {
    if (!Validate())
        return;
    const Layout layout = LayoutOf();
    bool wrote = false;
    int changedRanges = 0;
    for (int v = 0; v < layout.rows; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        const CCharString low = ToAnsi(row.low->text().trimmed());
        const CCharString high = ToAnsi(row.high->text().trimmed());
        // The bounds are compared as text in the same form the constructor loaded, so an untouched
        // field is not written back and does not set its bit. Bit v stands for variable v: a
        // change in the third row adds 4.
        if (low != m_record.GetRangeLowText(v, m_item, 16, false)) {
            m_record.SetRangeLowText(v, m_item, low.GetString(), false);
            changedRanges |= 1 << v;
        }
        if (high != m_record.GetRangeHighText(v, m_item, 16, false)) {
            m_record.SetRangeHighText(v, m_item, high.GetString(), false);
            changedRanges |= 1 << v;
        }
    }
    int32_t value = 0;
    for (int v = 0; layout.samples && v < layout.rows; ++v) {
        if (m_rows[static_cast<size_t>(v)].samples->GetValue(value) && value != m_samples[static_cast<size_t>(v)]) {
            m_record.SetGridSizeComponent(m_item, v, value);
            wrote = true;
        }
    }
    if (layout.tube && m_tube->GetValue(value) && value + 1 != m_samples[1]) {
        m_record.SetGridSizeComponent(m_item, 1, value + 1);
        wrote = true;
    }
    if (layout.grid) {
        // The two counts go to the record as a pair, so both are written when either differs.
        std::array<int32_t, 2> grid = m_grid;
        for (size_t k = 0; k < grid.size(); ++k)
            m_grids[k]->GetValue(grid[k]);
        if (grid != m_grid) {
            m_record.SetPtsPerImageCurve(m_item, grid);
            wrote = true;
        }
    }
    // Comes after the bounds and counts, which are written by row, so the exchanges act on a
    // record that already holds them. Clicks that ended at xyz again write nothing.
    if (m_order != std::array<char, 3>{'x', 'y', 'z'}) {
        ReplayExchanges();
        wrote = true;
    }
    // The flag is raised but never cleared here, as an earlier opening may have set it. The
    // changed bits are added to those loaded: 1 loaded and 4 changed give 5.
    if (wrote || changedRanges) {
        m_changed = true;
        m_record.SetRangeSetBits(m_item, m_loadedRangeBits | changedRanges, CPlotRecord::RANGE_SET_BITS);
    }
    QDialog::accept();
}

int CPlotIntervalsDlg::Run(CPlotRecord& record, int item, bool& changed, const CCharString& caption, QWidget* parent) {
    CPlotIntervalsDlg dialog(record, item, changed, caption, parent);
    return RunModal(dialog);
}
