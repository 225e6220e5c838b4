/*
 * Carries the calls of one session to an engine server. ConnectEngineServer finds the server's
 * factory by class id, sets the option and makes the client, which attaches itself to the sink.
 * OpenSession then obtains the session id that the later calls pass along, and -1 marks that no
 * session is open. Results of the session calls go through Keep, whose answer the caller gets as a
 * bool.
 */
#include "compute/engines/bridge/engine_bridge_client.h"

#include "compute/engines/bridge/engine_bridge_sink.h"
#include "compute/engines/bridge/engine_callback.h"

#include <new>

namespace {

const char16_t kEmptyText[] = u"";
const uint8_t kEmptyCommand[] = {0};

// Replaces a null text by an empty one, so that callers may leave texts out and a string can be
// built from the result.
const char16_t* Text(const char16_t* text) {
    return text ? text : kEmptyText;
}

} // namespace

// Takes over the caller's reference to the callback, which the destructor releases. The sink is
// only borrowed and must outlive the client, as the destructor still calls it.
CEngineBridgeClient::CEngineBridgeClient(CEngineBridgeSink* sink, std::unique_ptr<IEngineServer> server,
                                         CEngineCallback* callback)
    : m_sink(sink), m_callback(callback), m_server(std::move(server)) {
    m_sink->AttachClient(this);
}

CEngineBridgeClient::~CEngineBridgeClient() {
    // The order matters: closing the session and releasing its value need the server, so it is
    // destroyed after both. Detach comes before Release, which may destroy the callback.
    if (m_sessionId != -1)
        CloseSession();
    m_sink->AttachClient(nullptr);
    m_server->ReleaseSessionValue(m_sessionValue);
    m_server.reset();
    // Calls of the callback still queued reach no sink; the object itself lives while anyone holds it.
    m_callback->Detach();
    m_callback->Release();
}

bool CEngineBridgeClient::OpenSession(const char16_t* clientName, const char16_t* sessionName, int32_t a, int32_t b,
                                      int32_t c, int32_t count, const int32_t* list) {
    void* callback = nullptr;
    // A successful query takes a reference, which the Release below gives back whether or not the
    // session opens.
    if (!Keep(m_callback->QueryInterface(CEngineCallback::kCallbackId, &callback)))
        return false;
    const bool opened = Keep(m_server->OpenSession(m_callback, Text(clientName), Text(sessionName), a, b, c, count,
                                                   count > 0 ? list : nullptr, m_sessionId, m_sessionValue));
    m_callback->Release();
    // Drops whatever id a failed open left behind, so that the destructor does not close a session
    // that was not opened.
    if (!opened)
        m_sessionId = -1;
    return opened;
}

bool CEngineBridgeClient::ReplyValue(int32_t flag, int32_t value) {
    // The value counts only with a flag other than 0: flag 0 and value 7 send 0. ReplyText works
    // the other way round and sends its text only with flag 0.
    return Keep(m_server->ReplyValue(m_sessionId, flag, flag ? value : 0));
}

bool CEngineBridgeClient::Send(int32_t callId, const CEngineTaggedData& data, int32_t number, const char16_t* text) {
    return Keep(m_server->Send(m_sessionId, callId, data.ToRecord(), number, Text(text)));
}

bool CEngineBridgeClient::SetSessionValue(int32_t number) {
    return Keep(m_server->SetSessionValue(m_sessionId, number));
}

bool CEngineBridgeClient::SendWithId(int32_t number, const CEngineTaggedData& data) {
    return Keep(m_server->SendWithId(m_sessionId, number, data.ToRecord()));
}

bool CEngineBridgeClient::ReplyCode(int32_t code, const char16_t* text, int32_t number, const char16_t* second) {
    return Keep(m_server->ReplyCode(m_sessionId, code, Text(text), number, Text(second)));
}

bool CEngineBridgeClient::ReplyRecord(int32_t flag, const CEngineTaggedData* data) {
    // Sent when the flag is not 0 or there is no data: a text record of one zero byte, so the
    // server still gets a valid data pointer.
    EngineMessageRecord record{"_lan", KindCode(DATA_TEXT), 1, kEmptyCommand};
    if (!flag && data)
        record = data->ToRecord();
    return Keep(m_server->ReplyRecord(m_sessionId, flag, record));
}

bool CEngineBridgeClient::ReplyText(int32_t flag, const char16_t* text) {
    return Keep(m_server->ReplyText(m_sessionId, flag, flag ? kEmptyText : Text(text)));
}

bool CEngineBridgeClient::ReplyTree(int32_t number, CEngineStream* stream) {
    // Without a stream the record has length 0 and a null pointer. The stream remains the
    // caller's, as nothing here releases it.
    const EngineMessageRecord record{"_tre", KindCode(DATA_TREE), stream ? static_cast<int32_t>(stream->Length()) : 0,
                                     stream ? stream->Data() : nullptr};
    return Keep(m_server->ReplyTree(m_sessionId, number, record));
}

bool CEngineBridgeClient::SetSessionOptionA(int32_t number) {
    return Keep(m_server->SetSessionOptionA(m_sessionId, number));
}

bool CEngineBridgeClient::SetSessionOptionB(int32_t number) {
    return Keep(m_server->SetSessionOptionB(m_sessionId, number));
}

bool CEngineBridgeClient::ReplyChoice(int32_t number, const char* value) {
    // Unlike the UTF-16 texts, the value is passed as it is, so a null reaches the server as null.
    return Keep(m_server->ReplyChoice(m_sessionId, number, value));
}

bool CEngineBridgeClient::SignalSession() {
    return Keep(m_server->SignalSession(m_sessionId));
}

bool CEngineBridgeClient::Interrupt() {
    return Keep(m_server->Interrupt(m_sessionId));
}

bool CEngineBridgeClient::CloseSession() {
    const int32_t session = m_sessionId;
    // Cleared before the server is called, so a close that fails is not tried again by the
    // destructor.
    m_sessionId = -1;
    return Keep(m_server->CloseSession(session));
}

EngineResult ConnectEngineServer(const std::string& classId, CEngineBridgeSink* sink,
                                 std::unique_ptr<CEngineBridgeClient>& client, int32_t option,
                                 const char16_t* serverName) {
    // The client's constructor calls the sink without a test, so a null one has to be refused
    // here.
    if (sink == nullptr)
        return ENGINE_E_INVALIDARG;
    const EngineServerFactory factory = FindEngineServer(classId);
    if (!factory)
        return ENGINE_E_CLASSNOTREG;
    // Servers run on this machine only.
    const std::u16string name = Text(serverName);
    // A null name, an empty one and "." all mean this machine; other names are refused before a
    // server is made.
    if (!name.empty() && name != u".")
        return ENGINE_E_INVALIDARG;
    std::unique_ptr<IEngineServer> server = factory();
    if (!server)
        return ENGINE_E_FAIL;
    // Option 0 is not passed on. Only a negative result stops the connection; the server is then
    // destroyed on return.
    if (option != 0)
        if (const EngineResult result = server->SetOption(option); result < 0)
            return result;
    auto* callback = new (std::nothrow) CEngineCallback(sink);
    if (callback == nullptr)
        return ENGINE_E_OUTOFMEMORY;
    // Assigned last, so the failures above leave the caller's `client` as it was.
    client = std::make_unique<CEngineBridgeClient>(sink, std::move(server), callback);
    return ENGINE_OK;
}
