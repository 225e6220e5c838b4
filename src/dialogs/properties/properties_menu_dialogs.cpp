#include "dialogs/properties/properties_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "dialogs/properties/table_sheet.h"
#include "dialogs/properties/tag_properties_dlg.h"
#include "view/object_dialog_keys.h"

bool RegisterPropertiesMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<TagAppearanceDialog>(CTagPropertiesDlg::Open) &&
           dialogs.Register<TablePropertiesSheet>(CRevTable::Run);
}
