// The frame's window on an X server: a child of the host's parent window with a
// connection of its own, so that closing the connection takes every X resource of the
// editor with it. Everything runs on the thread the host calls the editor on (each editor
// may have a thread of its own): events are read at the editor's idle and inside a
// control's drag loop.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "kit/platform/platform_window.h"

class X11Window : public PlatformWindow {
  public:
    // Null when there is no display, the parent is not a window of it, or its visual is
    // not one the frame's pixels can go to as they are.
    static std::unique_ptr<X11Window> create(Window parent, const CRect& size,
                                             PlatformEvents& events);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void present(const PixelSurface& picture, const CRect& area) override;
    void processPendingEvents() override;
    void waitForInput() override;
    long pointerButtons() const override { return buttons; }
    CPoint pointerLocation() const override { return where; }

    Window id() const { return window; }
    void* nativeHandle() const override { return reinterpret_cast<void*>(window); }
    int eventSource() const override { return ConnectionNumber(display); }

  private:
    X11Window(Display* display, Window window, GC gc, Visual* visual, int depth,
              PlatformEvents& events);
    // Handles one event; true when it changed the pointer or its buttons.
    bool handle(const XEvent& event, bool inDrag);
    // Reads the pointer and the buttons held from the server.
    void queryPointer();

    Display* display;
    Window window;
    GC gc;
    Visual* visual;
    int depth;
    PlatformEvents& events;
    bool destroyed = false;  // the server destroyed it with the host's parent
    long buttons = 0;
    CPoint where{0, 0};
    CRect exposed;  // the area asked for by the exposures so far
};
