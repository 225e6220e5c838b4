/*
 * Puts one application object through its idle work, its command dispatch and its end, and then
 * crashes another in a child process to see what reaches the disk. The fixture builds the
 * application first, then the resource module, then the message service that is given that module,
 * and takes them down in reverse. Idle updates travel from the service's queue to a recording
 * view, whose received codes the tests compare. The crash test uses a plain temporary-folder
 * fixture instead, because its application has to be built inside the child.
 */
#include "app/open_document.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/fake_document.h"
#include "support/fake_view.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The application object over a Qt application of its own, with the English library and a message service.
class TesvikAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt picks its platform while the application object is built, so this has to come first.
        // A platform already set in the environment is kept; otherwise the tests run without a
        // display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<CTesvikApp>(m_argc, m_argv);
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        SetResourceModule(&m_module);
        g_MessageService = std::make_unique<CMessageService>(nullptr, &m_module);
    }
    void TearDown() override {
        // The service was given the address of m_module, so it goes before the module is
        // withdrawn. Resetting m_app is harmless where a test has already ended the application
        // itself.
        g_MessageService.reset();
        SetResourceModule(nullptr);
        m_app.reset();
    }

    // Runs the event loop for a while, as the program does between inputs.
    static void RunLoop(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Runs the loop until the posted codes are the wanted ones or five seconds have passed (a loaded machine is slow).
    void RunLoopUntilPosted(const std::vector<int>& wanted) {
        // Counts nominal 20 ms steps, at most 250 of them, so the real wait can be longer. Running
        // out of time raises no failure here; the caller has to check Posted() afterwards. The
        // comparison is exact, so one surplus code also uses up the whole wait.
        for (int waited = 0; Posted() != wanted && waited < 5000; waited += 20)
            RunLoop(20);
    }
    void QueueIdleUpdate(int code) {
        CCommandMessage message(code, nullptr);
        g_MessageService->QueueUpdate(&m_view, message, CViewServices::POST_UPDATE_IDLE);
    }
    std::vector<int> Posted() const {
        std::vector<int> codes;
        for (const CFakeView::Received& received : m_view.m_received)
            codes.push_back(received.message.GetCode());
        return codes;
    }

    // Qt requires argc and argv to stay valid as long as the application object lives, so they are
    // members declared ahead of m_app and not locals of SetUp.
    int m_argc = 1;
    char m_name[8] = "tesvik";
    char* m_argv[2] = {m_name, nullptr};
    // Members are destroyed in reverse order, which would take the view and the module away before
    // the application. The explicit reset in TearDown ends the application while both still exist.
    std::unique_ptr<CTesvikApp> m_app;
    CResourceModule m_module;
    CFakeView m_view;
};

// A document whose save in the recovery save writes its text, as a save would write its LaTeX, to the ".dmp" beside
// its file.
class CTextDocument : public COpenDocument {
public:
    CTextDocument(std::string path, std::string text, bool modified)
        : m_path(std::move(path)), m_text(std::move(text)), m_modified(modified) {}
    bool SaveModified() override {
        // A copy is written when the document is modified and the application is in its emergency
        // save. The last four characters of the path are replaced, so "a.tex" becomes "a.dmp"; the
        // path must therefore end in a dot and three letters.
        if (m_modified && g_App->IsEmergency() && g_App->GetSaveAllMode() == CTesvikApp::SAVE_ALL_EMERGENCY)
            std::ofstream(m_path.substr(0, m_path.size() - 4) + ".dmp") << m_text;
        return true;
    }

private:
    std::string m_path;
    std::string m_text;
    bool m_modified;
};

using TesvikAppDeathTest = TempFolderTest;

} // namespace

TEST_F(TesvikAppTest, IdleAsksForMoreUntilCountFiveRunsThePendingUpdates) {
    QueueIdleUpdate(55);
    // Counts 0 to 4 answer 1, which asks for another idle call, and leave the queued update where
    // it is. Count 5 delivers it and answers 0.
    for (long count = 0; count < CTesvikApp::IDLE_WORK_COUNT; ++count) {
        EXPECT_EQ(m_app->OnIdle(count), 1) << count;
        EXPECT_TRUE(Posted().empty()) << "count " << count << " touches nothing";
    }
    EXPECT_EQ(m_app->OnIdle(5), 0);
    EXPECT_EQ(Posted(), std::vector<int>{55});
}

TEST_F(TesvikAppTest, IdleWorkRunsWhenTheQueueEmptiesAndAgainOnlyAfterInput) {
    m_app->StartIdleDriver();
    QueueIdleUpdate(55);
    RunLoopUntilPosted({55});
    EXPECT_EQ(Posted(), std::vector<int>{55});

    // The first round has ended with 0, so this update has to stay queued although the loop keeps
    // running for 100 ms.
    QueueIdleUpdate(56);
    RunLoop(100);
    EXPECT_EQ(Posted(), std::vector<int>{55}) << "idle work that answered 0 waits for input";

    QWidget window;
    window.show();
    // A key press counts as input and starts the idle counts afresh. The view's record is
    // cumulative, hence the wait for both codes.
    QTest::keyClick(&window, Qt::Key_A);
    RunLoopUntilPosted({55, 56});
    EXPECT_EQ(Posted(), (std::vector<int>{55, 56}));
}

