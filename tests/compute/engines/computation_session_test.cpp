/*
 * Checks the session that owns the engine connections, the traffic log they write to and the
 * reader of a document's computation options. The session tests drive a scripted engine that logs
 * each call, so they can compare what reached the engine, in which order, with what the user saw
 * in status texts, beeps and boxes. A connection outlives the engine object it holds, which is why
 * options survive a stop and are sent again at the next start. The log tests work on real files,
 * and the option tests parse and store property text directly.
 */
#include "compute/engines/document_options.h"
#include "compute/engines/engine_session_fixture.h"
#include "compute/engines/traffic_log.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "storage/preamble.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using SessionEngineTest = EngineSessionTest;

// The scripted engine refuses to start, so selecting it must return false, leave no engine active
// and keep no Maple connection, even once MuPAD is running.
TEST_F(SessionEngineTest, FailedStartLeavesNoConnectionAndTheNextEngineStarts) {
    m_script.starts = false;
    EXPECT_FALSE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_NONE);
    m_script.starts = true;
    EXPECT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    EXPECT_EQ(m_session->FindConnection(CCasSession::ENGINE_MAPLE), nullptr);
    ASSERT_NE(m_session->FindConnection(CCasSession::ENGINE_MUPAD), nullptr);
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_MUPAD);
    // The failed attempt's engine object was let go with its connection, inside the modal phase.
    EXPECT_EQ(m_script.Logged("make").size(), 2u);
    EXPECT_EQ(m_app.m_modalPhase, 0);
}

TEST_F(SessionEngineTest, ReselectingAnEngineReusesItsConnectionWithANewEngineObject) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Kept for comparing addresses: the same pointer after the restart proves that the connection
    // was reused and not built again.
    CEngineConnection* first = m_session->FindConnection(CCasSession::ENGINE_MAPLE);
    // The connection holds this value, not the engine object, so it outlasts the stop on the next
    // line.
    m_session->SetEngineOption(CCasSession::OPTION_ENGINE_DIGITS, 33);
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    m_session->StopEngine(CCasSession::ENGINE_MUPAD);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_EQ(m_session->FindConnection(CCasSession::ENGINE_MAPLE), first);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_ENGINE_DIGITS, nullptr), 33);
    // Engine objects 1 (Maple), 2 (MuPAD), 3 (Maple again); the third is told the digits that survived.
    EXPECT_EQ(m_script.Logged("make").back(), "make 3");
    // One quit for each explicit stop; the third engine object is still running.
    EXPECT_EQ(m_script.Logged("quit").size(), 2u);
    // Digits are the last thing a starting engine is told, so the surviving 33 ends the log.
    EXPECT_EQ(m_script.log.back(), "option-b 33");
}

TEST_F(SessionEngineTest, StartUsesTheEngineSettingsAndSendsSeriesOrderThenDigits) {
    Settings().SetString(SECTION_MAPLE, KEY_MAPLE_KERNEL_FOLDER, "/opt/giac/bin", SETTINGS_LEVEL_USER);
    Settings().SetString(SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER, "/opt/giac/lib", SETTINGS_LEVEL_USER);
    SetSetting(SECTION_MAPLE, KEY_MAPLE_COMPUTE_DIGITS, 12);
    SetSetting(SECTION_MAPLE, KEY_MAPLE_ODE_SERIES_ORDER, 7);
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x16);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The whole log is compared, so an extra call or a changed order fails as well. The kernel
    // folder is joined with the library's file name, and the open call carries the library folder
    // first.
    const std::vector<std::string> expected = {"make 1", "start /opt/giac/bin/libtesvik-kernel.so",
                                               "open /opt/giac/lib|/opt/tesvik", "option-a 7", "option-b 12"};
    EXPECT_EQ(m_script.log, expected);
    EXPECT_TRUE(m_session->IsTrafficLogOn());
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_LOG_FLAGS, nullptr), 0x16);
    // MuPAD reads its own section and starts without an engine file.
    SetSetting(SECTION_MU_PAD, KEY_MU_PAD_ODE_SERIES_ORDER, 9);
    // Selecting another engine changes whose options the session reports: the order becomes
    // MuPAD's 9, and the log state is no longer Maple's.
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    EXPECT_EQ(m_script.Logged("start").back(), "start ");
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_SERIES_ORDER, nullptr), 9);
    EXPECT_FALSE(m_session->IsTrafficLogOn());
}

