/*
 * Starts an outside program that the settings name, with arguments gathered from the settings, the
 * caller's text and a path, in that order. Depending on the program's entry, the caller then
 * either returns at once or is held, polling the process id, until the program ends or the time
 * allowed runs out. The settings are read again at each call, so a change counts from the next
 * start.
 */
#include "app/converter_program.h"

#include "app/command_line.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/app_services.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// How often a waiting caller looks whether the program has ended.
constexpr int kPollMilliseconds = 100;

} // namespace

// The last field decides whether RunConverterProgram waits for the program's end; here it does.
const ConverterProgram kTextConverter{SECTION_TEXT_CONVERTER, KEY_TEXT_CONVERTER_PROGRAM, KEY_TEXT_CONVERTER_ARGUMENTS,
                                      true};
const ConverterProgram kDocumentStore{SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, KEY_STORE_PROGRAM_ARGUMENTS,
                                      false};

std::vector<CCharString> ConverterArguments(const ConverterProgram& program, const CCharString& argumentText,
                                            const CPathName& path) {
    std::vector<CCharString> arguments;
    // Entries are numbered from 1 and the first missing number ends the list: with 1, 2 and 4
    // stored, 4 is not read. Without settings the loop does not run at all.
    for (int index = 1; g_Settings; ++index) {
        CCharString value;
        if (!g_Settings->ReadValue(CSettingsKey(program.section, 0, program.argumentKey, index), value,
                                   SETTINGS_LEVEL_USER_MACHINE))
            break;
        arguments.push_back(value);
    }
    int position = 0;
    for (CCharString token = NextCommandLineToken(argumentText, position); !token.IsEmpty();
         token = NextCommandLineToken(argumentText, position))
        arguments.push_back(token);
    // The path comes last, and an empty one adds no argument.
    if (!path.IsEmpty())
        arguments.push_back(path.IsUrl() ? path.GetText() : path.GetOsText());
    return arguments;
}

// False without a message means that no program is set; a failed start or a wait that ran out
// shows a warning first. True means that the program has ended when it was waited for, otherwise
// only that it was started; its exit code is not looked at.
bool RunConverterProgram(const ConverterProgram& program, const CCharString& argumentText, const CPathName& path) {
    CCharString command;
    if (!g_Settings ||
        !g_Settings->GetString(program.section, program.programKey, command, SETTINGS_LEVEL_USER_MACHINE) ||
        command.IsEmpty())
        return false;
    const CWaitCursor wait(g_App);
    QStringList arguments;
    for (const CCharString& argument : ConverterArguments(program, argumentText, path))
        arguments << FileNameString(argument);
    const QString executable = FileNameString(command);
    qint64 processId = 0;
    if (!QProcess::startDetached(executable, arguments, QString(), &processId)) {
        ShowMessage(MSG_WARNING, MSG_PROGRAM_NOT_STARTED, errno, command.GetString());
        return false;
    }
    if (!program.wait)
        return true;
    // Started detached, the program is not ours to reap: it has ended once its process id is gone. A program still
    // running after the wait goes on by itself; only its result is given up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(OutsideProgramWaitMilliseconds());
    // Signal 0 sends nothing and only asks whether the process exists. Any error but ESRCH, such
    // as EPERM for a process we may not signal, still counts as running.
    while (kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH) {
        if (std::chrono::steady_clock::now() >= until) {
            ReportProgramStillRunning(command);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    return true;
}

int OutsideProgramWaitMilliseconds() {
    int seconds = 10;
    if (g_Settings)
        g_Settings->GetInt(SECTION_PROGRAMS, KEY_PROGRAMS_LAUNCH_WAIT_TRIES, seconds, SETTINGS_LEVEL_USER_MACHINE);
    // The added second keeps a setting of 0 from meaning no wait: 0 gives 1000 ms, and the 10 used
    // without settings gives 11000 ms.
    return (seconds + 1) * 1000;
}

void ReportProgramStillRunning(const CCharString& command) {
    // The message names the program by its file name alone, without the folder.
    const CCharString name = FileNameText(QFileInfo(FileNameString(command)).fileName());
    ShowMessage(MSG_WARNING, MSG_PROGRAM_STILL_RUNNING, name.GetString());
}
