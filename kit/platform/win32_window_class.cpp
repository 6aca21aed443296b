/*
 * Shares one window class among the library's windows by counting users under a mutex: the first
 * acquire registers it, the last release unregisters it.
 */
#include "kit/platform/win32_window_class.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "kit/library_module.h"

namespace {

// Frames may be opened on more than one host thread.
std::mutex registration;
int users = 0;
char className[16];
HINSTANCE classModule = nullptr;

}  // namespace

Win32WindowClass acquireWindowClass(WNDPROC procedure) {
    std::lock_guard<std::mutex> hold(registration);
    if (users == 0) {
        classModule = static_cast<HINSTANCE>(libraryModule());
        // The cast keeps the low 32 bits of the handle, so the name is 14 characters and fits the
        // 16 bytes with its terminator.
        std::snprintf(className, sizeof className, "Plugin%08x",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(classModule)));
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = classModule;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        // A class left registered (its last unregistering failed) serves as it is.
        if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return {nullptr, classModule};
    }
    // Reached only with a class to use, so an acquire that answered a null name must not be
    // released.
    ++users;
    return {className, classModule};
}

void releaseWindowClass() {
    std::lock_guard<std::mutex> hold(registration);
    if (users > 0 && --users == 0) UnregisterClassA(className, classModule);
}
