#include <cstdint>
#include <cstdio>

#include "kit/platform/native_window.h"
#include "kit/platform/x11_window.h"

// The host's parent window is an X window id.
std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, const CRect& size,
                                                   PlatformEvents& events) {
    return X11Window::create(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)), size,
                             events);
}

// No message boxes of its own on X: the message goes to the host's stderr, where Linux
// hosts show or log what plug-ins print, and is kept as without a window system.
bool showNativeMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return false;
}
