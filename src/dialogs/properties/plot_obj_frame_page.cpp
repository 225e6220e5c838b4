/*
 * Loads a frame record into controls and writes the edits back when the page is left. OnInitDialog
 * builds the widgets and fills three working values (m_placementWord, m_displayWord, m_unitCode)
 * and three length fields. The button handlers adjust these values and the controls, not the
 * record. OnKillActive checks the lengths first, then stores what differs and adds its marks to
 * m_changeMask. OnSetActive reads sizes and unit again when CHANGE_PLACEMENT is set. Bits and
 * modes are looked up by button position, so button order, ids and tables must change together.
 */
#include "dialogs/properties/plot_obj_frame_page.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <cstdlib>

namespace {

// The printed radios' placement bits, in the order of their buttons: contents and border, contents only, border
// only, nothing (the frame's space stays empty).
constexpr int kPrintedBits[4] = {PLACE_BORDER, 0, PLACE_BORDER | PLACE_NO_CONTENTS, PLACE_NO_CONTENTS};
// The display radios' modes, in the order of their buttons.
constexpr uint32_t kDisplayModes[4] = {3, 2, 1, 0};

// The placement word of the letters; letters without a kind stand in the line.
int PlacementWord(const std::string& letters) {
    // The kind is filled in both on loading and when OnKillActive compares, so letters without a
    // kind do not count as an edit.
    const int word = ParsePlacementLetters(letters.c_str(), nullptr);
    return word & CPlotObjFramePage::PLACEMENT_KIND_BITS ? word : word | PLACE_INLINE;
}

// Frames of these kinds have no inner extent that follows their size.
uint16_t ValidUnit(uint16_t unit) {
    // A code outside the range is shown as inches. OnKillActive compares through this function
    // too, so such a code stays in the record until the user picks a unit other than inches.
    return unit >= UNIT_INCH && unit <= UNIT_POINT ? unit : static_cast<uint16_t>(UNIT_INCH);
}

// Decides how OnKillActive stores a new size: for these two kinds it writes the width or height
// directly, for others it goes through SetWidthScaled or SetHeightScaled.
bool KeepsInnerExtent(uint16_t kind) {
    return kind == CFramePlacement::KIND_TEXT || kind == CFramePlacement::KIND_NO_PICTURE;
}

} // namespace

CPlotObjFramePage::CPlotObjFramePage() : CZJPropertyPage(TEMPLATE, STRING_FRAME_PLACEMENT_PAGE) {}

void CPlotObjFramePage::MakeControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    const unsigned captions[3] = {STRING_FRAME_WIDTH, STRING_FRAME_HEIGHT, STRING_FRAME_OFFSET};
    const unsigned names[3] = {STRING_PLOT_FRAME_WIDTH_NAME, STRING_PLOT_FRAME_HEIGHT_NAME,
                               STRING_PLOT_FRAME_OFFSET_NAME};
    for (int n = 0; n < 3; ++n) {
        // WIDTH_ID + n gives 6035, 6036 and 6037, the ids of width, height and offset; index 2
        // means the offset throughout the class.
        m_lengths[n] =
            MakeSettingsSpinEdit(this, WIDTH_ID + n, SPIN_FIRST_ID + n, 0, OFFSET_LIMIT, 0, CSpinEdit::READ_LENGTH);
        QLabel* caption = MakeSettingsLabel(this, captions[n], n == 2 ? OFFSET_CAPTION_ID : 0);
        caption->setBuddy(m_lengths[n]);
        if (n == 2)
            m_offsetCaption = caption;
        // These labels stay hidden; they hold the field names handed to ReportInvalid when a
        // length fails its check.
        m_names[n] = MakeSettingsLabel(this, names[n], NAME_FIRST_ID + n);
        m_names[n]->hide();
        grid->addWidget(caption, row, 0);
        grid->addWidget(m_lengths[n], row++, 1);
    }
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    auto* unitLabel = new QLabel(ResText(STRING_PLOT_FRAME_UNIT_LABEL), this);
    unitLabel->setBuddy(m_unit);
    grid->addWidget(unitLabel, row, 0);
    grid->addWidget(m_unit, row++, 1);
    // This signal also fires when code changes the index, which is why ShowUnit blocks it while
    // filling the combo.
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { OnUnitChange(); });

    grid->addWidget(new QLabel(ResText(STRING_FRAME_STANDS), this), row++, 0, 1, 4);
    // Radio buttons with the same parent exclude each other by default, so each of the three sets
    // has its own group; otherwise ticking a display mode would clear the placement.
    auto* placements = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_placement[i] = MakeSettingsRadio(this, STRING_FRAME_KIND_FIRST + static_cast<unsigned>(i), INLINE_ID + i);
        placements->addButton(m_placement[i]);
        grid->addWidget(m_placement[i], row, i);
        // setChecked does not emit clicked, so OnInitDialog has to call OnPlacement and
        // OnDefaultDisplay itself.
        connect(m_placement[i], &QRadioButton::clicked, this, [this, i] { OnPlacement(INLINE_ID + i); });
    }
    ++row;
    grid->addWidget(new QLabel(ResText(STRING_FRAME_FLOATS_TO), this), row++, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        m_floats.push_back(
            MakeSettingsCheck(this, STRING_FRAME_OPTION_FIRST + 4 + static_cast<unsigned>(i), FLOAT_FIRST_ID + i));
        grid->addWidget(m_floats.back(), row, i);
    }
    ++row;
    grid->addWidget(new QLabel(ResText(STRING_FRAME_PRINTED_LABEL), this), row++, 0, 1, 4);
    auto* printedGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_printed.push_back(
            MakeSettingsRadio(this, STRING_FRAME_PRINTED_FIRST + static_cast<unsigned>(i), PRINTED_FIRST_ID + i));
        printedGroup->addButton(m_printed.back());
        grid->addWidget(m_printed.back(), row, i);
    }
    ++row;
    grid->addWidget(new QLabel(ResText(STRING_FRAME_SHOWN_AS), this), row++, 0, 1, 4);
    m_defaultDisplay = MakeSettingsCheck(this, STRING_FRAME_DEFAULT_DISPLAY, DEFAULT_DISPLAY_ID);
    grid->addWidget(m_defaultDisplay, row++, 0, 1, 4);
    connect(m_defaultDisplay, &QCheckBox::clicked, this, [this] { OnDefaultDisplay(); });
    auto* displayGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_display.push_back(
            MakeSettingsRadio(this, STRING_FRAME_DISPLAY_FIRST + static_cast<unsigned>(i), DISPLAY_FIRST_ID + i));
        displayGroup->addButton(m_display.back());
        grid->addWidget(m_display.back(), row, i);
    }
    ++row;
    // The captions that frames other than plots show in place of the first two display and printed buttons.
    for (int i = 0; i < 4; ++i)
        MakeSettingsLabel(this, STRING_FRAME_OTHER_CAPTION_FIRST + static_cast<unsigned>(i), OTHER_CAPTION_FIRST_ID + i)
            ->hide();
    grid->setRowStretch(row, 1);
}

