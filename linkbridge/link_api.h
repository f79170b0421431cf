// The routines of the chat client's link library and the three callbacks it calls, as the host
// console uses them: every routine but KillDDE takes the caller's registration name first, texts
// are NUL-terminated single-byte Windows-1252 strings and numbers are 32-bit signed integers.
// On Windows everything uses the Windows API calling convention. The routines return nothing
// that the program relies on.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KQ_LINK_CALL __stdcall
#else
#define KQ_LINK_CALL
#endif

extern "C" {

typedef void(KQ_LINK_CALL* LinkStatusCallback)(const char* status);
typedef void(KQ_LINK_CALL* LinkTextCallback)(const char* text, std::int32_t number,
                                             const char* more);
typedef void(KQ_LINK_CALL* LinkAllTextCallback)(const char* allText);

typedef void(KQ_LINK_CALL* InitDDEProc)(const char* name, LinkStatusCallback status,
                                        LinkTextCallback text, LinkAllTextCallback allText);
typedef void(KQ_LINK_CALL* DapiRegisterProc)(const char* name);
typedef void(KQ_LINK_CALL* DapiCommunicateProc)(const char* name, std::int32_t kind,
                                                const char* first, const char* second);
typedef void(KQ_LINK_CALL* DapiGetAllTextProc)(const char* name);
typedef void(KQ_LINK_CALL* DapiUnregisterProc)(const char* name);
typedef void(KQ_LINK_CALL* KillDDEProc)(void);
}

namespace linkbridge {

// The six routines of a loaded library.
struct LinkRoutines {
    InitDDEProc InitDDE = nullptr;
    DapiRegisterProc DapiRegister = nullptr;
    DapiCommunicateProc DapiCommunicate = nullptr;
    DapiGetAllTextProc DapiGetAllText = nullptr;
    DapiUnregisterProc DapiUnregister = nullptr;
    KillDDEProc KillDDE = nullptr;
};

}  // namespace linkbridge
