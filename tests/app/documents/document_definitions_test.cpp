/*
 * Runs a computation session over a scripted engine and compares the engine's log with what
 * documents store, save and read back. Stored definitions go into the LaTeX file on saving, leave
 * the engine on closing, and are sent again on opening or once an engine is chosen. Names in the
 * engine start with q and the document's number, so the expected commands are built from the
 * number of the document open at that moment.
 */
#include "documents_fixture.h"

#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "compute/engines/computation_session.h"
#include "foundation/app_services.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "support/definitions_computation.h"
#include "support/scripted_cas_engine.h"

namespace {

// Definitions travel with the document: the program's session over a scripted engine, documents opened, saved and
// closed as the program does it, their properties written through the style filter into the LaTeX file.
class DocumentDefinitionsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // With 2 in both settings, saving and restoring go ahead without a question; the 1 set in
        // the second test brings one up.
        g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS, 2, SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_SAVE_DEFINITIONS, 2, SETTINGS_LEVEL_USER);
        m_session = std::make_unique<CComputationSession>(
            g_Settings.get(), g_MessageService.get(), m_app.get(),
            CTrafficLog::ForProgram(g_Settings.get(), g_MessageService.get(), m_app.get()), m_script.Factory(),
            DefinitionsComputations(m_kinds));
        g_CasSession = m_session.get();
    }
    void TearDown() override {
        // The global is cleared first, so nothing run by the base teardown reaches the session
        // through it; the object itself is freed only afterwards.
        g_CasSession = nullptr;
        DocumentsTest::TearDown();
        m_session.reset();
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        // Cuts the four characters of "run " and the last two of the entry: an entry of 14
        // characters gives the 8 from offset 4, such as q1f:=x^2. An entry must have at least six
        // characters, or the unsigned length wraps.
        for (const std::string& run : m_script.Logged("run "))
            commands.push_back(run.substr(4, run.size() - 6));
        return commands;
    }

    // Members are destroyed in reverse order, so the script and the map, both handed to the
    // session's constructor, must stay declared before it.
    CEngineScript m_script;
    std::map<std::string, int> m_kinds;
    std::unique_ptr<CComputationSession> m_session;
};

} // namespace

TEST_F(DocumentDefinitionsTest, DefinitionsSavedWithTheDocumentAreReplayedWhenItOpensAgain) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/lib.txt", "g := x -> x:");
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CDocumentHost* host = document->GetDocumentHost();
    const uint16_t id = host->GetFlag();
    const std::string q = "q" + std::to_string(id);
    // The 12 comes back in the delete entry checked below, and the 2 as the definition's style
    // after reopening.
    m_session->StoreDefinition(q + "f", 12, "f=x^2", 2, 0, 0, id, false);
    m_session->StoreDefinition(q + "M", 2, "M=[1,2]", 0, 0, 0, id, false);
    ASSERT_TRUE(m_session->DefineFunctionName("$g(x)$", "cos(x)", "3", "lib.txt", id, false, Path("docs")));
    EXPECT_TRUE(m_session->DefinitionsChanged(host));
    // New definitions are a change of the document: it can be saved.
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->CanSave());
    ASSERT_TRUE(document->OnSaveDocument(PathName("docs/a.tex")));
    EXPECT_FALSE(m_session->DefinitionsChanged(host));
    EXPECT_FALSE(document->IsModified());
    document->OnCloseDocument();
    // Closing took the document's definitions out of the engine.
    EXPECT_EQ(m_script.Logged("delete"), (std::vector<std::string>{"delete " + q + "f 12 0", "delete " + q + "M 2 0"}));

    // From here the log holds only what the reopening sends, not the commands of the first half.
    m_script.log.clear();
    CTesvikDoc* again = Open("docs/a.tex");
    ASSERT_NE(again, nullptr);
    const std::string r = "q" + std::to_string(again->GetDocumentHost()->GetFlag());
    EXPECT_EQ(Commands(),
              (std::vector<std::string>{r + "f:=x^2", r + "M:=[1,2]", "read `" + Path("docs/lib.txt") + "`"}));
    EXPECT_EQ(m_script.Logged("package"), std::vector<std::string>{"package 3"});
    ASSERT_NE(m_session->GetDefinition(r + "f"), nullptr);
    EXPECT_EQ(m_session->GetDefinition(r + "f")->style, 2);
    EXPECT_EQ(m_session->FindDefinition("g", 1, again->GetDocumentHost()->GetFlag()), 7);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown()[0]);
}

TEST_F(DocumentDefinitionsTest, AnEngineChosenAfterTheOpeningGetsTheDefinitionsAndDeclinedOnesStayInTheFile) {
    WriteFile("docs/a.tex", Latex("%tesvik-slot 19=f=x^2^^00\n"));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // No engine is chosen yet, so opening has nowhere to send f; the choice on the next line
    // triggers the replay.
    EXPECT_TRUE(m_script.log.empty());
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    const std::string q = "q" + std::to_string(document->GetDocumentHost()->GetFlag());
    EXPECT_EQ(Commands(), std::vector<std::string>{q + "f:=x^2"});
    document->OnCloseDocument();

    // Asked and declined: nothing reaches the engine, and saving keeps the stored definitions as they were.
    g_Settings->SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS, 1, SETTINGS_LEVEL_USER);
    // The running session takes up the changed setting here; the answer must also be queued before
    // Open, which asks during the call.
    m_session->ReadUserSettings();
    m_script.log.clear();
    m_presenter->m_answers = {BUTTON_NO};
    CTesvikDoc* declined = Open("docs/a.tex");
    ASSERT_NE(declined, nullptr);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(Path("docs/a.tex")), std::string::npos) << Shown()[0];
    EXPECT_TRUE(Commands().empty());
    ASSERT_TRUE(declined->OnSaveDocument(PathName("docs/a.tex")));
    EXPECT_NE(ReadFile("docs/a.tex").find("%tesvik-slot 19=f=x^2^^00"), std::string::npos) << ReadFile("docs/a.tex");
}
