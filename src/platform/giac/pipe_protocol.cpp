/*
 * Frames messages for a stream socket and takes them apart again. The Send functions encode a
 * message and write it whole. On the other end, bytes go into Decoder::Feed, and Next is called
 * until it stops returning MESSAGE, since one piece may complete several.
 */
#include "pipe_protocol.h"

#include <cerrno>
#include <sys/socket.h>

namespace giac_pipe {

namespace {

bool KnownKind(uint8_t byte) {
    switch (static_cast<Kind>(byte)) {
    case Kind::Command:
    case Kind::Answer:
    case Kind::Text:
    case Kind::Error:
    case Kind::Geometry:
        return true;
    }
    return false;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A stream socket may take only part of the bytes; the loop sends the rest.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

} // namespace

std::string Encode(Kind kind, std::string_view payload) {
    std::string bytes;
    bytes.reserve(kHeaderSize + payload.size());
    bytes.push_back(static_cast<char>(kind));
    const auto length = static_cast<uint32_t>(payload.size());
    // Shifting fixes the byte order on any host: a length of 300 goes out as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
    bytes.append(payload);
    return bytes;
}

std::string EncodeText(int tag, std::string_view text) {
    // The tag makes the payload at least one byte long even for empty text, as the decoder
    // requires.
    std::string payload(1, static_cast<char>(tag));
    payload.append(text);
    return Encode(Kind::Text, payload);
}

Decoder::Status Decoder::Next(Message& message) {
    if (m_garbled)
        return GARBLED;
    if (m_pending.size() < kHeaderSize)
        return NEED_MORE;
    const auto kind = static_cast<uint8_t>(m_pending[0]);
    size_t length = 0;
    for (int i = 4; i >= 1; --i)
        length = (length << 8) | static_cast<uint8_t>(m_pending[static_cast<size_t>(i)]);
    // Judged from the header alone, so a bad length is refused without waiting for its payload.
    if (!KnownKind(kind) || length > kMaxPayload || (static_cast<Kind>(kind) == Kind::Text && length == 0)) {
        m_garbled = true;
        return GARBLED;
    }
    if (m_pending.size() < kHeaderSize + length)
        return NEED_MORE;
    message.kind = static_cast<Kind>(kind);
    message.payload.assign(m_pending, kHeaderSize, length);
    // Bytes after this message stay for the next call.
    m_pending.erase(0, kHeaderSize + length);
    return MESSAGE;
}

bool Send(int fd, Kind kind, std::string_view payload) {
    return SendAll(fd, Encode(kind, payload));
}

bool SendText(int fd, int tag, std::string_view text) {
    return SendAll(fd, EncodeText(tag, text));
}

} // namespace giac_pipe
