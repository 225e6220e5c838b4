#include "app/command_ids.h"
#include "app/doc_save_ids.h"
#include "app/document_view.h"
#include "app/master_document.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/format_string.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/view_services.h"

#include <QWidget>
#include <algorithm>

void CTesvikDoc::AddSaveCommands() {
    m_commands.SetHandler(ID_FILE_SAVE, [this] { OnFileSave(); });
    m_commands.SetUpdateHandler(ID_FILE_SAVE, [this](CCommandState& state) {
        SetModifiedFlag(!IsReadOnly() && IsContentModified());
        state.m_enabled = CanSave();
    });
    m_commands.SetHandler(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    m_commands.SetUpdateHandler(ID_FILE_SAVE_AS,
                                [this](CCommandState& state) { state.m_enabled = !(GetInfoFlags() & INFO_NO_SAVE); });
    m_commands.SetHandler(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    m_commands.SetUpdateHandler(ID_FILE_SEND_MAIL,
                                [this](CCommandState& state) { state.m_enabled = !GetPathName().IsUrl(); });
}

int CTesvikDoc::ClassifyLinkTarget(const CCharString& text) {
    return ClassifyLinkTargetOf(GetPathName(), m_bUntitled, text);
}

CDocumentView* CTesvikDoc::ActiveViewHere() const {
    auto* active = g_App ? dynamic_cast<CDocumentView*>(g_App->GetActiveView()) : nullptr;
    return std::find(m_views.begin(), m_views.end(), active) != m_views.end() ? active : nullptr;
}

bool CTesvikDoc::WriteWorkspaceRecord(int flags, int documentNumber, int& entryCounter, int& extraCounter) {
    // Only documents that reopen from a working file of their own are worth recording: read-only ones and those
    // that keep one beside them.
    if (m_bUntitled || (!IsReadOnly() && !(GetInfoFlags() & INFO_KEEPS_WORK_FILE)) || !g_Settings)
        return false;
    const bool everyView = (flags & WORKSPACE_EVERY_VIEW) != 0;
    CDocumentView* active = ActiveViewHere();
    const int first = entryCounter;
    int activeEntry = first;
    if (active && !everyView) {
        active->WriteWorkspaceEntry(entryCounter, extraCounter);
        ++entryCounter;
    } else {
        for (CDocumentView* view : m_views) {
            if (view == active)
                activeEntry = entryCounter;
            view->WriteWorkspaceEntry(entryCounter, extraCounter);
            ++entryCounter;
            if (!everyView)
                break;
        }
    }
    CCharString keyName;
    LoadResString(keyName, STRING_WORKSPACE_DOCUMENT);
    CSettingsKey key(SECTION_WORKSPACE, 0);
    key.SetKeyName(keyName + FormatString("%d", documentNumber));
    const CCharString record =
        FormatString("%s,%d,%d,%d", m_openInfo.m_path.GetOsText().GetString(), activeEntry, first, entryCounter - 1);
    g_Settings->WriteValue(key, record, SETTINGS_LEVEL_USER);
    return true;
}

void CTesvikDoc::ActivateView(int n) {
    if (n < 0 || n >= static_cast<int>(m_views.size()))
        return;
    QWidget* widget = m_views[n]->GetWidget();
    if (!widget)
        return;
    widget->setFocus();
    if (QWidget* frame = widget->window()) {
        frame->show();
        frame->activateWindow();
    }
}
