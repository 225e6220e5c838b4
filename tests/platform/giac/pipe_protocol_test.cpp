/*
 * Checks the framing that carries messages through a pipe: Encode turns a kind and a payload into
 * bytes, and a Decoder is fed those bytes and then asked for messages one by one. The first test
 * sends a run of messages through one decoder and expects them back in order. The second feeds
 * streams that are cut short or malformed and looks at the answer both then and after more bytes.
 */
#include "pipe_protocol.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using giac_pipe::Decoder;
using giac_pipe::Kind;

// Every kind survives the trip whole, also when the bytes arrive one at a time.
TEST(GiacPipeProtocol, EveryKindDecodesAsEncoded) {
    const std::string big(100000, 'x');
    // Payloads holding zero bytes are built with an explicit length, since a plain literal would
    // end at the first zero.
    const std::vector<std::pair<Kind, std::string>> cases = {{Kind::Command, "expand((q3x+1)^2)"},
                                                             {Kind::Answer, "q3x^2+2*q3x+1"},
                                                             {Kind::Error, "division by zero"},
                                                             {Kind::Text, std::string("\x05", 1) + "printed"},
                                                             {Kind::Geometry, std::string("\x01\0\0\0", 4)},
                                                             {Kind::Answer, ""},
                                                             {Kind::Answer, big},
                                                             {Kind::Command, std::string("a\0b", 3)}};
    for (const bool byteByByte : {false, true}) {
        std::string stream;
        for (const auto& [kind, payload] : cases)
            stream += giac_pipe::Encode(kind, payload);
        Decoder decoder;
        if (byteByByte) {
            for (const char byte : stream)
                decoder.Feed(&byte, 1);
        } else {
            decoder.Feed(stream.data(), stream.size());
        }
        for (const auto& [kind, payload] : cases) {
            giac_pipe::Message message;
            ASSERT_EQ(decoder.Next(message), Decoder::MESSAGE);
            EXPECT_EQ(message.kind, kind);
            EXPECT_EQ(message.payload, payload);
        }
        giac_pipe::Message message;
        // Once the last message is taken nothing may be left over, so asking again needs more
        // bytes and no partial message remains.
        EXPECT_EQ(decoder.Next(message), Decoder::NEED_MORE);
        EXPECT_FALSE(decoder.HasPartial());
    }
    // The tag travels as the first payload byte: 5 and "w" become "\x05w".
    EXPECT_EQ(giac_pipe::EncodeText(5, "w"), giac_pipe::Encode(Kind::Text, "\x05w"));
}

// A stream cut short leaves a partial message that its rest completes; an unknown kind, a length past the limit or a
// text without its tag garbles the stream for good.
TEST(GiacPipeProtocol, TruncatedAndGarbledStreams) {
    struct Case {
        std::string bytes;
        Decoder::Status status;
    };
    const std::string whole = giac_pipe::Encode(Kind::Answer, "1/3");
    // The Z row is complete in itself, with length bytes 01 00 00 00 and the one payload byte x,
    // so only its kind can garble it.
    const std::vector<Case> cases = {
        {whole.substr(0, 3), Decoder::NEED_MORE},           {whole.substr(0, whole.size() - 1), Decoder::NEED_MORE},
        {std::string("Z\x01\0\0\0x", 6), Decoder::GARBLED}, {std::string("A\xff\xff\xff\xff", 5), Decoder::GARBLED},
        {std::string("T\0\0\0\0", 5), Decoder::GARBLED},
    };
    for (const Case& c : cases) {
        Decoder decoder;
        decoder.Feed(c.bytes.data(), c.bytes.size());
        giac_pipe::Message message;
        EXPECT_EQ(decoder.Next(message), c.status) << testing::PrintToString(c.bytes);
        EXPECT_TRUE(decoder.HasPartial());
        if (c.status == Decoder::GARBLED) {
            // Even a well-formed message does not bring a garbled decoder back.
            decoder.Feed(whole.data(), whole.size());
            EXPECT_EQ(decoder.Next(message), Decoder::GARBLED);
        } else {
            // Both short rows are prefixes of whole, so the rest starts at the length already fed.
            decoder.Feed(whole.data() + c.bytes.size(), whole.size() - c.bytes.size());
            ASSERT_EQ(decoder.Next(message), Decoder::MESSAGE);
            EXPECT_EQ(message.payload, "1/3");
        }
    }
}

} // namespace
