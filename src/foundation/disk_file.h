#pragma once

#include "foundation/path_name.h"
#include "foundation/time_value.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CByteBuffer;
class CCharString;
struct UrlFileHook;

// The system's file object: one read/write buffer over a file descriptor, byte-exact line reading, CR LF text
// output, positional reads and writes, truncation and the last-write time. A URL opens as the local copy that the
// URL hook it is given fetches. Operations answer a status code and leave the object usable after any failure.
class CDiskFile {
public:
    // Open flags; 8 is accepted with them and changes nothing.
    enum : int { OPEN_READ = 1, OPEN_WRITE = 2, OPEN_CREATE = 4 };
    // Status codes.
    enum : int {
        FILE_OK = 0,
        FILE_NOT_OPEN = 1,     // reads of a closed file, or a failed positional read
        FILE_WRITE_FAILED = 2, // or the file is not open for writing
        FILE_SHORT_WRITE = 3,
        FILE_SEEK_FAILED = 4, // or a seek of a closed file
        FILE_AT_END = 7       // nothing could be read
    };

    // Opens the file: for reading, or for reading and writing with OPEN_WRITE; OPEN_CREATE creates it anew
    // (emptying an existing one). Only regular files open. The buffer holds at least 4096 bytes. A URL opens only
    // with a hook.
    CDiskFile(const CPathName& path, int flags, int bufferSize, const UrlFileHook* urlHook = nullptr);
    ~CDiskFile() { Close(); }
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    bool IsOpen() const;
    bool IsWritable() const;
    // Writes what the buffer holds, closes the file and releases a fetched URL copy; the status of that last write.
    int Close();

    int Read(void* destination, int count, int& countRead);
    int ReadString(CCharString& text, int count, int& countRead);
    // The next line with its end (LF, CR or CR LF, also when CR and LF lie in different buffer fills).
    int ReadLine(CCharString& text);
    // ReadLine, then at most size - 1 bytes of the line into the characters, terminated.
    int ReadLineToBuffer(char* characters, int size);
    // Reads at an offset past the buffer; not for mixing with buffered access to the same bytes.
    int ReadAt(int64_t offset, void* destination, int count, int& countRead);
    bool IsAtEnd() const;

    int Write(const CCharString& text);
    int WriteString(const CCharString& text, int& countWritten);
    int WriteLeft(const CCharString& text, int count, int& countWritten);
    // `count` bytes of the buffer from `start`, cut to what it holds; the buffer is read-locked meanwhile.
    int WriteBufferRange(const CByteBuffer& buffer, int start, int count, int& countWritten);
    // Writes the text with every line end (CR LF, CR or LF) made CR LF.
    int WriteLines(const CCharString& text);
    // Writes at an offset past the buffer.
    int WriteAt(int64_t offset, const void* data, int count, int& countWritten);
    // Writes the bytes written into the buffer; the buffer then starts empty at the logical position.
    int Flush();

    int Seek(int64_t offset);
    // The logical position; -1 when not open.
    int64_t Tell() const;
    int64_t GetSize() const { return m_size; }
    bool Truncate(int64_t length);
    // The last-write time; -1 when not open.
    CTimeValue GetTime() const;

private:
    bool FillBuffer();
    int WriteBytes(const char* bytes, size_t count);

    int m_handle = -1;
    int m_flags = 0;
    int64_t m_size = 0;
    CPathName m_path;
    int64_t m_bufferPosition = 0;
    std::unique_ptr<char[]> m_buffer;
    bool m_dirty = false;
    int m_bufferSize = 0;
    int m_positionInBuffer = 0;
    int m_fill = 0;
    // The hook that fetched the open URL; null for a local file.
    const UrlFileHook* m_urlHook = nullptr;
};
