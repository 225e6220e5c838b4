#pragma once

#include "compute/engines/bridge/engine_data.h"
#include "compute/engines/bridge/engine_server.h"

#include <atomic>
#include <cstdint>

class CEngineBridgeSink;

// The object a server calls back: each call goes on to the sink. It counts its references, so that a server that
// keeps it past the client's end (or has calls of it queued) never calls freed memory; once the client detaches it,
// calls reach no sink.
class CEngineCallback {
public:
    static constexpr const char* kUnknownId = "{00000000-0000-0000-C000-000000000046}";
    static constexpr const char* kCallbackId = "{6E1C9A52-3B0D-4F7E-9A21-5D8C4B7F0E13}";

    // Made with one reference, its maker's.
    explicit CEngineCallback(CEngineBridgeSink* sink) : m_sink(sink) {}
    CEngineCallback(const CEngineCallback&) = delete;
    CEngineCallback& operator=(const CEngineCallback&) = delete;

    // The object itself for the unknown and the callback interface ids; any other: no interface and null.
    EngineResult QueryInterface(const char* interfaceId, void** object);
    uint32_t AddRef() { return ++m_references; }
    // The last release deletes the object.
    uint32_t Release();
    void Detach() { m_sink = nullptr; }

    EngineResult OnValueRequest();
    EngineResult OnFinished();
    EngineResult OnOutput(int32_t callId, const char* category, const char* tag, int32_t kindCode, int32_t length,
                          const uint8_t* data);
    EngineResult OnCallDone(int32_t callId);
    EngineResult OnSessionNumber(int32_t number);
    EngineResult OnRecordRequest(int32_t number, int32_t flag, const char* tag, int32_t kindCode, int32_t length,
                                 const uint8_t* data);
    EngineResult OnTreeRequest(int32_t number, int64_t ignoredA, int64_t ignoredB, int32_t length,
                               const uint8_t* data);
    EngineResult OnNumberA(int32_t number);
    EngineResult OnNumberB(int32_t number);
    EngineResult OnNumberC(int32_t number);
    EngineResult OnFlag(int32_t flag);
    EngineResult OnDataRef(int32_t number, const char* text, int32_t kindCode);
    struct Choice {
        const char* text;
        int32_t kindCode;
    };
    EngineResult OnChoiceRequest(int32_t number, int32_t count, const Choice* choices);
    EngineResult OnStatus(int32_t a, int32_t b, int32_t c);
    EngineResult OnPair(int32_t a, int32_t b);
    EngineResult OnText(int32_t callId, const char* text);
    EngineResult OnCodeRequest(int32_t number);
    EngineResult OnSixValues(const int64_t (&values)[6]);
    EngineResult OnRecords(int32_t count, int32_t number, const EngineMessageRecord* records);
    EngineResult OnFourValues(const int64_t (&values)[4]);
    EngineResult OnFiveValues(const int64_t (&values)[5]);
    EngineResult OnSessionEnd();

private:
    ~CEngineCallback() = default;

    std::atomic<uint32_t> m_references{1};
    CEngineBridgeSink* m_sink;
};
