// The X errors of the editors' own connections, kept away from the host. Xlib has one error
// handler for the whole process, shared by the host and every plug-in in it, on whatever
// threads they run: ours is installed once and stays. It takes the errors of the
// connections that are ours and hands every other error to the handler that was in place
// before it, so the host's own errors still reach the host.
//
// A trap catches the errors of one connection of ours while a call of ours runs, so that a
// window the host destroyed before us (and ours with it) gives a failed call instead of
// the host's handler, or Xlib's default one, ending the host. Each editor has a connection
// of its own, used by one thread at a time, so a trap sees only the errors of its calls.
#pragma once

#include <X11/Xlib.h>

struct X11OwnConnection;

class X11ErrorTrap {
  public:
    // A connection of ours from opening to closing: none of its errors goes to the host's
    // handler, inside a trap or not. Each adopt is matched by one release, before the
    // connection closes.
    static void adopt(Display* display);
    static void release(Display* display);

    // Adopts the connection for its own span as well, where it is not adopted already.
    explicit X11ErrorTrap(Display* display);
    // Waits for the server to answer what was sent; the trap around this one, if any,
    // sees again only the errors it caught itself.
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server's answers; true when an error came since the trap was set.
    bool failed();

  private:
    Display* display;
    X11OwnConnection* connection;
    bool outerFailed;
};
