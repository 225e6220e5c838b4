/*
 * Unpacks what a server passes as plain numbers, strings and byte pointers into the program's own
 * types and hands it to the sink within the same call. Wire kind codes become data kinds, and byte
 * ranges become streams that are local to the method and lie over the server's memory, so they do
 * not outlive the call. Sink methods return nothing: the server gets ok whether a sink handled the
 * call or the callback was detached. Where arguments are checked, that comes before the look at
 * the sink, so bad ones fail even after a detach.
 */
#include "compute/engines/bridge/engine_callback.h"

#include "compute/engines/bridge/engine_bridge_sink.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

EngineResult CEngineCallback::QueryInterface(const char* interfaceId, void** object) {
    if (object == nullptr)
        return ENGINE_E_INVALIDARG;
    if (interfaceId != nullptr &&
        (std::strcmp(interfaceId, kUnknownId) == 0 || std::strcmp(interfaceId, kCallbackId) == 0)) {
        // The caller gets a reference of its own, which it must give back with Release.
        AddRef();
        *object = this;
        return ENGINE_OK;
    }
    *object = nullptr;
    return ENGINE_E_NOINTERFACE;
}

uint32_t CEngineCallback::Release() {
    // The count is taken once, from the atomic decrement itself: reading the member again could
    // see another thread's change, or touch freed memory after the delete.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

EngineResult CEngineCallback::OnValueRequest() {
    if (m_sink)
        m_sink->OnValueRequest();
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnFinished() {
    if (m_sink)
        m_sink->OnFinished();
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnOutput(int32_t callId, const char* category, const char* tag, int32_t kindCode,
                                       int32_t length, const uint8_t* data) {
    if (m_sink) {
        // The data object holds only a pointer to this stream, so the stream is declared first and
        // must live until the sink returns. Kind code 1 arrives as DATA_TEXT, 2 as DATA_TREE, and
        // another, such as 7, as DATA_OTHER.
        CEngineMemoryStream stream(data, static_cast<uint32_t>(length));
        m_sink->OnOutput(callId, category, CEngineTaggedData(tag, KindFromCode(kindCode), &stream));
    }
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnCallDone(int32_t callId) {
    if (m_sink)
        m_sink->OnCallDone(callId);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnSessionNumber(int32_t number) {
    if (m_sink)
        m_sink->OnSessionNumber(number);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnRecordRequest(int32_t number, int32_t flag, const char* tag, int32_t kindCode,
                                              int32_t length, const uint8_t* data) {
    if (m_sink) {
        CEngineMemoryStream stream(data, static_cast<uint32_t>(length));
        m_sink->OnRecordRequest(number, flag != 0, CEngineTaggedData(tag, KindFromCode(kindCode), &stream));
    }
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnTreeRequest(int32_t number, int64_t /*ignoredA*/, int64_t /*ignoredB*/,
                                            int32_t length, const uint8_t* data) {
    if (m_sink) {
        CEngineMemoryStream stream(data, static_cast<uint32_t>(length));
        m_sink->OnTreeRequest(number, stream);
    }
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnNumberA(int32_t number) {
    if (m_sink)
        m_sink->OnNumberA(number);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnNumberB(int32_t number) {
    if (m_sink)
        m_sink->OnNumberB(number);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnNumberC(int32_t number) {
    if (m_sink)
        m_sink->OnNumberC(number);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnFlag(int32_t flag) {
    if (m_sink)
        m_sink->OnFlag(flag != 0);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnDataRef(int32_t number, const char* text, int32_t kindCode) {
    if (m_sink)
        m_sink->OnDataRef(number, CEngineDataRef(text, KindFromCode(kindCode)));
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnChoiceRequest(int32_t number, int32_t count, const Choice* choices) {
    // Checked before the cast to size_t below, where a count of -1 would turn into a huge size.
    if (count <= 0 || choices == nullptr)
        return ENGINE_E_INVALIDARG;
    std::vector<CEngineDataRef> refs;
    try {
        // Reserving takes the vector's memory up front, so a shortage ends here as a result code
        // and not as an exception thrown into the server; the loop then never reallocates.
        refs.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return ENGINE_E_OUTOFMEMORY;
    }
    for (int32_t i = 0; i < count; ++i)
        refs.emplace_back(choices[i].text, KindFromCode(choices[i].kindCode));
    if (m_sink)
        m_sink->OnChoiceRequest(number, count, refs.data());
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnStatus(int32_t a, int32_t b, int32_t c) {
    if (m_sink)
        m_sink->OnStatus(a, b, c);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnPair(int32_t a, int32_t b) {
    if (m_sink)
        m_sink->OnPair(a, b);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnText(int32_t callId, const char* text) {
    if (m_sink)
        m_sink->OnText(callId, text);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnCodeRequest(int32_t number) {
    if (m_sink)
        m_sink->OnCodeRequest(number);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnSixValues(const int64_t (&values)[6]) {
    if (m_sink)
        m_sink->OnSixValues(values);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnRecords(int32_t count, int32_t number, const EngineMessageRecord* records) {
    if (count < 0)
        return ENGINE_E_INVALIDARG;
    if (count == 0) {
        // An empty batch still reaches the sink, but with number 0 in place of the server's.
        if (m_sink)
            m_sink->OnRecords(0, 0, nullptr);
        return ENGINE_OK;
    }
    // Streams are not copied: each has its place from the start.
    std::unique_ptr<std::optional<CEngineMemoryStream>[]> streams(
        new (std::nothrow) std::optional<CEngineMemoryStream>[static_cast<size_t>(count)]);
    std::vector<CEngineTaggedData> data;
    try {
        data.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return ENGINE_E_OUTOFMEMORY;
    }
    if (!streams)
        return ENGINE_E_OUTOFMEMORY;
    for (int32_t i = 0; i < count; ++i) {
        streams[i].emplace(records[i].data, static_cast<uint32_t>(records[i].length));
        // Each record's data points at the stream in its own slot, which stays put because the
        // array is never resized. `data` is declared after `streams`, so it is destroyed first,
        // while the streams still exist.
        data.emplace_back(records[i].tag, KindFromCode(records[i].kindCode), &*streams[i]);
    }
    if (m_sink)
        m_sink->OnRecords(count, number, data.data());
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnFourValues(const int64_t (&values)[4]) {
    if (values[0] < 0)
        return ENGINE_E_INVALIDARG;
    if (m_sink)
        m_sink->OnFourValues(values);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnFiveValues(const int64_t (&values)[5]) {
    // Here the second value decides, not the first as in OnFourValues: {-5, 0, 1, 1, 1} passes and
    // {0, -1, 1, 1, 1} is turned down.
    if (values[1] < 0)
        return ENGINE_E_INVALIDARG;
    if (m_sink)
        m_sink->OnFiveValues(values);
    return ENGINE_OK;
}

EngineResult CEngineCallback::OnSessionEnd() {
    if (m_sink)
        m_sink->OnSessionEnd();
    return ENGINE_OK;
}
