/*
 * Edits two numbers and four check boxes that together form six options, held in arrays whose
 * index is the option number less 2. OnInitDialog loads the user's values and, for a document, its
 * own, then builds the controls. OnKillActive checks the numbers and puts them into m_edited; OnOK
 * adds the check boxes and stores the result, so it counts on OnKillActive having accepted the
 * numbers first. Switching a document between the user's settings and its own moves values between
 * the controls and m_document.
 */
#include "dialogs/compute/def_vars_page.h"

#include "app/program_messages.h"
#include "app/program_session.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/cas_session.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// The settings of options 2 to 7.
constexpr int kVarsKeys[] = {KEY_COMPUTATION_DISPLAY_DIGITS, KEY_COMPUTATION_SCI_NOT_THRESHOLD,
                             KEY_COMPUTATION_ARGUMENT_LISTS, KEY_COMPUTATION_IMAGINARY_J,
                             KEY_COMPUTATION_LOG_BASE10,     KEY_COMPUTATION_BESSEL_LETTERS};
// Entry i labels the check box of values[i + 2], so this order must match kVarsKeys from its third
// entry on: the base 10 logarithm is entry 2 here and entry 4 there.
constexpr unsigned kCheckTexts[] = {STRING_ARGUMENT_LISTS, STRING_IMAGINARY_J, STRING_LOG_BASE_10,
                                    STRING_BESSEL_LETTERS};

} // namespace

CDefVarsPage::CDefVarsPage() : CDefVarsPage(USER_TEMPLATE, nullptr) {}

CDefVarsPage::CDefVarsPage(CPreamble& properties) : CDefVarsPage(DOCUMENT_TEMPLATE, &properties) {}

CDefVarsPage::CDefVarsPage(int templateId, CPreamble* properties)
    : CZJPropertyPage(templateId, STRING_DEF_VARS_PAGE), m_properties(properties) {}

int CDefVarsPage::ActiveEngineDigits() {
    // Without a session this is treated as no engine and ends in 0, which OnKillActive takes as no
    // engine precision to compare with.
    const int engine = g_CasSession ? g_CasSession->GetActiveEngine() : CCasSession::ENGINE_NONE;
    if (engine == CCasSession::ENGINE_MAPLE)
        return ReadUserInt(SECTION_MAPLE, KEY_MAPLE_COMPUTE_DIGITS);
    if (engine == CCasSession::ENGINE_MUPAD)
        return ReadUserInt(SECTION_MU_PAD, KEY_MU_PAD_COMPUTE_DIGITS);
    return 0;
}

void CDefVarsPage::OnInitDialog() {
    // Allows the warning about too many digits again each time the page is set up.
    m_warnDigits = true;
    m_engineDigits = ActiveEngineDigits();
    for (int i = 0; i < OPTION_COUNT; ++i)
        m_user[i] = ReadUserInt(SECTION_COMPUTATION, kVarsKeys[i]);
    m_document.property = CDocumentOptions::PROPERTY_DISPLAY;
    // When the document has no readable options, it follows the user and its own values start as
    // copies of the user's. The values array must have room for at least OPTION_COUNT entries.
    if (IsDocumentVariant() && !CDocumentOptions::Read(m_properties, CDocumentOptions::PROPERTY_DISPLAY, m_document)) {
        m_document.useUser = true;
        std::copy(m_user.begin(), m_user.end(), m_document.values.begin());
    }
    auto* grid = new QGridLayout(this);
    int row = 0;
    if (IsDocumentVariant()) {
        m_useUser = MakeSettingsRadio(this, STRING_USE_USER_SETTINGS, USE_USER_ID);
        m_useDocument = MakeSettingsRadio(this, STRING_USE_DOCUMENT_SETTINGS, USE_DOCUMENT_ID);
        grid->addWidget(m_useUser, row++, 0, 1, 2);
        grid->addWidget(m_useDocument, row++, 0, 1, 2);
        connect(m_useUser, &QRadioButton::clicked, this, [this] { OnUseUser(); });
        connect(m_useDocument, &QRadioButton::clicked, this, [this] { OnUseDocument(); });
    }
    QLabel* numbers = MakeSettingsLabel(this, STRING_NUMBERS_HEADING, NUMBERS_HEADING_ID);
    grid->addWidget(numbers, row++, 0, 1, 2);
    m_digitsLabel = MakeSettingsLabel(this, STRING_DISPLAY_DIGITS_LABEL, DIGITS_LABEL_ID);
    m_thresholdLabel = MakeSettingsLabel(this, STRING_SCIENTIFIC_THRESHOLD_LABEL, THRESHOLD_LABEL_ID);
    m_digits =
        MakeSettingsSpinEdit(this, DIGITS_EDIT_ID, DIGITS_SPIN_ID, MIN_VALUE, MAX_VALUE, m_user[0], MAX_CHARACTERS);
    m_threshold = MakeSettingsSpinEdit(this, THRESHOLD_EDIT_ID, THRESHOLD_SPIN_ID, MIN_VALUE, MAX_VALUE, m_user[1],
                                       MAX_CHARACTERS);
    // Gives both numbers the same row layout, and makes each label the buddy of its field so that
    // the label's shortcut key moves the focus there.
    for (const auto& [label, edit] : {std::pair{m_digitsLabel, m_digits}, std::pair{m_thresholdLabel, m_threshold}}) {
        label->setBuddy(edit);
        auto* field = new QHBoxLayout;
        field->addWidget(edit);
        // Room for the spin control, which the field keeps at its right.
        field->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
        grid->addWidget(label, row, 0);
        grid->addLayout(field, row++, 1);
    }
    QLabel* reading = MakeSettingsLabel(this, STRING_READING_HEADING, READING_HEADING_ID);
    grid->addWidget(reading, row++, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        m_checks.push_back(MakeSettingsCheck(this, kCheckTexts[i], FIRST_CHECK_ID + i));
        grid->addWidget(m_checks.back(), row++, 0, 1, 2);
    }
    grid->setRowStretch(row, 1);
    // All the controls that are switched on and off together; the radios that choose between user
    // and document stay out, or a document following the user could not be switched back.
    m_valueControls = {numbers, m_digitsLabel, m_thresholdLabel, m_digits, m_threshold, reading};
    m_valueControls.insert(m_valueControls.end(), m_checks.begin(), m_checks.end());
    // Fills all six entries, so m_edited is complete even before OnKillActive has put any number
    // into it.
    m_edited = m_user;
    if (!IsDocumentVariant()) {
        Show(m_user);
        return;
    }
    (m_document.useUser ? m_useUser : m_useDocument)->setChecked(true);
    if (m_document.useUser) {
        Show(m_user);
    } else {
        // From here on the document's own values, not the user's, are the starting point of the
        // edit.
        std::copy_n(m_document.values.begin(), OPTION_COUNT, m_edited.begin());
        Show(m_edited);
    }
    EnableAll(m_valueControls, !m_document.useUser);
}

