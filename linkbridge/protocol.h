// The link bridge's wire protocol: how the main program and the bridge talk over the bridge's
// standard input and output. Every message is one length-prefixed frame; README.md beside this
// file lists the frames. Plain C++17, shared by both ends, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace linkbridge {

inline constexpr std::int32_t kProtocolVersion = 1;

// A frame longer than this is taken for garbage: the longest honest one, a whole transcript of
// 32,767 lines, is far shorter.
inline constexpr std::uint32_t kMaxFrameBytes = 64u * 1024u * 1024u;

enum class Type : char {
    // Requests, from the main program: each names one routine of the link library.
    InitDDE = 'I',
    DapiRegister = 'R',
    DapiCommunicate = 'C',
    DapiGetAllText = 'G',
    DapiUnregister = 'U',
    KillDDE = 'K',
    // From the bridge.
    Hello = 'H',    // the library is loaded with all its routines; sent once, first
    Failure = 'F',  // the bridge gives up and ends; `number` says why
    Status = 'S',   // the library called the status callback
    Text = 'T',     // the library called the line callback
    AllText = 'A',  // the library called the all-text callback
    Done = 'D',     // the requested routine has returned
};

// The reasons of a Failure frame.
enum class FailureReason : std::int32_t {
    LibraryNotLoaded = 1,  // `first`: the system's reason
    RoutinesMissing = 2,   // `first`: the missing routines, separated by ", "
    BadRequest = 3,        // `first`: what was wrong with it
};

// One frame. The fields a type carries, in their wire order:
//   InitDDE, DapiRegister, DapiGetAllText, DapiUnregister: name
//   DapiCommunicate: name, number (the kind), first, second
//   KillDDE, Done: nothing
//   Hello: number (the protocol version), first (the library as it was named)
//   Failure: number (a FailureReason), first (the details)
//   Status, AllText: first (the callback's text)
//   Text: first, number, second (the callback's arguments in order)
struct Message {
    Type type = Type::Done;
    std::string name;
    std::int32_t number = 0;
    std::string first;
    std::string second;
};

// The frame for `message`: its length as 4 bytes little-endian (type and fields), the type as
// one byte, then the fields: a number as 4 bytes little-endian two's complement, a text as its
// byte count (4 bytes little-endian) followed by its bytes.
std::string Encode(const Message& message);

bool IsRequest(Type type);

// The routine a request names ("DapiCommunicate"); the letter for other types.
std::string RoutineName(Type type);

// Cuts a byte stream into frames.
class FrameReader {
public:
    enum class Result { Frame, NeedMore, Bad };

    void Append(const char* data, std::size_t size);

    // The next whole frame, or NeedMore until one has arrived. Bad for a frame that cannot be
    // read (unknown type, fields that do not fit its length, a length over the limit); the
    // stream cannot be trusted after that, so every later call says Bad too.
    Result Next(Message& message);

    // What was wrong, after Bad.
    const std::string& Error() const { return error_; }

private:
    Result Fail(std::string error);

    std::string buffer_;
    std::size_t offset_ = 0;  // start of the first frame not yet returned
    std::string error_;
};

}  // namespace linkbridge