// Index 0 is the width, 1 the height and 2 the depth. Converting to the fields' scale lets callers
// compare a field with the record directly.
int32_t CPlotObjFramePage::RecordLength(int n) const {
    return TexPointsToFineTwips(n == 0 ? m_frame->m_width : n == 1 ? m_frame->m_height : m_frame->m_depth);
}

void CPlotObjFramePage::ShowLength(int n, int32_t fine) {
    m_lengths[n]->SetFineValue(fine, true);
}

// Width and height take their limits from the frame; the offset keeps the fixed range OnInitDialog
// gave it.
void CPlotObjFramePage::SetLengthRanges() {
    int32_t minimum = 0;
    int32_t maximum = 0;
    const int32_t wanted[2][2] = {{m_frame->GetMinWidth(), m_frame->GetMaxWidth()},
                                  {m_frame->GetMinHeight(), m_frame->GetMaxHeight()}};
    for (int n = 0; n < 2; ++n) {
        m_lengths[n]->GetRange(minimum, maximum);
        if (minimum != wanted[n][0] || maximum != wanted[n][1])
            m_lengths[n]->SetRange(wanted[n][0], wanted[n][1]);
    }
}

void CPlotObjFramePage::ShowUnit() {
    {
        // Without the blocker, filling the combo could run OnUnitChange and replace m_unitCode
        // with a passing selection.
        const QSignalBlocker quiet(m_unit);
        m_unit->Fill(m_unitCode - 1);
    }
    for (CSpinEdit* length : m_lengths)
        CMarginPage::ShowInUnit(*length, m_unitCode);
}