void CDefVarsPage::Show(const Values& values) {
    m_digits->SetValue(values[0], true, 0);
    m_threshold->SetValue(values[1], true, 0);
    // Any value other than 0 shows as checked, while reading the box back gives just 0 or 1; a
    // stored 2 would come back as 1.
    for (int i = 0; i < 4; ++i)
        m_checks[i]->setChecked(values[i + 2] != 0);
}

void CDefVarsPage::Take(Values& values) {
    for (const auto& [edit, index] : {std::pair{m_digits, 0}, std::pair{m_threshold, 1}}) {
        int value = 0;
        // Goes through a local variable, so a field that cannot be read leaves the caller's number
        // alone.
        if (SpinValue(edit, value))
            values[index] = value;
    }
    for (int i = 0; i < 4; ++i)
        values[i + 2] = m_checks[i]->isChecked() ? 1 : 0;
}

void CDefVarsPage::OnUseUser() {
    // Disabled fields already show the user's values; going on after a second click would take
    // those for the document's own.
    if (!m_digits->isEnabled())
        return;
    // Starts from the document's values rather than zeros, because Take skips a number it cannot
    // read. If the digits were 10 and the field is now empty, 10 is kept.
    Values shown{};
    std::copy_n(m_document.values.begin(), OPTION_COUNT, shown.begin());
    Take(shown);
    std::copy(shown.begin(), shown.end(), m_document.values.begin());
    Show(m_user);
    EnableAll(m_valueControls, false);
}

void CDefVarsPage::OnUseDocument() {
    // Copied into an array of six first, since Show takes a Values and m_document keeps its
    // options in a type of its own.
    Values own{};
    std::copy_n(m_document.values.begin(), OPTION_COUNT, own.begin());
    Show(own);
    EnableAll(m_valueControls, true);
}

bool CDefVarsPage::OnKillActive() {
    // The user's values shown for a document that follows them are not the page's to check.
    if (IsDocumentVariant() && m_useUser->isChecked())
        return true;
    // The digits are read first, because both the engine's limit and the threshold are compared
    // with them.
    int digits = 0;
    if (!SpinValue(m_digits, digits)) {
        m_digits->ReportInvalid(this, m_digitsLabel);
        return false;
    }
    // With an engine at 20 digits, entering 30 shows the warning and keeps the page open once. The
    // flag is then off, so a second try with 30 goes on to the threshold check.
    if (m_engineDigits != 0 && m_warnDigits && digits > m_engineDigits) {
        ShowMessageFor(this, MSG_WARNING, STRING_DIGITS_ABOVE_ENGINE, m_engineDigits);
        m_warnDigits = false;
        return false;
    }
    int threshold = 0;
    if (!SpinValue(m_threshold, threshold)) {
        m_threshold->ReportInvalid(this, m_thresholdLabel);
        return false;
    }
    // Equal numbers pass: with 10 digits, a threshold of 10 is accepted and 11 is refused.
    if (threshold > digits) {
        ShowMessageFor(this, MSG_WARNING, STRING_THRESHOLD_ABOVE_DIGITS);
        m_threshold->FocusAndSelect();
        return false;
    }
    // Reached only when both numbers have passed, so a refused page leaves m_edited as it was.
    m_edited[0] = digits;
    m_edited[1] = threshold;
    return true;
}

void CDefVarsPage::OnOK() {
    for (int i = 0; i < 4; ++i)
        m_edited[i + 2] = m_checks[i]->isChecked() ? 1 : 0;
    if (!IsDocumentVariant()) {
        for (int i = 0; i < OPTION_COUNT; ++i) {
            // Only changed options are sent to the session and written to the settings.
            if (m_edited[i] == m_user[i])
                continue;
            // The session's option numbers must follow each other in the order of kVarsKeys: i = 3
            // gives option 5, the imaginary j.
            if (g_CasSession)
                g_CasSession->SetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS + i, m_edited[i]);
            WriteUserInt(SECTION_COMPUTATION, kVarsKeys[i], m_edited[i]);
            m_user[i] = m_edited[i];
        }
        return;
    }
    // The edited values go to the document only under this choice; otherwise m_edited is ignored
    // and the property is set to follow the user.
    if (m_useDocument->isChecked()) {
        std::copy(m_edited.begin(), m_edited.end(), m_document.values.begin());
        StoreOwnDocumentOptions(*m_properties, m_document);
    } else {
        StoreUserDocumentOptions(*m_properties, CDocumentOptions::PROPERTY_DISPLAY);
    }
}
