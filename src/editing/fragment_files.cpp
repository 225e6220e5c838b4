#include "editing/fragment_files.h"

#include "editing/action_settings.h"
#include "editing/action_target.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "storage/document_host.h"

namespace {

// A name typed by the user names a file in the fragments folder and nothing else: no folder steps, no separators.
bool IsBareFileName(const CCharString& name) {
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0;
}

} // namespace

bool LoadFragmentFile(const CCharString& name, CCharString& folder, CDocumentHost* target) {
    if (!IsBareFileName(name))
        return false;
    if (folder.IsEmpty()) {
        if (CSettingsStore* settings = SettingsOf(target))
            settings->GetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, folder, SETTINGS_LEVEL_USER_MACHINE);
        if (folder.IsEmpty())
            folder = ".";
    }
    // Whatever extension the name comes with, the fragment file is the one of ".frg".
    const int dot = name.ReverseFind('.');
    const CCharString base = dot > 0 ? name.Left(dot) : name;
    const CPathName path(CPathName::FromNative(folder), CPathName::FromNative(base + ".frg"));
    if (PathStatus(path, 0) != PATH_OK || IsFolder(path))
        return false;
    CCommandMessage message(CMD_PASTE, target);
    message.SetString(0, path.GetOsText());
    message.SetUnsigned(1, TargetDocumentFlags(target) & 1);
    DispatchEditMessage(AppServicesOf(target), message, true);
    return true;
}
