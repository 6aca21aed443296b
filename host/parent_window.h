// A top-level X window of kivhost's that stands as the host's window an editor opens in.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>

class ParentWindow {
  public:
    // A mapped window of the given size on DISPLAY. On failure returns null and sets error.
    static std::unique_ptr<ParentWindow> open(int width, int height, std::string& error);
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    // The window as effEditOpen takes it on Linux: its X id in the pointer.
    void* handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    // Reads and drops the window's own events, as a host's event loop does.
    void pump();

  private:
    ParentWindow(Display* display, Window window) : display(display), window(window) {}

    Display* display;
    Window window;
};
