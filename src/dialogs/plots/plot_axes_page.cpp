/*
 * Edits the axes of one plot record: scaling, style, ticks and labels. OnInitDialog takes the
 * record from the frame, makes the controls, and keeps the starting values in members, against
 * which Changed later compares the controls. Handlers for clicks only adjust what is shown or
 * enabled, and nothing reaches the record before OnOK. OnOK writes only when the CAS engine is
 * running and something differs, and then marks the plot for recomputing and the frame as changed.
 */
#include "dialogs/plots/plot_axes_page.h"

#include "app/program_session.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/plots/plot_defaults_page.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_placement.h"
#include "platform/code_pages/ansi_text.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The axes styles' names (as set and saved) and display names, of plane plots and of the others.
enum : unsigned { STYLE_NAMES_2D = 10022, STYLE_DISPLAY_2D = 10023, STYLE_NAMES_3D = 10030, STYLE_DISPLAY_3D = 10031 };
// The plot type behind each scaling radio, by the radio's index. OnInitDialog, CheckedScaling and
// the click handlers all depend on this order.
constexpr int kScalingTypes[3] = {PT_RECTANGULAR_2D, PT_LOG, PT_LOG_LOG};

// Relies on the box plot types having consecutive values between these two.
bool IsBoxes(int type) {
    return type >= PT_BOXES_LEFT && type <= PT_BOXES_RIGHT;
}

// The types among which the page can switch; for others the scaling radios are hidden.
bool IsScalable(int type) {
    return type == PT_RECTANGULAR_2D || type == PT_LOG || type == PT_LOG_LOG;
}

} // namespace

CPlotAxesPage::CPlotAxesPage(CFramePlacement& frame)
    : CZJPropertyPage(TEMPLATE, STRING_PLOT_AXES_PAGE), m_frame(frame) {}

