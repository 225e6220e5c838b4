/*
 * Edits the axis ranges a plot is viewed in and, for a space plot, its two angles and lighting,
 * and makes or deletes the plot's snapshot picture. OnInitDialog builds the controls, fills them
 * from the record and remembers what it loaded. OnKillActive checks the entries, and OnOK writes
 * them only if Changed finds a difference from the loaded state. The snapshot buttons work at once
 * on the link and do not wait for OnOK. Without a running engine the controls are disabled, and
 * checking and writing are skipped.
 */
#include "dialogs/plots/plot_view_page.h"

#include "app/program_session.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/cas_session.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/plot_snapshot_link.h"
#include "platform/code_pages/ansi_text.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

namespace {

// The axis numbers are added to AXIS_VIEW_X to reach the record's ranges and doubled to index
// m_bounds, so their order matters.
enum : int { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2, VIEW_DIGITS = 7 };

bool IsEngineActive() {
    return g_CasSession && g_CasSession->IsEngineRunning();
}

// Plots whose view is given by both axes' ranges together.
bool IsFieldType(int type) {
    // This relies on the order of the plot types: each one numbered from PT_CONFORMAL to
    // PT_IMPLICIT_2D counts.
    return type >= PT_CONFORMAL && type <= PT_IMPLICIT_2D;
}

bool IsOdeType(int type) {
    return type == PT_ODE || type == PT_ODE_NUMERIC;
}

QString FormatText(const QString& format, const QString& argument) {
    QString text = format;
    return text.replace("%s", argument);
}

} // namespace

CPlotViewPage::CPlotViewPage(CFramePlacement& frame, CPlotSnapshotLink* snapshot, bool justInserted)
    : CZJPropertyPage(TEMPLATE, STRING_PLOT_VIEW_PAGE), m_frame(frame), m_snapshot(snapshot),
      m_justInserted(justInserted) {}

// Meaningful only after OnInitDialog has read the plot type from the record.
bool CPlotViewPage::IsSpace() const {
    return !IsPlotType2D(m_plotType);
}

// Makes the controls of both dimensions; OnInitDialog then hides those that a plane plot does not
// use.
void CPlotViewPage::MakeControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    m_default = MakeSettingsCheck(this, STRING_PLOT_VIEW_DEFAULT, DEFAULT_VIEW_ID);
    grid->addWidget(m_default, row++, 0, 1, 4);
    connect(m_default, &QCheckBox::clicked, this, [this] { OnDefaultView(); });
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Low and high of an axis sit side by side: x has 0 and 1, y has 2 and 3, z has 4 and
            // 5. The ids and the loaded texts follow the same numbering.
            const auto n = static_cast<size_t>(2 * axis + side);
            m_boundCaptions[n] = MakeSettingsLabel(this,
                                                   side == 0 ? STRING_PLOT_VIEW_AXIS_FIRST + static_cast<unsigned>(axis)
                                                             : STRING_PLOT_RANGE_HIGH_LABEL,
                                                   BOUND_CAPTION_FIRST_ID + static_cast<int>(n));
            m_bounds[n] = new QLineEdit(this);
            m_bounds[n]->setObjectName(QString::number(BOUND_FIRST_ID + static_cast<int>(n)));
            grid->addWidget(m_boundCaptions[n], row, 2 * side);
            grid->addWidget(m_bounds[n], row, 2 * side + 1);
        }
        ++row;
    }
    grid->addWidget(MakeSettingsLabel(this, STRING_PLOT_VIEW_ANGLES, ANGLES_CAPTION_ID), row++, 0, 1, 4);
    // OnInitDialog sets these limits again when it fills the fields, so a changed limit must be
    // changed in both places.
    const struct {
        int id;
        int spin;
        int caption;
        unsigned text;
        int minimum;
        int maximum;
    } angles[] = {{THETA_ID, 6207, THETA_CAPTION_ID, STRING_PLOT_VIEW_ANGLE_FIRST, -360, 360},
                  {PHI_ID, 6208, PHI_CAPTION_ID, STRING_PLOT_VIEW_ANGLE_FIRST + 1, -180, 180},
                  {LIGHTING_ID, 6211, LIGHTING_CAPTION_ID, STRING_PLOT_VIEW_LIGHTING, 0, 4}};
    for (size_t i = 0; i < 3; ++i) {
        m_angles[i] =
            MakeSettingsSpinEdit(this, angles[i].id, angles[i].spin, angles[i].minimum, angles[i].maximum, 0, 5);
        grid->addWidget(MakeSettingsLabel(this, angles[i].text, angles[i].caption), row, 0);
        grid->addWidget(m_angles[i], row++, 1);
    }
    grid->addWidget(MakeSettingsLabel(this, STRING_PLOT_VIEW_SNAPSHOT, 6019), row, 0);
    m_snapshotName = MakeSettingsLabel(this, STRING_PLOT_VIEW_NO_SNAPSHOT, SNAPSHOT_NAME_ID);
    grid->addWidget(m_snapshotName, row++, 1, 1, 3);
    m_make = MakeSettingsButton(this, STRING_PLOT_VIEW_MAKE_SNAPSHOT, MAKE_SNAPSHOT_ID);
    m_delete = MakeSettingsButton(this, STRING_PLOT_VIEW_DELETE_SNAPSHOT, DELETE_SNAPSHOT_ID);
    grid->addWidget(m_make, row, 0, 1, 2);
    grid->addWidget(m_delete, row++, 2, 1, 2);
    connect(m_make, &QPushButton::clicked, this, [this] { OnMakeSnapshot(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteSnapshot(); });
    // A text's position fixes its label's id, ANGLE_NAME_ID + i, by which other methods find it; a
    // text inserted in the middle would shift the ids after it.
    const unsigned texts[] = {STRING_PLOT_VIEW_ANGLE_NAME, STRING_PLOT_INTERVAL_REAL,    STRING_PLOT_INTERVAL_IMAGINARY,
                              STRING_PLOT_RANGE_REVERSED,  STRING_PLOT_RANGE_NOT_NUMBER, STRING_PLOT_VIEW_LOG_BOUND,
                              STRING_PLOT_VIEW_NO_SNAPSHOT};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i)
        MakeSettingsLabel(this, texts[i], ANGLE_NAME_ID + i)->hide();
    grid->setRowStretch(row, 1);
}

