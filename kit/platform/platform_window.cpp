/*
 * Picks the backend at run time: without a parent, or when the native side answers null or false,
 * the window or the message goes to HeadlessWindow instead.
 */
#include "kit/platform/platform_window.h"

#include "kit/platform/headless_window.h"
#include "kit/platform/native_window.h"

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, const CRect& size,
                                                     PlatformEvents& events) {
    if (parent)
        if (auto window = createNativeWindow(parent, size, events)) return window;
    return std::make_unique<HeadlessWindow>(size, events);
}

void showMessageBox(const char* text, const char* caption) {
    if (!showNativeMessageBox(text, caption)) HeadlessWindow::recordMessageBox(text, caption);
}
