/*
 * Loads a style's filter with dlopen, looks up its entries once into a table of pointers, and
 * forwards each method through the slot at the entry's position. The constructor either fills the
 * whole table or leaves the library handle null, so the one IsLoaded test is enough before any
 * slot is called. The state block is a member because Open hands the filter its address.
 */
#include "storage/style_filter_dll.h"

#include "foundation/app_services.h"

#include <dlfcn.h>
#include <string_view>

namespace {

// A slash, "." or ".." would let the joined path leave the program's folder, and an embedded NUL
// would end the path early for dlopen, so that another name than the tested one is loaded.
bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

CStyleFilterDll::CStyleFilterDll(CAppServices* app, const CCharString& styleName) {
    const std::string_view name(styleName.GetString(), static_cast<size_t>(styleName.GetLength()));
    if (!IsBareFileName(name))
        return;
    CCharString folder = AppFolder(app, CAppServices::FOLDER_PROGRAM_TOO);
    if (folder.IsEmpty())
        return;
    if (folder.GetString()[folder.GetLength() - 1] != '/')
        folder += "/";
    m_path = folder + styleName;
    // "report" becomes "report.so", while "report.v2" already has a dot and is taken as it stands.
    if (name.find('.') == std::string_view::npos)
        m_path += ".so";
    // RTLD_NOW makes a library with unresolved symbols fail here and not in the middle of a later
    // call. RTLD_LOCAL keeps its names out of the global scope, which matters because all filters
    // export the same ones.
    m_library = dlopen(m_path.GetString(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        return;
    static const char* const names[STYLE_FILTER_ENTRY_COUNT] = STYLE_FILTER_ENTRY_NAMES;
    for (int entry = 0; entry < STYLE_FILTER_ENTRY_COUNT; ++entry) {
        m_entries[entry] = dlsym(m_library, names[entry]);
        // One missing entry empties the binding. The handle must go back to null, or the
        // destructor would close the library a second time and IsLoaded would let calls through to
        // the slots already filled.
        if (!m_entries[entry]) {
            dlclose(m_library);
            m_library = nullptr;
            return;
        }
    }
}

CStyleFilterDll::~CStyleFilterDll() {
    if (m_library)
        dlclose(m_library);
}

CCharString CStyleFilterDll::GetDataPath() const {
    const char* text = m_path.GetString();
    int end = m_path.GetLength();
    // The scan stops at the last slash, so a dot in a folder's name is not taken for an extension:
    // "/opt/a.b/x.so" gives "/opt/a.b/x.dat". An empty path gives just ".dat".
    for (int at = end - 1; at >= 0 && text[at] != '/'; --at) {
        if (text[at] == '.') {
            end = at;
            break;
        }
    }
    return CCharString(text, end) + ".dat";
}

int CStyleFilterDll::Open(const char* path, const char* dataPath, int mode, const char* styleFolder) {
    return IsLoaded()
               ? reinterpret_cast<StyleFilterOpenEntry>(m_entries[0])(path, dataPath, mode, styleFolder, "", &m_state)
               : 0;
}

const StyleFilterRecord* CStyleFilterDll::NextRecord() {
    return IsLoaded() ? reinterpret_cast<StyleFilterNextRecordEntry>(m_entries[1])() : nullptr;
}

int CStyleFilterDll::WriteRecord(const char* record, uint32_t length, int part, int pass) {
    return IsLoaded() ? reinterpret_cast<StyleFilterWriteRecordEntry>(m_entries[2])(record, length, part, pass) : 0;
}

int CStyleFilterDll::Close(bool reading, int& status) {
    // Starting from 0 gives the caller a defined status even when no library is loaded.
    int32_t word = 0;
    const int result = IsLoaded() ? reinterpret_cast<StyleFilterCloseEntry>(m_entries[3])(reading ? 1 : 0, &word) : 0;
    status = word;
    return result;
}

int CStyleFilterDll::Flags() {
    return IsLoaded() ? reinterpret_cast<StyleFilterFlagsEntry>(m_entries[4])() : 0;
}

intptr_t CStyleFilterDll::NextDefinition(intptr_t cursor, char* name, char* text, int capacity, int& number) {
    int32_t value = 0;
    const intptr_t next =
        IsLoaded()
            ? reinterpret_cast<StyleFilterNextDefinitionEntry>(m_entries[5])(cursor, name, text, capacity, &value)
            : 0;
    number = value;
    return next;
}

const StyleFilterPreamble* CStyleFilterDll::GetPreamble() {
    const StyleFilterPreamble* preamble = nullptr;
    // An answer of 0 yields null, whatever the filter left in the pointer.
    if (!IsLoaded() || !reinterpret_cast<StyleFilterGetPreambleEntry>(m_entries[6])(&preamble))
        return nullptr;
    return preamble;
}

const StyleFilterFrontItem* CStyleFilterDll::FrontMatter() {
    return IsLoaded() ? reinterpret_cast<StyleFilterFrontMatterEntry>(m_entries[7])() : nullptr;
}

bool CStyleFilterDll::PutPreamble(const StyleFilterPreamble& preamble) {
    return IsLoaded() && reinterpret_cast<StyleFilterPutPreambleEntry>(m_entries[8])(&preamble) != 0;
}

void CStyleFilterDll::Part(int begin, int end) {
    if (IsLoaded())
        reinterpret_cast<StyleFilterPartEntry>(m_entries[9])(begin, end);
}
