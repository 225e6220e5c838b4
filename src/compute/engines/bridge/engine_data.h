#pragma once

#include "compute/engines/bridge/engine_stream.h"

#include <cstdint>

// The kinds of data inside the program, and their codes on the way to and from a server.
enum EngineDataKind : int32_t { DATA_TEXT = 0, DATA_TREE = 1, DATA_OTHER = 2 };

inline int32_t KindCode(int32_t kind) {
    return kind + 1;
}
inline int32_t KindFromCode(int32_t code) {
    return code == 1 ? DATA_TEXT : code == 2 ? DATA_TREE : DATA_OTHER;
}

// One record as it crosses to a server: the category tag ("_lan" command text, "_tre", or the server's own), the kind
// code, and the data bytes. The four fields of the wire record, in their order; a pointer is as wide as the machine's.
struct EngineMessageRecord {
    const char* tag;
    int32_t kindCode;
    int32_t length;
    const uint8_t* data;
};

// A text with the kind of what it names.
class CEngineDataRef {
public:
    CEngineDataRef(const char* text, int32_t kind) : m_text(text), m_kind(kind) {}
    virtual ~CEngineDataRef() = default;
    virtual const char* Text() const { return m_text; }
    virtual int32_t Kind() const { return m_kind; }

private:
    const char* m_text;
    int32_t m_kind;
};

// Tagged data over a stream: the tag is the text of the data reference.
class CEngineTaggedData : public CEngineDataRef {
public:
    CEngineTaggedData(const char* tag, int32_t kind, CEngineStream* stream) : CEngineDataRef(tag, kind), m_stream(stream) {}
    // The stream's bytes when the data is text, else null.
    virtual const uint8_t* TextData() const { return Kind() == DATA_TEXT && m_stream ? m_stream->Data() : nullptr; }
    virtual CEngineStream* Stream() const { return m_stream; }
    EngineMessageRecord ToRecord() const {
        return {Text(), KindCode(Kind()), m_stream ? static_cast<int32_t>(m_stream->Length()) : 0,
                m_stream ? m_stream->Data() : nullptr};
    }

private:
    CEngineStream* m_stream;
};
