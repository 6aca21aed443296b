/*
 * Passes window creation on to Win32Window and shows messages in a system box.
 */
#include "kit/platform/native_window.h"
#include "kit/platform/win32_window.h"

// The host's parent window is an HWND.
std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, const CRect& size,
                                                   PlatformEvents& events) {
    return Win32Window::create(static_cast<HWND>(parent), size, events);
}

bool showNativeMessageBox(const char* text, const char* caption) {
    MessageBoxA(nullptr, text ? text : "", caption ? caption : "", MB_OK);
    // MessageBoxA returns once the box is closed; true keeps the text out of HeadlessWindow's
    // record.
    return true;
}
