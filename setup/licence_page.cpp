// The licence page: Next is usable only while "I agree" is checked.
#include "setup/setup_pages.h"
#include "setup/setup_resources.h"
#include "setup/setup_state.h"

INT_PTR CALLBACK licencePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextA(page, IDC_LICENCE_EDIT, licenceText);
            CheckRadioButton(page, IDC_AGREE, IDC_DISAGREE, IDC_DISAGREE);
            EnableWindow(GetDlgItem(page, IDOK), FALSE);
            // The edit takes the focus with its whole text selected and scrolled to the end;
            // once it has, the reader starts at the top instead.
            PostMessageA(GetDlgItem(page, IDC_LICENCE_EDIT), EM_SETSEL, 0, 0);
            PostMessageA(GetDlgItem(page, IDC_LICENCE_EDIT), EM_SCROLLCARET, 0, 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_AGREE:
                case IDC_DISAGREE:
                    EnableWindow(GetDlgItem(page, IDOK), LOWORD(wParam) == IDC_AGREE);
                    return TRUE;
                case IDOK:
                    // Enter reaches here too: without agreement it does nothing.
                    if (IsDlgButtonChecked(page, IDC_AGREE) != BST_CHECKED) return TRUE;
                    pageAccepted = 1;
                    EndDialog(page, IDOK);
                    return TRUE;
                case IDCANCEL:
                    pageAccepted = 0;
                    EndDialog(page, IDCANCEL);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}
