// The bridge between the main program and the link library. For each request it calls the
// routine the request names and then reports Done; every callback the library makes during
// the call is sent before that Done, so the main program sees it "during" the call. Callbacks
// made between calls are sent at once. The library's callbacks carry no context, so only one
// Bridge may exist at a time.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link_api.h"
#include "pipe.h"
#include "protocol.h"

namespace linkbridge {

class Bridge {
public:
    // `send` writes one message to the main program; false when it is gone.
    Bridge(const LinkRoutines& routines, std::function<bool(const Message&)> send);
    ~Bridge();

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Carries out one request. False when the bridge must stop: the message was no request
    // (a Failure has been sent) or the main program is gone.
    bool Handle(const Message& request);

    // The main program has gone: ends a registration and releases the link if they are still
    // held, so the client does not keep a dead partner.
    void Finish();

private:
    static void KQ_LINK_CALL OnStatus(const char* status);
    static void KQ_LINK_CALL OnText(const char* text, std::int32_t number, const char* more);
    static void KQ_LINK_CALL OnAllText(const char* allText);
    void Send(const Message& message);

    LinkRoutines routines_;
    std::function<bool(const Message&)> send_;
    bool connected_ = true;                  // the main program still listens
    bool initialised_ = false;               // InitDDE called, KillDDE not yet
    std::optional<std::string> registered_;  // the name of a registration that has not ended

    static Bridge* current_;
};

// Reads requests from `pipe` until its input ends or the bridge must stop, then finishes.
// Returns the process's exit code: 0 when the main program closed the pipe, 2 otherwise.
int Serve(Pipe& pipe, Bridge& bridge);

// The whole bridge: loads the library at `libraryPath`, greets (or reports the failure), and
// serves. Returns the exit code.
int RunBridge(Pipe& pipe, const std::string& libraryPath);

}  // namespace linkbridge