// Needs m_record to be set already, since a plane plot and a spatial one take different tables of
// axes styles.
void CPlotAxesPage::MakeControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // All the radios share the page as parent, so without separate groups the scaling, tick and
    // label choices would uncheck one another.
    auto* scaling = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_scaling[i] =
            MakeSettingsRadio(this, STRING_PLOT_AXES_SCALING_FIRST + static_cast<unsigned>(i), LINEAR_ID + i);
        scaling->addButton(m_scaling[i]);
        grid->addWidget(m_scaling[i], row, i);
        // i is captured by value, so each radio keeps its own type after the loop has moved on.
        connect(m_scaling[i], &QRadioButton::clicked, this, [this, i] { OnScaling(kScalingTypes[i]); });
    }
    ++row;
    m_styles = MakeNameCombo(this, STYLE_ID, m_record->IsPlotType2D() ? STYLE_DISPLAY_2D : STYLE_DISPLAY_3D);
    // Each caption's mnemonic moves the focus to its control.
    QLabel* styleCaption = MakeSettingsLabel(this, STRING_PLOT_AXES_STYLE, STYLE_CAPTION_ID);
    styleCaption->setBuddy(m_styles);
    grid->addWidget(styleCaption, row, 0);
    grid->addWidget(m_styles, row++, 1, 1, 2);
    connect(m_styles, &QComboBox::currentIndexChanged, this, [this] { OnStyleChange(); });
    m_equal = MakeSettingsCheck(this, STRING_PLOT_AXES_EQUAL, EQUAL_ID);
    grid->addWidget(MakeSettingsLabel(this, STRING_PLOT_AXES_EQUAL_CAPTION, EQUAL_CAPTION_ID), row, 0);
    grid->addWidget(m_equal, row++, 1, 1, 2);

    grid->addWidget(MakeSettingsLabel(this, STRING_PLOT_AXES_TICKS, TICKS_CAPTION_ID), row++, 0, 1, 3);
    m_ticksAuto = MakeSettingsRadio(this, STRING_PLOT_AXES_TICKS_AUTO, TICKS_AUTO_ID);
    m_ticksCount = MakeSettingsRadio(this, STRING_PLOT_AXES_TICKS_COUNT, TICKS_COUNT_ID);
    auto* ticks = new QButtonGroup(this);
    ticks->addButton(m_ticksAuto);
    ticks->addButton(m_ticksCount);
    grid->addWidget(m_ticksAuto, row, 0);
    grid->addWidget(m_ticksCount, row++, 1);
    connect(m_ticksAuto, &QRadioButton::clicked, this, [this] { OnTickMode(); });
    connect(m_ticksCount, &QRadioButton::clicked, this, [this] { OnTickMode(); });
    for (int i = 0; i < 3; ++i) {
        // Three counts are made for every plot; ShowTickCounts hides the third for a plane one.
        m_countEdits[static_cast<size_t>(i)] =
            MakeSettingsSpinEdit(this, COUNT_FIRST_ID + i, 6207 + i, 0, MAX_TICKS, 0, 4);
        QLabel* countCaption = MakeSettingsLabel(this, STRING_PLOT_AXES_COUNT_FIRST + static_cast<unsigned>(i),
                                                 COUNT_CAPTION_FIRST_ID + i);
        countCaption->setBuddy(m_countEdits[static_cast<size_t>(i)]);
        grid->addWidget(countCaption, row, 0);
        grid->addWidget(m_countEdits[static_cast<size_t>(i)], row++, 1);
    }
    m_noTicksCheck = MakeSettingsCheck(this, STRING_PLOT_AXES_NO_TICKS, NO_TICKS_ID);
    grid->addWidget(MakeSettingsLabel(this, 0, NO_TICKS_CAPTION_ID), row, 0);
    grid->addWidget(m_noTicksCheck, row++, 1, 1, 2);
    const int captions[3] = {X_LABEL_CAPTION_ID, 0, Z_LABEL_CAPTION_ID};
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<size_t>(i);
        grid->addWidget(MakeSettingsLabel(this, STRING_PLOT_AXES_LABEL_FIRST + static_cast<unsigned>(i), captions[i]),
                        row, 0);
        // The ids alternate between default and own: axis 0 gets the first id and the next, axis 1
        // the first plus 2 and plus 3.
        m_labelDefault[n] = MakeSettingsRadio(this, STRING_PLOT_AXES_LABEL_DEFAULT, LABEL_DEFAULT_FIRST_ID + 2 * i);
        m_labelOwn[n] = MakeSettingsRadio(this, STRING_PLOT_AXES_LABEL_OWN, LABEL_DEFAULT_FIRST_ID + 2 * i + 1);
        auto* pair = new QButtonGroup(this);
        pair->addButton(m_labelDefault[n]);
        pair->addButton(m_labelOwn[n]);
        m_labelEdits[n] = new QLineEdit(this);
        m_labelEdits[n]->setObjectName(QString::number(LABEL_EDIT_FIRST_ID + i));
        grid->addWidget(m_labelDefault[n], row, 1);
        grid->addWidget(m_labelOwn[n], row, 2);
        grid->addWidget(m_labelEdits[n], row++, 3);
        connect(m_labelDefault[n], &QRadioButton::clicked, this, [this, i] { OnLabelChoice(i); });
        connect(m_labelOwn[n], &QRadioButton::clicked, this, [this, i] { OnLabelChoice(i); });
    }
    // Never shown: OnKillActive finds this label by its id and passes it along when it reports an
    // invalid count.
    MakeSettingsLabel(this, STRING_PLOT_AXES_COUNT_NAME, COUNT_NAME_ID)->hide();
    grid->setRowStretch(row, 1);
}

