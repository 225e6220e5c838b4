#pragma once

#include "compute/engines/bridge/engine_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CEngineCallback;

// Outcomes of server calls, negative for a failure, in the numbering the engine's messages show.
using EngineResult = int32_t;
constexpr EngineResult ENGINE_OK = 0;
constexpr EngineResult ENGINE_E_FAIL = static_cast<EngineResult>(0x80004005);
constexpr EngineResult ENGINE_E_INVALIDARG = static_cast<EngineResult>(0x80070057);
constexpr EngineResult ENGINE_E_OUTOFMEMORY = static_cast<EngineResult>(0x8007000E);
constexpr EngineResult ENGINE_E_NOINTERFACE = static_cast<EngineResult>(0x80004002);
constexpr EngineResult ENGINE_E_CLASSNOTREG = static_cast<EngineResult>(0x80040154);

// How a caller waits for its server's events, which arrive through the calling thread's event queue: Wait handles
// the queued events, or sleeps up to `atMost` milliseconds for one. Between Begin and End what would end the caller
// (a request to quit) is held back and acted on at End.
class IEngineEventWaiter {
public:
    virtual ~IEngineEventWaiter() = default;
    virtual void Begin() = 0;
    virtual void Wait(int atMost) = 0;
    virtual void End() = 0;
};

// An engine server: one object per connection with one session. Its calls on the callback object arrive on the
// thread that opened the session, through that thread's event queue, while the caller waits (EventWaiter).
class IEngineServer {
public:
    virtual ~IEngineServer() = default;
    // How the caller waits for the server's events; null when it only sleeps between its polls.
    virtual IEngineEventWaiter* EventWaiter() { return nullptr; }
    virtual EngineResult SetOption(int32_t option) = 0;
    // The server keeps the callback (AddRef) until the session closes or the server is deleted.
    virtual EngineResult OpenSession(CEngineCallback* callback, const char16_t* clientName,
                                     const char16_t* sessionName, int32_t a, int32_t b, int32_t c, int32_t count,
                                     const int32_t* list, int32_t& sessionId, int32_t& sessionValue) = 0;
    virtual EngineResult ReleaseSessionValue(int32_t sessionValue) = 0;
    virtual EngineResult ReplyValue(int32_t session, int32_t flag, int32_t value) = 0;
    virtual EngineResult Send(int32_t session, int32_t callId, EngineMessageRecord record, int32_t number,
                              const char16_t* text) = 0;
    virtual EngineResult SetSessionValue(int32_t session, int32_t number) = 0;
    virtual EngineResult SendWithId(int32_t session, int32_t number, EngineMessageRecord record) = 0;
    virtual EngineResult ReplyCode(int32_t session, int32_t code, const char16_t* text, int32_t number,
                                   const char16_t* second) = 0;
    virtual EngineResult ReplyRecord(int32_t session, int32_t flag, EngineMessageRecord record) = 0;
    virtual EngineResult ReplyText(int32_t session, int32_t flag, const char16_t* text) = 0;
    virtual EngineResult ReplyTree(int32_t session, int32_t number, EngineMessageRecord record) = 0;
    virtual EngineResult SetSessionOptionA(int32_t session, int32_t number) = 0;
    virtual EngineResult SetSessionOptionB(int32_t session, int32_t number) = 0;
    virtual EngineResult ReplyChoice(int32_t session, int32_t number, const char* value) = 0;
    virtual EngineResult SignalSession(int32_t session) = 0;
    virtual EngineResult Interrupt(int32_t session) = 0;
    virtual EngineResult CloseSession(int32_t session) = 0;
};

// The in-process registry of classes, keyed by class id text. A server class has a factory that makes its object (or
// null when it cannot); a class the program serves itself, such as a viewer, is registered without one.
using EngineServerFactory = std::function<std::unique_ptr<IEngineServer>()>;
void RegisterEngineClass(const std::string& classId, EngineServerFactory factory = {});
void UnregisterEngineClass(const std::string& classId);
bool IsEngineClassRegistered(const std::string& classId);
// The factory of the class; empty when the class is not registered or has no server.
EngineServerFactory FindEngineServer(const std::string& classId);
