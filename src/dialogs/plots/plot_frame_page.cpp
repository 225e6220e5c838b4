/*
 * Edits the size, unit, display, printing and placement of new plot frames as one comma-separated
 * text. ShowValues splits that text into the controls and ReadValues joins it again, so both must
 * keep the same field order. Lengths travel in twips whatever unit the spin edits show, and
 * SetLengthMode changes how they are shown. Which of the offset and float controls are usable
 * follows the placement, and OnPlacement settles that after values are shown, enabled or clicked.
 */
#include "dialogs/plots/plot_frame_page.h"

#include "app/program_resources.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "plots/plot_defaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

namespace {

// The frame defaults' name tables: units (and the names the unit chooser shows), display modes and what is printed,
// placements.
enum : unsigned { UNIT_NAMES = 10040, UNIT_DISPLAY = 10041, MODE_NAMES = 10042, PLACEMENT_NAMES = 10044 };
enum : int { PLACEMENT_INLINE = 1, PLACEMENT_DISPLAYED = 2, PLACEMENT_FLOATING = 3 };
// The fields of the value.
enum : int {
    // Counted from 1, as ValueField counts. Field 1 is the leading 0 that ReadValues writes and
    // ShowValues skips.
    FIELD_WIDTH = 2,
    FIELD_HEIGHT = 3,
    FIELD_UNIT = 4,
    FIELD_DISPLAY = 5,
    FIELD_PRINTED = 6,
    FIELD_PLACEMENT = 7,
    FIELD_OFFSET = 8,
    FIELD_FLOAT_FIRST = 9,
};

const CPlotDefaultsPage::Place kFramePlace = {CPlotFramePage::USER_TEMPLATE, CPlotFramePage::DOCUMENT_TEMPLATE,
                                              STRING_PLOT_FRAME_PAGE,        KEY_PLOT_DEFAULTS_PLOT_FRAME,
                                              PROPERTY_PLOT_FRAME,           0};

int Number(const CCharString& values, int field) {
    return std::atoi(ValueField(values, field).GetString());
}

CCharString Text(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return CCharString(text);
}

// The radio of an id counted from 1 (none for an id that is none).
void CheckId(const std::vector<QRadioButton*>& group, int id) {
    // Ids count from 1 and the vector from 0, so id 2 checks group[1]. The test also keeps an id
    // of 0 from indexing before the start.
    if (id >= 1 && id <= static_cast<int>(group.size()))
        group[static_cast<size_t>(id - 1)]->setChecked(true);
}

int CheckedId(const std::vector<QRadioButton*>& group) {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i) + 1;
    return 0;
}

std::vector<QRadioButton*> MakeRadios(QWidget* page, QGridLayout& grid, int& row, unsigned caption, int captionId,
                                      unsigned firstText, int firstId, int count) {
    grid.addWidget(MakeSettingsLabel(page, caption, captionId), row++, 0, 1, 4);
    // Radios with one parent exclude each other by default. A group of its own for each set lets
    // display, printing and placement each keep a checked radio on the same page.
    auto* group = new QButtonGroup(page);
    std::vector<QRadioButton*> radios;
    for (int i = 0; i < count; ++i) {
        QRadioButton* radio = MakeSettingsRadio(page, firstText + static_cast<unsigned>(i), firstId + i);
        group->addButton(radio);
        grid.addWidget(radio, row, i);
        radios.push_back(radio);
    }
    ++row;
    return radios;
}

} // namespace

CPlotFramePage::CPlotFramePage() : CPlotDefaultsPage(kFramePlace, nullptr) {}

CPlotFramePage::CPlotFramePage(CPreamble& properties) : CPlotDefaultsPage(kFramePlace, &properties) {}

