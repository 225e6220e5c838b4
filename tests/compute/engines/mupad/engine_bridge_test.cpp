/*
 * Exercises the client side of the engine bridge against a scripted server living in the same
 * process. Calls go from the client to the server, which notes them in a shared list; events come
 * back through a callback object that checks them and passes them to a sink, where they are noted
 * as text. Events scripted for a send are queued and arrive only when the test calls
 * DeliverQueued. The stream tests need no server and cover the buffers and records that carry the
 * data.
 */
#include "compute/engines/bridge/engine_bridge_client.h"
#include "compute/engines/bridge/engine_bridge_sink.h"
#include "compute/engines/bridge/engine_callback.h"
#include "compute/engines/bridge/engine_stream.h"
#include "support/scripted_engine_server.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBridgeTestClass = "{B1D6E0C4-0000-4000-8000-00000000B71D}";

// A sink that notes what reached it, keeping the defaults' answers.
class NotingSink : public CEngineBridgeSink {
public:
    void OnOutput(int32_t callId, const char* tag, const CEngineTaggedData& data) override {
        // Text() yields the data's tag, not its content, so the tag appears twice in a note; the
        // content is read from the stream. Text kind is noted as 0 and other as 2.
        m_seen.push_back("output " + std::to_string(callId) + " " + tag + " " + data.Text() + " " +
                         std::to_string(data.Kind()) + " " +
                         std::string(reinterpret_cast<const char*>(data.Stream()->Data()), data.Stream()->Length()));
    }
    void OnChoiceRequest(int32_t number, int32_t count, const CEngineDataRef* choices) override {
        m_seen.push_back("choice " + std::to_string(count));
        // The base class must still run, since it is what answers the request with the first
        // choice.
        CEngineBridgeSink::OnChoiceRequest(number, count, choices);
    }
    // A non-null pointer is taken to mean at least one record, because the first one is read
    // without looking at the count.
    void OnRecords(int32_t count, int32_t number, const CEngineTaggedData* records) override {
        m_seen.push_back("records " + std::to_string(count) + " " + std::to_string(number) +
                         (records ? " " + std::string(records[0].Text()) : " null"));
    }
    std::vector<std::string> m_seen;
};

class EngineBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory runs when a test connects. Script and call list are shared with the server,
        // so a test can still change the script after connecting and can read the calls after the
        // client is gone.
        RegisterEngineClass(kBridgeTestClass, [this] {
            return std::make_unique<CScriptedEngineServer>(m_script, m_calls);
        });
    }
    // The client ends first, so that calls still queued are delivered without it. The queue and
    // the kept callback are static to the server class and would otherwise carry over into the
    // next test.
    void TearDown() override {
        m_client.reset();
        CScriptedEngineServer::DeliverQueued();
        CScriptedEngineServer::ReleaseKeptCallback();
        UnregisterEngineClass(kBridgeTestClass);
    }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const CScriptedEngineServer::Call& call : *m_calls)
            names.push_back(call.name);
        return names;
    }

    std::shared_ptr<CScriptedEngineServer::Script> m_script = std::make_shared<CScriptedEngineServer::Script>();
    std::shared_ptr<std::vector<CScriptedEngineServer::Call>> m_calls =
        std::make_shared<std::vector<CScriptedEngineServer::Call>>();
    // Declared before the client and therefore destroyed after it; the client still clears its
    // link to the sink when it goes.
    NotingSink m_sink;
    std::unique_ptr<CEngineBridgeClient> m_client;
};

