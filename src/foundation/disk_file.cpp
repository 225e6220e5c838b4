/*
 * Serves buffered reads and writes through one buffer over a descriptor. m_bufferPosition is the
 * file offset of the buffer's first byte, m_fill the number of valid bytes and m_positionInBuffer
 * the cursor; the logical position is the first plus the last. Reads refill through FillBuffer,
 * while writes collect in WriteBytes and reach the file through Flush. ReadAt and WriteAt go past
 * the buffer and leave its cursor alone. The reads and writes take explicit offsets, so the
 * descriptor's own file position plays no part.
 */
#include "foundation/disk_file.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/url_file_hook.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMinimumBufferSize = 4096;

// Reads up to `count` bytes at an offset, through interruptions and short reads; -1 on failure.
int64_t ReadFullyAt(int handle, void* destination, size_t count, int64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(handle, static_cast<char*>(destination) + done, count - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// Writes `count` bytes at an offset; the number written (short when the device refuses more), -1 on failure.
int64_t WriteFullyAt(int handle, const void* data, size_t count, int64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pwrite(handle, static_cast<const char*>(data) + done, count - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes that reached the file before the error are reported as a short count, so
        // WriteStatus answers FILE_SHORT_WRITE; only an error before any byte was written gives -1
        // and FILE_WRITE_FAILED.
        if (n < 0)
            return done > 0 ? static_cast<int64_t>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int WriteStatus(int64_t written, size_t count) {
    if (written < 0)
        return CDiskFile::FILE_WRITE_FAILED;
    return static_cast<size_t>(written) < count ? CDiskFile::FILE_SHORT_WRITE : CDiskFile::FILE_OK;
}

} // namespace

// Members are set only after the file has passed the checks. The early returns leave the defaults,
// with m_handle at -1, so a failed open shows only through IsOpen.
CDiskFile::CDiskFile(const CPathName& path, int flags, int bufferSize, const UrlFileHook* urlHook) {
    const bool url = path.IsUrl();
    CCharString name;
    if (url) {
        if (!UrlHookFetch(urlHook, path, name))
            return;
    } else {
        name = path.GetOsText();
    }
    int mode = (flags & OPEN_WRITE) ? O_RDWR : O_RDONLY;
    if (flags & OPEN_CREATE)
        mode |= O_CREAT | O_TRUNC;
    // Not blocking on a FIFO or a device: only regular files are kept.
    int handle = open(name.GetString(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    struct stat status;
    if (handle >= 0 && (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(handle);
        handle = -1;
    }
    if (handle < 0) {
        // A fetched copy must be released here, because Close returns at once when m_handle is
        // negative.
        if (url)
            UrlHookRelease(urlHook, path);
        return;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    m_urlHook = url ? urlHook : nullptr;
    m_path = path;
    m_size = status.st_size;
    m_flags = flags;
    m_handle = handle;
    m_bufferSize = std::max(kMinimumBufferSize, bufferSize);
    m_buffer = std::make_unique<char[]>(m_bufferSize);
}

// Flags without OPEN_READ or OPEN_WRITE can leave a handle that counts as not open here; Close
// looks at m_handle alone and still closes it.
bool CDiskFile::IsOpen() const {
    return m_handle >= 0 && (m_flags & (OPEN_READ | OPEN_WRITE));
}

bool CDiskFile::IsWritable() const {
    return m_handle >= 0 && (m_flags & OPEN_WRITE);
}

// Puts the members back to their defaults, so a second call, such as the destructor's after an
// explicit Close, does nothing. When Flush fails, its status is kept over that of close, and the
// unwritten bytes are lost with the buffer.
int CDiskFile::Close() {
    if (m_handle < 0)
        return FILE_OK;
    const bool writable = IsWritable();
    int status = writable ? Flush() : FILE_OK;
    if (close(m_handle) != 0 && writable && status == FILE_OK)
        status = FILE_WRITE_FAILED;
    if (m_urlHook)
        UrlHookRelease(m_urlHook, m_path);
    m_handle = -1;
    m_flags = 0;
    m_size = 0;
    m_path.Empty();
    m_buffer.reset();
    m_bufferSize = 0;
    m_urlHook = nullptr;
    m_bufferPosition = 0;
    m_positionInBuffer = 0;
    m_fill = 0;
    m_dirty = false;
    return status;
}

// Moves the buffer to the logical position and reads up to a full buffer there. False stands for
// the end of the file as well as for a failed read or flush, so callers cannot tell these apart.
bool CDiskFile::FillBuffer() {
    // Written bytes reach the file before the buffer is reused; when they cannot, they stay.
    if (m_dirty && Flush() != FILE_OK)
        return false;
    m_bufferPosition += m_positionInBuffer;
    m_positionInBuffer = 0;
    m_fill = 0;
    if (m_bufferPosition < 0)
        return false;
    const int64_t n = ReadFullyAt(m_handle, m_buffer.get(), static_cast<size_t>(m_bufferSize), m_bufferPosition);
    m_fill = n > 0 ? static_cast<int>(n) : 0;
    return m_fill > 0;
}

// Writes the buffer from its first byte through m_fill, not just up to the cursor: with position
// 1000, fill 100 and cursor 10, bytes 1000 to 1099 are written and the buffer restarts at 1010. On
// failure nothing moves and m_dirty stays set, so a later call writes the same bytes at the same
// offset again.
int CDiskFile::Flush() {
    if (!m_buffer)
        return FILE_OK;
    if (m_dirty && m_fill > 0) {
        if (m_bufferPosition < 0)
            return FILE_SEEK_FAILED;
        const int64_t written = WriteFullyAt(m_handle, m_buffer.get(), static_cast<size_t>(m_fill), m_bufferPosition);
        if (const int status = WriteStatus(written, static_cast<size_t>(m_fill)); status != FILE_OK)
            return status;
    }
    m_bufferPosition += m_positionInBuffer;
    m_positionInBuffer = 0;
    m_fill = 0;
    m_dirty = false;
    return FILE_OK;
}

int CDiskFile::Read(void* destination, int count, int& countRead) {
    countRead = 0;
    if (!IsOpen())
        return FILE_NOT_OPEN;
    char* out = static_cast<char*>(destination);
    while (countRead < count) {
        if (m_positionInBuffer >= m_fill && !FillBuffer())
            break;
        const int n = std::min(count - countRead, m_fill - m_positionInBuffer);
        std::memcpy(out + countRead, m_buffer.get() + m_positionInBuffer, n);
        m_positionInBuffer += n;
        countRead += n;
    }
    // A read that meets the end after some bytes still answers FILE_OK with a smaller countRead.
    // FILE_AT_END means zero bytes, which a count of 0 also gives.
    return countRead > 0 ? FILE_OK : FILE_AT_END;
}

int CDiskFile::ReadString(CCharString& text, int count, int& countRead) {
    countRead = 0;
    text.Empty();
    if (count <= 0)
        return IsOpen() ? FILE_AT_END : FILE_NOT_OPEN;
    std::string bytes(static_cast<size_t>(count), '\0');
    const int status = Read(bytes.data(), count, countRead);
    text = CCharString(bytes.data(), countRead);
    return status;
}

int CDiskFile::ReadLine(CCharString& text) {
    text.Empty();
    if (!IsOpen())
        return FILE_NOT_OPEN;
    std::string line;
    while (m_positionInBuffer < m_fill || FillBuffer()) {
        const char* start = m_buffer.get() + m_positionInBuffer;
        const char* stop = m_buffer.get() + m_fill;
        const char* end = std::find_if(start, stop, [](char c) { return c == '\n' || c == '\r'; });
        if (end == stop) {
            line.append(start, stop);
            m_positionInBuffer = m_fill;
            continue;
        }
        // The bytes are copied before any refill, since start, stop and end point into the buffer
        // that FillBuffer overwrites.
        line.append(start, end + 1);
        m_positionInBuffer = static_cast<int>(end + 1 - m_buffer.get());
        // A CR may be the last byte of one fill and its LF the first of the next.
        if (*end == '\r' && (m_positionInBuffer < m_fill || FillBuffer()) && m_buffer[m_positionInBuffer] == '\n') {
            line += '\n';
            ++m_positionInBuffer;
        }
        break;
    }
    if (line.empty())
        return FILE_AT_END;
    text = CCharString(line.data(), static_cast<int>(std::min<size_t>(line.size(), INT32_MAX)));
    return FILE_OK;
}

int CDiskFile::ReadLineToBuffer(char* characters, int size) {
    CCharString line;
    const int status = ReadLine(line);
    if (characters && size > 0) {
        // One byte is kept for the terminator. The rest of a longer line is not given by the next
        // call, because ReadLine has already consumed it.
        const int n = std::min(line.GetLength(), size - 1);
        std::memcpy(characters, line.GetString(), n);
        characters[n] = 0;
    }
    return status;
}

int CDiskFile::ReadAt(int64_t offset, void* destination, int count, int& countRead) {
    countRead = 0;
    if (!IsOpen() || offset < 0 || count < 0)
        return FILE_NOT_OPEN;
    // Reads the file itself, so bytes written but not yet flushed are not seen. At or past the end
    // this answers FILE_OK with countRead 0, not FILE_AT_END.
    const int64_t n = ReadFullyAt(m_handle, destination, static_cast<size_t>(count), offset);
    if (n < 0)
        return FILE_NOT_OPEN;
    countRead = static_cast<int>(n);
    return FILE_OK;
}

bool CDiskFile::IsAtEnd() const {
    return IsOpen() && Tell() == m_size;
}

int CDiskFile::WriteBytes(const char* bytes, size_t count) {
    if (!IsWritable())
        return FILE_WRITE_FAILED;
    if (count == 0)
        return FILE_OK;
    // With a 4096-byte buffer and the cursor at 4000, 200 more bytes make 4200, so the buffer is
    // flushed and the new bytes start at its front. A clean buffer goes through Flush too, which
    // drops the bytes read ahead and moves m_bufferPosition to the logical position.
    if (m_positionInBuffer + count > static_cast<size_t>(m_bufferSize)) {
        if (const int status = Flush(); status != FILE_OK)
            return status;
    }
    // Flush has run by now, as such a count exceeds the buffer at any cursor, so the cursor is 0
    // and m_bufferPosition is the logical position.
    if (count > static_cast<size_t>(m_bufferSize)) {
        // Too large for the buffer: straight to the file at the logical position.
        if (m_bufferPosition < 0)
            return FILE_SEEK_FAILED;
        const int64_t written = WriteFullyAt(m_handle, bytes, count, m_bufferPosition);
        if (const int status = WriteStatus(written, count); status != FILE_OK)
            return status;
        m_bufferPosition += static_cast<int64_t>(count);
        m_size = std::max(m_size, m_bufferPosition);
        return FILE_OK;
    }
    std::memcpy(m_buffer.get() + m_positionInBuffer, bytes, count);
    m_positionInBuffer += static_cast<int>(count);
    // Overwriting in the middle keeps the valid bytes that follow; m_fill grows only when the
    // cursor passes it.
    m_fill = std::max(m_fill, m_positionInBuffer);
    m_size = std::max(m_size, m_bufferPosition + m_fill);
    m_dirty = true;
    return FILE_OK;
}

int CDiskFile::Write(const CCharString& text) {
    return WriteBytes(text.GetString(), static_cast<size_t>(text.GetLength()));
}

int CDiskFile::WriteString(const CCharString& text, int& countWritten) {
    countWritten = 0;
    if (!IsOpen())
        return FILE_WRITE_FAILED;
    const int status = Write(text);
    if (status == FILE_OK)
        countWritten = text.GetLength();
    return status;
}

int CDiskFile::WriteLeft(const CCharString& text, int count, int& countWritten) {
    countWritten = 0;
    if (!IsOpen() || count < 0 || count > text.GetLength())
        return FILE_WRITE_FAILED;
    const int status = WriteBytes(text.GetString(), static_cast<size_t>(count));
    if (status == FILE_OK)
        countWritten = count;
    return status;
}

int CDiskFile::WriteBufferRange(const CByteBuffer& buffer, int start, int count, int& countWritten) {
    countWritten = 0;
    if (!IsOpen())
        return FILE_WRITE_FAILED;
    // A buffer of 10 bytes with start 8 and count 5 leaves 2 available, so 2 are written. A
    // negative start or one past the end gives 0 bytes and FILE_OK.
    const int64_t available = start >= 0 ? static_cast<int64_t>(buffer.GetLength()) - start : 0;
    const int n = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(count, available)));
    // The unlock below runs only when no read lock was held on entry, so that a lock of the
    // caller's is not given up here.
    const bool locked = !buffer.IsLocked(CByteBuffer::ACCESS_READ);
    const unsigned char* data = buffer.LockRead();
    int status = FILE_OK;
    if (n > 0)
        status =
            data ? WriteBytes(reinterpret_cast<const char*>(data) + start, static_cast<size_t>(n)) : FILE_WRITE_FAILED;
    if (locked)
        buffer.UnlockRead();
    if (status == FILE_OK)
        countWritten = n;
    return status;
}

int CDiskFile::WriteLines(const CCharString& text) {
    if (!IsOpen())
        return FILE_WRITE_FAILED;
    std::string out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 64);
    const char* s = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // A CR directly before an LF is taken with it as one end. The pair must lie within
            // this text, as nothing is remembered between calls.
            if (s[i] == '\r' && i + 1 < text.GetLength() && s[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += s[i];
        }
    }
    return WriteBytes(out.data(), out.size());
}

int CDiskFile::WriteAt(int64_t offset, const void* data, int count, int& countWritten) {
    countWritten = 0;
    if (!IsOpen() || offset < 0)
        return FILE_SEEK_FAILED;
    if (!IsWritable() || count < 0)
        return FILE_WRITE_FAILED;
    const int64_t written = WriteFullyAt(m_handle, data, static_cast<size_t>(count), offset);
    if (written > 0) {
        countWritten = static_cast<int>(written);
        m_size = std::max(m_size, offset + written);
    }
    return WriteStatus(written, static_cast<size_t>(count));
}

int CDiskFile::Seek(int64_t offset) {
    if (!m_buffer)
        return FILE_SEEK_FAILED;
    // A target inside the valid bytes only moves the cursor, without a flush, so written bytes
    // stay pending. An offset equal to the end of the fill is outside and starts an empty buffer.
    if (offset >= m_bufferPosition && offset < m_bufferPosition + m_fill) {
        m_positionInBuffer = static_cast<int>(offset - m_bufferPosition);
        return FILE_OK;
    }
    if (offset < 0)
        return FILE_SEEK_FAILED;
    if (m_dirty) {
        if (const int status = Flush(); status != FILE_OK)
            return status;
    }
    m_bufferPosition = offset;
    m_positionInBuffer = 0;
    m_fill = 0;
    return FILE_OK;
}

int64_t CDiskFile::Tell() const {
    return m_buffer ? m_bufferPosition + m_positionInBuffer : -1;
}

bool CDiskFile::Truncate(int64_t length) {
    if (!IsOpen() || length < 0 || ftruncate(m_handle, length) != 0)
        return false;
    // The whole buffer lies at or past the new end, so its bytes, written or not, are dropped;
    // keeping them would let a later Flush lengthen the file again.
    if (m_bufferPosition >= length) {
        m_bufferPosition = length;
        m_positionInBuffer = 0;
        m_fill = 0;
        m_dirty = false;
    } else if (length < m_bufferPosition + m_fill) {
        // The part before the cut stays, still dirty if it was: with position 1000, fill 100 and
        // length 1040, the fill becomes 40.
        m_fill = static_cast<int>(length - m_bufferPosition);
        m_positionInBuffer = std::min(m_positionInBuffer, m_fill);
    }
    m_size = length;
    return true;
}

CTimeValue CDiskFile::GetTime() const {
    struct stat status;
    if (!IsOpen() || fstat(m_handle, &status) != 0)
        return CTimeValue(-1);
    return CTimeValue::FromFileTime(status.st_mtim.tv_sec);
}
