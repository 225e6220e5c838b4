#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/embedded_object.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/mupad/mupad_plot_file.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_item.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "plots/plot_value.h"
#include "support/fake_app.h"
#include "support/recording_plot_canvas.h"
#include "support/scripted_engine_server.h"
#include "support/settings_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Event = CScriptedEngineServer::Script::Event;

constexpr int kMupadId = 4;

Event Output(const char* tag, std::string text, int32_t kindCode = 1, int32_t callShift = 0) {
    return [tag, text, kindCode, callShift](CEngineCallback& target, int32_t id) {
        target.OnOutput(id + callShift, tag, tag, kindCode, static_cast<int32_t>(text.size() + 1),
                        reinterpret_cast<const uint8_t*>(text.c_str()));
    };
}

Event Done(int32_t callShift = 0) {
    return [callShift](CEngineCallback& target, int32_t id) { target.OnCallDone(id + callShift); };
}

Event PlainText(std::string text) {
    return [text](CEngineCallback& target, int32_t id) { target.OnText(id, text.c_str()); };
}

std::string BufferString(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The MuPAD engine over a scripted server registered under one of the engine's class ids, its events delivered
// while the engine waits; engine errors shown in boxes.
class MupadEngineTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterEngineClass(CMupadEngine::kEngineClassIds[1],
                            [this] { return std::make_unique<CScriptedEngineServer>(m_script, m_calls, &m_waiter); });
        RegisterEmbeddedClass(CMupadEngine::kViewerClassIds[1], {});
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kMupadId, m_log, &Settings(), &m_messages, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMupadEngine>(connection);
                                                });
        m_connection->SetOption(CEngineConnection::OPTION_ERROR_REACTION, CEngineConnection::REACT_BOX);
        m_connection->SetOption(CEngineConnection::OPTION_DIGITS, 10);
        m_connection->SetOption(CEngineConnection::OPTION_SERIES_ORDER, 6);
        m_script->onOpen = {[](CEngineCallback& target, int32_t) { target.OnFinished(); }};
    }
    void TearDown() override {
        m_connection.reset();
        CScriptedEngineServer::DeliverQueued();
        CScriptedEngineServer::ReleaseKeptCallback();
        UnregisterEngineClass(CMupadEngine::kEngineClassIds[1]);
        UnregisterEmbeddedClass(CMupadEngine::kViewerClassIds[1]);
        OwnSettingsTest::TearDown();
    }

    CMupadEngine& Engine() { return *static_cast<CMupadEngine*>(m_connection->GetEngine()); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }
    // Starts the engine and forgets the calls and boxes of its start.
    void StartEngine() {
        ASSERT_TRUE(m_connection->Start());
        m_calls->clear();
        m_presenter.m_shown.clear();
    }
    bool Evaluate(const std::string& command, std::string& text, bool show = true) {
        CByteBuffer buffer(command.c_str());
        const bool ok = m_connection->Evaluate(buffer, show);
        text = BufferString(buffer);
        return ok;
    }
    const CScriptedEngineServer::Call* LastSend() const {
        for (auto it = m_calls->rbegin(); it != m_calls->rend(); ++it)
            if (it->name == "Send")
                return &*it;
        return nullptr;
    }

    CFakeApp m_app;
    CMessageService m_messages{&m_presenter, &m_module};
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    CScriptedEventWaiter m_waiter;
    std::shared_ptr<CScriptedEngineServer::Script> m_script = std::make_shared<CScriptedEngineServer::Script>();
    std::shared_ptr<std::vector<CScriptedEngineServer::Call>> m_calls =
        std::make_shared<std::vector<CScriptedEngineServer::Call>>();
    std::unique_ptr<CEngineConnection> m_connection;
};

// The start: the second class id when the first is not registered, the session's numbers, the options and the
// set-up command of the operation table, each ended by ':' and NUL.
TEST_F(MupadEngineTest, StartOpensTheSessionAndSetsItUp) {
    ASSERT_TRUE(m_connection->Start());
    ASSERT_FALSE(m_calls->empty());
    EXPECT_EQ((*m_calls)[0].name, "OpenSession");
    EXPECT_EQ((*m_calls)[0].data, "2,1,4;5");
    EXPECT_EQ((*m_calls)[1].name, "SetSessionOptionB");
    EXPECT_EQ((*m_calls)[1].number, 0);
    EXPECT_EQ((*m_calls)[2].name, "SetSessionOptionA");
    EXPECT_EQ((*m_calls)[2].number, 2147483647);
    std::vector<std::string> sent;
    for (const CScriptedEngineServer::Call& call : *m_calls)
        if (call.name == "Send")
            sent.push_back(call.data);
    const std::vector<std::string> expected = {std::string("vmrexpname:=\"e\":\0", 17), std::string("ORDER:=6:\0", 10),
                                               std::string("DIGITS:=10:\0", 12)};
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_waiter.m_begun, m_waiter.m_ended);
}

