/*
 * Builds the two pages of the active engine's settings sheet. Each page looks up the engine's
 * setting keys once, when it is constructed, and reads its values through them; its controls are
 * then filled from those members. On OK a page compares the controls with the members, passes on
 * just the values that differ, and updates the members to match. Without an active engine there
 * are no keys, and OK then does nothing. The traffic log buttons work apart from this and act on
 * the session directly.
 */
#include "dialogs/compute/engine_settings_pages.h"

#include "app/main_frame.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/cas_session.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum : int { MAX_DIGITS = 1000, MAX_DIGITS_CHARACTERS = 4, MAX_SERIES_ORDER = 100, MAX_SERIES_CHARACTERS = 3 };
// What OK writes after the defaults button: report errors by a beep, show no command, log nothing.
enum : int { DEFAULT_ERROR_REPORTING = 1, DEFAULT_COMMAND_DISPLAY = 0 };

// A missing session counts as no engine, which leads to empty keys and pages that store nothing.
int ActiveEngine() {
    return g_CasSession ? g_CasSession->GetActiveEngine() : CCasSession::ENGINE_NONE;
}

// A changed engine option reaches the engine and its setting.
void ChangeEngineOption(int option, int section, int key, int value) {
    // The setting is written even without a session, so the value is kept though no engine hears
    // of it.
    if (g_CasSession)
        g_CasSession->SetEngineOption(option, value);
    WriteUserInt(section, key, value);
}

} // namespace

// The values are listed in the order of the struct's fields: section, digits, series order, menu
// choice, error reporting, command display, log flags. A field inserted in the struct needs its
// key at the same place in both lists, since all are plain integers and the compiler would accept
// a shifted one.
std::optional<CEngineSettingKeys> CEngineSettingKeys::Of(int engine) {
    if (engine == CCasSession::ENGINE_MAPLE)
        return CEngineSettingKeys{
            SECTION_MAPLE,         KEY_MAPLE_COMPUTE_DIGITS, KEY_MAPLE_ODE_SERIES_ORDER, KEY_MAPLE_EXTRA_COMMANDS,
            KEY_MAPLE_ERROR_LEVEL, KEY_MAPLE_COMMAND_ECHO,   KEY_MAPLE_LOG_FLAGS};
    if (engine == CCasSession::ENGINE_MUPAD)
        return CEngineSettingKeys{
            SECTION_MU_PAD,         KEY_MU_PAD_COMPUTE_DIGITS, KEY_MU_PAD_ODE_SERIES_ORDER, KEY_MU_PAD_EXTRA_COMMANDS,
            KEY_MU_PAD_ERROR_LEVEL, KEY_MU_PAD_COMMAND_ECHO,   KEY_MU_PAD_LOG_FLAGS};
    return std::nullopt;
}

// With no keys the members keep their zeros and nothing is read from the settings.
CEngGenPage::CEngGenPage()
    : CZJPropertyPage(TEMPLATE, STRING_ENGINE_GENERAL_PAGE), m_keys(CEngineSettingKeys::Of(ActiveEngine())) {
    if (!m_keys)
        return;
    m_digits = ReadUserInt(m_keys->section, m_keys->digits);
    m_seriesOrder = ReadUserInt(m_keys->section, m_keys->seriesOrder);
    m_menuChoice = ReadUserInt(m_keys->section, m_keys->menuChoice);
}

// The controls are created with or without keys, so the layout code needs no special case; without
// keys they are hidden at the end.
void CEngGenPage::OnInitDialog() {
    m_digitsLabel = MakeSettingsLabel(this, STRING_ENGINE_DIGITS_LABEL, DIGITS_LABEL_ID);
    m_seriesLabel = MakeSettingsLabel(this, STRING_SERIES_ORDER_LABEL, SERIES_LABEL_ID);
    m_digitsEdit =
        MakeSettingsSpinEdit(this, DIGITS_EDIT_ID, DIGITS_SPIN_ID, 1, MAX_DIGITS, m_digits, MAX_DIGITS_CHARACTERS);
    m_seriesEdit = MakeSettingsSpinEdit(this, SERIES_EDIT_ID, SERIES_SPIN_ID, 1, MAX_SERIES_ORDER, m_seriesOrder,
                                        MAX_SERIES_CHARACTERS);
    m_menuCheck = MakeSettingsCheck(this, STRING_EXTRA_COMMANDS, MENU_CHECK_ID);
    m_menuCheck->setChecked(m_menuChoice != 0);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& [label, edit] : {std::pair{m_digitsLabel, m_digitsEdit}, std::pair{m_seriesLabel, m_seriesEdit}}) {
        label->setBuddy(edit);
        auto* field = new QHBoxLayout;
        field->addWidget(edit);
        // Leaves room beside the edit field for its spin buttons, as wide as their gap and width
        // together.
        field->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
        grid->addWidget(label, row, 0);
        grid->addLayout(field, row++, 1);
    }
    grid->addWidget(m_menuCheck, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    // Without an engine of its own settings there is nothing to show.
    if (!m_keys)
        for (QWidget* control :
             std::initializer_list<QWidget*>{m_digitsLabel, m_seriesLabel, m_digitsEdit, m_seriesEdit, m_menuCheck})
            control->hide();
}

