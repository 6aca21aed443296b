/*
 * Shows the frame in a child of the host's window, over an X connection opened for that window
 * alone. Events reach handle by two paths: processPendingEvents drains the queue, while
 * waitForInput stops at the first pointer change so that a drag loop can act on it. For pointer
 * events handle stores where and buttons before it calls PlatformEvents, so a callback that asks
 * the window reads the new state. Once destroyed is set, the window is no longer drawn to or read
 * from.
 */
#include "kit/platform/x11_window.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <cstdint>

#include "kit/mouse_buttons.h"
#include "kit/platform/x11_error_trap.h"

namespace {

// A drag loop's wait for the pointer: short enough that the handle follows smoothly.
constexpr int kInputWaitMilliseconds = 10;

// StructureNotifyMask is needed for DestroyNotify, which handle turns into destroyed; other
// structure events fall to its default case.
const long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;

long modifiersOf(unsigned int state) {
    long held = 0;
    if (state & ShiftMask) held |= kShift;
    if (state & ControlMask) held |= kControl;
    if (state & Mod1Mask) held |= kAlt;
    return held;
}

// The bits add up: a state of ShiftMask and Button1Mask gives kShift | kLButton.
long buttonsOf(unsigned int state) {
    long held = modifiersOf(state);
    if (state & Button1Mask) held |= kLButton;
    if (state & Button2Mask) held |= kMButton;
    if (state & Button3Mask) held |= kRButton;
    return held;
}

// The kit's bit of an X button; 0 for the wheel and the side buttons.
long buttonOf(unsigned int button) {
    switch (button) {
        case Button1:
            return kLButton;
        case Button2:
            return kMButton;
        case Button3:
            return kRButton;
        default:
            return 0;
    }
}

// The frame's pixels are 0x00RRGGBB words; a 24- or 32-bit TrueColor visual with those
// masks takes them unchanged.
bool takesFramePixels(const Visual* visual, int depth) {
    return (depth == 24 || depth == 32) && visual->c_class == TrueColor &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
           visual->blue_mask == 0x0000ff;
}

}  // namespace

std::unique_ptr<X11Window> X11Window::create(Window parent, const CRect& size,
                                             PlatformEvents& events) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    // Adopted before the first request that can fail, and released on both ways out: below when
    // creation fails, in the destructor otherwise.
    X11ErrorTrap::adopt(display);
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    Window window = 0;
    GC gc = nullptr;
    {
        // The inner scope ends the trap before the connection can be closed, because the trap's
        // destructor still syncs on the display.
        X11ErrorTrap trap(display);
        XWindowAttributes parentAttributes;
        const bool parentIsWindow = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
        if (parentIsWindow && !trap.failed() && takesFramePixels(visual, depth)) {
            XSetWindowAttributes attributes = {};
            attributes.background_pixel = BlackPixel(display, screen);
            attributes.border_pixel = 0;
            attributes.colormap = DefaultColormap(display, screen);
            attributes.event_mask = kEventMask;
            window =
                XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(size.width()),
                              static_cast<unsigned>(size.height()), 0, depth, InputOutput, visual,
                              CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
            XStoreName(display, window, "Window");
            gc = XCreateGC(display, window, 0, nullptr);
            XMapWindow(display, window);
            // Xlib hands out the window's id without waiting for the server, so a refusal, such as
            // BadValue for a width of 0, shows only after failed has synced. Clearing window leads
            // to the cleanup below, where closing the connection drops whatever the server did
            // create.
            if (trap.failed()) {
                if (gc) XFreeGC(display, gc);
                gc = nullptr;
                window = 0;
            }
        }
    }
    if (!window) {
        X11ErrorTrap::release(display);
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11Window>(new X11Window(display, window, gc, visual, depth, events));
}

X11Window::X11Window(Display* connection, Window id, GC context, Visual* windowVisual,
                     int windowDepth, PlatformEvents& frameEvents)
    : display(connection),
      window(id),
      gc(context),
      visual(windowVisual),
      depth(windowDepth),
      events(frameEvents) {}

X11Window::~X11Window() {
    {
        X11ErrorTrap trap(display);
        // A window that went with its parent must not be destroyed again. The graphics context is
        // a resource of its own and is freed either way.
        if (!destroyed) XDestroyWindow(display, window);
        XFreeGC(display, gc);
    }
    // The connection takes whatever the server still holds for it; all it sent has been
    // answered, so no error of ours can come after the release.
    X11ErrorTrap::release(display);
    XCloseDisplay(display);
}