// Start failures: no engine class, no viewer class, a refused session, an error while opening.
TEST_F(MupadEngineTest, StartFailuresShowTheirMessages) {
    struct Case {
        bool engine;
        bool viewer;
        EngineResult open;
        const char* error; // the server's error event at opening, or null
        std::string box;
    };
    const std::vector<Case> cases = {
        {false, true, ENGINE_OK, nullptr, "No MuPAD engine server is registered."},
        {true, false, ENGINE_OK, nullptr, "No MuPAD plot viewer is registered."},
        {true, true, ENGINE_E_FAIL, nullptr, "The MuPAD engine server did not open a session: error 0x80004005"},
        {true, true, ENGINE_OK, "no licence here", "The MuPAD engine server did not open a session: no licence here"},
    };
    for (const Case& c : cases) {
        if (!c.engine)
            UnregisterEngineClass(CMupadEngine::kEngineClassIds[1]);
        if (!c.viewer)
            UnregisterEmbeddedClass(CMupadEngine::kViewerClassIds[1]);
        m_script->results = {{"OpenSession", c.open}};
        m_script->onOpen = {};
        if (c.error)
            m_script->onOpen = {Output("_err", c.error)};
        m_presenter.m_shown.clear();
        EXPECT_FALSE(m_connection->Start()) << c.box;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_EQ(Engine().GetClient(), nullptr);
        m_connection->StopEngine();
        RegisterEngineClass(CMupadEngine::kEngineClassIds[1],
                            [this] { return std::make_unique<CScriptedEngineServer>(m_script, m_calls, &m_waiter); });
        RegisterEmbeddedClass(CMupadEngine::kViewerClassIds[1], {});
    }
}

// The command's ending and its NUL travel as data; the joined, trimmed result is the answer, logged.
TEST_F(MupadEngineTest, CommandEndingsAndJoinedResults) {
    StartEngine();
    m_script->onSend.push_back({Output("_res", "-2, "), Output("_res", "2 \t\r\n"), Done()});
    std::string text;
    EXPECT_TRUE(Evaluate("solve(x^2=4,x)", text));
    EXPECT_EQ(text, "-2, 2");
    EXPECT_EQ(LastSend()->data, std::string("solve(x^2=4,x);\0", 16));
    EXPECT_EQ(LastSend()->tag, "_lan");
    EXPECT_EQ(LastSend()->kindCode, 1);
    EXPECT_TRUE(Evaluate("q3a:=1", text, false));
    EXPECT_EQ(LastSend()->data, std::string("q3a:=1:\0", 8));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Boxes().empty());
}

// Events of other tags, of a non-text kind or of another call change nothing; an error and a result of one call give
// false and report the error text alone; printed output goes to the warning report of a successful call.
TEST_F(MupadEngineTest, OutputEventsGoByTagKindAndCall) {
    StartEngine();
    struct Case {
        std::vector<Event> events;
        bool ok;
        std::string answer;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {{Output("_xyz", "no"), Output("_res", "no", 2), Output("_res", "no", 3), Output("_res", "old", 1, -1),
          Output("_res", "yes"), Done(-1), Done()},
         true,
         "yes",
         {}},
        {{Output("_res", "half"), Output("_err", "division by zero"), Done()},
         false,
         "",
         {"The engine reports an error:\ndivision by zero"}},
        {{Output("_ERR", "engine died"), Done()}, false, "", {"The engine reports an error:\nengine died"}},
        {{Output("_prt", "printed "), Output("_wrn", "warned"), Output("_res", "7"), Done()},
         true,
         "7",
         {"The engine reports:\nprinted warned"}},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        m_script->onSend.push_back(c.events);
        std::string text;
        EXPECT_EQ(Evaluate("q3x", text), c.ok);
        EXPECT_EQ(text, c.answer);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

// After an abandoned call (its interrupt failed) the late events of that call change nothing, and the next command
// goes under the new id. The abandoned call is no success: false with a message, what arrived dropped.
TEST_F(MupadEngineTest, AbandonedCallIsFailureAndItsLateEventsAreIgnored) {
    StartEngine();
    m_script->results = {{"Interrupt", ENGINE_E_FAIL}};
    // The call answers in part and never ends; the user stops it.
    m_script->onSend.push_back(
        {Output("_res", "partial"), [this](CEngineCallback&, int32_t) { m_app.m_stopRequested = true; }});
    std::string text;
    EXPECT_FALSE(Evaluate("q3slow", text));
    EXPECT_EQ(text, "");
    const int32_t abandoned = LastSend()->number;
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The computation was stopped; nothing was inserted.",
                                                 "The engine reports an error:\nThe engine did not stop when asked; "
                                                 "its computation was abandoned."}));
    m_app.m_stopRequested = false;
    m_presenter.m_shown.clear();
    m_script->results = {};
    // The late answer of the abandoned call arrives during the next call.
    m_script->onSend.push_back({[abandoned](CEngineCallback& target, int32_t) {
                                    target.OnOutput(abandoned, "_res", "_res", 1, 5,
                                                    reinterpret_cast<const uint8_t*>("late"));
                                    target.OnCallDone(abandoned);
                                },
                                Output("_res", "fresh"), Done()});
    EXPECT_TRUE(Evaluate("q3next", text));
    EXPECT_EQ(text, "fresh");
    EXPECT_EQ(LastSend()->number, abandoned + 1);
}

