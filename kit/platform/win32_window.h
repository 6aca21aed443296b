// The frame's window on Windows: a child of the host's parent window, of the library's own
// window class. The host's message loop dispatches its messages to the window procedure
// (paints and presses); a control's drag loop pumps the window's messages itself and reads
// the pointer and buttons from the system.
#pragma once

#include <windows.h>

#include <memory>

#include "kit/platform/platform_window.h"

class Win32Window : public PlatformWindow {
  public:
    // Null when the parent is not a window or the window cannot be made.
    static std::unique_ptr<Win32Window> create(HWND parent, const CRect& size,
                                               PlatformEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void present(const PixelSurface& picture, const CRect& area) override;
    // Nothing to do: the host's message loop delivers the window's messages.
    void processPendingEvents() override {}
    void waitForInput() override;
    long pointerButtons() const override { return buttons; }
    CPoint pointerLocation() const override { return where; }

    HWND handle() const { return window; }
    void* nativeHandle() const override { return window; }
    // A window timer (WM_TIMER) of the window; the host's message loop dispatches it.
    bool startTimer(unsigned milliseconds, void (*tick)(void* context), void* context) override;

  private:
    explicit Win32Window(PlatformEvents& events) : events(events) {}
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Handles a message of the window; false for those left to the system.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    // Dispatches what waits for the window; true when a press, release or move came.
    bool pumpMessages();
    // Reads the pointer and the buttons held from the system.
    void queryPointer();

    PlatformEvents& events;
    HWND window = nullptr;
    HDC paintContext = nullptr;  // while a paint message is handled
    bool inDrag = false;
    bool inputArrived = false;
    long buttons = 0;
    CPoint where{0, 0};
    void (*timerTick)(void* context) = nullptr;
    void* timerContext = nullptr;
};
