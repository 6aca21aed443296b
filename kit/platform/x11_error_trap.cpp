#include "kit/platform/x11_error_trap.h"

namespace {

// The trap being set (one at a time on the host's UI thread; nested traps stack).
Display* trappedDisplay = nullptr;
XErrorHandler handlerBeforeTraps = nullptr;
bool errorCaught = false;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* connection)
    : display(connection), outerDisplay(trappedDisplay), outerFailed(errorCaught) {
    XSync(display, False);  // errors of earlier requests are not ours to catch
    outerHandler = XSetErrorHandler(&X11ErrorTrap::handle);
    if (!outerDisplay) handlerBeforeTraps = outerHandler;
    trappedDisplay = display;
    errorCaught = false;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display, False);
    trappedDisplay = outerDisplay;
    errorCaught = outerFailed;
    XSetErrorHandler(outerHandler);
}

bool X11ErrorTrap::failed() {
    XSync(display, False);
    return errorCaught;
}

int X11ErrorTrap::handle(Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) {
        errorCaught = true;
        return 0;
    }
    return handlerBeforeTraps ? handlerBeforeTraps(display, error) : 0;
}
