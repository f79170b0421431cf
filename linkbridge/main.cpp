// The link bridge: a small program that loads the chat client's link library and lets the main
// program use it over a pipe, so that a 64-bit main program can use a 32-bit library.
//   linkbridge LIBRARY
// It speaks the protocol of protocol.h on its standard input and output, and ends when its
// input ends.
#include <cstdio>

#include "bridge.h"
#include "pipe.h"

int main(int argc, char** argv) {
    // First, before the library is loaded, so that nothing else can write into the protocol.
    linkbridge::Pipe& pipe = linkbridge::OpenStandardPipe();
    if (argc != 2) {
        std::fprintf(stderr, "usage: linkbridge LIBRARY\n");
        return 2;
    }
    return linkbridge::RunBridge(pipe, argv[1]);
}
