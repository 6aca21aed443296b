// The welcome and the finished page: buttons only.
#include "setup/setup_pages.h"
#include "setup/setup_state.h"

// The button's id is also the dialog's result: IDOK leaves pageAccepted at 1, IDCANCEL at 0.
INT_PTR CALLBACK welcomePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                pageAccepted = LOWORD(wParam) == IDOK ? 1 : 0;
                EndDialog(page, LOWORD(wParam));
                return TRUE;
            }
            break;
    }
    return FALSE;
}

INT_PTR CALLBACK finishPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // Both ids count as accepted and end the dialog with IDOK, so cancelling here
                // looks no different from OK to whoever opened the page.
                pageAccepted = 1;
                EndDialog(page, IDOK);
                return TRUE;
            }
            break;
    }
    return FALSE;
}
