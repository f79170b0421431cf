// The link bridge and stand-in library that the client tests run: the native build, or a
// Windows build run under wine when the environment names one (KQ_BRIDGE_LAUNCHER, the
// program that runs it; KQ_BRIDGE_PROGRAM, the bridge; KQ_BRIDGE_LIBRARY, the stand-in DLL).
#pragma once

#include "link/client_world.h"

namespace kq::test {

inline bool BridgeUnderWine() {
    return !qEnvironmentVariable("KQ_BRIDGE_LAUNCHER").isEmpty();
}

inline ClientOptions BridgeUnderTest() {
    ClientOptions options;
    if (BridgeUnderWine()) {
        options.bridgeProgram = qEnvironmentVariable("KQ_BRIDGE_LAUNCHER");
        options.bridgeArguments = {qEnvironmentVariable("KQ_BRIDGE_PROGRAM")};
        options.library = qEnvironmentVariable("KQ_BRIDGE_LIBRARY");
        options.startTimeoutMs = 60000;  // wine's first start after its server can be slow
    } else {
        options.bridgeProgram = QStringLiteral(KQ_LINKBRIDGE);
        options.library = QStringLiteral(KQ_STANDIN_LIBRARY);
    }
    return options;
}

}  // namespace kq::test
