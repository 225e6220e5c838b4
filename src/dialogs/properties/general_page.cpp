/*
 * Shows the program's general settings and writes them back on OK. OnInitDialog builds the
 * controls and fills them from the settings, OnKillActive refuses to leave while a limit is
 * invalid, and OnOK stores the values. The controls hold the pending state, so nothing is written
 * before OK. The marker colour is also handed to the view class at once, while a new language is
 * only stored and announced.
 */
#include "dialogs/properties/general_page.h"

#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/resource_languages.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/app_services.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Ranges when the schema gives none.
constexpr int kUndoMin = 100;
// These limits are starting values: SettingRange receives them by reference and may replace them.
constexpr int kUndoMax = 10000;
constexpr int kCacheMin = 150;
constexpr int kCacheMax = 5000;

CCharString ProgramFolder() {
    // Without an application object the folder is an empty text.
    CAppServices* app = g_App;
    return app ? app->GetFolder(CAppServices::FOLDER_PROGRAM) : CCharString();
}

} // namespace

CGeneralPage::CGeneralPage() : CZJPropertyPage(6384, STRING_GENERAL_PAGE) {}

void CGeneralPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    m_colour = new CColorCombo(this, COLOUR_ID, 20, 26);
    m_colour->setObjectName(QString::number(COLOUR_ID));
    m_keepFindText = MakePageCheck(this, STRING_KEEP_FIND_TEXT, KEEP_FIND_TEXT_ID);
    m_fullPath = MakePageCheck(this, STRING_FULL_PATH_TITLE, FULL_PATH_ID);
    m_workspace = MakePageCheck(this, STRING_KEEP_WORKSPACE, WORKSPACE_ID);
    const unsigned radioTexts[4] = {STRING_ACTIVE_DOCUMENT, STRING_EVERY_DOCUMENT, STRING_ACTIVE_WINDOW,
                                    STRING_EVERY_WINDOW};
    // Radio buttons under one parent exclude each other in Qt, so each pair needs its own group: 0
    // and 1 choose the documents, 2 and 3 the windows.
    auto* documents = new QButtonGroup(this);
    auto* windows = new QButtonGroup(this);
    for (int n = 0; n < 4; ++n) {
        // The four ids are consecutive and must stay in the order of radioTexts: n = 3 gives 6075
        // + 3 = 6078, EVERY_WINDOW_ID.
        m_radios[n] = MakePageRadio(this, radioTexts[n], ACTIVE_DOCUMENT_ID + n);
        (n < 2 ? documents : windows)->addButton(m_radios[n]);
    }
    m_language = new QComboBox(this);
    m_language->setObjectName(QString::number(LANGUAGE_ID));
    m_languageLabel = MakePageLabel(this, STRING_LANGUAGE, LANGUAGE_LABEL_ID);
    m_undo = MakePageSpin(this, UNDO_ID);
    m_cache = MakePageSpin(this, CACHE_ID);
    m_undoLabel = MakePageLabel(this, STRING_UNDO_STEPS, UNDO_LABEL_ID);
    m_cacheLabel = MakePageLabel(this, STRING_PARAGRAPHS_LOADED, CACHE_LABEL_ID);

    QLabel* colourLabel = MakePageLabel(this, STRING_MARKER_COLOUR);
    colourLabel->setBuddy(m_colour);
    m_languageLabel->setBuddy(m_language);
    m_undoLabel->setBuddy(m_undo);
    m_cacheLabel->setBuddy(m_cache);
    layout->addWidget(colourLabel, 0, 0);
    layout->addWidget(m_colour, 0, 1);
    // The colour dialog's button is the combo's, placed by the layout beside it.
    layout->addWidget(m_colour->GetButton(), 0, 2);
    layout->addWidget(m_keepFindText, 1, 0, 1, 3);
    layout->addWidget(m_fullPath, 2, 0, 1, 3);
    layout->addWidget(m_workspace, 3, 0, 1, 3);
    // Two rows of two: n = 3 goes to row 5, column 2.
    for (int n = 0; n < 4; ++n)
        layout->addWidget(m_radios[n], 4 + n / 2, 1 + n % 2);
    layout->addWidget(m_languageLabel, 6, 0);
    layout->addWidget(m_language, 6, 1, 1, 2);
    layout->addWidget(m_undoLabel, 7, 0);
    layout->addLayout(SpinCell(m_undo), 7, 1);
    layout->addWidget(m_cacheLabel, 8, 0);
    layout->addLayout(SpinCell(m_cache), 8, 1);
    layout->setRowStretch(9, 1);

    m_colour->Init(static_cast<ColorValue>(
        CTesvikView::ParseMarkerColour(ReadSettingText(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR))));
    m_keepFindText->setChecked(ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_KEEP_FIND_TEXT, 0) != 0);
    m_fullPath->setChecked(ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_FULL_PATH_IN_TITLE, 0) != 0);
    m_workspace->setChecked(ReadSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_KEEP_WORKSPACE, 0) != 0);
    const bool everyDocument = ReadSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_EVERY_DOCUMENT, 0) != 0;
    const bool everyWindow = ReadSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_EVERY_WINDOW, 0) != 0;
    // One button of each pair is checked here, so OnOK need only ask buttons 1 and 3; their
    // partners stand for 0.
    m_radios[everyDocument ? 1 : 0]->setChecked(true);
    m_radios[everyWindow ? 3 : 2]->setChecked(true);

    const CCharString chosen =
        ReadSettingText(SECTION_USER_INTERFACE_LANGUAGE, KEY_USER_INTERFACE_LANGUAGE_UI_LANGUAGE_ID);
    // Each item shows the language's name and carries its code as data, which CommitLanguage reads
    // back. Codes are compared without regard to case, and with no match the combo stays on its
    // first item.
    for (const CResourceLanguage& language : ListResourceLanguages(ProgramFolder())) {
        m_language->addItem(FromAnsi(language.name), FromAnsi(language.code));
        if (language.code.CompareNoCase(chosen.GetString()) == 0)
            m_language->setCurrentIndex(m_language->count() - 1);
    }
    // With fewer than two languages there is nothing to choose, so the combo and its label are
    // greyed.
    const bool choice = m_language->count() >= 2;
    m_language->setEnabled(choice);
    m_languageLabel->setEnabled(choice);
    // Needed here because setChecked does not emit clicked, the signal that otherwise leads to
    // this call.
    EnableWorkspaceItems();

    int minimum = kUndoMin;
    int maximum = kUndoMax;
    // The range is settled before the value is read, because its minimum also serves as the
    // default for a setting that is absent.
    SettingRange(SECTION_APPLICATION, KEY_APPLICATION_UNDO_STEPS, minimum, maximum);
    m_undo->SetValues(minimum, maximum, ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_UNDO_STEPS, minimum), false,
                      0, UNIT_TWIPS);
    minimum = kCacheMin;
    maximum = kCacheMax;
    SettingRange(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, minimum, maximum);
    // Range and value are all divided by the factor: 150 to 5000 is shown as 30 to 1000. The
    // division drops the remainder, so a stored 152 shows as 30 and is written back as 150.
    m_cache->SetValues(minimum / CACHE_FACTOR, maximum / CACHE_FACTOR,
                       ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, minimum) / CACHE_FACTOR,
                       false, 0, UNIT_TWIPS);
    connect(m_workspace, &QCheckBox::clicked, this, [this] { OnWorkspaceClicked(); });
}

