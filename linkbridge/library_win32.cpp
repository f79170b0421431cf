// The loader on Windows.
#include <windows.h>

#include "library.h"

namespace linkbridge::platform {
namespace {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

void* OpenLibrary(const std::string& path, std::string& why) {
    // A bare library name is searched for in the program's and the system's folders, never in
    // the current folder, where anyone could have left a file of that name. A library named
    // with its folder finds the libraries it needs in that folder, as beside its client.
    SetDllDirectoryA("");
    const bool hasFolder = path.find_first_of("\\/:") != std::string::npos;
    HMODULE library = hasFolder
                          ? LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                          : LoadLibraryA(path.c_str());
    if (library == nullptr) {
        const DWORD code = GetLastError();
        why = "Windows error " + std::to_string(code);
        const std::string message = SystemMessage(code);
        if (!message.empty()) {
            why += ": " + message;
        }
        if (code == ERROR_BAD_EXE_FORMAT) {
            why += "; a 32-bit link library needs the 32-bit link bridge";
        }
    }
    return library;
}

Symbol FindSymbol(void* library, const char* name) {
    return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace linkbridge::platform
