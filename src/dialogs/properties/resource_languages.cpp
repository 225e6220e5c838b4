/*
 * Finds the usable languages by loading each subfolder of resources as a module and asking it for
 * its language name.
 */
#include "dialogs/properties/resource_languages.h"

#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<CResourceLanguage> ListResourceLanguages(const CCharString& programFolder) {
    std::vector<CResourceLanguage> languages;
    std::error_code error;
    const std::filesystem::path resources = std::filesystem::path(programFolder.GetString()) / "resources";
    // If the folder cannot be opened, the error code overload gives an end iterator, so the list
    // is empty.
    for (const auto& entry : std::filesystem::directory_iterator(resources, error)) {
        if (!entry.is_directory(error))
            continue;
        CResourceModule module;
        CCharString loadError;
        CCharString name;
        if (!module.LoadFolder(entry.path().string().c_str(), loadError) ||
            !LoadResStringLong(&module, name, STRING_LANGUAGE_NAME))
            continue;
        languages.push_back({CCharString(entry.path().filename().string().c_str()), name});
    }
    // Directory order is unspecified; sorting by code gives a stable list.
    std::sort(languages.begin(), languages.end(),
              [](const CResourceLanguage& a, const CResourceLanguage& b) { return a.code < b.code; });
    return languages;
}