void CPlotObjFramePage::OnInitDialog() {
    MakeControls();
    // Without a frame the controls exist but stay unfilled, and OnKillActive and OnSetActive
    // return early as well.
    if (!m_frame)
        return;
    // Other kinds reuse the first two display and the first two printed radios under different
    // captions, copied from hidden labels that are found by id as object name. The modes and bits
    // behind the buttons stay the same.
    if (m_frame->m_recordKind != CFramePlacement::KIND_PLOT) {
        const int replaced[4] = {DISPLAY_FIRST_ID, DISPLAY_FIRST_ID + 1, PRINTED_FIRST_ID, PRINTED_FIRST_ID + 1};
        for (int i = 0; i < 4; ++i) {
            auto* text = findChild<QLabel*>(QString::number(OTHER_CAPTION_FIRST_ID + i));
            findChild<QRadioButton*>(QString::number(replaced[i]))->setText(text->text());
        }
    }
    m_placementWord = PlacementWord(m_frame->GetPlacementLetters());
    m_displayWord = m_frame->m_displayFlags;
    m_unitCode = ValidUnit(m_frame->m_unit);

    for (int n = 0; n < 3; ++n) {
        // Only the offset's range reaches below zero, from -31680 to 31680 twips. Width and height
        // start at 0 to 31680 until SetLengthRanges sets the frame's own limits.
        m_lengths[n]->SetValues(n == 2 ? -OFFSET_LIMIT : 0, OFFSET_LIMIT, 0, false, ENTRY_DECIMAL | ENTRY_NEGATIVE,
                                UNIT_TWIPS);
        ShowLength(n, RecordLength(n));
    }
    SetLengthRanges();
    ShowUnit();

    const bool useDefault = (m_displayWord & FRAME_USE_DEFAULT_DISPLAY) != 0;
    // The stored mode is ticked even when the default is in use; OnDefaultDisplay then only greys
    // the radios. Mode 2, for example, ticks the second button.
    for (size_t i = 0; i < m_display.size(); ++i)
        m_display[i]->setChecked(kDisplayModes[i] == (m_displayWord & FRAME_DISPLAY_MODE));
    m_defaultDisplay->setChecked(useDefault);
    OnDefaultDisplay();
    for (size_t i = 0; i < m_printed.size(); ++i)
        m_printed[i]->setChecked(kPrintedBits[i] == (m_placementWord & PRINTED_BITS));

    int checked = INLINE_ID;
    // A frame that may not float is shown in line whatever its letters say, and the OnPlacement
    // call below puts that kind into the working word.
    if (!m_frame->m_floatAllowed) {
        m_placement[1]->setEnabled(false);
        m_placement[2]->setEnabled(false);
    } else if (!(m_placementWord & PLACE_INLINE)) {
        checked = m_placementWord & PLACE_DISPLAYED ? DISPLAYED_ID : FLOATING_ID;
    }
    m_placement[checked - INLINE_ID]->setChecked(true);
    // Check i stands for the bit PLACE_HERE << i. The checks must be set before OnPlacement runs,
    // because it may read them back into the word.
    for (size_t i = 0; i < m_floats.size(); ++i)
        m_floats[i]->setChecked((m_placementWord & (PLACE_HERE << i)) != 0);
    OnPlacement(checked);
}

void CPlotObjFramePage::ReadPlacementControls() {
    int kind = 0;
    // Radio i gives bit i: in line is 1, displayed 2 and floating 4, together the 0x7 of
    // PLACEMENT_KIND_BITS.
    for (int i = 0; i < 3; ++i)
        if (m_placement[i]->isChecked())
            kind = 1 << i;
    m_placementWord = (m_placementWord & ~(PLACEMENT_KIND_BITS | FLOAT_BITS)) | kind;
    // Disabled checks are read too, so the chosen float positions stay in the word while the frame
    // is not floating.
    for (size_t i = 0; i < m_floats.size(); ++i)
        if (m_floats[i]->isChecked())
            m_placementWord |= PLACE_HERE << i;
}

void CPlotObjFramePage::OnPlacement(int buttonId) {
    const bool floating = buttonId == FLOATING_ID;
    // The word still holds the previous kind here. When floating is left, the float checks are
    // saved into the word before the kind is replaced below.
    if (!floating && (m_placementWord & PLACE_FLOATING))
        ReadPlacementControls();
    for (QCheckBox* check : m_floats)
        check->setEnabled(floating);
    const bool inLine = buttonId == INLINE_ID;
    // The baseline offset can be edited only in line; OnKillActive neither checks nor stores it
    // while its field is disabled.
    m_offsetCaption->setEnabled(inLine);
    m_lengths[2]->setEnabled(inLine);
    m_placementWord = (m_placementWord & ~PLACEMENT_KIND_BITS) | (inLine     ? PLACE_INLINE
                                                                  : floating ? PLACE_FLOATING
                                                                             : PLACE_DISPLAYED);
}

void CPlotObjFramePage::OnDefaultDisplay() {
    const bool own = !m_defaultDisplay->isChecked();
    for (QRadioButton* radio : m_display)
        radio->setEnabled(own);
}

void CPlotObjFramePage::OnUnitChange() {
    // Only the fields' display follows the new unit here; the record gets it in OnKillActive.
    m_unitCode = static_cast<uint16_t>(m_unit->GetUnit());
    for (CSpinEdit* length : m_lengths)
        CMarginPage::ShowInUnit(*length, m_unitCode);
}

int CPlotObjFramePage::CheckedPrinted() const {
    for (size_t i = 0; i < m_printed.size(); ++i)
        if (m_printed[i]->isChecked())
            return kPrintedBits[i];
    // With no button ticked the result is 0, the same as for contents only.
    return 0;
}