// A memory stream writes within its capacity only; the stream's seek, rewind, clear and status texts.
TEST(EngineStreamTest, MemoryStreamKeepsWithinItsBuffer) {
    // The stream is given only 3 of the 8 bytes. The zeros and the # behind them show whether a
    // write runs past the capacity.
    uint8_t buffer[8] = {'a', 'b', 'c', 0, 0, 0, 0, '#'};
    CEngineMemoryStream stream(buffer, 3);
    uint8_t read[4] = {};
    uint32_t count = 0;
    EXPECT_EQ(stream.Read(read, 2, count), 0);
    EXPECT_EQ(count, 2u);
    // Only 2 bytes have been read, so going back 3 would pass the start and is refused. The
    // position stays at 2, as the next read shows by finding one byte.
    EXPECT_EQ(stream.SeekBack(3), CEngineStream::STATUS_ERROR);
    // Asking for more than is left is no error: the read succeeds and the count tells that only 1
    // byte came.
    EXPECT_EQ(stream.Read(read, 4, count), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(stream.AtEnd());
    uint32_t written = 99;
    EXPECT_EQ(stream.Write("x", 1, written), CEngineStream::STATUS_NO_MEMORY);
    EXPECT_EQ(written, 0u);
    EXPECT_STREQ(stream.StatusText(), "out of memory");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), std::string("abc\0\0\0\0#", 8));
    // Now the position is 3, so the same step reaches the start exactly, and the success replaces
    // the earlier status.
    EXPECT_EQ(stream.SeekBack(3), 0);
    EXPECT_STREQ(stream.StatusText(), "ok");
    EXPECT_EQ(stream.Write("xy", 2, written), 0);
    EXPECT_EQ(written, 2u);
    // Writing overwrites in place: xy replaces ab and the c stays.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "xyc");
    EXPECT_EQ(stream.Reserve(4), CEngineStream::STATUS_NO_MEMORY);
    EXPECT_EQ(stream.Reserve(3), 0);
    EXPECT_EQ(stream.SetStatus(-7), -7);
    EXPECT_STREQ(stream.StatusText(), "error");
    stream.Clear();
    EXPECT_EQ(stream.Length(), 0u);
    uint8_t wider[16] = {};
    stream.Init(wider, 16);
    // A newly attached buffer counts as full of data, so its length is its size. A stream meant as
    // a target has to be cleared before it is written.
    EXPECT_EQ(stream.Length(), 16u);
}

// Copying between streams: the base copy goes in chunks to the end; a memory stream takes one read and reports a
// source with more left as out of memory.
TEST(EngineStreamTest, CopiesBetweenStreams) {
    std::string text(1500, 'q');
    // A different last byte proves that the copy reached the true end and not merely the right
    // length.
    text[1499] = 'z';
    CEngineMemoryStream source(text.data(), static_cast<uint32_t>(text.size()));
    std::vector<uint8_t> target(2000);
    CEngineMemoryStream copy(target.data(), 2000);
    copy.Clear();
    // The qualified call bypasses the memory stream's own CopyFrom and runs the base version.
    EXPECT_EQ(copy.CEngineStream::CopyFrom(source), 0);
    EXPECT_EQ(copy.Length(), 1500u);
    EXPECT_EQ(target[1499], 'z');
    // The first copy read the source to its end, so without this the second would find nothing.
    source.Rewind();
    std::vector<uint8_t> small(1000);
    CEngineMemoryStream part(small.data(), 1000);
    part.Clear();
    // One read fills all 1000 bytes while 500 remain in the source. The call reports the shortage
    // but keeps what it copied.
    EXPECT_EQ(part.CopyFrom(source), CEngineStream::STATUS_NO_MEMORY);
    EXPECT_EQ(part.Length(), 1000u);
    EXPECT_EQ(part.CopyFrom(source), CEngineStream::STATUS_NO_MEMORY);
}

