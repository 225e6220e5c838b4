/*
 * Shows the stored settings for entering mathematics and writes them back at OK. The four radio
 * groups are driven by one table, which gives each its setting, values and texts. The page
 * remembers the length, groups and smart space box as shown at open, and OK writes those only
 * where they differ. The three buttons open dialogs whose results wait in members, with -1 for no
 * choice yet, until the page's own OK stores them. A dialog opened again starts from its waiting
 * result.
 */
#include "dialogs/properties/math_page.h"

#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/objects/fraction_dlg.h"
#include "dialogs/objects/math_name_options_dlg.h"
#include "dialogs/objects/radical_dlg.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/modal/modal_seam.h"
#include "view/object_dialog_records.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each radio group: its setting, the value each of its buttons stands for, the button a value of none of them
// selects (-1: none, and the value is kept), the buttons' texts and the group's label (0 none).
struct GroupSpec {
    // The three buttons take this id and the two after it, so the ranges of the groups must not
    // overlap.
    int firstId;
    int key;
    // Used when the setting is absent. It is a setting value, unlike otherButton, which is a
    // button's index.
    int fallback;
    int values[3];
    int otherButton;
    unsigned texts[3];
    unsigned label;
};
constexpr unsigned kToggles = STRING_KEY_CHOICE_FIRST;
constexpr unsigned kNothing = STRING_KEY_CHOICE_FIRST + 2;
// The rows follow the order of the Group enum, which indexes them. In the TEXT_KEY row a stored 3
// selects the second button, and a stored 7 matches none and selects the first, whose value is 1.
constexpr GroupSpec kGroups[CMathPage::GROUP_COUNT] = {
    {6084,
     KEY_INPUT_SMART_SPACE_MATH,
     0,
     {0, 1, 2},
     -1,
     {STRING_MATH_CHOICE_FIRST, STRING_MATH_CHOICE_FIRST + 1, STRING_MATH_CHOICE_FIRST + 2},
     0},
    {6075, KEY_INPUT_TEXT_KEY, 1, {1, 3, 0}, 0, {kToggles, STRING_KEY_CHOICE_FIRST + 1, kNothing}, STRING_TEXT_KEY},
    {6078, KEY_INPUT_MATH_KEY, 1, {1, 2, 0}, 0, {kToggles, STRING_KEY_CHOICE_FIRST + 3, kNothing}, STRING_MATH_KEY},
    {6081,
     KEY_INPUT_INSERT_KEY,
     3,
     {1, 2, 3},
     2,
     {kToggles, STRING_KEY_CHOICE_FIRST + 4, STRING_KEY_CHOICE_FIRST + 5},
     STRING_INSERT_KEY},
};

} // namespace

CMathPage::CMathPage() : CZJPropertyPage(6381, STRING_MATH_PAGE) {}

void CMathPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    m_mathEditing = MakePageCheck(this, STRING_MATH_EDITING, MATH_EDITING_ID);
    m_toggles = MakePageCheck(this, STRING_SMART_SPACE_TOGGLES, TOGGLES_ID);
    m_length = MakePageSpin(this, LENGTH_ID);
    m_lengthLabel = MakePageLabel(this, STRING_MATH_LENGTH, LENGTH_LABEL_ID);
    m_lengthLabel->setBuddy(m_length);
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    layout->addWidget(m_mathEditing, 0, 0, 1, 3);
    layout->addWidget(m_lengthLabel, 1, 0);
    layout->addLayout(SpinCell(m_length), 1, 1);
    layout->addWidget(m_unit, 1, 2);
    int row = 2;
    for (int group = 0; group < GROUP_COUNT; ++group) {
        const GroupSpec& spec = kGroups[group];
        // The radio buttons all have the page as parent, so without a button group for each set,
        // checking one would clear the others across all four sets.
        auto* buttons = new QButtonGroup(this);
        if (spec.label != 0)
            layout->addWidget(MakePageLabel(this, spec.label), row++, 0, 1, 3);
        for (int n = 0; n < 3; ++n) {
            m_radios[group][n] = MakePageRadio(this, spec.texts[n], spec.firstId + n);
            buttons->addButton(m_radios[group][n]);
            layout->addWidget(m_radios[group][n], row, n);
        }
        ++row;
        // The box sits right under the smart space buttons and takes a row of its own, so the rows
        // of the later groups move down by one.
        if (group == SMART_SPACE)
            layout->addWidget(m_toggles, row++, 0, 1, 3);
    }
    const std::pair<unsigned, int> buttons[3] = {{STRING_FRACTION_DEFAULTS, FRACTION_ID},
                                                 {STRING_RADICAL_DEFAULTS, RADICAL_ID},
                                                 {STRING_MATH_NAME_DEFAULTS, MATH_NAMES_ID}};
    for (int n = 0; n < 3; ++n) {
        QPushButton* button = MakePageButton(this, buttons[n].first, buttons[n].second);
        layout->addWidget(button, row, n);
        // n is captured by value because the loop is over by the time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, n] {
            if (n == 0)
                ChooseFraction();
            else if (n == 1)
                ChooseRadical();
            else
                ChooseMathNames();
        });
    }
    layout->setRowStretch(row + 1, 1);

    m_mathEditing->setChecked(ReadSettingInt(SECTION_MATH, KEY_MATH_EDITING, 0) != 0);
    int unit = ReadSettingInt(SECTION_MATH, KEY_MATH_OPERATOR_SPACE_UNIT, UNIT_INCH);
    // A stored unit outside the known range falls back to inches, which keeps the combo index
    // valid.
    if (unit < UNIT_INCH || unit > UNIT_POINT)
        unit = UNIT_INCH;
    m_unit->Fill(unit - UNIT_INCH);
    m_shownLength = ReadSettingInt(SECTION_MATH, KEY_MATH_OPERATOR_SPACE, LENGTH_DEFAULT);
    m_length->SetValues(0, LENGTH_MAX, m_shownLength, false, ENTRY_DECIMAL, unit);
    m_length->setMaxLength(4);
    CMarginPage::ShowInUnit(*m_length, unit);
    for (int group = 0; group < GROUP_COUNT; ++group) {
        const GroupSpec& spec = kGroups[group];
        // The value is shown before the group is read back, because a group with no button checked
        // returns what ShowGroupValue has just kept. The remembered value is that of the button
        // shown: a stored 7 shown as 1 is remembered as 1, so OK leaves the setting alone unless
        // the user picks another button.
        ShowGroupValue(static_cast<Group>(group), ReadSettingInt(SECTION_INPUT, spec.key, spec.fallback));
        m_shownGroups[group] = GroupValue(static_cast<Group>(group));
    }
    m_shownToggles = ReadSettingInt(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, 0) != 0;
    m_toggles->setChecked(m_shownToggles);
    connect(m_unit, &QComboBox::activated, this, [this](int index) { OnUnitChanged(index); });
}

// Looks for the button whose table value equals the setting and otherwise takes the group's
// otherButton. With -1 there, as for smart space, no button is checked and the value is kept in
// m_shownGroups: a stored 5 stays 5 until the user picks a button.
void CMathPage::ShowGroupValue(Group group, int value) {
    const GroupSpec& spec = kGroups[group];
    int button = spec.otherButton;
    for (int n = 0; n < 3; ++n) {
        if (spec.values[n] == value)
            button = n;
    }
    if (button >= 0)
        m_radios[group][button]->setChecked(true);
    else
        m_shownGroups[group] = value;
}

// Translates the checked button back into its table value, so the third TEXT_KEY button gives 0
// and not 2.
int CMathPage::GroupValue(Group group) const {
    for (int n = 0; n < 3; ++n) {
        if (m_radios[group][n]->isChecked())
            return kGroups[group].values[n];
    }
    // None selected: the value read, which no button stands for, is kept.
    return m_shownGroups[group];
}

void CMathPage::OnUnitChanged(int index) {
    // The combo counts from 0 and the units from UNIT_INCH, so the index is shifted by it.
    CMarginPage::ShowInUnit(*m_length, index + UNIT_INCH);
}

