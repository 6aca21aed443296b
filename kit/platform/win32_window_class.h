// The library's window class for its frames, "Plugin%08x" with the library's module handle
// in eight hexadecimal digits: registered when the first frame's window is made and
// unregistered when the last one is gone.
#pragma once

#include <windows.h>

struct Win32WindowClass {
    const char* name;  // null when the class could not be registered
    HINSTANCE module;
};

// Registers the class if no window of it lives; every acquire that answers a name is
// paired with one release after its window has been destroyed.
Win32WindowClass acquireWindowClass(WNDPROC procedure);
void releaseWindowClass();
