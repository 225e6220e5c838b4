/*
 * Chooses, starts and stops the computation engine of the session in g_CasSession. SelectEngine
 * records the choice in m_chosenEngine, stops a running engine and starts the new one;
 * StartChosenEngine starts the recorded choice later, when no engine runs. Both go through
 * StartEngine, which also brings the open documents up to date.
 */
#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/cas_session.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

namespace {

// The document notice that the engine changed.
constexpr int NOTIFY_ENGINE_CHANGED = 8;

} // namespace

// Choosing ENGINE_NONE stops the running engine and counts as success. When a start fails, the
// choice falls back to ENGINE_NONE, so StartChosenEngine does not retry it.
bool CTesvikApp::SelectEngine(int engine) {
    m_chosenEngine = engine;
    if (g_CasSession && g_CasSession->IsEngineRunning())
        g_CasSession->StopEngine(g_CasSession->GetActiveEngine());
    if (engine != CCasSession::ENGINE_NONE && !StartEngine(engine)) {
        m_chosenEngine = CCasSession::ENGINE_NONE;
        if (engine == CCasSession::ENGINE_MAPLE)
            ShowMessage(MSG_WARNING, MSG_MAPLE_NOT_STARTED);
        else if (engine == CCasSession::ENGINE_MUPAD)
            ShowMessage(MSG_WARNING, MSG_MUPAD_NOT_STARTED);
        // The next start does not try it again.
        if (g_Settings)
            g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, 0, SETTINGS_LEVEL_USER);
        return false;
    }
    if (m_mainFrame)
        m_mainFrame->InsertComputeMenu();
    return true;
}

bool CTesvikApp::StartChosenEngine() {
    // A running engine counts as success even when it is not the chosen one; without a session the
    // answer is false.
    if (!g_CasSession || g_CasSession->IsEngineRunning())
        return g_CasSession != nullptr;
    return m_chosenEngine != CCasSession::ENGINE_NONE && StartEngine(m_chosenEngine);
}

bool CTesvikApp::StartEngine(int engine) {
    if (!g_CasSession || !g_CasSession->SelectEngine(engine))
        return false;
    // The documents' definitions go to the new engine, and their views learn of the change.
    if (GetDocTemplate())
        for (CTesvikDoc* document : GetDocTemplate()->GetDocuments()) {
            g_CasSession->ReapplyDefinitions(document->GetDocumentHost());
            int flags = 0;
            document->NotifyParagraphs(NOTIFY_ENGINE_CHANGED, flags);
        }
    return true;
}

int CTesvikApp::GetComputeEngine() const {
    // A running engine outranks the recorded choice, which is the answer while none runs.
    if (g_CasSession && g_CasSession->IsEngineRunning())
        return g_CasSession->GetActiveEngine();
    return m_chosenEngine;
}

bool CTesvikApp::IsComputeAvailable() const {
    return !IsComputeDisabled() && g_CasSession && GetComputeEngine() != CCasSession::ENGINE_NONE;
}