// Without a plot the page stays empty, and OnKillActive and OnOK test m_record before they touch a
// control. Otherwise the starting values are read first, then shown, and the controls that do not
// suit the plot are hidden last.
void CPlotAxesPage::OnInitDialog() {
    m_record = m_frame.m_plot.get();
    if (!m_record)
        return;
    // m_plotType follows the scaling radios, while m_initialType keeps the type the page was
    // opened with.
    m_plotType = m_initialType = m_record->GetPlotType();
    MakeControls();
    const int style = m_record->GetAxesStyleChoice(m_record->IsPlotType2D());
    // When the record reports no style, id 1 is shown and also kept as the starting style, so this
    // substitution alone does not count as a change.
    m_style = style > 0 ? style : 1;
    m_constrained = m_record->GetConstrained();
    m_tickMode = m_record->GetTickMode();
    m_noTicks = m_record->GetTicksDisabled();
    m_counts = m_record->GetTickCounts();
    m_labelFlags = m_record->GetLabelOverrides();
    for (int i = 0; i < 3; ++i) {
        m_labels[static_cast<size_t>(i)] = m_record->GetAxisLabelText(i);
        m_countEdits[static_cast<size_t>(i)]->SetValues(0, MAX_TICKS, m_counts[static_cast<size_t>(i)], false, 0,
                                                        UNIT_PLAIN);
    }
    {
        // Selecting the style would otherwise run OnStyleChange before the rest of the page is
        // filled. EnableTicksAndLabels is called once near the end instead.
        const QSignalBlocker quiet(m_styles);
        SelectNameId(m_styles, m_style);
    }
    m_equal->setChecked(m_constrained != 0);
    // A type outside the table leaves all three radios unchecked; CheckedScaling then answers with
    // the initial type.
    for (int i = 0; i < 3; ++i)
        if (m_plotType == kScalingTypes[i])
            m_scaling[i]->setChecked(true);
    // Equal scaling is not offered for PT_LOG; OnScaling keeps to the same rule, and OnOK writes 0
    // for that type.
    m_equal->setEnabled(m_plotType != PT_LOG);
    (m_tickMode == 1 ? m_ticksCount : m_ticksAuto)->setChecked(true);
    m_noTicksCheck->setChecked(m_noTicks != 0);
    for (size_t i = 0; i < 3; ++i) {
        // Bit i of the flags says that axis i has its own label. The text is filled in either way,
        // but its edit shows only when the bit is set.
        const bool own = (m_labelFlags & (1 << i)) != 0;
        m_labelEdits[i]->setText(FromAnsi(m_labels[i]));
        (own ? m_labelOwn[i] : m_labelDefault[i])->setChecked(true);
        m_labelEdits[i]->setVisible(own);
    }
    // Box plots offer neither a style nor equal scaling, so both controls go together with their
    // captions.
    if (IsBoxes(m_plotType)) {
        const int boxes[] = {STYLE_CAPTION_ID, STYLE_ID, EQUAL_CAPTION_ID, EQUAL_ID};
        for (int id : boxes)
            findChild<QWidget*>(QString::number(id))->hide();
    }
    if (!IsScalable(m_plotType))
        for (QRadioButton* radio : m_scaling)
            radio->hide();
    // A plane plot has no third axis, so its caption, both radios and the edit are hidden.
    if (m_record->IsPlotType2D()) {
        findChild<QWidget*>(QString::number(Z_LABEL_CAPTION_ID))->hide();
        m_labelDefault[2]->hide();
        m_labelOwn[2]->hide();
        m_labelEdits[2]->hide();
    }
    // Both calls read the controls, so they must come after the tick radios and the style have
    // been set.
    ShowTickCounts();
    EnableTicksAndLabels();
    // With no running engine the page is for viewing only, and OnOK writes nothing in that state.
    // This comes last because EnableTicksAndLabels would enable some controls again.
    if (!(g_CasSession && g_CasSession->IsEngineRunning())) {
        for (QWidget* control : findChildren<QWidget*>())
            control->setEnabled(false);
    }
}

// The counts and their captions show only while the count radio is checked, and the third only for
// a plot that is not plane.
void CPlotAxesPage::ShowTickCounts() {
    const bool shown = m_ticksCount->isChecked();
    for (int i = 0; i < 3; ++i) {
        const bool axis = shown && (i < 2 || !m_record->IsPlotType2D());
        m_countEdits[static_cast<size_t>(i)]->Show(axis);
        findChild<QWidget*>(QString::number(COUNT_CAPTION_FIRST_ID + i))->setVisible(axis);
    }
}

// Without axes there is nothing to carry ticks or labels, so these controls are disabled. They
// keep their contents and come back when another style is chosen.
void CPlotAxesPage::EnableTicksAndLabels() {
    const bool enable = SelectedStyle() != STYLE_NO_AXES;
    for (QWidget* control : std::initializer_list<QWidget*>{m_ticksAuto, m_ticksCount, m_noTicksCheck})
        control->setEnabled(enable);
    for (size_t i = 0; i < 3; ++i) {
        m_countEdits[i]->setEnabled(enable);
        m_labelDefault[i]->setEnabled(enable);
        m_labelOwn[i]->setEnabled(enable);
        m_labelEdits[i]->setEnabled(enable);
    }
}

int CPlotAxesPage::SelectedStyle() const {
    return SelectedNameId(m_styles);
}

// Falls back on the starting type when no radio is checked, so a box plot, whose radios are
// hidden, does not appear changed.
int CPlotAxesPage::CheckedScaling() const {
    for (int i = 0; i < 3; ++i)
        if (m_scaling[i]->isChecked())
            return kScalingTypes[i];
    return m_initialType;
}

// Builds the same bits that the record keeps: own labels for axes 0 and 2 give 1 + 4 = 5.
int CPlotAxesPage::LabelFlags() const {
    int flags = 0;
    for (size_t i = 0; i < 3; ++i)
        if (m_labelOwn[i]->isChecked())
            flags |= 1 << i;
    return flags;
}

// Only the page's own copy of the type changes here; the record gets it in OnOK.
void CPlotAxesPage::OnScaling(int plotType) {
    m_plotType = plotType;
    m_equal->setEnabled(plotType != PT_LOG);
}

