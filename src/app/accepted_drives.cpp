/*
 * Sorts a path into remote or local, finds the kind of drive for a local one, and lets two
 * settings decide the remote and removable cases. The settings are read anew on each call, so a
 * change takes effect at the next path.
 */
#include "app/accepted_drives.h"

#include "app/program_settings.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

namespace {

bool SettingIsOn(int section, int key, int fallback) {
    // Without a settings store the fallback decides: remote places off, removable ones on.
    int value = fallback;
    if (g_Settings)
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value != 0;
}

} // namespace

bool AcceptsDriveKind(int kind, bool remotePath, bool remoteAllowed, bool removableAllowed) {
    if (remotePath || kind == DRIVE_KIND_REMOTE)
        return remoteAllowed;
    if (kind == DRIVE_KIND_REMOVABLE || kind == DRIVE_KIND_CDROM)
        return removableAllowed;
    // Any kind not named here is refused, whatever the settings allow.
    return kind == DRIVE_KIND_FIXED || kind == DRIVE_KIND_RAM;
}

bool IsOnAcceptedDrive(const CPathName& path) {
    const bool remotePath = path.IsUrl() || path.IsUncPath();
    return AcceptsDriveKind(remotePath ? DRIVE_KIND_REMOTE : GetDriveKind(path), remotePath,
                            SettingIsOn(SECTION_PROGRAMS, KEY_PROGRAMS_REMOTE_DRIVES, 0),
                            SettingIsOn(SECTION_PROGRAMS, KEY_PROGRAMS_REMOVABLE_DRIVES, 1));
}
