/*
 * Offers the computation engines in a combo box, selects the one stored in the settings, and on OK
 * writes the choice back. Each item carries its engine code as data, so the order of the table
 * need not follow the codes. A choice that differs from the remembered one also goes to the
 * application as a command message.
 */
#include "dialogs/compute/engine_choice_page.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/settings_controls.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The entries of the choice, in order: a text and an engine code.
constexpr struct {
    unsigned text;
    int engine;
} kEngineEntries[] = {{STRING_ENGINE_NONE, CCasSession::ENGINE_NONE},
                      {STRING_ENGINE_MAPLE, CCasSession::ENGINE_MAPLE},
                      {STRING_ENGINE_MUPAD, CCasSession::ENGINE_MUPAD}};

} // namespace

CMapleEnginePage::CMapleEnginePage() : CZJPropertyPage(TEMPLATE, STRING_ENGINE_CHOICE_PAGE) {}

void CMapleEnginePage::OnInitDialog() {
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(ENGINE_COMBO_ID));
    m_stored = ReadUserInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE);
    int selected = 0;
    for (const auto& entry : kEngineEntries) {
        // The count before the item is added is the index it will get: with Maple stored, one item
        // is present and index 1 is selected. A stored code that matches no entry leaves index 0,
        // no engine.
        if (entry.engine == m_stored)
            selected = m_combo->count();
        m_combo->addItem(ResText(entry.text), entry.engine);
    }
    m_combo->setCurrentIndex(selected);
    auto* label = new QLabel(ResText(STRING_ENGINE_LABEL), this);
    label->setBuddy(m_combo);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_combo, 0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void CMapleEnginePage::OnOK() {
    const int engine = m_combo->currentIndex() >= 0 ? m_combo->currentData().toInt() : CCasSession::ENGINE_NONE;
    WriteUserInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, engine);
    if (engine == m_stored || !g_App)
        return;
    // Remembered before the message goes out, so a second OK with the same choice sends nothing.
    m_stored = engine;
    CCommandMessage change(CTesvikApp::CODE_SELECT_ENGINE, nullptr);
    change.SetUnsigned(0, static_cast<unsigned>(engine));
    g_App->HandleCommandMessage(EDIT_MESSAGE_NOW, change);
}
