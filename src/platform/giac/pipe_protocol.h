#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The messages between the kernel library and its Giac child: one kind byte, the payload's length as four bytes
// (least significant first), the payload. A text message's payload starts with its tag byte; a plot command's
// geometry record comes as a message of its own before the answer.
namespace giac_pipe {

enum class Kind : uint8_t { Command = 'C', Answer = 'A', Text = 'T', Error = 'E', Geometry = 'G' };

// A larger length can only come from a garbled stream.
constexpr size_t kMaxPayload = size_t{64} << 20;
constexpr size_t kHeaderSize = 5;

struct Message {
    Kind kind = Kind::Command;
    std::string payload;
};

std::string Encode(Kind kind, std::string_view payload);
std::string EncodeText(int tag, std::string_view text);

// Cuts a byte stream into messages, whatever the sizes of the pieces it arrives in.
class Decoder {
public:
    enum Status { NEED_MORE, MESSAGE, GARBLED };

    void Feed(const char* data, size_t length) { m_pending.append(data, length); }
    // The next whole message; GARBLED for an unknown kind or an impossible length, and for ever after.
    Status Next(Message& message);
    // Bytes of an unfinished message: at the stream's end, a truncated message.
    bool HasPartial() const { return !m_pending.empty(); }

private:
    std::string m_pending;
    bool m_garbled = false;
};

// Writes the whole message to a socket without raising SIGPIPE; false when the other side is gone.
bool Send(int fd, Kind kind, std::string_view payload);
bool SendText(int fd, int tag, std::string_view text);

} // namespace giac_pipe
