#include "dialogs/properties/properties_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "dialogs/properties/table_sheet.h"
#include "view/object_dialog_keys.h"

bool RegisterPropertiesMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<TablePropertiesSheet>(CRevTable::Run);
}
