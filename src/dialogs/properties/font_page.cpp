/*
 * Shows four on/off settings as check boxes and writes all four back on OK. A box, its text and
 * its setting belong together by their common index.
 */
#include "dialogs/properties/font_page.h"

#include "app/tesvik_app.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/fonts/char_map_tables.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Entry n belongs to box n and to the text STRING_FONT_OPTION_FIRST + n, so a new order here needs
// the same order in the strings.
constexpr int kTableKeys[] = {KEY_CHARACTER_MAPPING_CODE_TABLE1, KEY_CHARACTER_MAPPING_CODE_TABLE3,
                              KEY_CHARACTER_MAPPING_ACCENT_TABLE, KEY_CHARACTER_MAPPING_SYMBOL_TABLE};

} // namespace

CFontPage::CFontPage() : CZJPropertyPage(6439, STRING_FONT_PAGE) {}

void CFontPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    for (int n = 0; n < 4; ++n) {
        m_boxes[n] = MakePageCheck(this, STRING_FONT_OPTION_FIRST + static_cast<unsigned>(n), FIRST_BOX_ID + n);
        m_boxes[n]->setChecked(ReadSettingInt(SECTION_CHARACTER_MAPPING, kTableKeys[n], 0) != 0);
        layout->addWidget(m_boxes[n]);
    }
    layout->addStretch(1);
}

void CFontPage::OnOK() {
    for (int n = 0; n < 4; ++n)
        WriteSettingInt(SECTION_CHARACTER_MAPPING, kTableKeys[n], m_boxes[n]->isChecked() ? 1 : 0);
    // This has to follow the writes, so that the tables read the new values.
    if (g_CharMapTables && g_CharMapTables->ReadTableFlags() && g_App)
        g_App->BroadcastDisplayOptionsChanged(false);
}