// A stop whose interrupt succeeds waits for the server's end of the call; the partial answer and the server's text
// of the interrupt are dropped, and the user is told the computation was stopped.
TEST_F(MupadEngineTest, InterruptedCallEndsWithTheServersEnd) {
    StartEngine();
    m_script->onSend.push_back(
        {Output("_res", "partial"), [this](CEngineCallback&, int32_t) { m_app.m_stopRequested = true; }});
    int32_t callId = 0;
    m_script->onInterrupt = {[this, &callId](CEngineCallback& target, int32_t) {
        callId = Engine().GetSink()->GetPendingCallId();
        target.OnOutput(callId, "_err", "_err", 1, 9, reinterpret_cast<const uint8_t*>("stopped."));
        target.OnCallDone(callId);
    }};
    std::string text;
    EXPECT_FALSE(Evaluate("q3slow", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The computation was stopped; nothing was inserted."});
    m_app.m_stopRequested = false;
}

// With plot mode set the call's plain text is the answer; the plain text of a call never answers a later one.
TEST_F(MupadEngineTest, PlainTextBelongsToItsCall) {
    StartEngine();
    m_script->onSend.push_back({Output("_res", "result"), PlainText("/tmp/plot.file"), Done()});
    Engine().SetPlotMode(true);
    CByteBuffer plot("KZRplot(x)");
    EXPECT_TRUE(Engine().EvaluateRaw(plot, true));
    EXPECT_EQ(BufferString(plot), "/tmp/plot.file");
    m_script->onSend.push_back({Output("_res", "second"), Done()});
    CByteBuffer next("q3x");
    EXPECT_TRUE(Engine().EvaluateRaw(next, true));
    EXPECT_EQ(BufferString(next), "second");
    Engine().SetPlotMode(false);
}

// IsMatrix: 18 for one row or column, 2 for other matrices, 0 for a non-matrix, an empty or a failed answer.
TEST_F(MupadEngineTest, IsMatrixReadsTheTwoAnswers) {
    StartEngine();
    struct Case {
        std::vector<std::vector<Event>> answers;
        int result;
    };
    const std::vector<Case> cases = {
        {{{Output("_res", "TRUE"), Done()}, {Output("_res", "TRUE"), Done()}}, 18},
        {{{Output("_res", "TRUE"), Done()}, {Output("_res", "FALSE"), Done()}}, 2},
        {{{Output("_res", "FALSE"), Done()}}, 0},
        {{{Output("_res", "TRUE"), Done()}, {Done()}}, 0},
        {{{Output("_err", "bad"), Done()}}, 0},
    };
    for (const Case& c : cases) {
        m_calls->clear();
        for (const std::vector<Event>& answer : c.answers)
            m_script->onSend.push_back(answer);
        EXPECT_EQ(Engine().IsMatrix("q3A"), c.result);
    }
    EXPECT_EQ(LastSend()->data, std::string("testtype(eval(q3A),Dom::Matrix);") + std::string(1, '\0'));
}

// A second start replaces the first sink and view; the server keeps the first callback, whose calls reach nothing.
TEST_F(MupadEngineTest, SecondStartReplacesSinkAndKeepsNoDanglingCallback) {
    m_script->keepCallback = true;
    StartEngine();
    const CMupadEventSink* first = Engine().GetSink();
    m_script->onOpen = {[](CEngineCallback& target, int32_t) { target.OnFinished(); }};
    ASSERT_TRUE(Engine().Start(""));
    EXPECT_NE(Engine().GetSink(), first);
    CEngineCallback* kept = CScriptedEngineServer::KeptCallback();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->OnOutput(0, "_res", "_res", 1, 2, reinterpret_cast<const uint8_t*>("x")), ENGINE_OK);
    EXPECT_EQ(kept->OnCallDone(0), ENGINE_OK);
}

// The program's library: its "fread" command when the file is there, the plot library's set-up either way.
TEST_F(MupadEngineTest, LoadsTheProgramLibrary) {
    StartEngine();
    WriteFile("tesvik.mu", "");
    Engine().LoadProgramLibraryFrom(Path("").c_str());
    ASSERT_GE(m_calls->size(), 2u);
    EXPECT_EQ((*m_calls)[0].data, "fread(\"" + Path("tesvik.mu") + "\"):" + std::string(1, '\0'));
    EXPECT_EQ((*m_calls)[1].data, std::string("ZJincludePlotLib();:\0", 21));
}

// A viewer that loads any file and draws one line across its rectangle.
class CLineViewer : public IEmbeddedObject {
public:
    bool LoadFile(const std::string&) override { return true; }
    bool IsRunning() const override { return true; }
    bool Run() override { return true; }
    bool Draw(CPlotCanvas& target, CPlotCanvas&, const CItemRect& rect) override {
        target.DrawLine({rect.left, rect.top}, {rect.left + rect.width, rect.top + rect.height});
        return true;
    }
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas&) override { return nullptr; }
    int32_t Invoke(COlePropertyRecord&) override { return -1; }
};

