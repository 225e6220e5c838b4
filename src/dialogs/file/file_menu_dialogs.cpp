/*
 * Binds the commands for a new document and for opening from the list to their dialogs' Choose
 * functions.
 */
#include "dialogs/file/file_menu_dialogs.h"

#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "dialogs/file/open_from_list_dlg.h"
#include "dialogs/file/shell_chooser_dlg.h"

bool RegisterFileMenuDialogs(CDialogRegistry& dialogs) {
    // The second dialog is registered only when the first one was accepted.
    return dialogs.Register<NewDocumentDialog>(CShellChooserDlg::Choose) &&
           dialogs.Register<OpenFromListDialog>(COpenFromListDlg::Choose);
}
