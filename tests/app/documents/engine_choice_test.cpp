#include "documents_fixture.h"

#include "app/program_session.h"
#include "app/program_settings.h"
#include "foundation/cas_session.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "support/scripted_cas_session.h"

namespace {

// The choice of engine, with the program's own session (whose engines cannot start here) and with a scripted one.
class EngineChoiceTest : public DocumentsTest {
protected:
    void TearDown() override {
        g_CasSession = nullptr;
        DocumentsTest::TearDown();
    }
    static int EngineSetting() {
        int engine = -1;
        g_Settings->GetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, engine, SETTINGS_LEVEL_USER_MACHINE);
        return engine;
    }
    static void SetEngineSetting(int engine) {
        g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, engine, SETTINGS_LEVEL_USER);
    }
    // A document opened, and the scripted session made the program's, with the document as its own.
    CTesvikDoc* OpenWith(CScriptedCasSession& session) {
        WriteFile("docs/a.tex", Latex());
        CTesvikDoc* document = Open("docs/a.tex");
        if (document)
            session.m_document = document->GetDocumentHost();
        g_CasSession = &session;
        return document;
    }
};

} // namespace

TEST_F(EngineChoiceTest, WithoutAnEngineToStartNoEngineStartsAndTheChoiceIsForgotten) {
    ASSERT_NE(g_CasSession, nullptr);
    // The Maple engine's kernel library is looked for in a folder that lacks it.
    g_Settings->SetString(SECTION_MAPLE, KEY_MAPLE_KERNEL_FOLDER, Path("kernel").c_str(), SETTINGS_LEVEL_USER);
    const std::string noKernel = "The library " + Path("kernel") + "/libtesvik-kernel.so cannot be loaded.";
    const struct {
        int engine;
        bool answer;
        std::vector<std::string> messages;
    } cases[] = {
        {CCasSession::ENGINE_MAPLE, false, {noKernel, "The Maple engine could not be started"}},
        // No MuPAD server is registered where the program's start-up has not run.
        {CCasSession::ENGINE_MUPAD,
         false,
         {"No MuPAD engine server is registered.", "The MuPAD engine could not be started"}},
        {7, false, {}},
        {CCasSession::ENGINE_NONE, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        m_presenter->m_shown.clear();
        SetEngineSetting(c.engine);
        EXPECT_EQ(m_app->SelectEngine(c.engine), c.answer);
        const std::vector<std::string> shown = Shown();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].find(c.messages[i]), 0u) << shown[i];
        // A failed start is not tried again at the next start-up.
        EXPECT_EQ(EngineSetting(), c.answer ? c.engine : 0);
        EXPECT_FALSE(m_app->IsComputeAvailable());
    }
}

TEST_F(EngineChoiceTest, AChangeStopsTheEngineAndHandsTheDocumentsToTheNewOne) {
    CScriptedCasSession session;
    ASSERT_TRUE(OpenWith(session));
    session.m_startable = {CCasSession::ENGINE_MUPAD};
    EXPECT_TRUE(m_app->IsComputeAvailable());

    EXPECT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MUPAD));
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"stop 1", "select 4", "reapply doc"}));
    EXPECT_TRUE(m_app->IsComputeAvailable());

    // Engine 1 does not start: none is left running.
    session.m_log.clear();
    SetEngineSetting(CCasSession::ENGINE_MAPLE);
    EXPECT_FALSE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"stop 4", "select 1"}));
    EXPECT_EQ(session.GetActiveEngine(), CCasSession::ENGINE_NONE);
    EXPECT_FALSE(m_app->IsComputeAvailable());
    EXPECT_EQ(EngineSetting(), 0);

    // Command 146 names the engine in its slot 0; 0 stops it and answers yes.
    session.m_engine = CCasSession::ENGINE_MUPAD;
    session.m_log.clear();
    CCommandMessage change(CTesvikApp::CODE_SELECT_ENGINE, nullptr);
    change.SetUnsigned(0, 0);
    EXPECT_EQ(m_app->HandleCommandMessage(EDIT_MESSAGE_NOW, change), 1);
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"stop 4"}));
}

// The engine of the settings waits for the first computation. A start that fails there adds no message to the
// engine's own and keeps the choice, so the next computation tries again; once it runs it is not started again.
TEST_F(EngineChoiceTest, TheChosenEngineStartsAtTheFirstComputation) {
    CScriptedCasSession session;
    ASSERT_TRUE(OpenWith(session));
    session.m_engine = CCasSession::ENGINE_NONE;
    SetEngineSetting(CCasSession::ENGINE_MUPAD);
    m_app->ChooseEngine(CCasSession::ENGINE_MUPAD);
    EXPECT_TRUE(session.m_log.empty());
    EXPECT_TRUE(m_app->IsComputeAvailable());
    EXPECT_EQ(m_app->GetComputeEngine(), CCasSession::ENGINE_MUPAD);

    m_presenter->m_shown.clear();
    EXPECT_FALSE(m_app->StartChosenEngine());
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"select 4"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(EngineSetting(), CCasSession::ENGINE_MUPAD);
    EXPECT_TRUE(m_app->IsComputeAvailable());

    session.m_log.clear();
    session.m_startable = {CCasSession::ENGINE_MUPAD};
    EXPECT_TRUE(m_app->StartChosenEngine());
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"select 4", "reapply doc"}));
    session.m_log.clear();
    EXPECT_TRUE(m_app->StartChosenEngine());
    EXPECT_TRUE(session.m_log.empty());
}

TEST_F(EngineChoiceTest, APostedChangeRunsOnlyOnceTheEventLoopIsBack) {
    CScriptedCasSession session;
    session.m_startable = {CCasSession::ENGINE_MAPLE};
    g_CasSession = &session;
    // A failing engine asks for its own restart while its call is still on the stack.
    CCommandMessage restart(CTesvikApp::CODE_SELECT_ENGINE, nullptr);
    restart.SetUnsigned(0, CCasSession::ENGINE_MAPLE);
    EXPECT_EQ(m_app->HandleCommandMessage(EDIT_MESSAGE_POSTED, restart), 1);
    EXPECT_TRUE(session.m_log.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(session.m_log, (std::vector<std::string>{"stop 1", "select 1"}));
}
