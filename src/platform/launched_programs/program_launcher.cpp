/*
 * Turns a program path and its arguments into a command and starts it detached, and reads the two
 * message lines kept beside a program. Both ways of making a command share the path clean-up and
 * differ in whether the arguments still need splitting. Starting checks the file first, so that a
 * failure carries a specific error code.
 */
#include "platform/launched_programs/program_launcher.h"

#include "foundation/disk_file.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>

bool ReadLaunchNotice(const CPathName& program, CCharString& line1, CCharString& line2) {
    CPathName info = program;
    info.Normalize();
    info.ChangeExtension(CCharString(".lnc"));
    CDiskFile file(info, CDiskFile::OPEN_READ, 4096);
    // Without the file both lines keep what the caller had in them.
    if (!file.IsOpen())
        return false;
    const CSettingsStore::IniLines lines = CSettingsStore::ReadIniLines(file);
    const auto read = [&lines](const char* key, CCharString& text) {
        // Emptied first, so a missing key leaves an empty line.
        text.Empty();
        if (!CSettingsStore::IniGetValue(lines, "LaunchInfo", key, text))
            return false;
        // The lines come with their line ends.
        while (!text.IsEmpty() && (text[text.GetLength() - 1] == '\n' || text[text.GetLength() - 1] == '\r'))
            text = text.Left(text.GetLength() - 1);
        return true;
    };
    // The first line is optional: the result depends on the second alone.
    read("MessageLine1", line1);
    return read("MessageLine2", line2);
}

namespace {

QString ProgramPath(const CCharString& program) {
    CCharString path = program;
    // The length test keeps a lone quote, which is both first and last character, from being
    // stripped.
    if (path.GetLength() >= 2 && path[0] == '"' && path[path.GetLength() - 1] == '"')
        path = path.Mid(1, path.GetLength() - 2);
    CPathName normal = CPathName::FromNative(path);
    normal.Normalize();
    return FileNameString(normal.GetOsText());
}

} // namespace

CLaunchCommand MakeLaunchCommand(const CCharString& program, const CCharString& arguments) {
    CLaunchCommand command;
    command.m_program = ProgramPath(program);
    // Splits at spaces outside double quotes: -o "my file.txt" becomes -o and my file.txt.
    command.m_arguments = QProcess::splitCommand(FileNameString(arguments));
    return command;
}

CLaunchCommand MakeLaunchCommand(const CCharString& program, const std::vector<CCharString>& arguments) {
    CLaunchCommand command;
    command.m_program = ProgramPath(program);
    // Each entry stays one argument, spaces included.
    for (const CCharString& argument : arguments)
        command.m_arguments.append(FileNameString(argument));
    return command;
}

bool StartLaunchCommand(const CLaunchCommand& command, qint64& processId, int& error) {
    const QFileInfo program(command.m_program);
    if (!program.exists()) {
        error = ENOENT;
        return false;
    }
    // Folders usually carry the execute permission too, hence the isFile test.
    if (!program.isFile() || !program.isExecutable()) {
        error = EACCES;
        return false;
    }
    // Qt reports just success or failure here, so every remaining cause becomes ENOEXEC.
    if (!QProcess::startDetached(command.m_program, command.m_arguments, command.m_folder, &processId)) {
        error = ENOEXEC;
        return false;
    }
    return true;
}
