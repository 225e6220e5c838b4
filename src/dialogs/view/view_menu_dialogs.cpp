/*
 * Enters the tool-bar, zoom and history-list dialogs in the registry, each as the static function
 * that runs it.
 */
#include "dialogs/view/view_menu_dialogs.h"

#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/view/list_choice_dlg.h"
#include "dialogs/view/tool_bar_dlg.h"
#include "dialogs/view/zoom_dlg.h"
#include "view/view_dialog_keys.h"

// The chain stops at the first refusal, so the dialogs after it stay unregistered.
bool RegisterViewMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<ToolBarDialog>(CToolBarDlg::Run) && dialogs.Register<ZoomDialog>(CZoomDlg::Choose) &&
           dialogs.Register<HistoryListDialog>(CListChoiceDlg::Choose);
}