TEST_F(SessionEngineTest, DigitsSetWhileStoppedAreSentAfterTheNextOpen) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    // A stopped engine's connection can still be found, which is what lets options be set between
    // two runs.
    CEngineConnection* connection = m_session->FindConnection(CCasSession::ENGINE_MAPLE);
    ASSERT_NE(connection, nullptr);
    // Drops the entries of the first start, so that an empty log below proves the option was kept
    // and not sent.
    m_script.log.clear();
    connection->SetOption(CEngineConnection::OPTION_DIGITS, 20);
    EXPECT_TRUE(m_script.log.empty());
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    ASSERT_GE(m_script.log.size(), 2u);
    EXPECT_EQ(m_script.log[m_script.log.size() - 3].substr(0, 5), "open ");
    EXPECT_EQ(m_script.log.back(), "option-b 20");
}

TEST_F(SessionEngineTest, UserSettingsFollowTheDocumentWhereItsPropertiesSaySo) {
    // The user's values differ from those in the documents below, so each result shows which side
    // it came from.
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_IMAGINARY_J, 0);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS, 12);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS, 1);
    // Has to follow the three writes above, since the expected values rest on them.
    m_session->ReadUserSettings();
    struct Case {
        int property;
        const char* text;
        int option;
        int expected;
    };
    // A leading 0 selects the document's values and 1 the user's, but a value the document leaves
    // out still falls back to the user's. So "0,,8" has no display digits and gives 12, while
    // "0,15" gives 15. In "0,,,,1" the imaginary unit is the fourth value after the flag. Property
    // 41 has no say in the definition options, so its "0,15" leaves restoring at the user's 1.
    const Case cases[] = {
        {41, "0,,,,1", CCasSession::OPTION_IMAGINARY_J, 1},
        {41, "1,,,,1", CCasSession::OPTION_IMAGINARY_J, 0},
        {41, "0", CCasSession::OPTION_DISPLAY_DIGITS, 12},
        {41, "0,15", CCasSession::OPTION_DISPLAY_DIGITS, 15},
        {41, "0,,8", CCasSession::OPTION_DISPLAY_DIGITS, 12},
        {42, "0,2,0", CCasSession::OPTION_RESTORE_DEFINITIONS, 2},
        {42, "1,2,0", CCasSession::OPTION_RESTORE_DEFINITIONS, 1},
        // Two values are the document's own, without a flag: restore first, then save.
        {42, "2,0", CCasSession::OPTION_RESTORE_DEFINITIONS, 2},
        {42, "2,0", CCasSession::OPTION_SAVE_DEFINITIONS, 0},
        {42, "0,2", CCasSession::OPTION_RESTORE_DEFINITIONS, 0},
        {41, "0,15", CCasSession::OPTION_RESTORE_DEFINITIONS, 1},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps a property set by an earlier case from influencing
        // this one.
        PropertyDocumentHost document;
        document.SetProperty(c.property, c.text);
        EXPECT_EQ(m_session->GetUserSetting(c.option, &document), c.expected) << c.property << " " << c.text;
    }
    // Without a document there is nothing to override the user's setting.
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, nullptr), 12);
    m_session->SetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, 30);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, nullptr), 30);
    EXPECT_EQ(m_session->GetUserSetting(13, nullptr), 0);
}

TEST_F(SessionEngineTest, EngineOptionsComeFromTheActiveConnectionOnly) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_ODE_SERIES_ORDER, 6);
    PropertyDocumentHost document;
    // Property 41 is filled well beyond its own values to show that none of them is taken for the
    // series order.
    document.SetProperty(41, "0,1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_SERIES_ORDER, &document), 0);
    // Without an engine the order goes nowhere.
    m_session->SetUserSetting(CCasSession::OPTION_SERIES_ORDER, 11);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The order is the 6 from Maple's settings: the 11 set while no engine was active was not
    // remembered for the start.
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_SERIES_ORDER, &document), 6);
    EXPECT_TRUE(m_script.Logged("option-a 11").empty());
    m_session->SetUserSetting(CCasSession::OPTION_SERIES_ORDER, 4);
    // With an engine running, the same setter reaches it at once.
    EXPECT_EQ(m_script.log.back(), "option-a 4");
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_SERIES_ORDER, nullptr), 4);
}

