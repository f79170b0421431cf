// The bridge's pipe to the main program: its standard input and output. The platform part sits
// behind this seam: on Windows, waiting for input keeps the thread's window messages flowing,
// because a link library built on window messages answers through them.
#pragma once

#include <cstddef>
#include <string>

namespace linkbridge {

class Pipe {
public:
    virtual ~Pipe() = default;
    // Waits for input and reads at most `size` bytes; 0 at its end, also after an error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Writes all of `bytes` at once; false when the main program is gone.
    virtual bool Write(const std::string& bytes) = 0;
};

// Takes standard input and output for the protocol, as raw bytes. Whatever else in the process
// writes to standard output afterwards (a chatty library, say) goes to standard error instead,
// so that it cannot break a frame. Call it once; the pipe lasts as long as the process.
Pipe& OpenStandardPipe();

}  // namespace linkbridge
