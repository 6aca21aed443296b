// The folder page: the target folder, typed or picked, must exist and leave room in the
// destination paths for every file's name; the setup never creates it. A typed folder is
// taken as the full path it names, so that the folder checked is the folder written to.
#include <direct.h>
#include <shlobj.h>

#include <cstring>

#include "setup/installed_files.h"
#include "setup/setup_pages.h"
#include "setup/setup_resources.h"
#include "setup/setup_state.h"

namespace {

// Owned by the page, so that the box blocks the page and, once closed, gives the page back
// its place over the picture window, which stays disabled as long as the page is open.
void refuseFolder(HWND page) {
    MessageBoxA(page, "Invalid path", "Error", MB_OK);
}

// Next: the typed folder, as a full path, becomes installFolder and the current directory.
// A relative folder is taken from the current directory, as entering it would.
bool acceptTypedFolder(HWND page) {
    // Longer text would be cut short into some other folder: refused as it stands.
    if (GetWindowTextLengthA(GetDlgItem(page, IDC_FOLDER_EDIT)) > 254) return false;
    char typed[255];
    GetDlgItemTextA(page, IDC_FOLDER_EDIT, typed, sizeof typed);
    char folder[sizeof installFolder];
    const DWORD length = GetFullPathNameA(typed, sizeof folder, folder, nullptr);
    if (length == 0 || length >= sizeof folder) return false;
    if (!destinationsFit(folder) || _chdir(folder) != 0) return false;
    std::strcpy(installFolder, folder);
    return true;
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
    if (!picked) return;  // cancelled: the edit keeps what was typed
    char path[MAX_PATH];
    if (SHGetPathFromIDListA(picked, path) && std::strlen(path) > 2) {
        // Without its trailing backslash, but for a drive's root: "C:" alone would name the
        // drive's current directory.
        const size_t length = std::strlen(path);
        if (path[length - 1] == '\\' && !(length == 3 && path[1] == ':')) path[length - 1] = '\0';
        if (destinationsFit(path)) {
            std::strcpy(installFolder, path);
            SetDlgItemTextA(page, IDC_FOLDER_EDIT, installFolder);
        } else {
            refuseFolder(page);
        }
    }
    CoTaskMemFree(picked);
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
                        refuseFolder(page);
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