TEST_F(SessionEngineTest, EvaluateEndsTheCommandAsTheAnswerIsWantedAndTakesTheAnswer) {
    CByteBuffer command("int(x,x)");
    // Fails for want of an engine. The buffer is used again below, so the failed call must leave
    // the command in it as it was.
    EXPECT_FALSE(m_session->Evaluate(command, 1));
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_script.answers["int(x,x)"] = "1/2*x^2";
    ASSERT_TRUE(m_session->Evaluate(command, 1));
    // The answer replaces the command in the caller's buffer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(command.GetData()), command.GetLength()), "1/2*x^2");
    CByteBuffer quiet("a:=1");
    ASSERT_TRUE(m_session->Evaluate(quiet, 0));
    // A wanted answer ends the command with a semicolon, an unwanted one with a colon, and a null
    // byte follows and counts as sent. The explicit lengths keep that byte in the strings:
    // int(x,x) has 8 characters, and the two added make 10.
    const std::vector<std::string> sent = {std::string("int(x,x);\0", 10), std::string("a:=1:\0", 6)};
    EXPECT_EQ(Runs(), sent);
    // An engine's error fails the evaluation.
    m_script.errors["1/0"] = "division by zero";
    CByteBuffer failing("1/0");
    EXPECT_FALSE(m_session->Evaluate(failing, 1));
}

TEST_F(SessionEngineTest, EvaluateEntersTheBusyPhaseAgainAfterAPlotCommand) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::vector<int> phases;
    // Records the modal phase at the moment each command runs, which cannot be seen once Evaluate
    // has returned.
    m_script.whileRunning = [&] { phases.push_back(m_app.m_modalPhase); };
    CCasEngine* engine = m_session->FindConnection(CCasSession::ENGINE_MAPLE)->GetEngine();
    engine->SetPlotMode(true);
    CByteBuffer plot("plot(x)");
    // Goes straight to the engine, past the session, with plot mode on, and so runs in phase 0.
    ASSERT_TRUE(engine->EvaluateRaw(plot, true));
    CByteBuffer next("x+1");
    ASSERT_TRUE(m_session->Evaluate(next, 1));
    engine->SetBatchMode(true);
    CByteBuffer replay("f:=x->x");
    ASSERT_TRUE(m_session->Evaluate(replay, 0));
    // The plot command runs outside the busy phase, the ordinary evaluation inside it, and the
    // batch replay outside again. A plot mode that lingered would turn the middle value into 0.
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(engine->IsPlotMode());
    EXPECT_EQ(m_app.m_modalPhase, 0);
}

TEST_F(SessionEngineTest, ForwardersAnswerForTheEngineOrFailWithoutOne) {
    CByteBuffer expression("x");
    EXPECT_FALSE(m_session->IsScalar(expression));
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CEngineConnection* connection = m_session->FindConnection(CCasSession::ENGINE_MAPLE);
    // Clears the start's entries, so the exact comparison below covers the forwarded calls alone.
    m_script.log.clear();
    // A function-name definition (kind 15) never reached the engine.
    EXPECT_TRUE(connection->DeleteOdeProc("q1f", 15, 0));
    EXPECT_TRUE(m_script.log.empty());
    EXPECT_TRUE(connection->DeleteOdeProc("q1f", 4, 2));
    EXPECT_TRUE(m_session->IsScalar(expression));
    m_session->LoadEngineLibraryByName("linalg");
    // Three calls reached the engine, in calling order; the deletion of kind 15 reported success
    // without leaving a trace.
    EXPECT_EQ(m_script.log, (std::vector<std::string>{"delete q1f 4 2", "scalar x", "library linalg"}));
    m_session->StopEngine(CCasSession::ENGINE_MAPLE);
    // The same kind 15 deletion that succeeded above now fails, so a missing engine must be
    // noticed before the shortcut for that kind.
    EXPECT_FALSE(connection->DeleteOdeProc("q1f", 15, 0));
    EXPECT_EQ(connection->IsMatrix("q1m"), 0);
}

