/*
 * Lets the user choose never, ask or always for saving and for restoring definitions, each answer
 * being the index 0 to 2 of a radio in its group. One class serves two variants, told apart by
 * whether it was given a document's properties. For a document, two more radios switch between the
 * user's answers, shown disabled, and the document's own, which m_document keeps while they are
 * off the screen. Nothing is stored until OnOK.
 */
#include "dialogs/compute/def_opts_page.h"

#include "app/program_session.h"
#include "dialogs/controls/settings_controls.h"
#include "foundation/cas_session.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

CDefOptsPage::CDefOptsPage() : CDefOptsPage(USER_TEMPLATE, nullptr) {}

CDefOptsPage::CDefOptsPage(CPreamble& properties) : CDefOptsPage(DOCUMENT_TEMPLATE, &properties) {}

CDefOptsPage::CDefOptsPage(int templateId, CPreamble* properties)
    : CZJPropertyPage(templateId, STRING_DEF_OPTS_PAGE), m_properties(properties),
      m_userSave(ReadUserInt(SECTION_COMPUTATION, KEY_COMPUTATION_SAVE_DEFINITIONS)),
      m_userRestore(ReadUserInt(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS)) {}

void CDefOptsPage::OnInitDialog() {
    m_document.property = CDocumentOptions::PROPERTY_DEFINITIONS;
    // A document without readable options follows the user, and its own answers start as copies of
    // the user's. In values, index 0 is restore and index 1 is save, the reverse of the order on
    // the page.
    if (IsDocumentVariant() &&
        !CDocumentOptions::Read(m_properties, CDocumentOptions::PROPERTY_DEFINITIONS, m_document)) {
        m_document.useUser = true;
        m_document.values[0] = m_userRestore;
        m_document.values[1] = m_userSave;
    }
    auto* grid = new QGridLayout(this);
    int row = 0;
    if (IsDocumentVariant()) {
        m_useUser = MakeSettingsRadio(this, STRING_USE_USER_SETTINGS, USE_USER_ID);
        m_useDocument = MakeSettingsRadio(this, STRING_USE_DOCUMENT_SETTINGS, USE_DOCUMENT_ID);
        grid->addWidget(m_useUser, row++, 0, 1, 3);
        grid->addWidget(m_useDocument, row++, 0, 1, 3);
        connect(m_useUser, &QRadioButton::clicked, this, [this] { OnUseUser(); });
        connect(m_useDocument, &QRadioButton::clicked, this, [this] { OnUseDocument(); });
    }
    const unsigned choices[] = {STRING_CHOICE_NEVER, STRING_CHOICE_ASK, STRING_CHOICE_ALWAYS};
    const struct {
        // A reference, so the loop below fills m_save and m_restore themselves.
        unsigned label;
        int firstId;
        std::vector<QRadioButton*>& radios;
    } groups[] = {{STRING_SAVE_DEFINITIONS_LABEL, SAVE_FIRST_ID, m_save},
                  {STRING_RESTORE_DEFINITIONS_LABEL, RESTORE_FIRST_ID, m_restore}};
    int labelId = LABEL_FIRST_ID;
    for (const auto& group : groups) {
        QLabel* label = MakeSettingsLabel(this, group.label, labelId++);
        m_valueControls.push_back(label);
        grid->addWidget(label, row++, 0, 1, 3);
        // Each question needs its own button group: radios under one parent exclude each other by
        // default, so choosing a save answer would otherwise clear the restore answer.
        auto* buttons = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            // The ids run on from the group's first: the save answers get 6075 to 6077, and the
            // restore answers follow from 6078, so a fourth choice would make them collide.
            QRadioButton* radio = MakeSettingsRadio(this, choices[i], group.firstId + i);
            buttons->addButton(radio);
            group.radios.push_back(radio);
            m_valueControls.push_back(radio);
            grid->addWidget(radio, row, i);
        }
        ++row;
    }
    QLabel* note = MakeSettingsLabel(this, STRING_DEFINITIONS_NOTE, labelId);
    note->setWordWrap(true);
    m_valueControls.push_back(note);
    grid->addWidget(note, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    if (!IsDocumentVariant()) {
        Show(m_userRestore, m_userSave);
        return;
    }
    if (m_document.useUser) {
        m_useUser->setChecked(true);
        Show(m_userRestore, m_userSave);
    } else {
        m_useDocument->setChecked(true);
        Show(m_document.values[0], m_document.values[1]);
    }
    // The answers can be edited only while the document has its own; the label and the note are
    // greyed with them.
    EnableAll(m_valueControls, !m_document.useUser);
}

void CDefOptsPage::Show(int restore, int save) {
    CheckIndex(m_restore, restore);
    CheckIndex(m_save, save);
}

void CDefOptsPage::OnUseUser() {
    // Disabled controls mean that the user's answers are already on show. A second click must stop
    // here, or it would copy them over the document's own answers kept in m_document.
    if (!m_valueControls.front()->isEnabled())
        return;
    m_document.values[0] = CheckedIndex(m_restore);
    m_document.values[1] = CheckedIndex(m_save);
    Show(m_userRestore, m_userSave);
    EnableAll(m_valueControls, false);
}

void CDefOptsPage::OnUseDocument() {
    // Brings back what OnUseUser put aside, or the answers m_document has held since the page was
    // set up.
    Show(m_document.values[0], m_document.values[1]);
    EnableAll(m_valueControls, true);
}

void CDefOptsPage::OnOK() {
    const int save = CheckedIndex(m_save);
    const int restore = CheckedIndex(m_restore);
    if (!IsDocumentVariant()) {
        const struct {
            int key;
            int option;
            int value;
            // Refers to the page's member, so the assignment at the end of the loop updates
            // m_userSave or m_userRestore.
            int& user;
        } options[] = {
            {KEY_COMPUTATION_SAVE_DEFINITIONS, CCasSession::OPTION_SAVE_DEFINITIONS, save, m_userSave},
            {KEY_COMPUTATION_RESTORE_DEFINITIONS, CCasSession::OPTION_RESTORE_DEFINITIONS, restore, m_userRestore}};
        for (const auto& option : options) {
            // Only a changed answer is written and passed to the session. The remembered value
            // then follows, so another OK compares with what was stored last.
            if (option.value == option.user)
                continue;
            WriteUserInt(SECTION_COMPUTATION, option.key, option.value);
            if (g_CasSession)
                g_CasSession->SetUserSetting(option.option, option.value);
            option.user = option.value;
        }
        return;
    }
    if (m_useDocument->isChecked()) {
        // Taken from the radios, because m_document is refreshed only on a switch to the user's
        // answers and may hold older ones.
        m_document.values[0] = restore;
        m_document.values[1] = save;
        StoreOwnDocumentOptions(*m_properties, m_document);
    } else {
        StoreUserDocumentOptions(*m_properties, CDocumentOptions::PROPERTY_DEFINITIONS);
    }
}
