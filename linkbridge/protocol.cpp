/*
 * Encodes a Message into a length-prefixed frame and cuts a received byte stream back into
 * Messages. Both directions walk the same per-type layout from LayoutOf, so a type's wire form is
 * defined in one table. FrameReader keeps unread bytes in a buffer plus an offset to the next
 * frame: Append compacts before adding, and Next consumes a frame only once it is whole and valid.
 * A failure sticks: the first error is kept and every later Next returns Bad.
 */
#include "protocol.h"

#include <cstring>
#include <vector>

namespace linkbridge {
namespace {

// Where a type's fields live in Message, in wire order.
struct Field {
    // Exactly one of the two pointers is set in each entry; that pointer picks whether the field
    // travels as a number or as a counted text.
    std::string Message::*text = nullptr;
    std::int32_t Message::*number = nullptr;
};

// Returns nullptr for a byte that names no Type, which is how Next rejects unknown frames. The
// tables are built once and shared by every call.
const std::vector<Field>* LayoutOf(Type type) {
    static const std::vector<Field> kName = {{&Message::name, nullptr}};
    static const std::vector<Field> kCommunicate = {{&Message::name, nullptr},
                                                    {nullptr, &Message::number},
                                                    {&Message::first, nullptr},
                                                    {&Message::second, nullptr}};
    static const std::vector<Field> kNothing = {};
    static const std::vector<Field> kNumberAndText = {{nullptr, &Message::number},
                                                      {&Message::first, nullptr}};
    static const std::vector<Field> kText = {{&Message::first, nullptr}};
    static const std::vector<Field> kLine = {
        {&Message::first, nullptr}, {nullptr, &Message::number}, {&Message::second, nullptr}};
    // No default case, so any value outside the enumerators falls through to the nullptr below.
    switch (type) {
        case Type::InitDDE:
        case Type::DapiRegister:
        case Type::DapiGetAllText:
        case Type::DapiUnregister:
            return &kName;
        case Type::DapiCommunicate:
            return &kCommunicate;
        case Type::KillDDE:
        case Type::Done:
            return &kNothing;
        case Type::Hello:
        case Type::Failure:
            return &kNumberAndText;
        case Type::Status:
        case Type::AllText:
            return &kText;
        case Type::Text:
            return &kLine;
    }
    return nullptr;
}

// Least significant byte first: 0x01020304 is appended as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// The inverse of PutU32, reading bytes[3] down to bytes[0]; the caller must have checked that four
// bytes are there.
std::uint32_t GetU32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

}  // namespace

std::string Encode(const Message& message) {
    std::string body(1, static_cast<char>(message.type));
    for (const Field& field : *LayoutOf(message.type)) {
        if (field.text != nullptr) {
            const std::string& text = message.*field.text;
            PutU32(body, static_cast<std::uint32_t>(text.size()));
            body += text;
        } else {
            // A negative number travels as its two's complement, so -1 becomes FF FF FF FF and
            // GetU32 plus the cast in Next give -1 back.
            PutU32(body, static_cast<std::uint32_t>(message.*field.number));
        }
    }
    std::string frame;
    frame.reserve(4 + body.size());
    // The prefix counts the type byte and the fields but not itself: KillDDE encodes as 01 00 00
    // 00 'K', five bytes in all.
    PutU32(frame, static_cast<std::uint32_t>(body.size()));
    return frame + body;
}

bool IsRequest(Type type) {
    switch (type) {
        case Type::InitDDE:
        case Type::DapiRegister:
        case Type::DapiCommunicate:
        case Type::DapiGetAllText:
        case Type::DapiUnregister:
        case Type::KillDDE:
            return true;
        default:
            return false;
    }
}

std::string RoutineName(Type type) {
    switch (type) {
        case Type::InitDDE:
            return "InitDDE";
        case Type::DapiRegister:
            return "DapiRegister";
        case Type::DapiCommunicate:
            return "DapiCommunicate";
        case Type::DapiGetAllText:
            return "DapiGetAllText";
        case Type::DapiUnregister:
            return "DapiUnregister";
        case Type::KillDDE:
            return "KillDDE";
        default:
            // Non-requests are named by their letter, so Hello gives "H".
            return std::string(1, static_cast<char>(type));
    }
}

void FrameReader::Append(const char* data, std::size_t size) {
    // Drops the bytes of frames already returned, so the buffer holds only unread data instead of
    // growing with the whole stream.
    buffer_.erase(0, offset_);
    offset_ = 0;
    buffer_.append(data, size);
}

FrameReader::Result FrameReader::Next(Message& message) {
    if (!error_.empty()) {
        return Result::Bad;
    }
    const std::size_t available = buffer_.size() - offset_;
    if (available < 4) {
        return Result::NeedMore;
    }
    const std::uint32_t length = GetU32(buffer_.data() + offset_);
    // Zero is refused because every frame holds at least its type byte.
    if (length == 0 || length > kMaxFrameBytes) {
        return Fail("a frame of " + std::to_string(length) + " bytes");
    }
    // Nothing is consumed here, so the next call, after more Append, reads the same length again.
    if (available - 4 < length) {
        return Result::NeedMore;
    }
    const char* at = buffer_.data() + offset_ + 4;
    const char* const end = at + length;
    const Type type = static_cast<Type>(*at++);
    const std::vector<Field>* layout = LayoutOf(type);
    if (layout == nullptr) {
        return Fail("a frame of unknown type " +
                    std::to_string(static_cast<unsigned char>(static_cast<char>(type))));
    }
    Message read;
    read.type = type;
    for (const Field& field : *layout) {
        // Every field, number or text, begins with four bytes: the number itself or the text's
        // byte count.
        if (end - at < 4) {
            return Fail("a frame " + RoutineName(type) + " cut short");
        }
        const std::uint32_t value = GetU32(at);
        at += 4;
        if (field.number != nullptr) {
            read.*field.number = static_cast<std::int32_t>(value);
            continue;
        }
        // Compared as unsigned remaining bytes, so a huge count cannot wrap a pointer past end.
        if (static_cast<std::uint32_t>(end - at) < value) {
            return Fail("a frame " + RoutineName(type) + " whose text overruns it");
        }
        (read.*field.text).assign(at, value);
        at += value;
    }
    // Bytes beyond the layout make the frame bad rather than being skipped.
    if (at != end) {
        return Fail("a frame " + RoutineName(type) + " with bytes left over");
    }
    // The offset moves and `message` is written only after the whole frame has parsed; on any
    // failure both stay as they were.
    offset_ += 4 + length;
    message = std::move(read);
    return Result::Frame;
}

// Every message passed in is non-empty, which is what makes Next's check of error_ keep returning
// Bad.
FrameReader::Result FrameReader::Fail(std::string error) {
    error_ = std::move(error);
    return Result::Bad;
}

}  // namespace linkbridge