// Tagged data becomes the wire record; kinds are numbered one higher on the wire, and unknown codes are "other".
TEST(EngineStreamTest, TaggedDataBecomesItsRecord) {
    char text[] = "x;";
    // The length of 3 counts the closing NUL after x and the semicolon.
    CEngineMemoryStream stream(text, 3);
    const CEngineTaggedData data("_lan", DATA_TEXT, &stream);
    const EngineMessageRecord record = data.ToRecord();
    EXPECT_STREQ(record.tag, "_lan");
    EXPECT_EQ(record.kindCode, 1);
    EXPECT_EQ(record.length, 3);
    // The record points into the stream's own buffer instead of holding a copy, so the buffer must
    // outlive it.
    EXPECT_EQ(record.data, reinterpret_cast<const uint8_t*>(text));
    EXPECT_EQ(data.TextData(), reinterpret_cast<const uint8_t*>(text));
    EXPECT_EQ(CEngineTaggedData("_tre", DATA_TREE, &stream).TextData(), nullptr);
    EXPECT_EQ(KindFromCode(1), DATA_TEXT);
    EXPECT_EQ(KindFromCode(2), DATA_TREE);
    EXPECT_EQ(KindFromCode(3), DATA_OTHER);
    EXPECT_EQ(KindFromCode(0), DATA_OTHER);
    EXPECT_EQ(KindFromCode(9), DATA_OTHER);
}

// The callback object answers for its own interfaces only, and checks counts before it reaches the sink.
TEST_F(EngineBridgeTest, CallbackChecksInterfacesAndCounts) {
    ASSERT_EQ(ConnectEngineServer(kBridgeTestClass, &m_sink, m_client, 0, nullptr), ENGINE_OK);
    ASSERT_TRUE(m_client->OpenSession(nullptr, nullptr, 2, 1, 4, 0, nullptr));
    // The callback reaches the server through the session; take it from a scripted event.
    CEngineCallback* seen = nullptr;
    // The event only stores the address of the callback; the pointer is set once DeliverQueued
    // runs, not by Send itself.
    m_script->onSend.push_back({[&seen](CEngineCallback& target, int32_t) { seen = &target; }});
    char command[] = "1;";
    CEngineMemoryStream stream(command, 3);
    ASSERT_TRUE(m_client->Send(0, CEngineTaggedData("_lan", DATA_TEXT, &stream), 0, nullptr));
    CScriptedEngineServer::DeliverQueued();
    ASSERT_NE(seen, nullptr);
    // A non-null start value makes it visible that a refused query sets the pointer to null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(seen->QueryInterface("{12345678-0000-0000-0000-000000000000}", &object), ENGINE_E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(seen->QueryInterface(CEngineCallback::kUnknownId, &object), ENGINE_OK);
    EXPECT_EQ(object, seen);
    // A successful query adds a reference, which is given back here.
    seen->Release();
    EXPECT_EQ(seen->OnChoiceRequest(3, 0, nullptr), ENGINE_E_INVALIDARG);
    const CEngineCallback::Choice choices[] = {{"first", 1}, {"second", 1}};
    EXPECT_EQ(seen->OnChoiceRequest(3, 2, choices), ENGINE_OK);
    EXPECT_EQ(seen->OnRecords(-1, 0, nullptr), ENGINE_E_INVALIDARG);
    // No records with a null pointer is valid, unlike an empty choice list. The number 5 does not
    // get through: the sink notes 0.
    EXPECT_EQ(seen->OnRecords(0, 5, nullptr), ENGINE_OK);
    const uint8_t bytes[] = "abc";
    const EngineMessageRecord records[] = {{"_one", 1, 3, bytes}};
    EXPECT_EQ(seen->OnRecords(1, 5, records), ENGINE_OK);
    EXPECT_EQ(seen->OnFourValues({-1, 0, 0, 0}), ENGINE_E_INVALIDARG);
    EXPECT_EQ(seen->OnFiveValues({0, -1, 0, 0, 0}), ENGINE_E_INVALIDARG);
    EXPECT_EQ(seen->OnOutput(4, "_res", "_res", 1, 2, reinterpret_cast<const uint8_t*>("ok")), ENGINE_OK);
    EXPECT_EQ(seen->OnOutput(4, "_res", "_res", 7, 2, reinterpret_cast<const uint8_t*>("ok")), ENGINE_OK);
    // The refused choice and record calls left no entry, so the checks come before the sink. Wire
    // codes 1 and 7 arrive as kinds 0 and 2.
    EXPECT_EQ(m_sink.m_seen, (std::vector<std::string>{"choice 2", "records 0 0 null", "records 1 5 _one",
                                                        "output 4 _res _res 0 ok", "output 4 _res _res 2 ok"}));
    // The choice request was answered with the first choice through the client.
    EXPECT_EQ(m_calls->back().name, "ReplyChoice");
    EXPECT_EQ(m_calls->back().data, "first");
}

