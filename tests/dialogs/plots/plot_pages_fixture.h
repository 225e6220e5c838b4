/*
 * Finds widgets, types into them and reads or writes plot properties and plot default settings for
 * the tests derived from it. The helpers are static: those for properties work on the CPreamble
 * passed in, while those for settings go through the global g_Settings. A widget is found by its
 * object name, which must be its id in decimal.
 */
#pragma once

#include "../scripted_session_fixture.h"

#include "app/program_settings.h"
#include "compute/engines/computation_session.h"
#include "dialogs/controls/color_combo.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "support/scripted_cas_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <string>

// The plot defaults pages and dialogs over the program's computation session with scripted engines; no engine runs
// until a test selects one.
class PlotPagesTest : public ScriptedSessionDialogsTest {
protected:
    template <class Control>
    static Control* Find(const QWidget& parent, int id) {
        auto* control = parent.findChild<Control*>(QString::number(id));
        // A missing control marks the test failed but does not end it, and the caller gets null.
        if (!control)
            ADD_FAILURE() << "no control " << id;
        return control;
    }
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting first makes the typed keys replace the old text instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void SetProperty(CPreamble& properties, int slot, const char* text) {
        properties.SetSlot(slot, text, static_cast<int>(std::strlen(text)), CPreamble::TYPE_RAW);
    }
    static std::string Property(const CPreamble& properties, int slot) {
        CCharString text;
        // The marker lets a test tell a slot without text from one holding an empty string.
        if (!properties.GetSlotRawText(slot, text))
            return "(none)";
        return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
    }
    static void SetSetting(int key, const char* text) {
        g_Settings->SetString(SECTION_PLOT_DEFAULTS, key, CCharString(text), SETTINGS_LEVEL_USER);
    }
    static std::string Setting(int key) {
        CCharString text;
        // Reads at a different level from the user level SetSetting writes to.
        g_Settings->GetString(SECTION_PLOT_DEFAULTS, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    static std::string SelectedText(const QComboBox* combo) { return combo->currentText().toStdString(); }

    CPreamble m_properties;
};
