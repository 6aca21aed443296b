#include "kit/platform/win32_window.h"

#include <windowsx.h>

#include "kit/mouse_buttons.h"
#include "kit/platform/win32_window_class.h"

namespace {

// A drag loop's wait for the pointer: short enough that the handle follows smoothly.
constexpr DWORD kInputWaitMilliseconds = 10;
// The window's one timer, which startTimer sets.
constexpr UINT_PTR kTickTimer = 1;

bool held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool heldNow(int key) {
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Shift and Control as the message carries them; Alt as the thread's key state has it or,
// inside a drag loop, as the keyboard has it now: the loop leaves the keyboard's messages
// to the host, so the thread's key state stays behind while it runs.
long modifiersOf(WPARAM state, bool inDrag) {
    long keys = 0;
    if (state & MK_SHIFT) keys |= kShift;
    if (state & MK_CONTROL) keys |= kControl;
    if (inDrag ? heldNow(VK_MENU) : held(VK_MENU)) keys |= kAlt;
    return keys;
}

// The buttons and modifiers a mouse message says are held.
long buttonsOf(WPARAM state, bool inDrag) {
    long buttons = modifiersOf(state, inDrag);
    if (state & MK_LBUTTON) buttons |= kLButton;
    if (state & MK_MBUTTON) buttons |= kMButton;
    if (state & MK_RBUTTON) buttons |= kRButton;
    return buttons;
}

CPoint pointOf(LPARAM position) {
    return CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::create(HWND parent, const CRect& size,
                                                 PlatformEvents& events) {
    if (!IsWindow(parent)) return nullptr;
    const Win32WindowClass windowClass = acquireWindowClass(&Win32Window::procedure);
    if (!windowClass.name) return nullptr;
    std::unique_ptr<Win32Window> made(new Win32Window(events));
    // The window procedure finds the object from the first message on.
    CreateWindowExA(0, windowClass.name, "Window", WS_CHILD | WS_VISIBLE, 0, 0,
                    static_cast<int>(size.width()), static_cast<int>(size.height()), parent,
                    nullptr, windowClass.module, made.get());
    if (!made->window) {
        releaseWindowClass();
        return nullptr;
    }
    return made;
}

Win32Window::~Win32Window() {
    if (window) KillTimer(window, kTickTimer);
    if (window) DestroyWindow(window);
    releaseWindowClass();
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && self->handle(message, wParam, lParam)) return 0;
    if (message == WM_ERASEBKGND) return 1;  // the frame paints every pixel
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            inputArrived = true;
            where = pointOf(lParam);
            buttons = buttonsOf(wParam, inDrag);
            // A press while a control follows a drag only changes what it reads.
            if (!inDrag)
                events.onMouseDown(where, (message == WM_LBUTTONDOWN ? kLButton : kRButton) |
                                              modifiersOf(wParam, false));
            return true;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            inputArrived = true;
            where = pointOf(lParam);
            buttons = buttonsOf(wParam, inDrag);
            events.onMouseUp(where, message == WM_LBUTTONUP ? kLButton : kRButton);
            return true;
        case WM_MOUSEMOVE:
            inputArrived = true;
            where = pointOf(lParam);
            buttons = buttonsOf(wParam, inDrag);
            events.onMouseMove(where, buttons);
            return true;
        case WM_TIMER:
            if (wParam != kTickTimer || !timerTick) return false;
            // Not from inside a drag loop, which pumps this window's messages: a host's
            // idle never comes from there either.
            if (!inDrag) timerTick(timerContext);
            return true;
        case WM_DESTROY:
            // Gone with the host's parent, or by our own DestroyWindow.
            KillTimer(window, kTickTimer);
            timerTick = nullptr;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            window = nullptr;
            buttons = 0;
            return true;
        default:
            return false;
    }
}

bool Win32Window::startTimer(unsigned milliseconds, void (*tick)(void* context), void* context) {
    if (!window || !tick) return false;
    timerTick = tick;
    timerContext = context;
    if (SetTimer(window, kTickTimer, milliseconds, nullptr)) return true;
    timerTick = nullptr;
    return false;
}

void Win32Window::paint() {
    PAINTSTRUCT paintArea;
    paintContext = BeginPaint(window, &paintArea);
    const RECT& r = paintArea.rcPaint;
    if (paintContext && r.right > r.left && r.bottom > r.top)
        events.onPaint(CRect(r.left, r.top, r.right, r.bottom));
    EndPaint(window, &paintArea);
    paintContext = nullptr;
}

void Win32Window::present(const PixelSurface& picture, const CRect& area) {
    if (!window || picture.empty()) return;
    CRect shown = area;
    shown.bound(picture.bounds());
    if (shown.isEmpty()) return;
    // The rows of the area as a top-down DIB of the picture's width: 0x00RRGGBB words
    // are the blue, green, red and unused bytes of 32-bit DIB pixels.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(picture.width());
    info.bmiHeader.biHeight = -static_cast<LONG>(shown.height());
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC context = paintContext ? paintContext : GetDC(window);
    if (!context) return;
    SetDIBitsToDevice(context, static_cast<int>(shown.left), static_cast<int>(shown.top),
                      static_cast<DWORD>(shown.width()), static_cast<DWORD>(shown.height()),
                      static_cast<int>(shown.left), 0, 0, static_cast<UINT>(shown.height()),
                      picture.row(shown.top), &info, DIB_RGB_COLORS);
    if (!paintContext) ReleaseDC(window, context);
}

void Win32Window::waitForInput() {
    const bool outerDrag = inDrag;
    inDrag = true;
    bool changed = pumpMessages();
    if (!changed && window) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kInputWaitMilliseconds, QS_ALLINPUT);
        changed = pumpMessages();
    }
    // Nothing came: the system's own state, in case a release went elsewhere.
    if (!changed && window) queryPointer();
    inDrag = outerDrag;
}

bool Win32Window::pumpMessages() {
    inputArrived = false;
    MSG message;
    while (window && PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (inputArrived) return true;
    }
    return inputArrived;
}

void Win32Window::queryPointer() {
    POINT cursor;
    if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor))
        where = CPoint(cursor.x, cursor.y);
    // The physical buttons: with swapped buttons the right one is the logical left.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    long now = 0;
    if (heldNow(swapped ? VK_RBUTTON : VK_LBUTTON)) now |= kLButton;
    if (heldNow(VK_MBUTTON)) now |= kMButton;
    if (heldNow(swapped ? VK_LBUTTON : VK_RBUTTON)) now |= kRButton;
    if (heldNow(VK_SHIFT)) now |= kShift;
    if (heldNow(VK_CONTROL)) now |= kControl;
    if (heldNow(VK_MENU)) now |= kAlt;
    buttons = now;
}