// Disabled radio buttons keep their check marks, so ticking the box again brings the earlier
// choice back.
void CGeneralPage::EnableWorkspaceItems() {
    for (QRadioButton* radio : m_radios)
        radio->setEnabled(m_workspace->isChecked());
}

void CGeneralPage::OnWorkspaceClicked() {
    EnableWorkspaceItems();
}

// The first invalid field is reported with its label and keeps the page active; the cache field is
// not looked at until the undo field is valid.
bool CGeneralPage::OnKillActive() {
    if (!m_undo->Validate()) {
        m_undo->ReportInvalid(this, m_undoLabel);
        return false;
    }
    if (!m_cache->Validate()) {
        m_cache->ReportInvalid(this, m_cacheLabel);
        return false;
    }
    return true;
}

void CGeneralPage::OnOK() {
    m_colour->SaveCustomColors();
    CCharString colour;
    WriteSettingText(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, m_colour->GetColorText(colour));
    // The view class gets the colour as well as the settings, so the new value does not depend on
    // the setting being read again.
    CTesvikView::SetMarkerColour(static_cast<int32_t>(m_colour->GetColor()));
    WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_KEEP_FIND_TEXT, m_keepFindText->isChecked() ? 1 : 0);
    WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_FULL_PATH_IN_TITLE, m_fullPath->isChecked() ? 1 : 0);
    WriteSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_KEEP_WORKSPACE, m_workspace->isChecked() ? 1 : 0);
    // With the workspace box off, the two scope settings keep their stored values instead of
    // taking those of the greyed buttons.
    if (m_workspace->isChecked()) {
        WriteSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_EVERY_DOCUMENT,
                        m_radios[1]->isChecked() ? 1 : 0);
        WriteSettingInt(SECTION_WORKSPACE_OPTIONS, KEY_WORKSPACE_OPTIONS_EVERY_WINDOW,
                        m_radios[3]->isChecked() ? 1 : 0);
    }
    int32_t value = 0;
    // A field that yields no value leaves its setting as it was.
    if (m_undo->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_UNDO_STEPS, value);
    // Turns the shown count back into the stored one: 1000 becomes 5000. The product has to stay
    // within 32767 to pass the cast unchanged, which matters when the factor or the range is
    // raised.
    if (m_cache->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT,
                        static_cast<int16_t>(value * CACHE_FACTOR));
    CommitLanguage(true);
}

void CGeneralPage::OnCancel() {
    CommitLanguage(false);
}

// With apply false, or with no item current, it returns before touching the settings, so Cancel
// stores nothing. A code equal to the stored one apart from case is neither written nor announced.
void CGeneralPage::CommitLanguage(bool apply) {
    const int index = m_language->currentIndex();
    if (!apply || index < 0)
        return;
    const CCharString code = ToAnsi(m_language->itemData(index).toString());
    const CCharString stored =
        ReadSettingText(SECTION_USER_INTERFACE_LANGUAGE, KEY_USER_INTERFACE_LANGUAGE_UI_LANGUAGE_ID);
    if (code.CompareNoCase(stored.GetString()) == 0)
        return;
    WriteSettingText(SECTION_USER_INTERFACE_LANGUAGE, KEY_USER_INTERFACE_LANGUAGE_UI_LANGUAGE_ID, code);
    ShowMessageFor(this, MSG_INFO, MSG_LANGUAGE_NEXT_START);
}
