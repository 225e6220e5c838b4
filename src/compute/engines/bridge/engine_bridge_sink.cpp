/*
 * Answers a server's requests from inside the callback itself, by calling back into that server
 * through the attached client; with no client a request goes unanswered.
 */
#include "compute/engines/bridge/engine_bridge_sink.h"

#include "compute/engines/bridge/engine_bridge_client.h"

namespace {

// The code by which a sink declines a server's request for a code.
constexpr int32_t kNoCode = 113;

} // namespace

void CEngineBridgeSink::OnValueRequest() {
    if (m_client)
        m_client->ReplyValue(0, 0);
}

void CEngineBridgeSink::OnRecordRequest(int32_t /*number*/, bool asText, const CEngineTaggedData& /*data*/) {
    if (!m_client)
        return;
    if (asText)
        m_client->ReplyText(1, nullptr);
    else
        m_client->ReplyRecord(1, nullptr);
}

void CEngineBridgeSink::OnTreeRequest(int32_t /*number*/, CEngineStream& /*stream*/) {
    if (m_client)
        m_client->ReplyTree(1, nullptr);
}

void CEngineBridgeSink::OnChoiceRequest(int32_t number, int32_t count, const CEngineDataRef* choices) {
    // An empty list has no first entry to choose, so it gets no reply; otherwise the first entry's
    // text is the answer.
    if (m_client && count != 0)
        m_client->ReplyChoice(number, choices[0].Text());
}

void CEngineBridgeSink::OnCodeRequest(int32_t /*number*/) {
    if (m_client)
        m_client->ReplyCode(kNoCode, nullptr, 0, nullptr);
}
