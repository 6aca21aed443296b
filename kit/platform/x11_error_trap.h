// Catches the X errors of one connection while a call of ours runs, so that a window the
// host destroyed before us (and ours with it) gives a failed call instead of Xlib's
// default handler ending the host. Errors of other connections go to the handler that
// was in place before.
#pragma once

#include <X11/Xlib.h>

class X11ErrorTrap {
  public:
    explicit X11ErrorTrap(Display* display);
    // Waits for the server to answer what was sent, then puts the earlier handler back.
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server's answers; true when an error came since the trap was set.
    bool failed();

  private:
    static int handle(Display* display, XErrorEvent* error);

    Display* display;
    Display* outerDisplay;
    XErrorHandler outerHandler;
    bool outerFailed;
};
