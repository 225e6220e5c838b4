#pragma once

#include "compute/engines/bridge/engine_bridge_sink.h"

#include <cstdint>
#include <string>

class CResourceModule;

// What the MuPAD server reported for the pending call: tagged output gathered by kind, completion, the status line
// and the plain text. Events of another call id are ignored; the next command goes under the pending call id. The
// status line is formatted by a string of the resource library given.
class CMupadEventSink : public CEngineBridgeSink {
public:
    explicit CMupadEventSink(const CResourceModule* resources) : m_resources(resources) {}

    void OnFinished() override { m_done = true; }
    // "_res" joins the result, "_err" and "_ERR" the error, "_wrn" and "_prt" the output; only text counts.
    void OnOutput(int32_t callId, const char* tag, const CEngineTaggedData& data) override;
    void OnCallDone(int32_t callId) override;
    void OnStatus(int32_t a, int32_t b, int32_t c) override;
    void OnText(int32_t callId, const char* text) override;

    // Retires the pending call: its later events are ignored.
    void AbandonCall() { ++m_pendingCallId; }
    // Clears the call's flags and texts; the status and plain texts stay.
    void ResetCall();
    // The plain text belongs to one call: cleared before each is sent.
    void ClearPlainText() { m_plainText.clear(); }

    int32_t GetPendingCallId() const { return m_pendingCallId; }
    bool IsDone() const { return m_done; }
    bool HasError() const { return m_error; }
    bool HasOutput() const { return m_output; }
    std::string& ResultText() { return m_resultText; }
    const std::string& ErrorText() const { return m_errorText; }
    const std::string& OutputText() const { return m_outputText; }
    const std::string& StatusText() const { return m_statusText; }
    const std::string& PlainText() const { return m_plainText; }
    // The error text taken out, the error state cleared.
    std::string TakeError();

private:
    const CResourceModule* m_resources;
    bool m_done = false;
    bool m_error = false;
    bool m_output = false;
    std::string m_resultText;
    std::string m_errorText;
    std::string m_outputText;
    std::string m_statusText;
    std::string m_plainText;
    int32_t m_pendingCallId = 0;
};
