// The bridge's frames: exact bytes, a round trip for every type, and the frames a reader must
// refuse rather than misread.
#include "linkbridge/protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkbridge {
namespace {

// Builds a Message with all five fields set, even those its type may not send, so each test can
// state a whole message in one expression.
Message Make(Type type, std::string name, std::int32_t number, std::string first,
             std::string second) {
    Message message;
    message.type = type;
    message.name = std::move(name);
    message.number = number;
    message.first = std::move(first);
    message.second = std::move(second);
    return message;
}

// Collects frames only while Next answers Frame, so a NeedMore or a Bad result both just end the
// list; a test that must tell them apart calls Next again itself.
std::vector<Message> ReadAll(FrameReader& reader) {
    std::vector<Message> messages;
    Message message;
    while (reader.Next(message) == FrameReader::Result::Frame) {
        messages.push_back(message);
    }
    return messages;
}

// Checks the fields one by one so a failure names the field that differs.
void ExpectSame(const Message& a, const Message& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

// The layout, traced: a 4-byte little-endian length of what follows, the type letter, the name as
// a 4-byte length plus its bytes, the number as 4 bytes in two's complement (-2 is FE FF FF FF),
// the empty first text as a zero length, and the second as length 2 plus its two raw bytes: 1 + 6
// + 4 + 4 + 6 = 21.
TEST(ProtocolTest, EncodesTheDocumentedBytes) {
    const std::string frame =
        Encode(Make(Type::DapiCommunicate, "KQ", -2, "", std::string("\xE9\x97", 2)));
    const std::string expected(
        "\x15\x00\x00\x00"  // 21 bytes follow
        "C"
        "\x02\x00\x00\x00KQ"
        "\xFE\xFF\xFF\xFF"
        "\x00\x00\x00\x00"
        "\x02\x00\x00\x00\xE9\x97",
        25);
    EXPECT_EQ(frame, expected);
    // A Done frame is its letter alone, length 1, so the name, number and texts given here are
    // never written.
    EXPECT_EQ(Encode(Make(Type::Done, "ignored", 7, "ignored", "ignored")),
              std::string("\x01\x00\x00\x00"
                          "D",
                          5));
}

TEST(ProtocolTest, EveryTypeRoundTripsItsFields) {
    // The explicit length of 12 keeps the embedded zero byte and what follows it, which a C string
    // would cut off.
    const std::string bytes("caf\xE9 \x97 \x00zero", 12);
    // One message per type, including both ends of the 32-bit number and a text of over 100000
    // characters; all are joined into one stream, so the reader must find each frame's end from
    // its length alone.
    const std::vector<Message> messages = {
        Make(Type::InitDDE, "Kestrine Quiz", 0, "", ""),
        Make(Type::DapiRegister, "Kestrine Quiz", 0, "", ""),
        Make(Type::DapiCommunicate, "Kestrine Quiz", 0, "", bytes),
        Make(Type::DapiCommunicate, "", -2147483647 - 1, bytes, ""),
        Make(Type::DapiGetAllText, "Kestrine Quiz", 0, "", ""),
        Make(Type::DapiUnregister, "Kestrine Quiz", 0, "", ""),
        Make(Type::KillDDE, "", 0, "", ""),
        Make(Type::Hello, "", kProtocolVersion, "C:\\Client\\wadapi.dll", ""),
        Make(Type::Failure, "", 2, "DapiGetAllText, KillDDE", ""),
        Make(Type::Status, "", 0, "6 Busy", ""),
        Make(Type::Text, "", 2147483647, "Quiz Host: hello", bytes),
        Make(Type::AllText, "", 0, std::string(100000, 'x') + "\r\n" + bytes, ""),
        Make(Type::Done, "", 0, "", ""),
    };
    std::string stream;
    for (const Message& message : messages) {
        stream += Encode(message);
    }
    FrameReader reader;
    reader.Append(stream.data(), stream.size());
    const std::vector<Message> read = ReadAll(reader);
    ASSERT_EQ(read.size(), messages.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(read[i], messages[i]);
    }
    // With every frame taken and no bytes left, the reader answers NeedMore rather than Bad.
    Message none;
    EXPECT_EQ(reader.Next(none), FrameReader::Result::NeedMore);
}

TEST(ProtocolTest, AFrameArrivingByteByByteIsReadOnceWhole) {
    const Message sent = Make(Type::Text, "", 42, "ESP from Blue Fox: 4", "");
    const std::string frame = Encode(sent) + Encode(Make(Type::Done, "", 0, "", ""));
    FrameReader reader;
    std::vector<Message> read;
    // Appending one byte at a time checks that a partial frame is held back until its last byte
    // arrives and is then given once, and that the Done frame behind it follows.
    for (char byte : frame) {
        reader.Append(&byte, 1);
        for (const Message& message : ReadAll(reader)) {
            read.push_back(message);
        }
    }
    ASSERT_EQ(read.size(), 2u);
    ExpectSame(read[0], sent);
    EXPECT_EQ(read[1].type, Type::Done);
}

TEST(ProtocolTest, RefusesFramesThatCannotBeRead) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Lengths are little-endian: 01 00 00 05 is 83886081, refused from the 4 length bytes alone;
    // the other cases are refused from their type byte or from a field whose length doesn't match
    // the frame.
    const std::vector<Case> cases = {
        {"empty frame", std::string("\x00\x00\x00\x00", 4), "a frame of 0 bytes"},
        {"over the limit", std::string("\x01\x00\x00\x05", 4), "a frame of 83886081 bytes"},
        {"unknown type", std::string("\x01\x00\x00\x00Z", 5), "a frame of unknown type 90"},
        {"text overruns", std::string("\x06\x00\x00\x00R\x09\x00\x00\x00x", 10),
         "a frame DapiRegister whose text overruns it"},
        {"field cut short", std::string("\x03\x00\x00\x00S\x01\x00", 7), "a frame S cut short"},
        {"bytes left over",
         std::string("\x02\x00\x00\x00"
                     "Dx",
                     6),
         "a frame D with bytes left over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameReader reader;
        reader.Append(c.bytes.data(), c.bytes.size());
        Message message;
        EXPECT_EQ(reader.Next(message), FrameReader::Result::Bad);
        // The error names the length, the numeric type code, or the type by name or letter,
        // depending on where reading failed.
        EXPECT_EQ(reader.Error(), c.error);
        // Nothing after a bad frame can be trusted.
        const std::string good = Encode(Make(Type::Done, "", 0, "", ""));
        // The reader stays failed: Next keeps answering Bad even for a well-formed frame appended
        // after the bad one.
        reader.Append(good.data(), good.size());
        EXPECT_EQ(reader.Next(message), FrameReader::Result::Bad);
    }
}

}  // namespace
}  // namespace linkbridge
