#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/shell/launch_message_dlg.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/launched_programs/launched_window.h"
#include "platform/launched_programs/program_launcher.h"

#include <memory>

namespace {

// Starts the command with the launch notice of the program shown meanwhile, then waits for its window; `shown`
// names the command in the message of a failure.
bool StartWithNotice(const CCharString& program, const CLaunchCommand& command, const CCharString& shown, int value) {
    // The notice while the program starts, when its launch information has both lines.
    std::unique_ptr<CLaunchMessageDlg> notice;
    CCharString line1, line2;
    if (ReadLaunchNotice(CPathName::FromNative(program), line1, line2)) {
        notice = std::make_unique<CLaunchMessageDlg>(line1, line2);
        notice->show();
    }
    qint64 processId = 0;
    int error = 0;
    if (!StartLaunchCommand(command, processId, error)) {
        QueueMessageF(MSG_WARNING, MSG_PROGRAM_NOT_STARTED, error, shown.GetString());
        return false;
    }
    CLaunchRecord record;
    WaitForLaunchedWindow(g_App, g_Settings.get(), static_cast<pid_t>(processId), value, record);
    return true;
}

} // namespace

bool CTesvikApp::LaunchProgram(const CCharString& program, const CCharString& arguments, int value) {
    return StartWithNotice(program, MakeLaunchCommand(program, arguments), program + " " + arguments, value);
}

bool CTesvikApp::LaunchProgram(const CCharString& program, const std::vector<CCharString>& arguments, int value) {
    CCharString shown = program;
    for (const CCharString& argument : arguments)
        shown += " " + argument;
    return StartWithNotice(program, MakeLaunchCommand(program, arguments), shown, value);
}
