// A small Windows program the GUI tests run beside the setup under Wine to read back what a
// person sees on a page (the page found by its title among the dialogs, message boxes
// included):
//   setup_peek text TITLE ID      the control's text (ID 0: the title itself)
//   setup_peek enabled TITLE ID   1 or 0
//   setup_peek checked TITLE ID   1 or 0
//   setup_peek centre TITLE ID    the control's centre on the screen, "x y"
// ID 0 is the page itself, ID -1 the window that owns it (for a page the setup's picture
// window, for a message box the page it belongs to). Exits with 1 when no such page or
// control is open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    HWND page = FindWindowA("#32770", argv[2]);
    if (!page) return 1;
    const int id = std::atoi(argv[3]);
    HWND control = id == 0 ? page : id == -1 ? GetWindow(page, GW_OWNER) : GetDlgItem(page, id);
    if (!control) return 1;
    if (std::strcmp(argv[1], "text") == 0) {
        // WM_GETTEXT reaches the control itself; GetWindowText would give a window of
        // another process only the text it was created with.
        static char text[8192] = "";
        DWORD_PTR copied = 0;
        SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 2000, &copied);
        std::fputs(text, stdout);
    } else if (std::strcmp(argv[1], "enabled") == 0) {
        std::printf("%d", IsWindowEnabled(control) ? 1 : 0);
    } else if (std::strcmp(argv[1], "checked") == 0) {
        std::printf("%d", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    } else if (std::strcmp(argv[1], "centre") == 0) {
        RECT r;
        GetWindowRect(control, &r);
        std::printf("%ld %ld", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    } else {
        return 2;
    }
    return 0;
}