void CPlotAxesPage::OnTickMode() {
    ShowTickCounts();
}

void CPlotAxesPage::OnLabelChoice(int axis) {
    const auto n = static_cast<size_t>(axis);
    m_labelEdits[n]->setVisible(m_labelOwn[n]->isChecked());
}

void CPlotAxesPage::OnStyleChange() {
    EnableTicksAndLabels();
}

// Counts matter only when the count radio is checked. The first visible one that is invalid is
// reported, and false is returned so that the page is not left; hidden counts are passed over, as
// the user could not correct them.
bool CPlotAxesPage::OnKillActive() {
    if (!HasWindow() || !m_record || !m_ticksCount->isChecked())
        return true;
    for (CSpinEdit* count : m_countEdits) {
        if (!count->isHidden() && !count->Validate()) {
            count->ReportInvalid(this, findChild<QLabel*>(QString::number(COUNT_NAME_ID)));
            return false;
        }
    }
    return true;
}

// Compares every control with the values kept by OnInitDialog. OnOK relies on it to avoid
// recomputing a plot that nobody altered.
bool CPlotAxesPage::Changed() {
    // The equal box may still be checked while PT_LOG is chosen, but it then counts as 0, the same
    // as OnOK writes.
    const uint8_t equal = m_equal->isChecked() && m_plotType != PT_LOG ? 1 : 0;
    if (m_plotType != m_initialType || equal != (m_constrained != 0 ? 1 : 0) || SelectedStyle() != m_style ||
        CheckedScaling() != m_initialType || (m_ticksCount->isChecked() ? 1 : 0) != m_tickMode ||
        m_noTicksCheck->isChecked() != (m_noTicks != 0))
        return true;
    int32_t count = 0;
    // A count that yields no value is skipped, since there is nothing to compare.
    for (size_t i = 0; i < 3; ++i)
        if (m_countEdits[i]->GetValue(count) && count != m_counts[i])
            return true;
    const int flags = LabelFlags();
    // Only the three axis bits of the stored flags are compared, as LabelFlags cannot produce
    // others.
    if (flags != (m_labelFlags & 7))
        return true;
    // A text counts only for an axis with its own label. One typed and then switched back to the
    // default is caught by the flags if it matters.
    for (size_t i = 0; i < 3; ++i)
        if ((flags & (1 << i)) && ToAnsi(m_labelEdits[i]->text()) != m_labels[i])
            return true;
    return false;
}

void CPlotAxesPage::OnOK() {
    if (!m_record || !(g_CasSession && g_CasSession->IsEngineRunning()) || !Changed())
        return;
    m_record->SetConstrained(m_plotType == PT_LOG ? 0 : (m_equal->isChecked() ? 1 : 0));
    const bool plane = m_record->IsPlotType2D();
    // The record takes the style by its stored name, so the selected id is looked up in the names
    // table for this kind of plot, not in the display table that filled the combo.
    const CCharString name = NameOfId(plane ? STYLE_NAMES_2D : STYLE_NAMES_3D, SelectedStyle());
    if (plane)
        m_record->SetAxesStyle2DByName(name.GetString());
    else
        m_record->SetAxesStyle3DByName(name.GetString());
    m_record->SetPlotType(m_plotType);
    m_record->SetTickMode(m_ticksCount->isChecked() ? 1 : 0);
    m_record->SetTicksDisabled(m_noTicksCheck->isChecked() ? 1 : 0);
    int32_t count = 0;
    for (size_t i = 0; i < 3; ++i)
        if (m_countEdits[i]->GetValue(count))
            m_record->SetTickCount(i, static_cast<uint16_t>(count));
    // The flags are written as a whole, so an axis switched back to the default loses its bit even
    // though its text is not touched below.
    const int flags = LabelFlags();
    m_record->SetLabelOverrides(flags);
    for (size_t i = 0; i < 3; ++i) {
        // An axis with the default label keeps its earlier text in the record.
        if (!(flags & (1 << i)))
            continue;
        const CCharString text = ToAnsi(m_labelEdits[i]->text());
        // An own label left empty is passed as null instead of an empty string.
        const char* label = text.IsEmpty() ? nullptr : text.GetString();
        i == 0   ? m_record->SetAxisLabelTextX(label)
        : i == 1 ? m_record->SetAxisLabelTextY(label)
                 : m_record->SetAxisLabelTextZ(label);
    }
    // Marks the record for recomputing, and the line below adds the contents bit to the frame's
    // mask without disturbing bits already set there.
    m_record->SetMustRecompute(1);
    m_frame.m_changeMask |= CFramePlacement::CHANGE_CONTENTS;
}
