// The window system of the platform the library is built for. A build without one
// answers null and false, and the kit falls back to its headless backend.
#pragma once

#include "kit/platform/platform_window.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, const CRect& size,
                                                   PlatformEvents& events);
bool showNativeMessageBox(const char* text, const char* caption);
