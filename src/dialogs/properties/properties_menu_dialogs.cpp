/*
 * Enters six dialogs in the registry, each pairing a key type with the function that opens it, and
 * reports whether all six registrations succeeded.
 */
#include "dialogs/properties/properties_menu_dialogs.h"

#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "dialogs/properties/doc_info_dlg.h"
#include "dialogs/properties/frame_prop_sheet.h"
#include "dialogs/properties/page_setup_sheet.h"
#include "dialogs/properties/table_sheet.h"
#include "dialogs/properties/tag_properties_dlg.h"
#include "dialogs/properties/user_setup_dlg.h"
#include "view/object_dialog_keys.h"
#include "view/view_dialog_keys.h"

bool RegisterPropertiesMenuDialogs(CDialogRegistry& dialogs) {
    // Every sheet registers, even after one failed.
    bool registered = dialogs.Register<DocumentInfoSheet>(CDocInfoDlg::Edit);
    // The call stands to the left of &&, so it runs even when registered is already false; with
    // the operands swapped, one failure would skip the remaining registrations.
    registered = dialogs.Register<PageSetupSheet>(CPageSetupSheet::Open) && registered;
    registered = dialogs.Register<UserSetupDialog>(CUserSetupDlg::Run) && registered;
    registered = dialogs.Register<TagAppearanceDialog>(CTagPropertiesDlg::Open) && registered;
    registered = dialogs.Register<TablePropertiesSheet>(CRevTable::Run) && registered;
    registered = dialogs.Register<FramePropertiesSheet>(CFramePropSheet::Open) && registered;
    return registered;
}