uint32_t CPlotObjFramePage::CheckedDisplayMode() const {
    for (size_t i = 0; i < m_display.size(); ++i)
        if (m_display[i]->isChecked())
            return kDisplayModes[i];
    // With no button ticked the result is 0, which is also the last button's mode.
    return 0;
}

bool CPlotObjFramePage::OnKillActive() {
    if (!HasWindow() || !m_frame)
        return true;
    // The lengths are checked in a pass of their own before anything is written, so a refused
    // value returns false with the record untouched.
    for (int n = 0; n < 3; ++n) {
        // A length the user did not touch keeps its full precision (its text shows it rounded).
        if ((n == 2 && !m_lengths[2]->isEnabled()) || !m_lengths[n]->isModified())
            continue;
        if (!m_lengths[n]->Validate()) {
            m_lengths[n]->ReportInvalid(this, m_names[n]);
            return false;
        }
    }
    uint16_t changes = 0;
    const bool scales = !KeepsInnerExtent(m_frame->m_recordKind);
    int32_t fine = 0;
    for (int n = 0; n < 2; ++n) {
        // A field that gives no value, or the same value as the record in 1/256 twips, is skipped,
        // so the record's length is not rewritten and nothing is marked.
        if (!m_lengths[n]->GetFineValue(fine) || fine == RecordLength(n))
            continue;
        const int32_t points = FineTwipsToTexPoints(fine);
        bool moved = false;
        if (!scales)
            (n == 0 ? m_frame->m_width : m_frame->m_height) = points;
        else
            moved = n == 0 ? m_frame->SetWidthScaled(points) : m_frame->SetHeightScaled(points);
        // A true result from the scaling call adds CHANGE_CONTENTS; a directly written size marks
        // the placement alone.
        changes |= moved ? CFramePlacement::CHANGE_PLACEMENT | CFramePlacement::CHANGE_CONTENTS
                         : CFramePlacement::CHANGE_PLACEMENT;
    }
    if (m_lengths[2]->isEnabled() && m_lengths[2]->GetFineValue(fine) && fine != RecordLength(2)) {
        m_frame->m_depth = FineTwipsToTexPoints(fine);
        changes |= CFramePlacement::CHANGE_PLACEMENT;
    }

    m_placementWord = (m_placementWord & ~PRINTED_BITS) | CheckedPrinted();
    // With the default in use, the word gets the flag and also the program's current mode. An own
    // choice leaves the flag out.
    m_displayWord = m_defaultDisplay->isChecked()
                        ? FRAME_USE_DEFAULT_DISPLAY |
                              (static_cast<uint32_t>(ReadGraphicsOptionFlags(g_Settings.get())) & FRAME_DISPLAY_MODE)
                        : CheckedDisplayMode();
    ReadPlacementControls();
    // The parsed words are compared, not the letters, so letters that parse to the same word are
    // not rewritten.
    if (m_placementWord != PlacementWord(m_frame->GetPlacementLetters())) {
        m_frame->SetPlacementLetters(FormatPlacementLetters(m_placementWord));
        changes |= CFramePlacement::CHANGE_PLACEMENT;
    }
    if (m_unitCode != ValidUnit(m_frame->m_unit)) {
        m_frame->m_unit = m_unitCode;
        changes |= CFramePlacement::CHANGE_PLACEMENT | CFramePlacement::CHANGE_CONTENTS;
    }
    // Bits outside DISPLAY_BITS survive: flags 0x15 with a new word of 0x02 keep 0x14 and become
    // 0x16.
    const uint32_t display = (m_frame->m_displayFlags & ~DISPLAY_BITS) | (m_displayWord & DISPLAY_BITS);
    if (display != m_frame->m_displayFlags) {
        m_frame->m_displayFlags = display;
        changes |= CFramePlacement::CHANGE_DISPLAY;
    }
    // The marks are added to those already there, so changes recorded earlier are not lost.
    m_frame->m_changeMask |= changes;
    return true;
}

// Catches up with sizes or a unit changed in the record since this page was filled. Placement,
// printed and display buttons are not refreshed, and neither is the offset's value.
void CPlotObjFramePage::OnSetActive() {
    if (!HasWindow() || !m_frame || !(m_frame->m_changeMask & CFramePlacement::CHANGE_PLACEMENT))
        return;
    m_displayWord = m_frame->m_displayFlags;
    m_unitCode = ValidUnit(m_frame->m_unit);
    ShowUnit();
    SetLengthRanges();
    int32_t fine = 0;
    // A field that already matches the record is not set again.
    for (int n = 0; n < 2; ++n)
        if (!m_lengths[n]->GetFineValue(fine) || fine != RecordLength(n))
            ShowLength(n, RecordLength(n));
}
