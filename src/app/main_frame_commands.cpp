#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "app/main_frame.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/cas_session.h"
#include "foundation/command_ids.h"
#include "foundation/doc_services.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Id ranges {first, last} of the command states the frame decides: disabled while a dialog frame is attached
// modally ...
const unsigned kModalRule[][2] = {
    {57665, 57665}, {59395, 59395}, {59648, 59937}, {57680, 57681}, {57653, 57663},
};
// ... and, besides, only while a document window exists ...
const unsigned kDocumentWindowRule[][2] = {
    {6546, 6546}, {6547, 6547}, {6549, 6549}, {6554, 6554}, {57648, 57652}, {6565, 6565},
};
// ... and the computing commands, which the view enables where it handles them.
const unsigned kComputeCommands[2] = {7000, 7127};
// Commands that open a file or page the installation configures in the help files' section, "%INS_" macros and
// all; the item is there only for what can be opened.
const struct {
    unsigned id;
    int key;
} kConfiguredFiles[] = {{6567, KEY_HELP_FILES_CONTENTS},
                        {57666, KEY_HELP_FILES_INDEX},
                        {6572, KEY_HELP_FILES_GETTING_STARTED},
                        {6576, KEY_HELP_FILES_PRODUCT_PAGE}};
// Commands that open a document of the installation, or hand a page of its to the desktop; disabled only while a
// dialog frame is attached modally.
const struct {
    unsigned id;
    int key;
} kConfiguredDocuments[] = {{6573, KEY_CONFIGURED_DOCUMENTS_DOCUMENT},
                            {6574, KEY_CONFIGURED_DOCUMENTS_WEB_PAGE},
                            {6575, KEY_CONFIGURED_DOCUMENTS_SUPPORT_PAGE}};

bool CanOpenConfiguredFile(int key) {
    CCharString text;
    if (!g_Settings || !g_Settings->GetString(SECTION_HELP_FILES, key, text, SETTINGS_LEVEL_USER_MACHINE))
        return false;
    g_Settings->ExpandMacros(text, SECTION_HELP_FILES, "%INS_");
    if (text.IsEmpty())
        return false;
    // The component reading tells a URL; a file is looked for as the system names it.
    return CPathName(text).IsUrl() || PathExists(CPathName::FromNative(text));
}

} // namespace

void CMainFrame::SetUpCommandStates() {
    m_commands.SetHandler(ID_WINDOW_CASCADE, [this] { OnWindowCascade(); });
    m_commands.SetHandler(ID_VIEW_TOOLBARS, [this] { OnToolBarDialog(); });
    m_commands.SetHandler(ID_REMOVE_TEXT_TAGS, [this] { RemoveTextTags(); });
    m_commands.SetUpdateHandler(ID_REMOVE_TEXT_TAGS, [](CCommandState& state) {
        CDocServices* document = g_App && g_App->GetActiveView() ? g_App->GetActiveDocument() : nullptr;
        state.m_enabled = document != nullptr && !document->IsReadOnly();
    });
    // Qt tiles one way only.
    m_commands.SetHandler(ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); });
    m_commands.SetHandler(ID_WINDOW_TILE_VERT, [this] { m_mdiArea->tileSubWindows(); });

    const auto modalRule = [this](CCommandState& state) { state.m_enabled = m_modalAttachCount == 0; };
    const auto documentWindowRule = [this](CCommandState& state) {
        state.m_enabled = m_modalAttachCount == 0 && !m_mdiArea->subWindowList().isEmpty();
    };
    for (const auto& range : kModalRule) {
        for (unsigned id = range[0]; id <= range[1]; ++id)
            m_commands.SetUpdateHandler(id, modalRule);
    }
    for (const auto& range : kDocumentWindowRule) {
        for (unsigned id = range[0]; id <= range[1]; ++id)
            m_commands.SetUpdateHandler(id, documentWindowRule);
    }
    // The Window menu's list: each item activates its window and is checked while that one is active.
    for (unsigned id = ID_WINDOW_LIST_FIRST; id <= ID_WINDOW_LIST_LAST; ++id) {
        const size_t index = id - ID_WINDOW_LIST_FIRST;
        m_commands.SetHandler(id, [this, index] {
            const std::vector<QMdiSubWindow*> windows = GetWindowList();
            if (index < windows.size())
                m_mdiArea->setActiveSubWindow(windows[index]);
        });
        m_commands.SetUpdateHandler(id, [this, index, documentWindowRule](CCommandState& state) {
            documentWindowRule(state);
            const std::vector<QMdiSubWindow*> windows = GetWindowList();
            state.m_checked = index < windows.size() && windows[index] == m_mdiArea->activeSubWindow();
        });
    }
    for (unsigned id = kComputeCommands[0]; id <= kComputeCommands[1]; ++id)
        m_commands.SetUpdateHandler(id, [](CCommandState& state) { state.m_enabled = false; });
    for (const auto& file : kConfiguredFiles) {
        m_commands.SetHandler(file.id, [key = file.key] {
            if (g_App)
                g_App->OnOpenConfiguredFile(SECTION_HELP_FILES, key);
        });
        m_commands.SetUpdateHandler(file.id, [this, key = file.key](CCommandState& state) {
            state.m_enabled = m_modalAttachCount == 0 && CanOpenConfiguredFile(key);
        });
    }
    for (const auto& document : kConfiguredDocuments) {
        m_commands.SetHandler(document.id, [key = document.key] {
            if (g_App)
                g_App->OnOpenConfiguredDocument(key);
        });
        m_commands.SetUpdateHandler(document.id, modalRule);
    }
    // The computation settings, when installed; the engine's only while an engine is active.
    m_commands.SetHandler(ID_USER_COMPUTE_SETTINGS, [] {
        if (const auto& edit = InstalledDialog<UserComputeSettingsSheet>())
            edit();
    });
    m_commands.SetUpdateHandler(ID_USER_COMPUTE_SETTINGS, [this](CCommandState& state) {
        state.m_enabled = m_modalAttachCount == 0 && InstalledDialog<UserComputeSettingsSheet>();
    });
    m_commands.SetHandler(ID_ENGINE_SETTINGS, [] {
        if (const auto& edit = InstalledDialog<EngineSettingsSheet>())
            edit();
    });
    m_commands.SetUpdateHandler(ID_ENGINE_SETTINGS, [this](CCommandState& state) {
        state.m_enabled = m_modalAttachCount == 0 && InstalledDialog<EngineSettingsSheet>() && g_CasSession &&
                          g_CasSession->IsEngineRunning();
    });
    m_commands.SetUpdateHandler(ID_SPELL_CHECK, [](CCommandState& state) {
        // The spelling command needs a default language and a writable document.
        const int allowed = ReadSetting(SECTION_SPELLING, KEY_SPELLING_DEFAULT_LANGUAGE);
        CDocServices* document = g_App && g_App->GetActiveView() ? g_App->GetActiveDocument() : nullptr;
        state.m_enabled = allowed != 0 && document != nullptr && !document->IsReadOnly();
    });
}
