/*
 * Edits program-wide editing options, which are kept in the settings store and partly also in live
 * objects of the application. OnInitDialog loads the controls, OnKillActive checks the two table
 * limits singly and then their product, and OnOK writes each value to the settings and updates the
 * running program along with them. The three space buttons stand apart: they act on the active
 * view as soon as they are clicked, without waiting for OK.
 */
#include "dialogs/properties/edit_page.h"

#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "document/objects/space_descriptor.h"
#include "editing/editing_options.h"
#include "foundation/auto_subst_table.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "view/tesvik_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The boxes after the first (automatic substitution) and their settings; the fourth holds the inverse of its box.
constexpr int kFlagKeys[] = {KEY_EDIT_OPTIONS_CONTEXT_MENU, KEY_EDIT_OPTIONS_DRAG_AND_DROP,
                             KEY_EDIT_OPTIONS_RIGHT_DRAG_COPIES, KEY_EDIT_OPTIONS_NO_HORIZONTAL_AUTO_SCROLL,
                             KEY_EDIT_OPTIONS_RIGHT_BUTTON_SELECTS};
// Loading and saving both compare against this key, so the inversion has to stay the same in
// OnInitDialog and OnOK.
constexpr int kInvertedKey = KEY_EDIT_OPTIONS_NO_HORIZONTAL_AUTO_SCROLL;
// The space classes of the buttons 6064, 6065 and 6066: the second smart space, the space after the last field and
// the vertical space where a paragraph cannot split.
constexpr int kSpaceModes[] = {7, 8, 9};

} // namespace

CEditPage::CEditPage() : CZJPropertyPage(6385, STRING_EDIT_PAGE) {}

void CEditPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    // The control ids run without gaps, so an id's distance from FIRST_BOX_ID serves as array
    // index, string offset and grid row alike.
    for (int id = FIRST_BOX_ID; id <= LAST_BOX_ID; ++id) {
        m_boxes[id - FIRST_BOX_ID] = MakePageCheck(this, STRING_EDIT_OPTION_FIRST + (id - FIRST_BOX_ID), id);
        layout->addWidget(m_boxes[id - FIRST_BOX_ID], id - FIRST_BOX_ID, 0, 1, 2);
    }
    auto* startup = new QButtonGroup(this);
    m_startup[0] = MakePageRadio(this, STRING_STARTUP_TEXT, STARTUP_OFF_ID);
    m_startup[1] = MakePageRadio(this, STRING_STARTUP_MATH, STARTUP_ON_ID);
    for (int n = 0; n < 2; ++n) {
        startup->addButton(m_startup[n]);
        layout->addWidget(m_startup[n], 6, n);
    }
    m_rows = MakePageSpin(this, ROWS_ID);
    m_columns = MakePageSpin(this, COLUMNS_ID);
    m_rowsLabel = MakePageLabel(this, STRING_MAX_ROWS, ROWS_LABEL_ID);
    m_columnsLabel = MakePageLabel(this, STRING_MAX_COLUMNS, COLUMNS_LABEL_ID);
    m_rowsLabel->setBuddy(m_rows);
    m_columnsLabel->setBuddy(m_columns);
    layout->addWidget(m_rowsLabel, 7, 0);
    layout->addLayout(SpinCell(m_rows), 7, 1);
    layout->addWidget(m_columnsLabel, 8, 0);
    layout->addLayout(SpinCell(m_columns), 8, 1);
    for (int n = 0; n < 3; ++n) {
        QPushButton* button =
            MakePageButton(this, STRING_SPACE_BUTTON_FIRST + static_cast<unsigned>(n), FIRST_SPACE_BUTTON_ID + n);
        layout->addWidget(button, 9 + n, 0);
        // The lambda copies n, so each button keeps its own id after the loop has ended.
        connect(button, &QPushButton::clicked, this, [this, n] { EditSpaceDefaults(FIRST_SPACE_BUTTON_ID + n); });
    }
    layout->setRowStretch(12, 1);

    const CAutoSubstTable* substitutions = g_App ? g_App->GetAutoSubstTable() : nullptr;
    // The table stores "off" while the box means "on". Without an application or a table the box
    // is ticked.
    Box(FIRST_BOX_ID)->setChecked(!(substitutions && substitutions->IsOff()));
    for (int n = 0; n < 5; ++n) {
        // Any nonzero setting counts as 1. With the fallback 0 the inverted box starts ticked and
        // the other four start clear.
        const int value = ReadSettingInt(SECTION_EDIT_OPTIONS, kFlagKeys[n], 0) != 0;
        Box(FIRST_BOX_ID + 1 + n)->setChecked(kFlagKeys[n] == kInvertedKey ? !value : value);
    }
    // This pair of buttons holds the application's double-click properties switch: the second
    // stands for on, the first for off or for no application.
    m_startup[g_App && g_App->GetDoubleClickProperties() ? 1 : 0]->setChecked(true);
    m_rows->SetValues(1, TABLE_LIMIT, ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 10), false,
                      0, UNIT_TWIPS);
    m_columns->SetValues(1, TABLE_LIMIT, ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, 10),
                         false, 0, UNIT_TWIPS);
}

