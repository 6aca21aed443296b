#include "host/editor_window.h"

#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

constexpr int kPaintWaitSteps = 200;  // of 10 ms: two seconds for the first picture

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Bits of a pixel under mask, scaled to 0..255.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

// Another client may destroy our window at any time; the requests made on it until its
// DestroyNotify arrives then fail. Those errors mark the window gone instead of ending the
// program; every other error goes to the handler there was before (Xlib's own, which
// reports it and exits, unless a plug-in's editor put its own in between).
std::atomic<Display*> ownDisplay{nullptr};
std::atomic<Window> ownWindow{0};
std::atomic<bool> ownWindowGone{false};
std::atomic<XErrorHandler> previousHandler{nullptr};

int onXError(Display* display, XErrorEvent* error) {
    const bool windowRequest = error->error_code == BadWindow || error->error_code == BadDrawable ||
                               error->error_code == BadMatch;
    if (display == ownDisplay.load() && windowRequest && error->resourceid == ownWindow.load()) {
        ownWindowGone = true;
        return 0;
    }
    const XErrorHandler previous = previousHandler.load();
    return previous ? previous(display, error) : 0;
}

// Ours comes first, before any plug-in's editor installs a handler of its own.
void installErrorHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = XSetErrorHandler(onXError); });
}

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(HostedPlugin& host, const std::string& title,
                                                 std::string& error) {
    int width = 1, height = 1;
    const bool sized = host.editorSize(width, height, error);
    if (!sized && !host.editorSizedWhenOpen()) return nullptr;
    installErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot open the X display";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        0, 0, BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    ownWindowGone = false;
    ownWindow = window;
    ownDisplay = display;
    std::unique_ptr<EditorWindow> editor(new EditorWindow(host, display, window, width, height));
    editor->fixSize();
    XSetWMProtocols(display, window, &editor->deleteWindow, 1);
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);

    if (!host.openEditor(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), error))
        return nullptr;
    editor->editorOpen = true;
    if (!sized) {
        // An editor that tells its size once open: the window takes it before it shows.
        if (!host.editorSize(width, height, error)) return nullptr;
        editor->resize(width, height);
    }
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    // The editor paints at an idle after its exposure; the first picture that is not
    // the window's black background is the painted one.
    for (int step = 0; step < kPaintWaitSteps && !editor->closeRequested(); ++step) {
        editor->idle();
        const RgbImage shown = editor->picture();
        for (uint8_t byte : shown.rgb)
            if (byte) return editor;
        pause();
    }
    return editor;
}

EditorWindow::EditorWindow(HostedPlugin& owner, Display* connection, Window id, int w, int h)
    : host(owner),
      display(connection),
      window(id),
      width(w),
      height(h),
      deleteWindow(XInternAtom(connection, "WM_DELETE_WINDOW", False)) {}

EditorWindow::~EditorWindow() {
    if (editorOpen) host.closeEditor();
    noteWindowGone();
    if (!destroyed) XDestroyWindow(display, window);
    XCloseDisplay(display);
    ownDisplay = nullptr;
    ownWindow = 0;
}

// A window of fixed size: the editor's.
void EditorWindow::fixSize() {
    XSizeHints hints = {};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);
}

void EditorWindow::resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    fixSize();
    XSync(display, False);
}

void EditorWindow::noteWindowGone() {
    XSync(display, False);
    if (ownWindowGone) closing = destroyed = true;
}

void EditorWindow::idle() {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            closing = true;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            closing = destroyed = true;
    }
    host.idleEditor();
    noteWindowGone();
}

Window EditorWindow::editorWindow() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window child = window;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
        child = children[count - 1];
    if (children) XFree(children);
    return child;
}

void EditorWindow::click(int x, int y) {
    const Window target = editorWindow();
    XEvent event = {};
    XButtonEvent& button = event.xbutton;
    button.display = display;
    button.window = target;
    button.root = DefaultRootWindow(display);
    button.subwindow = None;
    button.time = CurrentTime;
    button.x = x;
    button.y = y;
    button.same_screen = True;
    button.button = Button1;
    button.type = ButtonPress;
    XSendEvent(display, target, True, ButtonPressMask, &event);
    button.type = ButtonRelease;
    button.state = Button1Mask;
    XSendEvent(display, target, True, ButtonReleaseMask, &event);
    XSync(display, False);
}

RgbImage EditorWindow::picture() {
    RgbImage shown(width, height);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    noteWindowGone();
    if (!image) return shown;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = shown.at(x, y);
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return shown;
}
