/*
 * Keeps one module pointer and supplies it to the lookup functions that take a module as their
 * first argument. Most wrappers share their name with the function they call; the extra argument
 * selects the other overload, so none of them recurses.
 */
#include "app/program_resources.h"

#include "foundation/resource_strings.h"
#include "foundation/resource_table_entries.h"
#include "platform/resources/resource_pictures.h"

#include <cstdarg>

namespace {

// Null until SetResourceModule is called. The module is only pointed to and never deleted here, so
// it must outlive every lookup made through it.
const CResourceModule* g_resourceModule = nullptr;

} // namespace

const CResourceModule* GetResourceModule() {
    return g_resourceModule;
}

void SetResourceModule(const CResourceModule* module) {
    g_resourceModule = module;
}

bool LoadResString(CCharString& text, unsigned id) {
    return LoadResString(g_resourceModule, text, id);
}

CCharString ResString(unsigned id) {
    return ResString(g_resourceModule, id);
}

bool LoadResStringLong(CCharString& text, unsigned id) {
    return LoadResStringLong(g_resourceModule, text, id);
}

CCharString FormatResString(unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    // The result is held in a local so that va_end can run before the return.
    CCharString text = FormatResStringV(g_resourceModule, id, arguments);
    va_end(arguments);
    return text;
}

void ResNameFromId(unsigned tableId, unsigned short id, CCharString& name) {
    ResNameFromId(g_resourceModule, tableId, id, name);
}

unsigned short ResIdFromName(unsigned tableId, const char* name) {
    return ResIdFromName(g_resourceModule, tableId, name);
}

std::vector<std::pair<CCharString, unsigned short>> ResIdNameEntries(unsigned tableId) {
    return ResIdNameEntries(g_resourceModule, tableId);
}

QString ResText(unsigned id) {
    return ResourceString(g_resourceModule, id);
}
