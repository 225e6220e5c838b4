/*
 * Enters the settings sheets, the compute commands and the compute requests in the dialog
 * registry, which then reaches the handlers without its callers naming them. Commands are filtered
 * through ServesComputeCommand, so gaps in their number range are left out.
 */
#include "dialogs/compute/compute_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/compute/compute_commands.h"
#include "dialogs/compute/compute_menu.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "dialogs/compute/engine_settings_pages.h"
#include "editing/range_compute.h"
#include "view/view_dialog_keys.h"

#include <QApplication>

namespace {

// The active engine's sheet; none while no engine runs.
void EditEngineSettings() {
    if (const unsigned caption = CMapleSetDlg::CaptionOfActiveEngine()) {
        QWidget* owner = QApplication::activeWindow();
        CMapleSetDlg sheet(caption, owner);
        RunSettingsSheet(sheet, owner);
    }
}

} // namespace

bool RegisterComputeMenuDialogs(CDialogRegistry& dialogs) {
    // This chain stops at the first failure, so later sheets are then not registered. In the loops
    // below Register stands left of the && and is still called after a failure.
    bool registered = dialogs.Register<UserComputeSettingsSheet>([] { CUserCompSettingsDlg::Run(); }) &&
                      dialogs.Register<EngineSettingsSheet>(EditEngineSettings) &&
                      dialogs.Register<DocumentComputeSettingsSheet>(
                          [](CTesvikDoc& document) { CDocCompSettingsDlg::Edit(document); });
    for (unsigned command = COMPUTE_SETTINGS_COMMAND + 1; command <= COMPUTE_COMMAND_LAST; ++command) {
        if (ServesComputeCommand(command))
            registered = dialogs.Register<ComputeCommand>(command, RunComputeCommand) && registered;
    }
    // Relies on the request codes being consecutive, with REQUEST_APPROX_AREA first and
    // REQUEST_DEFINE last.
    for (unsigned request = REQUEST_APPROX_AREA; request <= REQUEST_DEFINE; ++request)
        registered = dialogs.Register<ComputeRequest>(request, AnswerComputeRequest) && registered;
    return registered;
}
