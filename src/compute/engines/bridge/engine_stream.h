#pragma once

#include <cstdint>

// A stream over a buffer its caller owns: the stream never allocates or frees it. Every operation ends by storing its
// outcome as the status (0 ok, -1 error, -2 out of memory) and returning it.
class CEngineStream {
public:
    enum : int32_t { STATUS_OK = 0, STATUS_ERROR = -1, STATUS_NO_MEMORY = -2 };
    enum : int { COPY_CHUNK = 512 };

    CEngineStream(uint8_t* buffer, uint32_t capacity)
        : m_base(buffer), m_end(buffer), m_position(buffer), m_capacity(capacity) {}
    CEngineStream(const CEngineStream&) = delete;
    CEngineStream& operator=(const CEngineStream&) = delete;
    virtual ~CEngineStream() = default;

    // Copies up to `maximum` bytes from the position on; `count` the bytes copied.
    virtual int32_t Read(void* destination, uint32_t maximum, uint32_t& count);
    virtual int32_t Write(const void* source, uint32_t count, uint32_t& written) = 0;
    virtual int32_t Flush() { return SetStatus(STATUS_OK); }
    virtual bool AtEnd() const { return m_position == m_end; }
    // Reads the source to its end in chunks and writes them here; the first failing read or write's code, else 0.
    virtual int32_t CopyFrom(CEngineStream& source);
    virtual int32_t Reserve(uint32_t count);
    virtual int32_t SetStatus(int32_t code) { return m_status = code; }
    virtual int32_t GetStatus() const { return m_status; }
    virtual const char* StatusText() const;
    // Moves the position back; past the start: the position stays and the status is -1.
    virtual int32_t SeekBack(uint32_t count);
    virtual int32_t Rewind();
    virtual const uint8_t* Data() const { return m_base; }
    virtual uint32_t Length() const { return static_cast<uint32_t>(m_end - m_base); }
    virtual int32_t Clear();

protected:
    uint8_t* m_base;
    uint8_t* m_end;
    uint8_t* m_position;
    uint32_t m_capacity;
    int32_t m_status = STATUS_OK;
};

// A stream that starts full and readable over `length` bytes, and writes within its capacity only.
class CEngineMemoryStream : public CEngineStream {
public:
    CEngineMemoryStream(uint8_t* buffer, uint32_t length) : CEngineStream(buffer, length) { m_end = buffer + length; }
    // Over bytes that are only read (the stream writes nothing to a buffer it is given as full).
    CEngineMemoryStream(const void* data, uint32_t length)
        : CEngineMemoryStream(const_cast<uint8_t*>(static_cast<const uint8_t*>(data)), length) {}

    // Past the capacity nothing is written and the status is -2.
    int32_t Write(const void* source, uint32_t count, uint32_t& written) override;
    // One read from the source into the room left; -2 when the source then has more.
    int32_t CopyFrom(CEngineStream& source) override;
    int32_t Reserve(uint32_t count) override;
    int32_t Init(uint8_t* buffer, uint32_t length);
};
