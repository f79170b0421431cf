// A stand-in for the chat client's link library, written from what the host console needs of
// it: the six routines and three callbacks of link_api.h. It keeps a chat transcript of its own
// in which the avatar's lines read "Quiz Host: line" and a player's ESP to the avatar reads
// "ESP from NAME: text". Statuses are "0 OK", "6 Busy" (send it again), "2 Not registered" and
// "1 Unknown kind". Texts are kept as the bytes they came in, so Windows-1252 passes unchanged.
// Built for the bridge's tests, natively and as a Windows DLL, and usable for a rehearsal on
// Windows without the client.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "link_api.h"
#include "standin_kinds.h"

namespace {

constexpr std::size_t kTranscriptLimit = 32767;

struct Chat {
    LinkStatusCallback status = nullptr;
    LinkTextCallback text = nullptr;
    LinkAllTextCallback allText = nullptr;
    std::string registered;  // empty until DapiRegister
    std::deque<std::string> transcript;
    long busyLeft = 0;
};

Chat& World() {
    static Chat chat;
    return chat;
}

std::string TextOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

void Report(const char* status) {
    if (World().status != nullptr) {
        World().status(status);
    }
}

void Append(std::string line) {
    Chat& chat = World();
    chat.transcript.push_back(std::move(line));
    if (chat.transcript.size() > kTranscriptLimit) {
        chat.transcript.pop_front();
    }
    if (chat.text != nullptr) {
        chat.text(chat.transcript.back().c_str(), static_cast<std::int32_t>(chat.transcript.size()),
                  "");
    }
}

bool IsRegistered(const char* name) {
    return !World().registered.empty() && World().registered == TextOf(name);
}

}  // namespace

extern "C" {

#if defined(_WIN32)
#define KQ_STANDIN_EXPORT  // the .def file names the exports, undecorated
#else
#define KQ_STANDIN_EXPORT __attribute__((visibility("default")))
#endif

KQ_STANDIN_EXPORT void KQ_LINK_CALL InitDDE(const char* name, LinkStatusCallback status,
                                            LinkTextCallback text, LinkAllTextCallback allText) {
    (void)name;
    Chat& chat = World();
    chat.status = status;
    chat.text = text;
    chat.allText = allText;
}

KQ_STANDIN_EXPORT void KQ_LINK_CALL DapiRegister(const char* name) {
    World().registered = TextOf(name);
}

KQ_STANDIN_EXPORT void KQ_LINK_CALL DapiCommunicate(const char* name, std::int32_t kind,
                                                    const char* first, const char* second) {
    if (!IsRegistered(name)) {
        Report("2 Not registered");
        return;
    }
    Chat& chat = World();
    switch (kind) {
        case standin::kSay:
            if (chat.busyLeft > 0) {
                --chat.busyLeft;
                Report("6 Busy");
                return;
            }
            Append(std::string(standin::kAvatar) + ": " + TextOf(second));
            break;
        case standin::kPlayerSays:
            Append(TextOf(first) + ": " + TextOf(second));
            break;
        case standin::kPlayerEsp:
            Append("ESP from " + TextOf(first) + ": " + TextOf(second));
            break;
        case standin::kRefuseLines:
            chat.busyLeft = std::strtol(TextOf(second).c_str(), nullptr, 10);
            break;
        case standin::kHang:
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::strtol(TextOf(second).c_str(), nullptr, 10)));
            break;
        case standin::kVanish:
            std::_Exit(3);
        default:
            Report("1 Unknown kind");
            return;
    }
    Report("0 OK");
}

// A build without this routine stands in for a library that is not the one the bridge expects.
#if !defined(KQ_STANDIN_WITHOUT_GETALLTEXT)
KQ_STANDIN_EXPORT void KQ_LINK_CALL DapiGetAllText(const char* name) {
    Chat& chat = World();
    if (!IsRegistered(name) || chat.allText == nullptr) {
        return;
    }
    std::string all;
    for (std::size_t i = 0; i < chat.transcript.size(); ++i) {
        all += (i > 0 ? "\r\n" : "") + chat.transcript[i];
    }
    chat.allText(all.c_str());
}
#endif

KQ_STANDIN_EXPORT void KQ_LINK_CALL DapiUnregister(const char* name) {
    if (IsRegistered(name)) {
        World().registered.clear();
    }
}

KQ_STANDIN_EXPORT void KQ_LINK_CALL KillDDE(void) {
    Chat& chat = World();
    chat.status = nullptr;
    chat.text = nullptr;
    chat.allText = nullptr;
}

}  // extern "C"
