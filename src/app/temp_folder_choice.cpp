/*
 * Finds a folder for work files by trying candidates from the most to the least specific and
 * stopping at the first that passes. A stored setting that passes is used as it stands; a folder
 * found later is written back to the settings, so the next start tries it first. The functions
 * pass the chosen folder around as text and turn it into its private subfolder only when
 * answering.
 */
#include "app/temp_folder_choice.h"

#include "app/private_folder.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/tex_path_check.h"
#include "platform/code_pages/file_name_bytes.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsWritableFolder(const CCharString& folder) {
    struct stat status {};
    // Creating a file in a folder needs search permission as well as write permission, hence both
    // bits.
    return stat(folder.GetString(), &status) == 0 && S_ISDIR(status.st_mode) &&
           access(folder.GetString(), W_OK | X_OK) == 0;
}

// Takes the chosen folder itself, not its private subfolder, because the next start puts the
// stored value through PrivateSubfolder again.
void StoreTempFolder(const CCharString& folder) {
    if (g_Settings)
        g_Settings->SetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, folder, SETTINGS_LEVEL_USER);
}

// Candidates in turn; the first one rejected is named again when a later one is accepted. An unset setting or
// variable is nothing the user chose: no message names it.
class CTempFolderProbe {
public:
    bool Accept(const CCharString& candidate) {
        if (ProbeTempFolder(candidate)) {
            // With "/a" and then "/b" rejected and "/c" accepted, the message names "/a" and "/c";
            // "/b" is never mentioned.
            if (!m_firstRejected.IsEmpty())
                ShowMessage(MSG_WARNING, MSG_TEMP_FOLDER_REPLACED, m_firstRejected.GetString(), candidate.GetString());
            return true;
        }
        if (m_firstRejected.IsEmpty())
            m_firstRejected = candidate;
        return false;
    }

private:
    CCharString m_firstRejected;
};

// "temp", else "tmp", in the settings folder: an existing writable one, else one made there.
CCharString SettingsSubfolder(const CCharString& settingsFolder) {
    // The names are appended without a separator, so the settings folder must end with one.
    if (!IsWritableFolder(settingsFolder))
        return CCharString();
    const CCharString names[] = {"temp", "tmp"};
    for (const CCharString& name : names) {
        if (IsWritableFolder(settingsFolder + name))
            return settingsFolder + name;
    }
    // Runs only after both names were looked for, so an existing writable "tmp" wins over making
    // "temp". mkdir fails on a name already taken, by a file for instance, and the next name is
    // tried.
    for (const CCharString& name : names) {
        const CCharString folder = settingsFolder + name;
        if (mkdir(folder.GetString(), S_IRWXU) == 0)
            return folder;
    }
    return CCharString();
}

CCharString WorkingFolder() {
    char buffer[4096];
    // getcwd fails when the path and its terminating null exceed the buffer; the empty result is
    // then rejected by the probe.
    return getcwd(buffer, sizeof buffer) != nullptr ? CCharString(buffer) : CCharString();
}

} // namespace

bool ProbeTempFolder(const CCharString& candidate) {
    if (candidate.IsEmpty() || !IsWritableFolder(candidate))
        return false;
    CCharString probe = candidate;
    if (probe.Right(1) != "/")
        probe += "/";
    // The TeX check sees a whole file path, such as "/tmp/test.tex" for "/tmp".
    return !IsUnsafeTexPath((probe + "test.tex").GetString()) && !PrivateSubfolder(FileNameBytes(candidate)).isEmpty();
}

CCharString ChooseTempFolder(const CCharString& settingsFolder) {
    CTempFolderProbe probe;
    CCharString stored;
    if (g_Settings &&
        g_Settings->GetString(SECTION_FILES, KEY_FILES_TEMP_FOLDER, stored, SETTINGS_LEVEL_USER_MACHINE) &&
        probe.Accept(stored))
        return FileNameText(PrivateSubfolder(FileNameBytes(stored)));

    for (const unsigned variable : {IDS_TEMP_VARIABLE_FIRST, IDS_TEMP_VARIABLE_SECOND}) {
        CCharString name;
        if (!LoadResString(name, variable))
            continue;
        // An unset variable becomes an empty candidate, which Accept rejects without remembering
        // it.
        const char* value = std::getenv(name.GetString());
        const CCharString candidate = value != nullptr ? CCharString(value) : CCharString();
        if (probe.Accept(candidate)) {
            StoreTempFolder(candidate);
            return FileNameText(PrivateSubfolder(FileNameBytes(candidate)));
        }
    }

    // The user's own settings folder needs no probe; only its private subfolder must be had.
    const CCharString own = SettingsSubfolder(settingsFolder);
    const QByteArray ownPrivate = own.IsEmpty() ? QByteArray() : PrivateSubfolder(FileNameBytes(own));
    if (!ownPrivate.isEmpty()) {
        StoreTempFolder(own);
        return FileNameText(ownPrivate);
    }

    const CCharString working = WorkingFolder();
    if (probe.Accept(working))
        StoreTempFolder(working);
    else
        ShowMessage(MSG_ERROR, MSG_NO_TEMP_FOLDER, working.GetString());
    // Without a private subfolder the work files cannot be made, and their creation reports it.
    return FileNameText(PrivateSubfolder(FileNameBytes(working)));
}
