#pragma once

#include "compute/engines/bridge/engine_data.h"
#include "compute/engines/bridge/engine_server.h"

#include <cstdint>
#include <memory>
#include <string>

class CEngineBridgeSink;
class CEngineCallback;

// The program's face of one server object with one session. Each operation calls one server method, keeps its
// result and answers whether it did not fail. Deleting the client closes a session still open.
class CEngineBridgeClient {
public:
    CEngineBridgeClient(CEngineBridgeSink* sink, std::unique_ptr<IEngineServer> server, CEngineCallback* callback);
    CEngineBridgeClient(const CEngineBridgeClient&) = delete;
    CEngineBridgeClient& operator=(const CEngineBridgeClient&) = delete;
    virtual ~CEngineBridgeClient();

    int32_t GetSessionId() const { return m_sessionId; }
    // A failure leaves the session id -1.
    bool OpenSession(const char16_t* clientName, const char16_t* sessionName, int32_t a, int32_t b, int32_t c,
                     int32_t count, const int32_t* list);
    bool ReplyValue(int32_t flag, int32_t value);
    // The data's record points into the caller's buffer, which stays valid for the call.
    bool Send(int32_t callId, const CEngineTaggedData& data, int32_t number, const char16_t* text);
    bool SetSessionValue(int32_t number);
    bool SendWithId(int32_t number, const CEngineTaggedData& data);
    bool ReplyCode(int32_t code, const char16_t* text, int32_t number, const char16_t* second);
    // With the flag set the record is the empty "_lan" text.
    bool ReplyRecord(int32_t flag, const CEngineTaggedData* data);
    bool ReplyText(int32_t flag, const char16_t* text);
    // A "_tre" record over the stream; with no stream an empty one.
    bool ReplyTree(int32_t number, CEngineStream* stream);
    bool SetSessionOptionA(int32_t number);
    bool SetSessionOptionB(int32_t number);
    bool ReplyChoice(int32_t number, const char* value);
    bool SignalSession();
    bool Interrupt();
    // The session id is -1 afterwards, also when the server fails.
    bool CloseSession();
    EngineResult GetLastResult() const { return m_lastResult; }
    // How to wait for the server's events (IEngineServer::EventWaiter).
    IEngineEventWaiter* EventWaiter() const { return m_server->EventWaiter(); }

private:
    bool Keep(EngineResult result) {
        m_lastResult = result;
        return result >= 0;
    }

    CEngineBridgeSink* m_sink;
    CEngineCallback* m_callback;
    std::unique_ptr<IEngineServer> m_server;
    int32_t m_sessionId = -1;
    int32_t m_sessionValue = -1;
    EngineResult m_lastResult = ENGINE_OK;
};

// Makes the server of the class through the in-process registry and wraps it in a client attached to the sink. A
// null sink, or a server name other than the local machine's (empty or "."): invalid argument; a class nobody
// registered: class not registered. `client` is set only on success.
EngineResult ConnectEngineServer(const std::string& classId, CEngineBridgeSink* sink,
                                 std::unique_ptr<CEngineBridgeClient>& client, int32_t option,
                                 const char16_t* serverName);
