#include "kit/platform/x11_error_trap.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

// What the handler keeps for one connection of ours.
struct X11OwnConnection {
    int holders = 0;                  // adopts and traps not yet released
    std::atomic<bool> failed{false};  // an error came since the innermost trap was set
};

namespace {

// The connections of ours, by display. The handler looks errors up here on the thread that
// reads the connection; adopt and release hold the lock only for the map itself, never
// across an Xlib call, so that a handler running meanwhile cannot wait on it for long.
class OwnConnections {
  public:
    X11OwnConnection* hold(Display* display) {
        std::lock_guard<std::mutex> hold(lock);
        X11OwnConnection& connection = byDisplay[display];
        ++connection.holders;
        return &connection;  // nodes of the map stay where they are until erased
    }
    void letGo(Display* display) {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = byDisplay.find(display);
        if (found != byDisplay.end() && --found->second.holders <= 0) byDisplay.erase(found);
    }
    // True when the display is ours; its error is then noted for its traps.
    bool catchError(Display* display) {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = byDisplay.find(display);
        if (found == byDisplay.end()) return false;
        found->second.failed.store(true, std::memory_order_relaxed);
        return true;
    }

  private:
    std::mutex lock;
    std::unordered_map<Display*, X11OwnConnection> byDisplay;
};

// Never destroyed: Xlib may call the handler while the process exits.
OwnConnections& ownConnections() {
    static OwnConnections* connections = new OwnConnections;
    return *connections;
}

int handleError(Display* display, XErrorEvent* error);

// The handler that was in place before ours; handleError itself until it is known (it is
// known a moment after ours is installed, and never is ours: we never chain to ourselves).
std::atomic<XErrorHandler> previousHandler{&handleError};
std::once_flag handlerInstalled;

int handleError(Display* display, XErrorEvent* error) {
    if (ownConnections().catchError(display)) return 0;
    XErrorHandler previous;
    while ((previous = previousHandler.load(std::memory_order_relaxed)) == &handleError)
        std::this_thread::yield();
    return previous ? previous(display, error) : 0;
}

// Xlib keeps calling our handler after the host has unloaded the library, so the library
// stays loaded from then on.
void keepLibraryLoaded() {
    static const char inThisLibrary = 0;
    Dl_info info;
    if (dladdr(&inThisLibrary, &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void installHandler() {
    std::call_once(handlerInstalled, [] {
        keepLibraryLoaded();
        const XErrorHandler previous = XSetErrorHandler(&handleError);
        previousHandler.store(previous == &handleError ? nullptr : previous,
                              std::memory_order_relaxed);
    });
}

}  // namespace

void X11ErrorTrap::adopt(Display* display) {
    installHandler();
    ownConnections().hold(display);
}

void X11ErrorTrap::release(Display* display) {
    ownConnections().letGo(display);
}

X11ErrorTrap::X11ErrorTrap(Display* trapped) : display(trapped) {
    installHandler();
    connection = ownConnections().hold(display);
    XSync(display, False);  // errors of earlier requests are not this trap's to report
    outerFailed = connection->failed.exchange(false, std::memory_order_relaxed);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display, False);
    connection->failed.store(outerFailed, std::memory_order_relaxed);
    ownConnections().letGo(display);
}

bool X11ErrorTrap::failed() {
    XSync(display, False);
    return connection->failed.load(std::memory_order_relaxed);
}