TEST_F(SessionEngineTest, ClosingADocumentWithoutDefinitionsSendsNothing) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Starting the engine has already logged calls, and these must go before silence can be
    // checked.
    m_script.log.clear();
    PropertyDocumentHost document;
    m_session->ClearDefinitions(&document);
    EXPECT_TRUE(m_script.log.empty());
}

// Passing true asks for the active engine's names and yields the fallback table when no engine is
// active. Passing false yields the fallback table even while MuPAD runs.
TEST_F(SessionEngineTest, OperationNamesComeFromTheActiveEnginesCatalogue) {
    const CResourceCatalog* fallback = m_session->GetOperationNameTable(true);
    ASSERT_NE(fallback, nullptr);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    const CResourceCatalog* mupad = m_session->GetOperationNameTable(true);
    ASSERT_NE(mupad, nullptr);
    EXPECT_NE(mupad, fallback);
    EXPECT_EQ(m_session->GetOperationNameTable(false), fallback);
}

TEST_F(SessionEngineTest, CommandEchoShowsTheCommandAsItStands) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_COMMAND_ECHO, 1);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The percent sign would be lost or misread if the echo used the command as a format string.
    CByteBuffer percent("100%");
    m_session->Evaluate(percent, 1);
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_STREQ(m_app.m_statusTexts.back().text.GetString(), "100%;");
    // Logging directly adds no terminator, unlike Evaluate, whose echo above ends in a semicolon.
    m_session->FindConnection(CCasSession::ENGINE_MAPLE)->LogCommand(CByteBuffer("100%"));
    EXPECT_STREQ(m_app.m_statusTexts.back().text.GetString(), "100%");
    const std::string longCommand(300, 'x');
    CByteBuffer longOne(longCommand.c_str());
    m_session->Evaluate(longOne, 1);
    // The status text is cut at 200 characters, so 100 of the 300 and the terminator are missing.
    EXPECT_EQ(std::string(m_app.m_statusTexts.back().text.GetString()), std::string(200, 'x'));
    // Echo in a box: the command is the box's whole text.
    m_session->SetEngineOption(CCasSession::OPTION_COMMAND_ECHO, 2);
    CByteBuffer boxed("%s%d");
    m_session->Evaluate(boxed, 0);
    // The colon is there because this evaluation wants no answer.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"%s%d:"}));
}

TEST_F(SessionEngineTest, ErrorReactionsBeepShowOrOnlyLog) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x11);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_script.errors["1/0"] = "division by zero";
    struct Case {
        int reaction;
        // Total since the test began, not per case: the 1 for reaction 3 is still the beep of
        // reaction 1, so the box comes without a second one.
        int beeps;
        size_t boxes;
    };
    for (const Case& c : {Case{2, 0, 0}, Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 1, 1}}) {
        m_session->SetEngineOption(CCasSession::OPTION_ERROR_REACTION, c.reaction);
        CByteBuffer command("1/0");
        EXPECT_FALSE(m_session->Evaluate(command, 1));
        EXPECT_EQ(m_presenter.m_beeps, c.beeps) << c.reaction;
        EXPECT_EQ(Boxes().size(), c.boxes) << c.reaction;
    }
    EXPECT_EQ(Boxes().back(), "The engine reports an error:\ndivision by zero");
    // Four failures leave four lines, so the log records the error whatever the reaction.
    EXPECT_EQ(LogText(), "division by zero\ndivision by zero\ndivision by zero\ndivision by zero\n");
}

TEST_F(SessionEngineTest, TrafficLogRecordsCommandsAndAnswerLines) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x16);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The line ends inside the answer are split off: the first line is marked <<, each later one
    // &<, and each ends in a single newline in the log.
    m_script.answers["solve"] = "a\r\nb\r\nc";
    CByteBuffer command("solve");
    ASSERT_TRUE(m_session->Evaluate(command, 1));
    EXPECT_EQ(LogText(), std::string("solve;\n<<a\n&<b\n&<c\n"));
    m_session->SetTrafficLogOn(false);
    CByteBuffer unlogged("x");
    ASSERT_TRUE(m_session->Evaluate(unlogged, 1));
    // Unchanged text proves that neither the command nor its answer was recorded while the log was
    // off.
    EXPECT_EQ(LogText(), std::string("solve;\n<<a\n&<b\n&<c\n"));
}