// The client's calls as the server receives them: null texts as empty ones, the fixed empty "_lan" reply, the empty
// "_tre" reply, and the session closed when the client goes.
TEST_F(EngineBridgeTest, ClientCallsReachTheServerAsTheContractSays) {
    ASSERT_EQ(ConnectEngineServer(kBridgeTestClass, &m_sink, m_client, 0, u"."), ENGINE_OK);
    EXPECT_EQ(m_sink.GetClient(), m_client.get());
    const int32_t list[] = {5};
    ASSERT_TRUE(m_client->OpenSession(nullptr, u"s", 2, 1, 4, 1, list));
    EXPECT_EQ(m_client->GetSessionId(), 7);
    // The server notes both texts joined by a bar, so the null first one shows as nothing before
    // it.
    EXPECT_EQ((*m_calls)[0].text, u"|s");
    EXPECT_EQ((*m_calls)[0].data, "2,1,4;5");
    EXPECT_TRUE(m_client->ReplyRecord(1, nullptr));
    EXPECT_EQ(m_calls->back().tag, "_lan");
    EXPECT_EQ(m_calls->back().kindCode, 1);
    // An empty text still carries its closing NUL, hence one byte; the empty tree below has none.
    EXPECT_EQ(m_calls->back().data, std::string(1, '\0'));
    EXPECT_TRUE(m_client->ReplyTree(3, nullptr));
    EXPECT_EQ(m_calls->back().tag, "_tre");
    EXPECT_EQ(m_calls->back().kindCode, 2);
    EXPECT_EQ(m_calls->back().data, "");
    EXPECT_TRUE(m_client->ReplyText(1, u"ignored"));
    // The text given to ReplyText is not passed on; the server receives an empty one.
    EXPECT_EQ(m_calls->back().text, u"");
    EXPECT_TRUE(m_client->ReplyValue(0, 9));
    EXPECT_EQ(m_calls->back().number, 0);
    // The sink's defaults answer the server's requests.
    m_sink.OnCodeRequest(1);
    EXPECT_EQ(m_calls->back().name, "ReplyCode");
    EXPECT_EQ(m_calls->back().number, 113);
    m_sink.OnValueRequest();
    EXPECT_EQ(m_calls->back().name, "ReplyValue");
    m_client.reset();
    EXPECT_EQ(m_sink.GetClient(), nullptr);
    const std::vector<std::string> names = CallNames();
    // Guards the index below, which would wrap around with fewer than two calls.
    ASSERT_GE(names.size(), 2u);
    // The session is closed before its value is released, and these are the last calls the server
    // sees.
    EXPECT_EQ(names[names.size() - 2], "CloseSession");
    EXPECT_EQ(names.back(), "ReleaseSessionValue");
    EXPECT_EQ(m_calls->back().number, 70);
}

// Failures: the session id is -1 after a refused open and after a close the server fails; every result is kept.
TEST_F(EngineBridgeTest, SessionIdIsMinusOneAfterFailures) {
    m_script->results = {{"OpenSession", ENGINE_E_FAIL}, {"CloseSession", ENGINE_E_FAIL}};
    ASSERT_EQ(ConnectEngineServer(kBridgeTestClass, &m_sink, m_client, 0, nullptr), ENGINE_OK);
    EXPECT_FALSE(m_client->OpenSession(nullptr, nullptr, 2, 1, 4, 0, nullptr));
    EXPECT_EQ(m_client->GetSessionId(), -1);
    EXPECT_EQ(m_client->GetLastResult(), ENGINE_E_FAIL);
    // Replacing the results drops the failure for OpenSession, so opening now works while closing
    // still fails.
    m_script->results = {{"CloseSession", ENGINE_E_FAIL}};
    ASSERT_TRUE(m_client->OpenSession(nullptr, nullptr, 2, 1, 4, 0, nullptr));
    EXPECT_EQ(m_client->GetSessionId(), 7);
    EXPECT_FALSE(m_client->CloseSession());
    // The id is given up even though the server refused to close, so the client no longer counts
    // the session as open.
    EXPECT_EQ(m_client->GetSessionId(), -1);
    EXPECT_EQ(m_client->GetLastResult(), ENGINE_E_FAIL);
}