void CMathPage::ChooseFraction() {
    FractionDialogData data;
    // Zero is a real choice, so the test is for 0 or more and only -1 falls through to the stored
    // setting.
    data.bar = static_cast<unsigned>(
        m_fractionBar >= 0 ? m_fractionBar
                           : ReadSettingInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, 1));
    data.size = static_cast<unsigned>(
        m_fractionSize >= 0 ? m_fractionSize
                            : ReadSettingInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 0));
    data.captionPart = 1;
    CFractionDlg dialog(data, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // Both members are set together after OK, which lets the page's OnOK test the bar alone before
    // it writes the pair. A cancelled dialog returns earlier and leaves an earlier choice
    // standing.
    m_fractionBar = static_cast<int>(data.bar);
    m_fractionSize = static_cast<int>(data.size);
}

void CMathPage::ChooseRadical() {
    RadicalDialogData data;
    data.choice = static_cast<unsigned>(
        m_radical >= 0 ? m_radical : ReadSettingInt(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, 0));
    data.captionPart = 1;
    CRadicalDlg dialog(data, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // Kept in the page and not yet stored, so cancelling the page drops it.
    m_radical = static_cast<int>(data.choice);
}

void CMathPage::ChooseMathNames() {
    // The dialog works on these local copies, so cancelling it leaves the members unchanged.
    int limits = m_limits >= 0 ? m_limits : ReadSettingInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, 1);
    bool addNames =
        (m_addNames >= 0 ? m_addNames : ReadSettingInt(SECTION_MATH_NAMES, KEY_MATH_NAMES_ADD_NAMES, 1)) != 0;
    if (!CMathNameOptionsDlg::Choose(limits, addNames, this))
        return;
    m_limits = limits;
    // Held as 0 or 1 so that a choice of "no" stays distinct from -1, no choice yet.
    m_addNames = addNames ? 1 : 0;
}

// An invalid length is reported against its label and refuses leaving the page; the other controls
// offer only fixed choices and need no check.
bool CMathPage::OnKillActive() {
    if (!m_length->Validate()) {
        m_length->ReportInvalidEx(this, m_lengthLabel);
        return false;
    }
    return true;
}

void CMathPage::OnOK() {
    // The running program's flag is updated along with the setting, so the change holds without
    // reading the settings again.
    g_Option850 = m_mathEditing->isChecked();
    WriteSettingInt(SECTION_MATH, KEY_MATH_EDITING, g_Option850 ? 1 : 0);
    int32_t length = 0;
    // A field without a readable length counts as 1200, which is then written only if the page
    // opened with another length.
    if (!m_length->GetValue(length))
        length = LENGTH_DEFAULT;
    // The broadcast goes out only for a changed length, and after the write, so a listener that
    // reads the setting gets the new value.
    if (length != m_shownLength) {
        WriteSettingInt(SECTION_MATH, KEY_MATH_OPERATOR_SPACE, length);
        if (g_App)
            g_App->BroadcastDisplayOptionsChanged(false);
    }
    WriteSettingInt(SECTION_MATH, KEY_MATH_OPERATOR_SPACE_UNIT, m_unit->GetUnit());
    if (m_fractionBar >= 0) {
        WriteSettingInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, m_fractionBar);
        WriteSettingInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, m_fractionSize);
    }
    if (m_radical >= 0)
        WriteSettingInt(SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, m_radical);
    // The limits stand for both results of the math names dialog, since ChooseMathNames sets the
    // two together.
    if (m_limits >= 0) {
        WriteSettingInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, m_limits);
        WriteSettingInt(SECTION_MATH_NAMES, KEY_MATH_NAMES_ADD_NAMES, m_addNames > 0 ? 1 : 0);
    }
    if (m_toggles->isChecked() != m_shownToggles)
        WriteSettingInt(SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, m_toggles->isChecked() ? 1 : 0);
    for (int group = 0; group < GROUP_COUNT; ++group) {
        const int value = GroupValue(static_cast<Group>(group));
        // Writes only groups whose choice differs from the one shown at open, so a stored value
        // that no button stands for survives an untouched page.
        if (value != m_shownGroups[group])
            WriteSettingInt(SECTION_INPUT, kGroups[group].key, value);
    }
}