void CPlotViewPage::OnInitDialog() {
    // The frame keeps ownership of the plot. While this pointer is null, before the page is first
    // opened or without a plot, OnKillActive and OnOK do nothing.
    m_record = m_frame.m_plot.get();
    if (!m_record)
        return;
    m_plotType = m_record->GetPlotType();
    MakeControls();
    if (m_justInserted)
        m_make->setEnabled(false);
    ShowSnapshot();
    m_delete->setEnabled(m_snapshot && m_snapshot->HasPicture());

    const int bits = m_record->GetOptionBits();
    if (!IsSpace()) {
        for (int id : {ANGLES_CAPTION_ID, THETA_CAPTION_ID, PHI_CAPTION_ID, LIGHTING_CAPTION_ID})
            findChild<QWidget*>(QString::number(id))->hide();
        for (CSpinEdit* spin : m_angles)
            spin->Show(false);
        // Entries 4 and 5 are the z bounds. Hiding them also takes them out of the comparison in
        // Changed.
        for (int n = 4; n < 6; ++n) {
            m_bounds[static_cast<size_t>(n)]->hide();
            m_boundCaptions[static_cast<size_t>(n)]->hide();
        }
        if (m_plotType == PT_CONFORMAL) {
            // Only the captions of the low bounds, entries 0 and 2, carry the variable's name;
            // those of the high bounds keep their common text.
            const QString variable = FromAnsi(m_record->GetItemVarDisplayText(1, 1));
            for (int axis = 0; axis < 2; ++axis)
                m_boundCaptions[static_cast<size_t>(2 * axis)]->setText(FormatText(
                    findChild<QLabel*>(QString::number(CONFORMAL_FORMAT_FIRST_ID + axis))->text(), variable));
        }
    }
    const int axes = IsSpace() ? 3 : 2;
    for (int axis = 0; axis < axes; ++axis) {
        // These texts fill the fields and later serve Changed as the basis for comparison.
        m_loaded[static_cast<size_t>(2 * axis)] =
            m_record->GetRangeLowText(CPlotRecord::AXIS_VIEW_X + axis, 0, VIEW_DIGITS, false);
        m_loaded[static_cast<size_t>(2 * axis + 1)] =
            m_record->GetRangeHighText(CPlotRecord::AXIS_VIEW_X + axis, 0, VIEW_DIGITS, false);
    }
    const bool xTexts = !m_loaded[0].IsEmpty() && !m_loaded[1].IsEmpty();
    const bool yTexts = !m_loaded[2].IsEmpty() && !m_loaded[3].IsEmpty();
    const bool xView = (bits & CPlotRecord::VIEW_SET_X) != 0;
    const bool yView = (bits & CPlotRecord::VIEW_SET_Y) != 0;
    // What counts as a default view depends on the type: a space plot must have no view bit set,
    // and an ODE plot is judged by its y bit alone. A field plot has its own view only with both
    // bits set and all four bound texts present; with an empty x low, for example, it opens as
    // default.
    if (IsSpace())
        m_defaultView = (bits & CPlotRecord::VIEW_SET_BITS) == 0;
    else if (IsOdeType(m_plotType))
        m_defaultView = !yView;
    else if (IsFieldType(m_plotType))
        m_defaultView = !(xTexts && yTexts && xView && yView);
    else
        m_defaultView = !(xView && yView);
    for (size_t n = 0; n < m_bounds.size(); ++n)
        m_bounds[n]->setText(FromAnsi(m_loaded[n]));
    m_default->setChecked(m_defaultView);
    if (IsSpace()) {
        m_theta = m_record->GetTheta();
        m_phi = m_record->GetPhi();
        m_lighting = m_record->GetLighting();
        const int32_t values[3] = {m_theta, m_phi, m_lighting};
        const int32_t limits[3][2] = {{-360, 360}, {-180, 180}, {0, 4}};
        for (size_t i = 0; i < 3; ++i)
            m_angles[i]->SetValues(limits[i][0], limits[i][1], values[i], false, ENTRY_NEGATIVE, UNIT_PLAIN);
    } else if (!IsOdeType(m_plotType) && !IsFieldType(m_plotType) && !xTexts) {
        // An ordinary plane plot that lacks either x bound text shows no x fields, so IsAxisOpen
        // reports x as closed and it is neither checked nor written.
        for (int n = 0; n < 2; ++n) {
            m_bounds[static_cast<size_t>(n)]->hide();
            m_boundCaptions[static_cast<size_t>(n)]->hide();
        }
    }
    // This must run after the check box is set, which it reads, and before the engine test below,
    // because it could enable bounds again.
    OnDefaultView();
    if (!IsEngineActive())
        for (QWidget* control : findChildren<QWidget*>())
            control->setEnabled(false);
}

