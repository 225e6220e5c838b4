/*
 * Keeps the list of recently opened documents and ties its entries to the menu commands. Start-up
 * builds the list from the settings and gives each command id a handler for one zero-based index.
 * Choosing an entry reopens its path with the file type stored beside it. Exit writes the list
 * back, which has to happen before the settings store is freed.
 */
#include "app/program_settings.h"
#include "app/recent_doc_list.h"
#include "app/tesvik_app.h"
#include "foundation/command_ids.h"
#include "foundation/file_type_list.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

namespace {

// The list when the count cannot be read, and the longest path a menu entry shows.
enum : int { DEFAULT_RECENT_COUNT = 4, RECENT_DISPLAY_LENGTH = 48 };

} // namespace

void CTesvikApp::CreateRecentList() {
    int count = DEFAULT_RECENT_COUNT;
    // The default is set again on failure, so the count does not depend on what a failed read
    // leaves in it.
    if (!g_Settings->GetInt(SECTION_RECENT_FILE_LIST, KEY_RECENT_FILE_LIST_COUNT, count, SETTINGS_LEVEL_USER_MACHINE))
        count = DEFAULT_RECENT_COUNT;
    m_recentList = std::make_unique<CRecentDocList>(0, SECTION_RECENT_FILE_LIST, KEY_RECENT_FILE_LIST_FILE, count,
                                                    RECENT_DISPLAY_LENGTH);
    m_recentList->ReadList(*g_Settings);
    // Every id gets its handlers, even past the current entries, so a list that grows later needs
    // no new registration; ID_FILE_MRU_FILE1 + 2 opens index 2, the third entry.
    for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
        m_commands.SetHandler(id, [this, index] { OnOpenRecentFile(index); });
        m_commands.SetUpdateHandler(id, [this, index](CCommandState& state) {
            // Also disabled while the command route has a dialog frame as target.
            state.m_enabled =
                index < m_recentList->GetCount() && m_route.GetTarget(CCommandRoute::STOP_DIALOG_FRAME) == nullptr;
        });
    }
}

void CTesvikApp::WriteRecentList() {
    // Either may be null when start-up ended early.
    if (m_recentList && g_Settings)
        m_recentList->WriteList(*g_Settings);
}

void CTesvikApp::AddToRecentFileList(const CPathName& path, const CCharString& typeName) {
    if (m_recentList && m_addToRecent)
        m_recentList->Add(path, typeName);
}

std::vector<CCharString> CTesvikApp::GetRecentMenuLabels(const CPathName& currentFolder) const {
    return m_recentList ? m_recentList->GetMenuLabels(currentFolder) : std::vector<CCharString>();
}

void CTesvikApp::OnOpenRecentFile(int index) {
    m_pendingOpen.Clear();
    if (!m_recentList || index < 0 || index >= m_recentList->GetCount())
        return;
    // The copies: opening adds the path to the list, which moves the entries.
    const CPathName path = CPathName::FromNative(m_recentList->GetPath(index));
    const CCharString typeName = m_recentList->GetTypeName(index);
    // The entry is read with the file type that read it before.
    int typeId = -1;
    // -1 stands for no known type, when the entry has no type name or the name is no longer in the
    // list.
    if (typeName.IsEmpty() || !m_openTypes->FindByField(typeName, 2, typeId))
        typeId = -1;
    OpenWithType(path, *m_openTypes, 0, typeId, true);
}
