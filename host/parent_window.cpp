/*
 * Opens a plain X11 window on a display connection of its own, drops that connection's queued
 * events on request, and destroys the window before closing the connection.
 */
#include "host/parent_window.h"

std::unique_ptr<ParentWindow> ParentWindow::open(int width, int height, std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot open the X display";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "kivhost validate");
    XMapWindow(display, window);
    // Waits until the server has carried out the requests, so the window exists before its id is
    // used over another connection.
    XSync(display, False);
    return std::unique_ptr<ParentWindow>(new ParentWindow(display, window));
}

ParentWindow::~ParentWindow() {
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void ParentWindow::pump() {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
