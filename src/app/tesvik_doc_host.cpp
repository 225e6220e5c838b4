/*
 * Answers the host's questions from the attached document or from the application's global
 * objects. Without a document the answers are null, empty, 0 or false, so callers get a neutral
 * value.
 */
#include "app/tesvik_doc_host.h"

#include "app/nav_history.h"
#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"

int CTesvikDocHost::GetDocFlags() const {
    return m_pDoc ? static_cast<int>(m_pDoc->GetFlags()) : 0;
}

CPreamble* CTesvikDocHost::GetPreamble() const {
    return m_pDoc ? m_pDoc->GetPreamble() : nullptr;
}

CDocStyleTable* CTesvikDocHost::GetStyleObject() const {
    return m_pDoc ? m_pDoc->GetDocStyleTable() : nullptr;
}

CPathName CTesvikDocHost::GetPathName() const {
    return m_pDoc ? m_pDoc->GetPathName() : CPathName();
}

CCharString CTesvikDocHost::GetTitle() const {
    return m_pDoc ? m_pDoc->GetTitle() : CCharString();
}

// Without a starting place the history gets an empty record for it. Any nonzero flags value counts
// as true.
void CTesvikDocHost::NotifyLocationChange(const CLinkTarget* from, const CLinkTarget& to, int flags) {
    if (g_App)
        g_App->AddToHistory(from ? MakeNavRecord(*from) : CNavRecord(), MakeNavRecord(to), flags != 0);
}

void CTesvikDocHost::SetStatusText(int kind, const CCharString& text, bool clear) const {
    if (g_App)
        g_App->SetStatusText(kind, text, clear);
}

bool CTesvikDocHost::IsReadOnly() const {
    return m_pDoc && m_pDoc->IsReadOnly();
}

CCasSession* CTesvikDocHost::GetCasSession() const {
    return g_CasSession;
}

// The global keeps ownership; callers get a plain pointer, which is null while no store is set.
CSettingsStore* CTesvikDocHost::GetSettings() const {
    return g_Settings.get();
}

CMessageService* CTesvikDocHost::GetMessageService() const {
    return g_MessageService.get();
}

CAppServices* CTesvikDocHost::GetAppServices() const {
    return g_App;
}

const UrlFileHook* CTesvikDocHost::GetUrlFileHook() const {
    return AppUrlFileHook();
}

// The number is copied once, at construction. The master must have its number by then, since a
// later SetFlag() on the master does not reach this host.
CSubDocumentHost::CSubDocumentHost(CTesvikDoc* subDocument, const CTesvikDocHost& masterHost)
    : CTesvikDocHost(subDocument) {
    SetFlag(masterHost.GetFlag());
}
