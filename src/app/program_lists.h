#pragma once

#include "foundation/char_string.h"
#include "foundation/list_settings.h"

#include <memory>

// The two lists behind external calls: program names with a program path and an argument template ("%f" stands
// for the file), and location names with a folder and a file extension. Each is made and loaded from the settings
// at its first use and lives to the end of the process, shared by the run of a call and the lists' dialogs.
extern std::unique_ptr<CListSettings> g_ProgramList;
extern std::unique_ptr<CListSettings> g_LocationList;
CListSettings& GetProgramList();
CListSettings& GetLocationList();

// An entry of either list as its entry editor shows it: the name (fixed when the caller already knows it) and the
// entry's two items.
struct CListEntryInput {
    CCharString name;
    CCharString first;
    CCharString second;
    bool nameFixed = false;
};
