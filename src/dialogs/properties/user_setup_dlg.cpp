/*
 * Builds the program options sheet from seven pages and runs it modally; the base class does the
 * rest.
 */
#include "dialogs/properties/user_setup_dlg.h"

#include "dialogs/properties/edit_page.h"
#include "dialogs/properties/files_page.h"
#include "dialogs/properties/font_page.h"
#include "dialogs/properties/frame_defaults_page.h"
#include "dialogs/properties/general_page.h"
#include "dialogs/properties/math_page.h"
#include "dialogs/properties/style_page.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"

CUserSetupDlg::CUserSetupDlg(QWidget* parent, int startPage)
    : CZJPropertySheet(STRING_USER_SETUP_CAPTION, parent, startPage) {
    // The order of these calls sets the order of the pages, and startPage is handed to the base
    // before any page exists. Run() passes 0, so a reordering may change which page opens first.
    AddPage(new CGeneralPage);
    AddPage(new CEditPage);
    AddPage(new CStylePage);
    AddPage(new CPFramePage);
    AddPage(new CFilesPage);
    AddPage(new CMathPage);
    AddPage(new CFontPage);
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_SETUP);
}

void CUserSetupDlg::Run(QWidget* parent) {
    CUserSetupDlg sheet(parent, 0);
    sheet.DoModal();
}
