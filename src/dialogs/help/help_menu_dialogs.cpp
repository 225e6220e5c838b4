/*
 * Ties Help commands to their dialogs; a failed first registration leaves the second one undone.
 */
#include "dialogs/help/help_menu_dialogs.h"

#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "dialogs/help/about_dlg.h"
#include "dialogs/help/index_dlg.h"

bool RegisterHelpMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<AboutBox>(CAboutDlg::Show) && dialogs.Register<TopicIndexDialog>(CIndexDlg::Choose);
}