// Connecting: the arguments, the registry and the server's option call decide; on failure the client stays unset.
TEST_F(EngineBridgeTest, ConnectFailsForBadArgumentsAndUnknownClasses) {
    struct Case {
        const char* classId;
        bool sink;
        const char16_t* server;
        int32_t option;
        EngineResult result;
    };
    const std::vector<Case> cases = {
        {kBridgeTestClass, false, nullptr, 0, ENGINE_E_INVALIDARG},
        {"{00000000-1111-2222-3333-444444444444}", true, nullptr, 0, ENGINE_E_CLASSNOTREG},
        {kBridgeTestClass, true, u"elsewhere", 0, ENGINE_E_INVALIDARG},
        {kBridgeTestClass, true, u".", 0, ENGINE_OK},
        {kBridgeTestClass, true, u"", 3, ENGINE_OK},
    };
    for (const Case& c : cases) {
        // The old client goes before the list is cleared, so that calls made at its end are not
        // taken for calls of the next case.
        m_client.reset();
        m_calls->clear();
        const EngineResult result =
            ConnectEngineServer(c.classId, c.sink ? &m_sink : nullptr, m_client, c.option, c.server);
        EXPECT_EQ(result, c.result) << c.classId;
        EXPECT_EQ(m_client != nullptr, c.result == ENGINE_OK);
        // The option call is made only for a nonzero option, and then it is the first call the
        // server receives.
        EXPECT_EQ(!m_calls->empty() && m_calls->front().name == "SetOption", c.option != 0);
    }
    m_client.reset();
    m_script->results = {{"SetOption", ENGINE_E_FAIL}};
    EXPECT_EQ(ConnectEngineServer(kBridgeTestClass, &m_sink, m_client, 3, nullptr), ENGINE_E_FAIL);
    // The server object was already created here, yet a failed option call must leave no
    // half-connected client behind.
    EXPECT_EQ(m_client, nullptr);
}

// A server that keeps the callback past the client's end, or has calls of it queued, calls an object that is still
// there and reaches no sink (the address sanitizer watches the memory).
TEST_F(EngineBridgeTest, CallbackKeptByTheServerOutlivesTheClient) {
    m_script->keepCallback = true;
    m_script->onSend.push_back({[](CEngineCallback& target, int32_t id) {
        target.OnOutput(id, "_res", "_res", 1, 5, reinterpret_cast<const uint8_t*>("late"));
    }});
    // A sink on the heap can be destroyed in the middle of the test; the fixture's own would still
    // exist and hide a late access.
    auto sink = std::make_unique<NotingSink>();
    ASSERT_EQ(ConnectEngineServer(kBridgeTestClass, sink.get(), m_client, 0, nullptr), ENGINE_OK);
    ASSERT_TRUE(m_client->OpenSession(nullptr, nullptr, 2, 1, 4, 0, nullptr));
    char command[] = "1;";
    CEngineMemoryStream stream(command, 3);
    ASSERT_TRUE(m_client->Send(0, CEngineTaggedData("_lan", DATA_TEXT, &stream), 0, nullptr));
    // The client goes before the sink, because it still reaches the sink as it ends. The scripted
    // output is still queued at this point.
    m_client.reset();
    sink.reset();
    CScriptedEngineServer::DeliverQueued();
    CEngineCallback* kept = CScriptedEngineServer::KeptCallback();
    ASSERT_NE(kept, nullptr);
    // With client and sink gone, the callback still answers success and drops the call.
    EXPECT_EQ(kept->OnText(0, "after"), ENGINE_OK);
    EXPECT_EQ(kept->OnCallDone(0), ENGINE_OK);
}

} // namespace
