/*
 * Registers the makers of the plot coordinates window and the properties sheet; if the first is
 * refused, the second isn't tried.
 */
#include "dialogs/plots/plot_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/plots/plot_points_dlg.h"
#include "dialogs/plots/plot_properties_sheet.h"
#include "view/object_dialog_keys.h"

bool RegisterPlotMenuDialogs(CDialogRegistry& dialogs) {
    return dialogs.Register<PlotPointsMaker>(CPlotPointsDlg::Make) &&
           dialogs.Register<PlotPropertiesSheet>(CPlotPropertiesSheet::Open);
}