std::unique_ptr<CPlotRecord> SineRecord(const CResourceModule& resources, int type) {
    auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, nullptr, &resources);
    record->SetPlotType(type);
    record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
    record->SetItemVarName(1, 1, "x");
    record->SetRangeFromTexts(0, 1, "-5", "5", false);
    return record;
}

void NewPlot(CEngineConnection& connection, CPlotRecord& record, const CPlotDrawRecord& request = CPlotDrawRecord()) {
    CByteBuffer items("sin(q3x)");
    items.AppendByte(0);
    connection.NewPlot(nullptr, request, record, nullptr, items, 3);
}

// A plot file is taken only from the plot folder: an answer naming a file elsewhere, or a link in the folder that
// leads out of it, fails the plot with 5111 and the file stays; a file of the folder is taken under a handle and
// deleted when the plot is disposed of.
TEST_F(MupadEngineTest, PlotFilesAreTakenOnlyFromThePlotFolder) {
    StartEngine();
    char outsideFolder[] = "/tmp/tesvik-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outsideFolder), nullptr);
    const std::string outside = std::string(outsideFolder) + "/plot.tpl";
    std::ofstream(outside) << "plot";
    const std::string link = MupadPlotFolder() + "/link.tpl";
    std::filesystem::create_symlink(outside, link);
    for (const std::string& answer : {outside, link}) {
        m_script->onSend.push_back({PlainText(answer), Done()});
        const auto record = SineRecord(m_module, PT_RECTANGULAR_2D);
        NewPlot(*m_connection, *record);
        EXPECT_EQ(record->GetState(), CPlotRecord::STATE_UNPLOTTABLE) << answer;
        EXPECT_EQ(record->GetEngineHandle(), -1) << answer;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"The engine made no plot of these expressions and settings."});
        EXPECT_TRUE(std::filesystem::exists(outside)) << answer;
        m_presenter.m_shown.clear();
    }
    std::filesystem::remove(link);
    std::filesystem::remove_all(outsideFolder);

    const std::string inside = WriteMupadPlotFile("plot");
    ASSERT_FALSE(inside.empty());
    m_script->onSend.push_back({PlainText(inside), Done()});
    const auto record = SineRecord(m_module, PT_RECTANGULAR_2D);
    NewPlot(*m_connection, *record);
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    ASSERT_GE(record->GetEngineHandle(), 1);
    EXPECT_EQ(LastSend()->data.rfind("KZRplot(Dimension = 2,", 0), 0u) << LastSend()->data;
    m_connection->DisposePlot(record->GetEngineHandle());
    EXPECT_FALSE(std::filesystem::exists(inside));
}

