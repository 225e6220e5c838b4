/*
 * Deals with document packages kept by an outside program: it recognises them by extension, reads
 * from their text which document they hold, and runs the program on a file. PackOptions and
 * UnpackOptions build the option lists that RunStoreProgram accepts; it puts the configured
 * arguments before them and the file after them, then blocks until the program ends or the wait
 * runs out. Program and user options are read from the shared settings at each call.
 */
#include "app/store_program.h"

#include "app/command_line.h"
#include "app/converter_program.h"
#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <fstream>
#include <string>

bool IsStorePackage(const CPathName& path) {
    return IsStorePackageExtension(path.GetExtension().GetText());
}

bool IsStorePackageExtension(const CCharString& extension) {
    return extension.CompareNoCase(".rap") == 0 || extension.CompareNoCase(".msg") == 0;
}

CPathName GetStoreContainedDocument(const CPathName& package) {
    if (package.IsUrl())
        return CPathName();
    std::ifstream in(package.GetOsText().GetString(), std::ios::binary);
    std::string line;
    const auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    while (std::getline(in, line)) {
        // Blanks are removed only from the copy that is compared, so "%Files included:" matches as
        // well; rfind with position 0 tests just the start of the line.
        if (withoutBlanks(line).rfind("%Filesincluded:", 0) != 0)
            continue;
        // The first read skips a line and the second leaves the line with the name; a text that
        // ends before that names no document.
        if (!std::getline(in, line) || !std::getline(in, line))
            return CPathName();
        const size_t open = line.find('"');
        // A missing opening quote is passed on as npos, so the one test of close below covers both
        // quotes and runs before the subtraction. A name needs two characters: for "a" in quotes,
        // close - open - 1 is 1, and it is refused.
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos || close - open - 1 < 2 || line.find("Document", close) == std::string::npos)
            return CPathName();
        // The file-name part of the name, written with either separator.
        const std::string quoted = line.substr(open + 1, close - open - 1);
        // Without a separator, npos + 1 wraps to 0 and the whole name is kept; "docs\a.tex" gives
        // "a.tex".
        const std::string name = quoted.substr(quoted.find_last_of("/\\") + 1);
        if (name.empty() || name == "." || name == "..")
            return CPathName();
        return CPathName(package.GetFolder(), CPathName::FromNative(CCharString(name.c_str())));
    }
    return CPathName();
}

bool RunStoreProgram(const std::vector<CCharString>& options, const CPathName& file) {
    CCharString program;
    if (!g_Settings ||
        !g_Settings->GetString(kDocumentStore.section, kDocumentStore.programKey, program,
                               SETTINGS_LEVEL_USER_MACHINE) ||
        program.IsEmpty())
        return false;
    QStringList arguments;
    for (const CCharString& argument : ConverterArguments(kDocumentStore, CCharString(), CPathName()))
        arguments << FileNameString(argument);
    for (const CCharString& option : options)
        arguments << FileNameString(option);
    arguments << FileNameString(file.GetOsText());
    // Created on the heap because the process object may have to outlive this call; every way out
    // either deletes it or leaves that to its finished signal.
    auto* process = new QProcess;
    process->start(FileNameString(program), arguments);
    if (process->waitForFinished(OutsideProgramWaitMilliseconds())) {
        const bool packed = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return packed;
    }
    // waitForFinished also returns false when the program could not be started; the state tells
    // that apart from a wait that ran out.
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return false;
    }
    // A program still packing after the wait is left to end by itself, never killed halfway through a package;
    // only its result is given up.
    ReportProgramStillRunning(program);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return false;
}

namespace {

// The options the user set in the key, split as a command line is.
std::vector<CCharString> SettingOptions(int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(SECTION_STORE_PROGRAM, key, text, SETTINGS_LEVEL_USER_MACHINE);
    std::vector<CCharString> options;
    int position = 0;
    // The position moves on with each call, and an empty token ends the list.
    for (CCharString token = NextCommandLineToken(text, position); !token.IsEmpty();
         token = NextCommandLineToken(text, position))
        options.push_back(token);
    return options;
}

} // namespace

std::vector<CCharString> PackOptions(const CPathName& package, bool keepReadOnly) {
    std::vector<CCharString> options = SettingOptions(KEY_STORE_PROGRAM_PACK_OPTIONS);
    if (keepReadOnly)
        options.emplace_back("/ro");
    // The package path has to follow "/o" directly. Without user options a read-only package gives
    // "/ro", "/o", the package, "/w", after which RunStoreProgram adds the file.
    options.emplace_back("/o");
    options.push_back(package.GetOsText());
    options.emplace_back("/w");
    return options;
}

std::vector<CCharString> UnpackOptions(bool readOnly) {
    std::vector<CCharString> options = SettingOptions(KEY_STORE_PROGRAM_OPEN_OPTIONS);
    // The comparison ignores case, so "/O" goes too. A "/ro" set by the user stays, even when
    // readOnly is false.
    std::erase_if(options, [](const CCharString& option) {
        return option.CompareNoCase("/o") == 0 || option.CompareNoCase("/w") == 0 || option.CompareNoCase("/u") == 0;
    });
    if (readOnly)
        options.emplace_back("/ro");
    options.emplace_back("/u");
    return options;
}
