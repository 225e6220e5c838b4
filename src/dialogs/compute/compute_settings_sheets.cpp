#include "dialogs/compute/compute_settings_sheets.h"

#include "app/tesvik_doc.h"
#include "compute/engines/document_options.h"
#include "dialogs/compute/def_opts_page.h"
#include "dialogs/compute/def_vars_page.h"
#include "dialogs/compute/engine_choice_page.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QApplication>

namespace {

// The texts of the document's computation properties, to tell a change.
struct CPropertyTexts {
    CCharString display;
    CCharString definitions;
    explicit CPropertyTexts(const CPreamble& properties) {
        properties.GetSlotRawText(CDocumentOptions::PROPERTY_DISPLAY, display);
        properties.GetSlotRawText(CDocumentOptions::PROPERTY_DEFINITIONS, definitions);
    }
    bool operator==(const CPropertyTexts& other) const {
        return display == other.display && definitions == other.definitions;
    }
};

} // namespace

int RunSettingsSheet(CZJPropertySheet& sheet, QWidget* owner) {
    const int result = sheet.DoModal();
    if (owner)
        owner->activateWindow();
    return result;
}

CUserCompSettingsDlg::CUserCompSettingsDlg(unsigned captionId, QWidget* parent)
    : CZJPropertySheet(captionId, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS);
    AddPage(new CDefVarsPage);
    AddPage(new CDefOptsPage);
    AddPage(new CMapleEnginePage);
}

int CUserCompSettingsDlg::Run() {
    QWidget* owner = QApplication::activeWindow();
    CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, owner);
    return RunSettingsSheet(sheet, owner);
}

CDocCompSettingsDlg::CDocCompSettingsDlg(CPreamble& properties, QWidget* parent)
    : CZJPropertySheet(STRING_DOC_COMPUTE_SETTINGS_TITLE, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS);
    AddPage(new CDefVarsPage(properties));
    AddPage(new CDefOptsPage(properties));
}

bool CDocCompSettingsDlg::Edit(CTesvikDoc& document) {
    CPreamble* properties = document.GetPreamble();
    if (!properties)
        return false;
    const CPropertyTexts before(*properties);
    QWidget* owner = QApplication::activeWindow();
    CDocCompSettingsDlg sheet(*properties, owner);
    if (RunSettingsSheet(sheet, owner) != QDialog::Accepted || CPropertyTexts(*properties) == before)
        return false;
    document.MarkContentModified();
    return true;
}
