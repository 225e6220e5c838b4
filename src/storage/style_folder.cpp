/*
 * Works out where styles are kept and tests or builds paths below a folder. IsInsideFolder
 * consults the file system, while JoinPath works on the text alone.
 */
#include "storage/style_folder.h"

#include "foundation/app_services.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <filesystem>

namespace {

CCharString WithoutTrailingSeparator(CCharString text) {
    // The length test keeps the root: "/" stays "/", while "/a//" becomes "/a".
    while (text.GetLength() > 1 && text[text.GetLength() - 1] == '/')
        text = text.Left(text.GetLength() - 1);
    return text;
}

} // namespace

CCharString GetStyleFolder(CSettingsStore* settings, CAppServices* app) {
    CCharString folder;
    if (settings != nullptr)
        settings->ReadValue(CSettingsKey(SECTION_STYLES, KEY_STYLES_STYLE_FOLDER), folder, SETTINGS_LEVEL_USER_MACHINE);
    // Trimming comes before the test, so a setting of blanks alone counts as unset.
    folder.TrimLeft();
    folder.TrimRight();
    if (folder.IsEmpty())
        folder = JoinPath(AppFolder(app, CAppServices::FOLDER_RESOURCES), "styles");
    return WithoutTrailingSeparator(folder);
}

bool IsInsideFolder(const CCharString& path, const CCharString& folder) {
    if (path.IsEmpty() || folder.IsEmpty())
        return false;
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder.GetString(), error);
    if (error)
        return false;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path.GetString(), error);
    if (error)
        return false;
    const std::filesystem::path relative = full.lexically_relative(base);
    // Against "/s", "/s/a" gives "a" and is inside, "/t" gives "../t" and is not, and "/s" itself
    // gives "." and is not.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

CCharString JoinPath(const CCharString& folder, const CCharString& relative) {
    const std::filesystem::path joined =
        (std::filesystem::path(folder.GetString()) / relative.GetString()).lexically_normal();
    // Normalizing can leave a slash at the end, as "a/b/.." becomes "a/".
    return WithoutTrailingSeparator(joined.string().c_str());
}
