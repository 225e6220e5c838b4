/*
 * Loads the interface-language resources at start-up, or tells the user why the program cannot go
 * on. The language value is taken from the first settings file that yields one, shortened, checked
 * and turned into a folder path. LoadResourceLibrary does this lookup itself and fills the
 * caller's module; if the lookup or the load fails, it opens the fallback folder just to fetch an
 * error text.
 */
#include "app/resource_library.h"

#include "foundation/message_box.h"
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "foundation/settings_hive.h"
#include "foundation/string_ids.h"
#include "storage/style_folder.h"

#include <cctype>

namespace {

const char* const kLanguageKey = "UserInterfaceLanguage";
const char* const kLanguageValue = "UILanguageID";
const int kLanguageLength = 4;

const char* const kLanguageNotSetText = "Registry information missing or corrupted! Please reinstall.";
const char* const kNotLoadedText = "Failed to load resources! Closing...";

// An empty path or an absent key gives false, which lets the caller's || go on to the next
// settings file.
bool ReadLanguage(const CCharString& settingsFile, CCharString& language) {
    if (settingsFile.IsEmpty())
        return false;
    CSettingsHive hive(settingsFile, false);
    const CCharString key = CCharString(CRegistryStore::DEFAULT_ROOT) + "\\" + kLanguageKey;
    return hive.KeyExists(key) && hive.QueryValue(key, kLanguageValue, language);
}

// A language names a folder below resources/ only when it is made of letters, digits, "-" and "_": a separator or a
// dot would lead elsewhere.
bool IsLanguageName(const CCharString& language) {
    if (language.IsEmpty())
        return false;
    for (int i = 0; i < language.GetLength(); ++i) {
        // std::isalnum is undefined for negative values, which bytes from 0x80 up would be where
        // char is signed.
        const unsigned char c = static_cast<unsigned char>(language[i]);
        if (!std::isalnum(c) && c != '-' && c != '_')
            return false;
    }
    return true;
}

bool LoadFolder(const CCharString& folder, CResourceModule& module) {
    CCharString error;
    return !folder.IsEmpty() && module.LoadFolder(folder.GetString(), error);
}

} // namespace

bool FindResourceModule(const CResourceLocations& locations, CCharString& chosen, CCharString& fallback) {
    const CCharString resources = JoinPath(locations.m_programFolder, "resources") + "/";
    fallback = resources + "nores";
    chosen.Empty();
    CCharString language;
    if (!ReadLanguage(locations.m_userSettingsFile, language) &&
        !ReadLanguage(locations.m_machineSettingsFile, language))
        return false;
    // The cut comes before the check, so only four characters have to pass: "1033.old" becomes
    // "1033" and is accepted, while "../x" is refused and leaves chosen empty.
    language = language.Left(kLanguageLength);
    // A value that cannot name a folder is kept out of the path; the load then fails as for a missing library.
    if (IsLanguageName(language))
        chosen = resources + language;
    // True says that a language value was found, not that its folder is usable; chosen may still
    // be empty, which LoadFolder turns down.
    return true;
}

bool LoadResourceLibrary(const CResourceLocations& locations, CResourceModule& module,
                         CMessageBoxPresenter* presenter) {
    CCharString chosen, fallback;
    const bool named = FindResourceModule(locations, chosen, fallback);
    if (named && LoadFolder(chosen, module))
        return true;
    const unsigned id = named ? IDS_RESOURCES_NOT_LOADED : IDS_LANGUAGE_NOT_SET;
    CCharString text = named ? kNotLoadedText : kLanguageNotSetText;
    // A module of its own keeps the fallback's strings out of the caller's module.
    CResourceModule fallbackModule;
    if (LoadFolder(fallback, fallbackModule)) {
        if (const CCharString* found = fallbackModule.FindString(id))
            text = *found;
    }
    MessageBoxByType(presenter, nullptr, nullptr, MSG_ERROR, text);
    return false;
}
