#include "dialogs/view/view_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/view/tool_bar_dlg.h"

void RegisterViewMenuDialogs(CDialogRegistry& dialogs) {
    dialogs.Register<ToolBarDialog>(CToolBarDlg::Run);
}
