#pragma once

#include "compute/engines/bridge/engine_data.h"

#include <cstdint>

class CEngineBridgeClient;

// What a server reports, as the callback object passes it on. The defaults answer the server's requests through the
// attached client with neutral answers and ignore everything else; a sink overrides what it needs.
class CEngineBridgeSink {
public:
    CEngineBridgeSink() = default;
    CEngineBridgeSink(const CEngineBridgeSink&) = delete;
    CEngineBridgeSink& operator=(const CEngineBridgeSink&) = delete;
    virtual ~CEngineBridgeSink() = default;

    virtual void OnValueRequest();
    virtual void OnFinished() {}
    // Tagged output of a call; the data lives only for the call.
    virtual void OnOutput(int32_t /*callId*/, const char* /*tag*/, const CEngineTaggedData& /*data*/) {}
    virtual void OnCallDone(int32_t /*callId*/) {}
    virtual void OnSessionNumber(int32_t /*number*/) {}
    virtual void OnRecordRequest(int32_t number, bool asText, const CEngineTaggedData& data);
    virtual void OnTreeRequest(int32_t number, CEngineStream& stream);
    virtual void OnNumberA(int32_t /*number*/) {}
    virtual void OnNumberB(int32_t /*number*/) {}
    virtual void OnNumberC(int32_t /*number*/) {}
    virtual void OnFlag(bool /*flag*/) {}
    virtual void OnDataRef(int32_t /*number*/, const CEngineDataRef& /*data*/) {}
    virtual void OnChoiceRequest(int32_t number, int32_t count, const CEngineDataRef* choices);
    virtual void OnStatus(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
    virtual void OnPair(int32_t /*a*/, int32_t /*b*/) {}
    virtual void OnText(int32_t /*callId*/, const char* /*text*/) {}
    virtual void OnCodeRequest(int32_t number);
    virtual void OnSixValues(const int64_t (&/*values*/)[6]) {}
    virtual void OnRecords(int32_t /*count*/, int32_t /*number*/, const CEngineTaggedData* /*records*/) {}
    virtual void OnFourValues(const int64_t (&/*values*/)[4]) {}
    virtual void OnFiveValues(const int64_t (&/*values*/)[5]) {}
    virtual void OnSessionEnd() {}
    // The client whose server reports here; null detaches.
    virtual void AttachClient(CEngineBridgeClient* client) { m_client = client; }

    CEngineBridgeClient* GetClient() const { return m_client; }

private:
    CEngineBridgeClient* m_client = nullptr;
};
