/*
 * Loads the link library through the platform functions and looks up the six routines by name into
 * LinkRoutines. Every routine is looked for even after one is missing, so the error names all the
 * missing routines, separated by commas.
 */
#include "library.h"

namespace linkbridge {
namespace {

// Casts a found symbol to the routine's pointer type; a missing one leaves `proc` as it was and
// adds its name to `missing`.
template <typename Proc>
void Find(void* library, const char* name, Proc& proc, std::string& missing) {
    const platform::Symbol symbol = platform::FindSymbol(library, name);
    if (symbol == nullptr) {
        missing += (missing.empty() ? "" : ", ") + std::string(name);
        return;
    }
    proc = reinterpret_cast<Proc>(symbol);
}

}  // namespace

std::unique_ptr<LinkLibrary> LinkLibrary::Open(const std::string& path, LoadError& error) {
    std::string why;
    void* handle = platform::OpenLibrary(path, why);
    if (handle == nullptr) {
        error = {FailureReason::LibraryNotLoaded, why};
        return nullptr;
    }
    // Owned before the lookups, so returning null for a missing routine closes the handle through
    // the destructor.
    std::unique_ptr<LinkLibrary> library(new LinkLibrary(handle));
    LinkRoutines& r = library->routines_;
    std::string missing;
    Find(handle, "InitDDE", r.InitDDE, missing);
    Find(handle, "DapiRegister", r.DapiRegister, missing);
    Find(handle, "DapiCommunicate", r.DapiCommunicate, missing);
    Find(handle, "DapiGetAllText", r.DapiGetAllText, missing);
    Find(handle, "DapiUnregister", r.DapiUnregister, missing);
    Find(handle, "KillDDE", r.KillDDE, missing);
    if (!missing.empty()) {
        error = {FailureReason::RoutinesMissing, missing};
        return nullptr;
    }
    return library;
}

LinkLibrary::~LinkLibrary() {
    platform::CloseLibrary(handle_);
}

}  // namespace linkbridge