bool CPlotViewPage::IsAxisOpen(int axis) const {
    // The low field answers for both, since the two fields of an axis are hidden and enabled
    // together. isHidden is used because isVisible would also be false when only the page around
    // the field is not showing.
    const QLineEdit* low = Bound(axis, false);
    return !low->isHidden() && low->isEnabled();
}

void CPlotViewPage::OnDefaultView() {
    // The bounds can be edited only when the default view is off.
    const bool own = !m_default->isChecked();
    for (QLineEdit* bound : m_bounds)
        bound->setEnabled(own);
    // A plane plot whose x view was never set keeps the x range of its items.
    if (!IsSpace() && !IsOdeType(m_plotType) && !IsFieldType(m_plotType) &&
        !(m_record->GetOptionBits() & CPlotRecord::VIEW_SET_X))
        for (int n = 0; n < 2; ++n)
            m_bounds[static_cast<size_t>(n)]->setEnabled(false);
}

void CPlotViewPage::ShowSnapshot() {
    // Only the file name is shown, without its folders; with no picture, the text comes from a
    // hidden label.
    m_snapshotName->setText(m_snapshot && m_snapshot->HasPicture()
                                ? QFileInfo(QString::fromStdString(m_snapshot->GetName())).fileName()
                                : findChild<QLabel*>(QString::number(NO_SNAPSHOT_TEXT_ID))->text());
}

void CPlotViewPage::OnMakeSnapshot() {
    m_frame.m_changeMask |= CFramePlacement::CHANGE_FILE;
    // Without the frame's link there is nothing to draw into.
    if (!m_snapshot)
        return;
    // A plot opened with a picture already there has it updated; otherwise a new one is created.
    if (m_snapshot->HasPicture())
        m_snapshot->Update();
    else
        m_snapshot->Create();
    // The frame keeps the picture it makes.
    m_frame.m_displayFlags |= FRAME_SNAPSHOTS;
    // The two buttons take turns: after a picture is made only deleting is offered, and after
    // deleting only making.
    m_make->setEnabled(false);
    m_delete->setEnabled(true);
    ShowSnapshot();
}

void CPlotViewPage::OnDeleteSnapshot() {
    if (m_snapshot)
        m_snapshot->Release();
    m_frame.m_changeMask |= CFramePlacement::CHANGE_FILE;
    m_frame.m_displayFlags &= ~FRAME_SNAPSHOTS;
    m_delete->setEnabled(false);
    m_make->setEnabled(true);
    ShowSnapshot();
}