TEST_F(SessionEngineTest, ClearingTheTrafficLogEmptiesTheLogTheConnectionsWrite) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x16);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CByteBuffer first("a");
    ASSERT_TRUE(m_session->Evaluate(first, 1));
    // Makes sure there is something to clear; otherwise the empty log below would prove nothing.
    ASSERT_NE(LogText(), "");
    EXPECT_TRUE(m_session->ClearTrafficLog());
    EXPECT_EQ(LogText(), "");
    CByteBuffer second("b");
    ASSERT_TRUE(m_session->Evaluate(second, 1));
    // The connection goes on writing to the file that was cleared, and nothing of the first
    // exchange returns. No answer is scripted for b, so the command's own text comes back as the
    // answer.
    EXPECT_EQ(LogText(), "b;\n<<b\n");
}

TEST_F(SessionEngineTest, StampedAnswerRecordCarriesTheStampAfterItsMark) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x1c);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Mixes all three line ends. Each one separates lines, and the newline at the end adds no
    // empty record.
    CByteBuffer answer("a\r\nb\rc\n");
    m_session->FindConnection(CCasSession::ENGINE_MAPLE)->LogResult(answer);
    const std::string text = LogText();
    ASSERT_EQ(text.substr(0, 2), "<<");
    // The stamp changes from run to run, so the two blanks that close it serve to find where the
    // answer begins.
    const size_t blanks = text.find("  ");
    ASSERT_NE(blanks, std::string::npos);
    // The stamp's milliseconds end it: ".ddd" before the two blanks.
    EXPECT_EQ(text[blanks - 4], '.');
    // Only the first line has a stamp; the continuation lines have their mark alone.
    EXPECT_EQ(text.substr(blanks), "  a\n&<b\n&<c\n");
}

TEST_F(SessionEngineTest, EmptyCommandCreatesTheLogAndWritesNothing) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x12);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // An empty buffer still gets as far as the log and brings the file into being, but leaves no
    // bare line end in it.
    m_session->FindConnection(CCasSession::ENGINE_MAPLE)->LogCommand(CByteBuffer());
    ASSERT_TRUE(std::filesystem::exists(Path("engine.log")));
    EXPECT_EQ(LogText(), "");
}

TEST_F(SessionEngineTest, ARestartIsPostedNotRun) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The request only posts a message with the engine's number in argument 0. A restart inside
    // this call would end the engine whose connection is still in use.
    EXPECT_TRUE(m_session->FindConnection(CCasSession::ENGINE_MAPLE)->RequestRestart());
    ASSERT_EQ(m_app.m_received.size(), 1u);
    EXPECT_EQ(m_app.m_received[0].mode, EDIT_MESSAGE_POSTED);
    EXPECT_EQ(m_app.m_received[0].message.GetCode(), 146);
    unsigned engine = 0;
    ASSERT_TRUE(m_app.m_received[0].message.GetUnsigned(0, engine));
    EXPECT_EQ(engine, 1u);
    // Nothing ran meanwhile: the engine is still the one that asked.
    EXPECT_EQ(m_script.Logged("quit").size(), 0u);
}

TEST_F(SessionEngineTest, AnEvaluationPastItsTimeLimitStopsWithAMessage) {
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, 1);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_script.hangs.insert("loop");
    CByteBuffer command("loop");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_session->Evaluate(command, 1));
    // Only a lower bound is checked, so a slow machine cannot fail the test, while a stop before
    // the limit does.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"The computation was stopped: the engine did not answer within 1 seconds."}));
    // The aborted evaluation must leave the modal phase as a finished one does.
    EXPECT_EQ(m_app.m_modalPhase, 0);
}

TEST_F(SessionEngineTest, TheUsersStopEndsAnEvaluationWithAMessageThatSaysSo) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_script.hangs.insert("loop");
    // Set before the evaluation starts, so the request is already waiting when the engine hangs.
    m_app.m_stopRequested = true;
    CByteBuffer command("loop");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_session->Evaluate(command, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The computation was stopped; nothing was inserted."}));
}

