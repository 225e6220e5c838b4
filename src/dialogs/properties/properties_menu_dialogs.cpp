#include "dialogs/properties/properties_menu_dialogs.h"

#include "app/dialog_registry.h"

bool RegisterPropertiesMenuDialogs(CDialogRegistry& dialogs) {
    static_cast<void>(dialogs);
    return true;
}
