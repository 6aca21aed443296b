// The folder page: the target folder, typed or picked, must exist and leave room in the
// destination paths for every file's name; the setup never creates it.
#include <direct.h>
#include <shlobj.h>

#include <cstring>

#include "setup/installed_files.h"
#include "setup/setup_pages.h"
#include "setup/setup_resources.h"
#include "setup/setup_state.h"

namespace {

void refuseFolder() {
    MessageBoxA(setupWindow, "Invalid path", "Error", MB_OK);
}

// Next: the typed folder becomes installFolder and the current directory.
bool acceptTypedFolder(HWND page) {
    // Longer text would be cut short into some other folder: refused as it stands.
    if (GetWindowTextLengthA(GetDlgItem(page, IDC_FOLDER_EDIT)) > 254) return false;
    GetDlgItemTextA(page, IDC_FOLDER_EDIT, installFolder, 255);
    return destinationsFit(installFolder) && _chdir(installFolder) == 0;
}

}  // namespace

void browseForFolder(HWND page) {
    char displayName[MAX_PATH];
    BROWSEINFOA browse = {};
    browse.hwndOwner = page;
    browse.pidlRoot = nullptr;  // the desktop
    browse.pszDisplayName = displayName;
    browse.lpszTitle = "Select VST plugins directory";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST picked = SHBrowseForFolderA(&browse);
    if (picked) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(picked, path) && std::strlen(path) > 2) {
            const size_t length = std::strlen(path);
            if (path[length - 1] == '\\') path[length - 1] = '\0';
            if (destinationsFit(path))
                std::strcpy(installFolder, path);
            else
                refuseFolder();
        }
        CoTaskMemFree(picked);
    }
    SetDlgItemTextA(page, IDC_FOLDER_EDIT, installFolder);
}

INT_PTR CALLBACK folderPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextA(page, IDC_FOLDER_EDIT, installFolder);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BROWSE:
                    browseForFolder(page);
                    return TRUE;
                case IDOK:
                    if (!acceptTypedFolder(page)) {
                        refuseFolder();
                        return TRUE;
                    }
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
