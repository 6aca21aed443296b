/*
 * Answers requests for a native window or message box with nothing, which sends
 * platform_window.cpp to HeadlessWindow for both.
 */
#include "kit/platform/native_window.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, const CRect& size,
                                                   PlatformEvents& events) {
    (void)parent;
    (void)size;
    (void)events;
    return nullptr;
}

bool showNativeMessageBox(const char* text, const char* caption) {
    (void)text;
    (void)caption;
    return false;
}
