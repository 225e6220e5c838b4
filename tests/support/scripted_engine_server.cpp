/*
 * Plays the engine side of a session for tests: calls become Call entries in a shared log, and
 * scripted events become calls on the session's callback. Each server call builds an entry and
 * hands it to Record, which logs it and looks up its scripted result. A successful OpenSession
 * takes a reference to the callback, and from then on Send and Interrupt can queue events for it.
 * Nothing reaches the callback until DeliverQueued runs, directly or through
 * CScriptedEventWaiter::Wait. The queue and the kept callback are static, so servers share them.
 */
#include "support/scripted_engine_server.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The callback pointer carries a reference taken in Queue and given back in DeliverQueued, so an
// event can still be delivered after its server is destroyed.
struct Pending {
    CEngineCallback* callback;
    CScriptedEngineServer::Script::Event event;
    int32_t callId;
};

std::deque<Pending>& Queued() {
    static std::deque<Pending> queued;
    return queued;
}

CScriptedEngineServer::Call MadeCall(std::string name, int32_t session, int32_t number) {
    CScriptedEngineServer::Call call;
    call.name = std::move(name);
    call.session = session;
    call.number = number;
    return call;
}

CEngineCallback*& Kept() {
    static CEngineCallback* kept = nullptr;
    return kept;
}

} // namespace

CScriptedEngineServer::CScriptedEngineServer(std::shared_ptr<Script> script, std::shared_ptr<std::vector<Call>> calls,
                                             IEngineEventWaiter* waiter)
    : m_script(std::move(script)), m_calls(std::move(calls)), m_waiter(waiter) {}

CScriptedEngineServer::~CScriptedEngineServer() {
    if (m_callback == nullptr)
        return;
    if (m_script->keepCallback) {
        // Only one callback is kept at a time, so an earlier server's is released before this one
        // replaces it.
        ReleaseKeptCallback();
        // The server's own reference passes to Kept() here, which is why this branch neither adds
        // nor releases one.
        Kept() = m_callback;
    } else {
        m_callback->Release();
    }
}

void CScriptedEngineServer::DeliverQueued() {
    while (!Queued().empty()) {
        Pending pending = std::move(Queued().front());
        // The entry leaves the queue before its event runs, so a nested delivery can't run it
        // twice. Events queued meanwhile are delivered by this same loop.
        Queued().pop_front();
        pending.event(*pending.callback, pending.callId);
        pending.callback->Release();
    }
}

CEngineCallback* CScriptedEngineServer::KeptCallback() {
    return Kept();
}

void CScriptedEngineServer::ReleaseKeptCallback() {
    if (Kept())
        Kept()->Release();
    Kept() = nullptr;
}

void CScriptedEventWaiter::Wait(int atMost) {
    // With events queued, the wait delivers them and ends at once; atMost counts only when the
    // queue is empty.
    if (!Queued().empty()) {
        CScriptedEngineServer::DeliverQueued();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(atMost));
}

void CScriptedEngineServer::Queue(const std::vector<Script::Event>& events, int32_t callId) {
    for (const Script::Event& event : events) {
        m_callback->AddRef();
        Queued().push_back({m_callback, event, callId});
    }
}

EngineResult CScriptedEngineServer::Record(Call call) {
    EngineResult result = ENGINE_OK;
    // The loop doesn't stop at a match, so the last entry for a name wins: "Send" listed with -1
    // and then with 0 gives 0.
    for (const auto& [name, value] : m_script->results)
        if (name == call.name)
            result = value;
    m_calls->push_back(std::move(call));
    return result;
}

EngineResult CScriptedEngineServer::RecordData(std::string name, int32_t session, int32_t number,
                                               const EngineMessageRecord& record) {
    Call call = MadeCall(std::move(name), session, number);
    call.tag = record.tag ? record.tag : "";
    call.kindCode = record.kindCode;
    // The copy goes by length, not by a terminator, so zero bytes inside the data are kept. Null
    // data leaves the field empty.
    if (record.data)
        call.data.assign(reinterpret_cast<const char*>(record.data), static_cast<size_t>(record.length));
    return Record(std::move(call));
}

EngineResult CScriptedEngineServer::SetOption(int32_t option) {
    return Record(MadeCall("SetOption", 0, option));
}

