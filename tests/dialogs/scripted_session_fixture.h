/*
 * Replaces the global session pointer with a session whose engines come from a script, for the
 * length of one test, and puts the old pointer back afterwards.
 */
#pragma once

#include "dialogs_fixture.h"

#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "compute/engines/computation_session.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "support/scripted_cas_engine.h"

#include <memory>

// Dialogs over a computation session of their own whose engines are scripted, standing for the program's session
// while a test runs.
class ScriptedSessionDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        m_programSession = g_CasSession;
        m_session = std::make_unique<CComputationSession>(
            g_Settings.get(), g_MessageService.get(), m_app.get(),
            CTrafficLog::ForProgram(g_Settings.get(), g_MessageService.get(), m_app.get()), m_script.Factory());
        g_CasSession = m_session.get();
    }
    void TearDown() override {
        SetModalAnswerer({});
        // The global goes back first, so it never points at the session destroyed on the next
        // line.
        g_CasSession = m_programSession;
        m_session.reset();
        DialogsTest::TearDown();
    }

    // Declared before m_session, so it is destroyed after the session that took its factory.
    CEngineScript m_script;
    std::unique_ptr<CComputationSession> m_session;
    CCasSession* m_programSession = nullptr;
};