// A stop that ends an evaluation of a user command, by the user or by the time limit, also inside a command nested in
// it, ends the whole command: its further evaluations fail at once without reaching the engine, with the one message
// of the stop. The next command, and evaluations outside any command, reach the engine.
TEST_F(SessionEngineTest, AStoppedEvaluationEndsItsCommandAndOnlyIt) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_script.hangs.insert("loop");
    m_script.answers["2+2"] = "4";
    struct Case {
        // Chooses what ends the hanging command: the user's request, or a time limit of one
        // second.
        bool userStop;
        // Puts the stopped evaluation inside a second command scope that closes before the next
        // evaluation is tried.
        bool nested;
        const char* box;
    };
    const Case cases[] = {
        {true, false, "The computation was stopped; nothing was inserted."},
        {false, false, "The computation was stopped: the engine did not answer within 1 seconds."},
        {true, true, "The computation was stopped; nothing was inserted."},
    };
    const auto text = [](const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    };
    for (const Case& c : cases) {
        // The 60 seconds keep the limit from firing before the user's stop. The engine is already
        // running here, so the limit has to take effect without a restart.
        SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, c.userStop ? 60 : 1);
        // The log and the boxes are emptied for each case, since the checks below count what this
        // case alone produced.
        m_script.log.clear();
        m_presenter.m_shown.clear();
        {
            const CCasCommandScope command(m_session.get());
            {
                // The optional lets the inner scope exist in the nested case only, and end with
                // this block while the outer command goes on.
                std::optional<CCasCommandScope> inner;
                if (c.nested)
                    inner.emplace(m_session.get());
                m_app.m_stopRequested = c.userStop;
                CByteBuffer stopped("loop");
                EXPECT_FALSE(m_session->Evaluate(stopped, 1));
                // With the request withdrawn, the failure that follows can come only from the
                // stopped command and not from a new stop.
                m_app.m_stopRequested = false;
            }
            CByteBuffer next("2+2");
            EXPECT_FALSE(m_session->Evaluate(next, 1));
            // A refused evaluation leaves the command text in the buffer instead of an answer.
            EXPECT_EQ(text(next), "2+2");
        }
        // Only the hanging command reached the engine; 2+2 was turned away before it.
        EXPECT_EQ(Runs(), std::vector<std::string>{std::string("loop;\0", 6)}) << c.box;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        CByteBuffer again("2+2");
        {
            // A new outermost scope starts without the earlier stop, so the same command now gets
            // its answer.
            const CCasCommandScope command(m_session.get());
            EXPECT_TRUE(m_session->Evaluate(again, 1)) << c.box;
        }
        EXPECT_EQ(text(again), "4");
    }
    // Outside a command a stop ends only its own evaluation.
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, 60);
    // No command scope is open here, so the stop has nothing to carry over to the evaluation after
    // it.
    m_app.m_stopRequested = true;
    CByteBuffer stopped("loop");
    EXPECT_FALSE(m_session->Evaluate(stopped, 1));
    m_app.m_stopRequested = false;
    CByteBuffer next("2+2");
    EXPECT_TRUE(m_session->Evaluate(next, 1));
    EXPECT_EQ(text(next), "4");
}

// A message service whose boxes the scripted presenter records.
class TrafficLogTest : public OwnSettingsTest {
protected:
    // Built from the base class's presenter and module, which are constructed before this member.
    CMessageService m_messages{&m_presenter, &m_module};
};

TEST_F(TrafficLogTest, RecordsAreAppendedToWhatTheFileHolds) {
    WriteFile("engine.log", "earlier run\n");
    CTrafficLog log(PathName("engine.log"), 1024, &m_messages, &m_module);
    EXPECT_TRUE(log.Append("one\n"));
    EXPECT_TRUE(log.Append("two\n"));
    EXPECT_EQ(ReadFile("engine.log"), "earlier run\none\ntwo\n");
}

