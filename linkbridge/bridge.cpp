/*
 * Carries requests from the main program to the link library's routines and sends the library's
 * callbacks back as messages. RunBridge opens the library, greets with a Hello holding the
 * protocol version and the library's path, and hands over to Serve, which collects frames from the
 * pipe and passes each request to Bridge::Handle. Handle calls the named routine, sends Done, and
 * records whether the link is initialised and which name is registered, so that Finish can undo
 * both at the end. The library's callbacks reach the bridge through the static current_, and once
 * a send fails, connected_ stays false and nothing more is sent.
 */
#include "bridge.h"

#include "library.h"

namespace linkbridge {
namespace {

// A null pointer becomes an empty string, since building a std::string from null is undefined.
std::string TextOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// The reason travels as the message's number and the detail as its first text.
Message Failure(FailureReason reason, std::string detail) {
    Message message;
    message.type = Type::Failure;
    message.number = static_cast<std::int32_t>(reason);
    message.first = std::move(detail);
    return message;
}

}  // namespace

Bridge* Bridge::current_ = nullptr;

Bridge::Bridge(const LinkRoutines& routines, std::function<bool(const Message&)> send)
    : routines_(routines), send_(std::move(send)) {
    // The most recently built bridge receives all callbacks.
    current_ = this;
}

Bridge::~Bridge() {
    // Cleared only if no newer bridge has taken over, so that bridge keeps its callbacks.
    if (current_ == this) {
        current_ = nullptr;
    }
}

bool Bridge::Handle(const Message& request) {
    // The pointer stays valid for the whole routine call, because `request` outlives it.
    const char* name = request.name.c_str();
    switch (request.type) {
        case Type::InitDDE:
            routines_.InitDDE(name, &Bridge::OnStatus, &Bridge::OnText, &Bridge::OnAllText);
            initialised_ = true;
            break;
        case Type::DapiRegister:
            routines_.DapiRegister(name);
            // Only the latest registered name is kept; Finish unregisters that one.
            registered_ = request.name;
            break;
        case Type::DapiCommunicate:
            routines_.DapiCommunicate(name, request.number, request.first.c_str(),
                                      request.second.c_str());
            break;
        case Type::DapiGetAllText:
            routines_.DapiGetAllText(name);
            break;
        case Type::DapiUnregister:
            routines_.DapiUnregister(name);
            registered_.reset();
            break;
        case Type::KillDDE:
            routines_.KillDDE();
            initialised_ = false;
            break;
        default:
            // No Done follows a Failure.
            Send(Failure(FailureReason::BadRequest,
                         "a message of type " + RoutineName(request.type) + " is no request"));
            return false;
    }
    Message done;
    done.type = Type::Done;
    Send(done);
    // A failed write of Done, or of any callback during the call, ends the serving.
    return connected_;
}

void Bridge::Finish() {
    // Cleared first, so callbacks made while unregistering or releasing the link are not sent to a
    // main program that has gone.
    connected_ = false;
    if (registered_) {
        routines_.DapiUnregister(registered_->c_str());
        registered_.reset();
    }
    if (initialised_) {
        routines_.KillDDE();
        initialised_ = false;
    }
}

void Bridge::Send(const Message& message) {
    // After one failure send_ is never called again.
    if (connected_ && !send_(message)) {
        connected_ = false;
    }
}

void KQ_LINK_CALL Bridge::OnStatus(const char* status) {
    if (current_ != nullptr) {
        Message message;
        message.type = Type::Status;
        message.first = TextOf(status);
        current_->Send(message);
    }
}

void KQ_LINK_CALL Bridge::OnText(const char* text, std::int32_t number, const char* more) {
    if (current_ != nullptr) {
        Message message;
        message.type = Type::Text;
        message.first = TextOf(text);
        message.number = number;
        message.second = TextOf(more);
        current_->Send(message);
    }
}

void KQ_LINK_CALL Bridge::OnAllText(const char* allText) {
    if (current_ != nullptr) {
        Message message;
        message.type = Type::AllText;
        message.first = TextOf(allText);
        current_->Send(message);
    }
}

int Serve(Pipe& pipe, Bridge& bridge) {
    FrameReader reader;
    std::string buffer(64 * 1024, '\0');
    int exitCode = 0;
    // Frames already buffered are handled before the next read, so every frame that arrives in one
    // read is carried out.
    for (;;) {
        Message request;
        const FrameReader::Result result = reader.Next(request);
        if (result == FrameReader::Result::Frame) {
            if (!bridge.Handle(request)) {
                exitCode = 2;
                break;
            }
            continue;
        }
        if (result == FrameReader::Result::Bad) {
            pipe.Write(Encode(Failure(FailureReason::BadRequest, reader.Error())));
            exitCode = 2;
            break;
        }
        const std::size_t n = pipe.Read(buffer.data(), buffer.size());
        // The end of input is the main program closing the pipe, which gives exit code 0.
        if (n == 0) {
            break;
        }
        reader.Append(buffer.data(), n);
    }
    bridge.Finish();
    return exitCode;
}

int RunBridge(Pipe& pipe, const std::string& libraryPath) {
    LoadError error;
    const std::unique_ptr<LinkLibrary> library = LinkLibrary::Open(libraryPath, error);
    if (!library) {
        // No Hello is sent on failure; the Failure is the only message.
        pipe.Write(Encode(Failure(error.reason, error.detail)));
        return 2;
    }
    Message hello;
    hello.type = Type::Hello;
    hello.number = kProtocolVersion;
    hello.first = libraryPath;
    if (!pipe.Write(Encode(hello))) {
        return 2;
    }
    // The bridge lives inside this call, so `pipe` outlives it; `library` was declared first, so
    // it stays loaded until Serve and Finish are done.
    Bridge bridge(library->Routines(),
                  [&pipe](const Message& message) { return pipe.Write(Encode(message)); });
    return Serve(pipe, bridge);
}

}  // namespace linkbridge