bool CEditPage::OnKillActive() {
    // Stops at the first invalid field, so the user gets one report at a time, tied to that
    // field's label.
    for (auto [field, label] : {std::pair{m_rows, m_rowsLabel}, {m_columns, m_columnsLabel}}) {
        if (!field->Validate()) {
            field->ReportInvalid(this, label);
            return false;
        }
    }
    int32_t rows = 0;
    int32_t columns = 0;
    // Both fields have passed Validate by now, so the results of GetValue are not tested.
    m_rows->GetValue(rows);
    m_columns->GetValue(columns);
    // Each limit may be valid alone while the largest table they permit has too many cells. With a
    // cell limit of 600, 20 rows by 30 columns pass, as 600 is not above it, but 21 by 30 make 630
    // and keep the page open.
    const int cells = ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_CELLS, 10000);
    if (cells < rows * columns) {
        ShowMessageFor(this, MSG_INFO, MSG_TOO_MANY_CELLS, cells);
        return false;
    }
    return true;
}

void CEditPage::OnOK() {
    // The application object takes the new value for the running session, and the setting below
    // keeps it for later; the setting is written even without an application.
    if (g_App)
        g_App->SetDoubleClickProperties(m_startup[1]->isChecked());
    WriteSettingInt(SECTION_EDIT_OPTIONS, KEY_EDIT_OPTIONS_DOUBLE_CLICK_PROPERTIES, m_startup[1]->isChecked() ? 1 : 0);
    const bool substitutionOff = !Box(FIRST_BOX_ID)->isChecked();
    if (CAutoSubstTable* substitutions = g_App ? g_App->GetAutoSubstTable() : nullptr)
        substitutions->SetOff(substitutionOff);
    WriteSettingInt(SECTION_AUTO_SUBSTITUTION, KEY_AUTO_SUBSTITUTION_OFF, substitutionOff ? 1 : 0);
    for (int n = 0; n < 5; ++n) {
        const bool ticked = Box(FIRST_BOX_ID + 1 + n)->isChecked();
        // For the inverted key a ticked box is stored as 0 and a clear one as 1, the reverse of
        // what OnInitDialog does on loading.
        WriteSettingInt(SECTION_EDIT_OPTIONS, kFlagKeys[n], (kFlagKeys[n] == kInvertedKey ? !ticked : ticked) ? 1 : 0);
    }
    // Has to follow the writes above, so that the editing options are reloaded from the new
    // values.
    ReloadEditingOptions(g_Settings.get());
    int32_t value = 0;
    // A limit is written only if its field yields a number; otherwise the former setting stays.
    if (m_rows->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, value);
    if (m_columns->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, value);
}

// Turns the button's id into a space mode: the second button has offset 1 and so gives mode 8. The
// range test guards the array index, and nothing happens unless the active view is a CTesvikView.
void CEditPage::EditSpaceDefaults(int buttonId) {
    CTesvikView* view = g_App ? dynamic_cast<CTesvikView*>(g_App->GetActiveView()) : nullptr;
    if (!view || buttonId < FIRST_SPACE_BUTTON_ID || buttonId > FIRST_SPACE_BUTTON_ID + 2)
        return;
    // Receives the descriptor from the call; it is owned here and freed on return.
    std::unique_ptr<CSpaceDescriptor> chosen;
    view->Openers().ChooseSpaceClass(kSpaceModes[buttonId - FIRST_SPACE_BUTTON_ID], chosen);
}
