/*
 * Sorts the server's events for one call at a time into result, error and output texts, with flags
 * that can be polled. Output, plain text and completion are matched against the pending call id,
 * while the status line is taken without that check. ResetCall has to run between calls, because
 * texts append and the done flag stays set until then.
 */
#include "compute/engines/mupad/mupad_event_sink.h"

#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

#include <cstdio>
#include <cstring>

void CMupadEventSink::OnOutput(int32_t callId, const char* tag, const CEngineTaggedData& data) {
    if (data.Kind() != DATA_TEXT || callId != m_pendingCallId || tag == nullptr)
        return;
    const CEngineStream* stream = data.Stream();
    if (stream == nullptr || stream->Data() == nullptr)
        return;
    // The text runs to its NUL, or to the end of the data.
    const char* bytes = reinterpret_cast<const char*>(stream->Data());
    const std::string text(bytes, ::strnlen(bytes, stream->Length()));
    if (std::strcmp(tag, "_res") == 0) {
        m_resultText += text;
    } else if (std::strcmp(tag, "_err") == 0 || std::strcmp(tag, "_ERR") == 0) {
        m_error = true;
        m_errorText += text;
    } else if (std::strcmp(tag, "_wrn") == 0 || std::strcmp(tag, "_prt") == 0) {
        m_output = true;
        m_outputText += text;
    }
}

void CMupadEventSink::OnCallDone(int32_t callId) {
    if (callId != m_pendingCallId)
        return;
    // Moving the id on at completion means that output arriving late for the finished call no
    // longer matches and cannot mix with the next one's.
    ++m_pendingCallId;
    m_done = true;
}

void CMupadEventSink::OnStatus(int32_t a, int32_t b, int32_t /*c*/) {
    CCharString format;
    LoadResString(m_resources, format, IDS_KERNEL_STATUS);
    char text[256];
    std::snprintf(text, sizeof text, format.GetString(), a, b);
    m_statusText = text;
}

void CMupadEventSink::OnText(int32_t callId, const char* text) {
    if (callId == m_pendingCallId && text != nullptr)
        m_plainText = text;
}

void CMupadEventSink::ResetCall() {
    m_done = m_error = m_output = false;
    m_resultText.clear();
    m_errorText.clear();
    m_outputText.clear();
}

std::string CMupadEventSink::TakeError() {
    std::string text = std::move(m_errorText);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    m_errorText.clear();
    m_error = false;
    return text;
}