// A record in state 4321 is neither recomputed nor drawn; UpdatePlot of a record that needs no recomputation only
// prints, at the request's origin.
TEST_F(MupadEngineTest, PlotsAreRecomputedOnlyWhenTheRecordAsks) {
    RegisterEmbeddedClass(CMupadEngine::kViewerClassIds[1], [] { return std::make_unique<CLineViewer>(); });
    StartEngine();
    CRecordingPlotCanvas canvas;
    CPlotDrawRecord request;
    request.width = 100;
    request.height = 50;
    request.secondX = 7;
    request.secondY = 9;
    request.flags = CPlotDrawRecord::FLAG_DRAW_AT_ONCE;
    request.target = request.attribute = &canvas;
    const auto unplottable = SineRecord(m_module, PT_RECTANGULAR_2D);
    unplottable->SetMustRecompute(1);
    unplottable->SetState(CPlotRecord::STATE_UNPLOTTABLE);
    NewPlot(*m_connection, *unplottable, request);
    EXPECT_EQ(LastSend(), nullptr);
    EXPECT_TRUE(canvas.calls.empty());

    const std::string file = WriteMupadPlotFile("plot");
    m_script->onSend.push_back({PlainText(file), Done()});
    const auto record = SineRecord(m_module, PT_RECTANGULAR_2D);
    NewPlot(*m_connection, *record, request);
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_EQ(canvas.calls, std::vector<std::string>({"line 0,0 100,50"}));
    EXPECT_FALSE(record->GetMustRecompute());
    const size_t sends = m_calls->size();
    canvas.calls.clear();
    CByteBuffer items("sin(q3x)");
    items.AppendByte(0);
    m_connection->UpdatePlot(nullptr, request, *record, nullptr, items, 3);
    EXPECT_EQ(m_calls->size(), sends);
    EXPECT_EQ(canvas.calls, std::vector<std::string>({"line 7,9 107,59"}));
    m_connection->StopEngine();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Which items are point lists: by the plot type, or by the item's text for the types that can be either.
TEST_F(MupadEngineTest, ListPlotItemsByTypeOrText) {
    const CByteBuffer list(" [1,2],[3,4]");
    const struct {
        int type;
        const CByteBuffer* text;
        bool isList;
    } cases[] = {
        {13, nullptr, true}, {19, nullptr, true}, {4, nullptr, false}, {4, &list, true},
        {1, &list, false},   {21, &list, true},   {30, &list, true},   {30, nullptr, false},
    };
    for (const auto& c : cases) {
        const auto record = SineRecord(m_module, c.type);
        EXPECT_EQ(CMupadEngine::IsListPlotItem(*record, 1, c.text), c.isList) << c.type;
    }
}

// The item's preparation: a 2D type sends n = 2 and two axis names, a polar item puts the first record name on axis 1
// and a missing one gets a free coordinate name; the answer settles the item's style and names and the record's.
TEST_F(MupadEngineTest, PlotItemsArePreparedByTheLibrary) {
    StartEngine();
    const auto record = SineRecord(m_module, PT_RECTANGULAR_2D);
    record->SetVarName1("x");
    record->SetVarName2("y");
    m_script->onSend.push_back({Output("_res", "[\"functionGraph\",[q3t],[q3t,q3r]]"), Done()});
    CByteBuffer out;
    CByteBuffer text("sin(q3x)");
    ASSERT_TRUE(m_connection->PreparePlotData(*record, 1, out, text, 1, CCharString("q3")));
    EXPECT_EQ(LastSend()->data,
              std::string("zjPreparePlot([q3x],[hold(q3x),hold(q3y)],sin(q3x),2,functionGraph);") + '\0');
    EXPECT_STREQ(record->GetItemVarName(1, 1).GetString(), "t");
    EXPECT_STREQ(record->GetVarName(1), "t");
    EXPECT_STREQ(record->GetVarName(2), "r");

    CPlotValue polar;
    polar.SetCoordSystemIndex(1);
    record->FindItem(1)->attributes[PA_COORDINATE_SYSTEM] = polar;
    record->SetVarName1("r");
    record->SetVarName2("");
    m_script->onSend.push_back({Output("_res", "[\"functionGraph\",[q3t],[q3t,q3r]]"), Done()});
    ASSERT_TRUE(m_connection->PreparePlotData(*record, 1, out, text, 1, CCharString("q3")));
    const std::string sent = LastSend()->data;
    EXPECT_NE(sent.find(",hold(q3r)],sin(q3x),2,functionGraph,polar);"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("[hold(q3r),hold(q3r)]"), std::string::npos) << sent;
    // The library's default names come back through the inverse order: its first names axis 1.
    EXPECT_STREQ(record->GetVarName(2), "t");
    EXPECT_STREQ(record->GetVarName(1), "r");
}

} // namespace
