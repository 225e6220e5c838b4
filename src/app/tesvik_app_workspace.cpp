/*
 * Writes the open documents into the workspace section of the settings and opens them again from
 * it. Saving numbers the documents from 1 and stores the active one's number, 0 for none.
 * Restoring moves a cursor of document and window entries in m_workspace, between Begin and End,
 * until a document entry has no path.
 */
#include "app/open_kinds.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/file_type_list.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

CTesvikDoc* CTesvikApp::GetActiveTesvikDoc() const {
    if (m_activeDocument == nullptr || GetDocTemplate() == nullptr)
        return nullptr;
    // The active pointer is matched against the template's list, so one that belongs to no
    // document there gives null.
    for (CTesvikDoc* open : GetDocTemplate()->GetDocuments())
        if (static_cast<CDocServices*>(open) == m_activeDocument)
            return open;
    return nullptr;
}

void CTesvikApp::SaveWorkspace() {
    if (!g_Settings || !GetDocTemplate())
        return;
    // The section is written anew: entries of an earlier run must not join this one's.
    g_Settings->DeleteKey(CSettingsKey(SECTION_WORKSPACE, 0));
    const int flags = CWorkspaceReader::GetWorkspaceFlags();
    CTesvikDoc* active = GetActiveTesvikDoc();
    int activeNumber = 0;
    if (flags & CWorkspaceReader::WORKSPACE_KEPT) {
        int windowCounter = 1;
        int positionCounter = 1;
        if (flags & CWorkspaceReader::WORKSPACE_EVERY_DOCUMENT) {
            int number = 1;
            for (CTesvikDoc* document : GetDocTemplate()->GetDocuments()) {
                // A document that writes no record uses up no number: when the second of three
                // declines, the third becomes 2. A gap would end the restoring loop early.
                if (!document->WriteWorkspaceRecord(flags, number, windowCounter, positionCounter))
                    continue;
                if (document == active)
                    activeNumber = number;
                ++number;
            }
        } else if (active && active->WriteWorkspaceRecord(flags, 1, windowCounter, positionCounter)) {
            activeNumber = 1;
        }
    }
    g_Settings->SetInt(SECTION_WORKSPACE, KEY_WORKSPACE_ACTIVE_DOCUMENT, activeNumber, SETTINGS_LEVEL_USER);
}

int CTesvikApp::RestoreWorkspace() {
    int activeNumber = 0;
    const bool stored = g_Settings && g_Settings->GetInt(SECTION_WORKSPACE, KEY_WORKSPACE_ACTIVE_DOCUMENT, activeNumber,
                                                         SETTINGS_LEVEL_USER_MACHINE);
    // A stored number decides alone, and a negative one turns restoring off; the kept flag counts
    // only when nothing is stored.
    if (stored ? activeNumber < 0 : (CWorkspaceReader::GetWorkspaceFlags() & CWorkspaceReader::WORKSPACE_KEPT) == 0)
        return 0;
    int opened = 0;
    CTesvikDoc* toActivate = nullptr;
    m_workspace.Begin();
    for (;; m_workspace.SetDocumentEntry(m_workspace.GetDocumentEntry() + 1)) {
        const CCharString path = m_workspace.GetDocPath();
        if (path.IsEmpty())
            break;
        const int first = m_workspace.GetFirstWindow();
        m_workspace.SetWindowEntry(first);
        // Asked before the opening, since a document that was already open gets no further
        // windows.
        const bool wasOpen = FindOpenDocument(PathFromUserText(path)) != nullptr;
        CTesvikDoc* document = OpenWithType(PathFromUserText(path), *m_openTypes, 0, -1, false, true);
        if (!document)
            continue;
        ++opened;
        // The document's further windows, each placed by its own entry.
        if (!wasOpen)
            for (int entry = first + 1; entry <= m_workspace.GetLastWindow(); ++entry) {
                m_workspace.SetWindowEntry(entry);
                if (!GetDocTemplate()->CreateNewFrame(*document))
                    break;
            }
        if (m_workspace.GetDocumentEntry() == activeNumber)
            toActivate = document;
    }
    if (toActivate) {
        // The loop has moved the cursor on, so it returns to the active entry before the windows
        // are read. With first window 3 and active window 5, ActivateView gets 2.
        m_workspace.SetDocumentEntry(activeNumber);
        toActivate->ActivateView(m_workspace.GetActiveWindow() - m_workspace.GetFirstWindow());
    }
    m_workspace.End();
    return opened;
}
