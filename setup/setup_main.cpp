// KivQuarteloInstall: a background window centred on the screen with the pack's picture;
// 1.8 s after it appears the pages follow one another as modal dialogs over it.
#include <windows.h>

#include "setup/setup_pages.h"
#include "setup/setup_resources.h"
#include "setup/setup_state.h"

namespace {

constexpr int kPictureWidth = 640, kPictureHeight = 480;
constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelay = 1800;  // ms of the picture alone before the first page

// The program's exit code when the setup ends on a failure: a page that could not be
// shown, or a file that could not be written. It ends with 0 when it finishes, or when the
// user leaves with Exit before anything is written.
constexpr int kSetupFailed = 1;

// Welcome, licence, folder, copying, finished; an Exit (or a failed copy) ends the
// sequence at once. Every way out ends the program; the result is its exit code.
int runPages(HWND window) {
    const struct {
        const char* dialog;
        DLGPROC procedure;
    } pages[] = {{"AboutBox", welcomePageProc},
                 {"IDD_3", licencePageProc},
                 {"IDD_4", folderPageProc},
                 {"IDD_5", copyPageProc},
                 {"IDD_6", finishPageProc}};
    for (const auto& page : pages) {
        pageAccepted = 0;
        const INT_PTR result = DialogBoxA(setupInstance, page.dialog, window, page.procedure);
        if (result == -1 || result == IDABORT) return kSetupFailed;
        if (!pageAccepted) return 0;
    }
    return 0;
}

void paintBackground(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH sky = CreateSolidBrush(RGB(14, 20, 60));
    FillRect(dc, &client, sky);
    DeleteObject(sky);
    if (backgroundBitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, backgroundBitmap);
        BitBlt(dc, 0, 0, kPictureWidth, kPictureHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK setupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            HRSRC found = FindResourceA(setupInstance, "LICENCE", "TEXT");
            HGLOBAL loaded = found ? LoadResource(setupInstance, found) : nullptr;
            const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
            if (text) licenceText = text;
            SetTimer(window, kStartTimer, kStartDelay, nullptr);
            return 0;
        }
        case WM_PAINT:
            paintBackground(window);
            return 0;
        case WM_TIMER:
            if (wParam == kStartTimer) {
                KillTimer(window, kStartTimer);
                PostQuitMessage(runPages(window));
            }
            return 0;
        case WM_DESTROY:
            KillTimer(window, kStartTimer);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    setupInstance = instance;
    backgroundBitmap = LoadBitmapA(instance, "background3");

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = setupWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SETUP));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "About1";
    RegisterClassA(&windowClass);

    // WS_BORDER alone: a title bar without system menu or buttons.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int width = kPictureWidth + 2 * GetSystemMetrics(SM_CYBORDER);
    const int height = kPictureHeight + caption + 2 * GetSystemMetrics(SM_CXBORDER);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kPictureWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - caption - kPictureHeight) / 2;
    setupWindow = CreateWindowA("About1", "Kiv Quartelo Setup", WS_BORDER, x, y, width, height,
                                nullptr, nullptr, instance, nullptr);
    ShowWindow(setupWindow, showCommand);
    UpdateWindow(setupWindow);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