// Checks the digits first, then the series order, and reports the first field that holds no valid
// number; the result false refuses to leave the page. Without keys the fields are hidden, so they
// are not checked and cannot hold the user there.
bool CEngGenPage::OnKillActive() {
    if (!m_keys)
        return true;
    int value = 0;
    if (!SpinValue(m_digitsEdit, value)) {
        m_digitsEdit->ReportInvalid(this, m_digitsLabel);
        return false;
    }
    if (!SpinValue(m_seriesEdit, value)) {
        m_seriesEdit->ReportInvalid(this, m_seriesLabel);
        return false;
    }
    return true;
}

void CEngGenPage::OnOK() {
    if (!m_keys)
        return;
    int digits = m_digits;
    int series = m_seriesOrder;
    SpinValue(m_digitsEdit, digits);
    SpinValue(m_seriesEdit, series);
    // Each value is compared on its own: if the digits go from 20 to 30 and the series order
    // stays, just the digits reach the engine. The members take the new values below, so another
    // OK without further edits sends nothing.
    if (digits != m_digits)
        ChangeEngineOption(CCasSession::OPTION_ENGINE_DIGITS, m_keys->section, m_keys->digits, digits);
    if (series != m_seriesOrder)
        ChangeEngineOption(CCasSession::OPTION_SERIES_ORDER, m_keys->section, m_keys->seriesOrder, series);
    m_digits = digits;
    m_seriesOrder = series;
    const int menuChoice = m_menuCheck->isChecked() ? 1 : 0;
    // Both sides are reduced to 0 or 1 first, so any stored value other than 0 equals a checked
    // box and is not rewritten. The setting is written before the menu is built again, so that a
    // menu built from it finds the new choice.
    if (menuChoice != (m_menuChoice != 0 ? 1 : 0)) {
        WriteUserInt(m_keys->section, m_keys->menuChoice, menuChoice);
        m_menuChoice = menuChoice;
        if (g_App && g_App->GetMainFrame())
            g_App->GetMainFrame()->InsertComputeMenu();
    }
}

CErrHdlrPage::CErrHdlrPage()
    : CZJPropertyPage(TEMPLATE, STRING_ERROR_HANDLING_PAGE), m_keys(CEngineSettingKeys::Of(ActiveEngine())) {
    if (!m_keys)
        return;
    m_errorReporting = ReadUserInt(m_keys->section, m_keys->errorReporting);
    m_commandDisplay = ReadUserInt(m_keys->section, m_keys->commandDisplay);
    m_logFlags = ReadUserInt(m_keys->section, m_keys->logFlags);
}

