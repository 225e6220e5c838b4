#pragma once

#include "compute/engines/bridge/engine_callback.h"
#include "compute/engines/bridge/engine_server.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An engine server driven by a script, for the engine bridge's own contract: it records every call, answers with the
// results set in its script, keeps the callback it is given (with a reference of its own) and delivers the events
// queued in its script only while its caller waits for events, as a real server's events arrive through the queue.
class CScriptedEngineServer : public IEngineServer {
public:
    struct Script {
        // Results of the server's calls by name ("OpenSession", "Send", "Interrupt", "CloseSession", ...); ENGINE_OK
        // for a name not listed.
        std::vector<std::pair<std::string, EngineResult>> results;
        // The events of the session's opening, and of each call sent in turn, given the call's id (a call beyond the
        // script ends at once).
        using Event = std::function<void(CEngineCallback& callback, int32_t callId)>;
        std::vector<Event> onOpen;
        std::deque<std::vector<Event>> onSend;
        // Events that an interrupt brings, given the id -1.
        std::vector<Event> onInterrupt;
        // The server's reference to the callback outlives the session.
        bool keepCallback = false;
    };
    struct Call {
        std::string name;
        int32_t session = 0;
        int32_t number = 0;
        // Send: the record's tag, kind code and bytes; texts: the wide text as bytes.
        std::string tag;
        int32_t kindCode = 0;
        std::string data;
        std::u16string text;
    };

    // The caller waits for the events through `waiter` when given, else by sleeping.
    CScriptedEngineServer(std::shared_ptr<Script> script, std::shared_ptr<std::vector<Call>> calls,
                          IEngineEventWaiter* waiter = nullptr);
    ~CScriptedEngineServer() override;

    // Delivers the queued events; what the test's event waiter runs.
    static void DeliverQueued();
    // The callback the last server kept, for calls after its session (null when none was kept).
    static CEngineCallback* KeptCallback();
    static void ReleaseKeptCallback();

    IEngineEventWaiter* EventWaiter() override { return m_waiter; }
    EngineResult SetOption(int32_t option) override;
    EngineResult OpenSession(CEngineCallback* callback, const char16_t* clientName, const char16_t* sessionName,
                             int32_t a, int32_t b, int32_t c, int32_t count, const int32_t* list, int32_t& sessionId,
                             int32_t& sessionValue) override;
    EngineResult ReleaseSessionValue(int32_t sessionValue) override;
    EngineResult ReplyValue(int32_t session, int32_t flag, int32_t value) override;
    EngineResult Send(int32_t session, int32_t callId, EngineMessageRecord record, int32_t number,
                      const char16_t* text) override;
    EngineResult SetSessionValue(int32_t session, int32_t number) override;
    EngineResult SendWithId(int32_t session, int32_t number, EngineMessageRecord record) override;
    EngineResult ReplyCode(int32_t session, int32_t code, const char16_t* text, int32_t number,
                           const char16_t* second) override;
    EngineResult ReplyRecord(int32_t session, int32_t flag, EngineMessageRecord record) override;
    EngineResult ReplyText(int32_t session, int32_t flag, const char16_t* text) override;
    EngineResult ReplyTree(int32_t session, int32_t number, EngineMessageRecord record) override;
    EngineResult SetSessionOptionA(int32_t session, int32_t number) override;
    EngineResult SetSessionOptionB(int32_t session, int32_t number) override;
    EngineResult ReplyChoice(int32_t session, int32_t number, const char* value) override;
    EngineResult SignalSession(int32_t session) override;
    EngineResult Interrupt(int32_t session) override;
    EngineResult CloseSession(int32_t session) override;

private:
    EngineResult Record(Call call);
    EngineResult RecordData(std::string name, int32_t session, int32_t number, const EngineMessageRecord& record);
    void Queue(const std::vector<Script::Event>& events, int32_t callId);

    std::shared_ptr<Script> m_script;
    std::shared_ptr<std::vector<Call>> m_calls;
    IEngineEventWaiter* m_waiter;
    CEngineCallback* m_callback = nullptr;
};

// An event waiter that delivers the scripted servers' queued events.
class CScriptedEventWaiter : public IEngineEventWaiter {
public:
    void Begin() override { ++m_begun; }
    void Wait(int atMost) override;
    void End() override { ++m_ended; }
    int m_begun = 0;
    int m_ended = 0;
};
