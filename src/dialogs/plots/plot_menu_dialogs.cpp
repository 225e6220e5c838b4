#include "dialogs/plots/plot_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/plots/plot_points_dlg.h"

bool RegisterPlotMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<PlotPointsMaker>(CPlotPointsDlg::Make);
}
