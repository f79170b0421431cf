/*
 * Attaches a windowed program to its parent's console and points only the standard streams that
 * lead nowhere at it, so redirected output stays redirected.
 */
#include "app/windows_console.h"

#include <QtGlobal>
#if defined(Q_OS_WIN)
#include <windows.h>

#include <cstdio>
#endif

namespace kq {

#if defined(Q_OS_WIN)
namespace {

bool GoesSomewhere(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
    const bool out = GoesSomewhere(STD_OUTPUT_HANDLE);
    const bool err = GoesSomewhere(STD_ERROR_HANDLE);
    // Both streams already lead somewhere, or there is no parent console to join: nothing changes.
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!out) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!err) {
        std::freopen("CONOUT$", "w", stderr);
    }
}
#else
void UseParentConsole() {}
#endif

}  // namespace kq