TEST_F(TesvikAppTest, ABoxThatTheIdleWorkShowsDoesNotStartTheIdleWorkAgain) {
    CScriptedPresenter presenter;
    g_MessageService->SetPresenter(&presenter);
    std::vector<int> postedWhileShown;
    // Runs inside the idle work, while the box is up. It queues an update and spins a nested loop,
    // which would deliver code 57 if idle work could start a second time; the record is copied
    // before the box closes.
    presenter.m_whileShown = [this, &postedWhileShown](const CMessageBox&) {
        QueueIdleUpdate(57);
        RunLoop(100);
        postedWhileShown = Posted();
    };
    m_app->StartIdleDriver();
    g_MessageService->Enqueue(MSG_WARNING, "held back while busy");
    // Has to outlast the idle counts and the 100 ms nested loop together.
    RunLoop(300);
    // Shows that the callback ran. Without this check the empty vector below would also pass if no
    // box had appeared.
    ASSERT_EQ(presenter.m_shown.size(), 1u);
    EXPECT_TRUE(postedWhileShown.empty());
}

TEST_F(TesvikAppTest, CommandMessagesWithoutAViewReachTheApplicationsCommands) {
    std::vector<unsigned> ran;
    for (const unsigned id : {ID_FILE_NEW, ID_FILE_OPEN})
        m_app->GetCommands().SetHandler(id, [&ran, id] { ran.push_back(id); });
    CCommandMessage fileNew(CTesvikApp::CODE_FILE_NEW, nullptr);
    // The dispatch answers 1 for a code that was taken. Code 145 has no command here and answers
    // 0, leaving the list of run ids alone.
    EXPECT_EQ(DispatchEditMessage(m_app.get(), fileNew, false), 1);
    CCommandMessage fileOpen(CTesvikApp::CODE_FILE_OPEN, nullptr);
    EXPECT_EQ(DispatchEditMessage(m_app.get(), fileOpen, false), 1);
    CCommandMessage other(145, nullptr);
    EXPECT_EQ(DispatchEditMessage(m_app.get(), other, false), 0);
    EXPECT_EQ(ran, (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN}));

    // Exit is posted as the exit command, which the road runs later.
    bool exited = false;
    m_app->GetCommands().SetHandler(ID_APP_EXIT, [&exited] { exited = true; });
    CCommandMessage exit(CTesvikApp::CODE_EXIT, nullptr);
    EXPECT_EQ(DispatchEditMessage(m_app.get(), exit, false), 1);
    EXPECT_FALSE(exited);
    // Delivers the posted exit command; until then the handler has not run, although the dispatch
    // has already answered 1.
    QCoreApplication::processEvents();
    EXPECT_TRUE(exited);

    // With a view active the view takes them.
    CFakeDocument document;
    m_app->SetActiveViewAndDocument(&m_view, &document);
    CCommandMessage again(CTesvikApp::CODE_FILE_NEW, nullptr);
    DispatchEditMessage(m_app.get(), again, false);
    // Still the two ids from before: the new-file code went to the view and did not run the
    // application's handler again.
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(Posted(), std::vector<int>{CTesvikApp::CODE_FILE_NEW});
}

TEST_F(TesvikAppTest, TheViewsLoseTheirShellWhenTheApplicationEnds) {
    const CViewShellPointer shell(m_app.get());
    EXPECT_EQ(shell, m_app.get());
    // A window left behind by the application goes after it.
    m_app.reset();
    EXPECT_EQ(shell, nullptr);
}

TEST_F(TesvikAppDeathTest, AnExceptionInAHandlerLeavesRecoveryCopiesAndTheDocumentsAsTheyWere) {
    WriteFile("a.tex", "\\documentclass{article}\nsaved\n");
    WriteFile("b.tex", "unchanged\n");
    const std::string a = Path("a.tex"), b = Path("b.tex");
    // Everything Qt runs in the child: the parent has no threads when it forks.
    const auto crash = [&a, &b] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "tesvik";
        char* argv[] = {name, nullptr};
        CTesvikApp app(argc, argv);
        CResourceModule module;
        CCharString error;
        module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error);
        SetResourceModule(&module);
        g_MessageService = std::make_unique<CMessageService>(nullptr, &module);
        CTextDocument modified(a, "\\documentclass{article}\nedited\n", true);
        CTextDocument untouched(b, "unchanged\n", false);
        app.AddDocument(&modified);
        app.AddDocument(&untouched);
        // The zero timer fires once Run has entered the event loop, so the exception comes out of
        // a handler that Qt called and not out of this lambda directly.
        QTimer::singleShot(0, [] { throw std::runtime_error("a handler failed"); });
        app.Run();
    };
    // The child must die by SIGABRT and its error output must contain this text. The parent shares
    // no memory changes with the child, so the checks that follow read the files it left.
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGABRT), "The program has to stop because of an unexpected error");
    EXPECT_EQ(ReadFile("a.dmp"), "\\documentclass{article}\nedited\n");
    EXPECT_EQ(ReadFile("a.tex"), "\\documentclass{article}\nsaved\n");
    EXPECT_FALSE(Exists("b.dmp")) << "an unchanged document gets no recovery copy";
    EXPECT_EQ(ReadFile("b.tex"), "unchanged\n");
}