bool CPlotViewPage::CheckRange(int axis) {
    // A hidden or disabled axis passes, since ApplyView will not write it either.
    if (!IsAxisOpen(axis))
        return true;
    QLineEdit* low = Bound(axis, false);
    QLineEdit* high = Bound(axis, true);
    const CCharString lowText = ToAnsi(low->text().trimmed());
    const CCharString highText = ToAnsi(high->text().trimmed());
    QLineEdit* wrong = nullptr;
    int refusal = 0;
    if (!IsNumberText(lowText.GetString()) || !IsNumberText(highText.GetString())) {
        // The low field is blamed first; the high one only when the low is a number.
        wrong = IsNumberText(lowText.GetString()) ? high : low;
        refusal = NOT_NUMBER_TEXT_ID;
    } else if (std::strtod(highText.GetString(), nullptr) < std::strtod(lowText.GetString(), nullptr)) {
        wrong = low;
        refusal = REVERSED_TEXT_ID;
    } else if (IsPlotAxisLogarithmic(m_plotType, axis) && std::strtod(lowText.GetString(), nullptr) <= 0) {
        // Testing the low bound is enough for a logarithmic axis, because by now the high bound is
        // known to be no smaller: 0 to 100 is refused, 0.1 to 100 passes.
        wrong = low;
        refusal = LOG_BOUND_TEXT_ID;
    }
    return !wrong || RefuseField(this, refusal, wrong);
}

bool CPlotViewPage::OnKillActive() {
    // With nothing that could be edited there is nothing to refuse, so the page may be left.
    if (!HasWindow() || !m_record || !IsEngineActive())
        return true;
    // With the default view on, the bounds are not used, so their texts are not checked.
    if (!m_default->isChecked())
        for (int axis = 0; axis < (IsSpace() ? 3 : 2); ++axis)
            if (!CheckRange(axis))
                return false;
    if (IsSpace()) {
        // The angles and lighting are checked even with the default view on, because OnOK writes
        // them in either case.
        for (CSpinEdit* spin : m_angles) {
            if (!spin->Validate()) {
                spin->ReportInvalid(this, findChild<QLabel*>(QString::number(ANGLE_NAME_ID)));
                return false;
            }
        }
    }
    return true;
}

bool CPlotViewPage::Changed() const {
    if (m_default->isChecked() != m_defaultView)
        return true;
    // Texts are compared, not numbers, so "1.0" in place of "1" counts as a change.
    if (!m_default->isChecked())
        for (size_t n = 0; n < m_bounds.size(); ++n)
            if (!m_bounds[n]->isHidden() && ToAnsi(m_bounds[n]->text().trimmed()) != m_loaded[n])
                return true;
    if (!IsSpace())
        return false;
    const int32_t loaded[3] = {m_theta, m_phi, m_lighting};
    int32_t value = 0;
    for (size_t i = 0; i < 3; ++i)
        if (m_angles[i]->GetValue(value) && value != loaded[i])
            return true;
    return false;
}

void CPlotViewPage::ApplyView(int axis, int bits) {
    // A closed axis keeps both its range and its view bits in the record.
    if (!IsAxisOpen(axis))
        return;
    const int range = CPlotRecord::AXIS_VIEW_X + axis;
    m_record->SetRangeLowText(range, 0, ToAnsi(Bound(axis, false)->text().trimmed()).GetString(), false);
    m_record->SetRangeHighText(range, 0, ToAnsi(Bound(axis, true)->text().trimmed()).GetString(), false);
    m_record->SetOptionBits(m_record->GetOptionBits() | bits);
}

void CPlotViewPage::OnOK() {
    // An unchanged page leaves the record alone and so does not cause the plot to be computed
    // again.
    if (!m_record || !IsEngineActive() || !Changed())
        return;
    if (m_default->isChecked()) {
        // Returning to the default view clears only the view bits; the range texts stay in the
        // record.
        m_record->SetOptionBits(
            m_record->GetOptionBits() &
            (~(IsSpace() ? CPlotRecord::VIEW_SET_BITS : CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y)));
    } else {
        // A plane plot has no z view, so its z range is never written.
        if (IsSpace())
            ApplyView(AXIS_Z, VIEW_Z);
        ApplyView(AXIS_X, VIEW_X);
        // Space and field plots set VIEW_Y; the other plane plots set just the y bit, VIEW_SET_Y.
        ApplyView(AXIS_Y, IsSpace() || IsFieldType(m_plotType) ? int{VIEW_Y} : int{CPlotRecord::VIEW_SET_Y});
    }
    if (IsSpace()) {
        int32_t value = 0;
        // Each value is stored only if its field yields a number; otherwise the record keeps its
        // old one.
        if (m_angles[0]->GetValue(value))
            m_record->SetTheta(value);
        if (m_angles[1]->GetValue(value))
            m_record->SetPhi(value);
        if (m_angles[2]->GetValue(value))
            m_record->SetLighting(static_cast<uint16_t>(value));
    }
    // Both marks are needed: one asks for the plot to be computed again, the other records in the
    // frame's change mask that the contents changed.
    m_record->SetMustRecompute(1);
    m_frame.m_changeMask |= CFramePlacement::CHANGE_CONTENTS;
}
