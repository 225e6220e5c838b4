/*
 * Creates each of two shared lists on first request and returns the same object afterwards.
 */
#include "app/program_lists.h"

#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

std::unique_ptr<CListSettings> g_ProgramList;
std::unique_ptr<CListSettings> g_LocationList;

namespace {

// The settings are read only in the call that makes the list. If there is no store at that moment,
// the list stays as constructed and later calls do not load it.
CListSettings& MadeAndLoaded(std::unique_ptr<CListSettings>& list, int section, int key) {
    if (!list) {
        list = std::make_unique<CListSettings>(section, key);
        if (g_Settings)
            LoadListSettings(*list, *g_Settings);
    }
    return *list;
}

} // namespace

CListSettings& GetProgramList() {
    return MadeAndLoaded(g_ProgramList, SECTION_PROGRAM_LIST, KEY_PROGRAM_LIST_PROGRAM);
}

CListSettings& GetLocationList() {
    return MadeAndLoaded(g_LocationList, SECTION_LOCATION_LIST, KEY_LOCATION_LIST_LOCATION);
}
