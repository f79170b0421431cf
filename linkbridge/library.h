// The link library, loaded from a file at run time. The platform's loader sits behind the three
// functions of `platform`: LoadLibraryA and GetProcAddress on Windows, dlopen and dlsym
// elsewhere, so that the bridge and its tests also run where the real library cannot.
#pragma once

#include <memory>
#include <string>

#include "link_api.h"
#include "protocol.h"

namespace linkbridge {

struct LoadError {
    FailureReason reason = FailureReason::LibraryNotLoaded;
    std::string detail;  // the system's reason, or the missing routines
};

class LinkLibrary {
public:
    // Loads `path` and finds all six routines. Null when the file cannot be loaded or lacks a
    // routine; `error` then names every missing one.
    static std::unique_ptr<LinkLibrary> Open(const std::string& path, LoadError& error);
    ~LinkLibrary();

    LinkLibrary(const LinkLibrary&) = delete;
    LinkLibrary& operator=(const LinkLibrary&) = delete;

    const LinkRoutines& Routines() const { return routines_; }

private:
    explicit LinkLibrary(void* handle) : handle_(handle) {}

    void* handle_;
    LinkRoutines routines_;
};

namespace platform {

using Symbol = void (*)();

// The loaded library, or null with the system's reason in `why`.
void* OpenLibrary(const std::string& path, std::string& why);
// An exported routine by its undecorated name, or null.
Symbol FindSymbol(void* library, const char* name);
void CloseLibrary(void* library);

}  // namespace platform
}  // namespace linkbridge
