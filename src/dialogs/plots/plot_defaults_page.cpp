/*
 * Runs the part that pages of plot defaults share: choosing between the user's values and a
 * document's own, loading both and storing the result. OnInitDialog builds the controls first,
 * since the derived page's ShowValues needs them, then reads the stored texts and shows one. The
 * two radios swap texts through ShowValues and ReadValues, with m_useUser telling which set the
 * controls hold in a document's page. OnOK writes to the settings store or to the document's
 * property. The free functions at the end turn list fields, names and ids into one another for the
 * derived pages.
 */
#include "dialogs/plots/plot_defaults_page.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/plots/plot_range_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "plots/plot_defaults_slots.h"
#include "storage/preamble.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

CPlotDefaultsPage::CPlotDefaultsPage(const Place& place, CPreamble* properties)
    : CZJPropertyPage(properties ? place.documentTemplate : place.userTemplate, place.caption), m_place(place),
      m_properties(properties) {}

void CPlotDefaultsPage::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    if (IsDocumentVariant()) {
        m_useUserRadio = MakeSettingsRadio(this, STRING_USE_USER_SETTINGS, USE_USER_ID);
        m_useDocumentRadio = MakeSettingsRadio(this, STRING_USE_DOCUMENT_SETTINGS, USE_DOCUMENT_ID);
        grid->addWidget(m_useUserRadio, row++, 0, 1, 4);
        grid->addWidget(m_useDocumentRadio, row++, 0, 1, 4);
        connect(m_useUserRadio, &QRadioButton::clicked, this, [this] { OnUseUser(); });
        connect(m_useDocumentRadio, &QRadioButton::clicked, this, [this] { OnUseDocument(); });
    }
    MakeValueControls(*grid, row);
    if (m_place.dimension) {
        auto* box = new QGroupBox(ResText(STRING_PLOT_RANGES_LABEL), this);
        auto* buttons = new QHBoxLayout(box);
        const unsigned first = m_place.dimension == 3 ? STRING_PLOT_RANGE_3D_FIRST : STRING_PLOT_RANGE_2D_FIRST;
        for (int i = 0; i < RANGE_COUNT; ++i) {
            QPushButton* button = MakeSettingsButton(box, first + static_cast<unsigned>(i), RANGE_FIRST_ID + i);
            connect(button, &QPushButton::clicked, this, [this, i] { OpenRange(i); });
            buttons->addWidget(button);
            m_rangeButtons.push_back(button);
            AddValueControl(button);
        }
        grid->addWidget(box, row++, 0, 1, 4);
    }
    grid->setRowStretch(row, 1);

    if (g_Settings)
        g_Settings->GetString(SECTION_PLOT_DEFAULTS, m_place.key, m_user, SETTINGS_LEVEL_USER_MACHINE);
    // In the user's variant m_useUser keeps its false and the two radios stay null, so nothing
    // below may run for it.
    if (!IsDocumentVariant()) {
        ShowValues(m_user);
        return;
    }
    // A document without the property follows the user's settings. Its own set starts as a copy of
    // the user's, so choosing it later shows those values rather than blanks.
    if (!ReadDocumentValues(*m_properties, m_useUser, m_document)) {
        m_document = m_user;
        m_useUser = true;
    }
    (m_useUser ? m_useUserRadio : m_useDocumentRadio)->setChecked(true);
    ShowValues(m_useUser ? m_user : m_document);
    EnableValues(!m_useUser);
}

bool CPlotDefaultsPage::ReadDocumentValues(const CPreamble& properties, bool& useUser, CCharString& values) const {
    return ReadFlaggedDefaults(properties, m_place.property, useUser, values);
}

void CPlotDefaultsPage::EnableValues(bool enable) {
    EnableAll(m_valueControls, enable);
}

void CPlotDefaultsPage::OnUseUser() {
    // A radio's clicked signal also comes when it is already checked. Without this test a second
    // click would read the user's values from the controls into m_document and lose the document's
    // own.
    if (m_useUser)
        return;
    m_document = ReadValues();
    m_useUser = true;
    ShowValues(m_user);
    EnableValues(false);
}

void CPlotDefaultsPage::OnUseDocument() {
    if (!m_useUser)
        return;
    // The flag changes before ShowValues and EnableValues because their overrides may ask
    // ValuesEnabled, which depends on it.
    m_useUser = false;
    ShowValues(m_document);
    EnableValues(true);
}

void CPlotDefaultsPage::OnOK() {
    if (!IsDocumentVariant()) {
        if (g_Settings)
            g_Settings->SetString(SECTION_PLOT_DEFAULTS, m_place.key, ReadValues(), SETTINGS_LEVEL_USER);
        return;
    }
    StoreFlaggedDefaults(*m_properties, m_place.property, m_useUser, m_useUser ? CCharString() : ReadValues());
}

void CPlotDefaultsPage::OpenRange(int button) {
    CPlotRangeDlg::Opening opening;
    opening.properties = m_properties;
    opening.dimension = m_place.dimension;
    // Kinds run on from the 2D buttons to the 3D ones: button 2 gives kind 2 for a 2D page and 6 +
    // 2 = 8 for a 3D one.
    opening.kind = (m_place.dimension == 3 ? RANGE_COUNT : 0) + button;
    opening.buttonText = ToAnsi(m_rangeButtons[static_cast<size_t>(button)]->text());
    CPlotRangeDlg::Run(opening, this);
}

QComboBox* MakeNameCombo(QWidget* page, int controlId, unsigned displayTable) {
    auto* combo = new QComboBox(page);
    combo->setObjectName(QString::number(controlId));
    for (const auto& [name, id] : ResIdNameEntries(displayTable))
        combo->addItem(FromAnsi(name), static_cast<int>(id));
    return combo;
}

void SelectNameId(QComboBox* combo, int id) {
    // findData gives -1 for an id not in the list, and index -1 clears the selection.
    combo->setCurrentIndex(combo->findData(id));
}

int SelectedNameId(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

CCharString ValueField(const CCharString& values, int n) {
    CCharString field;
    CSettingsStore::GetListItem(values, n, field);
    return field;
}

CCharString NameOfId(unsigned table, int id) {
    CCharString name;
    ResNameFromId(table, static_cast<unsigned short>(id), name);
    return name;
}

int IdOfField(const CCharString& values, int n, unsigned table) {
    return ResIdFromName(table, ValueField(values, n).GetString());
}
