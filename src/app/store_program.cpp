#include "app/store_program.h"

#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QProcess>
#include <QStringList>

bool IsStorePackage(const CPathName& path) {
    const CCharString extension = path.GetExtension().GetText();
    return extension.CompareNoCase(".rap") == 0 || extension.CompareNoCase(".msg") == 0;
}

bool RunStoreProgram(const std::vector<CCharString>& options, const CPathName& file) {
    CCharString program;
    if (!g_Settings ||
        !g_Settings->GetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_COMMAND, program,
                               SETTINGS_LEVEL_USER_MACHINE) ||
        program.IsEmpty())
        return false;
    QStringList arguments;
    for (const CCharString& option : options)
        arguments << FileNameString(option);
    arguments << FileNameString(file.GetOsText());
    QProcess process;
    process.start(FileNameString(program), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<CCharString> PackOptions(const CPathName& package, bool keepReadOnly) {
    std::vector<CCharString> options;
    if (keepReadOnly)
        options.emplace_back("/ro");
    options.emplace_back("/o");
    options.push_back(package.GetOsText());
    options.emplace_back("/w");
    return options;
}
