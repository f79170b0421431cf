// The loader on systems with dlopen, where the bridge runs against the stand-in library.
#include <dlfcn.h>

#include "library.h"

namespace linkbridge::platform {

void* OpenLibrary(const std::string& path, std::string& why) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : "unknown error";
    }
    return library;
}

Symbol FindSymbol(void* library, const char* name) {
    return reinterpret_cast<Symbol>(dlsym(library, name));
}

void CloseLibrary(void* library) {
    dlclose(library);
}

}  // namespace linkbridge::platform
