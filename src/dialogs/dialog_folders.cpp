/*
 * Passes one registry through the registration functions of the ten dialog folders and joins their
 * results into a single answer.
 */
#include "dialogs/dialog_folders.h"

#include "dialogs/compute/compute_menu_dialogs.h"
#include "dialogs/edit/edit_menu_dialogs.h"
#include "dialogs/file/file_menu_dialogs.h"
#include "dialogs/help/help_menu_dialogs.h"
#include "dialogs/objects/object_menu_dialogs.h"
#include "dialogs/plots/plot_menu_dialogs.h"
#include "dialogs/properties/properties_menu_dialogs.h"
#include "dialogs/tools/tools_menu_dialogs.h"
#include "dialogs/typeset/typeset_menu_dialogs.h"
#include "dialogs/view/view_menu_dialogs.h"

bool RegisterDialogs(CDialogRegistry& dialogs) {
    // Every folder registers, even after one failed.
    bool registered = RegisterEditMenuDialogs(dialogs);
    // The call stands left of the && because a false left side would skip the right one. If Edit
    // fails and File succeeds, true && false keeps the result false, and the later folders are
    // still called.
    registered = RegisterFileMenuDialogs(dialogs) && registered;
    registered = RegisterHelpMenuDialogs(dialogs) && registered;
    registered = RegisterToolsMenuDialogs(dialogs) && registered;
    registered = RegisterTypesetMenuDialogs(dialogs) && registered;
    registered = RegisterComputeMenuDialogs(dialogs) && registered;
    registered = RegisterViewMenuDialogs(dialogs) && registered;
    registered = RegisterObjectMenuDialogs(dialogs) && registered;
    registered = RegisterPropertiesMenuDialogs(dialogs) && registered;
    registered = RegisterPlotMenuDialogs(dialogs) && registered;
    return registered;
}
