/*
 * Hosts a plug-in's editor in a fixed-size top-level window, pumps its messages and reads its
 * picture back. Opening asks the plug-in for the editor's size, creates and shows the parent
 * window, hands it over, then idles until a picture appears. The window carries a pointer to its
 * C++ object in GWLP_USERDATA, through which the window procedure sets flags that the object reads
 * later. Idling, clicking and teardown pump the calling thread's queue, so they belong on the
 * thread that opened the window.
 */
#include <chrono>
#include <cstdint>
#include <thread>

#include "host/editor_window.h"

namespace {

constexpr int kPaintWaitSteps = 200;  // of 10 ms: two seconds for the first picture
const char* const kWindowClass = "KivhostEditorParent";
// Fixed size: a caption with the system menu, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool registerWindowClass(WNDPROC procedure) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // With a brush of another colour the first picture would already hold non-zero bytes and end
    // the wait in open too early.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    // The class stays registered after an editor is gone, so a later open in the same process gets
    // ERROR_CLASS_ALREADY_EXISTS, which counts as success.
    return RegisterClassExA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(HostedPlugin& host, const std::string& title,
                                                 std::string& error) {
    int width = 0, height = 0;
    if (!host.editorSize(width, height, error)) return nullptr;
    if (!registerWindowClass(&EditorWindow::procedure)) {
        error = "cannot register the window class";
        return nullptr;
    }
    // Grows the client size by caption and borders: with 3-pixel borders and a 26-pixel top, 400 x
    // 300 becomes (-3, -26, 403, 303), hence a 406 x 329 window.
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    HWND window = CreateWindowExA(0, kWindowClass, title.c_str(), kWindowStyle, 0, 0,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) {
        error = "cannot create a window";
        return nullptr;
    }
    std::unique_ptr<EditorWindow> editor(new EditorWindow(host, window, width, height));
    // Messages sent during CreateWindowExA come before this pointer is set, which is why the
    // procedure checks it for null.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor.get()));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    // On failure editorOpen is still false, so the destructor removes the window without calling
    // closeEditor.
    if (!host.openEditor(window, error)) return nullptr;
    editor->editorOpen = true;
    // The editor paints when its window's paint message comes; the first picture that
    // is not the black of a window not yet painted is the painted one.
    for (int step = 0; step < kPaintWaitSteps; ++step) {
        editor->idle();
        const RgbImage shown = editor->picture();
        for (uint8_t byte : shown.rgb)
            if (byte) return editor;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An editor that is still all black after the last step is returned too; that is not an error.
    return editor;
}

EditorWindow::~EditorWindow() {
    if (editorOpen) host.closeEditor();
    // Cleared before DestroyWindow, so that the WM_DESTROY it sends no longer writes into the
    // object being torn down.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (!destroyed) DestroyWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

LRESULT CALLBACK EditorWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing is the owner's to do, after the editor has been closed.
        auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Returning 0 without DefWindowProcA keeps the window alive, since the default handling of
        // WM_CLOSE destroys it.
        if (self) self->closing = true;
        return 0;
    }
    if (message == WM_DESTROY) {
        auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self) self->closing = self->destroyed = true;
    }
    // Alt alone opens no menu (the window has none), so that the editor's Alt-clicks and
    // the keys after them work as they should.
    if (message == WM_SYSCOMMAND && (wParam & 0xfff0) == SC_KEYMENU) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

void EditorWindow::idle() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    host.idleEditor();
}

HWND EditorWindow::editorWindow() const {
    HWND child = FindWindowExA(window, nullptr, nullptr, nullptr);
    return child ? child : window;
}

void EditorWindow::click(int x, int y) {
    const HWND target = editorWindow();
    const LPARAM where = MAKELPARAM(x, y);
    // Posted rather than sent, so both messages wait in the queue until idle dispatches them in
    // order, before click returns.
    PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(target, WM_LBUTTONUP, 0, where);
    idle();
}

RgbImage EditorWindow::picture() {
    RgbImage shown(width, height);
    const HWND source = editorWindow();
    HDC windowContext = GetDC(source);
    if (!windowContext) return shown;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(windowContext, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(windowContext);
    if (section && memory && bits) {
        HGDIOBJ before = SelectObject(memory, section);
        BitBlt(memory, 0, 0, width, height, windowContext, 0, 0, SRCCOPY);
        // GDI may batch the blit; it has to be finished before the section's memory is read
        // directly.
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows of 32-bit pixels need no padding, so the index is plain y * width + x;
                // 0x00123456 gives the bytes 0x12, 0x34, 0x56.
                const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
                uint8_t* out = shown.at(x, y);
                out[0] = static_cast<uint8_t>(pixel >> 16);
                out[1] = static_cast<uint8_t>(pixel >> 8);
                out[2] = static_cast<uint8_t>(pixel);
            }
        // A bitmap cannot be deleted while it is selected into a context, so the former one goes
        // back first.
        SelectObject(memory, before);
    }
    if (memory) DeleteDC(memory);
    if (section) DeleteObject(section);
    ReleaseDC(source, windowContext);
    return shown;
}