void X11Window::present(const PixelSurface& picture, const CRect& area) {
    if (destroyed || picture.empty()) return;
    CRect shown = area;
    shown.bound(picture.bounds());
    if (shown.isEmpty()) return;
    // The image borrows the frame's pixels for the one call.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(picture.row(0))),
                                 static_cast<unsigned>(picture.width()),
                                 static_cast<unsigned>(picture.height()), 32,
                                 static_cast<int>(picture.width() * 4));
    if (!image) return;
    image->byte_order = LSBFirst;  // the words as this machine holds them
    {
        X11ErrorTrap trap(display);
        // Source and destination offsets are equal because the window shows the picture unscaled
        // from its top left corner.
        XPutImage(display, window, gc, image, static_cast<int>(shown.left),
                  static_cast<int>(shown.top), static_cast<int>(shown.left),
                  static_cast<int>(shown.top), static_cast<unsigned>(shown.width()),
                  static_cast<unsigned>(shown.height()));
    }
    // XDestroyImage frees the data it finds, and these pixels belong to the picture, so they are
    // detached first.
    image->data = nullptr;
    XDestroyImage(image);
}

void X11Window::processPendingEvents() {
    X11ErrorTrap trap(display);
    // destroyed is tested on each turn, since handling an event, or a callback it makes, can set
    // it.
    while (!destroyed && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event, false);
    }
}

void X11Window::waitForInput() {
    X11ErrorTrap trap(display);
    // Paints met on the way are handled without ending the wait; only a press, release or move of
    // a known button or the pointer returns to the drag loop.
    while (!destroyed && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (handle(event, true)) return;
    }
    // No release will arrive for a window that is gone, so the buttons are cleared here for the
    // loop to see.
    if (destroyed) {
        buttons = 0;
        return;
    }
    // Polling makes sense only after the loop above has emptied Xlib's queue: events already read
    // from the socket would not wake poll. Its result is not needed, as a timeout just leaves the
    // next loop nothing to take.
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, kInputWaitMilliseconds);
    while (!destroyed && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (handle(event, true)) return;
    }
    // Nothing came: the server's own state, in case a release went elsewhere.
    queryPointer();
}

bool X11Window::handle(const XEvent& event, bool inDrag) {
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            const CRect area(e.x, e.y, e.x + e.width, e.y + e.height);
            if (exposed.isEmpty())
                exposed = area;
            else
                exposed.unite(area);
            // count tells how many Expose events of the same series still follow: three rectangles
            // arrive with 2, 1 and 0 and give one onPaint for their united area.
            if (e.count == 0) {
                const CRect paint = exposed;
                // Emptied before the callback, so that an exposure handled while painting starts a
                // new area instead of being wiped afterwards.
                exposed = CRect();
                events.onPaint(paint);
            }
            return false;
        }
        case ButtonPress: {
            const long button = buttonOf(event.xbutton.button);
            if (!button) return false;
            where = CPoint(event.xbutton.x, event.xbutton.y);
            // X reports the state from just before the event, so the new button is added by hand:
            // a first left press arrives without Button1Mask.
            buttons = buttonsOf(event.xbutton.state) | button;
            // A press while a control follows a drag only changes what it reads.
            if (!inDrag) events.onMouseDown(where, button | modifiersOf(event.xbutton.state));
            return true;
        }
        case ButtonRelease: {
            const long button = buttonOf(event.xbutton.button);
            if (!button) return false;
            where = CPoint(event.xbutton.x, event.xbutton.y);
            // Here the state still holds the button being let go, so it is removed: with left and
            // right held, releasing right leaves kLButton.
            buttons = buttonsOf(event.xbutton.state) & ~button;
            // Reported inside a drag loop too, unlike a press, and with the button alone, without
            // modifiers.
            events.onMouseUp(where, button);
            return true;
        }
        case MotionNotify:
            where = CPoint(event.xmotion.x, event.xmotion.y);
            buttons = buttonsOf(event.xmotion.state);
            events.onMouseMove(where, buttons);
            return true;
        case DestroyNotify:
            if (event.xdestroywindow.window == window) destroyed = true;
            return false;
        default:
            return false;
    }
}

void X11Window::queryPointer() {
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int state = 0;
    X11ErrorTrap trap(display);
    const bool sameScreen =
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &state);
    if (trap.failed()) {
        // The window went with its parent before its DestroyNotify came: nothing is held
        // any more, so that a drag in progress ends.
        destroyed = true;
        buttons = 0;
        return;
    }
    // With the pointer on another screen the server gives 0, 0 for x and y, so where keeps its
    // last value while the buttons are still updated.
    if (sameScreen) where = CPoint(x, y);
    buttons = buttonsOf(state);
}