void CErrHdlrPage::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    const struct {
        unsigned label;
        int firstId;
        std::vector<unsigned> texts;
        // A reference to the member list, so the loop below fills m_error and m_display directly.
        // The order of the texts matters: a button's index in its list is the value that is stored
        // and sent.
        std::vector<QRadioButton*>& radios;
    } groups[] = {
        {STRING_ERROR_REPORTING_LABEL,
         ERROR_FIRST_ID,
         {STRING_REPORT_NOTHING, STRING_REPORT_BEEP, STRING_REPORT_QUIET, STRING_REPORT_BOX},
         m_error},
        {STRING_COMMAND_DISPLAY_LABEL,
         DISPLAY_FIRST_ID,
         {STRING_DISPLAY_NONE, STRING_DISPLAY_STATUS, STRING_DISPLAY_BOX},
         m_display},
    };
    for (const auto& group : groups) {
        grid->addWidget(new QLabel(ResText(group.label), this), row++, 0, 1, 4);
        // All the radio buttons have the page as their parent, and Qt would treat them as one
        // exclusive set. A button group for each row lets one error choice and one display choice
        // be checked together.
        auto* buttons = new QButtonGroup(this);
        int column = 0;
        for (size_t i = 0; i < group.texts.size(); ++i) {
            QRadioButton* radio = MakeSettingsRadio(this, group.texts[i], group.firstId + static_cast<int>(i));
            buttons->addButton(radio);
            group.radios.push_back(radio);
            grid->addWidget(radio, row, column++);
        }
        ++row;
    }
    grid->addWidget(new QLabel(ResText(STRING_LOG_LABEL), this), row++, 0, 1, 4);
    const unsigned flagTexts[] = {STRING_LOG_ERRORS, STRING_LOG_COMMANDS, STRING_LOG_ANSWERS, STRING_LOG_TIMES};
    for (int i = 0; i < LOG_FLAG_CHECKS; ++i) {
        m_flags.push_back(MakeSettingsCheck(this, flagTexts[i], LOG_FLAG_FIRST_ID + i));
        // Check box i stands for bit i: stored flags of 5 check the first and the third box.
        m_flags.back()->setChecked((m_logFlags & (1 << i)) != 0);
        grid->addWidget(m_flags.back(), row, i);
    }
    ++row;
    m_logOn = MakeSettingsButton(this, STRING_LOG_ON, LOG_ON_ID);
    m_logOff = MakeSettingsButton(this, STRING_LOG_OFF, LOG_OFF_ID);
    QPushButton* clear = MakeSettingsButton(this, STRING_LOG_CLEAR, LOG_CLEAR_ID);
    QPushButton* defaults = MakeSettingsButton(this, STRING_DEFAULTS, DEFAULTS_ID);
    int column = 0;
    for (QPushButton* button : {m_logOn, m_logOff, clear, defaults})
        grid->addWidget(button, row, column++);
    grid->setRowStretch(++row, 1);
    connect(m_logOn, &QPushButton::clicked, this, [this] { OnLogOn(); });
    connect(m_logOff, &QPushButton::clicked, this, [this] { OnLogOff(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClearLog(); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    CheckIndex(m_error, m_errorReporting);
    CheckIndex(m_display, m_commandDisplay);
    ShowLogState();
}

// Enables the one button that would change the state, as read from the session; without a session
// the log counts as off. Both log handlers call this afterwards, so the buttons show what the
// session reports and not what was asked for.
void CErrHdlrPage::ShowLogState() {
    const bool on = g_CasSession && g_CasSession->IsTrafficLogOn();
    m_logOn->setEnabled(!on);
    m_logOff->setEnabled(on);
}

void CErrHdlrPage::OnLogOn() {
    if (g_CasSession)
        g_CasSession->SetTrafficLogOn(true);
    ShowLogState();
}

void CErrHdlrPage::OnLogOff() {
    if (g_CasSession)
        g_CasSession->SetTrafficLogOn(false);
    ShowLogState();
}

void CErrHdlrPage::OnClearLog() {
    if (g_CasSession)
        g_CasSession->ClearTrafficLog();
}

// Changes the controls alone; the engine and the settings get these values when OK is pressed.
void CErrHdlrPage::OnDefaults() {
    CheckIndex(m_error, DEFAULT_ERROR_REPORTING);
    CheckIndex(m_display, DEFAULT_COMMAND_DISPLAY);
    for (QCheckBox* check : m_flags)
        check->setChecked(false);
}

void CErrHdlrPage::OnOK() {
    if (!m_keys)
        return;
    const int error = CheckedIndex(m_error);
    const int display = CheckedIndex(m_display);
    // Starts from the one flag that has no check box, so that OK does not lose it. Stored flags of
    // 0x13 with just the second box checked give 0x10 | 0x02 = 0x12.
    int flags = m_logFlags & KEPT_LOG_FLAG;
    for (int i = 0; i < LOG_FLAG_CHECKS; ++i)
        if (m_flags[i]->isChecked())
            flags |= 1 << i;
    const struct {
        int option;
        int key;
        int value;
        // Refers to the page's member, so the assignment at the end of the loop updates what the
        // next OK compares with.
        int& stored;
    } options[] = {{CCasSession::OPTION_ERROR_REACTION, m_keys->errorReporting, error, m_errorReporting},
                   {CCasSession::OPTION_COMMAND_ECHO, m_keys->commandDisplay, display, m_commandDisplay},
                   {CCasSession::OPTION_LOG_FLAGS, m_keys->logFlags, flags, m_logFlags}};
    for (const auto& option : options) {
        if (option.value == option.stored)
            continue;
        ChangeEngineOption(option.option, m_keys->section, option.key, option.value);
        option.stored = option.value;
    }
}

// The pages find the active engine themselves while they are constructed here, so the caption
// passed in should belong to the engine that is active at this moment.
CMapleSetDlg::CMapleSetDlg(unsigned captionId, QWidget* parent) : CZJPropertySheet(captionId, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_ENGINE_SETTINGS);
    AddPage(new CEngGenPage);
    AddPage(new CErrHdlrPage);
}

unsigned CMapleSetDlg::CaptionOfActiveEngine() {
    switch (ActiveEngine()) {
    case CCasSession::ENGINE_MAPLE:
        return STRING_MAPLE_SETTINGS_TITLE;
    case CCasSession::ENGINE_MUPAD:
        return STRING_MUPAD_SETTINGS_TITLE;
    default:
        return 0;
    }
}