EngineResult CScriptedEngineServer::OpenSession(CEngineCallback* callback, const char16_t* clientName,
                                                const char16_t* sessionName, int32_t a, int32_t b, int32_t c,
                                                int32_t count, const int32_t* list, int32_t& sessionId,
                                                int32_t& sessionValue) {
    Call call = MadeCall("OpenSession", 0, count);
    call.text = std::u16string(clientName) + u"|" + sessionName;
    // With a = 1, b = 2, c = 3 and the list {4, 5}, data becomes "1,2,3;4;5" and number is 2.
    call.data = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
    for (int32_t i = 0; i < count; ++i)
        call.data += ";" + std::to_string(list[i]);
    const EngineResult result = Record(std::move(call));
    // A refused opening is logged, but takes no reference, leaves both output ids untouched and
    // queues nothing.
    if (result < 0)
        return result;
    callback->AddRef();
    m_callback = callback;
    sessionId = 7;
    sessionValue = 70;
    Queue(m_script->onOpen, 0);
    return result;
}

EngineResult CScriptedEngineServer::ReleaseSessionValue(int32_t sessionValue) {
    return Record(MadeCall("ReleaseSessionValue", 0, sessionValue));
}

EngineResult CScriptedEngineServer::ReplyValue(int32_t session, int32_t flag, int32_t value) {
    // Both arguments are packed into one number: flag 1 and value 5 are logged as 1005.
    return Record(MadeCall("ReplyValue", session, flag * 1000 + value));
}

EngineResult CScriptedEngineServer::Send(int32_t session, int32_t callId, EngineMessageRecord record, int32_t number,
                                         const char16_t* text) {
    const EngineResult result = RecordData("Send", session, callId, record);
    // RecordData has just appended this call's entry, so back() is that entry, even when the
    // result is a failure.
    m_calls->back().text = text;
    static_cast<void>(number);
    if (result < 0)
        return result;
    // A failed send has returned by now, so it uses up no scripted entry. An entry holding an
    // empty list still counts as scripted: its call gets no events, not even OnCallDone.
    if (m_script->onSend.empty()) {
        // An unscripted call ends at once.
        Queue({[](CEngineCallback& target, int32_t id) { target.OnCallDone(id); }}, callId);
    } else {
        Queue(m_script->onSend.front(), callId);
        m_script->onSend.pop_front();
    }
    return result;
}

EngineResult CScriptedEngineServer::SetSessionValue(int32_t session, int32_t number) {
    return Record(MadeCall("SetSessionValue", session, number));
}

EngineResult CScriptedEngineServer::SendWithId(int32_t session, int32_t number, EngineMessageRecord record) {
    return RecordData("SendWithId", session, number, record);
}

EngineResult CScriptedEngineServer::ReplyCode(int32_t session, int32_t code, const char16_t* text, int32_t number,
                                              const char16_t* second) {
    Call call = MadeCall("ReplyCode", session, code);
    call.text = std::u16string(text) + u"|" + second;
    call.data = std::to_string(number);
    return Record(std::move(call));
}

EngineResult CScriptedEngineServer::ReplyRecord(int32_t session, int32_t flag, EngineMessageRecord record) {
    return RecordData("ReplyRecord", session, flag, record);
}

EngineResult CScriptedEngineServer::ReplyText(int32_t session, int32_t flag, const char16_t* text) {
    Call call = MadeCall("ReplyText", session, flag);
    call.text = text;
    return Record(std::move(call));
}

EngineResult CScriptedEngineServer::ReplyTree(int32_t session, int32_t number, EngineMessageRecord record) {
    return RecordData("ReplyTree", session, number, record);
}

EngineResult CScriptedEngineServer::SetSessionOptionA(int32_t session, int32_t number) {
    return Record(MadeCall("SetSessionOptionA", session, number));
}

EngineResult CScriptedEngineServer::SetSessionOptionB(int32_t session, int32_t number) {
    return Record(MadeCall("SetSessionOptionB", session, number));
}

EngineResult CScriptedEngineServer::ReplyChoice(int32_t session, int32_t number, const char* value) {
    Call call = MadeCall("ReplyChoice", session, number);
    call.data = value ? value : "";
    return Record(std::move(call));
}

EngineResult CScriptedEngineServer::SignalSession(int32_t session) {
    return Record(MadeCall("SignalSession", session, 0));
}

EngineResult CScriptedEngineServer::Interrupt(int32_t session) {
    const EngineResult result = Record(MadeCall("Interrupt", session, 0));
    // Before a successful OpenSession there is no callback to queue for, so the interrupt is only
    // logged.
    if (result >= 0 && m_callback)
        Queue(m_script->onInterrupt, -1);
    return result;
}

EngineResult CScriptedEngineServer::CloseSession(int32_t session) {
    return Record(MadeCall("CloseSession", session, 0));
}