void CPlotFramePage::MakeValueControls(QGridLayout& grid, int& row) {
    const struct {
        int edit;
        int caption;
        unsigned text;
        unsigned name;
        int minimum;
    } lengths[] = {
        {WIDTH_ID, WIDTH_CAPTION_ID, STRING_FRAME_WIDTH, STRING_PLOT_FRAME_WIDTH_NAME, MIN_LENGTH},
        {HEIGHT_ID, HEIGHT_CAPTION_ID, STRING_FRAME_HEIGHT, STRING_PLOT_FRAME_HEIGHT_NAME, MIN_LENGTH},
        {OFFSET_ID, OFFSET_CAPTION_ID, STRING_FRAME_OFFSET, STRING_PLOT_FRAME_OFFSET_NAME, -MAX_LENGTH},
    };
    for (int i = 0; i < 3; ++i) {
        m_lengths[i] = MakeSettingsSpinEdit(this, lengths[i].edit, SPIN_FIRST_ID + i, lengths[i].minimum, MAX_LENGTH,
                                            MIN_LENGTH, CSpinEdit::READ_LENGTH);
        m_lengthCaptions[i] = MakeSettingsLabel(this, lengths[i].text, lengths[i].caption);
        m_lengthCaptions[i]->setBuddy(m_lengths[i]);
        m_lengthNames[i] = MakeSettingsLabel(this, lengths[i].name, WIDTH_NAME_ID + i);
        m_lengthNames[i]->hide();
        grid.addWidget(m_lengthCaptions[i], row, 0);
        grid.addWidget(m_lengths[i], row++, 1);
        AddValueControl(m_lengthCaptions[i]);
        AddValueControl(m_lengths[i]);
    }
    m_unit = MakeNameCombo(this, UNIT_ID, UNIT_DISPLAY);
    auto* unitLabel = new QLabel(ResText(STRING_PLOT_FRAME_UNIT_LABEL), this);
    unitLabel->setBuddy(m_unit);
    grid.addWidget(unitLabel, row, 0);
    grid.addWidget(m_unit, row++, 1);
    AddValueControl(unitLabel);
    AddValueControl(m_unit);
    // Connected after MakeNameCombo has filled the list, since the first entry added already
    // changes the current index.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { OnUnitChange(); });

    m_display = MakeRadios(this, grid, row, STRING_FRAME_SHOWN_AS, DISPLAY_CAPTION_ID, STRING_FRAME_DISPLAY_FIRST,
                           DISPLAY_FIRST_ID, 4);
    m_printed = MakeRadios(this, grid, row, STRING_FRAME_PRINTED_LABEL, PRINTED_CAPTION_ID, STRING_FRAME_PRINTED_FIRST,
                           PRINTED_FIRST_ID, 4);
    m_placement = MakeRadios(this, grid, row, STRING_FRAME_STANDS, PLACEMENT_CAPTION_ID, STRING_FRAME_KIND_FIRST,
                             PLACEMENT_FIRST_ID, 3);
    // clicked comes from the user and not from setChecked, so ShowValues has to call OnPlacement
    // itself.
    for (int i = 0; i < 3; ++i)
        connect(m_placement[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { OnPlacement(i + 1); });
    grid.addWidget(new QLabel(ResText(STRING_FRAME_FLOATS_TO), this), row++, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        m_floats.push_back(
            MakeSettingsCheck(this, STRING_FRAME_OPTION_FIRST + 4 + static_cast<unsigned>(i), FLOAT_FIRST_ID + i));
        grid.addWidget(m_floats.back(), row, i);
    }
    ++row;
    for (const auto* group : {&m_display, &m_printed, &m_placement})
        for (QRadioButton* radio : *group)
            AddValueControl(radio);
    for (QCheckBox* check : m_floats)
        AddValueControl(check);
}

void CPlotFramePage::SetLengthMode(int unit) {
    const bool points = unit == UNIT_POINT;
    for (CSpinEdit* length : m_lengths) {
        // Runs before the mode changes, so that typed text is taken in while the old unit is still
        // in force.
        length->ReadText();
        length->SetModeAndStepText(unit, points ? "1.0" : "0.01", points ? 0 : 2);
    }
}

void CPlotFramePage::ShowValues(const CCharString& values) {
    const int unit = IdOfField(values, FIELD_UNIT, UNIT_NAMES);
    {
        // Keeps the selection from running OnUnitChange, which would switch the mode while the
        // spin edits still hold the previous values.
        const QSignalBlocker quiet(m_unit);
        SelectNameId(m_unit, unit);
    }
    const int fields[] = {FIELD_WIDTH, FIELD_HEIGHT, FIELD_OFFSET};
    for (int i = 0; i < 3; ++i)
        m_lengths[i]->SetValues(i == 2 ? -MAX_LENGTH : MIN_LENGTH, MAX_LENGTH, Number(values, fields[i]), false,
                                ENTRY_DECIMAL | ENTRY_NEGATIVE, UNIT_TWIPS);
    // A unit id outside UNIT_INCH to UNIT_POINT falls back to inches for the spin edits; the combo
    // box keeps the selection made above.
    SetLengthMode(unit >= UNIT_INCH && unit <= UNIT_POINT ? unit : UNIT_INCH);
    CheckId(m_display, IdOfField(values, FIELD_DISPLAY, MODE_NAMES));
    CheckId(m_printed, IdOfField(values, FIELD_PRINTED, MODE_NAMES));
    const int placement = IdOfField(values, FIELD_PLACEMENT, PLACEMENT_NAMES);
    CheckId(m_placement, placement);
    OnPlacement(placement);
    for (int i = 0; i < 4; ++i)
        m_floats[static_cast<size_t>(i)]->setChecked(Number(values, FIELD_FLOAT_FIRST + i) != 0);
}

CCharString CPlotFramePage::ReadValues() {
    int32_t lengths[3] = {};
    for (int i = 0; i < 3; ++i)
        m_lengths[i]->GetValueInMode(lengths[i], UNIT_TWIPS);
    // The offset is the third length but the eighth field, after the placement. A frame of 4320 by
    // 2880 twips with no offset and only the first float checked gives 0,4320,2880, then four
    // names, then 0,1,0,0,0.
    CCharString values = "0," + Text(lengths[0]) + "," + Text(lengths[1]) + "," +
                         NameOfId(UNIT_NAMES, SelectedNameId(m_unit)) + "," +
                         NameOfId(MODE_NAMES, CheckedId(m_display)) + "," + NameOfId(MODE_NAMES, CheckedId(m_printed)) +
                         "," + NameOfId(PLACEMENT_NAMES, CheckedPlacement()) + "," + Text(lengths[2]);
    for (QCheckBox* check : m_floats)
        values += check->isChecked() ? ",1" : ",0";
    return values;
}

int CPlotFramePage::CheckedPlacement() const {
    return CheckedId(m_placement);
}

void CPlotFramePage::EnableValues(bool enable) {
    // The base enables every value control, the offset and floats too; OnPlacement then turns off
    // those the placement does not use. Disabling needs no such step.
    CPlotDefaultsPage::EnableValues(enable);
    if (enable)
        OnPlacement(CheckedPlacement());
}

void CPlotFramePage::OnPlacement(int placement) {
    // While a document's page shows the user's settings its value controls stay disabled, and
    // ShowValues also comes through here. Without this test it would enable some of them again.
    if (!ValuesEnabled())
        return;
    // The line placement uses the offset, the floating one the checks, and the displayed one
    // neither.
    const bool inLine = placement == PLACEMENT_INLINE;
    m_lengthCaptions[2]->setEnabled(inLine);
    m_lengths[2]->setEnabled(inLine);
    for (QCheckBox* check : m_floats)
        check->setEnabled(placement == PLACEMENT_FLOATING);
}

void CPlotFramePage::OnUnitChange() {
    const int entry = m_unit->currentIndex();
    // Takes the entry's position, not its data: the first entry sets mode 1, so the order of
    // UNIT_DISPLAY has to follow the unit ids.
    if (entry >= 0)
        SetLengthMode(entry + 1);
}

bool CPlotFramePage::OnKillActive() {
    // The spin edits are null until MakeValueControls has run, so a page without a window passes
    // unchecked.
    if (!HasWindow())
        return true;
    for (int i = 0; i < 3; ++i) {
        if (!m_lengths[i]->Validate()) {
            m_lengths[i]->ReportInvalid(this, m_lengthNames[i]);
            return false;
        }
    }
    return true;
}
