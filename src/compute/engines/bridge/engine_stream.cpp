/*
 * Moves bytes through a borrowed buffer by three pointers, with base <= position <= end. Reads go
 * from the position to the end; writes go in at the position and push the end forward only when
 * they pass it, so a short write after a rewind keeps the later bytes. The memory stream adds the
 * capacity as the limit for writing.
 */
#include "compute/engines/bridge/engine_stream.h"

#include <algorithm>
#include <cstring>

int32_t CEngineStream::Read(void* destination, uint32_t maximum, uint32_t& count) {
    // Reading at the end is no error: the count is 0 and the status ok.
    count = std::min(maximum, static_cast<uint32_t>(m_end - m_position));
    if (count > 0)
        std::memcpy(destination, m_position, count);
    m_position += count;
    return SetStatus(STATUS_OK);
}

int32_t CEngineStream::CopyFrom(CEngineStream& source) {
    SetStatus(STATUS_OK);
    uint8_t chunk[COPY_CHUNK];
    while (!source.AtEnd()) {
        uint32_t got = 0;
        if (const int32_t read = source.Read(chunk, sizeof chunk, got); read != STATUS_OK)
            return read;
        uint32_t written = 0;
        if (const int32_t wrote = Write(chunk, got, written); wrote != STATUS_OK)
            return wrote;
    }
    return STATUS_OK;
}

int32_t CEngineStream::Reserve(uint32_t /*count*/) {
    return SetStatus(STATUS_OK);
}

const char* CEngineStream::StatusText() const {
    return m_status == STATUS_NO_MEMORY ? "out of memory" : m_status == STATUS_OK ? "ok" : "error";
}

int32_t CEngineStream::SeekBack(uint32_t count) {
    if (count > static_cast<uint32_t>(m_position - m_base))
        return SetStatus(STATUS_ERROR);
    m_position -= count;
    return SetStatus(STATUS_OK);
}

int32_t CEngineStream::Rewind() {
    m_position = m_base;
    return SetStatus(STATUS_OK);
}

int32_t CEngineStream::Clear() {
    m_position = m_end = m_base;
    return SetStatus(STATUS_OK);
}

int32_t CEngineMemoryStream::Write(const void* source, uint32_t count, uint32_t& written) {
    written = 0;
    // All or nothing: with a capacity of 100 and the position at 90, 20 bytes exceed the 10 left
    // and none is copied. Subtracting, rather than adding the count to the position, keeps a huge
    // count from wrapping round.
    if (count > m_capacity - static_cast<uint32_t>(m_position - m_base))
        return SetStatus(STATUS_NO_MEMORY);
    if (count > 0)
        std::memcpy(m_position, source, count);
    m_position += count;
    m_end = std::max(m_end, m_position);
    written = count;
    return SetStatus(STATUS_OK);
}

int32_t CEngineMemoryStream::CopyFrom(CEngineStream& source) {
    SetStatus(STATUS_OK);
    uint32_t got = 0;
    source.Read(m_position, m_capacity - static_cast<uint32_t>(m_position - m_base), got);
    m_position += got;
    m_end = std::max(m_end, m_position);
    // The bytes that fit stay copied even when the source has more.
    return source.AtEnd() ? STATUS_OK : SetStatus(STATUS_NO_MEMORY);
}

int32_t CEngineMemoryStream::Reserve(uint32_t count) {
    return SetStatus(count > m_capacity ? STATUS_NO_MEMORY : STATUS_OK);
}

int32_t CEngineMemoryStream::Init(uint8_t* buffer, uint32_t length) {
    m_base = m_position = buffer;
    m_capacity = length;
    m_end = buffer + length;
    return SetStatus(STATUS_OK);
}