TEST_F(TrafficLogTest, ClearingEmptiesTheLogsOwnFileAndRecordsStartAgainFromNothing) {
    const struct {
        // The third name lies in a folder that does not exist, so clearing it has to fail.
        const char* name;
        bool before;
        bool cleared;
    } cases[] = {{"traffic.txt", true, true}, {"new.log", false, true}, {"missing/engine.log", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bystander in the same folder, to show that clearing works on the log's own path.
        WriteFile("engine.log", "another file\n");
        if (c.before)
            WriteFile(c.name, "earlier run\n");
        CTrafficLog log(PathName(c.name), 1024, &m_messages, &m_module);
        EXPECT_EQ(log.Clear(), c.cleared);
        if (!c.cleared)
            continue;
        EXPECT_EQ(ReadFile(c.name), "");
        EXPECT_TRUE(log.Append("one\n"));
        EXPECT_EQ(ReadFile(c.name), "one\n");
        // Only the log's own file is touched.
        EXPECT_EQ(ReadFile("engine.log"), "another file\n");
    }
    // Holds for the third case too: a failed Clear is told by its return value and not by a box.
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(TrafficLogTest, ARecordPastTheCapStartsTheFileOverWithANote) {
    // The two records come to 43 bytes with their line ends, which passes the cap of 40, so the
    // second replaces the first. The note alone is 55 bytes, so from then on each further record
    // starts the file over.
    CTrafficLog log(PathName("engine.log"), 40, &m_messages, &m_module);
    ASSERT_TRUE(log.Append("first record, 24 bytes\n"));
    ASSERT_TRUE(log.Append("second one, past 40\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nsecond one, past 40\n");
    // The note and that record already pass the cap: the next record starts over again.
    ASSERT_TRUE(log.Append("x\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nx\n");
}

TEST_F(TrafficLogTest, AFileThatCannotBeWrittenIsReportedOnce) {
    CTrafficLog log(PathName("missing/engine.log"), 1024, &m_messages, &m_module);
    EXPECT_FALSE(log.Append("one\n"));
    EXPECT_FALSE(log.Append("two\n"));
    // Both appends fail, but only the first shows a message, so a log that cannot be written does
    // not interrupt each computation.
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(std::string(m_presenter.m_shown[0].m_text.GetString()),
              "The engine traffic log " + Path("missing/engine.log") +
                  " cannot be written; computing goes on without it.");
}

TEST_F(TrafficLogTest, TheProgramsLogIsNamedByItsStringAndCappedByItsSetting) {
    Settings().SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_TRAFFIC_LOG_LIMIT, 1, SETTINGS_LEVEL_USER);
    CFakeApp app;
    // The program's log goes into the folder the app gives for this number.
    app.m_folders[10003] = Path("");
    app.m_resources = &m_module;
    CTrafficLog log = CTrafficLog::ForProgram(&Settings(), &m_messages, &app);
    EXPECT_EQ(std::string(log.GetPath().GetOsText().GetString()), Path("engine.log"));
    ASSERT_TRUE(log.Append("a\n"));
    // The setting counts in units of 1024 * 1024 bytes. These bytes and the 2 before them fill the
    // cap exactly, which is still allowed; the next record passes it.
    ASSERT_TRUE(log.Append(CCharString(std::string(1024 * 1024 - 2, 'x').c_str())));
    EXPECT_EQ(ReadFile("engine.log").size(), 1024u * 1024u);
    ASSERT_TRUE(log.Append("b\n"));
    EXPECT_EQ(ReadFile("engine.log"), "--- The log reached its size limit and starts over ---\nb\n");
}

TEST(TrafficLogStamp, IsTheLongDateAndTimeWithMillisecondsAndTwoBlanks) {
    const std::string stamp = CTrafficLog::FormatStamp(CTimeValue(2026, 12, 14, 9, 5, 7), 42).GetString();
    EXPECT_NE(stamp.find("2026"), std::string::npos) << stamp;
    EXPECT_NE(stamp.find("09:05:07"), std::string::npos) << stamp;
    // Guards the substr below, whose start would wrap around if the stamp were shorter than six
    // characters.
    ASSERT_GT(stamp.size(), 6u);
    // The milliseconds are padded to three digits, so 42 becomes .042 and the ending keeps a fixed
    // width.
    EXPECT_EQ(stamp.substr(stamp.size() - 6), ".042  ");
}

// Gives a missing property a text of its own, so that it can be told from one stored as an empty
// string.
std::string RawProperty(const CPreamble& properties, int index) {
    CCharString text;
    if (!properties.GetSlotRawText(index, text))
        return "(none)";
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Stores the characters with an explicit length and without a closing null.
void PutRawProperty(CPreamble& properties, int index, const std::string& text) {
    properties.SetSlot(index, text.data(), static_cast<int>(text.size()), CPreamble::TYPE_RAW);
}

} // namespace

TEST(DocumentOptionsTest, OneReaderTellsTheFlagAndTheValues) {
    const struct {
        int property;
        const char* text;
        bool useUser;
        // Holds as many values as the property has: two for 42, six for 41. The loop below
        // compares just these.
        std::vector<int> values;
        // Bit i is set when value i stood in the text, which tells a given 0 from a missing one:
        // "0,,1" reads as 0 and 1 but sets only bit 1, hence 0x2. Values beyond the sixth are
        // dropped and set no bit.
        unsigned given;
    } cases[] = {
        // Two definition values have no flag: they are the document's own.
        {42, "2,1", false, {2, 1}, 0x3},
        {42, "0,2,1", false, {2, 1}, 0x3},
        {42, "1,2,1", true, {2, 1}, 0x3},
        {42, "7,0,2", true, {0, 2}, 0x3},
        {42, "0", false, {0, 0}, 0x0},
        {42, "0,,1", false, {0, 1}, 0x2},
        {41, "0,4,10,0,1,0,1", false, {4, 10, 0, 1, 0, 1}, 0x3f},
        {41, "1,4,10,0,1,0,1", true, {4, 10, 0, 1, 0, 1}, 0x3f},
        // A missing value reads 0; characters other than digits and commas are skipped.
        {41, "0,15", false, {15, 0, 0, 0, 0, 0}, 0x1},
        {41, "0,,8", false, {0, 8, 0, 0, 0, 0}, 0x2},
        {41, "0, 1x2,3", false, {12, 3, 0, 0, 0, 0}, 0x3},
        {41, "0,1,2,3,4,5,6,7,8", false, {1, 2, 3, 4, 5, 6}, 0x3f},
        // Two display values keep the flag rule.
        {41, "2,1", true, {1, 0, 0, 0, 0, 0}, 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CDocumentOptions options = CDocumentOptions::Parse(c.property, CCharString(c.text));
        EXPECT_EQ(options.useUser, c.useUser);
        EXPECT_EQ(options.given, c.given);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(options.values[i], c.values[i]) << i;
    }
}

TEST(DocumentOptionsTest, TheDocumentsOwnValuesAndTheUsersFlagAreStoredAsText) {
    CPreamble properties;
    CDocumentOptions display = CDocumentOptions::Parse(41, CCharString("1,4,10,0,1,0,1"));
    // Storing as the document's own writes the flag as 0, although the text was parsed with a 1.
    StoreOwnDocumentOptions(properties, display);
    EXPECT_EQ(RawProperty(properties, 41), "0,4,10,0,1,0,1");
    // Taking the user's settings turns the flag and keeps the values; without a property nothing is made.
    StoreUserDocumentOptions(properties, 41);
    EXPECT_EQ(RawProperty(properties, 41), "1,4,10,0,1,0,1");
    StoreUserDocumentOptions(properties, 42);
    EXPECT_EQ(RawProperty(properties, 42), "(none)");
    // "2,1" has no flag, so a 1 is put in front of it; overwriting its first number instead would
    // lose the restore value. Text that already starts with 1 stays as it is.
    const struct {
        const char* before;
        const char* after;
    } definitions[] = {{"0,2,1", "1,2,1"}, {"2,1", "1,2,1"}, {"1,0,0", "1,0,0"}};
    for (const auto& c : definitions) {
        PutRawProperty(properties, 42, c.before);
        StoreUserDocumentOptions(properties, 42);
        EXPECT_EQ(RawProperty(properties, 42), c.after) << c.before;
        // What was stored reads back as the user's settings with the document's values kept.
        const CDocumentOptions read = CDocumentOptions::Parse(42, CCharString(c.after));
        EXPECT_TRUE(read.useUser);
    }
    // Filled in by hand instead of parsed. Property 42 is written as the flag and its two values,
    // with nothing after them.
    CDocumentOptions own;
    own.property = 42;
    own.useUser = false;
    own.values = {2, 1};
    StoreOwnDocumentOptions(properties, own);
    EXPECT_EQ(RawProperty(properties, 42), "0,2,1");
}
